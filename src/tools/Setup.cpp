#include "Setup.h"

#include "SampleData.h"
#include "Schema.h"

#include "db/Connection.h"
#include "db/FileOperations.h"
#include "db/OdbcConfig.h"
#include "shell/Shell.h"
#include "vb/SystemError.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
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

// "name" as a quoted identifier of SQLite's.
std::string quoted(const std::string &name)
{
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A database file that an earlier set-up began and was stopped in, before it
// was whole: empty, or holding not one row in any table once the change it was
// stopped in is rolled back (the office's database, and any set-up's that
// finished, hold the counters at least). A file another program is using, or
// one that is no database, is not one.
bool leftUnfinished(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size == 0) return true;
    try {
        // Opened as the programs open it: a dead writer's journal is rolled back.
        db::Connection c;
        c.Open(db::fileConnectionString(path));
        c.Close();
    } catch (const std::exception &) {
        return false;
    }
    db::ReadOnlyFile file(path);
    std::vector<std::vector<std::string>> tables;
    if (!file.Error().empty() || !file.Rows("select name from sqlite_master where type = 'table'", tables))
        return false;
    for (const std::vector<std::string> &t : tables) {
        const std::optional<bool> any = file.Any("select 1 from " + quoted(t.at(0)) + " limit 1");
        if (!any || *any) return false;
    }
    return true;
}

// The new database, built under a working name beside its place and put there
// whole when done: a run stopped part-way leaves nothing in the way of the
// next, only its working file, which the next run (or a program's start)
// removes. Claimed while it is built, so that another run's clean-up leaves it.
class WorkingDatabase {
public:
    explicit WorkingDatabase(const std::string &target) : target_(target)
    {
        const std::string name = std::filesystem::path(target).filename().string();
        std::string pattern = std::filesystem::path(target).parent_path() / ("." + name + ".partial-XXXXXX");
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) throw SetupError("cannot create a file in " + std::filesystem::path(target).parent_path().string() +
                                      ": " + vb::SystemErrorText(errno));
        ::flock(fd_, LOCK_EX | LOCK_NB);
        path_ = pattern;
    }
    ~WorkingDatabase()
    {
        if (!placed_) ::unlink(path_.c_str());
        ::close(fd_);
    }
    WorkingDatabase(const WorkingDatabase &) = delete;
    WorkingDatabase &operator=(const WorkingDatabase &) = delete;

    const std::string &path() const { return path_; }

    // Puts it in place: over `target` when `replacing` (an unfinished set-up's
    // file), else only where no file stands.
    void putInPlace(bool replacing)
    {
        if (::fsync(fd_) != 0) throw SetupError("cannot write " + path_ + ": " + vb::SystemErrorText(errno));
        int rc = replacing ? ::rename(path_.c_str(), target_.c_str())
                           : ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && !replacing && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the exclusive rename: a second name, taken only where none stands.
            rc = ::link(path_.c_str(), target_.c_str());
            if (rc == 0) ::unlink(path_.c_str());
        }
        if (rc != 0) {
            if (errno == EEXIST) throw SetupError(target_ + " already exists; it was not overwritten");
            throw SetupError("cannot create " + target_ + ": " + vb::SystemErrorText(errno));
        }
        placed_ = true;
        const std::string folder = std::filesystem::path(target_).parent_path().string();
        if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }

private:
    std::string target_, path_;
    int fd_ = -1;
    bool placed_ = false;
};

// A test's way to kill the run at a named step, as a power cut or a kill would.
void stopAt(const char *step)
{
    if (const char *at = std::getenv("QUARVEL_SETUP_STOP_AT"); at && std::strcmp(at, step) == 0) ::raise(SIGKILL);
}

