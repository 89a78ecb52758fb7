#include "frmMaintainMillages.h"

#include "Database.h"
#include "FormLayout.h"
#include "FormSupport.h"
#include "Globals.h"
#include "frmMessage.h"

#include "vb/Runtime.h"

using namespace forms;
using vb::Variant;

namespace school_interim {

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
        Put(h.label, h.left, 540, 975, 495);
    }
    struct Rate {
        TextBox &box;
        double left, top, width;
    };
    Rate rates[] = {{txtSMR, 1440, 1080, 855},      {txtSMO, 2520, 1080, 855}, {txtSPC, 3600, 1080, 855},
                    {txtSD, 4800, 1080, 735},       {txtSP, 5880, 1080, 735},  {txtS1MR, 1440, 1440, 855},
                    {txtS1TaxName, 3600, 1440, 1455}};
    for (Rate &r : rates)
        Put(r.box, r.left, r.top, r.width, 285);
    txtS1TaxName.SetMaxLength(10);
    LabelLeftOf(lblSchoolRow, "School:", txtSMR, 1335);
    LabelLeftOf(lblSchoolSpecRow, "School Spec.:", txtS1MR, 1335);
    LabelLeftOf(lblS1TaxName, "Tax Name:", txtS1TaxName, 975);

    TextBox *lines[] = {&txtLine1, &txtLine2, &txtLine3, &txtLine4, &txtLine5, &txtLine6, &txtLine7};
    for (int i = 0; i < 7; ++i) {
        Put(*lines[i], 1440, 1920 + 360 * i, 3015, 285);
        lines[i]->SetMaxLength(30);
        LabelLeftOf(lblLine(i + 1), "Line " + std::to_string(i + 1) + ":", *lines[i], 1095);
    }
    Put(txtPLine1, 1440, 4560, 3015, 285);
    txtPLine1.SetMaxLength(30);
    LabelLeftOf(lblPLine1, "Print Line 1:", txtPLine1, 1095);
    Put(txtPLine2, 1440, 4920, 3015, 285);
    txtPLine2.SetMaxLength(30);
    LabelLeftOf(lblPLine2, "Print Line 2:", txtPLine2, 1095);
    for (Control *c : std::initializer_list<Control *>{&txtPLine1, &txtPLine2, &lblPLine1, &lblPLine2})
        c->SetVisible(false);

    struct Dated {
        TextBox &box;
        Label &label;
        const char *caption;
        int maxLength;
    };
    Dated dates[] = {{txtMailDate, lblMailDate, "Mail Date:", 0},
                     {txtDiscDate, lblDiscDate, "Discount Date:", 0},
                     {txtFaceDate1, lblFaceDate1, "First Face Date:", 0},
                     {txtFaceDate2, lblFaceDate2, "Last Face Date:", 0},
                     {txtPenDate, lblPenDate, "Penalty Date:", 0},
                     {txtLastDate, lblLastDate, "Last Tax Date:", 0},
                     {txtTaxDate, lblTaxDate, "Tax Claim Date:", 0},
                     {txtTolerance, lblTolerance, "Tolerance:", 0}};
    for (int i = 0; i < int(std::size(dates)); ++i) {
        Put(dates[i].box, 6120, 1920 + 360 * i, 1095, 285);
        dates[i].box.SetMaxLength(dates[i].maxLength);
        LabelLeftOf(dates[i].label, dates[i].caption, dates[i].box, 1575);
    }

    struct Button {
        CommandButton &button;
        const char *caption;
        double top;
    };
    Button buttons[] = {{cmdClearScreen, "&Clear Screen", 540},
                        {cmdAccept, "&Accept", 1020},
                        {cmdPrintScreen, "&Print Screen", 1500},
                        {cmdExit, "E&xit", 1980}};
    for (Button &b : buttons) {
        b.button.SetCaption(b.caption);
        Put(b.button, 7320, b.top, 1095, 375);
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
    SizeAndCentre(8325, 7075);
    Show();
    Refresh();
    frmMessage &wait = Instance<frmMessage>();
    wait.Show();
    wait.Refresh();

    mrsDistrict.Open("Select * from tbl_District", gcnDatabase);
    std::string district = mrsDistrict.Eof() ? "" : mrsDistrict["District"].text();
    std::string ward = mrsDistrict.Eof() ? "" : mrsDistrict["Ward"].text();
    db::Recordset rs;
    rs.Open("Select TwpBoro from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {district, ward});
    lblTwpBoro.SetCaption(rs.Eof() ? "" : bills::Trimmed(rs, "Twpboro"));

    struct Fill {
        TextBox &box;
        const char *column;
    };
    rs.Open("Select * from Millfile where District = ? and Ward = ?", gcnDatabase, {district, ward});
    if (!rs.Eof())
        for (Fill f : {Fill{txtSMR, "SMR"},
                       Fill{txtSMO, "SMO"},
                       Fill{txtSPC, "SPC"},
                       Fill{txtSD, "SD"},
                       Fill{txtSP, "SP"},
                       Fill{txtS1MR, "S1MR"},
                       Fill{txtS1TaxName, "S1TaxName"},
                       Fill{txtLine1, "Line1"},
                       Fill{txtLine2, "Line2"},
                       Fill{txtLine3, "Line3"},
                       Fill{txtLine4, "Line4"},
                       Fill{txtLine5, "Line5"},
                       Fill{txtLine6, "Line6"},
                       Fill{txtLine7, "Line7"},
                       Fill{txtMailDate, "MailDate"},
                       Fill{txtDiscDate, "DiscDate"},
                       Fill{txtFaceDate1, "FaceDate1"},
                       Fill{txtFaceDate2, "FaceDate2"},
                       Fill{txtPenDate, "PenDate"},
                       Fill{txtLastDate, "LastDate"},
                       Fill{txtTaxDate, "TaxDate"},
                       Fill{txtPLine1, "PLine1"},
                       Fill{txtPLine2, "PLine2"},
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
        wait.lblMessage.SetCaption(kSearchingMessage);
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
    for (int i = 0; i < 7; ++i) {
        if (!vb::IsDate(Variant(dates[i].box.Text())))
            return refuse(dates[i].message, "Enter Millage Dates", dates[i].box);
        dateValues.push_back(vb::CDate(Variant(dates[i].box.Text())));
    }

    // Every rate, percentage and the tolerance stands as a number in
    // the statement: a blank one is 0, any other text that is no number is refused.
    struct NumberBox {
        TextBox &box;
        const char *name;
    };
    NumberBox numbers[] = {{txtSMR, "School Real Estate Millage"},
                           {txtSMO, "School Occupation Millage"},
                           {txtSPC, "School Per Capita Millage"},
                           {txtSD, "School Discount"},
                           {txtSP, "School Penalty"},
                           {txtS1MR, "School Special Real Estate Millage"}};
    for (NumberBox &n : numbers)
        if (vb::Trim(n.box.Text()).empty())
            n.box.SetText("0");
    if (vb::Trim(txtTolerance.Text()).empty())
        txtTolerance.SetText("0");
    std::vector<double> values;
    for (NumberBox &n : numbers) {
        Variant v{n.box.Text()};
        if (!vb::IsNumeric(v))
            return refuse(std::string(n.name) + " Must Be Numeric", "Enter Millages", n.box);
        values.push_back(vb::CDbl(v));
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
                  "Line1 = ?, Line2 = ?, Line3 = ?, Line4 = ?, Line5 = ?, Line6 = ?, Line7 = ?, "
                  "MailDate = ?, DiscDate = ?, FaceDate1 = ?, FaceDate2 = ?, PenDate = ?, LastDate = ?, TaxDate = ?, "
                  "PLine1 = ?, PLine2 = ?, Tolerance = ? Where District = ? and Ward = ?";
        db::Params p{values[0], values[1], values[2], values[3], values[4], values[5], txtS1TaxName.Text()};
        for (TextBox *t : {&txtLine1, &txtLine2, &txtLine3, &txtLine4, &txtLine5, &txtLine6, &txtLine7})
            p.push_back(t->Text());
        p.insert(p.end(), dateValues.begin(), dateValues.end());
        for (Variant v : {Variant(txtPLine1.Text()),
                          Variant(txtPLine2.Text()), Variant(*tolerance), Variant(district), Variant(ward)})
            p.push_back(v);
        ExecuteSQL(gstrSQL, p);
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
    txtSMR.SetFocus();
}

void frmMaintainMillages::cmdExit_Click() { ExitForm(); }

void frmMaintainMillages::cmdPrintScreen_Click() { PrintScreen(); }

} // namespace school_interim
