#pragma once
// The bills the adjust and address-change fault runs work on, and the steps
// the collector takes on those forms up to the press that writes.
#include "Harness.h"

#include "county_interim/InterimQueries.h"
#include "school_interim/adjust/frmAdjustTaxBill.h"

#include <string>
#include <type_traits>

namespace faults {

// The adjust forms' actions, in the order of their action list.
enum AdjustKind { Adjust, Add, Exonerate, Unexonerate };

// What a failed recording did not save, by action.
const char *AdjustNotSaved(AdjustKind kind);

// Bills at known rates, nothing adjusted, paid or moved yet, the printers set;
// for an unexoneration bill "    2" stands exonerated.
void BillsAtKnownRates(Session &run, AdjustKind kind = Adjust);

// The adjust form open with the action chosen.
template <class F>
void ChooseAdjustAction(Session &run, AdjustKind kind)
{
    F &form = forms::Instance<F>();
    if (!form.IsLoaded() || !form.Visible())
        form.Show();
    run.form = &form;
    run.button = &form.cmdAccept;
    run.driver.Choose(form.cboAction, int(kind));
}

// The adjustment chosen and bill 1 typed and left: the lookup.
template <class F>
void LookUpBillOneToAdjust(Session &run)
{
    ChooseAdjustAction<F>(run, Adjust);
    run.Retype(forms::Instance<F>().txtBillNo, "1");
    run.driver.Tab();
}

// The bill shown reassessed on appeal, up to Accept.
template <class F>
void Reassess(Session &run)
{
    F &form = forms::Instance<F>();
    run.Retype(form.txtAssLand, "12000");
    run.driver.Tab();
    run.Retype(form.txtReason, "APPEAL");
}

// A new bill's entries, as the form's action left its boxes, up to Accept.
template <class F>
void TypeBillEntries(Session &run, const char *owner)
{
    F &form = forms::Instance<F>();
    run.Retype(form.txtControl, "200001");
    run.Retype(form.txtName, owner);
    run.driver.Type(form.cboLandUse, "R");
    run.Retype(form.txtAssLand, "1001");
    run.driver.Tab();
    if constexpr (std::is_same_v<F, school_interim::frmAdjustTaxBill>)
        run.Retype(form.txtIntDate, "06/01/2019");
    run.Retype(form.txtReason, "NEW HOUSE");
}

// Bill 1 looked up and reassessed, or a new bill typed, up to Accept.
template <class F>
void EnterAdjustment(Session &run, AdjustKind kind)
{
    if (kind == Adjust) {
        LookUpBillOneToAdjust<F>(run);
        Reassess<F>(run);
        return;
    }
    ChooseAdjustAction<F>(run, kind);
    TypeBillEntries<F>(run, "NEW OWNER");
}

// An exoneration or unexoneration is recorded from its confirmation at the
// lookup of bill 2: the lookup is its press.
template <class F>
void LookUpBillTwo(Session &run)
{
    run.driver.Type(forms::Instance<F>().txtBillNo, "2");
    run.driver.Tab();
}

// The school editions keep the third and fourth address lines of a change.
void SchoolAddressColumns(Session &run);

// The address-change form open on bills nothing has changed yet.
template <class F>
void OpenAddressChange(Session &run)
{
    run.Execute("Update TCMaster set AdjFlag = ' ', PayFlag = ' ', CAddrFlag = ' '");
    OpenForAccept<F>(run);
}

// Bill 1 typed and left: the lookup.
template <class F>
void LookUpBillOne(Session &run)
{
    run.Retype(forms::Instance<F>().txtBillNo, "1");
    run.driver.Tab();
}

// A new name and address for the bill shown, up to Accept.
template <class F>
void TypeNewAddress(Session &run)
{
    F &form = forms::Instance<F>();
    run.Retype(form.txtNewName, "O'BRIEN PAT");
    run.Retype(form.txtNewAddr1, "12 MAIN ST");
    run.Retype(form.txtNewCity, "VALCREST");
    form.cboNewState.SetText("");
    run.driver.Type(form.cboNewState, "PA");
    run.Retype(form.txtNewZipCode, "17001");
}

// Bill 1 on the address-change form with a new name and address, up to Accept.
template <class F>
void EnterAddressChange(Session &run)
{
    OpenAddressChange<F>(run);
    LookUpBillOne<F>(run);
    TypeNewAddress<F>(run);
}

// The millages window open, the check line and tolerance retyped, up to Accept.
template <class F>
void MillagesUpToAccept(Session &run)
{
    if (run.database.edition() == Edition::CountyInterim1)
        county_interim::UseInterimQueries();
    F &form = forms::Instance<F>();
    form.Show();
    run.Retype(form.txtLine1, "PAY TO THE COLLECTOR");
    run.Retype(form.txtTolerance, "5");
    run.form = &form;
    run.button = &form.cmdAccept;
}

} // namespace faults
