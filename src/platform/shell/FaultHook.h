#pragma once
// A hook every file write and rename (a copy is both) of the shell and zip layers passes, so
// a test can make one of them fail as a full disk does. Nothing in the programs
// sets it: only the test library quarvel_fault_seam (tests/faults) does.
#include <filesystem>

namespace shell::detail {

enum class FileStep { Write, Rename };

// True: the step fails (its errno is ENOSPC).
using FileHook = bool (*)(FileStep step, const std::filesystem::path &target);
extern FileHook fileHook;

inline bool FileFault(FileStep step, const std::filesystem::path &target)
{
    return fileHook && fileHook(step, target);
}

} // namespace shell::detail
