#include "BackupService.h"

#include "RestoreMark.h"

#include "distribution/BatchFiles.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/FailureMessage.h"
#include "ledger/BillFlags.h"
#include "ledger/FileUpgrade.h"
#include "ledger/OddValues.h"
#include "ledger/Refunds.h"
#include "ledger/ShellStartup.h"

#include "tools/Schema.h"

#include "db/Connection.h"
#include "db/FileOperations.h"
#include "db/KeyHold.h"
#include "db/OdbcConfig.h"

#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <chrono>
#include <optional>
#include <random>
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

// The restore's own working file beside the database: the backup's committed
// state, checked there before anything is closed or replaced. Claimed from the
// moment it is made, so that another program's start leaves it, and gone when
// the restore ends, however it ends.
struct WorkingFile {
    explicit WorkingFile(const fs::path &database) : made(database), path(made.Path()) {}

    shell::RestoringFile made;
    fs::path path;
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

// A bill's flags set by the rows they stand for, on the restored file, by the
// rule the data verification repairs by (ledger::FlagRepairsDue): a flag that
// names rows the file does not hold is blank, and a blank adjustment or
// address-change flag of a bill whose rows are there is "A", so the programs
// show, price and number the bill by what is on file. Empty when none needed one.
std::string SetFlagsByTheirRows()
{
    struct Said {
        ledger::BillFlag flag;
        bool toRows;
        std::string bills;
        int count = 0;
    };
    std::vector<Said> said;
    for (const ledger::FlagRepairDue &due : ledger::FlagRepairsDue()) {
        if (ledger::MakeFlagRepair(due) != ledger::Repair::Made)
            continue;
        if (said.empty() || said.back().flag != due.flag || said.back().toRows != due.toRows)
            said.push_back({due.flag, due.toRows, {}, 0});
        Said &s = said.back();
        if (++s.count <= 20)
            s.bills += (s.count > 1 ? ", " : "") + vb::Trim(due.BillNo.text());
    }
    std::string repaired;
    for (const Said &s : said) {
        const std::string column = ledger::ColumnOf(s.flag), table = ledger::TableOf(s.flag);
        repaired += "\r\nBill # " + s.bills + (s.count > 20 ? " and " + std::to_string(s.count - 20) + " more" : "") +
                    ": " + column +
                    (s.toRows ? " set to \"A\": its " + table + " rows are there"
                              : " set blank: no " + table + " row stands for it") +
                    ".";
    }
    return repaired.empty() ? repaired
                            : "The restored data's bill flags were set by the rows it holds, as Verify Data repairs "
                              "them:" + repaired;
}

// The values of the restored data the programs would not write, named as Verify
// Data names them (ledger/OddValues.h, ledger::RefundsNotMadeUp): the restore
// takes them, the office is told. Empty when there are none.
std::string OddValuesOfRestoredData(const EditionSettings &settings)
{
    constexpr std::size_t kNamed = 20;
    const ledger::OddValuesFound odd = ledger::OddValuesIn(gcnDatabase.DatabasePath(), settings.Code, kNamed + 1);
    std::string named;
    for (std::size_t i = 0; i < odd.values.size() && i < kNamed; ++i)
        named += "\r\n" + odd.values[i].Sentence();
    if (odd.values.size() > kNamed)
        named += "\r\n... and more.";
    if (!odd.unreadable.empty())
        named += "\r\nThe look through the values stopped: " + odd.unreadable;
    std::vector<ledger::RefundNotMadeUp> refunds;
    try {
        refunds = ledger::RefundsNotMadeUp();
    } catch (const std::exception &e) {
        named += "\r\nThe refunds could not be looked through: " + FailureReason(e);
    }
    for (const ledger::RefundNotMadeUp &r : refunds)
        named += "\r\n" + ledger::NotMadeUpSentence(r.refund);
    if (named.empty())
        return named;
    return "The restored data holds values the programs would not have written. It was restored as it is; run "
           "Verify Data (or call Support) to have them listed and mended:" + named;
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

// The working file marked as this restore's, so that a start after the restore
// was cut short can tell whether it went in.
Refusal StampWorkingFile(const WorkingFile &working, std::int32_t &stamp)
{
    std::random_device random;
    stamp = std::int32_t(random() & 0x7fffffff) | 1;
    if (!db::StampFile(working.path.string(), stamp))
        return Refused(RestoreResult::NotCopied, "The restore's copy " + working.path.string() + " cannot be written.",
                       working.path);
    return std::nullopt;
}

// Under the hold: the database as it stands kept as the safety copy, then the
// working file copied over it in one transaction, the restore's mark beside it
// from just before the copy (a start that finds it says how the restore ended).
Refusal ReplaceHeldDatabase(db::ExclusiveHold &hold, const WorkingFile &working, const RestoreRequest &request,
                            const fs::path &safety, std::int32_t stamp)
{
    const fs::path &database = request.database;
    if (db::CopyOutcome kept = hold.CopyTo(safety.string()); !kept)
        return Refused(RestoreResult::NoSafetyCopy, WhyNot(kept), safety);
    if (std::string why = WriteRestoreMark(database, {request.backup.string(), safety.string(),
                                                      request.now.toString(), stamp});
        !why.empty())
        return Refused(RestoreResult::NotPutInPlace, why, RestoreMarkOf(database));
    if (db::CopyOutcome in = hold.CopyFrom(working.path.string()); !in) {
        RemoveRestoreMark(database);
        return Refused(RestoreResult::NotPutInPlace, WhyNot(in), database);
    }
    return std::nullopt;
}

// How the connection's reopening ended: why not, and what kind of failure that was.
struct Reopening {
    std::string why; // empty: open, the file up to date, the title's rows read
    vb::Failure failure = vb::Failure::Other;
    TitleRows title;
    ledger::TextConversion texts;
};

Reopening Reopen(const EditionSettings &settings, const fs::path &asItWas = {});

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
Reopening ReopenOnce(const EditionSettings &settings, const fs::path &asItWas)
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
        // restored it; its texts made one keep no copy of their own: the backup
        // is the file as it was.
        Reopening opened;
        opened.texts = ledger::BringFileUpToDate(gcnWritable, settings.EditionId, asItWas);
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
Reopening Reopen(const EditionSettings &settings, const fs::path &asItWas)
{
    constexpr auto kPause = std::chrono::milliseconds(100);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(db::kFileLockWaitMs);
    for (;;) {
        Reopening reopened = ReopenOnce(settings, asItWas);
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
    // One restore of the database at a time, each with its own working file.
    shell::RestoreClaim alone(request.database);
    if (alone.Busy())
        return Refused(RestoreResult::Busy,
                       "Another restore of this database is under way (at another desk). Restore again once it has "
                       "ended.",
                       request.database);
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
    // The repairs once the file is in place look bills up by their number.
    if (Refusal refused = AddSpeedIndexes(working))
        return *refused;
    std::int32_t stamp = 0;
    if (Refusal refused = StampWorkingFile(working, stamp))
        return *refused;
    if (Refusal refused = AskGoOn(goOn))
        return *refused;
    // Never under another program that has the file open: what its windows
    // read would no longer be on file. Asked once the backup is judged, so that
    // a backup that cannot be restored is said as such.
    db::DatabaseClaim::Alone openHere(request.database.string());
    if (!openHere.Taken())
        return Refused(RestoreResult::NotHeld, openHere.Why(), request.database);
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
    Refusal failed = ReplaceHeldDatabase(hold, working, request, safety, stamp);
    hold.Release();
    if (failed)
        return Reconnected(*failed, settings);
    // From here the backup is in: its mark goes once the collector has been told
    // how it ended (by the caller, when it tells), so that a restore cut short
    // now is said at the next start.
    struct MarkTold {
        const RestoreRequest &request;
        ~MarkTold()
        {
            if (!request.toldByCaller)
                RemoveRestoreMark(request.database);
        }
    } markTold{request};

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
    // Each repair a statement of its own, as the data verification makes it: one
    // refused now is left for the verification.
    try {
        restored.flagsRepaired = SetFlagsByTheirRows();
    } catch (const std::exception &e) {
        restored.flagsRepaired = "The restored data's bill flags could not all be set by the rows it holds: " +
                                 FailureReason(e) + "\r\nRun Verify Data to have them set.";
    }
    restored.oddValues = OddValuesOfRestoredData(settings);
    restored.reconnected = true;
    restored.title = reopen.title;
    restored.texts = reopen.texts;
    return restored;
}

void RestoreTold(const fs::path &database)
{
    // A mark that cannot be read stays for Support: what it stood for is not known.
    if (const std::optional<RestoreMark> mark = ReadRestoreMark(database); mark && mark->whole)
        RemoveRestoreMark(database);
}

std::vector<std::string> UnseenRestore(const EditionSettings &settings)
{
    const fs::path database = gcnDatabase.DatabasePath();
    const std::optional<RestoreMark> mark = ReadRestoreMark(database);
    if (!mark)
        return {};
    const std::optional<std::int32_t> stamp = mark->whole ? db::FileStamp(database.string()) : std::nullopt;
    if (!stamp)
        return {"A restore of this database was cut short, and whether its backup went in cannot be told: " +
                (mark->whole ? "the database " + database.string() + " cannot be read."
                             : RestoreMarkOf(database).string() + ", which the restore left, cannot be read.") +
                "\r\nCall Support before working on the data: the mark stays until then."};
    if (*stamp != mark->stamp) {
        RemoveRestoreMark(database);
        return {"The restore of the backup " + mark->backup + " begun " + mark->when +
                " did not finish: nothing of it was restored, and the database is as it was before it. Restore again "
                "to restore it."};
    }
    std::vector<std::string> said{"The backup " + mark->backup + " was restored (" + mark->when +
                                  "), but the program ended before the end of the restore was seen. The database as "
                                  "it was before it is kept as " + mark->safety + "."};
    // What the restore makes once the file is in place, made now.
    if (std::string removed = RemovedFilesMessage(RemoveStaleDistributionFiles(settings), RemovedBy::Restore);
        !removed.empty())
        said.push_back(removed);
    try {
        if (std::string repaired = SetFlagsByTheirRows(); !repaired.empty())
            said.push_back(repaired);
    } catch (const std::exception &e) {
        said.push_back("The restored data's bill flags could not all be set by the rows it holds: " +
                       FailureReason(e) + "\r\nRun Verify Data to have them set.");
    }
    if (std::string odd = OddValuesOfRestoredData(settings); !odd.empty())
        said.push_back(odd);
    return said;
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
