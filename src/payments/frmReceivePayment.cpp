#include "frmReceivePayment.h"

#include "PaymentForms.h"
#include "ReceiptNumber.h"
#include "frmRefund.h"

#include "Database.h"
#include "Globals.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <optional>

#include "queries/frmQueryTC.h"

using namespace forms;
using payments::kBodies;
using vb::Currency;

namespace {

constexpr const char *kTitle = "Receive Payment";
constexpr const char *kNotApplied = "Payment NOT applied.";
constexpr const char *kBillChanged =
    "This bill was paid, exonerated or adjusted after it was looked up. Payment NOT applied.";
constexpr const char *kAmountsChanged =
    "The amounts due have changed for the date received. Check the amount and accept again.";

bool isPaidFlag(const std::string &flag) { return flag == "D" || flag == "F" || flag == "P"; }

// The amount box as money: nullopt when it is no number (or none that fits).
std::optional<Currency> amountOf(const std::string &text)
{
    if (!vb::IsNumeric(vb::Variant(text)))
        return std::nullopt;
    try {
        return vb::CCur(vb::Variant(text));
    } catch (const vb::Error &) {
        return std::nullopt;
    }
}

// The bill as it stands in the database now: its flags and its current version.
struct BillState {
    bool found = false;
    std::string payFlag, adjFlag;
    int adjNo = -1; // AdjNo of the last TCAdjust row; -1 for the bill as billed
    payments::BillAmounts amounts;
};

BillState readBillState(db::Connection &c, const std::string &billNo)
{
    BillState s;
    db::Recordset rs;
    rs.Open("Select * from TCMaster where BillNo = ?", c, {billNo});
    if (rs.Eof())
        return s;
    s.found = true;
    s.payFlag = rs["PayFlag"].text();
    s.adjFlag = rs["AdjFlag"].text();
    s.amounts = payments::ReadBillAmounts(rs);
    if (s.adjFlag == "A") {
        rs.Open("Select Top 1 * from TCAdjust where BillNo = ? order by AdjNo desc", c, {billNo});
        if (!rs.Eof()) {
            s.adjNo = int(rs["AdjNo"].toLong());
            s.amounts = payments::ReadBillAmounts(rs);
        }
    }
    rs.Close();
    return s;
}

struct BillChangedError {};

const char *kInsertReceipt =
    "Insert into TCReceipt (Control, BillNo, AdjNo, Recnum, Name, Map, RDate, "
    "County, DCounty, PCounty, C1Face, DC1Face, PC1Face, C2Face, DC2Face, PC2Face, Twp, DTwp, PTwp, "
    "S1Face, DS1Face, PS1Face, S2Face, DS2Face, PS2Face, S3Face, DS3Face, PS3Face, "
    "Overage, Refund, Payor, Checknum, PayFlag, DisbNum) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace

frmReceivePayment::frmReceivePayment() : CommonForm("frmReceivePayment")
{
    using payments::CaptionBefore;
    SetMDIChild(true);
    SetCaption("Receive Full Payment");
    SetWidth(9765);
    SetHeight(8355);

    // Top line.
    txtDate.Move(1560, 120, 1095, 285);
    txtDate.SetMaxLength(10);
    txtDate.SetToolTipText("Enter Payment Date");
    txtDate.SetEnabled(false);
    CaptionBefore(lblDate, "Date Received:", 1560, 120);
    cmdDate.SetCaption("Change Date");
    cmdDate.Move(2880, 120, 1335, 375);
    txtBillNo.Move(6000, 120, 615, 285);
    txtBillNo.SetMaxLength(5);
    CaptionBefore(lblBillNo, "Bill #:", 6000, 120, 735);
    txtAdjNo.Move(7680, 120, 375, 285);
    txtAdjNo.SetMaxLength(2);
    txtAdjNo.SetEnabled(false);
    CaptionBefore(lblAdjNo, "Adj #:", 7680, 120, 615);

    struct Button {
        CommandButton &button;
        const char *caption;
        double left, top, width;
    };
    for (const Button &b : {Button{cmdExit, "E&xit", 8280, 3960, 1095}, Button{cmdQuery, "&Query", 8280, 4560, 1095},
                            Button{cmdPaymentInfo, "Payment &Info", 8040, 5400, 1455},
                            Button{cmdAccept, "&Accept", 8280, 6120, 1095},
                            Button{cmdClearScreen, "Clea&r Screen", 480, 4560, 1095},
                            Button{cmdPrintScreen, "&Print Screen", 480, 5160, 1095}}) {
        b.button.SetCaption(b.caption);
        b.button.Move(b.left, b.top, b.width, 375);
    }
    cmdPaymentInfo.SetEnabled(false);
    cmdAccept.SetEnabled(false);

    // Property description: display only.
    fraAddress.SetCaption("Property Description");
    fraAddress.Move(120, 600, 9375, 3135);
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
        {&txtAssLand, lblAssLand, "Assessed Land:", 2520, 2640, 1215, 10},
        {&txtAssImpr, lblAssImpr, "Assessed Impr.:", 5280, 2640, 1215, 10},
        {&txtAssTotal, lblAssTotal, "Assessed Total:", 7920, 2640, 1215, 12},
    };
    for (const Shown &s : shown) {
        s.box->Move(s.left, s.top, s.width, 285);
        s.box->SetMaxLength(s.length);
        s.box->SetEnabled(false);
        s.box->SetFontBold(true);
        CaptionBefore(s.label, s.caption, s.left, s.top, 1095);
    }
    // "Map #:" is the one caption aligned left.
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

