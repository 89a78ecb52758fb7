#include "frmReceivePayment.h"

#include "QueryLinks.h"
#include "SchoolPaymentInfo.h"
#include "frmRefund.h"

#include "AmountsDue.h"
#include "PaymentForms.h"
#include "ReceiptNumber.h"

#include "Database.h"
#include "Globals.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <optional>

using namespace forms;
using vb::Currency;

namespace school {

using namespace due;
using receive::DateOf;
using receive::MoneyIn;
using receive::MoneyOf;

namespace {

constexpr const char *kTitle = "Receive Payment";
constexpr const char *kNotApplied = "Payment NOT applied.";
constexpr const char *kBillChanged =
    "This bill was paid, exonerated or adjusted after it was looked up. Payment NOT applied.";
constexpr const char *kAmountsChanged =
    "The amounts due have changed for the date received. Check the amount and accept again.";
// A whole-bill payment on top of paid installments would collect them twice.
constexpr const char *kInstallmentsPaid =
    "Installments of this bill have already been paid; only the installments left can be paid. "
    "Payment NOT applied.";

constexpr Color kWhite = 0x00FFFFFF;
constexpr Color kGreen = 0x0000FF00;
constexpr Color kYellow = 0x0000FFFF;

struct BillChangedError {};

const char *kInsertReceipt =
    "Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, School, SDiscount, SPenalty, "
    "School1, S1Discount, S1Penalty, Overage, Refund, Payor, Checknum, PayFlag, DisbNum, Payment1, Payment2, "
    "Payment3, PenPayment1, PenPayment2, PenPayment3, Pay1Flag, Pay2Flag, Pay3Flag) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace

namespace receive {

std::optional<Currency> MoneyOf(const std::string &text)
{
    if (!vb::IsNumeric(vb::Variant(text)))
        return std::nullopt;
    try {
        return vb::CCur(vb::Variant(text));
    } catch (const vb::Error &) {
        return std::nullopt;
    }
}

Currency MoneyIn(const TextBox &box) { return MoneyOf(box.Text()).value_or(Currency()); }

std::optional<vb::Date> DateOf(const vb::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    return value.toDate();
}

bool DateTyped(TextBox &date)
{
    if (vb::IsDate(vb::Variant(date.Text())))
        return true;
    MsgBox("Invalid Date Received", vbOKOnly | vbExclamation, "Enter Date Received");
    date.SetFocus();
    return false;
}

bool CheckDate(TextBox &date)
{
    if (vb::IsDate(vb::Variant(date.Text())))
        return true;
    MsgBox("Invalid Date Received", vbOKOnly | vbExclamation, "Enter Date Received");
    date.SetEnabled(true);
    date.SetFocus();
    return false;
}

void ReopenDate(TextBox &date, bool &busy)
{
    busy = true;
    date.SetEnabled(true);
    date.SetFocus();
    busy = false;
}

void PayorTyped(TextBox &payor, const TextBox &ownerName, std::string &last)
{
    if (vb::Trim(payor.Text()) == "O")
        payor.SetText(vb::Trim(ownerName.Text()));
    last = payor.Text();
}

void ChecknumTyped(TextBox &checknum, std::string &last)
{
    if (vb::Trim(checknum.Text()) == "C")
        checknum.SetText("CASH");
    last = checknum.Text();
}

bool CheckChecknum(TextBox &checknum, std::string &last)
{
    if (!payments::CheckChecknum(checknum))
        return false;
    last = checknum.Text();
    return true;
}

bool CheckPayor(TextBox &payor, const TextBox &ownerName, std::string &last)
{
    if (!payments::CheckPayor(payor, ownerName))
        return false;
    last = payor.Text();
    return true;
}

bool CheckAmount(TextBox &amount, std::string &last)
{
    if (!payments::CheckAmount(amount))
        return false;
    last = amount.Text();
    return true;
}

bool AcceptDifference(Currency difference, Currency tolerance, const std::string &title, Currency &overage,
                      Currency &refund)
{
    overage = Currency();
    refund = Currency();
    const payments::ToleranceOutcome outcome = payments::DecideTolerance(difference, tolerance);
    switch (outcome) {
    case payments::ToleranceOutcome::OutOfRange:
        MsgBox(payments::OutOfToleranceMessage(tolerance), vbOKOnly | vbExclamation, title);
        return false;
    case payments::ToleranceOutcome::Exact:
        return true;
    default:
        if (MsgBox(payments::ToleranceQuestion(outcome, difference), vbYesNo, payments::ToleranceTitle(outcome)) !=
            vbYes) {
            MsgBox(kNotApplied, vbOKOnly | vbExclamation, title);
            return false;
        }
        (outcome == payments::ToleranceOutcome::Refund ? refund : overage) = difference;
        return true;
    }
}

bool IsPaidInFull(const std::string &payFlag) { return payFlag == "D" || payFlag == "F" || payFlag == "P"; }

void AnnouncePaidInFull(db::Recordset &receipts, db::Connection &connection, const std::string &billNo,
                        const std::string &payFlag, const std::string &title)
{
    receipts.Open("Select * from TCReceipt where BillNo = ? order by BillNo, Recnum", connection, {billNo});
    std::string payor, recNum, checkNum;
    Currency paid;
    if (!receipts.Eof()) {
        receipts.MoveLast();
        payor = receipts["Payor"].text();
        recNum = receipts["RecNum"].text();
        checkNum = receipts["CheckNum"].text();
        for (const char *column : {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty"})
            paid += receipts[column].money();
    }
    const char *period = payFlag == "D" ? "Discount" : payFlag == "F" ? "Face" : "Penalty";
    MsgBox(std::string("Bill Paid In Full at ") + period + " by " + payor + " - Receipt # " + recNum +
               " - Check # " + checkNum + "\n\r\n\r" + " Amount Paid " + payments::FormatDue(paid),
           vbOKOnly | vbExclamation, title);
}

void ShowAddress(const db::Recordset &address, const AddressBoxes &boxes)
{
    boxes.Name.SetText(vb::Trim(address["Name"].text()));
    boxes.Addr1.SetText(vb::Trim(address["Addr1"].text()));
    boxes.Addr2.SetText(vb::Trim(address["Addr2"].text()));
    boxes.City.SetText(vb::Trim(address["City"].text()));
    boxes.State.SetText(vb::Trim(address["State"].text()));
    boxes.ZipCode.SetText(vb::Trim(address["ZipCode"].text()));
    boxes.ZipCode2.SetText(vb::Trim(address["ZipCode2"].text()));
}

} // namespace receive

frmReceivePayment::frmReceivePayment() : CommonForm("frmReceivePayment")
{
    using payments::CaptionBefore;
    SetMDIChild(true);
    SetCaption("Receive Full Payment");
    SetWidth(11250);
    SetHeight(8520);

    // Top row.
    txtDate.Move(1560, 120, 1095, 285);
    txtDate.SetMaxLength(10);
    txtDate.SetToolTipText("Enter Payment Date");
    CaptionBefore(lblDateReceived, "Date Received:", 1560, 120);
    cmdDate.SetCaption("Change Date");
    cmdDate.Move(2880, 120, 1335, 375);
    txtBillNo.Move(6000, 120, 615, 285);
    txtBillNo.SetMaxLength(5);
    CaptionBefore(lblBill, "Bill #:", 6000, 120, 735);
    txtAdjNo.Move(7680, 120, 375, 285);
    txtAdjNo.SetMaxLength(2);
    txtAdjNo.SetEnabled(false);
    CaptionBefore(lblAdjNo, "Adj #:", 7680, 120, 615);

    // Property description: display only.
    fraAddress.SetCaption("Property Description");
    fraAddress.Move(120, 600, 9615, 3375);
    fraAddress.SetFontBold(true);
    struct Shown {
        TextBox *box;
        Label &label;
        const char *caption;
        double left, top, width;
        int length;
    };
    const Shown shown[] = {
        {&txtControl, lblControl, "Control #:", 1200, 360, 735, 6},
        {&txtMap, lblMap, "Map #:", 5880, 360, 2295, 20},
        {&txtName, lblName, "Name:", 1200, 720, 3255, 30},
        {&txtDesc1, lblDesc1, "Description 1:", 5880, 720, 3255, 30},
        {&txtAddr1, lblAddr1, "Address 1:", 1200, 1080, 3255, 30},
        {&txtDesc2, lblDesc2, "Description 2:", 5880, 1080, 3255, 30},
        {&txtAddr2, lblAddr2, "Address 2:", 1200, 1440, 3255, 30},
        {&txtDesc3, lblDesc3, "Description 3:", 5880, 1440, 3255, 30},
        {&txtCity, lblCity, "City:", 1200, 1800, 2535, 25},
        {&txtDeedBook, lblDeedRef, "Deed Ref:", 5880, 1800, 615, 4},
        {&txtZipCode, lblZipCode, "Zipcode:", 2640, 2160, 735, 5},
        {&txtAcreage, lblAcreage, "Acreage:", 7920, 2160, 975, 10},
        {&txtAssLand, lblAssLand, "Assessed Land:", 2520, 2520, 1215, 10},
        {&txtAssImpr, lblAssImpr, "Assessed Impr.:", 5280, 2520, 1215, 10},
        {&txtAssTotal, lblAssTotal, "Assessed Total:", 7920, 2520, 1215, 12},
        {&txtHSExclusion, lblHSExclusion, "HS Exclusion:", 5280, 2880, 1215, 12},
        {&txtFSExclusion, lblFSExclusion, "FS Exclusion:", 7920, 2880, 1215, 12},
    };
    for (const Shown &s : shown) {
        s.box->Move(s.left, s.top, s.width, 285);
        s.box->SetMaxLength(s.length);
        s.box->SetEnabled(false);
        s.box->SetFontBold(true);
        CaptionBefore(s.label, s.caption, s.left, s.top, 1095);
    }
    lblMap.SetAlignment(Alignment::LeftJustify);
    txtDeedPage.Move(6600, 1800, 615, 285);
    txtDeedPage.SetMaxLength(4);
    txtZipCode2.Move(3480, 2160, 615, 285);
    txtZipCode2.SetMaxLength(4);
    lblDeedSlash.SetCaption("/");
    lblDeedSlash.SetAlignment(Alignment::Center);
    lblDeedSlash.Move(6495, 1830, 105, 255);
    lblZipDash.SetCaption("-");
    lblZipDash.SetAlignment(Alignment::Center);
    lblZipDash.Move(3375, 2190, 105, 255);
    cboState.Move(1200, 2160, 615, 315);
    CaptionBefore(lblState, "State:", 1200, 2160, 1095);
    cboLandUse.Move(5880, 2160, 735, 315);
    CaptionBefore(lblLandUse, "Land Use:", 5880, 2160, 1095);
    chkHFFlag.SetCaption("Homestead/Farmstead");
    chkHFFlag.Move(1200, 2880, 2295, 255);
    for (Control *c :
         std::initializer_list<Control *>{&txtDeedPage, &txtZipCode2, &cboState, &cboLandUse, &chkHFFlag}) {
        c->SetEnabled(false);
        c->SetFontBold(true);
    }

    // Amounts due of the whole bill, and the exclusion.
    fraAmounts.Move(120, 4080, 3015, 1455);
    fraAmounts.SetEnabled(false);
    struct Amount {
        TextBox &box;
        Label &label;
        const char *caption;
        double top;
    };
    for (const Amount &a : {Amount{txtSchool, lblSchool, "School:", 240}, Amount{txtSchool1, lblSchool1, "Debt:", 600},
                            Amount{txtTotal, lblTotal, "Total:", 1020}}) {
        a.box.Move(1200, a.top, 1575, 285);
        a.box.SetAlignment(Alignment::RightJustify);
        a.box.SetEnabled(false);
        a.box.SetFontBold(true);
        CaptionBefore(a.label, a.caption, 1200, a.top, 975);
    }
    fraExclusion.SetCaption("Exclusion");
    fraExclusion.Move(120, 5640, 3015, 735);
    fraExclusion.SetFontBold(true);
    txtExcFace.Move(1200, 300, 1575, 285);
    txtExcFace.SetAlignment(Alignment::RightJustify);
    txtExcFace.SetEnabled(false);
    txtExcFace.SetFontBold(true);
    CaptionBefore(lblExcFace, "Exclusion:", 1200, 300, 975);

    // Installments: hidden until a bill payable in installments is shown.
    fraInstallments.SetCaption("Installment Payments");
    fraInstallments.Move(3240, 4080, 5175, 2295);
    fraInstallments.SetFontBold(true);
    fraInstallments.SetVisible(false);
    struct Heading {
        Label &label;
        const char *caption;
        double left, width;
    };
    for (const Heading &h : {Heading{lblPayHeading, "Pay", 1200, 375}, Heading{lblDFPHeading, "DFP", 3240, 495},
                             Heading{lblPdHeading, "Pd", 3840, 495}}) {
        h.label.SetCaption(h.caption);
        h.label.SetAlignment(Alignment::Center);
        h.label.Move(h.left, 240, h.width, 255);
    }
    Label *rowLabels[] = {&lblPayment1, &lblPayment2, &lblPayment3};
    for (int n = 0; n < kInstallments; ++n) {
        const double top = 540 + 360 * n;
        rowLabels[n]->SetCaption("Payment #" + std::to_string(n + 1) + ":");
        rowLabels[n]->SetAlignment(Alignment::RightJustify);
        rowLabels[n]->Move(60, top + 30, 1095, 255);
        chkPay(n)->Move(1290, top, 255, 255);
        txtPayment(n)->Move(1680, top, 1455, 285);
        txtPayment(n)->SetAlignment(Alignment::RightJustify);
        txtInstDFP(n)->Move(3240, top, 495, 285);
        txtInstDFP(n)->SetAlignment(Alignment::Center);
        txtPaymentPd(n)->Move(3840, top, 495, 285);
        txtPaymentPd(n)->SetAlignment(Alignment::Center);
        for (TextBox *t : {txtPayment(n), txtInstDFP(n), txtPaymentPd(n)}) {
            t->SetLocked(true);
            t->SetTabStop(false);
        }
    }
    lblInstPeriod.SetBorderStyle(BorderStyle::FixedSingle);
    lblInstPeriod.SetAlignment(Alignment::Center);
    lblInstPeriod.SetFontBold(true);
    lblInstPeriod.Move(240, 1680, 1695, 285);
    txtPaymentDate.Move(3360, 1680, 1095, 285);
    txtPaymentDate.SetMaxLength(10);
    txtPaymentDate.SetLocked(true);
    txtPaymentDate.SetTabStop(false);
    CaptionBefore(lblPaymentDate, "Payment Due:", 3360, 1680, 1215);

    cmdPaymentInfo.SetCaption("Payment &Info");
    cmdPaymentInfo.Move(8640, 4200, 1455, 375);

    fraPaymentInfo.SetCaption("Payment &Information");
    fraPaymentInfo.Move(120, 7080, 9615, 975);
    fraPaymentInfo.SetFontBold(true);
    txtPayor.Move(960, 360, 3255, 285);
    txtPayor.SetMaxLength(30);
    txtPayor.SetToolTipText("Enter Payor or \"O\" for Owner");
    CaptionBefore(lblPayor, "Payor:", 960, 360, 735);
    txtChecknum.Move(5520, 360, 1215, 285);
    txtChecknum.SetMaxLength(10);
    txtChecknum.SetToolTipText("Enter Check # or \"C\" for Cash");
    CaptionBefore(lblChecknum, "Check #/ Cash:", 5520, 360, 1215);
    txtAmount.Move(7920, 360, 1455, 285);
    txtAmount.SetAlignment(Alignment::RightJustify);
    txtAmount.SetToolTipText("Enter Payment Amount");
    CaptionBefore(lblAmount, "Amount:", 7920, 360, 735);
    for (TextBox *t : {&txtPayor, &txtChecknum, &txtAmount})
        t->SetEnabled(false);

    struct Button {
        CommandButton &button;
        const char *caption;
        double top;
    };
    for (const Button &b : {Button{cmdExit, "E&xit", 720}, Button{cmdQuery, "&Query", 1320},
                            Button{cmdClearScreen, "Clea&r Screen", 1920},
                            Button{cmdPrintScreen, "&Print Screen", 2520}, Button{cmdAccept, "&Accept", 6480}}) {
        b.button.SetCaption(b.caption);
        b.button.Move(9870, b.top, 1215, 495);
    }
    cmdAccept.SetFontBold(true);
    cmdAccept.SetEnabled(false);
    cmdPaymentInfo.SetEnabled(false);

    payments::TabOrder({&txtDate, &txtBillNo, &txtAdjNo, &chkPay1, &chkPay2, &chkPay3, &txtPayor, &txtChecknum,
                        &txtAmount, &cmdAccept, &cmdClearScreen, &cmdPrintScreen, &cmdQuery, &cmdExit, &cmdDate,
                        &cmdPaymentInfo});

    txtDate.LostFocus = [this] { txtDate_LostFocus(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    txtPayor.LostFocus = [this] { txtPayor_LostFocus(); };
    txtChecknum.LostFocus = [this] { txtChecknum_LostFocus(); };
    txtAmount.LostFocus = [this] { txtAmount_LostFocus(); };
    chkPay1.Click = [this] { chkPay1_Click(); };
    chkPay2.Click = [this] { chkPay2_Click(); };
    chkPay3.Click = [this] { chkPay3_Click(); };
    cmdDate.Click = [this] { cmdDate_Click(); };
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

CheckBox *frmReceivePayment::chkPay(int n) { return std::array<CheckBox *, 3>{&chkPay1, &chkPay2, &chkPay3}[n]; }
TextBox *frmReceivePayment::txtPayment(int n)
{
    return std::array<TextBox *, 3>{&txtPayment1, &txtPayment2, &txtPayment3}[n];
}
TextBox *frmReceivePayment::txtInstDFP(int n)
{
    return std::array<TextBox *, 3>{&txtInstDFP1, &txtInstDFP2, &txtInstDFP3}[n];
}
TextBox *frmReceivePayment::txtPaymentPd(int n)
{
    return std::array<TextBox *, 3>{&txtPayment1Pd, &txtPayment2Pd, &txtPayment3Pd}[n];
}

bool frmReceivePayment::PaidBox(int n) const
{
    const TextBox *boxes[] = {&txtPayment1Pd, &txtPayment2Pd, &txtPayment3Pd};
    return !vb::Trim(boxes[n]->Text()).empty();
}

Ticks frmReceivePayment::Ticked() const
{
    return {chkPay1.Value() != vbUnchecked, chkPay2.Value() != vbUnchecked, chkPay3.Value() != vbUnchecked};
}

void frmReceivePayment::Form_Load()
{
    SizeAndCentre(11250, 8520, true);

    std::string district, ward;
    mrsDistrict.Open("Select * from tbl_District", gcnDatabase);
    if (!mrsDistrict.Eof()) {
        district = mrsDistrict["District"].text();
        ward = mrsDistrict["Ward"].text();
    }
    mrsMillfile.Open("Select * from Millfile where District = ? and Ward = ?", gcnDatabase, {district, ward});
    // Without the installation's row every date falls at face, no installment is
    // ever late and no difference is tolerated.
    discDate_ = vb::Date();
    penDate_ = vb::Date::fromYMD(9999, 12, 31);
    dueDates_ = {};
    dueDateTexts_ = {};
    tolerance_ = Currency();
    if (!mrsMillfile.Eof()) {
        discDate_ = DateOf(mrsMillfile["DiscDate"]).value_or(discDate_);
        penDate_ = DateOf(mrsMillfile["PenDate"]).value_or(penDate_);
        const char *columns[] = {"Payment1Date", "Payment2Date", "Payment3Date"};
        for (int n = 0; n < kInstallments; ++n) {
            const vb::Variant due = mrsMillfile[columns[n]];
            dueDates_[n] = DateOf(due);
            dueDateTexts_[n] = dueDates_[n] ? vb::Format(due) : std::string();
        }
        tolerance_ = mrsMillfile["Tolerance"].money();
    }

    txtDate.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtPayor, &txtChecknum, &txtAmount, &cmdAccept, &cmdPaymentInfo})
        c->SetEnabled(false);
    mbBusy = false;
    mbClearAfterSave = false;
    mstrLastDate.clear();
    mstrLastPayor.clear();
    mstrLastCheckNum.clear();
    mstrLastAmount.clear();
    mrsMaster.Close();
    shown_ = {};

    txtDate.SetText(payments::TodayText());
    received_ = vb::Date::today();
    SetPeriodFor(received_);
}

void frmReceivePayment::SetPeriodFor(const vb::Date &received)
{
    mstrPeriod = std::string(1, payments::PeriodOf(received, discDate_, penDate_));
}

void frmReceivePayment::cmdClearScreen_Click()
{
    mbBusy = true;
    for (TextBox *t : {&txtBillNo, &txtAdjNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity})
        t->SetText("");
    cboState.SetText("");
    for (TextBox *t : {&txtZipCode, &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage})
        t->SetText("");
    cboLandUse.SetText("");
    for (TextBox *t : {&txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal, &txtHSExclusion, &txtFSExclusion,
                       &txtExcFace, &txtSchool, &txtSchool1, &txtTotal, &txtPayor, &txtChecknum, &txtAmount})
        t->SetText("");
    chkHFFlag.SetValue(vbUnchecked);
    mstrLastDate.clear();
    mstrLastPayor.clear();
    mstrLastCheckNum.clear();
    mstrLastAmount.clear();

    lblInstPeriod.SetCaption("");
    for (int n = 0; n < kInstallments; ++n)
        for (TextBox *t : {txtPayment(n), txtInstDFP(n), txtPaymentPd(n)})
            t->SetText("");
    txtPaymentDate.SetText("");
    for (int n = 0; n < kInstallments; ++n)
        chkPay(n)->SetValue(vbUnchecked);
    for (int n = 0; n < kInstallments; ++n)
        chkPay(n)->SetEnabled(true);
    fraInstallments.SetVisible(false);
    panelShown_ = false;
    panel_ = {};
    shown_ = {};

    txtBillNo.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtDate, &txtChecknum, &txtPayor, &txtAmount, &cmdAccept,
                                                       &cmdPaymentInfo})
        c->SetEnabled(false);
    cmdQuery.SetEnabled(true);
    if (!mbClearAfterSave)
        mbBusy = false;
    if (!gbFromQuery)
        txtBillNo.SetFocus();
}

void frmReceivePayment::txtBillNo_LostFocus()
{
    if (mbBusy)
        return;
    const std::string billNo = payments::BillNumberKey(txtBillNo.Text());
    txtBillNo.SetText(billNo);

    mrsMaster.Open("Select * from TCMaster where BillNo = ?", gcnDatabase, {billNo});
    if (mrsMaster.Eof()) {
        mrsMaster.Close();
        MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    const std::string adjFlag = mrsMaster["AdjFlag"].text();
    const std::string addrFlag = mrsMaster["CAddrFlag"].text();
    const std::string payFlag = mrsMaster["PayFlag"].text();
    shown_ = {};
    shown_.Found = true;
    shown_.PayFlag = payFlag;
    shown_.AdjFlag = adjFlag;
    for (int n = 0; n < kInstallments; ++n)
        shown_.PayNFlag[n] = mrsMaster[std::array<const char *, 3>{"Pay1Flag", "Pay2Flag", "Pay3Flag"}[n]].text();

    mrsBill = mrsMaster;
    ShowBillOnForm();
    if (adjFlag == "A" || addrFlag == "A")
        MsgBox(adjFlag == "A" ? "Original Bill Before Adjustment" : "Original Bill Before Address Change", vbOKOnly,
               kTitle);

    if (adjFlag == "A") {
        mrsAdjust.Open("Select * from TCAdjust where BillNo = ? order by BillNo, AdjNo", gcnDatabase, {billNo});
        for (; !mrsAdjust.Eof(); mrsAdjust.MoveNext()) {
            mrsBill = mrsAdjust;
            shown_.AdjNo = int(mrsAdjust["AdjNo"].toLong());
            ShowBillOnForm();
            MsgBox("Adjustment Encountered", vbOKOnly, kTitle);
        }
        // A flag without rows leaves the bill as billed the current version.
        if (!mrsAdjust.Bof())
            mrsAdjust.MoveLast();
    }

    if (addrFlag == "A") {
        mrsAddress.Open("Select * from TCAddress where BillNo = ? order by BillNo, AddrID", gcnDatabase, {billNo});
        for (; !mrsAddress.Eof(); mrsAddress.MoveNext()) {
            ShowChangedAddress();
            MsgBox("Address Change Encountered", vbOKOnly, kTitle);
        }
        if (!mrsAddress.Bof())
            mrsAddress.MoveLast();
    }

    if (payFlag == "X") {
        MsgBox("This Tax Bill Paid Has Been Exonerated", vbOKOnly | vbExclamation, "Enter Bill Number");
        cmdClearScreen_Click();
        return;
    }
    if (receive::IsPaidInFull(payFlag)) {
        receive::AnnouncePaidInFull(mrsReceipt, gcnDatabase, billNo, payFlag, kTitle);
        cmdClearScreen_Click();
        return;
    }

    mbBusy = true;
    cmdAccept.SetEnabled(true);
    cmdPaymentInfo.SetEnabled(true);
    cmdQuery.SetEnabled(false);
    txtBillNo.SetEnabled(false);
    txtChecknum.SetEnabled(true);
    txtPayor.SetEnabled(true);
    txtAmount.SetEnabled(true);
    mbBusy = false;
    txtPayor.SetFocus();
}

void frmReceivePayment::ShowBillOnForm()
{
    mbBusy = true;
    const db::Recordset &b = mrsBill;
    txtControl.SetText(b["Control"].text());
    struct Column {
        TextBox *box;
        const char *column;
    };
    for (const Column &c : {Column{&txtName, "Name"}, Column{&txtAddr1, "Addr1"}, Column{&txtAddr2, "Addr2"},
                            Column{&txtCity, "City"}, Column{&txtZipCode, "ZipCode"}, Column{&txtZipCode2, "ZipCode2"},
                            Column{&txtMap, "Map"}, Column{&txtDesc1, "Desc1"}, Column{&txtDesc2, "Desc2"},
                            Column{&txtDesc3, "Desc3"}, Column{&txtDeedBook, "DeedBook"},
                            Column{&txtDeedPage, "DeedPage"}, Column{&txtAcreage, "Acreage"}})
        c.box->SetText(vb::Trim(b[c.column].text()));
    cboState.SetText(vb::Trim(b["State"].text()));
    cboLandUse.SetText(vb::Trim(b["LandUse"].text()));

    const vb::Variant land = b["AssLand"], impr = b["AssImpr"];
    auto whole = [](const vb::Variant &v) { return v.isNull() || v.isEmpty() ? int64_t(0) : v.toLong(); };
    txtAssLand.SetText(land.text());
    txtAssImpr.SetText(impr.text());
    txtAssTotal.SetText(std::to_string(whole(land) + whole(impr)));
    txtHSExclusion.SetText(b["HSExclusion"].text());
    txtFSExclusion.SetText(b["FSExclusion"].text());
    txtExcFace.SetText(b["ExcFace"].text());
    chkHFFlag.SetValue(b["HFFlag"].text() == "A" ? vbChecked : vbUnchecked);
    if (mrsBill == mrsAdjust)
        txtAdjNo.SetText(b["AdjNo"].text());
    ShowAmountsDue();
    ComputePaymentAmount();
    mbBusy = false;
}

void frmReceivePayment::ShowChangedAddress()
{
    mbBusy = true;
    receive::ShowAddress(mrsAddress, {txtName, txtAddr1, txtAddr2, txtCity, cboState, txtZipCode, txtZipCode2});
    mbBusy = false;
}

void frmReceivePayment::ShowAmountsDue()
{
    bill_ = ReadSchoolBill(mrsBill);
    const WholeBillDue due = DueForPeriod(bill_, mstrPeriod.empty() ? ' ' : mstrPeriod[0]);
    txtSchool.SetText(payments::FormatDue(due.School));
    txtSchool1.SetText(payments::FormatDue(due.School1));
    txtTotal.SetText(payments::FormatDue(due.Total));
    mcurSDiscount = due.SDiscount;
    mcurSPenalty = due.SPenalty;
    mcurS1Discount = due.S1Discount;
    mcurS1Penalty = due.S1Penalty;

    panelShown_ = bill_.HasInstallments();
    fraInstallments.SetVisible(panelShown_);
    if (!panelShown_)
        panel_ = {};
    if (panelShown_) {
        std::array<std::string, kInstallments> flags;
        for (int n = 0; n < kInstallments; ++n)
            flags[n] = mrsMaster[std::array<const char *, 3>{"Pay1Flag", "Pay2Flag", "Pay3Flag"}[n]].text();
        panel_ = PanelFor(bill_, flags, dueDates_, received_);
        for (int n = 0; n < kInstallments; ++n) {
            const InstallmentRow &row = panel_.Rows[n];
            txtPayment(n)->SetText(payments::FormatDue(row.Amount));
            txtInstDFP(n)->SetText(std::string(1, row.Dfp));
            txtPaymentPd(n)->SetText(row.PaidFlag);
            txtPayment(n)->SetBackColor(kWhite);
        }
        lblInstPeriod.SetCaption(panel_.Caption);
        if (panel_.Next >= 0) {
            txtPayment(panel_.Next)->SetBackColor(panel_.NextLate ? kYellow : kGreen);
            txtPaymentDate.SetText(dueDateTexts_[panel_.Next]);
        }
        for (int n = 0; n < kInstallments; ++n)
            if (PaidBox(n))
                chkPay(n)->SetEnabled(false);
    }

    // A first amount to pay; the next installment comes ticked once one is paid.
    txtAmount.SetText("0");
    if (!PaidBox(0) && !PaidBox(1) && !PaidBox(2)) {
        txtAmount.SetText(txtTotal.Text());
    } else if (!PaidBox(1)) {
        chkPay2.SetValue(vbChecked);
        ComputePaymentAmount();
    } else if (!PaidBox(2)) {
        chkPay3.SetValue(vbChecked);
        ComputePaymentAmount();
    }
    txtAmount.SetText(payments::FormatDue(MoneyIn(txtAmount)));
}

void frmReceivePayment::ComputePaymentAmount()
{
    if (!mrsMaster.IsOpen() || vb::Trim(txtName.Text()).empty())
        return;
    txtAmount.SetText("0");
    const char period = mstrPeriod.empty() ? ' ' : mstrPeriod[0];
    Ticks ticked = Ticked();
    Currency amount;
    if (vb::Trim(mrsMaster["PayFlag"].text()).empty() && !AnyTicked(ticked)) {
        amount = DueForPeriod(bill_, period).Total;
    } else if (AnyTicked(ticked)) {
        for (int n = 0; n < kInstallments; ++n)
            if (ticked[n])
                amount += MoneyIn(*txtPayment(n));
    } else if (!PaidBox(0) && !PaidBox(1) && !PaidBox(2)) {
        amount = MoneyIn(txtTotal);
    } else if (!PaidBox(1)) {
        amount = MoneyIn(txtPayment2);
        chkPay2.SetValue(vbChecked);
    } else if (!PaidBox(2)) {
        amount = MoneyIn(txtPayment3);
        chkPay3.SetValue(vbChecked);
    }
    txtAmount.SetText(payments::FormatMoney(amount));

    ticked = Ticked();
    const ReceiptMoney money = ReceiptFor(bill_, period, panel_, ticked);
    mstrInstPeriod = {" ", " ", " "};
    mcurInstPenalty = {};
    if (AnyTicked(ticked)) {
        for (int n = 0; n < kInstallments; ++n) {
            mstrInstPeriod[n] = std::string(1, money.InstPeriod[n]);
            mcurInstPenalty[n] = money.PenPayment[n];
        }
    }
    mcurSDiscount = money.SDiscount;
    mcurSPenalty = money.SPenalty;
    mcurS1Discount = money.S1Discount;
    mcurS1Penalty = money.S1Penalty;
}

void frmReceivePayment::chkPay1_Click()
{
    if (mbBusy && !mbClearAfterSave)
        return;
    if (PaidBox(0))
        chkPay1.SetValue(vbUnchecked);
    if (chkPay1.Value() == vbUnchecked) {
        chkPay2.SetValue(vbUnchecked);
        chkPay3.SetValue(vbUnchecked);
    }
    ComputePaymentAmount();
}

void frmReceivePayment::chkPay2_Click()
{
    if (mbBusy && !mbClearAfterSave)
        return;
    if (PaidBox(1))
        chkPay2.SetValue(vbUnchecked);
    if (!PaidBox(0) && chkPay1.Value() == vbUnchecked)
        chkPay2.SetValue(vbUnchecked);
    if (!PaidBox(1) && chkPay2.Value() == vbUnchecked)
        chkPay3.SetValue(vbUnchecked);
    ComputePaymentAmount();
}

void frmReceivePayment::chkPay3_Click()
{
    if (mbBusy && !mbClearAfterSave)
        return;
    if (PaidBox(2))
        chkPay3.SetValue(vbUnchecked);
    if (!PaidBox(1) && chkPay2.Value() == vbUnchecked)
        chkPay3.SetValue(vbUnchecked);
    ComputePaymentAmount();
}

void frmReceivePayment::txtDate_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    if (!receive::DateTyped(txtDate))
        return;
    received_ = vb::CDate(vb::Variant(txtDate.Text()));
    SetPeriodFor(received_);
    if (!txtBillNo.Enabled()) {
        ShowAmountsDue();
        ComputePaymentAmount();
    }
    mstrLastDate = txtDate.Text();
    txtDate.SetEnabled(false);
}

void frmReceivePayment::cmdDate_Click() { receive::ReopenDate(txtDate, mbBusy); }

void frmReceivePayment::txtPayor_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    receive::PayorTyped(txtPayor, txtName, mstrLastPayor);
}

void frmReceivePayment::txtChecknum_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    receive::ChecknumTyped(txtChecknum, mstrLastCheckNum);
}

void frmReceivePayment::txtAmount_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    CheckAmount();
}

