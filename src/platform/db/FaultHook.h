#pragma once
// A hook every statement of every connection passes before it runs, so a test can
// make one of them fail as a full disk does. Nothing in the programs sets it: only
// the test library quarvel_fault_seam (tests/faults) does.
#include <string>

namespace db::detail {

enum class StatementKind { Read, Write, Begin, Commit, Rollback };

// True: the statement fails with SQLite's own "database or disk is full".
using StatementHook = bool (*)(StatementKind kind, const std::string &path, const std::string &sqliteText);
extern StatementHook statementHook;

} // namespace db::detail
