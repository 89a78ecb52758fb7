#include "frmPrintTaxBill.h"

#include "core/Database.h"
#include "core/PrinterRoles.h"
#include "taxbill/BillPrintContext.h"

#include "printing/Printer.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <array>

using namespace forms;

namespace school_interim {

namespace {

constexpr const char *kTitle = "Print Tax Bill";

// The six school amount columns of a receipt: what it applied to the bill.
constexpr std::array<const char *, 6> kReceiptAmounts{"School", "SDiscount", "SPenalty",
                                                      "School1", "S1Discount", "S1Penalty"};

struct PaidPeriod {
    const char *flag;
    const char *text;
};
constexpr std::array<PaidPeriod, 3> kPaidPeriods{{
    {"D", "Bill Paid In Full at Discount by "},
    {"F", "Bill Paid In Full at Face by "},
    {"P", "Bill Paid In Full at Penalty by "},
}};

const PaidPeriod *PaidPeriodOf(const std::string &payFlag)
{
    for (const PaidPeriod &p : kPaidPeriods)
        if (payFlag == p.flag)
            return &p;
    return nullptr;
}

long long Whole(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? 0 : value.toLong(); }

} // namespace

frmPrintTaxBill::frmPrintTaxBill() : CommonForm("frmPrintTaxBill")
{
    SetMDIChild(true);
    SetCaption("Print School Interim Real Estate Tax Bills");
    SetWidth(10035);
    SetHeight(5925);

    struct Placed {
        Control &box;
        Label *label;
        const char *caption;
        double labelLeft, labelWidth;
        bool rightAligned;
        double left, top, width;
        int length; // 0: a combo box
    };
    const Placed top[] = {
        {txtBillNo, &lblBillNo, "Bill #:", 3600, 495, true, 4200, 120, 855, 20},
        {txtAdjNo, &lblAdjNo, "Adj #:", 5280, 615, true, 6000, 120, 375, 2},
    };
    const Placed framed[] = {
        {txtControl, &lblControl, "Control #:", 360, 735, true, 1200, 360, 735, 6},
        {txtMap, &lblMap, "Map #:", 5280, 615, false, 5880, 360, 2295, 20},
        {txtName, &lblName, "Name:", 480, 615, true, 1200, 720, 3255, 30},
        {txtDesc1, &lblDesc1, "Description 1:", 4800, 975, true, 5880, 720, 3255, 30},
        {txtAddr1, &lblAddr1, "Address 1:", 240, 855, true, 1200, 1080, 3255, 30},
        {txtDesc2, &lblDesc2, "Description 2:", 4800, 975, true, 5880, 1080, 3255, 30},
        {txtAddr2, &lblAddr2, "Address 2:", 240, 855, true, 1200, 1440, 3255, 30},
        {txtDesc3, &lblDesc3, "Description 3:", 4800, 975, true, 5880, 1440, 3255, 30},
        {txtCity, &lblCity, "City:", 720, 375, true, 1200, 1800, 2535, 25},
        {txtDeedBook, &lblDeedRef, "Deed Ref:", 4920, 855, true, 5880, 1800, 615, 4},
        {txtDeedPage, nullptr, "", 0, 0, true, 6600, 1800, 615, 4},
        {cboState, &lblState, "State:", 600, 495, true, 1200, 2160, 615, 0},
        {txtZipCode, &lblZipCode, "Zipcode:", 1800, 735, true, 2640, 2160, 735, 5},
        {txtZipCode2, nullptr, "", 0, 0, true, 3480, 2160, 615, 4},
        {cboLandUse, &lblLandUse, "Land Use:", 5040, 735, true, 5880, 2160, 735, 0},
        {txtAcreage, &lblAcreage, "Acreage:", 7080, 735, true, 7920, 2160, 975, 10},
        {txtAssLand, &lblAssLand, "Assessed Land:", 1200, 1215, true, 2520, 2640, 1215, 10},
        {txtAssImpr, &lblAssImpr, "Assessed Impr.:", 3960, 1215, true, 5280, 2640, 1215, 10},
        {txtAssTotal, &lblAssTotal, "Assessed Total:", 6600, 1215, true, 7920, 2640, 1215, 12},
        {txtOldLand, &lblOldLand, "Old Land:", 1200, 1215, true, 2520, 3000, 1215, 10},
        {txtOldImpr, &lblOldImpr, "Old Impr.:", 3960, 1215, true, 5280, 3000, 1215, 10},
        {txtOldTotal, &lblOldTotal, "Old Total:", 6600, 1215, true, 7920, 3000, 1215, 12},
        {txtIntDate, &lblIntDate, "Interim Date:", 1200, 1215, true, 2520, 3600, 1215, 10},
    };
    auto place = [](const Placed &p, bool enabled) {
        p.box.Move(p.left, p.top, p.width, p.length ? 285 : 315);
        if (p.length)
            static_cast<TextBox &>(p.box).SetMaxLength(p.length);
        p.box.SetEnabled(enabled);
        if (p.label) {
            p.label->SetCaption(p.caption);
            if (p.rightAligned)
                p.label->SetAlignment(Alignment::RightJustify);
            p.label->Move(p.labelLeft, p.top, p.labelWidth, 255);
        }
    };
    place(top[0], true);
    place(top[1], false);
    txtBillNo.SetToolTipText("Enter Control #");

    fraAddress.SetCaption("Property Description");
    fraAddress.Move(240, 600, 9375, 4095);
    FontInfo frameFont;
    frameFont.Name = "MS Sans Serif";
    frameFont.Size = 8.25;
    frameFont.Bold = true;
    fraAddress.SetFont(frameFont);
    for (const Placed &p : framed)
        place(p, false);
    lblDeedSlash.SetCaption("/");
    lblDeedSlash.SetAlignment(Alignment::Center);
    lblDeedSlash.Move(6420, 1800, 120, 255);
    lblZipDash.SetCaption("-");
    lblZipDash.SetAlignment(Alignment::Center);
    lblZipDash.Move(3300, 2160, 120, 255);

    cmdClearScreen.SetCaption("Clear Screen");
    cmdClearScreen.Move(600, 4920, 1215, 375);
    cmdOK.SetCaption("OK");
    cmdOK.Move(3600, 4920, 1260, 390);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(5040, 4920, 1260, 390);
    cmdCancel.SetCancel(true);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&txtBillNo, &cmdOK, &cmdClearScreen, &cmdCancel, &txtAdjNo})
        c->SetTabIndex(tab++);

    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmPrintTaxBill::Form_Load()
{
    SizeAndCentre(10035, 5925);
    rsDistrict = db::Recordset();
    rsDistrict.Open("Select * from tbl_District", gcnDatabase);
    mbBillLoaded = false;
    mbBusy = false;
}

