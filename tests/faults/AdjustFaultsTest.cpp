// Adjusting, adding, exonerating and unexonerating bills in the four editions
// that keep them, every write of each recording failing in turn.
#include "Harness.h"

#include "frmAdjustTaxBill.h"
#include "county_interim/InterimQueries.h"
#include "county_interim/frmAdjustTaxBill.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"

#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace faults;
using namespace forms;

namespace {

enum Kind { Adjust, Add, Exonerate, Unexonerate };

void Rates(Session &run, Edition edition, Kind kind)
{
    printing::InstallRecordingPrinters({{"Office Laser"}, {"Tax Bills"}});
    run.Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
    run.Execute("Update tbl_Printers set DeviceName = 'Tax Bills' where PrinterType = 'TaxBill'");
    run.Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' ', LandUse = 'R'");
    run.Execute("Delete from TCAdjust");
    if (edition == Edition::County || edition == Edition::CountyInterim1) {
        run.Execute("Update Millfile set SMR = 4.6, S1MR = 0, SD = 2, SP = 10, TMR = 2, TD = 2.5, TP = 10");
        run.Execute("Delete from Spectax");
    } else {
        run.Execute("Update Millfile set SMR = 20, S1MR = 1.5, SD = 2, SP = 10");
    }
    if (edition == Edition::CountyInterim1)
        county_interim::UseInterimQueries();
    if (edition == Edition::School)
        for (const char *column : {"Addr3", "Addr4"})
            run.Execute(std::string("Alter Table TCAddress ADD Column ") + column + " varchar(75) null");
    if (edition == Edition::SchoolInterim1)
        run.Execute("Update TCMaster set IBillNo = '   17', OldLand = 1000, OldImpr = 2000, IntDate = '2019-03-15'");
    if (kind == Unexonerate) {
        run.Execute("Insert into TCAdjust (Control, BillNo, AdjNo, Name, LandUse, County, Reason, AdjFlag) values "
                    "('100002', '    2', 0, 'SMITH', 'R', 100, 'EXONERATION', 'X')");
        run.Execute("Update TCMaster set AdjFlag = 'A', PayFlag = 'X' where BillNo = '    2'");
    }
}

template <class F>
void Begin(Session &run, Kind kind)
{
    F &form = Instance<F>();
    if (!form.IsLoaded() || !form.Visible())
        form.Show();
    run.form = &form;
    run.button = &form.cmdAccept;
    run.driver.Choose(form.cboAction, int(kind == Unexonerate ? 3 : kind));
}

// The bill looked up and the entries typed, up to Accept.
template <class F>
void Prepare(Session &run, Kind kind)
{
    F &form = Instance<F>();
    Begin<F>(run, kind);
    if (kind == Adjust) {
        run.driver.Type(form.txtBillNo, "1");
        run.driver.Tab();
        run.Retype(form.txtAssLand, "12000");
        run.driver.Tab();
        run.Retype(form.txtReason, "APPEAL");
    } else {
        run.Retype(form.txtControl, "200001");
        run.Retype(form.txtName, "NEW OWNER");
        run.driver.Type(form.cboLandUse, "R");
        run.Retype(form.txtAssLand, "1001");
        run.driver.Tab();
        if constexpr (std::is_same_v<F, school_interim::frmAdjustTaxBill>)
            run.Retype(form.txtIntDate, "06/01/2019");
        run.Retype(form.txtReason, "NEW HOUSE");
    }
}

template <class F>
void Accept(Session &run)
{
    run.driver.Click(Instance<F>().cmdAccept);
}

// An exoneration or unexoneration is recorded from its confirmation, at the lookup.
template <class F>
void LookUpAndConfirm(Session &run, Kind kind)
{
    F &form = Instance<F>();
    Begin<F>(run, kind);
    run.driver.Type(form.txtBillNo, "2");
    run.driver.Tab();
}

struct AdjustCase {
    const char *name;
    Edition edition;
    Kind kind;
    void (*prepare)(Session &, Kind);
    void (*act)(Session &);
    void (*confirm)(Session &, Kind);
    void (*clear)(Session &);
};

// The collector's way back after a failed confirmation: Clear Screen.
template <class F>
void Clear(Session &run)
{
    run.driver.Click(Instance<F>().cmdClearScreen);
}

template <class F>
AdjustCase Recording(const char *name, Edition edition, Kind kind)
{
    if (kind == Adjust || kind == Add)
        return {name, edition, kind, Prepare<F>, Accept<F>, nullptr, nullptr};
    return {name, edition, kind, nullptr, nullptr, LookUpAndConfirm<F>, Clear<F>};
}

class AdjustFaults : public ::testing::TestWithParam<AdjustCase> {};

TEST_P(AdjustFaults, EveryWriteOfTheRecording)
{
    const AdjustCase &c = GetParam();
    const char *notSaved[] = {"The adjustment was not recorded.", "The new tax bill was not added.",
                              "The exoneration was not recorded.", "The unexoneration was not recorded."};
    Action a;
    a.name = c.name;
    a.edition = c.edition;
    a.prepare = [&](Session &run) {
        Rates(run, c.edition, c.kind);
        if (c.prepare)
            c.prepare(run, c.kind);
    };
    if (c.act)
        a.act = c.act;
    else {
        a.act = [&](Session &run) { c.confirm(run, c.kind); };
        a.retry = [&](Session &run) {
            c.clear(run);
            c.confirm(run, c.kind);
        };
    }
    a.success = "Adjustment Recorded";
    a.failure = notSaved[c.kind];
    RunAllFailurePoints(a);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, AdjustFaults,
    ::testing::Values(Recording<frmAdjustTaxBill>("county_adjust", Edition::County, Adjust),
                      Recording<frmAdjustTaxBill>("county_add", Edition::County, Add),
                      Recording<frmAdjustTaxBill>("county_exonerate", Edition::County, Exonerate),
                      Recording<frmAdjustTaxBill>("county_unexonerate", Edition::County, Unexonerate),
                      Recording<county_interim::frmAdjustTaxBill>("county_interim_adjust", Edition::CountyInterim1,
                                                                  Adjust),
                      Recording<county_interim::frmAdjustTaxBill>("county_interim_add", Edition::CountyInterim1, Add),
                      Recording<county_interim::frmAdjustTaxBill>("county_interim_exonerate",
                                                                  Edition::CountyInterim1, Exonerate),
                      Recording<county_interim::frmAdjustTaxBill>("county_interim_unexonerate",
                                                                  Edition::CountyInterim1, Unexonerate),
                      Recording<school::frmAdjustTaxBill>("school_adjust", Edition::School, Adjust),
                      Recording<school::frmAdjustTaxBill>("school_add", Edition::School, Add),
                      Recording<school::frmAdjustTaxBill>("school_exonerate", Edition::School, Exonerate),
                      Recording<school_interim::frmAdjustTaxBill>("school_interim_adjust", Edition::SchoolInterim1,
                                                                  Adjust),
                      Recording<school_interim::frmAdjustTaxBill>("school_interim_add", Edition::SchoolInterim1, Add),
                      Recording<school_interim::frmAdjustTaxBill>("school_interim_exonerate",
                                                                  Edition::SchoolInterim1, Exonerate)),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
