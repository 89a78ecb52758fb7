// The bill forms after their save: the adjust forms requery the open taxpayer
// query, and the address change prints the new bill when asked. Every statement
// of the press fails in turn, the reads after the commit included.
#include "AfterSave.h"

#include "frmAddressChange.h"
#include "frmAdjustTaxBill.h"
#include "queries/frmQueryTC.h"
#include "school/bills/SchoolLinks.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"

#include "Database.h"
#include "Globals.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace faults;
using namespace forms;

namespace {

enum Kind { Adjust, Add, Exonerate };

// Bills at known rates, nothing adjusted, paid or moved yet.
void Bills(Session &run)
{
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    run.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    run.Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    run.Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' ', LandUse = 'R'");
    run.Execute("Delete from TCAdjust");
    const Edition edition = run.database.edition();
    if (edition == Edition::County) {
        run.Execute("Update Millfile set SMR = 4.6, S1MR = 0, SD = 2, SP = 10, TMR = 2, TD = 2.5, TP = 10");
        run.Execute("Delete from Spectax");
    } else {
        run.Execute("Update Millfile set SMR = 20, S1MR = 1.5, SD = 2, SP = 10");
        for (const char *column : {"Addr3", "Addr4"})
            run.Execute(std::string("Alter Table TCAddress ADD Column ") + column + " varchar(75) null");
    }
    if (edition == Edition::SchoolInterim1)
        run.Execute("Update TCMaster set IBillNo = '   17', OldLand = 1000, OldImpr = 2000, IntDate = '2019-03-15'");
}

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
    school::Links().requeryTaxpayerQuery = [] { gcnDatabase.Execute("Select * from TCMaster order by BillNo"); };
}

// The bill looked up (or the new bill typed) up to Accept; an exoneration is
// recorded from its confirmation at the lookup, so its press is the lookup.
template <class F, Kind kind>
void Recording(Session &run)
{
    Bills(run);
    QueryOpen(run);
    F &form = Instance<F>();
    form.Show();
    run.form = &form;
    run.button = &form.cmdAccept;
    run.driver.Choose(form.cboAction, int(kind));
    if (kind == Exonerate)
        return;
    if (kind == Adjust) {
        run.driver.Type(form.txtBillNo, "1");
        run.driver.Tab();
        run.Retype(form.txtAssLand, "12000");
        run.driver.Tab();
        run.Retype(form.txtReason, "APPEAL");
        return;
    }
    run.Retype(form.txtControl, "200001");
    run.Retype(form.txtName, "NEW OWNER");
    run.driver.Type(form.cboLandUse, "R");
    run.Retype(form.txtAssLand, "1001");
    run.driver.Tab();
    if constexpr (std::is_same_v<F, school_interim::frmAdjustTaxBill>)
        run.Retype(form.txtIntDate, "06/01/2019");
    run.Retype(form.txtReason, "NEW HOUSE");
}

template <class F>
void LookUp(Session &run)
{
    run.driver.Type(Instance<F>().txtBillNo, "2");
    run.driver.Tab();
}

template <class F, Kind kind>
AfterSaveCase Adjusting(const char *name, Edition edition)
{
    const char *notSaved[] = {"The adjustment was not recorded.", "The new tax bill was not added.",
                              "The exoneration was not recorded."};
    return {name, edition, Recording<F, kind>, "Adjustment Recorded", notSaved[kind],
            kind == Exonerate ? LookUp<F> : nullptr};
}

// The county address change with the new bill to be printed.
void AddressChangePrinted(Session &run)
{
    Bills(run);
    frmAddressChange &form = Instance<frmAddressChange>();
    form.Show();
    run.driver.Type(form.txtBillNo, "1");
    run.driver.Tab();
    run.Retype(form.txtNewName, "O'BRIEN PAT");
    run.Retype(form.txtNewAddr1, "12 MAIN ST");
    run.Retype(form.txtNewCity, "VALCREST");
    form.cboNewState.SetText("");
    run.driver.Type(form.cboNewState, "PA");
    run.Retype(form.txtNewZipCode, "17001");
    run.driver.Click(form.chkPrintBill);
    run.form = &form;
    run.button = &form.cmdAccept;
}

class AfterSaveFormFaults : public ::testing::TestWithParam<AfterSaveCase> {};

TEST_P(AfterSaveFormFaults, WholeOrNothingThroughTheReadsThatFollow)
{
    RunAfterSave(GetParam());
    school::Links().requeryTaxpayerQuery = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AfterSaveFormFaults,
    ::testing::Values(Adjusting<frmAdjustTaxBill, Adjust>("county_adjust", Edition::County),
                      Adjusting<school::frmAdjustTaxBill, Adjust>("school_adjust", Edition::School),
                      Adjusting<school_interim::frmAdjustTaxBill, Adjust>("school_interim_adjust",
                                                                          Edition::SchoolInterim1),
                      Adjusting<school_interim::frmAdjustTaxBill, Add>("school_interim_add", Edition::SchoolInterim1),
                      AfterSaveCase{"county_address_change_printed", Edition::County, AddressChangePrinted,
                                    "Address Changed.", "The change of address was not recorded."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