void frmPrintTaxBill::Form_Unload()
{
    for (db::Recordset *rs :
         {&rsMaster, &rsAdjust, &rsAddress, &rsReceipt, &rsDistrict, &rsMillfile, &rsTwpboro, &rsCounty})
        rs->Close();
    rsBill = db::Recordset();
    rsBillAddress = db::Recordset();
    mbBillLoaded = false;
}

void frmPrintTaxBill::txtBillNo_LostFocus()
{
    if (mbBusy)
        return;
    // Whatever this lookup ends in, the bill shown before it is no longer the one to print.
    mbBillLoaded = false;
    // Digits only are read as a number: "12.7" or "1E3" finds no bill instead of another's.
    const std::string billNo = taxbill::BillNumberKey(txtBillNo.Text());
    txtBillNo.SetText(billNo);
    try {
        LookUpBill(billNo);
    } catch (const vb::Error &e) {
        MsgBox("The bill could not be read.\r\n" + e.description(), vbOKOnly | vbCritical, kTitle);
        cmdClearScreen_Click();
    }
}

void frmPrintTaxBill::LookUpBill(const std::string &billNo)
{
    rsMaster = db::Recordset();
    rsMaster.Open("Select * from TCMaster where BillNo = ?", gcnDatabase, {billNo});
    if (rsMaster.Eof()) {
        MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, "Enter Bill Number");
        cmdClearScreen_Click();
        return;
    }
    rsBill = rsMaster;
    rsBillAddress = rsMaster;
    ShowBillOnForm();

    const std::string adjFlag = rsMaster["AdjFlag"].text();
    const std::string addrFlag = rsMaster["CAddrFlag"].text();
    const std::string payFlag = rsMaster["PayFlag"].text();
    if (adjFlag == "A" || addrFlag == "A")
        MsgBox(adjFlag == "A" ? "Original Bill Before Adjustment" : "Original Bill Before Address Change", vbOKOnly,
               kTitle);

    if (adjFlag == "A") {
        rsAdjust = db::Recordset();
        rsAdjust.Open("Select * from TCAdjust where BillNo = ? order by BillNo, AdjNo", gcnDatabase, {billNo});
        for (; !rsAdjust.Eof(); rsAdjust.MoveNext()) {
            rsBill = rsAdjust;
            rsBillAddress = rsAdjust;
            ShowBillOnForm();
            MsgBox("Adjustment Encountered", vbOKOnly, kTitle);
        }
        // A flag without rows leaves the bill as billed its current version.
        if (!rsAdjust.Bof())
            rsAdjust.MoveLast();
    }

    if (addrFlag == "A") {
        rsAddress = db::Recordset();
        rsAddress.Open("Select * from TCAddress where BillNo = ? order by BillNo, AddrID", gcnDatabase, {billNo});
        for (; !rsAddress.Eof(); rsAddress.MoveNext()) {
            rsBillAddress = rsAddress;
            ShowChangedAddress();
            MsgBox("Address Change Encountered", vbOKOnly, kTitle);
        }
        if (!rsAddress.Bof())
            rsAddress.MoveLast();
    }

    if (payFlag == "X") {
        MsgBox("This Tax Bill Paid Has Been Exonerated", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    ShowPayment(payFlag, billNo);

    mbBillLoaded = true;
    // Moving the focus out of the box must not look the bill up a second time.
    mbBusy = true;
    cmdOK.SetFocus();
    mbBusy = false;
}

// A bill paid in full stays printable; the collector is only told by whom and
// with which receipt (the one with the highest number).
void frmPrintTaxBill::ShowPayment(const std::string &payFlag, const std::string &billNo)
{
    const PaidPeriod *period = PaidPeriodOf(payFlag);
    if (!period)
        return;
    rsReceipt = db::Recordset();
    rsReceipt.Open("Select * from TCReceipt where BillNo = ? order by BillNo, RecNum", gcnDatabase, {billNo});
    std::string payor, recNum, checkNum;
    vb::Currency paid;
    // A paid flag without a receipt still gets its message, with nothing to name.
    if (!rsReceipt.Eof()) {
        rsReceipt.MoveLast();
        payor = rsReceipt["Payor"].text();
        recNum = rsReceipt["RecNum"].text();
        checkNum = rsReceipt["CheckNum"].text();
        for (const char *c : kReceiptAmounts)
            if (!rsReceipt[c].isNull())
                paid += rsReceipt[c].money();
    }
    MsgBox(std::string(period->text) + payor + " - Receipt # " + recNum + " - Check # " + checkNum + "\n\r\n\r" +
               " Amount Paid " + vb::Format(vb::Variant(paid), "$###,###,###.00"),
           vbOKOnly | vbExclamation, "Enter Bill Number");
}

void frmPrintTaxBill::ShowBillOnForm()
{
    auto trimmed = [this](std::string_view column) { return vb::Trim(rsBill[column].text()); };
    txtControl.SetText(rsBill["Control"].text());
    txtName.SetText(trimmed("Name"));
    txtAddr1.SetText(trimmed("Addr1"));
    txtAddr2.SetText(trimmed("Addr2"));
    txtCity.SetText(trimmed("City"));
    cboState.SetText(trimmed("State"));
    txtZipCode.SetText(trimmed("ZipCode"));
    txtZipCode2.SetText(trimmed("ZipCode2"));
    txtMap.SetText(trimmed("Map"));
    txtDesc1.SetText(trimmed("Desc1"));
    txtDesc2.SetText(trimmed("Desc2"));
    txtDesc3.SetText(trimmed("Desc3"));
    txtDeedBook.SetText(trimmed("DeedBook"));
    txtDeedPage.SetText(trimmed("DeedPage"));
    txtIntDate.SetText(trimmed("IntDate"));
    cboLandUse.SetText(trimmed("LandUse"));
    txtAcreage.SetText(trimmed("Acreage"));
    txtAssLand.SetText(rsBill["AssLand"].text());
    txtAssImpr.SetText(rsBill["AssImpr"].text());
    txtAssTotal.SetText(std::to_string(Whole(rsBill["AssLand"]) + Whole(rsBill["AssImpr"])));
    if (rsBill == rsAdjust)
        txtAdjNo.SetText(rsBill["AdjNo"].text());
}

void frmPrintTaxBill::ShowChangedAddress()
{
    auto trimmed = [this](std::string_view column) { return vb::Trim(rsAddress[column].text()); };
    txtName.SetText(trimmed("Name"));
    txtAddr1.SetText(trimmed("Addr1"));
    txtAddr2.SetText(trimmed("Addr2"));
    txtCity.SetText(trimmed("City"));
    cboState.SetText(trimmed("State"));
    txtZipCode.SetText(trimmed("ZipCode"));
    txtZipCode2.SetText(trimmed("ZipCode2"));
}

void frmPrintTaxBill::cmdClearScreen_Click()
{
    mbBusy = true;
    // The Adj # box and the three Old boxes keep their text.
    for (Control *c : std::initializer_list<Control *>{
             &txtBillNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &cboState, &txtZipCode,
             &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage, &txtIntDate,
             &cboLandUse, &txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal}) {
        if (c->Kind() == ControlKind::ComboBox)
            static_cast<ComboBox *>(c)->SetText("");
        else
            static_cast<TextBox *>(c)->SetText("");
    }
    txtBillNo.SetFocus();
    mbBillLoaded = false;
    mbBusy = false;
}

void frmPrintTaxBill::cmdCancel_Click()
{
    mbBusy = true;
    Unload();
}

std::string frmPrintTaxBill::ReadInstallation()
{
    if (!rsDistrict.IsOpen() || rsDistrict.Eof())
        return "There is no installation row in tbl_District.";
    const std::string district = rsDistrict["District"].text();
    const std::string ward = rsDistrict["Ward"].text();

    rsTwpboro = db::Recordset();
    rsTwpboro.Open("Select * from tbl_Twpboro where District = ? and Ward = ?", gcnDatabase, {district, ward});
    Refresh();
    if (rsTwpboro.Eof())
        return "There is no tbl_Twpboro row for the installation.";
    rsCounty = db::Recordset();
    rsCounty.Open("Select * from tbl_County", gcnDatabase);
    if (rsCounty.Eof())
        return "There is no county row in tbl_County.";
    mstrCounty = rsCounty["County"].text();
    Refresh();
    mstrTwpboro = rsTwpboro["Twpboro"].text();
    mstrDistrictWard = rsTwpboro["District"].text() + rsTwpboro["Ward"].text();
    mstrNoticeTitle = NoticeTitle(vb::Date::today(), rsTwpboro["SchoolName"].text());
    rsMillfile = db::Recordset();
    rsMillfile.Open("Select * from Millfile where District+Ward = ?", gcnDatabase, {district + ward});
    if (rsMillfile.Eof())
        return "There is no Millfile row for the installation.";
    return {};
}

void frmPrintTaxBill::cmdOK_Click()
{
    // A number typed over the loaded bill is looked up first: the bill printed
    // is always the one the box shows.
    if (!mbBillLoaded || taxbill::BillNumberKey(txtBillNo.Text()) != rsMaster["BillNo"].text()) {
        mbBillLoaded = false;
        mbBusy = false;
        txtBillNo_LostFocus();
        if (!mbBillLoaded) {
            mbBusy = false;
            return;
        }
    }
    mbBusy = true;
    if (!SelectPrinterByRole("TaxBill")) {
        mbBusy = false;
        return;
    }
    // The bill is a letter portrait page whatever the printer printed before.
    printing::Printer().PaperSize(printing::vbPRPSLetter);
    printing::Printer().Orientation(printing::vbPRORPortrait);

    // Nothing of a bill that cannot be printed whole is sent.
    std::string failure;
    try {
        failure = ReadInstallation();
        if (failure.empty()) {
            PrintBillNotice();
            PrintTaxpayerCopy();
            PrintCollectorCopy();
            PrintBillMailer();
            printing::Printer().NewPage();
            printing::Printer().EndDoc();
        }
    } catch (const std::exception &e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        printing::Printer().KillDoc();
        MsgBox("The tax bill was not printed.\r\n" + failure, vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }

    MsgBox("Printing Complete.", vbOKOnly, "Print School Real Estate Tax Bills");
    cmdClearScreen_Click();
    mbBusy = false;
    Unload();
}

void frmPrintTaxBill::PrintBillNotice() { school_interim::PrintBillNotice(*this); }
void frmPrintTaxBill::PrintTaxpayerCopy() { school_interim::PrintTaxpayerCopy(*this); }
void frmPrintTaxBill::PrintCollectorCopy() { school_interim::PrintCollectorCopy(*this); }
void frmPrintTaxBill::PrintBillMailer() { school_interim::PrintBillMailer(*this); }

} // namespace school_interim
