/*
 * Fits the shared mortgage payment form to the county edition, with one amount box per taxing
 * body. Loading names and reveals the special tax boxes that apply and settles whether the
 * municipality is a township or a borough, which the report subtitle uses later. Showing a bill
 * works out what is due for the form's period, fills the boxes and totals, and keeps the discount
 * and penalty differences that the receipt columns are then built from.
 */
#include "ledger/Installation.h"
#include "ledger/ReferenceRows.h"
#include "ledger/AmountsDue.h"
#include "ledger/StoredFlags.h"
#include "bills/frmMortgageCompanies.h"

#include "core/Database.h"
#include "CountyAmountsLayout.h"
#include "FormLayout.h"
#include "FormSupport.h"

#include "vb/Runtime.h"

using namespace forms;
using vb::Currency;

namespace {

const bills::MortgageForm::MortgageFormSettings kCountyEdition{
    "Payment Update From Mortgage Companies", 9765, 8670, bills::MortgageFields::Padded, false, false, 960, 60,
    {2520, 5280, 7920}};

} // namespace

frmMortgageCompanies::frmMortgageCompanies() : MortgageForm(kCountyEdition)
{
    using bills::LabelLeftOf;
    using bills::Put;
    lblZipDash.SetVisible(false);
    lblDeedSlash.SetVisible(false);

    bills::PlaceCountyAmounts(*this);
    // The body amounts and the three totals are worked out from the bill, so they are closed to
    // typing; txtAmount is not among the boxes disabled here.
    for (int b = 0; b < bills::kBodies; ++b)
        AmountBox(b).SetEnabled(false);
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
        t->SetEnabled(false);

    Put(fraPaymentInfo, 6600, 4320, 2895, 2805);
    Put(txtPayor, 240, 600, 2415, 285);
    lblPayor.SetCaption("Payor:");
    Put(lblPayor, 240, 360, 1095, 255);
    Put(txtChecknum, 240, 1320, 1215, 285);
    lblChecknum.SetCaption("Check #/ Cash:");
    Put(lblChecknum, 240, 1080, 1335, 255);
    Put(txtAmount, 240, 2040, 1575, 285);
    lblAmount.SetCaption("Amount:");
    Put(lblAmount, 240, 1800, 1095, 255);
}

TextBox &frmMortgageCompanies::AmountBox(int body)
{
    switch (body) {
    case bills::County: return txtCounty;
    case bills::C1Face: return txtC1Face;
    case bills::C2Face: return txtC2Face;
    case bills::Twp: return txtTwp;
    // The special taxes must directly follow Twp in the body order: S1Face gives index 1 and
    // S3Face index 3. Any other value also ends up here, so callers must stay below kBodies.
    default: return txtSpecFace(body - bills::Twp);
    }
}

// The base form loads first because the steps after it read mrsDistrict. One recordset serves all
// four lookups, so each value has to be taken before the next one is opened.
void frmMortgageCompanies::Form_Load()
{
    MortgageForm::Form_Load();
    const ledger::Installation inst = ledger::InstallationOf(mrsDistrict);
    const std::string &district = inst.District, &ward = inst.Ward;

    db::Recordset rs;
    ledger::OpenCountyMillfile(rs);
    // The county special tax needs both a row and a rate other than 0 to be shown.
    if (!rs.Eof() && bills::DoubleOf(rs["S1MR"]) != 0) {
        lblC1Face.SetCaption(bills::Trimmed(rs, "S1TaxName") + ":");
        lblC1Face.SetVisible(true);
        txtC1Face.SetVisible(true);
    }
    ledger::OpenCountySpecialTaxes(rs);
    if (!rs.Eof()) {
        lblC2Face.SetCaption(bills::Trimmed(rs, "Desc1") + ":");
        lblC2Face.SetVisible(true);
        txtC2Face.SetVisible(true);
    }
    ledger::OpenMunicipality(rs, district, ward);
    // Without a municipality row, Null is tested instead, and whatever does not count as a borough
    // is called a township.
    const bool township = !ledger::flag::IsBorough(rs.Eof() ? vb::Null : rs["BTFlag"]);
    mstrMunicipalityKind = township ? "Township" : "Borough";
    lblTwp.SetCaption(township ? "Twp:" : "Boro:");
    ledger::OpenSpecialTaxes(rs, district, ward);
    // Takes at most three rows, in the order they come; a fourth would have no box. Showing a box
    // affects only the screen, since the totals add each body whether visible or not.
    for (int n = 1; n <= 3 && !rs.Eof(); ++n, rs.MoveNext()) {
        lblSpecFace(n).SetCaption(bills::Trimmed(rs, "Desc1") + ":");
        lblSpecFace(n).SetVisible(true);
        txtSpecFace(n).SetVisible(true);
    }
}

void frmMortgageCompanies::ShowAmountsDue()
{
    // With no bill the boxes and the kept differences stay as they were.
    if (!mrsBill)
        return;
    // Each amount as the payment form shows it, so what is posted adds up to the total compared.
    const ledger::AmountsDue due =
        ledger::ComputeAmountsDue(ledger::ReadBillAmounts(*mrsBill), mstrPeriod.empty() ? ' ' : mstrPeriod[0]);
    const std::array<Currency, bills::kBodies> &shown = due.due;
    mcurDiscountDiff = due.discountDifference;
    mcurPenaltyDiff = due.penaltyDifference;
    for (int b = 0; b < bills::kBodies; ++b)
        AmountBox(b).SetText(bills::MoneyText(shown[b]));
    // For example, 100.00 county and 10.00 county special give 110.00, and 50.00 township with one
    // special tax of 5.00 gives 55.00, so the total is 165.00.
    Currency county = shown[bills::County] + shown[bills::C1Face] + shown[bills::C2Face];
    Currency twp = shown[bills::Twp] + shown[bills::S1Face] + shown[bills::S2Face] + shown[bills::S3Face];
    txtCTotal.SetText(bills::MoneyText(county));
    txtTTotal.SetText(bills::MoneyText(twp));
    txtTotal.SetText(bills::MoneyText(county + twp));
    // Proposes the full total as the payment, replacing whatever the amount box held.
    txtAmount.SetText(txtTotal.Text());
    for (int b = 0; b < bills::kBodies; ++b)
        AmountBox(b).Refresh();
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal, &txtAmount})
        t->Refresh();
}

// Needs a current bill, and ShowAmountsDue must have run for that same bill: the faces are read
// afresh here, but the differences are those it kept.
ledger::Columns frmMortgageCompanies::ReceiptAmounts() const
{
    return ledger::CountyReceiptColumns(ledger::ReadBillAmounts(*mrsBill).face, mcurDiscountDiff, mcurPenaltyDiff);
}

std::string frmMortgageCompanies::ReportSubtitle() const
{
    std::string second = "County/" + vb::Trim(mstrMunicipalityKind);
    // The recordset is checked for being open and on a row before IntNo is read; otherwise the
    // number is 0 and the interim part is left off. Interim 3 in a borough gives "County/Borough
    // Interim #3".
    const int64_t intNo = mrsDistrict.IsOpen() && !mrsDistrict.Eof() ? bills::WholeOf(mrsDistrict["IntNo"]) : 0;
    if (intNo != 0)
        second += " Interim #" + std::to_string(intNo);
    return second;
}
