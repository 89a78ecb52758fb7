#pragma once
// The backup and the restore of the edition's database, with their checks of
// the office's rows: what the two windows ask for, done here, and what came of
// it returned for them to tell. The file-level work (the online copy, the
// integrity and structure checks, the exclusive hold) is db/FileOperations.h's.
#include "core/EditionSettings.h"
#include "ledger/ShellStartup.h"

#include "db/FileOperations.h"

#include "vb/Date.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace distribution {

struct DatabaseLocation {
    std::string Folder; // up to and including the last "/"
    std::string Name;   // the file name without ".mdb"
};

// Splits the connection's DefaultDatabase (the file's path without ".mdb").
DatabaseLocation LocationOf(const std::string &defaultDatabase);

// What the backup and the restore window say of a name they refuse.
struct NameRefusals {
    std::string itself;    // the name of the database file itself
    std::string companion; // a file kept beside the database (journal, WAL, working or partial file)
};

// Why `name` in `folder` cannot be the backup file: empty once the blanks at
// its ends are gone (the name is taken without them, shell::TypedFileName),
// not a bare name (a folder would take it out of its folder), the database file itself (compared by real
// paths: the same name in another folder is another file), or one of the files
// kept beside the database. Empty when the name will do.
std::string BackupNameProblem(const std::string &name, const std::filesystem::path &folder,
                              const std::filesystem::path &database, const NameRefusals &say);

// ---- The backup ----------------------------------------------------------

struct BackupRequest {
    std::filesystem::path database; // the file itself, as the connection had it
    std::string name;               // the backup's file name as typed (taken without blanks at its ends)
    std::filesystem::path folder;   // where it goes
    std::filesystem::path desktop;  // a second copy goes here too; empty: none
    NameRefusals say;
};

enum class BackupResult {
    Made,
    NameRefused,       // nothing was done
    NotMade,           // the database is as it was, the backup file too
    NotCopiedToDesktop, // made in the folder, not on the desktop
    Stopped             // stopped by its GoOn: no backup file made, an earlier one as it was
};

struct BackupOutcome {
    BackupResult result = BackupResult::Made;
    std::string reason; // why not, for the collector
    // Read again from the data backed up, for the main window's title (when
    // titleRead; else the title stays as it was).
    ledger::TitleRows title;
    bool titleRead = false;
    // Made, but its data is such that the restore would refuse it (CannotBeWorkedOn):
    // why, naming the table and the column, for the office to mend and back up again.
    std::string notRestorable;
    explicit operator bool() const { return result == BackupResult::Made; }
};

// The backup: the name checked for the folder and the desktop, then the online
// copy of what is committed, checked, into the folder (the connection stays
// open: a lock another program holds longer than the wait leaves the backup not
// made), copied to the desktop when asked, and the title's rows read again from
// the data backed up (the window sets the title). `starting` runs once the name is accepted, before the copy.
// `goOn` is asked between the copy's steps; a no before the copy is put in
// place stops it. Once in place, the desktop copy follows. The backup is then
// judged as a restore judges it, so that a backup said to be made is one the
// restore takes, or the office is told why not.
BackupOutcome BackUp(const BackupRequest &request, const core::EditionSettings &settings,
                     const std::function<void()> &starting, const db::GoOn &goOn = {});

// ---- The restore ---------------------------------------------------------

// "Taxcoll 2019-12-01 09-05-07 AM.tmp"
std::string SafetyCopyName(const vb::Date &now);

struct RestoreRequest {
    std::filesystem::path database; // the file itself, as the connection had it
    std::filesystem::path backup;   // the backup file to restore
    vb::Date now;                   // names the safety copy
    // The caller tells the collector how it ended and then calls RestoreTold;
    // else the restore's mark goes as it returns.
    bool toldByCaller = false;
};

enum class RestoreResult {
    Restored,
    NoBackupFile,     // nothing was done
    NotValid,         // the backup is no database of the edition; nothing was restored
    NotRead,          // the backup could not be read; nothing was restored
    NotCopied,        // the backup's working copy beside the database could not be made; nothing was restored
    NotHeld,          // another program held the database; nothing was closed or restored
    Busy,             // another restore of the database is under way (another desk); nothing was done
    NoSafetyCopy,     // the safety copy could not be made; the database is as it was
    NotPutInPlace,    // the copy in failed; the database is as it was
    PutBack,          // the restored file did not open: the safety copy went back in its place
    Stopped,          // stopped by its GoOn before the database was held; nothing was restored
};

