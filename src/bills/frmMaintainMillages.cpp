#include "frmMaintainMillages.h"

#include "Database.h"
#include "FormLayout.h"
#include "FormSupport.h"
#include "Globals.h"
#include "frmMessage.h"

#include "vb/Runtime.h"

using namespace forms;
using vb::Variant;

namespace {

const char *kTitle = "Maintain Millages";

} // namespace

frmMaintainMillages::frmMaintainMillages() : CommonForm("frmMaintainMillages")
{
    using bills::LabelLeftOf;
    using bills::Put;
    SetMDIChild(true);
    SetCaption(kTitle);

    lblTwpBoro.SetBorderStyle(BorderStyle::FixedSingle);
    lblTwpBoro.SetAlignment(Alignment::Center);
    Put(lblTwpBoro, 1800, 120, 3255, 285);

    struct Head {
        Label &label;
        const char *caption;
        double left;
    };
    Head heads[] = {{lblHeadRealEstate, "Real Estate Millage", 1440}, {lblHeadOccupation, "Occupation Millage", 2520},
                    {lblHeadPerCapita, "Per Capita Millage", 3600},   {lblHeadDiscount, "Discount", 4680},
                    {lblHeadPenalty, "Penalty", 5760}};
    for (Head &h : heads) {
        h.label.SetCaption(h.caption);
        h.label.SetWordWrap(true);
        h.label.SetAlignment(Alignment::Center);
        Put(h.label, h.left, 600, 975, 495);
    }
    struct Rate {
        TextBox &box;
        double left, top, width;
        const char *tip;
    };
    Rate rates[] = {
        {txtCMR, 1440, 1200, 855, "Enter County Real Estate Millage"},
        {txtCMO, 2520, 1200, 855, "Enter County Occupation Millage"},
        {txtCPC, 3600, 1200, 855, "Enter County Per Capita Millage"},
        {txtCD, 4800, 1200, 735, "Enter County Discount"},
        {txtCP, 5880, 1200, 735, "Enter County Penalty"},
        {txtC1MR, 1440, 1560, 855, "Enter County Special Rela Estate Millage"},
        {txtC1TaxName, 3600, 1560, 1455, "Enter County Special Tax Name"},
        {txtTMR, 1440, 1920, 855, "Enter Township/Borough Rela Estate Millage"},
        {txtTMO, 2520, 1920, 855, "Enter Township/Borough Occupation Millage"},
        {txtTPC, 3600, 1920, 855, "Enter Township/Borough Per Capita Millage"},
        {txtTD, 4800, 1920, 735, "Enter Township/Borough Discount"},
        {txtTP, 5880, 1920, 735, "Enter Township/Borough Penalty"},
    };
    for (Rate &r : rates) {
        Put(r.box, r.left, r.top, r.width, 285);
        r.box.SetToolTipText(r.tip);
    }
    txtC1TaxName.SetMaxLength(10);
    LabelLeftOf(lblCountyRow, "County:", txtCMR, 1335);
    LabelLeftOf(lblCountySpecRow, "County Spec.:", txtC1MR, 1335);
    LabelLeftOf(lblC1TaxName, "Tax Name:", txtC1TaxName, 975);
    LabelLeftOf(lblTwpRow, "Twp/Boro:", txtTMR, 1335);

    TextBox *lines[] = {&txtLine1, &txtLine2, &txtLine3, &txtLine4, &txtLine5, &txtLine6, &txtLine7};
    TextBox *dates[] = {&txtMailDate, &txtDiscDate, &txtFaceDate1, &txtFaceDate2, &txtPenDate, &txtLastDate,
                        &txtTaxDate};
    Label *dateLabels[] = {&lblMailDate, &lblDiscDate, &lblFaceDate1, &lblFaceDate2, &lblPenDate, &lblLastDate,
                           &lblTaxDate};
    const char *dateCaptions[] = {"Mail Date:",    "Discount Date:", "First Face Date:", "Last Face Date:",
                                  "Penalty Date:", "Last Tax Date:", "Tax Claim Date:"};
    const char *dateTips[] = {"Enter Billing Date", "Enter Discount Date", "Enter First Face Date",
                              "Enter Last Face Date", "Enter Penalty Date", "", "Enter Tax ClaimDdate"};
    for (int i = 0; i < 7; ++i) {
        double top = 3120 + 360 * i;
        Put(*lines[i], 1440, top, 3015, 285);
        lines[i]->SetMaxLength(50);
        lines[i]->SetToolTipText("Enter Line " + std::to_string(i + 1) + " Info");
        LabelLeftOf(lblLine(i + 1), "Line " + std::to_string(i + 1) + ":", *lines[i], 1095);
        Put(*dates[i], 5880, top, 975, 285);
        dates[i]->SetToolTipText(dateTips[i]);
        LabelLeftOf(*dateLabels[i], dateCaptions[i], *dates[i], 1335);
    }
    Put(txtPLine1, 1440, 5760, 3015, 285);
    txtPLine1.SetMaxLength(50);
    txtPLine1.SetToolTipText("Enter Print Line 1 Info");
    LabelLeftOf(lblPLine1, "Print Line 1:", txtPLine1, 1095);
    Put(txtPLine2, 1440, 6120, 3015, 285);
    txtPLine2.SetMaxLength(50);
    txtPLine2.SetToolTipText("Enter Print Line2 Info");
    LabelLeftOf(lblPLine2, "Print Line 2:", txtPLine2, 1095);
    for (Control *c : std::initializer_list<Control *>{&txtPLine1, &txtPLine2, &lblPLine1, &lblPLine2})
        c->SetVisible(false);
    Put(txtTolerance, 5880, 6000, 975, 285);
    txtTolerance.SetToolTipText("Enter Tolerance Amount");
    LabelLeftOf(lblTolerance, "Tolerance:", txtTolerance, 1335);

    struct Button {
        CommandButton &button;
        const char *caption;
        double top;
        const char *tip;
    };
    Button buttons[] = {{cmdClearScreen, "&Clear Screen", 600, "Clear Screen"},
                        {cmdAccept, "&Accept", 1080, "Accept Data"},
                        {cmdPrintScreen, "&Print Screen", 2040, ""},
                        {cmdExit, "E&xit", 2640, "Exit"}};
    for (Button &b : buttons) {
        b.button.SetCaption(b.caption);
        b.button.SetToolTipText(b.tip);
        Put(b.button, 6840, b.top, 1095, 375);
    }

    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    txtTolerance.LostFocus = [this] { txtTolerance_LostFocus(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmMaintainMillages::Form_Load()
{
    SizeAndCentre(8205, 6930);
    frmMessage &wait = Instance<frmMessage>();
    wait.Show();
    wait.Refresh();

    mrsDistrict.Open("Select * from tbl_District", gcnDatabase);
    std::string district = mrsDistrict.Eof() ? "" : mrsDistrict["District"].text();
    std::string ward = mrsDistrict.Eof() ? "" : mrsDistrict["Ward"].text();
    db::Recordset rs;
    rs.Open("Select TwpBoro from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {district, ward});
    lblTwpBoro.SetCaption(rs.Eof() ? "" : vb::Trim(rs["Twpboro"].text()));

    struct Fill {
        TextBox &box;
        const char *column;
    };
    rs.Open("Select * from Millfile where District = '00' and Ward = '0'", gcnDatabase);
    if (!rs.Eof())
        for (Fill f : {Fill{txtCMR, "SMR"}, Fill{txtCMO, "SMO"}, Fill{txtCPC, "SPC"}, Fill{txtCD, "SD"},
                       Fill{txtCP, "SP"}, Fill{txtC1MR, "S1MR"}, Fill{txtC1TaxName, "S1TaxName"}})
            f.box.SetText(bills::Trimmed(rs, f.column));
    rs.Open("Select * from Millfile where District = ? and Ward = ?", gcnDatabase, {district, ward});
    if (!rs.Eof())
        for (Fill f : {Fill{txtTMR, "TMR"},           Fill{txtTMO, "TMO"},          Fill{txtTPC, "TPC"},
                       Fill{txtTD, "TD"},             Fill{txtTP, "TP"},            Fill{txtLine1, "Line1"},
                       Fill{txtLine2, "Line2"},       Fill{txtLine3, "Line3"},      Fill{txtLine4, "Line4"},
                       Fill{txtLine5, "Line5"},       Fill{txtLine6, "Line6"},      Fill{txtLine7, "Line7"},
                       Fill{txtPLine1, "PLine1"},     Fill{txtPLine2, "PLine2"},    Fill{txtMailDate, "MailDate"},
                       Fill{txtDiscDate, "DiscDate"}, Fill{txtFaceDate1, "FaceDate1"}, Fill{txtFaceDate2, "FaceDate2"},
                       Fill{txtPenDate, "PenDate"},   Fill{txtLastDate, "LastDate"}, Fill{txtTaxDate, "TaxDate"},
                       Fill{txtTolerance, "Tolerance"}})
            f.box.SetText(bills::Trimmed(rs, f.column));
    rs.Close();
    wait.Unload();
}

void frmMaintainMillages::Form_Unload() { mrsDistrict.Close(); }

void frmMaintainMillages::txtTolerance_LostFocus()
{
    if (txtTolerance.Text().empty() || vb::IsNumeric(Variant(txtTolerance.Text())))
        return;
    MsgBox("Tolerance Must Be Numeric", vbOKOnly | vbExclamation, "Enter Tolerance");
    txtTolerance.SetFocus();
}

void frmMaintainMillages::cmdAccept_Click()
{
    mbBusy = true;
    frmMessage &wait = Instance<frmMessage>();
    wait.Show();
    wait.lblMessage.SetCaption(kSavingDataMessage);
    wait.Refresh();
    auto refuse = [&](const std::string &message, const std::string &title, TextBox &box) {
        wait.Unload();
        MsgBox(message, vbOKOnly | vbExclamation, title);
        box.SetFocus();
        mbBusy = false;
    };

    struct DateBox {
        TextBox &box;
        const char *message;
    };
    DateBox dates[] = {{txtMailDate, "Mail Date Must Be A Valid Date"},
                       {txtDiscDate, "Discount Date Must Be A Valid Date"},
                       {txtFaceDate1, "First Face Date Must Be A Valid Date"},
                       {txtFaceDate2, "Last Face Date Must Be A Valid Date"},
                       {txtPenDate, "Penalty Date Must Be A Valid Date"},
                       {txtLastDate, "Last Tax Date Must Be A Valid Date"},
                       {txtTaxDate, "Tax Claim Date Must Be A Valid Date"}};
    db::Params dateValues;
    for (DateBox &d : dates) {
        if (!vb::IsDate(Variant(d.box.Text())))
            return refuse(d.message, "Enter Millage Dates", d.box);
        dateValues.push_back(vb::CDate(Variant(d.box.Text())));
    }

    // Every rate stands as a number in its statement: a blank one is 0, in both rows.
    struct RateBox {
        TextBox &box;
        const char *name;
    };
    RateBox rates[] = {{txtCMR, "County Real Estate Millage"},
                       {txtCMO, "County Occupation Millage"},
                       {txtCPC, "County Per Capita Millage"},
                       {txtCD, "County Discount"},
                       {txtCP, "County Penalty"},
                       {txtC1MR, "County Special Real Estate Millage"},
                       {txtTMR, "Township/Borough Real Estate Millage"},
                       {txtTMO, "Township/Borough Occupation Millage"},
                       {txtTPC, "Township/Borough Per Capita Millage"},
                       {txtTD, "Township/Borough Discount"},
                       {txtTP, "Township/Borough Penalty"}};
    for (RateBox &r : rates)
        if (vb::Trim(r.box.Text()).empty())
            r.box.SetText("0");
    if (vb::Trim(txtTolerance.Text()).empty())
        txtTolerance.SetText("0");
    std::vector<double> rateValues;
    for (RateBox &r : rates) {
        Variant v{r.box.Text()};
        if (!vb::IsNumeric(v))
            return refuse(std::string(r.name) + " Must Be Numeric", "Enter Millages", r.box);
        rateValues.push_back(vb::CDbl(v));
    }
    std::optional<vb::Currency> tolerance = bills::MoneyOf(txtTolerance.Text());
    if (!tolerance)
        return refuse("Tolerance Must Be Numeric", "Enter Tolerance", txtTolerance);

    std::string district = mrsDistrict.Eof() ? "" : mrsDistrict["District"].text();
    std::string ward = mrsDistrict.Eof() ? "" : mrsDistrict["Ward"].text();
    std::string failure;
    try {
        db::Transaction tx(gcnDatabase);
        gstrSQL = "Update Millfile Set SMR = ?, SMO = ?, SPC = ?, SD = ?, SP = ?, S1MR = ?, S1TaxName = ?, "
                  "MailDate = ?, DiscDate = ?, FaceDate1 = ?, FaceDate2 = ?, PenDate = ?, LastDate = ?, TaxDate = ? "
                  "Where District = '00' and Ward = '0'";
        db::Params county{rateValues[0], rateValues[1], rateValues[2], rateValues[3],
                          rateValues[4], rateValues[5], txtC1TaxName.Text()};
        county.insert(county.end(), dateValues.begin(), dateValues.end());
        ExecuteSQL(gstrSQL, county);
        gstrSQL = "Update Millfile Set TMR = ?, TMO = ?, TPC = ?, TD = ?, TP = ?, Line1 = ?, Line2 = ?, Line3 = ?, "
                  "Line4 = ?, Line5 = ?, Line6 = ?, Line7 = ?, MailDate = ?, DiscDate = ?, FaceDate1 = ?, "
                  "FaceDate2 = ?, PenDate = ?, LastDate = ?, TaxDate = ?, PLine1 = ?, PLine2 = ?, Tolerance = ? "
                  "Where District = ? and Ward = ?";
        db::Params local{rateValues[6],    rateValues[7],    rateValues[8],    rateValues[9],    rateValues[10],
                         txtLine1.Text(), txtLine2.Text(), txtLine3.Text(), txtLine4.Text(), txtLine5.Text(),
                         txtLine6.Text(), txtLine7.Text()};
        local.insert(local.end(), dateValues.begin(), dateValues.end());
        for (Variant v : {Variant(txtPLine1.Text()), Variant(txtPLine2.Text()), Variant(*tolerance), Variant(district),
                          Variant(ward)})
            local.push_back(v);
        ExecuteSQL(gstrSQL, local);
        tx.Commit();
    } catch (const vb::Error &e) {
        failure = e.description();
    }
    wait.lblMessage.SetCaption(kSearchingMessage);
    wait.Unload();
    if (!failure.empty()) {
        MsgBox("The millages were not saved.\r\n" + failure, vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }
    MsgBox("Record Changed", vbOKOnly, kTitle);
    cmdClearScreen_Click();
    mbBusy = false;
    Unload();
}

void frmMaintainMillages::cmdClearScreen_Click()
{
    lblTwpBoro.SetCaption("");
    for (Control *c : Controls())
        if (c->Kind() == ControlKind::TextBox)
            static_cast<TextBox *>(c)->SetText("");
    txtCMR.SetFocus();
}

void frmMaintainMillages::cmdExit_Click() { ExitForm(); }

void frmMaintainMillages::cmdPrintScreen_Click() { PrintScreen(); }