    // Amounts due: display only, right-aligned; the levy boxes show where the
    // installation has the levy.
    fraAmounts.Move(1800, 3840, 6135, 2805);
    fraAmounts.SetEnabled(false);
    struct Amount {
        TextBox &box;
        Label &label;
        const char *caption;
        double left, top;
        bool visible;
    };
    const Amount amounts[] = {
        {txtCounty, lblCounty, "County:", 1080, 360, true},
        {txtC1Face, lblC1Face, "Debt:", 1080, 720, false},
        {txtC2Face, lblC2Face, "Special 1:", 1080, 1080, false},
        {txtCTotal, lblCTotal, "Tot County:", 1080, 1920, true},
        {txtTwp, lblTwp, "Twp/Boro:", 4080, 360, true},
        {txtSpecFace(1), lblSpecFace(1), "Special 1:", 4080, 720, false},
        {txtSpecFace(2), lblSpecFace(2), "Special 2:", 4080, 1080, false},
        {txtSpecFace(3), lblSpecFace(3), "Special 3:", 4080, 1440, false},
        {txtTTotal, lblTTotal, "Tot Twp:", 4080, 1920, true},
        {txtTotal, lblTotal, "Total:", 2520, 2400, true},
    };
    for (const Amount &a : amounts) {
        a.box.Move(a.left, a.top, 1575, 285);
        a.box.SetAlignment(Alignment::RightJustify);
        a.box.SetEnabled(false);
        a.box.SetVisible(a.visible);
        CaptionBefore(a.label, a.caption, a.left, a.top, 975);
        a.label.SetVisible(a.visible);
    }
    for (TextBox *t : {&txtCTotal, &txtTTotal, &txtTotal})
        t->SetLocked(true);

    fraPaymentInfo.SetCaption("Payment &Information");
    fraPaymentInfo.Move(120, 6720, 9375, 975);
    fraPaymentInfo.SetFontBold(true);
    txtPayor.Move(960, 360, 3255, 285);
    txtPayor.SetMaxLength(30);
    txtPayor.SetToolTipText("Enter Payor or \"O\" for Owner");
    CaptionBefore(lblPayor, "Payor:", 960, 360, 735);
    txtChecknum.Move(5520, 360, 1215, 285);
    txtChecknum.SetMaxLength(10);
    txtChecknum.SetToolTipText("Enter Check Number or \"C\" for Cash");
    CaptionBefore(lblChecknum, "Check #/ Cash:", 5520, 360, 1215);
    txtAmount.Move(7680, 360, 1455, 285);
    txtAmount.SetAlignment(Alignment::RightJustify);
    txtAmount.SetToolTipText("Enter Payment Amount");
    CaptionBefore(lblAmount, "Amount:", 7680, 360, 735);
    for (TextBox *t : {&txtPayor, &txtChecknum, &txtAmount})
        t->SetEnabled(false);

