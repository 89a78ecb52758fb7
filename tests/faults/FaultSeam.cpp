/*
 * Counts the database and file steps reported through two hooks and makes the chosen one fail.
 * Armed and Tally both go through Install, which clears the one shared state and sets the hooks,
 * and Remove, which unsets them; in between, OnStatement and OnFile count and decide. Because the
 * state is shared, only one Armed or Tally may live at a time: a second would restart the counts,
 * and the first destroyed would unhook both.
 */
#include "FaultSeam.h"

#include "db/FaultHook.h"
#include "shell/FaultHook.h"

#include <sqlite3.h>

namespace faults {

namespace {

struct State {
    Count what = Count::Writes;
    int failAt = 0; // 0: count only
    int statements = 0, writes = 0, files = 0, transactions = 0;
    bool fired = false;
};
State state;
// Read at start-up, before Install can set the patience to 0, so that Remove can put it back.
const int kRollbackPatience = db::detail::rollbackPatienceMs;

// Equality makes a single step fail: with failAt 3, steps 1 and 2 pass, 3 fails and 4 passes
// again.
bool Reached(int seen)
{
    if (state.failAt > 0 && seen == state.failAt) {
        state.fired = true;
        return true;
    }
    return false;
}

int OnStatement(db::detail::StatementKind kind, const std::string &, const std::string &)
{
    using K = db::detail::StatementKind;
    // Opening a file is no step of an action's save.
    if (kind == K::Open)
        return SQLITE_OK;
    if (kind == K::Begin || kind == K::Commit || kind == K::Rollback) {
        // A lock held elsewhere refuses the step and every one after it, the
        // retries of the rollback included, until it is let go.
        ++state.transactions;
        if (state.what == Count::Transactions && state.failAt > 0 && state.transactions >= state.failAt) {
            state.fired = true;
            return SQLITE_BUSY;
        }
    }
    if (kind == K::Rollback)
        return SQLITE_OK;
    // A begin, a read, one writing statement and a commit give 4 statements, 3 writes and 2
    // transaction steps: begin and commit count as writes too.
    ++state.statements;
    bool fail = state.what == Count::Statements && Reached(state.statements);
    if (kind != K::Read) {
        ++state.writes;
        fail = fail || (state.what == Count::Writes && Reached(state.writes));
    }
    return fail ? SQLITE_FULL : SQLITE_OK;
}

bool OnFile(shell::detail::FileStep, const std::filesystem::path &)
{
    ++state.files;
    return state.what == Count::Files && Reached(state.files);
}

void Install(Count what, int n)
{
    state = State{};
    state.what = what;
    state.failAt = n;
    db::detail::statementHook = &OnStatement;
    shell::detail::fileHook = &OnFile;
    // A rollback refused by the hook is refused again at once: no waiting.
    db::detail::rollbackPatienceMs = 0;
}

void Remove()
{
    db::detail::statementHook = nullptr;
    db::detail::rollbackPatienceMs = kRollbackPatience;
    shell::detail::fileHook = nullptr;
}

} // namespace

Armed::Armed(Count what, int n) { Install(what, n); }
Armed::~Armed() { Remove(); }
bool Armed::Fired() const { return state.fired; }
int Armed::Seen() const
{
    switch (state.what) {
    case Count::Statements: return state.statements;
    case Count::Writes: return state.writes;
    case Count::Files: return state.files;
    case Count::Transactions: return state.transactions;
    }
    return 0;
}

Tally::Tally() { Install(Count::Writes, 0); }
Tally::~Tally() { Remove(); }
int Tally::statements() const { return state.statements; }
int Tally::writes() const { return state.writes; }
int Tally::files() const { return state.files; }
int Tally::transactions() const { return state.transactions; }

} // namespace faults
