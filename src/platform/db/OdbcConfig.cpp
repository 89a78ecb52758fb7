#include "OdbcConfig.h"
#include "TextTrim.h"

#include "shell/Shell.h"

#include <odbcinst.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace db {

namespace fs = std::filesystem;

namespace {

// The configuration the installer library writes a user's data sources to.
fs::path UserConfiguration()
{
    if (const char *ini = std::getenv("ODBCINI"); ini && *ini)
        return ini;
    const char *home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".odbc.ini";
}

std::string Lower(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trimmed(const std::string &s) { return detail::Trimmed(s, " \t\r"); }

// "[Name]" gives "name"; any other line nothing.
std::string SectionOf(const std::string &line)
{
    const std::string t = Trimmed(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return {};
    return Lower(Trimmed(t.substr(1, t.size() - 2)));
}

const char *kSourcesSection = "ODBC Data Sources";

// The file's lines with the data source's section and its line in the list of
// data sources left out; then, when `section` has lines, the section written
// anew and the data source listed under `driver`. Every other line stays.
std::string Rewritten(const std::string &old, const std::string &name, const std::string &driver,
                      const std::vector<std::string> &section)
{
    std::vector<std::string> lines;
    std::istringstream in(old);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::string ours = Lower(name), sources = Lower(kSourcesSection);
    std::string out, current;
    bool listed = false;
    for (const std::string &line : lines) {
        if (std::string s = SectionOf(line); !s.empty()) {
            current = s;
            if (current == sources && !section.empty() && !listed) {
                out += line + "\n" + name + "=" + driver + "\n";
                listed = true;
                continue;
            }
        }
        if (current == ours)
            continue;
        if (current == sources && SectionOf(line).empty()) {
            const auto eq = line.find('=');
            if (eq != std::string::npos && Lower(Trimmed(line.substr(0, eq))) == ours)
                continue;
        }
        out += line + "\n";
    }
    if (section.empty())
        return out;
    if (!listed)
        out += std::string(out.empty() || out.ends_with("\n\n") ? "" : "\n") + "[" + kSourcesSection + "]\n" + name +
               "=" + driver + "\n";
    out += std::string(out.ends_with("\n\n") ? "" : "\n") + "[" + name + "]\n";
    for (const std::string &l : section)
        out += l + "\n";
    return out;
}

// The installer library keeps what it read; it forgets it on any write of its
// own. Its write goes to a scratch file of ours, never to the configuration.
void DropInstallerCache()
{
    std::error_code ec;
    std::string scratch = (fs::temp_directory_path(ec) / "quarvel-odbc-XXXXXX").string();
    const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    ::close(fd);
    SQLWritePrivateProfileString("quarvel", nullptr, nullptr, scratch.c_str());
    ::unlink(scratch.c_str());
}

// The configuration file itself, a link followed.
fs::path ConfigurationFile()
{
    std::error_code ec;
    fs::path file = UserConfiguration();
    if (fs::is_symlink(file, ec))
        file = fs::weakly_canonical(file, ec);
    return file;
}

// The configuration replaced in one step by a file written whole beside it,
// with the old file's mode: a kill at any moment leaves the old file or the
// new one, never a part. False when it cannot be read or written.
bool Replace(const std::string &name, const std::string &driver, const std::vector<std::string> &section)
{
    const fs::path file = ConfigurationFile();
    std::string old;
    mode_t mode = 0600;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return false;
        std::ostringstream text;
        text << in.rdbuf();
        old = text.str();
    } else if (errno != ENOENT) {
        return false;
    }
    const std::string bytes = Rewritten(old, name, driver, section);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string temp = (folder / ("." + file.filename().string() + ".partial-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Claimed while it is written: the clean-up of another run leaves it.
    ::flock(fd, LOCK_EX | LOCK_NB);
    bool ok = ::fchmod(fd, mode) == 0;
    for (std::size_t at = 0; ok && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        at += ok ? std::size_t(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        return false;
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    DropInstallerCache();
    return true;
}

} // namespace

std::optional<std::string> lookupDataSource(const std::string &name)
{
    if (name.empty()) return std::nullopt;
    // Listing the section's keys tells a missing entry from an empty Database=.
    std::vector<char> keys(4096);
    int n = SQLGetPrivateProfileString(name.c_str(), nullptr, "", keys.data(), int(keys.size()), "odbc.ini");
    if (n <= 0) return std::nullopt;
    std::vector<char> buf(4096);
    SQLGetPrivateProfileString(name.c_str(), "Database", "", buf.data(), int(buf.size()), "odbc.ini");
    return std::string(buf.data());
}

std::string databasePathProblem(const std::string &databasePath)
{
    for (unsigned char c : databasePath)
        if (c < 0x20 || c == 0x7f)
            return "the database's path " + databasePath +
                   " holds a control character, which the ODBC configuration cannot hold";
    // The installer library reads a line of at most this many characters.
    constexpr std::size_t kLongestLine = 999;
    if (std::string("Database=").size() + databasePath.size() > kLongestLine)
        return "the database's path is " + std::to_string(databasePath.size()) +
               " characters long, longer than the ODBC configuration holds (" +
               std::to_string(kLongestLine - std::string("Database=").size()) + ")";
    return {};
}

std::string fileConnectionString(const std::string &databasePath)
{
    const bool plain = databasePath.find_first_of(";{}") == std::string::npos && !databasePath.empty() &&
                       databasePath.front() != ' ' && databasePath.back() != ' ';
    if (plain)
        return "Database=" + databasePath;
    std::string braced = "Database={";
    for (char c : databasePath)
        braced += c == '}' ? std::string("}}") : std::string(1, c);
    return braced + "}";
}

bool registerDataSource(const std::string &name, const std::string &driver, const std::string &databasePath,
                        const std::string &description)
{
    if (!databasePathProblem(databasePath).empty())
        return false;
    std::vector<std::string> section = {"Driver=" + driver};
    if (!description.empty())
        section.push_back("Description=" + description);
    section.push_back("Database=" + databasePath);
    return Replace(name, driver, section);
}

bool removeDataSource(const std::string &name) { return Replace(name, "", {}); }

void removeConfigurationLeftovers()
{
    const fs::path file = ConfigurationFile();
    const std::string name = file.filename().string();
    shell::RemoveLeftoversIn(file.parent_path().empty() ? fs::path(".") : file.parent_path(),
                             [&name](std::string_view leftover) { return shell::PartialOf(leftover) == name; });
}

} // namespace db
