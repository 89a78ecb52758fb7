#pragma once
// Runs one action that writes once for each failure point N = 1, 2, ... until a
// run completes without reaching N, and checks each faulted run: the database as
// it was, table by table and row by row; a message naming what was not saved and
// no success message; and the same action, tried again without a fault, leaving
// the database as a run without faults does, and still so once it is closed.
// The failure points are the action's own (a write failing as on a full disk),
// then each transaction step from which on every begin, commit and rollback is
// refused busy, as under another program's lock.
#include "FaultSeam.h"
#include "LockHolder.h"

#include "EnvScope.h"
#include "TempDatabase.h"
#include "TestHandOffs.h"
#include "apps/EditionHandOffs.h"
#include "forms/Application.h"
#include "forms/FormDriver.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace faults {

// Every table of a database file: its name and its rows, each row its values as text.
using Dump = std::map<std::string, std::vector<std::string>>;
Dump DumpDatabase(const std::string &path);
// The files under a folder (recursively), by relative name, with their bytes.
using FileDump = std::map<std::string, std::string>;
// The database file itself and its journal are left out.
FileDump DumpFiles(const std::filesystem::path &folder);

// Messages answered from a table (a prompt's start gives the answer; any other
// question is answered Yes, any other box OK) and recorded; modal forms worked
// by the action's own handler.
class RecordingDialogs : public forms::DialogService {
public:
    RecordingDialogs();
    ~RecordingDialogs() override;
    std::vector<std::pair<std::string, int>> answers;
    std::function<void(forms::Form &)> modal;
    std::vector<std::string> prompts;
    std::string Said() const;
    int MsgBox(const std::string &prompt, int style, const std::string &title) override;
    void ShowModal(forms::Form &form) override;
    bool Saw(const std::string &part) const;

private:
    forms::DialogService *previous_;
};

struct Session {
    fixtures::TempDatabase &database;
    RecordingDialogs &dialogs;
    forms::testing::FormDriver &driver;
    std::filesystem::path files; // the database's folder: the program folder the action writes under
    forms::Form *form = nullptr;             // the action's form, kept for the retry
    forms::CommandButton *button = nullptr;  // the press that writes, when the action has no act of its own
    void Press() { driver.Press(*button); }
    void Retype(forms::TextBox &box, const std::string &text);
    void Execute(const std::string &sql, const db::Params &params = {});
    // An action that arms itself (Action::armsItself) calls these around the
    // press that writes: Arm takes the database as it is then, Disarm checks a
    // faulted run against it and tells whether the fault fired; the action then
    // tries once more itself.
    std::function<void()> Arm{};
    std::function<bool()> Disarm{};
    // The edition's program hand-offs between forms; an action may replace some.
    testsupport::TestHandOffs handOffs{EditionHandOffs(database.edition())};
};

struct Action {
    std::string name;
    Edition edition;
    Count counted = Count::Writes;
    // Fixture data and the form filled in, up to the press that writes.
    std::function<void(Session &)> prepare;
    // The press that writes; run armed (default: Session::Press).
    std::function<void(Session &)> act;
    // The same action again once the fault is gone (default: act).
    std::function<void(Session &)> retry;
    std::string success; // the start of the message only a saved action shows
    // For an action that says nothing when it succeeds: how its form tells (then
    // any message at all after a fault counts as the one naming what was not saved).
    std::function<bool(Session &)> saved;
    // The start of the message naming what was not saved ("A|B": either); empty
    // for a step the programs take silently.
    std::string failure;
    std::vector<std::pair<std::string, int>> answers;
    std::function<void(forms::Form &, Session &)> modal;
    // Files are compared as well: under Session::files, nothing partial, the old ones kept.
    bool checkFiles = false;
    // A run stopped part-way may keep what it finished (a mortgage file posts
    // record by record): then the database is not compared with the one before.
    bool keepsFinishedParts = false;
    // Further checks of the database after a fault (whole postings only, ...).
    std::function<void(Session &)> checkFaulted;
    // The forms need the program's main window behind them.
    bool mainWindow = false;
    // The action calls Session::Arm and Session::Disarm itself and retries in place.
    bool armsItself = false;
    // The action's transactions are steps aside whose failure the program ignores
    // as it should: refusing them is no failure of the action, so they are not swept.
    bool transactionsAside = false;
};

// HOME and the settings folder under `folder` while the scope lives: the
// desktop and the settings a run writes are its own. `desktop`: the desktop
// folder made now (a run that clears its folder makes it itself).
class OwnHome {
public:
    explicit OwnHome(const std::string &folder, bool desktop = true);

private:
    EnvScope home_, config_;
};

// A step of a form run as its event handler: an error that leaves it would end
// the program, so it fails the test.
void AsHandler(const std::function<void(Session &)> &step, Session &run);

// One run of an action on its own, outside the sweeps: its answers and its
// modal forms worked, the database open and the form filled in by prepare.
struct ActionRun {
    ActionRun(const Action &action, fixtures::TempDatabase &database);
    const Action &action;
    RecordingDialogs dialogs;
    forms::testing::FormDriver driver;
    Session run;
    // The press that writes (the action's act, or Session::Press) as a handler,
    // what was said before it forgotten.
    void Press();
};

// The form shown as the action's, its `press` the press that writes.
template <class F>
F &OpenForPress(Session &run, forms::CommandButton F::*press)
{
    F &form = forms::Instance<F>();
    form.Show();
    run.form = &form;
    run.button = &(form.*press);
    return form;
}
template <class F>
F &OpenForAccept(Session &run)
{
    return OpenForPress<F>(run, &F::cmdAccept);
}

// The program as it stands before its main window loads: nothing open, the
// edition's settings and the globals as at start.
void StartAfresh(Edition edition);

// Runs the action for every failure point; returns how many there were.
int RunAllFailurePoints(const Action &action);

// A fault from outside the program (a mail server that refuses a step): armed
// with n, step n fails from then on (0: none); it tells afterwards whether step
// n was reached and how many steps there were.
struct OutsideFault {
    std::function<void(int)> arm;
    std::function<bool()> fired;
    std::function<int()> seen;
};
// The same run for every step of such a fault, in place of the program's own
// statements and files.
int RunAllOutsideFailurePoints(const Action &action, const OutsideFault &fault);

// Another program holding a lock on the database while the press that writes
// runs: for less time than a statement waits for a lock (the save waits and goes
// through), or for longer (the save is refused, and said so; the lock is let go
// before the action is tried again, and then it saves).
struct LockHold {
    Lock lock;
    bool longer;
};
std::string LockHoldName(const LockHold &hold);
extern const LockHold kLockHolds[6]; // each lock, shorter and longer
void RunUnderLock(const Action &action, const LockHold &hold);

} // namespace faults
