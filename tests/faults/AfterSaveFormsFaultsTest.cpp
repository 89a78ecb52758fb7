// The bill forms after their save: the adjust forms requery the open taxpayer
// query, and the address change prints the new bill when asked. Every statement
// of the press fails in turn, the reads after the commit included.
#include "AfterSave.h"
#include "BillEntry.h"

#include "bills/frmAddressChange.h"
#include "bills/frmAdjustTaxBill.h"
#include "queries/frmQueryTC.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

using core::gbQueryTCOpen;
using core::gcnWritable;

using namespace faults;
using namespace forms;

namespace {

const char *kExoneratedAtLookup[] = {"The exoneration was not recorded.|The bill could not be read",
                                     "The unexoneration was not recorded.|The bill could not be read"};

// The county's taxpayer query open on a search; the school editions' query is
// the shell's, and its link's work is a read of the bills, as the requery is.
void QueryOpen(Session &run)
{
    if (run.database.edition() == Edition::County) {
        frmQueryTC &query = Instance<frmQueryTC>();
        query.Show();
        run.driver.Click(query.optName);
        run.driver.Type(query.txtName, "A");
        run.driver.Click(query.cmdSearch);
        return;
    }
    gbQueryTCOpen = true;
    run.handOffs.requeryTaxpayerQuery = [] { gcnWritable.Execute("Select * from TCMaster order by BillNo"); };
}

// The bill looked up (or the new bill typed) up to Accept, the taxpayer query
// open behind the form.
template <class F, AdjustKind kind>
void Recording(Session &run)
{
    BillsAtKnownRates(run, kind);
    QueryOpen(run);
    if (kind == Adjust || kind == Add)
        EnterAdjustment<F>(run, kind);
    else
        ChooseAdjustAction<F>(run, kind);
}

// An exoneration's press is its lookup: a read of the lookup that fails is told
// as such, and nothing is recorded.
template <class F, AdjustKind kind>
AfterSaveCase Adjusting(const char *name, Edition edition)
{
    const bool atLookup = kind == Exonerate || kind == Unexonerate;
    return {name, edition, Recording<F, kind>, "Adjustment Recorded",
            atLookup ? kExoneratedAtLookup[kind - Exonerate] : AdjustNotSaved(kind),
            atLookup ? LookUpBillTwo<F> : nullptr};
}

// The county address change with the new bill to be printed.
void AddressChangePrinted(Session &run)
{
    BillsAtKnownRates(run);
    EnterAddressChange<frmAddressChange>(run);
    run.driver.Click(Instance<frmAddressChange>().chkPrintBill);
}

class AfterSaveFormFaults : public ::testing::TestWithParam<AfterSaveCase> {};

TEST_P(AfterSaveFormFaults, WholeOrNothingThroughTheReadsThatFollow)
{
    RunAfterSave(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AfterSaveFormFaults,
    ::testing::Values(Adjusting<frmAdjustTaxBill, Adjust>("county_adjust", Edition::County),
                      Adjusting<school::frmAdjustTaxBill, Adjust>("school_adjust", Edition::School),
                      Adjusting<school_interim::frmAdjustTaxBill, Adjust>("school_interim_adjust",
                                                                          Edition::SchoolInterim1),
                      Adjusting<school_interim::frmAdjustTaxBill, Add>("school_interim_add", Edition::SchoolInterim1),
                      Adjusting<frmAdjustTaxBill, Exonerate>("county_exonerate", Edition::County),
                      Adjusting<frmAdjustTaxBill, Unexonerate>("county_unexonerate", Edition::County),
                      Adjusting<school::frmAdjustTaxBill, Exonerate>("school_exonerate", Edition::School),
                      Adjusting<school_interim::frmAdjustTaxBill, Exonerate>("school_interim_exonerate",
                                                                             Edition::SchoolInterim1),
                      AfterSaveCase{"county_address_change_printed", Edition::County, AddressChangePrinted,
                                    "Address Changed.", "The change of address was not recorded."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
