#include "LockHolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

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

LockHolder::LockHolder(const std::string &file, Lock lock, int milliseconds) : timed_(milliseconds >= 0)
{
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        ADD_FAILURE() << "no pipe for the lock holder";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> args{QUARVEL_HOLD_LOCK, file, LockName(lock)};
    if (timed_)
        args.push_back(std::to_string(milliseconds));
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, QUARVEL_HOLD_LOCK, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
    if (rc != 0) {
        pid_ = -1;
        ADD_FAILURE() << "cannot start " << QUARVEL_HOLD_LOCK;
        return;
    }
    EXPECT_EQ(ReadLine(), "held") << "the " << LockName(lock) << " lock was not taken";
}

LockHolder::~LockHolder()
{
    Release();
    for (int fd : {toChild_, fromChild_})
        if (fd >= 0)
            ::close(fd);
}

std::string LockHolder::ReadLine()
{
    std::string line;
    char c;
    while (::read(fromChild_, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

void LockHolder::Release()
{
    if (pid_ < 0)
        return;
    // A timed holder lets go by itself; writing to one that has ended would fail.
    if (!timed_ && ::write(toChild_, "\n", 1) != 1)
        ADD_FAILURE() << "the lock holder did not take the release";
    EXPECT_EQ(ReadLine(), "released");
    int status = 0;
    ::waitpid(pid_, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock holder failed";
    pid_ = -1;
}

} // namespace faults
