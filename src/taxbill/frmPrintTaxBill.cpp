#include "frmPrintTaxBill.h"

#include "BillSections.h"

#include "core/Database.h"
#include "core/PrinterRoles.h"

#include "printing/Printer.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <array>

using namespace forms;

namespace {

constexpr const char *kTitle = "Print Tax Bill";

// The 21 amount columns of a receipt, added up for the paid message.
constexpr std::array<const char *, 21> kReceiptAmounts{
    "County", "DCounty", "PCounty", "C1Face", "DC1Face", "PC1Face", "C2Face", "DC2Face", "PC2Face", "Twp", "DTwp",
    "PTwp",   "S1Face",  "DS1Face", "PS1Face", "S2Face", "DS2Face", "PS2Face", "S3Face", "DS3Face", "PS3Face"};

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

void CaptionBefore(Label &label, const char *caption, double boxLeft, double boxTop, double width = 1215)
{
    label.SetCaption(caption);
    label.SetAlignment(Alignment::RightJustify);
    label.Move(boxLeft - width - 60, boxTop + 30, width, 255);
}

int64_t Whole(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? 0 : value.toLong(); }

} // namespace

frmPrintTaxBill::frmPrintTaxBill() : CommonForm("frmPrintTaxBill")
{
    SetMDIChild(true);
    SetCaption("Print County/Twp/Boro Estate Tax Bills");
    SetWidth(10035);
    SetHeight(4935);

    txtBillNo.Move(4200, 120, 735, 285);
    txtBillNo.SetMaxLength(20);
    CaptionBefore(lblBillNo, "Bill #:", 4200, 120, 735);
    txtAdjNo.Move(6000, 120, 375, 285);
    txtAdjNo.SetMaxLength(2);
    txtAdjNo.SetEnabled(false);
    CaptionBefore(lblAdjNo, "Adj #:", 6000, 120, 615);

    fraAddress.SetCaption("Property Description");
    fraAddress.Move(240, 600, 9375, 3135);
    fraAddress.SetFontBold(true);
    struct Shown {
        Control &box;
        Label *label;
        const char *caption;
        double left, top, width;
        int length; // 0: a combo box
        double labelWidth;
    };
    const Shown shown[] = {
        {txtControl, &lblControl, "Control #:", 1200, 360, 735, 6, 1095},
        {txtMap, &lblMap, "Map #:", 5880, 360, 2295, 20, 1095},
        {txtName, &lblName, "Name:", 1200, 720, 3255, 30, 1095},
        {txtDesc1, &lblDesc1, "Description 1:", 5880, 720, 3255, 30, 1095},
        {txtAddr1, &lblAddr1, "Address 1:", 1200, 1080, 3255, 30, 1095},
        {txtDesc2, &lblDesc2, "Description 2:", 5880, 1080, 3255, 30, 1095},
        {txtAddr2, &lblAddr2, "Address 2:", 1200, 1440, 3255, 30, 1095},
        {txtDesc3, &lblDesc3, "Description 3:", 5880, 1440, 3255, 30, 1095},
        {txtCity, &lblCity, "City:", 1200, 1800, 2535, 25, 1095},
        {txtDeedBook, &lblDeedRef, "Deed Ref:", 5880, 1800, 615, 4, 1095},
        {txtDeedPage, nullptr, "", 6600, 1800, 615, 4, 0},
        {cboState, &lblState, "State:", 1200, 2160, 615, 0, 1095},
        {txtZipCode, &lblZipCode, "Zipcode:", 2640, 2160, 735, 5, 735},
        {txtZipCode2, nullptr, "", 3480, 2160, 615, 4, 0},
        {cboLandUse, &lblLandUse, "Land Use:", 5880, 2160, 735, 0, 1095},
        {txtAcreage, &lblAcreage, "Acreage:", 7920, 2160, 975, 10, 1095},
        {txtAssLand, &lblAssLand, "Assessed Land:", 2520, 2640, 1215, 10, 1095},
        {txtAssImpr, &lblAssImpr, "Assessed Impr.:", 5280, 2640, 1215, 10, 1095},
        {txtAssTotal, &lblAssTotal, "Assessed Total:", 7920, 2640, 1215, 12, 1095},
    };
    for (const Shown &s : shown) {
        s.box.Move(s.left, s.top, s.width, s.length ? 285 : 315);
        if (s.length)
            static_cast<TextBox &>(s.box).SetMaxLength(s.length);
        s.box.SetEnabled(false);
        s.box.SetFontBold(true);
        if (s.label)
            CaptionBefore(*s.label, s.caption, s.left, s.top, s.labelWidth);
    }
    lblDeedSlash.SetCaption("/");
    lblDeedSlash.SetAlignment(Alignment::Center);
    lblDeedSlash.Move(6495, 1830, 105, 255);
    lblZipDash.SetCaption("-");
    lblZipDash.SetAlignment(Alignment::Center);
    lblZipDash.Move(3375, 2190, 105, 255);

    cmdClearScreen.SetCaption("Clear Screen");
    cmdClearScreen.Move(600, 3960, 1215, 375);
    cmdOK.SetCaption("OK");
    cmdOK.Move(3600, 3960, 1215, 375);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(5040, 3960, 1215, 375);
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
    SizeAndCentre(10035, 4935);
    rsDistrict.Open("Select * from tbl_District", gcnDatabase);
    bBillLoaded = false;
    mbBusy = false;
}

