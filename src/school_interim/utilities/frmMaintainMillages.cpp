#include "frmMaintainMillages.h"

#include "school/bills/frmMaintainMillages.h"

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
    school::LoadMillfile(mrsDistrict, lblTwpBoro,
                         {{txtSMR, "SMR"},
                          {txtSMO, "SMO"},
                          {txtSPC, "SPC"},
                          {txtSD, "SD"},
                          {txtSP, "SP"},
                          {txtS1MR, "S1MR"},
                          {txtS1TaxName, "S1TaxName"},
                          {txtLine1, "Line1"},
                          {txtLine2, "Line2"},
                          {txtLine3, "Line3"},
                          {txtLine4, "Line4"},
                          {txtLine5, "Line5"},
                          {txtLine6, "Line6"},
                          {txtLine7, "Line7"},
                          {txtMailDate, "MailDate"},
                          {txtDiscDate, "DiscDate"},
                          {txtFaceDate1, "FaceDate1"},
                          {txtFaceDate2, "FaceDate2"},
                          {txtPenDate, "PenDate"},
                          {txtLastDate, "LastDate"},
                          {txtTaxDate, "TaxDate"},
                          {txtPLine1, "PLine1"},
                          {txtPLine2, "PLine2"},
                          {txtTolerance, "Tolerance"}});
    wait.Unload();
}

void frmMaintainMillages::Form_Unload() { mrsDistrict.Close(); }

void frmMaintainMillages::txtTolerance_LostFocus() { school::CheckToleranceTyped(txtTolerance); }

void frmMaintainMillages::cmdAccept_Click()
{
    mbBusy = true;
    frmMessage &wait = Instance<frmMessage>();
    wait.Show();
    wait.lblMessage.SetCaption(kSavingDataMessage);
    wait.Refresh();
    school::MillfileRefuse refuse = [&](const std::string &message, const std::string &title, TextBox &box) {
        wait.lblMessage.SetCaption(kSearchingMessage);
        wait.Unload();
        MsgBox(message, vbOKOnly | vbExclamation, title);
        box.SetFocus();
        mbBusy = false;
    };

    std::optional<db::Params> dates = school::ReadMillfileDates({{txtMailDate, "Mail Date Must Be A Valid Date"},
                                                                 {txtDiscDate, "Discount Date Must Be A Valid Date"},
                                                                 {txtFaceDate1, "First Face Date Must Be A Valid Date"},
                                                                 {txtFaceDate2, "Last Face Date Must Be A Valid Date"},
                                                                 {txtPenDate, "Penalty Date Must Be A Valid Date"},
                                                                 {txtLastDate, "Last Tax Date Must Be A Valid Date"},
                                                                 {txtTaxDate, "Tax Claim Date Must Be A Valid Date"}},
                                                                7, refuse);
    if (!dates)
        return;
    std::optional<db::Params> numbers =
        school::ReadMillfileNumbers({{txtSMR, "School Real Estate Millage"},
                                     {txtSMO, "School Occupation Millage"},
                                     {txtSPC, "School Per Capita Millage"},
                                     {txtSD, "School Discount"},
                                     {txtSP, "School Penalty"},
                                     {txtS1MR, "School Special Real Estate Millage"}},
                                    txtTolerance, refuse);
    if (!numbers)
        return;

    const db::Params &n = *numbers;
    db::Params p(n.begin(), n.begin() + 6);
    p.push_back(txtS1TaxName.Text());
    for (TextBox *t : {&txtLine1, &txtLine2, &txtLine3, &txtLine4, &txtLine5, &txtLine6, &txtLine7})
        p.push_back(t->Text());
    p.insert(p.end(), dates->begin(), dates->end());
    for (Variant v : {Variant(txtPLine1.Text()), Variant(txtPLine2.Text()), n[6]})
        p.push_back(v);
    std::string failure = school::SaveMillfile(
        mrsDistrict,
        {"SMR", "SMO", "SPC", "SD", "SP", "S1MR", "S1TaxName", "Line1", "Line2", "Line3", "Line4", "Line5", "Line6",
         "Line7", "MailDate", "DiscDate", "FaceDate1", "FaceDate2", "PenDate", "LastDate", "TaxDate", "PLine1",
         "PLine2", "Tolerance"},
        std::move(p));
    if (!school::ReportMillfileSave(wait, failure, kTitle)) {
        mbBusy = false;
        return;
    }
    cmdClearScreen_Click();
    mbBusy = false;
    Unload();
}

void frmMaintainMillages::cmdClearScreen_Click() { school::ClearMillfile(*this, lblTwpBoro, txtSMR); }

void frmMaintainMillages::cmdExit_Click() { ExitForm(); }

void frmMaintainMillages::cmdPrintScreen_Click() { PrintScreen(); }

} // namespace school_interim
