// The keys of a connection string the connection reads.
#include "Catalog.h"
#include "Internal.h"

namespace db {

namespace {

// A string of blanks alone is emptied by the first loop, so the second has nothing to scan and the
// result is empty.
std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
    return s.substr(b);
}

} // namespace

ConnectionTarget parseConnectionString(const std::string &connectionString)
{
    ConnectionTarget out;
    // key=value pairs split at ';'; a value in braces holds ';' and '}}' stands
    // for '}', so that any path can be given.
    std::size_t b = 0;
    // After a trailing ';' b equals the size, which find accepts: it gives npos for both marks and
    // the loop ends.
    while (b <= connectionString.size()) {
        std::size_t eq = connectionString.find('=', b);
        std::size_t semi = connectionString.find(';', b);
        // A piece without '=' is passed over: in "foo;DSN=A" semi is 3 and eq is 7, so reading
        // goes on at 4.
        if (eq == std::string::npos || (semi != std::string::npos && semi < eq)) {
            if (semi == std::string::npos) break;
            b = semi + 1;
            continue;
        }
        std::string key = lowerAscii(trim(connectionString.substr(b, eq - b)));
        std::size_t v = connectionString.find_first_not_of(' ', eq + 1);
        std::string value;
        std::size_t next;
        if (v != std::string::npos && connectionString[v] == '{') {
            next = v + 1;
            // "{a;b}}c}" gives "a;b}c". Without a closing brace the value runs to the end of the
            // string. Blanks inside the braces are kept.
            for (; next < connectionString.size(); ++next) {
                if (connectionString[next] == '}') {
                    if (next + 1 < connectionString.size() && connectionString[next + 1] == '}') {
                        value += '}';
                        ++next;
                        continue;
                    }
                    break;
                }
                value += connectionString[next];
            }
            // Whatever stands between the closing brace and the next ';' is dropped.
            next = connectionString.find(';', next);
        } else {
            next = connectionString.find(';', eq + 1);
            value = trim(connectionString.substr(eq + 1, (next == std::string::npos ? connectionString.size() : next) - eq - 1));
        }
        if (key == "dsn") out.dsn = value;
        else if (key == "database" || key == "dbq") {
            out.path = value;
            // Set even for an empty value. A key given twice keeps its last value.
            out.havePath = true;
        }
        // Tested before the addition, since npos + 1 wraps to 0 and would start the string over
        // without end.
        if (next == std::string::npos) break;
        b = next + 1;
    }
    return out;
}

} // namespace db
