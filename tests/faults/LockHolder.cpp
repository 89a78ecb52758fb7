/*
 * Builds the command line that starts hold_lock as a child process. The words LockName gives must
 * be exactly those hold_lock compares its second argument with, or it exits without a lock.
 */
#include "LockHolder.h"

#include <vector>

namespace faults {

const char *LockName(Lock lock)
{
    switch (lock) {
    case Lock::Shared: return "shared";
    case Lock::Reserved: return "reserved";
    case Lock::Exclusive: return "exclusive";
    }
    return "";
}

namespace {

std::vector<std::string> HoldLockArgs(const std::string &file, Lock lock, int milliseconds)
{
    std::vector<std::string> args{QUARVEL_HOLD_LOCK, file, LockName(lock)};
    // Zero is still passed on; a negative value is left off, and hold_lock then waits for a line
    // on its input.
    if (milliseconds >= 0)
        args.push_back(std::to_string(milliseconds));
    return args;
}

} // namespace

LockHolder::LockHolder(const std::string &file, Lock lock, int milliseconds)
    : timed_(milliseconds >= 0),
      program_(HoldLockArgs(file, lock, milliseconds), "the lock holder",
               std::string("the ") + LockName(lock) + " lock was not taken")
{
}

} // namespace faults