    payments::TabOrder({&txtDate, &txtBillNo, &txtAdjNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity,
                        &cboState, &txtZipCode, &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook,
                        &txtDeedPage, &cboLandUse, &txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal, &txtCounty,
                        &txtC1Face, &txtC2Face, &txtCTotal, &txtTwp, &txtSpecFace(1), &txtSpecFace(2),
                        &txtSpecFace(3), &txtTTotal, &txtTotal, &txtPayor, &txtChecknum, &txtAmount, &cmdAccept,
                        &cmdClearScreen, &cmdPrintScreen, &cmdQuery, &cmdExit, &cmdDate, &cmdPaymentInfo});

    txtDate.LostFocus = [this] { txtDate_LostFocus(); };
    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    txtPayor.LostFocus = [this] { txtPayor_LostFocus(); };
    txtChecknum.LostFocus = [this] { txtChecknum_LostFocus(); };
    txtAmount.LostFocus = [this] { txtAmount_LostFocus(); };
    cmdDate.Click = [this] { cmdDate_Click(); };
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    // "Payment &Info" has no action in the county editions, and no mouse-down.
    cmdPaymentInfo.MouseDown = [](int, int, double, double) {};
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmReceivePayment::Form_Load()
{
    SizeAndCentre(9765, 8355, true);

    rsDistrict.Open("Select * from tbl_District", gcnDatabase);
    payments::LevyLabels levies = payments::ReadLevyLabels(gcnDatabase);
    if (levies.C1Visible) {
        lblC1Face.SetCaption(levies.C1Caption);
        lblC1Face.SetVisible(true);
        txtC1Face.SetVisible(true);
    }
    if (levies.C2Visible) {
        lblC2Face.SetCaption(levies.C2Caption);
        lblC2Face.SetVisible(true);
        txtC2Face.SetVisible(true);
    }
    rsMillfile.Open("Select * from Millfile where District+Ward = ?", gcnDatabase, {levies.District + levies.Ward});
    rsTwpboro.Open("Select * from tbl_Twpboro where District = ? and Ward = ?", gcnDatabase,
                   {levies.District, levies.Ward});
    lblTwp.SetCaption(levies.TwpCaption);
    rsSpectax.Open("Select * from Spectax where District = ? and Ward = ? order by TaxKey", gcnDatabase,
                   {levies.District, levies.Ward});
    for (int n = 1; n <= levies.SpecCount; ++n) {
        lblSpecFace(n).SetCaption(levies.SpecCaptions[n - 1]);
        lblSpecFace(n).SetVisible(true);
        txtSpecFace(n).SetVisible(true);
    }
    // Without the installation's row every date falls in the face period and no
    // difference is tolerated.
    if (!rsMillfile.Eof()) {
        discDate_ = rsMillfile["DiscDate"].isNull() ? vb::Date() : rsMillfile["DiscDate"].toDate();
        penDate_ = rsMillfile["PenDate"].isNull() ? vb::Date::fromYMD(9999, 12, 31) : rsMillfile["PenDate"].toDate();
        tolerance_ = rsMillfile["Tolerance"].money();
    } else {
        discDate_ = vb::Date();
        penDate_ = vb::Date::fromYMD(9999, 12, 31);
        tolerance_ = Currency();
    }

    txtDate.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtPayor, &txtChecknum, &txtAmount, &cmdAccept, &cmdPaymentInfo})
        c->SetEnabled(false);
    mbBusy = false;
    mbAccepting = false;
    rememberedDate_.clear();
    rememberedPayor_.clear();
    rememberedChecknum_.clear();
    rememberedAmount_.clear();
    shownAdjFlag_.clear();
    shownAdjNo_ = -1;

    txtDate.SetText(payments::TodayText());
    SetPeriodFor(vb::Date::today());
}