struct RestoreOutcome {
    RestoreResult result = RestoreResult::Restored;
    std::string reason;                // why not and what to do, for the collector
    std::filesystem::path file;        // the file the step that failed concerns
    std::filesystem::path safetyCopy;  // PutBack: the safety copy
    std::string notPutBack;            // PutBack: why the safety copy could not go back (empty: it went)
    std::string lost;                  // the program has no database now: why (the program must end)
    bool reconnected = false;          // the connection was closed and opened again
    std::string removedFiles;          // Restored: the distribution files it removed, and why (empty: none)
    std::string flagsRepaired;         // Restored: the bills whose flags were set by their rows (empty: none)
    std::string oddValues;             // Restored: the values the programs would not write, as Verify Data names them (empty: none)
    ledger::TitleRows title;           // reconnected: the rows for the main window's title
    ledger::TextConversion texts;      // restored: what the look at its single-byte texts came to
    explicit operator bool() const { return result == RestoreResult::Restored; }
};

// Whether the file can stand in for the edition's database: an SQLite database
// that passes SQLite's own integrity check (opened read-only), and one the
// programs can work on (CannotBeWorkedOn). Empty when it can, else why not, as
// a sentence for the collector. A value the programs would not write does not
// refuse it: the restore names those once the file is in place, as Verify Data
// names them (ledger/OddValues.h, ledger::RefundsNotMadeUp).
std::string CheckRestorable(const std::string &path, const core::EditionSettings &settings);

// Why the programs could not work on the file (whole as it is): every table and
// column of the edition and no column only other editions carry (another
// edition's database is named as such), each table and column as the edition
// defines it, no table, view or trigger the edition does not have, exactly the
// edition's unique keys (whatever their indexes are named; any other index only
// speeds up the queries, and an earlier set-up made other ones), every row of
// NeededRows with its values, and period dates a payment can price by (the
// payment's own check). Empty when they can.
std::string CannotBeWorkedOn(const std::string &path, const core::EditionSettings &settings);

// A row the programs cannot do the day's work without, as their readers read
// it: the start-up's tax-year row, the installation, its municipality and its
// Millfile row (a payment, an adjustment, a bill print), the receipt and the
// added-bill counters, the lists of states and land uses (an adjustment, an
// address change) and the county's row (a bill print). Found by "select 1 from
// TABLE where CONDITION" (native SQLite; ?1 is the installation's District, ?2
// its Ward); `what` tells the collector it is missing. `values` are what its
// readers take from it and cannot work without (a code, a counter, a date): each
// holds when a row of the condition also meets its `test`, tried in order.
struct NeededValue {
    std::string column; // the column the test is on
    std::string test;   // native SQL on the row
    std::string what;   // tells the collector why the value cannot be used
};
struct NeededRow {
    std::string table;
    std::string condition;
    std::string what;
    std::vector<NeededValue> values;
};
std::vector<NeededRow> NeededRows(const core::EditionSettings &settings, const std::string &district,
                                  const std::string &ward);

// The restore, in its steps: one restore of the database at a time (another
// desk's under way refuses it, Busy); the backup's committed state taken into
// the restore's own working file beside the database and checked there
// (CheckRestorable) and the set-up's indexes added to it, before anything is
// closed; then the database held under
// the exclusive lock (no other program reads or writes it meanwhile, and a
// journal a dead writer left is rolled back into the old data), the connection
// closed, a dated safety copy kept and the working file copied in; the
// connection opened again, the distribution files the restored tables no
// longer hold removed, the bills' flags set by their rows (the verification's
// rule) and the values the programs would not write named. Each time the connection opens again the file gets what
// an earlier set-up's file gains as it is opened (ledger/FileUpgrade.h), in every
// edition, and the title's rows are read for the window to show. A restored
// file that does not open as the edition's database has its safety copy put back. `replacing` runs once the backup is
// accepted, before the database is held. `goOn` is asked between the steps
// (and the pages) up to the hold; a no stops the restore with the database as it
// was. Once the database is held, the restore goes to its end.
RestoreOutcome RestoreBackup(const RestoreRequest &request, const core::EditionSettings &settings,
                             const std::function<void()> &replacing, const db::GoOn &goOn = {});

// The collector has been told how the restore of `database` ended: its mark goes.
void RestoreTold(const std::filesystem::path &database);

// At the start, on the open gcnDatabase: a restore that did not finish, or
// finished unseen (the program ended by a kill or a log-out after the backup
// went in, before the collector was told), said as what was restored or not;
// for a backup that went in, what the restore makes once the file is in place
// (the stale distribution files removed, the flags set by their rows, the odd
// values named) made now and said. Empty when there is nothing to say. The
// caller calls RestoreTold once it has told them.
std::vector<std::string> UnseenRestore(const core::EditionSettings &settings);

// Reads the title rows again on the open gcnDatabase. Empty on success, else why
// not; `title` is then left as it was.
std::string ReadTitleAgain(const core::EditionSettings &settings, ledger::TitleRows &title);

} // namespace distribution
