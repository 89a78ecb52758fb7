/*
 * Runs a form's action again and again, with a different step failing each time, and checks what
 * the failure left behind and that a retry succeeds. RunAllFailurePoints and RunUnderLock give
 * RunOnce a temporary database and its pristine bytes; RunOnce restores them, lets ActionRun
 * prepare the form, arms the fault, presses, disarms, retries and compares dumps. The clean run
 * comes first, since its outcome is the measure for the runs that follow. RecordingDialogs answers
 * the message boxes and keeps their texts for the checks.
 */
#include "Harness.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "EnvScope.h"
#include "Retype.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"

#include "forms/Application.h"
#include "zip/Zip.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

using core::ResetGlobalState;
using core::SetProgramEdition;
using core::gcnWritable;

namespace fs = std::filesystem;

namespace faults {

// Reads through a read-only connection of its own, so it sees what was committed and not what the
// program still holds in an open transaction.
Dump DumpDatabase(const std::string &path)
{
    Dump dump;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << path;
        // SQLite can hand back a handle even when the open fails, and it has to be closed too.
        sqlite3_close(db);
        return dump;
    }
    std::vector<std::string> tables;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string &table : tables) {
        // Made before the rows are read, so an empty table still has an entry and Difference can
        // tell it from a missing one.
        std::vector<std::string> &rows = dump[table];
        std::string sql = "SELECT * FROM \"" + table + "\"";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot read table " << table << ": " << sqlite3_errmsg(db);
            // A failed prepare leaves st null, so there is nothing to finalize.
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c)
                    row += " | ";
                if (sqlite3_column_type(st, c) == SQLITE_NULL)
                    row += "NULL";
                else
                    row += reinterpret_cast<const char *>(sqlite3_column_text(st, c));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        // Rows compared as a set in order: a rewritten row may move in rowid.
        std::sort(rows.begin(), rows.end());
    }
    sqlite3_close(db);
    return dump;
}

// Maps each file's path relative to the folder to its content; a missing folder gives an empty
// dump.
FileDump DumpFiles(const fs::path &folder)
{
    FileDump files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return files;
    for (const auto &entry : fs::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file())
            continue;
        // Database files and their side files (.mdb-journal, for one) are left out: DumpDatabase
        // compares the database by its rows.
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && (name.substr(name.size() - 4) == ".mdb" || name.find(".mdb-") != std::string::npos))
            continue;
        std::string content = FileBytes(entry.path());
        // An archive by what it holds: its entries carry the time they were made.
        if (entry.path().extension() == ".zip" && content.rfind("PK", 0) == 0) {
            // Becomes, for an archive with one entry, "zip:name=content;". A .zip file that does
            // not begin with PK keeps its raw bytes.
            content = "zip:";
            for (const std::string &e : zipfile::EntryNames(entry.path()))
                content += e + "=" + zipfile::EntryBytes(entry.path(), e) + ";";
        }
        files[fs::relative(entry.path(), folder).string()] = content;
    }
    return files;
}

RecordingDialogs::RecordingDialogs() : previous_(forms::App().GetDialogService()) { forms::App().SetDialogService(this); }
RecordingDialogs::~RecordingDialogs() { forms::App().SetDialogService(previous_); }

// The first scripted answer whose text begins the prompt wins. Without one the reply is Yes where
// the style offers it, else the first button offered, else OK.
int RecordingDialogs::MsgBox(const std::string &prompt, int style, const std::string &)
{
    prompts.push_back(prompt);
    for (const auto &[start, answer] : answers)
        if (prompt.rfind(start, 0) == 0)
            return answer;
    const std::vector<int> possible = forms::AnswersOf(style);
    for (int answer : possible)
        if (answer == forms::vbYes)
            return answer;
    return possible.empty() ? forms::vbOK : possible.front();
}

// A modal form the action did not provide for fails the test and is hidden instead of being left
// open.
void RecordingDialogs::ShowModal(forms::Form &form)
{
    if (!modal) {
        ADD_FAILURE() << "unexpected modal form " << form.Name();
        form.Hide();
        return;
    }
    modal(form);
}

std::string RecordingDialogs::Said() const
{
    std::string all;
    for (const std::string &p : prompts)
        all += "[" + p + "] ";
    return all;
}

// "A|B" is cut at 0 to 1 and 2 to 3, and the loop ends at 4. An empty part matches whatever was
// said, so RunOnce tests for an empty text before it asks.
bool RecordingDialogs::Saw(const std::string &starts) const
{
    // "A|B": a message starting with either.
    for (std::size_t b = 0; b <= starts.size();) {
        std::size_t e = starts.find('|', b);
        if (e == std::string::npos)
            e = starts.size();
        const std::string part = starts.substr(b, e - b);
        for (const std::string &p : prompts)
            if (p.rfind(part, 0) == 0)
                return true;
        b = e + 1;
    }
    return false;
}