void frmReceivePayment::SetPeriodFor(const vb::Date &received)
{
    periodCode_ = payments::PeriodOf(received, discDate_, penDate_);
}

void frmReceivePayment::cmdClearScreen_Click()
{
    mbBusy = true;
    for (TextBox *t : {&txtBillNo, &txtAdjNo, &txtControl, &txtName, &txtAddr1, &txtAddr2, &txtCity}) t->SetText("");
    cboState.SetText("");
    for (TextBox *t : {&txtZipCode, &txtZipCode2, &txtMap, &txtDesc1, &txtDesc2, &txtDesc3, &txtDeedBook, &txtDeedPage})
        t->SetText("");
    cboLandUse.SetText("");
    for (TextBox *t : {&txtAcreage, &txtAssLand, &txtAssImpr, &txtAssTotal, &txtCounty, &txtC1Face, &txtC2Face, &txtTwp,
                       &txtSpecFace(1), &txtSpecFace(2), &txtSpecFace(3), &txtCTotal, &txtTTotal, &txtTotal, &txtPayor,
                       &txtChecknum, &txtAmount})
        t->SetText("");
    rememberedDate_.clear();
    rememberedPayor_.clear();
    rememberedChecknum_.clear();
    rememberedAmount_.clear();
    shownAdjFlag_.clear();
    shownAdjNo_ = -1;
    txtBillNo.SetEnabled(true);
    cmdQuery.SetEnabled(true);
    for (Control *c : std::initializer_list<Control *>{&txtDate, &txtChecknum, &txtPayor, &txtAmount, &cmdAccept,
                                                       &cmdPaymentInfo})
        c->SetEnabled(false);
    if (!mbAccepting)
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
        MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    rsBill = rsMaster;
    shownAdjNo_ = -1;
    ShowBillOnForm();

    const std::string adjFlag = rsMaster["AdjFlag"].text();
    const std::string addrFlag = rsMaster["CAddrFlag"].text();
    const std::string payFlag = rsMaster["PayFlag"].text();
    shownAdjFlag_ = adjFlag;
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
    } else if (!isPaidFlag(payFlag)) {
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
        return;
    } else {
        rsReceipt.Open("Select * from TCReceipt where BillNo = ? order by BillNo, RecNum", gcnDatabase, {billNo});
        std::string payor, recNum, checkNum;
        Currency paid;
        if (!rsReceipt.Eof()) {
            rsReceipt.MoveLast();
            payor = rsReceipt["Payor"].text();
            recNum = rsReceipt["RecNum"].text();
            checkNum = rsReceipt["CheckNum"].text();
            for (const payments::BodyColumns &b : payments::kBodyColumns)
                paid += rsReceipt[b.face].money() + rsReceipt[b.discount].money() + rsReceipt[b.penalty].money();
        }
        const char *period = payFlag == "D" ? "Discount" : payFlag == "F" ? "Face" : "Penalty";
        MsgBox(std::string("Bill Paid In Full at ") + period + " by " + payor + " - Receipt # " + recNum +
                   " - Check # " + checkNum + "\n\r\n\r" + " Amount Paid " + payments::FormatDue(paid),
               vbOKOnly | vbExclamation, kTitle);
    }
    cmdClearScreen_Click();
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
    txtAssLand.SetText(land.text());
    txtAssImpr.SetText(impr.text());
    auto whole = [](const vb::Variant &v) { return v.isNull() || v.isEmpty() ? int64_t(0) : v.toLong(); };
    txtAssTotal.SetText(std::to_string(whole(land) + whole(impr)));
    if (rsBill == rsAdjust)
        txtAdjNo.SetText(b["AdjNo"].text());
    ShowAmountsDue();
    mbBusy = false;
}

void frmReceivePayment::ShowChangedAddress()
{
    mbBusy = true;
    txtName.SetText(vb::Trim(rsAddress["Name"].text()));
    txtAddr1.SetText(vb::Trim(rsAddress["Addr1"].text()));
    txtAddr2.SetText(vb::Trim(rsAddress["Addr2"].text()));
    txtCity.SetText(vb::Trim(rsAddress["City"].text()));
    cboState.SetText(vb::Trim(rsAddress["State"].text()));
    txtZipCode.SetText(vb::Trim(rsAddress["ZipCode"].text()));
    txtZipCode2.SetText(vb::Trim(rsAddress["ZipCode2"].text()));
    mbBusy = false;
}

