/*
 * Asks for a bill number, checks it, and prints that school bill, its address page or both.
 * Loading opens the installation's municipality and Millfile row and fills in the year. OK checks
 * the entries and the printer, then opens the bill, picks its current amounts and address, swaps
 * in the bill's own municipality and hands over to PrintBills, which draws the pages through the
 * taxbill procedures. The form itself is passed to them as their page state. The print job is
 * ended only once the pages have been drawn; an exception discards it.
 */
#include "core/TypedEntry.h"
#include "ledger/AmountSums.h"
#include "ledger/AmountsDue.h"
#include "ledger/ReferenceRows.h"
#include "ledger/BillVersions.h"
#include "ledger/Installation.h"
#include "ledger/BillNumbers.h"
#include "school/taxbill/frmPrintTaxBill.h"

#include "BillLookup.h"
#include "HorizontalCoupons.h"

#include "core/Database.h"
#include "core/MdlPublicFunctions.h"
#include "core/PrinterRoles.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using core::CommonForm;
using core::EntryWholeNumber;
using core::FailureMessage;
using core::PrinterCheck;
using core::SayPrinterFit;
using core::SelectPrinterByRole;
using core::gcnDatabase;

using namespace forms;

namespace school {

namespace {

using taxbill::Text;

constexpr const char *kTitle = "Print Real Estate Tax Bills";
constexpr const char *kSelectTitle = "Select Bill Number";
// The installation's dates the bill and its coupons print (an installment's due
// date on the coupons of a bill payable in installments).
constexpr ledger::MillfileDate kPrintedDates[] = {
    ledger::MillfileDate::Mail,    ledger::MillfileDate::Discount, ledger::MillfileDate::FirstFace,
    ledger::MillfileDate::LastFace, ledger::MillfileDate::Penalty, ledger::MillfileDate::LastTax,
    ledger::MillfileDate::TaxClaim};
constexpr const char *kNoMillfile = "Township/Borough/City Millage Information not available for this tax year.";

// Empty text counts as not numeric, which also turns away a lone "A" in CheckBillNumber. The
// unsigned char keeps isdigit defined for characters above 127.
bool AllDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

void Place(Control &c, double left, double top, double width, double height)
{
    c.Move(left, top, width, height);
}

} // namespace

frmPrintTaxBill::frmPrintTaxBill() : CommonForm("frmPrintTaxBill")
{
    SetMDIChild(true);
    SetCaption(kTitle);
    SetWidth(4800);
    SetHeight(5000);

    lblYear.SetCaption("Tax Year:");
    lblYear.SetAlignment(Alignment::RightJustify);
    Place(lblYear, 240, 270, 1215, 255);
    txtYear.SetMaxLength(4);
    Place(txtYear, 1560, 240, 615, 285);
    lblSBillNo.SetCaption("Bill #:");
    lblSBillNo.SetAlignment(Alignment::RightJustify);
    Place(lblSBillNo, 240, 630, 1215, 255);
    txtBillNo.SetMaxLength(20);
    txtBillNo.SetToolTipText("Enter Control #");
    Place(txtBillNo, 1560, 600, 1215, 285);

    optBill.SetCaption("Print Bill Only");
    Place(optBill, 600, 1080, 3255, 255);
    optAddress.SetCaption("Print Address Only");
    Place(optAddress, 600, 1380, 3255, 255);
    optBillAddress.SetCaption("Print Bill And Address");
    Place(optBillAddress, 600, 1680, 3255, 255);
    optBill.SetValue(true);

    lblControl.SetCaption("Control #:");
    lblControl.SetAlignment(Alignment::RightJustify);
    Place(lblControl, 120, 2190, 975, 255);
    txtDistrict.SetMaxLength(2);
    Place(txtDistrict, 1200, 2160, 375, 285);
    lblControlDash1.SetCaption("-");
    Place(lblControlDash1, 1590, 2190, 105, 255);
    txtWard.SetMaxLength(1);
    Place(txtWard, 1710, 2160, 255, 285);
    lblControlDash2.SetCaption("-");
    Place(lblControlDash2, 1980, 2190, 105, 255);
    txtControl.SetMaxLength(6);
    Place(txtControl, 2100, 2160, 855, 285);
    lblMap.SetCaption("Map #:");
    lblMap.SetAlignment(Alignment::RightJustify);
    Place(lblMap, 120, 2550, 975, 255);
    txtMap.SetMaxLength(25);
    Place(txtMap, 1200, 2520, 3135, 285);
    lblName.SetCaption("Name:");
    lblName.SetAlignment(Alignment::RightJustify);
    Place(lblName, 120, 2910, 975, 255);
    txtName.SetMaxLength(30);
    Place(txtName, 1200, 2880, 3135, 285);
    // Disabled here and hidden below: these boxes are for display, filled by PrintBills from the
    // bill's row and its current address.
    for (TextBox *box : {&txtDistrict, &txtWard, &txtControl, &txtMap, &txtName})
        box->SetEnabled(false);
    ShowDisplayBoxes(false);

    cmdOK.SetCaption("OK");
    cmdOK.SetDefault(true);
    Place(cmdOK, 840, 3720, 1215, 375);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.SetCancel(true);
    Place(cmdCancel, 2640, 3720, 1215, 375);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&txtYear, &txtBillNo, &optBill, &optAddress, &optBillAddress,
                                                       &cmdOK, &cmdCancel})
        c->SetTabIndex(tab++);

    txtYear.Change = [this] { txtYear_Change(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintTaxBill::ShowDisplayBoxes(bool visible)
{
    for (Control *c : std::initializer_list<Control *>{&lblControl, &txtDistrict, &lblControlDash1, &txtWard,
                                                       &lblControlDash2, &txtControl, &lblMap, &txtMap, &lblName,
                                                       &txtName})
        c->SetVisible(visible);
}

void frmPrintTaxBill::Form_Load()
{
    SizeAndCentre(4800, 5000);
    optBill.SetValue(true);
    ShowDisplayBoxes(false);
    // Holds txtYear_Change back while the year is filled in below; a four-character year would
    // otherwise move the focus while the form is still loading.
    LoadingYear = true;
    taxbill::OpenInstallationTwpboro(rsTwpboro);
    // An installation without a municipality row finds no Millfile row either.
    const std::string district = rsTwpboro.Eof() ? std::string() : Text(rsTwpboro, "District");
    const std::string ward = rsTwpboro.Eof() ? std::string() : Text(rsTwpboro, "Ward");
    HeadingInfo.Twpboro = rsTwpboro.Eof() ? std::string() : Text(rsTwpboro, "Twpboro");
    HeadingInfo.DistrictWard = district + ward;
    ledger::OpenInstallationMillfile(rsMillfile, district, ward);
    // Set ahead of the early return, so the first activation puts the cursor on the bill number
    // with or without a Millfile row.
    mbOpening = true;
    if (rsMillfile.Eof()) {
        MsgBox(kNoMillfile, vbOKOnly | vbExclamation, kTitle);
        return;
    }
    txtYear.SetText(Text(rsMillfile, "TaxYear"));
    LoadingYear = false;
}

void frmPrintTaxBill::Form_Activate()
{
    // The form opens on the bill number: a number typed at once must not land
    // in the filled and selected year.
    if (mbOpening)
        txtBillNo.SetFocus();
    mbOpening = false;
}

void frmPrintTaxBill::Form_Unload()
{
    for (db::Recordset *rs : {&rsMaster, &rsAdjust, &rsAddress, &rsMillfile, &rsTwpboro, &rsCounty})
        rs->Close();
    // These two stand for recordsets closed above (rsAmounts for rsMaster or rsAdjust,
    // rsCurrentAddress for rsMaster or rsAddress), so they are let go of here, not closed a second
    // time.
    rsAmounts = db::Recordset();
    rsCurrentAddress = db::Recordset();
}

void frmPrintTaxBill::txtYear_Change()
{
    // The fourth character typed moves the cursor on to the bill number.
    if (!LoadingYear && txtYear.Text().size() == 4)
        txtBillNo.SetFocus();
}

void frmPrintTaxBill::cmdCancel_Click()
{
    Busy busy(*this);
    Unload();
}

// Digits, or "A" and up to four digits: "12.7" or "1E3" must not be read as
// another bill's number.
bool frmPrintTaxBill::CheckBillNumber()
{
    const std::string typed = txtBillNo.Text();
    if (typed.empty()) {
        MsgBox("Bill Number Must Be Specified", vbOKOnly | vbExclamation, kSelectTitle);
        txtBillNo.SetFocus();
        return false;
    }
    // Blanks alone come out empty here and fall to the numeric message, not the one for a missing
    // number.
    const std::string t = vb::Trim(typed);
    const bool added = !t.empty() && t[0] == 'A';
    const std::string digits = added ? t.substr(1) : t;
    // "A12" passes as an added bill with the digits "12"; "A12345" has five digits and is refused.
    // The limit of four applies to added bills alone.
    if (!AllDigits(digits) || (added && digits.size() > 4)) {
        MsgBox("Bill Number Must Be Numeric", vbOKOnly | vbExclamation, kSelectTitle);
        txtBillNo.SetFocus();
        return false;
    }
    // The box itself takes the lookup form, and cmdOK_Click later reads it from there for the
    // document name and for OpenBill, so this check must run before either.
    txtBillNo.SetText(added ? ledger::AddedBillNumberForLookup(digits) : ledger::BillNumberForLookup(digits));
    Refresh();
    return true;
}

void frmPrintTaxBill::cmdOK_Click()
{
    mbBusy = true;
    // Clears the busy mark on every way out, the early returns and the exception path included.
    struct Idle {
        bool &busy;
        ~Idle() { busy = false; }
    } idle{mbBusy};

    if (!CheckBillNumber())
        return;
    // With no option chosen (a hand-off clears "Print Address Only") the bill is
    // printed, as the form opens with it chosen: a run never prints nothing.
    if (!optBill.Value() && !optAddress.Value() && !optBillAddress.Value())
        optBill.SetValue(true);
    // Comes before the first use of the printer below, so that the document name is set on the
    // printer the role selects. Unlike a wrong entry, a failure here closes the form.
    if (!SelectPrinterByRole("TaxBill", PrinterCheck::RowAndName,
                             "There is currently no Tax Bill printer assigned.")) {
        Unload();
        return;
    }
    printing::Printer().DocumentName("Tax Bill " + vb::Trim(txtBillNo.Text()));
    // Every bill page reads the Millfile row the form loaded, and the general
    // title counts on a numeric year: without them a bill would print half filled.
    const bool wantsBill = optBill.Value() || optBillAddress.Value();
    // Asked for an address-only run as well; the year checks below are for runs that print the
    // bill.
    if (!rsMillfile.IsOpen() || rsMillfile.Eof()) {
        MsgBox(kNoMillfile, vbOKOnly | vbExclamation, kTitle);
        return;
    }
    if (wantsBill && !EntryWholeNumber(txtYear.Text())) {
        MsgBox("Tax Year Must Be Numeric", vbOKOnly | vbExclamation, kTitle);
        txtYear.SetFocus();
        return;
    }
    // The bills on file are of the year on file: another year in the title is
    // asked about before anything prints.
    const std::string yearOnFile = vb::Trim(Text(rsMillfile, "TaxYear"));
    if (wantsBill && vb::Trim(txtYear.Text()) != yearOnFile &&
        MsgBox("Tax Year " + vb::Trim(txtYear.Text()) + " is not the tax year on file, " + yearOnFile +
                   ". Print the bill headed with tax year " + vb::Trim(txtYear.Text()) + "?",
               vbYesNo | vbQuestion, kTitle) != vbYes) {
        txtYear.SetFocus();
        return;
    }
    ShowDisplayBoxes(true);

    // Declared outside the try block so that EndDoc's answer can still be told after a successful
    // run.
    std::string fitted;
    try {
        ledger::OpenCountyRow(rsCounty);
        HeadingInfo.County = rsCounty.Eof() ? std::string() : Text(rsCounty, "County");
        if (!ledger::OpenBill(rsMaster, gcnDatabase, txtBillNo.Text())) {
            MsgBox("There are no tax bills for the selected districts and billing time frame. Make sure that you have "
                   "created the tax billing files for the selected districts.",
                   vbOKOnly | vbExclamation, kTitle);
            rsMaster.Close();
            return;
        }
        // The current amounts are picked before the checks below, which read rsAmounts. When the
        // amounts fail the address is not tried; either failure closes the form, with no message
        // from here.
        if (!taxbill::SelectCurrentAmounts(rsMaster, rsAdjust, rsAmounts) ||
            !taxbill::SelectCurrentAddress(rsMaster, rsAddress, rsCurrentAddress)) {
            rsMaster.Close();
            Unload();
            return;
        }
        // The bill page adds up the bill's amounts: ones too large for that are
        // said by their column before anything is drawn. The address page adds none.
        if (wantsBill)
            ledger::BillAmountsAddUp(rsAmounts);
        // The dates tell the taxpayer what to pay when: none of the bill prints blank.
        if (const std::string refusal = taxbill::BillDatesRefusal(rsMillfile, kPrintedDates, rsAmounts); wantsBill && !refusal.empty()) {
            // The refusal text is worked out for address-only runs too, but stops just those that
            // print the bill.
            MsgBox("The tax bill was not printed.\r\n" + refusal, vbOKOnly | vbExclamation, kTitle);
            rsMaster.Close();
            return;
        }
        Refresh();
        // Replaces the installation's municipality, opened by Form_Load, with the bill's own. It
        // has to happen before PrintBills, which takes the school name, and with it the layout,
        // from this row.
        ledger::OpenMunicipality(rsTwpboro, rsMaster["District"], rsMaster["Ward"]);
        HeadingInfo.Twpboro = rsTwpboro.Eof() ? std::string() : Text(rsTwpboro, "Twpboro");
        PrintBills();
        // Inside the try, so that an exception while the job is being ended also reaches KillDoc.
        fitted = printing::Printer().EndDoc();
    } catch (const std::exception &e) {
        // Nothing half printed is sent.
        printing::Printer().KillDoc();
        rsMaster.Close();
        MsgBox(FailureMessage("The tax bill was not printed.", e), vbOKOnly | vbCritical, kTitle);
        return;
    }
    rsMaster.Close();

    SayPrinterFit(fitted, kTitle);
    MsgBox("Printing Complete.", vbOKOnly, kTitle);
    // The year and the print option stay as they are for the next bill.
    for (TextBox *box : {&txtBillNo, &txtDistrict, &txtWard, &txtControl, &txtMap, &txtName})
        box->SetText("");
    txtBillNo.SetFocus();
}

void frmPrintTaxBill::PrintBills()
{
    printing::PrinterObject &printer = printing::Printer();
    printer.PaperSize(printing::vbPRPSLetter);
    printer.Orientation(printing::vbPRORPortrait);
    // The coupons keep their places on the sheet whatever margins the printer declares.
    printer.SheetPlacement(true);
    HeadingInfo.DistrictWard = "";
    TaxYear = txtYear.Text();
    const taxbill::Layout layout = taxbill::LayoutOf(Text(rsTwpboro, "SchoolName"));

    for (; !rsMaster.Eof(); rsMaster.MoveNext()) {
        txtDistrict.SetText(Text(rsMaster, "District"));
        txtWard.SetText(Text(rsMaster, "Ward"));
        txtControl.SetText(Text(rsMaster, "Control"));
        txtMap.SetText(Text(rsMaster, "Map"));
        txtName.SetText(vb::UCase(Text(rsCurrentAddress, "Name")));
        // Repainted at once, since the loop does not return to the window before the pages are
        // drawn.
        for (TextBox *box : {&txtDistrict, &txtWard, &txtControl, &txtMap, &txtName})
            box->Refresh();

        if (optBill.Value() || optBillAddress.Value()) {
            // BillTop is reused below for the coupons and the address page, so the bill page must
            // have it put back to the top of the sheet.
            BillTop = 0;
            taxbill::PrintSchoolBill(*this, layout);
            // The coupons start at their place, or lower where the page above
            // them ran longer (a second levy, a long address).
            if (layout == taxbill::Layout::KV) {
                // The notice comes first because the coupons start below it. Its end is read from
                // the printer and rounded up to a whole twip: 8120.3 gives 8121, which beats the
                // usual 8050, while an end at 7900 leaves 8050.
                taxbill::PrintBankruptcyNotice(*this);
                BillTop = std::max(8050, taxbill::Twips(std::ceil(printer.CurrentY())));
            } else {
                // This layout goes by the lowest point kept in PageBottom: 6200 leaves the coupons
                // at 6400, 6700 moves them down to 6700.
                BillTop = std::max(6400, PageBottom);
            }
            taxbill::PrintHorizontalCoupons(BillTop, rsMaster, rsMillfile, rsTwpboro, rsAmounts, rsCurrentAddress);
            printer.NewPage();
        }
        if (optAddress.Value() || optBillAddress.Value()) {
            // The address page starts 1000 twips down a sheet of its own, after the bill's when
            // both are asked for.
            BillTop = 1000;
            taxbill::PrintBillMailer(*this);
            printer.NewPage();
        }
    }
    // The origin is put back to 0,0 in the user scale once the pages are drawn, before cmdOK_Click
    // ends the document.
    printer.ScaleMode(printing::vbUser);
    printer.ScaleLeft(0);
    printer.ScaleTop(0);
    printer.CurrentX(0);
}

} // namespace school