void Session::Retype(forms::TextBox &box, const std::string &text) { fixtures::Retype(driver, box, text); }

void Session::Execute(const std::string &sql, const db::Params &params) { gcnWritable.Execute(sql, params); }

namespace {

// Empty when the dumps agree. The binary searches need sorted rows, which DumpDatabase provides. A
// row held twice on one side and once on the other is reported as "differs" without a line of its
// own.
std::string Difference(const Dump &want, const Dump &got)
{
    std::string out;
    for (const auto &[table, rows] : want) {
        auto it = got.find(table);
        if (it == got.end()) {
            out += "table " + table + " missing\n";
            continue;
        }
        if (it->second == rows)
            continue;
        out += "table " + table + " differs:\n";
        for (const std::string &r : rows)
            if (!std::binary_search(it->second.begin(), it->second.end(), r))
                out += "  - " + r + "\n";
        for (const std::string &r : it->second)
            if (!std::binary_search(rows.begin(), rows.end(), r))
                out += "  + " + r + "\n";
    }
    for (const auto &[table, rows] : got)
        if (!want.count(table))
            out += "table " + table + " added\n";
    return out;
}

// Set while RunAllOutsideFailurePoints runs: the fault the runs arm instead.
const OutsideFault *outsideFault = nullptr;

// What a run leaves for the next: the clean run's seen bounds the sweep, and its after and files
// are what later runs are compared with.
struct Outcome {
    bool fired = false;
    int seen = 0;
    Dump after;
    FileDump files;
};

// What fails in a sweep of runs: the steps the hooks count, or an outside fault.
struct Sweep {
    Count counted;
    // When set, this is armed in place of the hooks and counted is not used.
    const OutsideFault *outside = nullptr;
    std::string name() const
    {
        if (outside)
            return "outside step";
        switch (counted) {
        case Count::Statements: return "statement";
        case Count::Writes: return "write";
        case Count::Files: return "file step";
        case Count::Transactions: return "transaction step refused busy";
        }
        return "";
    }
};

// One run of the action with step n failing (0: none); `clean` is the run without.
// Every run starts from the same database file, the fixture's as first made.
Outcome RunOnce(const Action &action, const Sweep &sweep, int n, const Outcome *clean,
                fixtures::TempDatabase &database, const std::string &pristine)
{
    SCOPED_TRACE(action.name + ", failure point " + std::to_string(n) + " (" + sweep.name() + ")");
    StartAfresh(action.edition);
    Outcome out;
    {
        {
            // The inner block closes the stream, and so flushes it, before the database is opened.
            std::ofstream restore(database.path(), std::ios::binary | std::ios::trunc);
            restore << pristine;
        }
        // Everything but the database goes: each run starts from the same folder.
        std::error_code ec;
        // This also removes a journal left beside the database, which SQLite could otherwise apply
        // to the restored file.
        for (const auto &entry : fs::directory_iterator(database.folder(), ec))
            if (entry.path().string() != database.path())
                fs::remove_all(entry.path(), ec);
        fs::create_directories(database.folder() + "/home/Desktop");
        std::unique_ptr<forms::MdiForm> main;
        if (action.mainWindow) {
            main = std::make_unique<forms::MdiForm>("frmMain");
            main->EndDesign();
            main->Show();
        }
        // Opens the database and runs prepare, before Arm and Disarm are set below; only act and
        // what follows it may call them.
        ActionRun one(action, database);
        RecordingDialogs &dialogs = one.dialogs;
        Session &run = one.run;

        Dump before;
        FileDump filesBefore;
        std::unique_ptr<Armed> armed;
        bool armedOutside = false;
        run.Arm = [&] {
            // The dumps are taken before the fault is armed, and the prompts cleared, so that
            // nothing said during prepare passes for the action's own message.
            before = DumpDatabase(database.path());
            filesBefore = DumpFiles(run.files);
            dialogs.prompts.clear();
            if (sweep.outside) {
                sweep.outside->arm(n);
                armedOutside = true;
            } else {
                armed = std::make_unique<Armed>(sweep.counted, n);
            }
        };
        // Lifts the fault and, if it fired, checks what the failure left. True tells the caller
        // that a retry is due; false means nothing was armed or the step was never reached.
        run.Disarm = [&] {
            if (armedOutside) {
                armedOutside = false;
                // Read before arm(0), which ends the fault and may drop what these report on.
                // Lifting it here lets the dumps below and the retry run without it.
                out.fired = sweep.outside->fired();
                out.seen = sweep.outside->seen();
                sweep.outside->arm(0);
            } else if (armed) {
                out.fired = armed->Fired();
                out.seen = armed->Seen();
                armed.reset();
            } else {
                return false;
            }
            if (!out.fired)
                return false;
            // The failed run, as the collector and the database see it.
            const Dump after = DumpDatabase(database.path());
            if (!action.keepsFinishedParts) {
                EXPECT_EQ(Difference(before, after), "") << "a failed run changed the database";
            }
            if (action.checkFaulted)
                action.checkFaulted(run);
            if (!action.failure.empty()) {
                EXPECT_TRUE(dialogs.Saw(action.failure)) << "no message naming what was not saved; said "
                                                         << dialogs.Said();
            }
            if (!action.success.empty()) {
                // An action without a success text is judged by its saved function, which it must
                // then provide.
                EXPECT_FALSE(dialogs.Saw(action.success)) << "a success message after a failure";
            } else {
                EXPECT_FALSE(action.saved(run)) << "the form closed as saved after a failure";
            }
            if (action.checkFiles) {
                // Every file is one from before, untouched, or one the clean run wrote whole.
                const FileDump files = DumpFiles(run.files);
                for (const auto &[name, bytes] : files) {
                    auto old = filesBefore.find(name);
                    if (old != filesBefore.end() && old->second == bytes)
                        continue;
                    // clean is null in the run with n = 0, which does not get here because nothing
                    // fires in it; an outside fault must likewise report not fired after arm(0).
                    auto good = clean->files.find(name);
                    EXPECT_TRUE(good != clean->files.end() && good->second == bytes)
                        << "file " << name << " left partial or changed";
                }
                for (const auto &[name, bytes] : filesBefore)
                    EXPECT_TRUE(files.count(name)) << "file " << name << " lost";
            }
            // Cleared so that a success message found at the end can only come from the retry.
            dialogs.prompts.clear();
            return true;
        };

        if (!action.armsItself)
            run.Arm();
        auto press = action.act ? action.act : [](Session &s) { s.Press(); };
        AsHandler(press, run);
        // An action that arms itself also has to disarm and retry within its act; the others get
        // both here.
        if (!action.armsItself && run.Disarm())
            AsHandler(action.retry ? action.retry : press, run); // the form stays usable
        // Ends an arming that act left open. After an earlier Disarm it does nothing and leaves
        // the outcome as it was.
        run.Disarm();

        out.after = DumpDatabase(database.path());
        out.files = DumpFiles(run.files);
        const bool saved = action.success.empty() ? action.saved(run) : dialogs.Saw(action.success);
        EXPECT_TRUE(saved) << (out.fired ? "the retry did not succeed" : "no success") << "; said " << dialogs.Said();
        // Whether the step failed and was retried or was never reached, the database must end as
        // in the clean run.
        if (clean) {
            EXPECT_EQ(Difference(clean->after, out.after), "")
                << (out.fired ? "the retry left another database than a run without faults" : "");
        }
        forms::App().Reset();
        gcnWritable.Close();
        // What was said to be saved is in the file once the program lets go of it.
        EXPECT_EQ(Difference(out.after, DumpDatabase(database.path())), "") << "lost at close";
    }
    return out;
}

int totalActions = 0, totalPoints = 0;

// Every failure point of one sweep; the runs start from the fixture's database.
int RunSweep(const Action &action, const Sweep &sweep, fixtures::TempDatabase &database, const std::string &pristine)
{
    // With n = 0 the steps are counted and none fails. If even this run fails, there is nothing
    // sound to compare with and the sweep is given up.
    const Outcome clean = RunOnce(action, sweep, 0, nullptr, database, pristine);
    if (::testing::Test::HasFailure())
        return 0;
    int points = 0;
    // With 7 steps seen, n goes up to 8: the eighth should not fire, which ends the sweep with 7
    // points. An action with no such steps takes one extra run and gives 0.
    for (int n = 1; n <= clean.seen + 1; ++n) {
        Outcome o = RunOnce(action, sweep, n, &clean, database, pristine);
        if (!o.fired)
            break;
        ++points;
        if (::testing::Test::HasFailure())
            break; // one failure point reported is enough to act on
    }
    return points;
}

// Prints the totals once, after the last test, and stays silent when no action ran.
struct Closing : ::testing::Environment {
    void TearDown() override
    {
        if (totalActions)
            std::printf("fault injection: %d actions, %d failure points\n", totalActions, totalPoints);
    }
};
// Registered during static initialization, before the tests run; GoogleTest owns the object and
// deletes it.
const auto *closing = ::testing::AddGlobalTestEnvironment(new Closing);

} // namespace