void frmReceivePayment::ShowAmounts(const payments::AmountsDue &due)
{
    TextBox *boxes[kBodies] = {&txtCounty, &txtC1Face, &txtC2Face, &txtTwp, &txtSpecFace(1), &txtSpecFace(2),
                               &txtSpecFace(3)};
    for (int i = 0; i < kBodies; ++i)
        boxes[i]->SetText(payments::FormatDue(due.due[i]));
    txtCTotal.SetText(payments::FormatDue(due.countyTotal));
    txtTTotal.SetText(payments::FormatDue(due.townshipTotal));
    txtTotal.SetText(payments::FormatDue(due.total));
}

void frmReceivePayment::ShowAmountsDue()
{
    bill_ = payments::ReadBillAmounts(rsBill);
    due_ = payments::ComputeAmountsDue(bill_, periodCode_);
    ShowAmounts(due_);
    txtAmount.SetText(txtTotal.Text());
}

void frmReceivePayment::txtDate_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    if (!vb::IsDate(vb::Variant(txtDate.Text()))) {
        MsgBox("Invalid Date Received", vbOKOnly | vbExclamation, "Enter Date Received");
        txtDate.SetFocus();
        return;
    }
    SetPeriodFor(vb::CDate(vb::Variant(txtDate.Text())));
    if (!txtBillNo.Enabled())
        ShowAmountsDue();
    rememberedDate_ = txtDate.Text();
    txtDate.SetEnabled(false);
}

void frmReceivePayment::cmdDate_Click()
{
    mbBusy = true;
    txtDate.SetEnabled(true);
    txtDate.SetFocus();
    mbBusy = false;
}

void frmReceivePayment::txtPayor_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    if (vb::Trim(txtPayor.Text()) == "O")
        txtPayor.SetText(vb::Trim(txtName.Text()));
    rememberedPayor_ = txtPayor.Text();
}

void frmReceivePayment::txtChecknum_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    if (vb::Trim(txtChecknum.Text()) == "C")
        txtChecknum.SetText("CASH");
    rememberedChecknum_ = txtChecknum.Text();
}

void frmReceivePayment::txtAmount_LostFocus()
{
    if (gbFromQuery || mbBusy)
        return;
    CheckAmount();
}

bool frmReceivePayment::CheckDate()
{
    if (vb::IsDate(vb::Variant(txtDate.Text())))
        return true;
    MsgBox("Invalid Date Received", vbOKOnly | vbExclamation, "Enter Date Received");
    txtDate.SetEnabled(true);
    txtDate.SetFocus();
    return false;
}

bool frmReceivePayment::CheckChecknum()
{
    if (!payments::CheckChecknum(txtChecknum))
        return false;
    rememberedChecknum_ = txtChecknum.Text();
    return true;
}

bool frmReceivePayment::CheckPayor()
{
    if (!payments::CheckPayor(txtPayor, txtName))
        return false;
    rememberedPayor_ = txtPayor.Text();
    return true;
}

