// The mortgage-company update: each record is posted on its own, so a fault
// keeps the postings before it, posts no part of the record it hit, and stops
// the run with a message; the rerun posts the rest.
#include "MortgageEntry.h"

#include "bills/frmMortgageCompanies.h"
#include "school_interim/bills/frmMortgageCompanies.h"

#include <gtest/gtest.h>

using namespace faults;
using namespace forms;

namespace {

struct MortgageCase {
    const char *name;
    Edition edition;
    void (*open)(Session &);
};

class MortgageFaults : public ::testing::TestWithParam<MortgageCase> {};

TEST_P(MortgageFaults, EveryWriteOfEveryPosting)
{
    const MortgageCase &c = GetParam();
    RunMortgagePosting(c.name, c.edition, c.open);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, MortgageFaults,
    ::testing::Values(MortgageCase{"county", Edition::County, MortgageFileUpToAccept<frmMortgageCompanies>},
                      MortgageCase{"county_interim", Edition::CountyInterim1, MortgageFileUpToAccept<frmMortgageCompanies>},
                      MortgageCase{"school", Edition::School, SchoolMortgageFileUpToUpdate},
                      MortgageCase{"interim", Edition::SchoolInterim1, MortgageFileUpToAccept<school_interim::frmMortgageCompanies>}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
