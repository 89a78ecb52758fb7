// Saves while another program holds a lock on the database: a shared lock (a
// reader), a reserved one (a writer begun) and an exclusive one (a writer
// committing), each for less time than a statement waits and for longer. Each
// save either waits and commits, or says it was not saved and saves nothing;
// once the lock is gone the same save commits, and all of it is there after
// the database is closed.
#include "Actions.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using namespace faults;

namespace {

struct LockedAction {
    const char *name;
    Action (*make)();
};

const LockedAction kLockedActions[] = {
    {"county_payment", CountyPaymentAction},       {"school_payment", SchoolPaymentAction},
    {"county_void", CountyVoidAction},             {"school_void", SchoolVoidAction},
    {"county_adjustment", CountyAdjustmentAction}, {"school_adjustment", SchoolAdjustmentAction},
    {"county_distribution", CountyDistributionAction}, {"school_distribution", SchoolDistributionAction},
};

class SaveLocks : public ::testing::TestWithParam<std::tuple<LockedAction, LockHold>> {};

TEST_P(SaveLocks, WaitsAndCommitsOrSaysNotSaved)
{
    const auto &[action, hold] = GetParam();
    RunUnderLock(action.make(), hold);
}

INSTANTIATE_TEST_SUITE_P(Actions, SaveLocks,
                         ::testing::Combine(::testing::ValuesIn(kLockedActions), ::testing::ValuesIn(kLockHolds)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    LockHoldName(std::get<1>(info.param));
                         });

} // namespace
