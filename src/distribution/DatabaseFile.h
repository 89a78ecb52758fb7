#pragma once
// The database file as the backup and the restore handle it: where it is, how
// the connection is given back after the file was copied, the safety copy's name,
// and the test that a file may replace the database at all.
#include "core/EditionSettings.h"

#include "vb/Date.h"

#include <filesystem>
#include <string>

struct DatabaseLocation {
    std::string Folder; // up to and including the last "/"
    std::string Name;   // the file name without ".mdb"
};

// Splits the connection's DefaultDatabase (the file's path without ".mdb").
DatabaseLocation LocationOf(const std::string &defaultDatabase);

// Opens gcnDatabase on the edition's data source, reads the tax year from the
// first Millfile row (and the installation's BTFlag where the edition reads it)
// and sets the main window's title and gstrTaxYear. Empty on success, else why
// not; the connection is left closed then.
std::string ReopenDatabase(const EditionSettings &settings);

// The program cannot go on without its database: says so with the reason and
// ends, as start-up does when the database is not available.
void DatabaseLost(const std::string &reason);

// "Taxcoll 2019-12-01 09-05-07 AM.tmp"
std::string SafetyCopyName(const vb::Date &now);

// Whether the file can stand in for the edition's database: an SQLite database
// that passes SQLite's own integrity check (opened read-only), with every table
// and column of the edition and no column only other editions carry (another
// edition's database is named as such), the county-wide Millfile row (county
// editions; the first Millfile row otherwise), the tbl_District row, and its
// tbl_Twpboro row where the edition reads it. Empty when it can, else why not,
// as a sentence for the collector.
std::string CheckRestorable(const std::string &path, const EditionSettings &settings);

// A consistent copy of the database file at `source`, made by SQLite's online
// backup (committed state only, whatever connection is open on it), written to
// `target`. Empty on success, else why not; a failed copy leaves no `target`.
std::string OnlineCopy(const std::string &source, const std::string &target);

// A folder of its own under the system's temporary folder, removed with all it
// holds when the scope ends. Path() is empty when it could not be made.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;
    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Why `name` cannot be the backup file's name: not a bare name (a folder would
// take it out of its folder), or the database's own name (the file or the name
// the window shows). `itself` is the window's words for the second. Empty when
// the name will do.
std::string BackupNameProblem(const std::string &name, const std::filesystem::path &database,
                              const std::string &shownName, const std::string &itself);
