/*
 * Turns a criteria text into groups of conditions and tests snapshot rows against them. The parser
 * resolves each column name to an index in the snapshot it is given, so the result fits only
 * snapshots with the same column order. Syntax errors and unknown columns are raised while
 * parsing; a literal that doesn't suit the column's value is raised later, when a row holding such
 * a value is tested.
 */
#include "RecordsetCriteria.h"

#include "Codec.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace db {

namespace {

[[noreturn]] void badCriteria(const std::string &c)
{
    raiseDatabase("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another: " +
                  c);
}

} // namespace

// Reads left to right without parentheses, so And binds tighter than Or: "A = 1 And B = 2 Or C =
// 3" becomes {{A, B}, {C}}. Empty text is refused, as is a trailing And or Or, because a column
// name must follow.
Criteria parseCriteria(const Snapshot &snap, const std::string &text)
{
    Criteria out(1);
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    // Returns an empty string without advancing when the next character can't start a word;
    // callers rely on that to refuse the text. Names with spaces need the brackets, which are
    // stripped.
    auto word = [&] {
        skip();
        std::size_t b = i;
        if (i < text.size() && text[i] == '[') {
            std::size_t e = text.find(']', i);
            if (e == std::string::npos) badCriteria(text);
            i = e + 1;
            return text.substr(b + 1, e - b - 1);
        }
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' ||
                                   text[i] == '.' || text[i] == '$'))
            ++i;
        return text.substr(b, i - b);
    };
    for (;;) {
        Condition c;
        std::string col = word();
        if (col.empty()) badCriteria(text);
        c.column = snap.index(col);
        if (c.column < 0) badCriteria(text);
        skip();
        // Two-character operators come first: were "<" tried before "<=", "<=5" would leave "=5"
        // as the value.
        static const char *ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char *op : ops)
            if (text.compare(i, std::strlen(op), op) == 0) {
                c.op = op;
                i += c.op.size();
                break;
            }
        if (c.op.empty()) {
            std::string w = lowerAscii(word());
            if (w != "like") badCriteria(text);
            c.op = "LIKE";
        }
        skip();
        if (i >= text.size()) badCriteria(text);
        char q = text[i];
        if (q == '\'' || q == '"' || q == '#') {
            c.kind = q == '#' ? Condition::DateLit : Condition::Text;
            ++i;
            for (;;) {
                if (i >= text.size()) badCriteria(text);
                if (text[i] == q) {
                    // A doubled quote stands for one, so 'O''Brien' yields O'Brien. Dates between
                    // # signs have no such escape.
                    if (q != '#' && i + 1 < text.size() && text[i + 1] == q) {
                        c.value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                c.value += text[i++];
            }
        } else {
            // An unquoted value runs to the next space, so And or Or must be set off by one. Only
            // an unquoted null becomes NullLit; 'null' in quotes stays text.
            std::size_t b = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            c.value = text.substr(b, i - b);
            if (lowerAscii(c.value) == "null")
                c.kind = Condition::NullLit;
            else
                c.kind = Condition::Number;
        }
        out.back().push_back(std::move(c));
        skip();
        if (i >= text.size()) break;
        std::string join = lowerAscii(word());
        if (join == "and") continue;
        if (join == "or") {
            out.emplace_back();
            continue;
        }
        badCriteria(text);
    }
    return out;
}

namespace {

int compareNoCase(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < n; ++k) {
        int x = std::tolower(static_cast<unsigned char>(a[k]));
        int y = std::tolower(static_cast<unsigned char>(b[k]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The pattern must cover the whole text: "Smith" fails "mit" but meets "*mit*". A star tries every
// tail, including the empty one, so "Smith*" also matches "Smith".
bool likeNoCase(std::string_view s, std::string_view p)
{
    if (p.empty()) return s.empty();
    if (p[0] == '*' || p[0] == '%') {
        for (std::size_t k = 0; k <= s.size(); ++k)
            if (likeNoCase(s.substr(k), p.substr(1))) return true;
        return false;
    }
    if (s.empty()) return false;
    bool one = p[0] == '?' || p[0] == '_' ||
               std::tolower(static_cast<unsigned char>(p[0])) == std::tolower(static_cast<unsigned char>(s[0]));
    return one && likeNoCase(s.substr(1), p.substr(1));
}

bool holds(int cmp, const std::string &op)
{
    if (op == "=") return cmp == 0;
    if (op == "<>") return cmp != 0;
    if (op == "<") return cmp < 0;
    if (op == ">") return cmp > 0;
    if (op == "<=") return cmp <= 0;
    return cmp >= 0;
}

template <class T>
int order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// The type of the stored value, not the literal's kind, picks the comparison; only NullLit is
// looked at first.
bool matches(const Snapshot &snap, long row, const Condition &c)
{
    vb::Variant v = snap.value(row, c.column);
    if (c.kind == Condition::NullLit) return (c.op == "=") == v.isNull();
    // A Null cell fails even "<>" against an ordinary value.
    if (v.isNull() || v.isEmpty()) return false;
    if (const std::string *s = v.asString()) {
        if (c.op == "LIKE") return likeNoCase(*s, c.value);
        return holds(compareNoCase(*s, c.value), c.op);
    }
    if (const vb::Date *d = v.asDate()) {
        auto lit = vb::Date::parse(c.value);
        if (!lit) raiseTypeMismatch();
        // By day, as the translator compares them.
        return holds(order(d->dateOnly().serial(), lit->dateOnly().serial()), c.op);
    }
    if (const vb::Currency *m = v.asCurrency()) {
        auto lit = vb::Currency::parse(c.value);
        if (!lit) raiseTypeMismatch();
        return holds(order(m->raw(), lit->raw()), c.op);
    }
    char *end = nullptr;
    double lit = std::strtod(c.value.c_str(), &end);
    // "12abc" leaves `end` at the "a" and is refused; an empty value leaves nothing behind, hence
    // its own check.
    if (c.value.empty() || (end && *end)) raiseTypeMismatch();
    return holds(order(v.toDouble(), lit), c.op);
}

} // namespace

// Stops at the first group that holds in full, and leaves a group at its first failing condition,
// so later literals may go unchecked for that row.
bool matches(const Snapshot &snap, long row, const Criteria &cr)
{
    for (const auto &group : cr) {
        bool all = true;
        for (const Condition &c : group)
            if (!matches(snap, row, c)) {
                all = false;
                break;
            }
        if (all) return true;
    }
    return false;
}

} // namespace db
