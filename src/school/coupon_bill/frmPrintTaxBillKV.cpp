#include "core/TypedEntry.h"
#include "ledger/ReferenceRows.h"
#include "ledger/BillVersions.h"
#include "ledger/Installation.h"
#include "ledger/BillNumbers.h"
#include "school/coupon_bill/frmPrintTaxBillKV.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/MdlPublicFunctions.h"
#include "core/PrinterRoles.h"
#include "school/coupon_bill/PrintHelpers.h"
#include "school/taxbill/BillLookup.h"

#include "printing/Printer.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using core::CommonForm;
using core::EntryWholeNumber;
using core::FailureMessage;
using core::PrinterCheck;
using core::SayPrinterFit;
using core::SelectPrinterByRole;
using core::UpperCaseKey;
using core::gcnDatabase;

using namespace forms;

namespace school {

namespace {

constexpr const char *kTitle = "Print Real Estate Tax Bills";
// The installation's dates the two pages print (an installment's due date on the
// stubs of a bill payable in installments).
constexpr ledger::MillfileDate kPrintedDates[] = {ledger::MillfileDate::Mail, ledger::MillfileDate::Discount,
                                                  ledger::MillfileDate::LastFace, ledger::MillfileDate::LastTax};
constexpr int32_t kStubTop = 10200;

struct DistrictLabel {
    const char *district;
    const char *label;
};
constexpr std::array<DistrictLabel, 2> kDistrictLabels{{
    {"06", "E KELVASTONIA / PELLWORTH TWP"},
    {"11", "E KELVASTONIA / RAVICK TWP"},
}};

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The typed bill number as TCMaster keys it, or nothing when it is not a number.
// Only digits count as a number, so "12.7" or "1E3" is refused rather than
// rounded into another bill's number; an added bill is "A" and digits.
std::optional<std::string> BillNumberKey(const std::string &typed)
{
    const std::string trimmed = vb::Trim(typed);
    if (!trimmed.empty() && trimmed[0] == 'A') {
        const std::string rest = trimmed.substr(1);
        if (!AllDigits(rest))
            return std::nullopt;
        return ledger::AddedBillNumberForLookup(rest);
    }
    if (!AllDigits(trimmed))
        return std::nullopt;
    return ledger::BillNumberForLookup(trimmed);
}

void PlaceLabel(Label &label, const char *caption, double left, double top, double width)
{
    label.SetCaption(caption);
    label.Move(left, top, width, 255);
}

} // namespace

frmPrintTaxBillKV::frmPrintTaxBillKV() : CommonForm("frmPrintTaxBillKV")
{
    SetMDIChild(true);
    SetCaption(kTitle);

    PlaceLabel(lblYear, "Tax Year:", 240, 270, 1095);
    lblYear.SetAlignment(Alignment::RightJustify);
    txtYear.Move(1440, 240, 615, 285);
    txtYear.SetMaxLength(4);
    PlaceLabel(lblBillNo, "Bill #:", 240, 630, 1095);
    lblBillNo.SetAlignment(Alignment::RightJustify);
    txtBillNo.Move(1440, 600, 975, 285);
    txtBillNo.SetMaxLength(20);
    txtBillNo.SetToolTipText("Enter Control #");

    fraOptions.Move(240, 1020, 4215, 1095);
    optEntireBill.SetCaption("Print Entire Bill");
    optEntireBill.Move(120, 240, 3855, 255);
    optPage1.SetCaption("Print Page 1 Only");
    optPage1.Move(120, 510, 3855, 255);
    optPage2.SetCaption("Print Page 2 Only");
    optPage2.Move(120, 780, 3855, 255);
    optEntireBill.SetValue(true);

    PlaceLabel(lblControl, "Control #:", 240, 2310, 1095);
    lblControl.SetAlignment(Alignment::RightJustify);
    txtDistrict.Move(1440, 2280, 375, 285);
    txtDistrict.SetMaxLength(2);
    PlaceLabel(lblDash1, "-", 1815, 2310, 105);
    txtWard.Move(1920, 2280, 255, 285);
    txtWard.SetMaxLength(1);
    PlaceLabel(lblDash2, "-", 2175, 2310, 105);
    txtControl.Move(2280, 2280, 855, 285);
    txtControl.SetMaxLength(6);
    PlaceLabel(lblMap, "Map #:", 240, 2670, 1095);
    lblMap.SetAlignment(Alignment::RightJustify);
    txtMap.Move(1440, 2640, 3015, 285);
    txtMap.SetMaxLength(25);
    PlaceLabel(lblName, "Name:", 240, 3030, 1095);
    lblName.SetAlignment(Alignment::RightJustify);
    txtName.Move(1440, 3000, 3015, 285);
    txtName.SetMaxLength(30);
    for (TextBox *box : {&txtDistrict, &txtWard, &txtControl, &txtMap, &txtName})
        box->SetEnabled(false);
    ShowDisplayBoxes(false);

    cmdOK.SetCaption("OK");
    cmdOK.Move(840, 3840, 1215, 375);
    cmdOK.SetDefault(true);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2640, 3840, 1215, 375);
    cmdCancel.SetCancel(true);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&txtYear, &txtBillNo, &optEntireBill, &optPage1, &optPage2,
                                                       &cmdOK, &cmdCancel})
        c->SetTabIndex(tab++);

    txtYear.Change = [this] { txtYear_Change(); };
    txtBillNo.KeyPress = [this](int &k) { txtBillNo_KeyPress(k); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintTaxBillKV::ShowDisplayBoxes(bool visible)
{
    for (Control *c : std::initializer_list<Control *>{&lblControl, &txtDistrict, &lblDash1, &txtWard, &lblDash2,
                                                       &txtControl, &lblMap, &txtMap, &lblName, &txtName})
        c->SetVisible(visible);
}

void frmPrintTaxBillKV::ClearDisplayBoxes()
{
    for (TextBox *box : {&txtDistrict, &txtWard, &txtControl, &txtMap, &txtName})
        box->SetText("");
}

void frmPrintTaxBillKV::Form_Load()
{
    SizeAndCentre(4800, 5000);
    bLoading = true;
    school::taxbill::OpenInstallationTwpboro(rsTwpboro);
    // Without a municipality there is no Millfile row to choose either.
    if (!rsTwpboro.Eof())
        ledger::OpenInstallationMillfile(rsMillfile, rsTwpboro["District"].text(), rsTwpboro["Ward"].text());
    if (rsTwpboro.Eof() || rsMillfile.Eof()) {
        rsMillfile.Close();
        MsgBox("Township/Borough/City Millage Information not available for this tax year.",
               vbOKOnly | vbExclamation, kTitle);
        return;
    }
    txtYear.SetText(rsMillfile["TaxYear"].text());
    bLoading = false;
}

void frmPrintTaxBillKV::Form_Unload()
{
    for (db::Recordset *rs : {&rsMaster, &rsAdjust, &rsAddress, &rsMillfile, &rsTwpboro, &rsCounty, &rsPrinters})
        rs->Close();
    rsAmounts = db::Recordset();
    rsCurrentAddress = db::Recordset();
    strDistrictLabel.clear();
    ShowDisplayBoxes(false);
}

void frmPrintTaxBillKV::txtYear_Change()
{
    if (!bLoading && vb::Len(txtYear.Text()) == 4)
        txtBillNo.SetFocus();
}

void frmPrintTaxBillKV::txtBillNo_KeyPress(int &KeyAscii) { UpperCaseKey(KeyAscii); }

void frmPrintTaxBillKV::cmdCancel_Click()
{
    Busy busy(*this);
    Unload();
}

std::string frmPrintTaxBillKV::CountyName() const
{
    const std::string county = rsCounty["County"].text();
    const long length = vb::Len(county);
    const std::string name = vb::RTrim(county);
    // A name padded to its column's length loses only blanks to the cut; a
    // name stored unpadded prints whole.
    if (length >= 20 && vb::Len(name) <= length - 20)
        return vb::UCase(vb::Left(county, length - 20));
    return vb::UCase(name);
}

double frmPrintTaxBillKV::PrintCountyAndDistrict(double x)
{
    printing::PrinterObject &p = printing::Printer();
    // The line as it stands when it ends short of the next block (or the page's
    // edge); else the blanks give way until it ends short of the cut line down
    // the middle of the page, which the label never crosses.
    const bool left = x < RightHalfX();
    const std::string county = "COUNTY OF " + CountyName();
    const auto width = [&](int blanks) { return p.TextWidth(county + vb::Space(blanks) + strDistrictLabel); };
    double room = (left ? RightHalfX() - 100 : p.ScaleWidth()) - x;
    if (left && width(10) > room)
        room = p.ScaleWidth() / 2 - 50 - x;
    int blanks = 10;
    while (blanks > 1 && width(blanks) > room)
        --blanks;
    const double end = left ? std::min(x + room, p.ScaleWidth() / 2) : x + room;
    if (width(blanks) <= room) {
        p.CurrentX(x);
        p.PrintKeepLine(county + vb::Space(blanks));
        const double label = p.CurrentX();
        core::PrintFitted(p, label, strDistrictLabel, end - label);
        return label;
    }
    // A county too long for the label beside it even at one blank: the whole
    // line prints a point or two smaller, standing on its foot, the county
    // whole; only beyond that does the label lose its tail.
    const double size = p.FontSize(), y = p.CurrentY(), height = p.TextHeight();
    p.FontSize(core::SizeToFit(p, county + " " + strDistrictLabel, room));
    p.CurrentY(y + height - p.TextHeight());
    p.CurrentX(x);
    p.PrintKeepLine(p.CutToWidth(county + " ", room));
    const double label = p.CurrentX();
    p.PrintKeepLine(p.CutToWidth(strDistrictLabel, std::max(0.0, end - label)));
    p.FontSize(size);
    p.CurrentX(x);
    p.CurrentY(y + height);
    return label;
}

std::string frmPrintTaxBillKV::MissingLookupRows()
{
    std::string missing;
    auto need = [&missing](const db::Recordset &rs, const char *what) {
        if (!rs.IsOpen() || rs.Eof())
            missing += std::string(what) + "\r\n";
    };
    need(rsMillfile, "The millage information (Millfile) of the installation is missing.");
    need(rsTwpboro, "The municipality (tbl_Twpboro) of the bill's District and Ward is missing.");
    need(rsCounty, "The county (tbl_County) is missing.");
    return missing;
}

int32_t frmPrintTaxBillKV::RightHalfX() const
{
    return static_cast<int32_t>(std::nearbyint(printing::Printer().ScaleWidth() / 2 + 200));
}

void frmPrintTaxBillKV::cmdOK_Click()
{
    Busy busy(*this);
    const std::string typed = txtBillNo.Text();
    if (typed.empty()) {
        MsgBox("Bill Number Must Be Specified", vbOKOnly | vbExclamation, "Select Bill Number");
        txtBillNo.SetFocus();
        return;
    }
    const std::optional<std::string> billNo = BillNumberKey(typed);
    if (!billNo) {
        MsgBox("Bill Number Must Be Numeric", vbOKOnly | vbExclamation, "Select Bill Number");
        txtBillNo.SetFocus();
        return;
    }
    txtBillNo.SetText(*billNo);
    Refresh();

    if (!SelectPrinterByRole("TaxBill", PrinterCheck::RowOnly, "There is currently no Tax Bill printer assigned.")) {
        Unload();
        return;
    }
    printing::Printer().DocumentName("Tax Bill " + vb::Trim(*billNo));
    // Page 1 counts on a numeric year (its tax line names the year after it).
    if (!optPage2.Value() && !EntryWholeNumber(txtYear.Text())) {
        MsgBox("Tax Year Must Be Numeric", vbOKOnly | vbExclamation, kTitle);
        txtYear.SetFocus();
        return;
    }
    ShowDisplayBoxes(true);
    ledger::OpenCountyRow(rsCounty);

    if (!ledger::OpenBill(rsMaster, gcnDatabase, *billNo)) {
        MsgBox("There are no tax bills for the selected districts and billing time frame. Make sure that you have "
               "created the tax billing files for the selected districts.",
               vbOKOnly | vbExclamation, kTitle);
        return;
    }
    if (!taxbill::SelectCurrentAmounts(rsMaster, rsAdjust, rsAmounts) ||
        !taxbill::SelectCurrentAddress(rsMaster, rsAddress, rsCurrentAddress)) {
        Unload();
        return;
    }
    Refresh();

    const std::string district = rsMaster["District"].text();
    ledger::OpenMunicipality(rsTwpboro, district, rsMaster["Ward"].text());
    // Every bill its own label: blank for a district that has none.
    strDistrictLabel.clear();
    for (const DistrictLabel &d : kDistrictLabels)
        if (district == d.district)
            strDistrictLabel = d.label;

    // The blocks read these rows without looking: a bill without them would
    // print half filled, so none of it is sent.
    if (const std::string missing = MissingLookupRows(); !missing.empty()) {
        MsgBox("The tax bill was not printed.\r\n" + missing, vbOKOnly | vbCritical, kTitle);
        return;
    }
    // The stubs' dates tell the taxpayer what to pay when: none of the bill prints blank.
    if (const std::string refusal = taxbill::BillDatesRefusal(rsMillfile, kPrintedDates, rsAmounts); !refusal.empty()) {
        MsgBox("The tax bill was not printed.\r\n" + refusal, vbOKOnly | vbExclamation, kTitle);
        return;
    }

    printing::PrinterObject &printer = printing::Printer();
    printer.PaperSize(printing::vbPRPSLetter);
    printer.Orientation(printing::vbPRORPortrait);
    // The stubs keep their places on the sheet whatever margins the printer declares.
    printer.SheetPlacement(true);
    std::string fitted;
    try {
        for (rsMaster.MoveFirst(); !rsMaster.Eof(); rsMaster.MoveNext()) {
            txtDistrict.SetText(rsMaster["District"].text());
            txtWard.SetText(rsMaster["Ward"].text());
            txtControl.SetText(rsMaster["Control"].text());
            txtMap.SetText(rsMaster["Map"].text());
            txtName.SetText(vb::UCase(rsCurrentAddress["Name"].text()));
            for (TextBox *box : {&txtDistrict, &txtWard, &txtControl, &txtMap, &txtName})
                box->Refresh();
            if (!optPage2.Value()) {
                PrintPage1();
                if (optPage1.Value())
                    continue;
            }
            PrintPage2();
        }
        printer.CurrentX(0);
        fitted = printer.EndDoc();
    } catch (const std::exception &e) {
        // Nothing half-printed goes to the printer.
        printer.KillDoc();
        MsgBox(FailureMessage("The tax bill was not printed.", e), vbOKOnly | vbCritical, kTitle);
        return;
    }
    rsMaster.Close();
    SayPrinterFit(fitted, kTitle);
    MsgBox("Printing Complete.", vbOKOnly, kTitle);
    txtBillNo.SetText("");
    ClearDisplayBoxes();
    txtBillNo.SetFocus();
}

void frmPrintTaxBillKV::PrintHorizontalCutLine(double y)
{
    std::string line = "-";
    for (int i = 1; i < 99; ++i)
        line += "  -";
    // Cut to the printable width: what would run past it never prints.
    printing::PrinterObject &p = printing::Printer();
    p.CurrentY(y);
    p.PrintRule(coupon::FitText(line, p.ScaleWidth() - p.CurrentX()));
}

void frmPrintTaxBillKV::PrintVerticalCutLine(double fromY)
{
    printing::PrinterObject &p = printing::Printer();
    p.CurrentY(fromY);
    while (p.CurrentY() < p.ScaleHeight() - 400) {
        p.CurrentX(p.ScaleWidth() / 2);
        p.PrintRule("'");
    }
}

void frmPrintTaxBillKV::PrintPage1()
{
    lngPrintX = 0;
    lngPrintY = 0;
    PrintBillHeader();
    lngPrintX = 600;
    lngPrintY = 5000;
    PrintAssessmentAndTax();
    // The stubs start 100 higher than the 10300 of page 2's address change form:
    // from 10300 their last line would end below the printable height.
    lngPrintX = 600;
    lngPrintY = kStubTop;
    PrintFullOrFirstStub();
    lngPrintX = RightHalfX();
    lngPrintY = kStubTop;
    PrintFullOrFirstStub();
    PrintHorizontalCutLine(4700);
    PrintHorizontalCutLine(10000);
    PrintVerticalCutLine(10200);
    printing::Printer().NewPage();
}

void frmPrintTaxBillKV::PrintPage2()
{
    struct Block {
        bool rightHalf;
        int32_t y;
        void (frmPrintTaxBillKV::*print)();
    };
    static constexpr std::array<Block, 6> kBlocks{{
        {false, 0, &frmPrintTaxBillKV::PrintSecondInstallmentStub},
        {true, 0, &frmPrintTaxBillKV::PrintSecondInstallmentStub},
        {false, 5000, &frmPrintTaxBillKV::PrintThirdInstallmentStub},
        {true, 5000, &frmPrintTaxBillKV::PrintThirdInstallmentStub},
        {false, 10300, &frmPrintTaxBillKV::PrintAddressChangeForm},
        {true, 10300, &frmPrintTaxBillKV::PrintAddressChangeMailTo},
    }};
    for (const Block &b : kBlocks) {
        lngPrintX = b.rightHalf ? RightHalfX() : 500;
        lngPrintY = b.y;
        (this->*b.print)();
    }
    PrintHorizontalCutLine(4700);
    PrintHorizontalCutLine(10000);
    PrintVerticalCutLine(0);
    printing::Printer().NewPage();
}

} // namespace school
