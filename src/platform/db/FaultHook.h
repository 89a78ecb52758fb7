#pragma once
// A hook every statement of every connection passes before it runs, so a test can
// make one of them fail as a full disk or a lock held by another program does.
// Nothing in the programs sets it: only the test library quarvel_fault_seam
// (tests/faults) does.
#include <string>

namespace db::detail {

// Open: the first statement of a connection, as it opens the file.
enum class StatementKind { Read, Write, Begin, Commit, Rollback, Open };

// Zero: the statement runs. Else the SQLite result code it fails with instead
// (SQLITE_FULL, SQLITE_BUSY), with SQLite's own message.
using StatementHook = int (*)(StatementKind kind, const std::string &path, const std::string &sqliteText);
extern StatementHook statementHook;

// How long a refused rollback is tried again before the connection is marked as
// left inside a transaction. Tests that refuse every rollback shorten it.
extern int rollbackPatienceMs;

// How long a statement waits for a lock another program holds, for the
// connections opened from then on. Tests that wait on many locks shorten it.
extern int busyTimeoutMs;

} // namespace db::detail
