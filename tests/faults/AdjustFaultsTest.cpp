// Adjusting, adding, exonerating and unexonerating bills in the four editions
// that keep them, every write of each recording failing in turn.
#include "Actions.h"
#include "BillEntry.h"

#include "bills/frmAdjustTaxBill.h"
#include "county_interim/frmAdjustTaxBill.h"
#include "school/bills/frmAdjustTaxBill.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"

#include <gtest/gtest.h>

using namespace faults;
using namespace forms;

namespace {

using Kind = AdjustKind;

template <class F>
void Accept(Session &run)
{
    run.driver.Click(Instance<F>().cmdAccept);
}

// An exoneration or unexoneration is recorded from its confirmation, at the lookup.
template <class F>
void LookUpAndConfirm(Session &run, Kind kind)
{
    ChooseAdjustAction<F>(run, kind);
    LookUpBillTwo<F>(run);
}

// One recording to put through the faults, with its form type reduced to plain function pointers
// so that cases for different form classes fit in one list. Either act is set and confirm and
// clear are null, or confirm and clear are both set and act is null; AdjustAction tests only act
// to tell the two apart, so a case with neither would call a null pointer.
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

// Binds the steps to form F. Adjust and Add fill the form first and record on Accept; for example,
// Exonerate with frmAdjustTaxBill gets no prepare step and carries LookUpAndConfirm and Clear
// instead.
template <class F>
AdjustCase Recording(const char *name, Edition edition, Kind kind)
{
    if (kind == Adjust || kind == Add)
        return {name, edition, kind, EnterAdjustment<F>, Accept<F>, nullptr, nullptr};
    return {name, edition, kind, nullptr, nullptr, LookUpAndConfirm<F>, Clear<F>};
}

Action AdjustAction(const AdjustCase &c)
{
    Action a;
    a.name = c.name;
    a.edition = c.edition;
    // The lambdas copy c because they outlive it: CountyAdjustmentAction, for one, passes a
    // temporary that is gone once the Action is returned.
    a.prepare = [c](Session &run) {
        // Runs for every kind, before any entry is made on the form.
        BillsAtKnownRates(run, c.kind);
        if (c.prepare)
            c.prepare(run, c.kind);
    };
    if (c.act)
        a.act = c.act;
    else {
        // The choice of action and the lookup belong to the act itself here, since the lookup
        // leads straight to the confirmation that records.
        a.act = [c](Session &run) { c.confirm(run, c.kind); };
        // A repeat has to start from a cleared screen and go through the choice and the lookup
        // again, as there is no filled form waiting for a second Accept.
        a.retry = [c](Session &run) {
            c.clear(run);
            c.confirm(run, c.kind);
        };
    }
    a.success = "Adjustment Recorded";
    a.failure = AdjustNotSaved(c.kind);
    return a;
}

class AdjustFaults : public ::testing::TestWithParam<AdjustCase> {};

TEST_P(AdjustFaults, EveryWriteOfTheRecording) { RunAllFailurePoints(AdjustAction(GetParam())); }

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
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

// This name may contain spaces because it labels an Action and never becomes a test name.
Action faults::CountyAdjustmentAction()
{
    return AdjustAction(Recording<frmAdjustTaxBill>("county adjustment", Edition::County, Adjust));
}

Action faults::SchoolAdjustmentAction()
{
    return AdjustAction(Recording<school::frmAdjustTaxBill>("school adjustment", Edition::School, Adjust));
}

Action faults::AdjustmentActionFor(Edition edition)
{
    switch (edition) {
    case Edition::County:
        return CountyAdjustmentAction();
    case Edition::CountyInterim1:
        return AdjustAction(Recording<county_interim::frmAdjustTaxBill>("county interim adjustment", edition, Adjust));
    case Edition::School:
        return SchoolAdjustmentAction();
    case Edition::SchoolInterim1:
    case Edition::SchoolInterim2:
        break;
    }
    // Both school interim editions use the same form class; the edition is passed on, so
    // SchoolInterim2 still runs as itself and not as SchoolInterim1.
    return AdjustAction(Recording<school_interim::frmAdjustTaxBill>("school interim adjustment", edition, Adjust));
}