bool frmReceivePayment::CheckAmount()
{
    if (!payments::CheckAmount(txtAmount))
        return false;
    rememberedAmount_ = txtAmount.Text();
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

    // The bill as it is now, for the date now in the box.
    BillState state;
    try {
        state = readBillState(gcnDatabase, billNo);
    } catch (const vb::Error &e) {
        MsgBox("The payment was not saved.\r\n" + e.description(), vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }
    if (!state.found || isPaidFlag(state.payFlag) || state.payFlag == "X" || state.adjFlag != shownAdjFlag_ ||
        state.adjNo != shownAdjNo_) {
        MsgBox(kBillChanged, vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    const char period = payments::PeriodOf(vb::CDate(vb::Variant(txtDate.Text())), discDate_, penDate_);
    const payments::AmountsDue due = payments::ComputeAmountsDue(state.amounts, period);
    const Currency shownTotal = amountOf(txtTotal.Text()).value_or(Currency());
    periodCode_ = period;
    if (due.total != shownTotal) {
        // Show what is due now and let the collector decide again on the amount typed.
        bill_ = state.amounts;
        due_ = due;
        ShowAmounts(due);
        rememberedDate_ = txtDate.Text();
        txtDate.SetEnabled(false);
        MsgBox(kAmountsChanged, vbOKOnly | vbExclamation, kTitle);
        mbBusy = false;
        txtAmount.SetFocus();
        return;
    }
    bill_ = state.amounts;
    due_ = due;

    const Currency difference = *amountOf(txtAmount.Text()) - due.total;
    const payments::ToleranceOutcome outcome = payments::DecideTolerance(difference, tolerance_);
    Currency overage, refund;
    switch (outcome) {
    case payments::ToleranceOutcome::OutOfRange:
        MsgBox(payments::OutOfToleranceMessage(tolerance_), vbOKOnly | vbExclamation, kTitle);
        mbBusy = false;
        return;
    case payments::ToleranceOutcome::Exact:
        break;
    default:
        if (MsgBox(payments::ToleranceQuestion(outcome, difference), vbYesNo, payments::ToleranceTitle(outcome)) !=
            vbYes) {
            MsgBox(kNotApplied, vbOKOnly | vbExclamation, kTitle);
            mbBusy = false;
            return;
        }
        (outcome == payments::ToleranceOutcome::Refund ? refund : overage) = difference;
    }

    std::string receipt;
    if (!Save(due, overage, refund, receipt)) {
        mbBusy = false;
        return;
    }

    if (refund > Currency()) {
        gstrLastReceiptNum = receipt;
        Instance<frmRefund>().Show(vbModal);
    }
    if (gbQueryTCOpen)
        Instance<frmQueryTC>().Query_ReQuery();
    MsgBox("Payment Received", vbOKOnly, kTitle);
    mbAccepting = true;
    cmdClearScreen_Click();
    mbAccepting = false;
    mbBusy = false;
    txtBillNo.SetFocus();
}

bool frmReceivePayment::Save(const payments::AmountsDue &due, Currency overage, Currency refund, std::string &receipt)
{
    const std::string billNo = txtBillNo.Text();
    const std::string adjNo = vb::Trim(txtAdjNo.Text());
    try {
        // The flag, the counter and the receipt go together or not at all.
        db::Transaction transaction(gcnDatabase);
        BillState now = readBillState(gcnDatabase, billNo);
        if (!now.found || isPaidFlag(now.payFlag) || now.payFlag == "X" || now.adjNo != shownAdjNo_)
            throw BillChangedError{};
        ExecuteSQL("Update TCMaster set PayFlag = ? where BillNo = ?", {std::string(1, periodCode_), billNo});
        payments::ReceiptNumber number = payments::TakeReceiptNumber(gcnDatabase, vb::Date::today());
        db::Params p = {txtControl.Text(),
                        billNo,
                        adjNo.empty() ? 0 : vb::CInt(vb::Variant(adjNo)),
                        number.RecNum,
                        txtName.Text(),
                        txtMap.Text(),
                        txtDate.Text()};
        for (int i = 0; i < kBodies; ++i) {
            p.push_back(bill_.face[i]);
            p.push_back(due.discountDifference[i]);
            p.push_back(due.penaltyDifference[i]);
        }
        for (vb::Variant v : {vb::Variant(overage), vb::Variant(refund), vb::Variant(txtPayor.Text()),
                              vb::Variant(txtChecknum.Text()), vb::Variant(std::string(1, periodCode_)),
                              vb::Variant(std::string(6, ' '))})
            p.push_back(v);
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

void frmReceivePayment::cmdQuery_Click()
{
    mbBusy = true;
    frmQueryTC &query = Instance<frmQueryTC>();
    query.Show();
    query.Refresh();
    query.SetFocus();
    mbBusy = false;
}

void frmReceivePayment::cmdPrintScreen_Click() { PrintScreen(); }

void frmReceivePayment::cmdExit_Click() { ExitForm(); }
