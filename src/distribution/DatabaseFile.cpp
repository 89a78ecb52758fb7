#include "DatabaseFile.h"

#include "core/Database.h"
#include "ledger/Installation.h"
#include "ledger/ShellStartup.h"

#include "tools/Schema.h"

#include "forms/Application.h"
#include "shell/FaultHook.h"
#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <cstring>
#include <map>
#include <set>

namespace {

const std::string kTitleQuery = "Select * from Millfile";

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string &path)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
        }
    }
    ~ReadOnlyFile() { sqlite3_close(db_); }
    const std::string &error() const { return error_; }

    // Lower-cased texts of `column` of every row; false on an error. `value`,
    // when given, is bound to the statement's one parameter.
    bool Names(const std::string &sql, std::set<std::string> &out, int column = 0, const char *value = nullptr)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        if (value)
            sqlite3_bind_text(st, 1, value, -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char *t = sqlite3_column_text(st, column);
            if (t)
                out.insert(Lower(reinterpret_cast<const char *>(t)));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    }

private:
    sqlite3 *db_ = nullptr;
    std::string error_;
};

// SQLite's own check of every page and index; empty when it finds the file whole.
std::string CheckIntegrity(ReadOnlyFile &file)
{
    std::set<std::string> findings;
    if (!file.Names("PRAGMA integrity_check(20)", findings))
        return "The file is damaged: " + file.error();
    if (findings.size() == 1 && findings.count("ok"))
        return {};
    std::string first = findings.empty() ? std::string("no answer") : *findings.begin();
    return "The file is damaged: " + first;
}

// Lower-cased column names of each table of the file.
using FileColumns = std::map<std::string, std::set<std::string>>;

// Whether the file has every column of the edition and none that only other
// editions carry: the editions differ in their columns (the interims' bill
// numbers, the school and county tax columns), not in their table names.
std::string EditionMismatch(const FileColumns &file, setup::Edition edition)
{
    for (const setup::TableDef &t : setup::tables()) {
        auto present = file.find(Lower(t.name));
        // A column may be defined once per group of editions (its width differs).
        std::set<std::string> ours;
        for (const setup::ColumnDef &c : t.columns)
            if (c.editions & setup::maskOf(edition))
                ours.insert(Lower(c.name));
        for (const setup::ColumnDef &c : t.columns) {
            const bool mine = ours.count(Lower(c.name)) != 0;
            const bool there = present != file.end() && present->second.count(Lower(c.name));
            if (mine && !there && !c.addedByUpgrade && (c.editions & setup::maskOf(edition)))
                return present == file.end() ? "table " + t.name + " is missing"
                                             : "column " + t.name + "." + c.name + " is missing";
            if (!mine && there)
                return "column " + t.name + "." + c.name + " is not one of this edition's";
        }
    }
    return {};
}

// tbl_District.IntNo of each edition's database: 0 in a main database, the
// interim's number in an interim one. What tells the two school interims apart,
// whose tables are the same.
constexpr std::pair<setup::Edition, int> kInterimNumbers[] = {
    {setup::Edition::County, 0},         {setup::Edition::CountyInterim1, 1}, {setup::Edition::School, 0},
    {setup::Edition::SchoolInterim1, 1}, {setup::Edition::SchoolInterim2, 2},
};

int InterimNumberOf(setup::Edition edition)
{
    for (const auto &[e, n] : kInterimNumbers)
        if (e == edition)
            return n;
    return 0;
}

// Whether the installation row is of the edition's database; a file without
// the row is left to the check of the start-up rows.
std::string InstallationMismatch(ReadOnlyFile &file, setup::Edition edition)
{
    std::set<std::string> found;
    if (!file.Names("select cast(coalesce(IntNo, 0) as integer) from tbl_District limit 1", found))
        return "The file's installation row cannot be read: " + file.error();
    if (found.empty())
        return {};
    const int intNo = std::atoi(found.begin()->c_str());
    if (intNo == InterimNumberOf(edition))
        return {};
    for (const auto &[other, n] : kInterimNumbers)
        if (n == intNo && setup::isSchool(other) == setup::isSchool(edition))
            return std::string("The file is the database of another edition (") + setup::filesFor(other).description +
                   ").";
    return "The file's installation row has interim number " + std::to_string(intNo) + ", not " +
           std::to_string(InterimNumberOf(edition)) + ".";
}

