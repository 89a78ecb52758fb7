/*
 * Keeps a restore's mark as a small text file of key and value lines beside the database. Writing,
 * reading and removing all get its path from RestoreMarkOf, so they meet at the same file.
 */
#include "RestoreMark.h"

#include "db/KeyHold.h"
#include "shell/Shell.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace distribution {

namespace fs = std::filesystem;

namespace {
// ReadRestoreMark pairs the first three with its fields by index, so their order must match there,
// and the stamp stays at index 3.
constexpr const char *kKeys[] = {"backup=", "safety=", "when=", "stamp="};
} // namespace

fs::path RestoreMarkOf(const fs::path &database)
{
    // Named after the holds file, which is named for the file itself.
    std::string holds = db::HoldsFileOf(database.string());
    // Only the ending is swapped: a holds file "tax.holds" gives "tax.restore".
    holds.resize(holds.size() - std::string(".holds").size());
    return holds + ".restore";
}

std::string WriteRestoreMark(const fs::path &database, const RestoreMark &mark)
{
    const fs::path at = RestoreMarkOf(database);
    const std::string text = std::string(kKeys[0]) + mark.backup + "\n" + kKeys[1] + mark.safety + "\n" + kKeys[2] +
                             mark.when + "\n" + kKeys[3] + std::to_string(mark.stamp) + "\n";
    if (std::string why = shell::WriteFileSafely(at, text); !why.empty())
        return why;
    // Any desk that can write the database finds it and takes it away once told.
    struct stat database_{};
    // The mask drops the execute bits, so a database of mode 0755 gives a mark of 0644. A failed
    // chmod is ignored, as the mark is already written.
    if (::stat(database.c_str(), &database_) == 0)
        (void)!::chmod(at.c_str(), database_.st_mode & 0666);
    return {};
}

std::optional<RestoreMark> ReadRestoreMark(const fs::path &database)
{
    const fs::path at = RestoreMarkOf(database);
    std::error_code error;
    // Only a clear "not there" counts as no mark. If the check itself fails, reading goes on, and
    // a file that yields nothing comes back with `whole` false.
    if (!fs::exists(at, error) && !error)
        return std::nullopt;
    RestoreMark mark;
    std::ifstream in(at);
    std::string *fields[] = {&mark.backup, &mark.safety, &mark.when};
    std::string line, stamp;
    bool stamped = false;
    while (std::getline(in, line)) {
        for (int i = 0; i < 3; ++i)
            if (line.starts_with(kKeys[i]))
                *fields[i] = line.substr(std::string(kKeys[i]).size());
        if (line.starts_with(kKeys[3])) {
            // The 6 is the length of "stamp=". Text that is no number, or one too large for the
            // field, leaves `stamped` false.
            std::istringstream number(line.substr(6));
            stamped = bool(number >> mark.stamp);
        }
    }
    // An empty safety or when does not spoil the mark.
    mark.whole = stamped && !mark.backup.empty();
    return mark;
}

void RemoveRestoreMark(const fs::path &database)
{
    std::error_code ignored;
    fs::remove(RestoreMarkOf(database), ignored);
}

} // namespace distribution