void syncFolder(const std::string &folder)
{
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The file written whole under a working name and given its own name only
// where none stands: a kill leaves the working file (a leftover the next run
// removes), never a part under the name. False when one already stands.
bool writeNew(const std::string &path, const std::string &text)
{
    const std::filesystem::path p(path);
    std::string temp = (p.parent_path() / ("." + p.filename().string() + ".partial-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw SetupError("cannot create a file in " + p.parent_path().string() + ": " + vb::SystemErrorText(errno));
    ::flock(fd, LOCK_EX | LOCK_NB);
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    const int why = errno;
    const bool placed = ok && ::link(temp.c_str(), path.c_str()) == 0;
    const int linkWhy = errno;
    ::unlink(temp.c_str());
    ::close(fd);
    if (!ok) throw SetupError("cannot write " + path + ": " + vb::SystemErrorText(why));
    if (!placed && linkWhy != EEXIST) throw SetupError("cannot create " + path + ": " + vb::SystemErrorText(linkWhy));
    return placed;
}

// A name for the shell, quoted where it needs it.
std::string shellWord(const std::string &word)
{
    if (word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@%") ==
        std::string::npos)
        return word;
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::string folderNameProblem(const std::string &folder)
{
    if (folder.find_first_not_of(" \t") == std::string::npos)
        return "the folder name \"" + folder + "\" is blank";
    for (unsigned char c : folder)
        if (c < 0x20 || c == 0x7f)
            return "the folder name holds a control character (a line break, a tab or the like), which the ODBC "
                   "configuration cannot hold; give the name without it";
    std::size_t b = 0;
    while (b <= folder.size()) {
        std::size_t e = folder.find('/', b);
        if (e == std::string::npos) e = folder.size();
        const std::string part = folder.substr(b, e - b);
        if (!part.empty() && part.find_first_not_of(' ') == std::string::npos)
            return "the folder name \"" + folder + "\" holds a folder whose name is only blanks";
        b = e + 1;
    }
    return {};
}

std::string mailSettingsTemplate()
{
    return "; How this installation sends mail. Fill in the values before the first transfer by\n"
           "; e-mail: nothing is sent while server, sender or the mailbox a message goes to is empty.\n"
           "; port: 25 when empty. security: none, starttls or tls; STARTTLS is used wherever the\n"
           "; server offers it, and when empty a server that does not offer it is refused with an\n"
           "; account and for the data file (none: clear text will do). password_file: a file holding\n"
           "; the account's password, readable by its owner only (chmod 600); the password itself\n"
           "; never stands here. ca_file: the certificate of the office's own certificate authority,\n"
           "; when the mail server's certificate comes from it.\n"
           "[mail]\n"
           "server =\n"
           "port =\n"
           "security =\n"
           "account =\n"
           "password_file =\n"
           "ca_file =\n"
           "sender =\n"
           "county_office =\n"
           "support =\n";
}

std::string createDatabase(const SetupOptions &o, std::string *notice)
{
    if (o.folder.empty()) throw SetupError("no folder given");
    if (const std::string why = folderNameProblem(o.folder); !why.empty())
        throw SetupError(why + "; nothing was created");
    const std::vector<std::string> made = makeFolder(o.folder);
    // Refused or failed before the database stands: the folders made for it go too.
    auto refuse = [&made](const std::string &why) {
        removeFolders(made);
        return SetupError(why);
    };
    char real[PATH_MAX];
    if (!::realpath(o.folder.c_str(), real)) throw refuse("cannot find the folder " + o.folder);
    const EditionFiles &files = filesFor(o.edition);
    const std::string path = std::string(real) + "/" + files.fileName;
    if (const std::string why = db::databasePathProblem(path); !why.empty())
        throw refuse(why + "; nothing was created");
    const std::string settings = std::string(real) + "/quarvel-" + files.code + ".ini";
    // Stands from before the database is put in place until the last file is
    // written: a run killed in between left it, and the next one finishes.
    const std::string unfinished = std::string(real) + "/." + files.fileName + ".unfinished";
    const std::string again = std::string("quarvel-setup --edition ") + files.code + " --folder " + shellWord(real);
    // What killed runs left: their working files, and the configuration's.
    const std::string settingsName = std::filesystem::path(settings).filename().string();
    shell::RemoveLeftoversIn(real, [&files, &settingsName](std::string_view name) {
        return shell::PartialOf(name) == files.fileName || shell::PartialOf(name) == settingsName;
    });
    if (o.registerDataSource) db::removeConfigurationLeftovers();
    const bool exists = ::access(path.c_str(), F_OK) == 0;
    const bool resuming = exists && ::access(unfinished.c_str(), F_OK) == 0;
    if (!exists) ::unlink(unfinished.c_str());

    if (o.registerDataSource && !o.replace)
        if (std::optional<std::string> now = db::lookupDataSource(files.dsn); now && !now->empty() && *now != path)
            throw refuse(std::string("the data source ") + files.dsn + " already points at " + *now +
                         (resuming ? "; " + path + " was made by an earlier set-up stopped before it registered it: " +
                                         again + " --replace points the data source at it"
                                   : "; nothing was created (--replace points it at the new database)"));

    if (!resuming) {
        // An existing database is never overwritten, but for one a set-up left
        // unfinished; one the edition's data source names is the office's, whatever it holds.
        const bool replacing = exists;
        if (replacing && (db::lookupDataSource(files.dsn) == path || !leftUnfinished(path)))
            throw refuse(path + " already exists; it was not overwritten");
        try {
            WorkingDatabase working(path);
            {
                db::Connection c;
                c.Open(db::fileConnectionString(working.path()));
                // A file that does not survive its creation is deleted anyway: no
                // journal, no syncing until it is whole.
                c.ExecuteNative("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
                createSchema(c, o.edition);
                if (o.bills >= 0) loadSample(c, o.edition, o.bills, o.seed);
                else loadCounters(c);
                if (!o.printer.empty()) assignPrinters(c, o.printer);
                stopAt("filled");
                c.Close();
            }
            // The unfinished file's journal went as it was judged; one there now is
            // another program's, and the file is not replaced under it.
            if (replacing &&
                (::access((path + "-journal").c_str(), F_OK) == 0 || ::access((path + "-wal").c_str(), F_OK) == 0))
                throw SetupError(path + " is in use by another program; it was not overwritten");
            if (int mark = ::open(unfinished.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600); mark >= 0) {
                ::fsync(mark);
                ::close(mark);
            }
            syncFolder(real);
            stopAt("marked");
            try {
                working.putInPlace(replacing);
            } catch (...) {
                ::unlink(unfinished.c_str());
                throw;
            }
            stopAt("placed");
        } catch (const SetupError &e) {
            throw refuse(e.what());
        } catch (const std::exception &e) {
            throw refuse(std::string("cannot set up the database: ") + e.what());
        }
        if (replacing && notice)
            *notice = path + " was left unfinished by an earlier set-up and held no data; it was replaced";
    } else if (notice) {
        *notice = path + " was made by an earlier set-up that was stopped before it finished; this run finished it";
    }
    // The settings file beside it, every key there to be filled in; one the
    // office already wrote is left as it is.
    try {
        writeNew(settings, mailSettingsTemplate());
    } catch (const SetupError &e) {
        throw SetupError(std::string("the database was created, but ") + e.what() + "; to finish, run " + again);
    }
    stopAt("settings");
    if (o.registerDataSource &&
        !db::registerDataSource(files.dsn, "SQLite3", path, files.description))
        throw SetupError(std::string("the database was created, but the data source ") + files.dsn +
                         " could not be registered; once the ODBC configuration can be written, run " + again +
                         " to finish");
    stopAt("registered");
    ::unlink(unfinished.c_str());
    syncFolder(real);
    return path;
}

std::vector<std::string> addIndexes(const std::string &file)
{
    try {
        db::Connection c;
        c.Open(db::fileConnectionString(file));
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
