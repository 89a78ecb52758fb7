#pragma once
// Arms the database and file hooks for a test: the Nth statement (or the Nth
// statement that writes) fails as on a full disk, or the Nth file write or
// rename; or, as under a lock another program holds, the Nth statement that
// begins, commits or rolls back a transaction and every one after it fail busy.
// Only tests link this library; the programs carry the hooks unset.
#include <filesystem>
#include <string>

namespace faults {

enum class Count { Statements, Writes, Files, Transactions };

// While one lives, step N (1-based) of the counted kind fails; the steps before
// it succeed. A full disk never fails a rollback; a lock fails every
// transaction step from N on, rollbacks included.
class Armed {
public:
    Armed(Count what, int n);
    ~Armed();
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;

    bool Fired() const;  // the Nth step was reached (and failed)
    int Seen() const;    // steps of the counted kind so far
};

// Counts without failing: how many steps of each kind a run takes.
struct Tally {
    Tally();
    ~Tally();
    int statements() const;
    int writes() const;
    int files() const;
    int transactions() const;
};

} // namespace faults