// RunAllFailurePoints and RunUnderLock pass false for desktop, because RunOnce empties the folder
// and makes the desktop itself.
OwnHome::OwnHome(const std::string &folder, bool desktop)
    : home_("HOME", folder + "/home"), config_("XDG_CONFIG_HOME", folder + "/home/.config")
{
    if (desktop)
        fs::create_directories(folder + "/home/Desktop");
}

// Turns an escaping std::exception into a test failure and carries on, so that RunOnce still
// reaches its disarming, checks and close.
void AsHandler(const std::function<void(Session &)> &step, Session &run)
{
    try {
        step(run);
    } catch (const std::exception &e) {
        ADD_FAILURE() << "an error left the form: " << e.what();
    }
}

// The answers and the modal handler are in place before prepare runs, since prepare may already
// open forms. The handler captures this, so the object must stay where it was built.
ActionRun::ActionRun(const Action &a, fixtures::TempDatabase &database)
    : action(a), run{database, dialogs, driver, fs::path(database.folder()), nullptr, nullptr, {}, {}}
{
    dialogs.answers = action.answers;
    if (action.modal)
        dialogs.modal = [this](forms::Form &form) { action.modal(form, run); };
    gcnWritable.Open(database.connectionString());
    action.prepare(run);
}

// Clears the prompts first, so Saw and Said then speak of this press alone.
void ActionRun::Press()
{
    dialogs.prompts.clear();
    AsHandler(action.act ? action.act : [](Session &s) { s.Press(); }, run);
}

