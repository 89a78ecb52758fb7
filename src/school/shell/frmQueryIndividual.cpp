/*
 * Shows one bill of the individual query with its school and debt amounts, payment text, payment
 * flags and exclusion mark. The base class finds the bill and keeps the recordsets; the overrides
 * here copy from them into the boxes. Amounts and the exclusion come from rsBill, payment flags
 * and payment text from rsMaster. mInstallments, set once by the constructor, decides whether the
 * installment boxes and the mark are visible, filled and cleared.
 */
#include "school/shell/frmQueryIndividual.h"
#include "ledger/StoredFlags.h"
#include "ledger/Installation.h"
#include "ledger/PeriodAmounts.h"
#include "ledger/TaxingBodies.h"

#include "core/FormHandOffs.h"
#include "core/Globals.h"

#include "vb/Runtime.h"

#include <initializer_list>
#include <tuple>

using core::HandOffs;
using core::TaxBillRequest;
using core::gvPaymentInfo;

using namespace forms;

namespace school {

namespace {

// Thousands are grouped and two decimals are kept: 1234.5 reads $1,234.50.
const char *const kAmountMask = "$###,###,###.00";

// The school and debt columns shown for a period code; any other code, the empty
// one included, shows the penalty amounts.
struct PeriodColumns {
    // Compared with mPeriod in ShowAmounts.
    char code;
    const char *school;
    const char *debt;
};
constexpr const auto &kSchool = ledger::kSchoolLevyColumns[0];
constexpr const auto &kDebt = ledger::kSchoolLevyColumns[1];
// ShowAmounts takes the row at index 2 as its fallback, so the penalty row must stay third.
const PeriodColumns kPeriods[] = {
    {'D', kSchool.discount, kDebt.discount},
    {'F', kSchool.face, kDebt.face},
    {'P', kSchool.penalty, kDebt.penalty},
};

// An amount as the box shows it: to the cent.
vb::Currency AsShown(const vb::Currency &amount) { return vb::CCur(vb::Format(amount, "0.00")); }

} // namespace

// The name is compared as stored; the control search carries on from the bill
// number shown (empty after loading and after Clear Screen).
frmQueryIndividual::frmQueryIndividual()
    : frmQueryIndividual({queries::kNameAsStored, queries::kControlKey, queries::kMapKey, queries::kBillKey, 10600,
                          8025, false, true, true, false, true},
                         true)
{
}

// Takes the base class's request and replaces its district alone, so the bill number and the other
// parts stay as the base class filled them.
TaxBillRequest frmQueryIndividual::TaxBillHandedOn() const
{
    TaxBillRequest request = IndividualQuery::TaxBillHandedOn();
    request.district = ledger::InstallationOf(rsDistrict).District;
    return request;
}

// The public constructor passes true for installments. With false the same controls exist but stay
// hidden, and ShowMore and ClearDisplay leave them alone.
frmQueryIndividual::frmQueryIndividual(const queries::IndividualQueryEdition &edition, bool installments)
    : IndividualQuery(edition), mInstallments(installments)
{
    chkHFFlag.SetCaption("Homestead/Farmstead");
    chkHFFlag.Move(2040, 690, 2415, 255);

    // The box is for reading only: it is locked and the Tab key passes over it.
    txtMessage.SetLocked(true);
    txtMessage.SetMultiLine(true);
    txtMessage.SetAlignment(Alignment::Center);
    txtMessage.SetTabStop(false);
    txtMessage.Move(120, 3360, 10215, 1335);

    // Each row places a label and its box from one left and top. "Payment 2" at 1440, 5220 puts
    // the label at 1440, 5250 and the box at 2340, 5220; the box ends at 2715, just short of the
    // next column at 2760.
    const std::tuple<Label *, const char *, TextBox *, double, double> flags[] = {
        {&lblPayFlag, "Paid:", &txtPayFlag, 120, 4800},
        {&lblAdjFlag, "Adjusted:", &txtAdjFlag, 1440, 4800},
        {&lblCAddrFlag, "Address:", &txtCAddrFlag, 2760, 4800},
        {&lblPayment1, "Payment 1  ", &txtPayment1, 120, 5220},
        {&lblPayment2, "Payment 2  ", &txtPayment2, 1440, 5220},
        {&lblPayment3, "Payment 3  ", &txtPayment3, 2760, 5220},
    };
    for (auto [label, caption, box, left, top] : flags) {
        label->SetCaption(caption);
        label->Move(left, top + 30, 855, 255);
        box->Move(left + 900, top, 375, 285);
        box->SetEnabled(false);
    }
    frmPayPeriod.Move(4320, 4680, 4095, 495);

    const std::tuple<Label *, const char *, TextBox *, double> amounts[] = {
        {&lblSchool, "School:", &txtSchool, 5400},
        {&lblSchool1, "Debt:", &txtSchool1, 5760},
        {&lblTotal, "Total:", &txtTotal, 6120},
    };
    for (auto [label, caption, box, top] : amounts) {
        label->SetCaption(caption);
        label->SetAlignment(Alignment::RightJustify);
        label->Move(4320, top + 30, 1215, 255);
        box->Move(5640, top, 1695, 285);
        box->SetAlignment(Alignment::RightJustify);
        box->SetEnabled(false);
    }

    // The list type is spelled out because the pointers are of different control types, from which
    // a plain braced list could not deduce one.
    for (Control *c : std::initializer_list<Control *>{&chkHFFlag, &lblPayment1, &txtPayment1, &lblPayment2,
                                                      &txtPayment2, &lblPayment3, &txtPayment3})
        c->SetVisible(mInstallments);
    chkHFFlag.Click = [this] { chkHFFlag_Click(); };
}

void frmQueryIndividual::ShowAmounts()
{
    // Without a bill on show there is no row in rsBill to read the amounts from.
    if (!BillShown())
        return;
    // Starts at the penalty row and moves only when a code matches, so an empty or unknown mPeriod
    // keeps penalty.
    const PeriodColumns *columns = &kPeriods[2];
    for (const PeriodColumns &p : kPeriods)
        if (mPeriod == p.code)
            columns = &p;
    const vb::Currency schoolAmount = ledger::PeriodAmount(rsBill, columns->school);
    const vb::Currency debtAmount = ledger::PeriodAmount(rsBill, columns->debt);
    txtSchool.SetText(vb::Format(schoolAmount, kAmountMask));
    txtSchool1.SetText(vb::Format(debtAmount, kAmountMask));
    // Each amount is rounded before adding, so the total agrees with the two boxes above it.
    // 100.004 and 50.004 show as 100.00 and 50.00 and total 150.00, where the raw sum 150.008
    // would show 150.01.
    txtTotal.SetText(vb::Format(AsShown(schoolAmount) + AsShown(debtAmount), kAmountMask));
}

void frmQueryIndividual::ShowPaymentText()
{
    // Emptied first, so the text of the bill shown before does not stay in the box if fetching the
    // new one fails.
    txtMessage.SetText("");
    // The text is kept in the global gvPaymentInfo as well as shown, so this replaces whatever it
    // held for the previous bill.
    gvPaymentInfo = HandOffs().PaymentInfo(rsMaster);
    txtMessage.SetText(gvPaymentInfo.text());
}

void frmQueryIndividual::ShowMore()
{
    // The editions without installments have no such columns in their bills, so the fields below
    // must not be read for them.
    if (!mInstallments)
        return;
    chkHFFlag.SetValue(ledger::flag::HasExclusion(rsBill["HFFlag"]) ? vbChecked : vbUnchecked);
    txtPayment1.SetText(rsMaster["Pay1Flag"].text());
    txtPayment2.SetText(rsMaster["Pay2Flag"].text());
    txtPayment3.SetText(rsMaster["Pay3Flag"].text());
}

void frmQueryIndividual::chkHFFlag_Click()
{
    // The box shows the bill's exclusion; a click never changes it.
    const int shown = BillShown() && ledger::flag::HasExclusion(rsBill["HFFlag"]) ? vbChecked : vbUnchecked;
    // Set only when it differs. If setting the value raises Click again, the second pass finds the
    // values equal and stops there.
    if (chkHFFlag.Value() != shown)
        chkHFFlag.SetValue(shown);
}

void frmQueryIndividual::ClearDisplay()
{
    for (TextBox *b : {&txtMessage, &txtSchool, &txtSchool1, &txtTotal})
        b->SetText("");
    // What follows belongs to the installments alone and is neither filled nor visible without
    // them.
    if (!mInstallments)
        return;
    chkHFFlag.SetValue(vbUnchecked);
    for (TextBox *b : {&txtPayment1, &txtPayment2, &txtPayment3})
        b->SetText("");
}

} // namespace school
