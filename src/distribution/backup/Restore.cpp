#include "BackupService.h"

#include "distribution/BatchFiles.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/FailureMessage.h"
#include "ledger/BillFlags.h"
#include "ledger/FileUpgrade.h"
#include "ledger/ShellStartup.h"

#include "tools/Schema.h"

#include "db/Connection.h"
#include "db/FileOperations.h"
#include "db/OdbcConfig.h"

#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <chrono>
#include <optional>
#include <thread>

using core::EditionSettings;
using ledger::MissingRow;
using ledger::MissingRowMessage;
using ledger::ReadTitleRows;
using ledger::TitleRows;
using core::FailureReason;
using core::gcnDatabase;
using core::gcnWritable;

namespace distribution {

namespace fs = std::filesystem;

namespace {

// The restore's working file beside the database: the backup's committed state,
// checked there before anything is closed or replaced. Gone when the restore
// ends, however it ends; claimed while it is checked and copied in, so that
// another program's start leaves it.
struct WorkingFile {
    explicit WorkingFile(const fs::path &database) : path(shell::RestoringName(database)) {}
    ~WorkingFile() { shell::DeleteFile(path); }
    WorkingFile(const WorkingFile &) = delete;
    WorkingFile &operator=(const WorkingFile &) = delete;

    fs::path path;
    std::optional<shell::FileClaim> claim;
};

using Refusal = std::optional<RestoreOutcome>;

RestoreOutcome Refused(RestoreResult result, const std::string &reason, const fs::path &file = {})
{
    RestoreOutcome outcome;
    outcome.result = result;
    outcome.reason = reason;
    outcome.file = file;
    return outcome;
}

// Why a copy failed and what to do, in the words of a failed save for the
// kinds they have words for.
std::string WhyNot(const db::CopyOutcome &copy) { return FailureReason(copy.failure, copy.problem); }

// A refusal of the step that `copy` failed at.
RestoreOutcome Refused(RestoreResult result, const db::CopyOutcome &copy)
{
    return Refused(result, WhyNot(copy), copy.file);
}

Refusal FindBackup(const RestoreRequest &request)
{
    if (!shell::FileExists(request.backup))
        return Refused(RestoreResult::NoBackupFile, request.backup.string(), request.backup);
    return std::nullopt;
}

// The copy is the program's own file, whatever the backup's owner and mode (a
// backup from a CD is read-only).
Refusal TakeCommittedState(const RestoreRequest &request, WorkingFile &working, const db::GoOn &goOn)
{
    db::CopyOutcome taken =
        db::TakeCommittedState(request.backup.string(), working.path.string(), "the backup", goOn);
    if (taken)
        return std::nullopt;
    if (taken.stopped)
        return Refused(RestoreResult::Stopped, std::string());
    if (taken.notValid || taken.failure == vb::Failure::Damaged)
        return Refused(RestoreResult::NotValid, taken.problem, request.backup);
    if (taken.unfinishedReadOnly)
        return Refused(RestoreResult::NotRead,
                       "It was left in the middle of a change by another program, and the change cannot be undone "
                       "where the backup lies: the file or its folder is read-only.\r\nMake the backup writable, or "
                       "copy it to another folder first and restore that copy.",
                       request.backup);
    // What could not be written is the working copy beside the database.
    if (taken.file != request.backup.string())
        return Refused(RestoreResult::NotCopied, taken);
    return Refused(RestoreResult::NotRead, taken);
}

// Between two steps before the hold: a no stops the restore with nothing changed.
Refusal AskGoOn(const db::GoOn &goOn)
{
    if (goOn && !goOn())
        return Refused(RestoreResult::Stopped, std::string());
    return std::nullopt;
}

Refusal CheckRestorable(WorkingFile &working, const EditionSettings &settings)
{
    working.claim.emplace(working.path);
    if (std::string why = distribution::CheckRestorable(working.path.string(), settings); !why.empty())
        return Refused(RestoreResult::NotValid, why);
    return std::nullopt;
}

// The set-up's indexes the file lacks (an earlier set-up made others).
Refusal AddSpeedIndexes(const WorkingFile &working)
{
    try {
        db::Connection c;
        c.Open(db::fileConnectionString(working.path.string()));
        setup::addMissingIndexes(c);
        c.Close();
        return std::nullopt;
    } catch (const std::exception &e) {
        return Refused(RestoreResult::NotCopied, FailureReason(e), working.path);
    }
}

// A bill's flags set by the rows they stand for, on the working file, as the
// data verification repairs them (by the bill's number and control): a flag
// that names rows the file does not hold is blank, and a blank adjustment or
// address-change flag of a bill whose rows are there is "A", so the programs
// show, price and number the bill by what is on file.
Refusal SetFlagsByTheirRows(const WorkingFile &working, std::string &repaired)
{
    using ledger::BillFlag;
    auto rowsOf = [](BillFlag flag) {
        return std::string("exists (select 1 from ") + ledger::TableOf(flag) +
               " r where r.BillNo = TCMaster.BillNo and coalesce(r.Control, '') = coalesce(TCMaster.Control, ''))";
    };
    auto blank = [](BillFlag flag, const std::string &of) {
        return "trim(coalesce(" + of + ledger::ColumnOf(flag) + ", '')) = ''";
    };
    auto flagged = [&](BillFlag flag) {
        const std::string column = ledger::ColumnOf(flag);
        return flag == BillFlag::PayFlag ? "not " + blank(flag, "") + " and " + column + " <> 'X' collate binary"
                                         : column + " = 'A' collate binary";
    };
    // Each repair: the bills it changes, the flag's new value, and how the office reads it.
    struct Repair {
        std::string column, value, bills, said;
    };
    std::vector<Repair> repairs;
    for (BillFlag flag : {BillFlag::AdjFlag, BillFlag::CAddrFlag, BillFlag::PayFlag}) {
        const std::string column = ledger::ColumnOf(flag);
        repairs.push_back({column, " ", "select rowid, BillNo from TCMaster where " + flagged(flag) + " and not " +
                                            rowsOf(flag),
                           std::string(column) + " set blank: no " + ledger::TableOf(flag) + " row stands for it"});
        // A blank payment flag over its receipts is the verification's to show, not to guess.
        // From the rows to their bills: a file holds far fewer rows than bills.
        if (flag != BillFlag::PayFlag)
            repairs.push_back({column, "A", std::string("select distinct m.rowid, m.BillNo from ") + ledger::TableOf(flag) +
                                                " r join TCMaster m on m.BillNo = r.BillNo and coalesce(m.Control, '') "
                                                "= coalesce(r.Control, '') where " + blank(flag, "m."),
                               std::string(column) + " set to \"A\": its " + ledger::TableOf(flag) +
                                   " rows are there"});
    }
    // What is to change is read first, so that the collector is told which bills;
    // a file with nothing to repair is not written at all.
    std::string script;
    {
        db::ReadOnlyFile file(working.path.string());
        for (const Repair &r : repairs) {
            std::vector<std::vector<std::string>> rows;
            if (!file.Rows(r.bills, rows))
                return Refused(RestoreResult::NotCopied, "The backup's bills cannot be read: " + file.Error(),
                               working.path);
            if (rows.empty())
                continue;
            std::string ids, named;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                ids += (i ? "," : "") + rows[i][0];
                if (i < 20)
                    named += (i ? ", " : "") + vb::Trim(rows[i][1]);
            }
            if (rows.size() > 20)
                named += " and " + std::to_string(rows.size() - 20) + " more";
            script += "Update TCMaster set " + r.column + " = '" + r.value + "' where rowid in (" + ids + ");\n";
            repaired += "\r\nBill # " + named + ": " + r.said + ".";
        }
    }
    if (script.empty())
        return std::nullopt;
    try {
        db::Connection c;
        c.Open(db::fileConnectionString(working.path.string()));
        db::Transaction transaction(c);
        c.ExecuteNative(script);
        transaction.Commit();
        c.Close();
        repaired = "The restored data's bill flags were set by the rows it holds, as Verify Data repairs them:" +
                   repaired;
        return std::nullopt;
    } catch (const std::exception &e) {
        return Refused(RestoreResult::NotCopied, FailureReason(e), working.path);
    }
}

void CloseConnection()
{
    try {
        gcnWritable.Close();
    } catch (const vb::Error &) {
        // Nothing to say: a close lets the file go whatever a recordset still
        // reading its rows meets (Connection::Close), and the step after it,
        // under the exclusive hold, tells its own failure.
    }
}

// Under the hold: the database as it stands kept as the safety copy, then the
// working file copied over it in one transaction.
Refusal ReplaceHeldDatabase(db::ExclusiveHold &hold, const WorkingFile &working, const fs::path &database,
                            const fs::path &safety)
{
    if (db::CopyOutcome kept = hold.CopyTo(safety.string()); !kept)
        return Refused(RestoreResult::NoSafetyCopy, WhyNot(kept), safety);
    if (db::CopyOutcome in = hold.CopyFrom(working.path.string()); !in)
        return Refused(RestoreResult::NotPutInPlace, WhyNot(in), database);
    return std::nullopt;
}

// How the connection's reopening ended: why not, and what kind of failure that was.
struct Reopening {
    std::string why; // empty: open, the file up to date, the title's rows read
    vb::Failure failure = vb::Failure::Other;
    TitleRows title;
    ledger::TextConversion texts;
};

// `backup`: the file restored, the file as it was of a conversion of its texts.
Reopening Reopen(const EditionSettings &settings, const fs::path &backup = {});

// The connection opened again after the database was held; a database that no
// longer opens leaves the program without one.
RestoreOutcome Reconnected(RestoreOutcome outcome, const EditionSettings &settings)
{
    Reopening reopened = Reopen(settings);
    if (!reopened.why.empty()) {
        outcome.lost = reopened.why;
    } else {
        outcome.reconnected = true;
        outcome.title = reopened.title;
    }
    return outcome;
}

// The restored file does not open as this edition's database: the safety copy
// goes back where the database was, under the exclusive lock again.
RestoreOutcome PutBackSafetyCopy(const RestoreRequest &request, const fs::path &safety, const std::string &why,
                                 const EditionSettings &settings)
{
    RestoreOutcome outcome = Refused(RestoreResult::PutBack, why);
    outcome.safetyCopy = safety;
    CloseConnection();
    {
        db::ExclusiveHold back(request.database.string());
        db::CopyOutcome putBack = back.Taken() ? back.CopyFrom(safety.string()) : back.Taken();
        outcome.notPutBack = putBack.problem;
    }
    return Reconnected(outcome, settings);
}

// Once a restore lets go of its lock, another program that waited for it may
// have it for a moment: the reopening waits as a statement would.
Reopening ReopenOnce(const EditionSettings &settings, const fs::path &backup)
{
    try {
        gcnWritable.Close();
        gcnWritable.Open(settings.DataSourceName, "", "");
        TitleRows rows = ReadTitleRows(gcnDatabase, settings);
        if (rows.missing != MissingRow::None) {
            gcnWritable.Close();
            return {MissingRowMessage(rows, settings.TaxYearFrom), vb::Failure::Other, {}, {}};
        }
        // A file restored from an earlier set-up gets what start-up adds, whoever
        // restored it; its texts made one keep the backup as the file as it was.
        Reopening opened;
        opened.texts = ledger::BringFileUpToDate(gcnWritable, settings.EditionId, backup);
        opened.title = rows;
        return opened;
    } catch (const vb::Error &e) {
        CloseConnection();
        return {FailureReason(e, " "), e.failure(), {}, {}};
    }
}

// Another program's lock is waited out as long as a save waits for one: each
// statement waits by itself, and an open refused for a lock is tried again
// until the wait is over.
Reopening Reopen(const EditionSettings &settings, const fs::path &backup)
{
    constexpr auto kPause = std::chrono::milliseconds(100);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(db::kFileLockWaitMs);
    for (;;) {
        Reopening reopened = ReopenOnce(settings, backup);
        if (reopened.why.empty() || reopened.failure != vb::Failure::InUse ||
            std::chrono::steady_clock::now() >= until)
            return reopened;
        std::this_thread::sleep_for(kPause);
    }
}

} // namespace

