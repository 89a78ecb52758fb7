#include "frmReceivePayment.h"

#include "QueryLinks.h"
#include "school/payments/frmReceivePayment.h"
#include "InterimPaymentInfo.h"
#include "frmRefund.h"

#include "AmountsDue.h"
#include "PaymentForms.h"
#include "ReceiptNumber.h"

#include "Database.h"
#include "Globals.h"

#include "db/Connection.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <optional>

using namespace forms;
using vb::Currency;

namespace school_interim {

using school::receive::DateOf;
using school::receive::MoneyIn;
using school::receive::MoneyOf;

namespace {

constexpr const char *kTitle = "Receive Payment";
constexpr const char *kBillChanged =
    "This bill was paid, exonerated or adjusted after it was looked up. Payment NOT applied.";

struct BillChangedError {};

// The six school amounts of one bill version, in the receipt's column order.
struct Levies {
    Currency School, SDiscount, SPenalty, School1, S1Discount, S1Penalty;
};
Levies levies(const db::Recordset &bill)
{
    return {bill["School"].money(),  bill["SDiscount"].money(),  bill["SPenalty"].money(),
            bill["School1"].money(), bill["S1Discount"].money(), bill["S1Penalty"].money()};
}

// What the period asks of a version, and the differences its receipt keeps.
struct Due {
    Currency School, School1, SDiscountDiff, SPenaltyDiff, S1DiscountDiff, S1PenaltyDiff;
    Currency Total() const { return School + School1; }
};
Due dueIn(const Levies &l, char period)
{
    switch (period) {
    case 'D':
        return {l.SDiscount, l.S1Discount, l.SDiscount - l.School, {}, l.S1Discount - l.School1, {}};
    case 'P':
        return {l.SPenalty, l.S1Penalty, {}, l.SPenalty - l.School, {}, l.S1Penalty - l.School1};
    default:
        return {l.School, l.School1, {}, {}, {}, {}};
    }
}

// The bill as the database holds it now: its flags and its current version.
struct BillNow {
    bool Found = false;
    std::string PayFlag, AdjFlag;
    int AdjNo = -1;
    Levies Amounts;
};
BillNow readBill(db::Connection &c, const std::string &billNo)
{
    BillNow b;
    db::Recordset rs;
    rs.Open("Select * from TCMaster where BillNo = ?", c, {billNo});
    if (rs.Eof())
        return b;
    b.Found = true;
    b.PayFlag = rs["PayFlag"].text();
    b.AdjFlag = rs["AdjFlag"].text();
    b.Amounts = levies(rs);
    if (b.AdjFlag == "A") {
        rs.Open("Select Top 1 * from TCAdjust where BillNo = ? order by AdjNo desc", c, {billNo});
        if (!rs.Eof()) {
            b.AdjNo = int(rs["AdjNo"].toLong());
            b.Amounts = levies(rs);
        }
    }
    rs.Close();
    return b;
}

const char *kInsertReceipt =
    "Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, School, SDiscount, SPenalty, "
    "School1, S1Discount, S1Penalty, Overage, Refund, Payor, Checknum, PayFlag, DisbNum) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace

frmReceivePayment::frmReceivePayment() : CommonForm("frmReceivePayment")
{
    using payments::CaptionBefore;
    SetMDIChild(true);
    SetCaption("Receive Full Payment");
    SetWidth(11250);
    SetHeight(7950);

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
    fraAddress.Move(120, 600, 9615, 3015);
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
    for (Control *c : std::initializer_list<Control *>{&txtDeedPage, &txtZipCode2, &cboState, &cboLandUse}) {
        c->SetEnabled(false);
        c->SetFontBold(true);
    }

    fraAmounts.Move(120, 3720, 3015, 1455);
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

    cmdPaymentInfo.SetCaption("Payment &Info");
    cmdPaymentInfo.Move(3360, 3840, 1455, 375);

    fraPaymentInfo.SetCaption("Payment &Information");
    fraPaymentInfo.Move(120, 5400, 9615, 975);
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
                            Button{cmdPrintScreen, "&Print Screen", 2520}, Button{cmdAccept, "&Accept", 5640}}) {
        b.button.SetCaption(b.caption);
        b.button.Move(9870, b.top, 1215, 495);
    }
    cmdAccept.SetFontBold(true);
    cmdAccept.SetEnabled(false);
    cmdPaymentInfo.SetEnabled(false);