void StartAfresh(Edition edition)
{
    forms::App().Reset();
    SetProgramEdition(edition);
    ResetGlobalState();
}

// Returns the failure points of both sweeps: 5 writes and 3 transaction steps give 8.
int RunAllFailurePoints(const Action &action)
{
    fixtures::TempDatabase database(action.edition, 3);
    // The desktop and the settings of each run are the run's own (each run
    // makes the folder afresh).
    const OwnHome home(database.folder(), false);
    // Taken before a run opens the file; both sweeps restore from these bytes.
    const std::string pristine = FileBytes(database.path());
    int points = RunSweep(action, Sweep{action.counted, outsideFault}, database, pristine);
    // Only the first sweep has to reach a point; the transaction sweep may add none.
    EXPECT_GT(points, 0) << "the action never reached a failure point";
    // Then every begin, commit and rollback refused busy, as under another
    // program's lock, from each step on. An action that runs in no transaction
    // of its own has none of these.
    if (!outsideFault && !action.transactionsAside && !::testing::Test::HasFailure())
        points += RunSweep(action, Sweep{Count::Transactions}, database, pristine);
    ++totalActions;
    totalPoints += points;
    return points;
}

const LockHold kLockHolds[6] = {{Lock::Shared, false},   {Lock::Shared, true},    {Lock::Reserved, false},
                                 {Lock::Reserved, true}, {Lock::Exclusive, false}, {Lock::Exclusive, true}};

std::string LockHoldName(const LockHold &hold)
{
    return std::string(LockName(hold.lock)) + (hold.longer ? "_longer" : "_shorter");
}

// One clean run, then one with the lock held from the moment of arming. A shorter lock must be
// outlasted by the connection's wait, and the action succeed without a retry; a longer one must
// make it fail, and the retry succeed once the lock is gone.
void RunUnderLock(const Action &action, const LockHold &hold)
{
    // Well inside the connection's wait of two seconds.
    constexpr int kShorterMs = 400;
    fixtures::TempDatabase database(action.edition, 3);
    const OwnHome home(database.folder(), false);
    const std::string pristine = FileBytes(database.path());
    std::unique_ptr<LockHolder> holder;
    const OutsideFault lock{[&](int n) {
                                // Lets go of the earlier lock first; arm(0) stops here, which is
                                // how Disarm frees the database.
                                holder.reset();
                                if (n > 0)
                                    holder = std::make_unique<LockHolder>(database.path(), hold.lock,
                                                                          hold.longer ? -1 : kShorterMs);
                            },
                            [&] { return hold.longer; }, [] { return 1; }};
    const Outcome clean = RunOnce(action, Sweep{action.counted}, 0, nullptr, database, pristine);
    if (::testing::Test::HasFailure())
        return;
    const Outcome locked = RunOnce(action, Sweep{action.counted, &lock}, 1, &clean, database, pristine);
    // Also catches an action that never armed: its fired would stay false under a longer lock.
    EXPECT_EQ(locked.fired, hold.longer);
}

// The fault is kept by address for the length of the call and takes the place of the hooks; the
// transaction sweep is then left out.
int RunAllOutsideFailurePoints(const Action &action, const OutsideFault &fault)
{
    outsideFault = &fault;
    // Clears the pointer on each way out, an exception included, so a later sweep does not arm a
    // fault that is gone.
    struct Reset {
        ~Reset() { outsideFault = nullptr; }
    } reset;
    return RunAllFailurePoints(action);
}

} // namespace faults