std::string SafetyCopyName(const vb::Date &now)
{
    return "Taxcoll " + vb::Format(now, "yyyy-mm-dd") + " " + vb::Format(now, "hh-mm-ss AMPM") + ".tmp";
}

RestoreOutcome RestoreBackup(const RestoreRequest &request, const EditionSettings &settings,
                             const std::function<void()> &replacing, const db::GoOn &goOn)
{
    if (Refusal refused = FindBackup(request))
        return *refused;
    shell::RemoveLeftoversBeside(request.database);

    // A refused file leaves the database as it is.
    WorkingFile working(request.database);
    if (Refusal refused = TakeCommittedState(request, working, goOn))
        return *refused;
    if (Refusal refused = AskGoOn(goOn))
        return *refused;
    if (Refusal refused = CheckRestorable(working, settings))
        return *refused;
    if (Refusal refused = AskGoOn(goOn))
        return *refused;
    // After the indexes: the repair looks bills up by their number.
    if (Refusal refused = AddSpeedIndexes(working))
        return *refused;
    std::string flagsRepaired;
    if (Refusal refused = SetFlagsByTheirRows(working, flagsRepaired))
        return *refused;
    if (Refusal refused = AskGoOn(goOn))
        return *refused;
    if (replacing)
        replacing();
    // The last moment to stop: from the hold on, the restore goes to its end.
    if (Refusal refused = AskGoOn(goOn))
        return *refused;

    // While another program holds on, nothing is closed or changed.
    db::ExclusiveHold hold(request.database.string());
    if (!hold.Taken())
        return Refused(RestoreResult::NotHeld, hold.Taken());
    CloseConnection();
    const fs::path safety = request.database.parent_path() / SafetyCopyName(request.now);
    Refusal failed = ReplaceHeldDatabase(hold, working, request.database, safety);
    hold.Release();
    if (failed)
        return Reconnected(*failed, settings);

    Reopening reopen = Reopen(settings, request.backup);
    if (!reopen.why.empty()) {
        // The restored file was checked whole before it went in: a lock held
        // past the wait says nothing against it, and it stays.
        if (reopen.failure == vb::Failure::InUse) {
            RestoreOutcome restored;
            restored.file = request.database;
            restored.lost = "The backup was restored into " + request.database.string() +
                            ", but the database could not be opened again.\r\n" +
                            FailureReason(vb::Failure::InUse, reopen.why);
            return restored;
        }
        return PutBackSafetyCopy(request, safety, reopen.why, settings);
    }
    RestoreOutcome restored;
    restored.removedFiles = RemovedFilesMessage(RemoveStaleDistributionFiles(settings), RemovedBy::Restore);
    restored.flagsRepaired = flagsRepaired;
    restored.reconnected = true;
    restored.title = reopen.title;
    restored.texts = reopen.texts;
    return restored;
}

std::string ReadTitleAgain(const EditionSettings &settings, TitleRows &title)
{
    try {
        TitleRows rows = ReadTitleRows(gcnDatabase, settings);
        if (rows.missing != MissingRow::None)
            return MissingRowMessage(rows, settings.TaxYearFrom);
        title = rows;
        return {};
    } catch (const vb::Error &e) {
        return FailureReason(e, " ");
    }
}

} // namespace distribution