    payments::TabOrder({&txtDate, &txtBillNo, &txtAdjNo, &txtPayor, &txtChecknum, &txtAmount, &cmdAccept,
                        &cmdClearScreen, &cmdPrintScreen, &cmdQuery, &cmdExit, &cmdDate, &cmdPaymentInfo});

    txtDate.LostFocus = [this] { txtDate_LostFocus(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    txtPayor.LostFocus = [this] { txtPayor_LostFocus(); };
    txtChecknum.LostFocus = [this] { txtChecknum_LostFocus(); };
    txtAmount.LostFocus = [this] { txtAmount_LostFocus(); };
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

void frmReceivePayment::Form_Load()
{
    SizeAndCentre(11250, 7950, true);

    std::string district, ward;
    rsDistrict.Open("Select * from tbl_District", gcnDatabase);
    if (!rsDistrict.Eof()) {
        district = rsDistrict["District"].text();
        ward = rsDistrict["Ward"].text();
    }
    rsTwpboro.Open("Select * from tbl_Twpboro where District = ? and Ward = ?", gcnDatabase, {district, ward});
    rsMillfile.Open("Select * from Millfile where District = ? and Ward = ?", gcnDatabase, {district, ward});
    // Without the installation's row every date falls at face and no difference
    // is tolerated.
    discDate_ = vb::Date();
    penDate_ = vb::Date::fromYMD(9999, 12, 31);
    tolerance_ = Currency();
    if (!rsMillfile.Eof()) {
        discDate_ = DateOf(rsMillfile["DiscDate"]).value_or(discDate_);
        penDate_ = DateOf(rsMillfile["PenDate"]).value_or(penDate_);
        tolerance_ = rsMillfile["Tolerance"].money();
    }

    txtDate.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtPayor, &txtChecknum, &txtAmount, &cmdAccept, &cmdPaymentInfo})
        c->SetEnabled(false);
    mbBusy = false;
    bAccepting = false;
    strLastDate.clear();
    strLastPayor.clear();
    strLastChecknum.clear();
    strLastAmount.clear();
    rsMaster.Close();

    txtDate.SetText(payments::TodayText());
    strPeriod = std::string(1, payments::PeriodOf(vb::Date::today(), discDate_, penDate_));
}

void frmReceivePayment::cmdClearScreen_Click()
{
    mbBusy = true;
    for (TextBox *t : {&txtBillNo, &txtAdjNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity, &txtZipCode,
                       &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage,
                       &txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal, &txtSchool, &txtSchool1, &txtTotal,
                       &txtPayor, &txtChecknum, &txtAmount})
        t->SetText("");
    cboState.SetText("");
    cboLandUse.SetText("");
    strLastDate.clear();
    strLastPayor.clear();
    strLastChecknum.clear();
    strLastAmount.clear();
    // Nothing shown: nothing for Accept or Payment Info to act on.
    rsMaster.Close();
    shownPayFlag_.clear();
    shownAdjFlag_.clear();
    shownAdjNo_ = -1;

    txtBillNo.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtDate, &txtChecknum, &txtPayor, &txtAmount, &cmdAccept,
                                                       &cmdPaymentInfo})
        c->SetEnabled(false);
    cmdQuery.SetEnabled(true);
    if (!bAccepting)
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

    rsMaster.Open("Select * from TCMaster where BillNo = ?", gcnDatabase, {billNo});
    if (rsMaster.Eof()) {
        rsMaster.Close();
        MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    const std::string adjFlag = rsMaster["AdjFlag"].text();
    const std::string addrFlag = rsMaster["CAddrFlag"].text();
    const std::string payFlag = rsMaster["PayFlag"].text();
    shownPayFlag_ = payFlag;
    shownAdjFlag_ = adjFlag;
    shownAdjNo_ = -1;

    rsBill = rsMaster;
    ShowBillOnForm();
    if (adjFlag == "A" || addrFlag == "A")
        MsgBox(adjFlag == "A" ? "Original Bill Before Adjustment" : "Original Bill Before Address Change", vbOKOnly,
               kTitle);

    if (adjFlag == "A") {
        rsAdjust.Open("Select * from TCAdjust where BillNo = ? order by BillNo, AdjNo", gcnDatabase, {billNo});
        for (; !rsAdjust.Eof(); rsAdjust.MoveNext()) {
            rsBill = rsAdjust;
            shownAdjNo_ = int(rsAdjust["AdjNo"].toLong());
            ShowBillOnForm();
            MsgBox("Adjustment Encountered", vbOKOnly, kTitle);
        }
        // A flag without rows leaves the bill as billed the current version.
        if (!rsAdjust.Bof())
            rsAdjust.MoveLast();
    }

    if (addrFlag == "A") {
        rsAddress.Open("Select * from TCAddress where BillNo = ? order by BillNo, AddrID", gcnDatabase, {billNo});
        for (; !rsAddress.Eof(); rsAddress.MoveNext()) {
            ShowChangedAddress();
            MsgBox("Address Change Encountered", vbOKOnly, kTitle);
        }
        if (!rsAddress.Bof())
            rsAddress.MoveLast();
    }

    if (payFlag == "X") {
        MsgBox("This Tax Bill Paid Has Been Exonerated", vbOKOnly | vbExclamation, "Enter Bill Number");
        cmdClearScreen_Click();
        return;
    }
    if (school::receive::IsPaidInFull(payFlag)) {
        school::receive::AnnouncePaidInFull(rsReceipt, gcnDatabase, billNo, payFlag, kTitle);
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
    const db::Recordset &b = rsBill;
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
    txtAdjNo.SetText(rsBill == rsAdjust ? b["AdjNo"].text() : std::string());
    ShowAmountsDue();
    mbBusy = false;
}

void frmReceivePayment::ShowChangedAddress()
{
    mbBusy = true;
    school::receive::ShowAddress(rsAddress,
                                 {txtName, txtAddr1, txtAddr2, txtCity, cboState, txtZipCode, txtZipCode2});
    mbBusy = false;
}

void frmReceivePayment::ShowAmountsDue()
{
    const Due due = dueIn(levies(rsBill), strPeriod.empty() ? ' ' : strPeriod[0]);
    curSDiscountDiff = due.SDiscountDiff;
    curSPenaltyDiff = due.SPenaltyDiff;
    curS1DiscountDiff = due.S1DiscountDiff;
    curS1PenaltyDiff = due.S1PenaltyDiff;
    txtSchool.SetText(payments::FormatDue(due.School));
    txtSchool1.SetText(payments::FormatDue(due.School1));
    txtTotal.SetText(payments::FormatDue(due.Total()));
    txtAmount.SetText(payments::FormatDue(due.Total()));
}

void frmReceivePayment::ComputePaymentAmount()
{
    if (!rsMaster.IsOpen() || vb::Trim(txtName.Text()).empty())
        return;
    Currency amount;
    if (vb::Trim(rsMaster["PayFlag"].text()).empty()) {
        const char period = strPeriod.empty() ? ' ' : strPeriod[0];
        if (period == 'D' || period == 'F' || period == 'P')
            amount = dueIn(levies(rsBill), period).Total();
    } else {
        amount = MoneyIn(txtTotal);
    }
    txtAmount.SetText(payments::FormatMoney(amount));
}

void frmReceivePayment::txtDate_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    if (!school::receive::DateTyped(txtDate))
        return;
    strPeriod = std::string(1, payments::PeriodOf(vb::CDate(vb::Variant(txtDate.Text())), discDate_, penDate_));
    if (!txtBillNo.Enabled()) {
        ShowAmountsDue();
        ComputePaymentAmount();
    }
    strLastDate = txtDate.Text();
    txtDate.SetEnabled(false);
}

