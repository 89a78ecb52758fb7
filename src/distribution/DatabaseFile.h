#pragma once
// The database file as the backup and the restore handle it: where it is, how
// the connection is given back after the file was copied, the safety copy's name,
// and the test that a file may replace the database at all.
#include "core/EditionSettings.h"

#include "vb/Date.h"

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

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

// Reads the title rows again on the open gcnDatabase and sets the main window's
// title and gstrTaxYear from them. Empty on success, else why not; the title is
// then left as it was.
std::string SetTitleAgain(const EditionSettings &settings);

// The program cannot go on without its database: says so with the reason and
// ends, as start-up does when the database is not available.
void DatabaseLost(const std::string &reason);

// "Taxcoll 2019-12-01 09-05-07 AM.tmp"
std::string SafetyCopyName(const vb::Date &now);

// Whether the file can stand in for the edition's database: an SQLite database
// that passes SQLite's own integrity check (opened read-only), with every table
// and column of the edition and no column only other editions carry (another
// edition's database is named as such), each table and column as the edition
// defines it, no table, view or trigger the edition does not have, exactly the
// edition's unique keys (whatever their indexes are named; any other index only
// speeds up the queries, and an earlier set-up made other ones), and every row
// of NeededRows. Empty when it can, else why not, as a sentence for the collector.
std::string CheckRestorable(const std::string &path, const EditionSettings &settings);

// A row the programs cannot do the day's work without, as their readers read
// it: the start-up's tax-year row, the installation, its municipality and its
// Millfile row (a payment, an adjustment, a bill print), the receipt and the
// added-bill counters each a number, the lists of states and land uses (an
// adjustment, an address change) and the county's row (a bill print). Found by
// "select 1 from TABLE where CONDITION" (native SQLite; ?1 is the installation's
// District, ?2 its Ward); `what` tells the collector it is missing.
struct NeededRow {
    std::string table;
    std::string condition;
    std::string what;
};
std::vector<NeededRow> NeededRows(const EditionSettings &settings, const std::string &district,
                                  const std::string &ward);

// A consistent copy of the database file at `source`, made by SQLite's online
// backup (committed state only, whatever connection is open on it), written to
// `target`. Empty on success, else why not; a failed copy leaves no `target`.
std::string OnlineCopy(const std::string &source, const std::string &target);

// How a copy of the live database ended: `problem` says why it was not made (a
// lock another program held longer than the wait among them).
struct CopyOutcome {
    std::string problem; // empty: done
    bool notValid = false; // the file is no database, or a damaged one
    explicit operator bool() const { return problem.empty(); }
};

// The backup of the live database at `database` into `target`: SQLite's online
// copy of what is committed (a journal a dead writer left is rolled back first,
// as any connection to the file would), made into a partial file beside
// `target`, checked by SQLite's integrity check and only then renamed over it.
// A failed or refused backup leaves `target` as it was and nothing beside it.
// The program's own connection may stay open meanwhile.
CopyOutcome BackUpDatabase(const std::string &database, const std::string &target);

// The restore's first step: the committed state of the backup at `backup`, as
// the library reads it (a dead writer's journal beside it rolled back, a WAL's
// committed changes taken), copied by the online copy into the new file
// `candidate` (the restore's working file), left with a rollback journal.
// A file that is no database or is damaged is `notValid`.
CopyOutcome TakeCommittedState(const std::string &backup, const std::string &candidate);

// The restore's step after the check: the set-up's indexes the file lacks (an
// earlier set-up made others), added to it. Empty on success, else why not.
std::string AddSpeedIndexes(const std::string &path);

// The live database held under SQLite's exclusive lock, for a restore: while
// the hold lives no other program reads or writes the file, and a journal a dead
// writer left has been rolled back into the old data, never into a restored one.
// Taken() tells whether the lock was had within the wait. Close every other
// connection of this program to the file before copying into it.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const std::string &database);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold &) = delete;
    ExclusiveHold &operator=(const ExclusiveHold &) = delete;

    const CopyOutcome &Taken() const { return taken_; }
    // The held database as it stands, copied whole to `target` (a partial file
    // renamed into place).
    CopyOutcome CopyTo(const std::string &target);
    // The file at `source` copied over the held database in one transaction:
    // the database is the old one or the whole new one.
    CopyOutcome CopyFrom(const std::string &source);
    void Release();

private:
    std::string path_;
    sqlite3 *db_ = nullptr;
    CopyOutcome taken_;
};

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

// What the backup and the restore window say of a name they refuse.
struct NameRefusals {
    std::string itself;    // the name of the database file itself
    std::string companion; // a file kept beside the database (journal, WAL, working or partial file)
};

// Why `name` in `folder` cannot be the backup file: not a bare name (a folder
// would take it out of its folder), the database file itself (compared by real
// paths: the same name in another folder is another file), or one of the files
// kept beside the database. Empty when the name will do.
std::string BackupNameProblem(const std::string &name, const std::filesystem::path &folder,
                              const std::filesystem::path &database, const NameRefusals &say);