std::string CheckSchema(ReadOnlyFile &file, const std::set<std::string> &tables, const EditionSettings &settings)
{
    FileColumns columns;
    for (const std::string &t : tables)
        if (!file.Names("select * from pragma_table_info(?)", columns[t], 1, t.c_str()))
            return "table " + t + " cannot be read: " + file.error();

    auto edition = setup::editionFromCode(settings.Code);
    if (!edition)
        return "unknown edition " + settings.Code;
    std::string mismatch = EditionMismatch(columns, *edition);
    if (mismatch.empty())
        return InstallationMismatch(file, *edition);
    // Name the edition the file is of, when it is one of ours.
    for (setup::Edition other : {setup::Edition::County, setup::Edition::CountyInterim1, setup::Edition::School,
                                 setup::Edition::SchoolInterim1, setup::Edition::SchoolInterim2})
        if (other != *edition && EditionMismatch(columns, other).empty())
            return std::string("The file is the database of another edition (") + setup::filesFor(other).description + ").";
    return "The file is not this edition's database: " + mismatch;
}

} // namespace

DatabaseLocation LocationOf(const std::string &defaultDatabase)
{
    size_t slash = defaultDatabase.find_last_of('/');
    if (slash == std::string::npos)
        return {"", defaultDatabase};
    return {defaultDatabase.substr(0, slash + 1), defaultDatabase.substr(slash + 1)};
}

std::string ReopenDatabase(const EditionSettings &settings)
{
    try {
        gcnDatabase.Close();
        gcnDatabase.Open(settings.DataSourceName, "", "");
        TitleRows rows = ReadTitleRows(gcnDatabase, settings, kTitleQuery);
        if (rows.missing != MissingRow::None) {
            gcnDatabase.Close();
            return MissingRowMessage(rows, kTitleQuery);
        }
        ApplyTitle(settings, rows);
        return {};
    } catch (const vb::Error &e) {
        try {
            gcnDatabase.Close();
        } catch (const vb::Error &) {
        }
        return e.description();
    }
}

void DatabaseLost(const std::string &reason)
{
    SayDatabaseNotAvailable(reason);
    if (forms::MdiForm *main = forms::App().MainWindow())
        main->Unload();
}

std::string SafetyCopyName(const vb::Date &now)
{
    return "Taxcoll " + vb::Format(now, "yyyy-mm-dd") + " " + vb::Format(now, "hh-mm-ss AMPM") + ".tmp";
}

std::string CheckRestorable(const std::string &path, const EditionSettings &settings)
{
    {
        ReadOnlyFile file(path);
        std::set<std::string> tables;
        if (!file.error().empty() || !file.Names("select name from sqlite_master where type = 'table'", tables))
            return "The file is not an SQLite database: " + file.error();
        if (std::string damage = CheckIntegrity(file); !damage.empty())
            return damage;
        if (std::string schema = CheckSchema(file, tables, settings); !schema.empty())
            return schema;
    }
    try {
        db::Connection candidate;
        candidate.Open("Database=" + path);
        TitleRows rows = ReadTitleRows(candidate, settings, settings.TaxYearQuery);
        bool installation = rows.missing != MissingRow::None || settings.ReadsBTFlag ||
                            ledger::ReadInstallation(candidate).found;
        candidate.Close();
        if (rows.missing != MissingRow::None)
            return MissingRowMessage(rows, settings.TaxYearQuery);
        if (!installation)
            return MissingRowMessage({MissingRow::District}, settings.TaxYearQuery);
    } catch (const vb::Error &e) {
        return e.description();
    }
    return {};
}

std::string OnlineCopy(const std::string &source, const std::string &target)
{
    // A file the program writes like any other: a full disk can stop it too.
    if (shell::detail::FileFault(shell::detail::FileStep::Write, target))
        return std::strerror(ENOSPC);
    sqlite3 *from = nullptr, *to = nullptr;
    std::string error;
    if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        error = from ? sqlite3_errmsg(from) : "cannot open " + source;
    else if (sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        error = to ? sqlite3_errmsg(to) : "cannot create " + target;
    else if (sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main")) {
        int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            error = sqlite3_errstr(rc);
    } else {
        error = sqlite3_errmsg(to);
    }
    sqlite3_close(to);
    sqlite3_close(from);
    if (!error.empty())
        std::remove(target.c_str());
    return error;
}

TemporaryFolder::TemporaryFolder()
{
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "quarvel-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data()))
        path_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}

std::string BackupNameProblem(const std::string &name, const std::filesystem::path &database,
                              const std::string &shownName, const std::string &itself)
{
    if (!shell::IsBareFileName(name))
        return "The backup file name must be a name only, without a folder.";
    if (name == database.filename().string() || name == shownName)
        return itself;
    return {};
}