void frmReceivePayment::cmdDate_Click() { school::receive::ReopenDate(txtDate, mbBusy); }

void frmReceivePayment::txtPayor_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    school::receive::PayorTyped(txtPayor, txtName, strLastPayor);
}

void frmReceivePayment::txtChecknum_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    school::receive::ChecknumTyped(txtChecknum, strLastChecknum);
}

void frmReceivePayment::txtAmount_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    CheckAmount();
}

bool frmReceivePayment::CheckDate() { return school::receive::CheckDate(txtDate); }

bool frmReceivePayment::CheckChecknum() { return school::receive::CheckChecknum(txtChecknum, strLastChecknum); }

bool frmReceivePayment::CheckPayor() { return school::receive::CheckPayor(txtPayor, txtName, strLastPayor); }

bool frmReceivePayment::CheckAmount() { return school::receive::CheckAmount(txtAmount, strLastAmount); }

void frmReceivePayment::cmdAccept_Click()
{
    mbBusy = true;
    // Nothing to accept without a bill shown (the button may outlive the bill).
    if (!rsMaster.IsOpen() || txtBillNo.Enabled()) {
        mbBusy = false;
        return;
    }
    // Every value written is checked here, whether or not its box check ran.
    if (!CheckDate() || !CheckChecknum() || !CheckPayor() || !CheckAmount()) {
        mbBusy = false;
        return;
    }
    // A date typed after "Change Date" and accepted at once: its period, not the
    // one of the date before, decides the amounts and the flag.
    if (txtDate.Text() != strLastDate) {
        const std::string typed = txtAmount.Text();
        strPeriod = std::string(1, payments::PeriodOf(vb::CDate(vb::Variant(txtDate.Text())), discDate_, penDate_));
        ShowAmountsDue();
        txtAmount.SetText(typed);
        strLastDate = txtDate.Text();
        txtDate.SetEnabled(false);
    }

    const Currency difference = *MoneyOf(txtAmount.Text()) - MoneyIn(txtTotal);
    Currency overage, refund;
    if (!school::receive::AcceptDifference(difference, tolerance_, kTitle, overage, refund)) {
        mbBusy = false;
        return;
    }

    std::string receipt;
    if (!Save(overage, refund, receipt)) {
        mbBusy = false;
        return;
    }

    gcurRefund = refund;
    if (refund > Currency()) {
        gstrLastReceiptNum = receipt;
        Instance<frmRefund>().Show(vbModal);
    }
    if (gbQueryTCOpen)
        school::RunLink(school::Queries().RequeryTaxpayers);
    MsgBox("Payment Received", vbOKOnly, kTitle);
    bAccepting = true;
    cmdClearScreen_Click();
    bAccepting = false;
    mbBusy = false;
    txtBillNo.SetFocus();
}

