#include "Setup.h"

#include "SampleData.h"
#include "Schema.h"

#include "db/Connection.h"
#include "db/OdbcConfig.h"
#include "vb/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace setup {

namespace {

// Only folders that are still empty go: what the run made, nothing else.
void removeFolders(const std::vector<std::string> &made)
{
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
}

// Creates the folder and the parents it lacks; returns those it created, the
// outermost first, so that a refused run can take them away again.
std::vector<std::string> makeFolder(const std::string &folder)
{
    std::vector<std::string> made;
    std::string path;
    std::size_t i = 0;
    while (i <= folder.size()) {
        std::size_t e = folder.find('/', i);
        if (e == std::string::npos) e = folder.size();
        path = folder.substr(0, e);
        if (!path.empty()) {
            if (::mkdir(path.c_str(), 0700) == 0) {
                made.push_back(path);
            } else if (errno != EEXIST) {
                const std::string why = vb::SystemErrorText(errno);
                removeFolders(made);
                throw SetupError("cannot create the folder " + path + ": " + why);
            }
        }
        i = e + 1;
    }
    return made;
}

} // namespace

std::string mailSettingsTemplate()
{
    return "; How this installation sends mail. Fill in the values before the first transfer by\n"
           "; e-mail: nothing is sent while server, sender or the mailbox a message goes to is empty.\n"
           "; port: 25 when empty. security: none, starttls or tls (empty: starttls with an account,\n"
           "; none without). password_file: a file holding the account's password, readable by its\n"
           "; owner only (chmod 600); the password itself never stands here.\n"
           "[mail]\n"
           "server =\n"
           "port =\n"
           "security =\n"
           "account =\n"
           "password_file =\n"
           "sender =\n"
           "county_office =\n"
           "support =\n";
}

std::string createDatabase(const SetupOptions &o)
{
    if (o.folder.empty()) throw SetupError("no folder given");
    const std::vector<std::string> made = makeFolder(o.folder);
    // Refused or failed before the database stands: the folders made for it go too.
    auto refuse = [&made](const std::string &why) {
        removeFolders(made);
        return SetupError(why);
    };
    char real[PATH_MAX];
    if (!::realpath(o.folder.c_str(), real)) throw refuse("cannot find the folder " + o.folder);
    const EditionFiles &files = filesFor(o.edition);
    std::string path = std::string(real) + "/" + files.fileName;

    if (o.registerDataSource && !o.replace)
        if (std::optional<std::string> now = db::lookupDataSource(files.dsn); now && !now->empty() && *now != path)
            throw refuse(std::string("the data source ") + files.dsn + " already points at " + *now +
                         "; nothing was created (--replace points it at the new database)");

    // O_EXCL: an existing database is never overwritten, not even by a race.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (errno == EEXIST) throw refuse(path + " already exists; it was not overwritten");
        throw refuse("cannot create " + path + ": " + vb::SystemErrorText(errno));
    }
    ::close(fd);
    try {
        db::Connection c;
        c.Open("Database=" + path);
        // A file that does not survive its creation is deleted anyway: no syncing.
        c.ExecuteNative("PRAGMA synchronous=OFF");
        createSchema(c, o.edition);
        if (o.bills >= 0) loadSample(c, o.edition, o.bills, o.seed);
        else loadCounters(c);
        if (!o.printer.empty()) assignPrinters(c, o.printer);
        c.Close();
    } catch (const std::exception &e) {
        ::unlink(path.c_str());
        ::unlink((path + "-journal").c_str());
        throw refuse(std::string("cannot set up the database: ") + e.what());
    }
    // The settings file beside it, every key there to be filled in; one the
    // office already wrote is left as it is.
    const std::string settings = std::string(real) + "/quarvel-" + files.code + ".ini";
    if (int out = ::open(settings.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); out >= 0) {
        const std::string text = mailSettingsTemplate();
        const bool whole = ::write(out, text.data(), text.size()) == ssize_t(text.size());
        ::close(out);
        if (!whole) ::unlink(settings.c_str());
    }
    if (o.registerDataSource &&
        !db::registerDataSource(files.dsn, "SQLite3", path, files.description))
        throw SetupError(std::string("the database was created, but the data source ") + files.dsn +
                         " could not be registered");
    return path;
}

std::vector<std::string> addIndexes(const std::string &file)
{
    try {
        db::Connection c;
        c.Open("Database=" + file);
        std::vector<std::string> added = addMissingIndexes(c);
        c.Close();
        return added;
    } catch (const SetupError &) {
        throw;
    } catch (const std::exception &e) {
        throw SetupError("cannot add the indexes to " + file + ": " + e.what());
    }
}

} // namespace setup
