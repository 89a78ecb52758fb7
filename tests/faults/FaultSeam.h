#pragma once
// Arms the database and file hooks for a test: the Nth statement (or the Nth
// statement that writes) fails as on a full disk, or the Nth file write or
// rename. Only tests link this library; the programs carry the hooks unset.
#include <filesystem>
#include <string>

namespace faults {

enum class Count { Statements, Writes, Files };

// While one lives, step N (1-based) of the counted kind fails; the steps before
// it succeed. A rollback is never failed: a full disk does not stop one.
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
};

} // namespace faults