void frmPrintTaxBill::Form_Unload()
{
    for (db::Recordset *rs : {&rsMaster, &rsAdjust, &rsAddress, &rsReceipt, &rsDistrict, &rsMillfile, &rsTwpboro,
                              &rsCounty, &rsSpectax})
        rs->Close();
    rsBill = db::Recordset();
    rsBillAddress = db::Recordset();
    bBillLoaded = false;
}

void frmPrintTaxBill::txtBillNo_LostFocus()
{
    if (mbBusy)
        return;
    // Whatever this lookup ends in, the bill shown before it is no longer the one to print.
    bBillLoaded = false;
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

    bBillLoaded = true;
    // When a caller ran the lookup with the focus still in the box, moving the
    // focus out of it must not look the bill up a second time.
    mbBusy = true;
    cmdOK.SetFocus();
    mbBusy = false;
}

// A bill paid in full stays printable; the collector is only told by whom and
// with which receipt (the one with the highest number, voided or not).
void frmPrintTaxBill::ShowPayment(const std::string &payFlag, const std::string &billNo)
{
    const PaidPeriod *period = PaidPeriodOf(payFlag);
    if (!period)
        return;
    rsReceipt.Open("Select * from TCReceipt where BillNo = ? order by BillNo, Recnum", gcnDatabase, {billNo});
    std::string payor, recNum, checkNum;
    vb::Currency paid;
    // A paid flag without a receipt still gets its message, with nothing to name.
    if (!rsReceipt.Eof()) {
        rsReceipt.MoveLast();
        payor = rsReceipt["Payor"].text();
        recNum = rsReceipt["RecNum"].text();
        checkNum = rsReceipt["CheckNum"].text();
        for (const char *c : kReceiptAmounts)
            paid += rsReceipt[c].money();
    }
    MsgBox(std::string(period->text) + payor + " - Receipt # " + recNum + " - Check # " + checkNum + "\n\r\n\r" +
               " Amount Paid " + vb::Format(vb::Variant(paid), "$###,###,###.00"),
           vbOKOnly | vbExclamation, kTitle);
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
    txtBillNo.SetText("");
    txtAdjNo.SetText("");
    for (Control *c : Controls()) {
        if (c->Container() != &fraAddress)
            continue;
        if (c->Kind() == ControlKind::TextBox)
            static_cast<TextBox *>(c)->SetText("");
        else if (c->Kind() == ControlKind::ComboBox)
            static_cast<ComboBox *>(c)->SetText("");
    }
    txtBillNo.SetFocus();
    bBillLoaded = false;
    mbBusy = false;
}

void frmPrintTaxBill::cmdCancel_Click()
{
    mbBusy = true;
    Unload();
}

void frmPrintTaxBill::cmdOK_Click()
{
    // A number typed over the loaded bill is looked up first: the bill printed
    // is always the one the box shows.
    if (!bBillLoaded || taxbill::BillNumberKey(txtBillNo.Text()) != rsMaster["BillNo"].text()) {
        bBillLoaded = false;
        mbBusy = false;
        txtBillNo_LostFocus();
        mbBusy = true;
        if (!bBillLoaded) {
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
        failure = taxbill::ReadReferenceValues(*this);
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

    MsgBox("Printing Complete.", vbOKOnly, kTitle);
    cmdClearScreen_Click();
    mbBusy = false;
    Unload();
}

void frmPrintTaxBill::PrintBillNotice() { taxbill::PrintBillNotice(*this); }
void frmPrintTaxBill::PrintTaxpayerCopy() { taxbill::PrintTaxpayerCopy(*this); }
void frmPrintTaxBill::PrintCollectorCopy() { taxbill::PrintCollectorCopy(*this); }
void frmPrintTaxBill::PrintBillMailer() { taxbill::PrintBillMailer(*this); }