bool frmReceivePayment::CheckDate() { return receive::CheckDate(txtDate); }

bool frmReceivePayment::CheckChecknum() { return receive::CheckChecknum(txtChecknum, mstrLastCheckNum); }

bool frmReceivePayment::CheckPayor() { return receive::CheckPayor(txtPayor, txtName, mstrLastPayor); }

bool frmReceivePayment::CheckAmount() { return receive::CheckAmount(txtAmount, mstrLastAmount); }

bool frmReceivePayment::MatchesShown(const SchoolBillState &state, const Ticks &ticked) const
{
    if (!state.Found || state.PayFlag != shown_.PayFlag || state.AdjFlag != shown_.AdjFlag ||
        state.AdjNo != shown_.AdjNo || state.PayNFlag != shown_.PayNFlag)
        return false;
    if (state.PayFlag == "X" || receive::IsPaidInFull(state.PayFlag))
        return false;
    // A ticked installment must still be unpaid.
    for (int n = 0; n < kInstallments; ++n)
        if (ticked[n] && !IsBlankFlag(state.PayNFlag[n]))
            return false;
    return true;
}

void frmReceivePayment::cmdAccept_Click()
{
    mbBusy = true;
    // Every value written is checked here, whether or not its box check ran.
    if (!CheckDate() || !CheckChecknum() || !CheckPayor() || !CheckAmount()) {
        mbBusy = false;
        return;
    }
    const std::string billNo = txtBillNo.Text();
    const Ticks ticked = Ticked();

    // The bill as it is now, for the date now in the box.
    SchoolBillState state;
    try {
        state = ReadSchoolBillState(gcnDatabase, billNo);
    } catch (const vb::Error &e) {
        MsgBox("The payment was not saved.\r\n" + e.description(), vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }
    if (!MatchesShown(state, ticked)) {
        MsgBox(kBillChanged, vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    if (!AnyTicked(ticked) && !(IsBlankFlag(state.PayNFlag[0]) && IsBlankFlag(state.PayNFlag[1]) &&
                                IsBlankFlag(state.PayNFlag[2]))) {
        MsgBox(kInstallmentsPaid, vbOKOnly | vbExclamation, kTitle);
        mbBusy = false;
        return;
    }

    const vb::Date received = vb::CDate(vb::Variant(txtDate.Text()));
    const char period = payments::PeriodOf(received, discDate_, penDate_);
    const InstallmentPanel panel = state.Amounts.HasInstallments()
                                       ? PanelFor(state.Amounts, state.PayNFlag, dueDates_, received)
                                       : InstallmentPanel{};
    const ReceiptMoney money = ReceiptFor(state.Amounts, period, panel, ticked);
    Currency shownDue;
    if (AnyTicked(ticked)) {
        for (int n = 0; n < kInstallments; ++n)
            if (ticked[n])
                shownDue += MoneyIn(*txtPayment(n));
    } else {
        shownDue = MoneyIn(txtTotal);
    }
    if (money.AmountDue != shownDue) {
        // Show what is due on this date and let the collector decide again on
        // the amount typed; the ticks stay.
        const std::string typed = txtAmount.Text();
        received_ = received;
        SetPeriodFor(received_);
        mstrLastDate = txtDate.Text();
        txtDate.SetEnabled(false);
        ShowAmountsDue();
        ComputePaymentAmount();
        txtAmount.SetText(typed);
        mstrLastAmount = typed;
        MsgBox(kAmountsChanged, vbOKOnly | vbExclamation, kTitle);
        mbBusy = false;
        txtAmount.SetFocus();
        return;
    }

    const Currency difference = *MoneyOf(txtAmount.Text()) - money.AmountDue;
    gcurRefund = Currency();
    Currency overage, refund;
    if (!receive::AcceptDifference(difference, tolerance_, kTitle, overage, refund)) {
        mbBusy = false;
        return;
    }
    gcurRefund = refund;

    std::string receipt;
    if (!Save(money, overage, receipt)) {
        gcurRefund = Currency();
        mbBusy = false;
        return;
    }

    if (gcurRefund > Currency()) {
        gstrLastReceiptNum = receipt;
        Instance<frmRefund>().Show(vbModal);
    }
    if (gbQueryTCOpen)
        RunLink(Queries().RequeryTaxpayers);
    MsgBox("Payment Received", vbOKOnly, kTitle);
    mbClearAfterSave = true;
    cmdClearScreen_Click();
    mbClearAfterSave = false;
    mbBusy = false;
    txtBillNo.SetFocus();
}

bool frmReceivePayment::Save(const ReceiptMoney &money, Currency overage, std::string &receipt)
{
    const std::string billNo = txtBillNo.Text();
    const std::string adjNo = vb::Trim(txtAdjNo.Text());
    const Ticks ticked = Ticked();
    try {
        // The flags, the counter and the receipt go together or not at all.
        db::Transaction transaction(gcnDatabase);
        if (!MatchesShown(ReadSchoolBillState(gcnDatabase, billNo), ticked))
            throw BillChangedError{};

        gstrSQL = "Update TCMaster set Payflag = ?,";
        db::Params update = {money.PayFlag};
        for (int n = 0; n < kInstallments; ++n) {
            if (!ticked[n])
                continue;
            gstrSQL += " Pay" + std::to_string(n + 1) + "Flag = ?,";
            update.push_back(std::string(1, money.InstPeriod[n]));
        }
        gstrSQL.pop_back();
        gstrSQL += " where Billno = ?";
        update.push_back(billNo);
        ExecuteSQL(gstrSQL, update);

        const payments::ReceiptNumber number = payments::TakeReceiptNumber(gcnDatabase, vb::Date::today());
        db::Params p;
        p.reserve(28);
        for (vb::Variant v : {vb::Variant(txtControl.Text()), vb::Variant(billNo),
                              vb::Variant(adjNo.empty() ? 0 : vb::CInt(vb::Variant(adjNo))), vb::Variant(number.RecNum),
                              vb::Variant(txtName.Text()), vb::Variant(txtMap.Text()), vb::Variant(txtDate.Text())})
            p.push_back(v);
        for (Currency amount : {money.School, money.SDiscount, money.SPenalty, money.School1, money.S1Discount,
                                money.S1Penalty, overage, gcurRefund})
            p.push_back(amount);
        for (vb::Variant v : {vb::Variant(txtPayor.Text()), vb::Variant(txtChecknum.Text()), vb::Variant(money.PayFlag),
                              vb::Variant(std::string(6, ' '))})
            p.push_back(v);
        for (int n = 0; n < kInstallments; ++n)
            p.push_back(money.Payment[n]);
        for (int n = 0; n < kInstallments; ++n)
            p.push_back(money.PenPayment[n]);
        for (int n = 0; n < kInstallments; ++n)
            p.push_back(ticked[n] ? std::string(1, money.InstPeriod[n]) : std::string(" "));
        ExecuteSQL(kInsertReceipt, p);
        transaction.Commit();
        receipt = number.RecNum;
        return true;
    } catch (const BillChangedError &) {
        MsgBox(kBillChanged, vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
    } catch (const payments::NoReceiptNumberFree &e) {
        MsgBox(e.what(), vbOKOnly | vbCritical, kTitle);
    } catch (const vb::Error &e) {
        MsgBox("The payment was not saved.\r\n" + e.description(), vbOKOnly | vbCritical, kTitle);
    }
    return false;
}

void frmReceivePayment::cmdPaymentInfo_Click()
{
    mbBusy = true;
    gvPaymentInfo = vb::Variant(GetPaymentInfo(mrsMaster));
    const std::string text = gvPaymentInfo.text();
    // The whole text, however long, with the OK button only and no icon.
    if (!vb::Trim(text).empty())
        MsgBox(text, vbOKOnly, "Payment Information");
    else
        MsgBox("There have been no payments made on this account", vbOKOnly | vbInformation, "Payment Information");
    mbBusy = false;
}

void frmReceivePayment::cmdQuery_Click()
{
    mbBusy = true;
    RunLink(Queries().ShowTaxpayerQuery);
    mbBusy = false;
}

void frmReceivePayment::cmdPrintScreen_Click() { PrintScreen(); }

void frmReceivePayment::cmdExit_Click() { ExitForm(); }

} // namespace school
