#include "DatabaseFile.h"

#include "Database.h"
#include "ShellStartup.h"

#include "Schema.h"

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
#include <cstring>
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

    // Lower-cased names of the first column of every row; false on an error.
    bool Names(const std::string &sql, std::set<std::string> &out, int column = 0)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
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

std::string CheckSchema(const std::string &path, const EditionSettings &settings)
{
    ReadOnlyFile file(path);
    if (!file.error().empty())
        return "not an SQLite database: " + file.error();
    std::set<std::string> tables;
    if (!file.Names("select name from sqlite_master where type = 'table'", tables))
        return "not an SQLite database: " + file.error();

    auto edition = setup::editionFromCode(settings.Code);
    if (!edition)
        return "unknown edition " + settings.Code;
    for (const setup::TableDef &t : setup::tables()) {
        std::vector<setup::ColumnDef> columns = setup::columnsFor(t, *edition);
        if (columns.empty())
            continue; // a table of other editions only
        if (!tables.count(Lower(t.name)))
            return "table " + t.name + " is missing";
        std::set<std::string> present;
        if (!file.Names("select * from pragma_table_info('" + t.name + "')", present, 1))
            return "table " + t.name + " cannot be read: " + file.error();
        for (const setup::ColumnDef &c : columns)
            if (!c.addedByUpgrade && !present.count(Lower(c.name)))
                return "column " + t.name + "." + c.name + " is missing";
    }
    return {};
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

void DatabaseLost()
{
    forms::MsgBox("Tax Collector Database Not Available", forms::vbOKOnly, "Tax Collector System");
    if (forms::MdiForm *main = forms::App().MainWindow())
        main->Unload();
}

std::string SafetyCopyName(const vb::Date &now)
{
    return "Taxcoll " + vb::Format(now, "yyyy-mm-dd") + " " + vb::Format(now, "hh-mm-ss AMPM") + ".tmp";
}

std::string CheckRestorable(const std::string &path, const EditionSettings &settings)
{
    if (std::string schema = CheckSchema(path, settings); !schema.empty())
        return schema;
    try {
        db::Connection candidate;
        candidate.Open("Database=" + path);
        TitleRows rows = ReadTitleRows(candidate, settings, settings.TaxYearQuery);
        candidate.Close();
        if (rows.missing != MissingRow::None)
            return MissingRowMessage(rows, settings.TaxYearQuery);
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