bool frmReceivePayment::Save(Currency overage, Currency refund, std::string &receipt)
{
    const std::string billNo = txtBillNo.Text();
    const std::string adjNo = vb::Trim(txtAdjNo.Text());
    const std::string payFlag = strPeriod;
    try {
        // The flag, the counter and the receipt go together or not at all, and
        // only for the bill as it was shown: still unpaid, same version.
        db::Transaction transaction(gcnDatabase);
        const BillNow now = readBill(gcnDatabase, billNo);
        if (!now.Found || now.PayFlag != shownPayFlag_ || now.AdjFlag != shownAdjFlag_ || now.AdjNo != shownAdjNo_ ||
            now.PayFlag == "X" || school::receive::IsPaidInFull(now.PayFlag))
            throw BillChangedError{};

        gstrSQL = "Update TCMaster set PayFlag = ? where BillNo = ?";
        ExecuteSQL(gstrSQL, {payFlag, billNo});

        const payments::ReceiptNumber number = payments::TakeReceiptNumber(gcnDatabase, vb::Date::today());
        const Levies face = now.Amounts;
        db::Params p;
        for (vb::Variant v : {vb::Variant(txtControl.Text()), vb::Variant(billNo),
                              vb::Variant(adjNo.empty() ? 0 : vb::CInt(vb::Variant(adjNo))), vb::Variant(number.RecNum),
                              vb::Variant(txtName.Text()), vb::Variant(txtMap.Text()), vb::Variant(txtDate.Text())})
            p.push_back(v);
        for (Currency amount : {face.School, curSDiscountDiff, curSPenaltyDiff, face.School1, curS1DiscountDiff,
                                curS1PenaltyDiff, overage, refund})
            p.emplace_back(amount);
        for (vb::Variant v : {vb::Variant(txtPayor.Text()), vb::Variant(txtChecknum.Text()), vb::Variant(payFlag),
                              vb::Variant(std::string(6, ' '))})
            p.push_back(v);
        ExecuteSQL(kInsertReceipt, p);
        transaction.Commit();
        receipt = number.RecNum;
        return true;
    } catch (const BillChangedError &) {
        MsgBox(kBillChanged, vbOKOnly | vbExclamation, kTitle);
        bAccepting = true;
        cmdClearScreen_Click();
        bAccepting = false;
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
    if (rsMaster.IsOpen() && !rsMaster.Eof())
        ShowPaymentInfo(rsMaster);
    mbBusy = false;
}

void frmReceivePayment::cmdQuery_Click()
{
    mbBusy = true;
    school::RunLink(school::Queries().ShowTaxpayerQuery);
    mbBusy = false;
}

void frmReceivePayment::cmdPrintScreen_Click() { PrintScreen(); }

void frmReceivePayment::cmdExit_Click() { ExitForm(); }

} // namespace school_interim
