#pragma once
// Another program holding a lock on a database file: the hold_lock program
// started as a child process, holding the lock once the constructor returns.
#include "HeldProgram.h"

#include <string>

namespace faults {

enum class Lock { Shared, Reserved, Exclusive };
const char *LockName(Lock lock);

class LockHolder {
public:
    // Holds the lock for the milliseconds given, or until Release (-1).
    LockHolder(const std::string &file, Lock lock, int milliseconds = -1);
    ~LockHolder() { Release(); } // a timed holder is not written to
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    // Lets go (or waits until it has let go by itself) and waits for the program to end.
    void Release() { program_.Release(!timed_); }

private:
    bool timed_;
    fixtures::HeldProgram program_;
};

} // namespace faults
