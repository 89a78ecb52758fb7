// The mortgage-company update: each record is posted on its own, so a fault
// keeps the postings before it, posts no part of the record it hit, and stops
// the run with a message; the rerun posts the rest.
#include "MortgageEntry.h"

#include "bills/frmMortgageCompanies.h"
#include "school/bills/frmMortgageCompanies.h"
#include "school_interim/bills/frmMortgageCompanies.h"


#include <gtest/gtest.h>

using namespace faults;
using namespace forms;

namespace {

template <class F>
void Open(Session &run)
{
    MortgageBills(run);
    F &form = Instance<F>();
    form.Show();
    form.txtFileName.SetText(run.database.folder() + "/payments.txt");
    run.button = &form.cmdAccept;
}

void OpenSchool(Session &run)
{
    MortgageBills(run);
    auto &form = Instance<school::frmMortgageCompanies>();
    form.Show();
    form.Dir1.SetPath(run.database.folder());
    form.File1.SetPath(run.database.folder());
    run.driver.SelectFile(form.File1, "payments.txt");
    run.button = &form.cmdUpdate;
}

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
    ::testing::Values(MortgageCase{"county", Edition::County, Open<frmMortgageCompanies>},
                      MortgageCase{"county_interim", Edition::CountyInterim1, Open<frmMortgageCompanies>},
                      MortgageCase{"school", Edition::School, OpenSchool},
                      MortgageCase{"interim", Edition::SchoolInterim1, Open<school_interim::frmMortgageCompanies>}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
