/*
 * Edits one Millfile row, that of the current District() and Ward(), in boxes the constructor lays
 * out. Form_Load fills the boxes from the row's columns; cmdAccept_Click checks the dates, then
 * the numbers, and hands one list of columns, boxes and values to SaveRows. In all three places
 * mEdition.installments decides whether the installment dates and the exclusions take part, so a
 * new box must be added to each. Checked values reach their columns by position, which makes the
 * order of the lists part of the logic.
 */
#include "school/bills/frmMaintainMillages.h"

#include "core/Database.h"
#include "bills/FormLayout.h"
#include "bills/FormSupport.h"
#include "core/Globals.h"
#include "core/frmMessage.h"

#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <vector>

using core::EntryKind;
using core::frmMessage;

using namespace forms;
using vb::Variant;

namespace school {

namespace {

// In member order: width, height, installments, lineLength, buttonsInRow. This edition therefore
// shows the installment boxes, takes 50 characters a line and stands its buttons in a column.
const frmMaintainMillages::MillageFormSettings kSchoolEdition{8655, 7320, true, 50, false};

} // namespace

frmMaintainMillages::frmMaintainMillages() : frmMaintainMillages(kSchoolEdition) {}

// Takes the settings of a derived edition as well as those above. They are copied into mEdition
// because loading and saving ask for the installments setting again, long after the layout is
// done.
frmMaintainMillages::frmMaintainMillages(const MillageFormSettings &edition) : mEdition(edition)
{
    using bills::LabelLeftOf;
    using bills::Put;
    PlaceHeads(540);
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
        lines[i]->SetMaxLength(mEdition.lineLength);
        LabelLeftOf(lblLine(i + 1), "Line " + std::to_string(i + 1) + ":", *lines[i], 1095);
    }
    Put(txtPLine1, 1440, 4560, 3015, 285);
    txtPLine1.SetMaxLength(mEdition.lineLength);
    LabelLeftOf(lblPLine1, "Print Line 1:", txtPLine1, 1095);
    Put(txtPLine2, 1440, 4920, 3015, 285);
    txtPLine2.SetMaxLength(mEdition.lineLength);
    LabelLeftOf(lblPLine2, "Print Line 2:", txtPLine2, 1095);

    struct Dated {
        TextBox &box;
        Label &label;
        const char *caption;
        int maxLength;
        bool installments; // kept only where the bills have installments
    };
    // The order here is the order down the form. It is separate from the order in which
    // cmdAccept_Click checks and stores the dates, so moving an entry here changes only the
    // layout.
    Dated dates[] = {{txtMailDate, lblMailDate, "Mail Date:", 0, false},
                     {txtDiscDate, lblDiscDate, "Discount Date:", 0, false},
                     {txtFaceDate1, lblFaceDate1, "First Face Date:", 0, false},
                     {txtFaceDate2, lblFaceDate2, "Last Face Date:", 0, false},
                     {txtPenDate, lblPenDate, "Penalty Date:", 0, false},
                     {txtLastDate, lblLastDate, "Last Tax Date:", 0, false},
                     {txtTaxDate, lblTaxDate, "Tax Claim Date:", 0, false},
                     {txtPayment1Date, lblPayment1Date, "Payment 1 Date:", 10, true},
                     {txtPayment2Date, lblPayment2Date, "Payment 2 Date:", 10, true},
                     {txtPayment3Date, lblPayment3Date, "Payment 3 Date:", 10, true},
                     {txtHSExclusion, lblHSExclusion, "Homestead Exclusion:", 0, true},
                     {txtFSExclusion, lblFSExclusion, "Farmstead Exclusion:", 0, true},
                     {txtTolerance, lblTolerance, "Tolerance:", 0, false}};
    int row = 0;
    for (Dated &d : dates) {
        const bool kept = mEdition.installments || !d.installments;
        d.box.SetVisible(kept);
        d.label.SetVisible(kept);
        if (!kept)
            continue;
        // The row advances only for a box that is kept, so hidden ones leave no gap. Tolerance,
        // the thirteenth entry, stands at 1920 + 360 * 12 = 6240 with installments and at 1920 +
        // 360 * 7 = 4440 without.
        Put(d.box, 6120, 1920 + 360 * row++, 1095, 285);
        d.box.SetMaxLength(d.maxLength);
        LabelLeftOf(d.label, d.caption, d.box, 1575);
    }
    // The row at 5280 clears the second print line, which ends at 4920 + 285 = 5205. The column at
    // 7320 clears the date boxes, which end at 6120 + 1095 = 7215.
    if (mEdition.buttonsInRow)
        PlaceButtonsInRow(5280, {1440, 2760, 4080, 5400});
    else
        PlaceButtons(7320, {540, 1020, 1500, 1980}, false);
    SetTabOrder({&txtSMR, &txtSMO, &txtSPC, &txtSD, &txtSP, &txtS1MR, &txtS1TaxName},
                {&txtPayment1Date, &txtPayment2Date, &txtPayment3Date, &txtHSExclusion, &txtFSExclusion});
    // Has to run before the two KeyPress handlers below are cleared, so that the clearing has the
    // last word for the exclusions.
    UpperCaseTyping();
    // The exclusions keep what is typed.
    txtHSExclusion.KeyPress = nullptr;
    txtFSExclusion.KeyPress = nullptr;
    BusyOnMouseDown();
}

void frmMaintainMillages::Form_Load()
{
    SizeAndCentre(mEdition.width, mEdition.height);
    // The form and then the wait message are shown and repainted before the read, which runs
    // within this same call and would otherwise hold up the painting.
    Show();
    Refresh();
    frmMessage &wait = Instance<frmMessage>();
    wait.Show();
    wait.Refresh();
    // The third member is set for the rates and the tolerance, and left at its default for names,
    // lines and dates. The column names must match those cmdAccept_Click writes, or a box would be
    // filled from one column and saved to another.
    std::vector<bills::MillfileBox> boxes{
        {txtSMR, "SMR", true},       {txtSMO, "SMO", true},       {txtSPC, "SPC", true},
        {txtSD, "SD", true},         {txtSP, "SP", true},         {txtS1MR, "S1MR", true},
        {txtS1TaxName, "S1TaxName"}, {txtLine1, "Line1"},         {txtLine2, "Line2"},
        {txtLine3, "Line3"},         {txtLine4, "Line4"},         {txtLine5, "Line5"},
        {txtLine6, "Line6"},         {txtLine7, "Line7"},         {txtMailDate, "MailDate"},
        {txtDiscDate, "DiscDate"},   {txtFaceDate1, "FaceDate1"}, {txtFaceDate2, "FaceDate2"},
        {txtPenDate, "PenDate"},     {txtLastDate, "LastDate"},   {txtTaxDate, "TaxDate"},
        {txtPLine1, "PLine1"},       {txtPLine2, "PLine2"},       {txtTolerance, "Tolerance", true}};
    // Without installments these boxes are hidden, and their columns are neither read here nor
    // written at Accept.
    if (mEdition.installments)
        for (bills::MillfileBox b : {bills::MillfileBox{txtPayment1Date, "Payment1Date"},
                                     bills::MillfileBox{txtPayment2Date, "Payment2Date"},
                                     bills::MillfileBox{txtPayment3Date, "Payment3Date"},
                                     bills::MillfileBox{txtHSExclusion, "HSExclusion", true},
                                     bills::MillfileBox{txtFSExclusion, "FSExclusion", true}})
            boxes.push_back(b);
    // Set from inside the lambda, so that a row that is not on file is told apart from a read that
    // failed. The failure ends the load; the missing row is only reported, once the wait message
    // is gone.
    bool onFile = true;
    if (!ReadRowsOrClose([&] {
            OpenInstallation();
            onFile = LoadMillfileRow(District(), Ward(), boxes);
        }))
        return;
    wait.Unload();
    if (!onFile)
        TellMissingRows({{District(), Ward()}});
}

void frmMaintainMillages::cmdAccept_Click()
{
    StartSaving();
    // The first seven entries are the dates every edition has. Their order is that of dateColumns
    // further down.
    std::vector<bills::MillfileDate> dateBoxes{{txtMailDate, "Mail Date Must Be A Valid Date"},
                                               {txtDiscDate, "Discount Date Must Be A Valid Date"},
                                               {txtFaceDate1, "First Face Date Must Be A Valid Date"},
                                               {txtFaceDate2, "Last Face Date Must Be A Valid Date"},
                                               {txtPenDate, "Penalty Date Must Be A Valid Date"},
                                               {txtLastDate, "Last Tax Date Must Be A Valid Date"},
                                               {txtTaxDate, "Tax Claim Date Must Be A Valid Date"}};
    std::vector<bills::MillfileNumber> numberBoxes{{txtSMR, "School Real Estate Millage"},
                                                   {txtSMO, "School Occupation Millage"},
                                                   {txtSPC, "School Per Capita Millage"},
                                                   {txtSD, "School Discount"},
                                                   {txtSP, "School Penalty"},
                                                   {txtS1MR, "School Special Real Estate Millage"}};
    if (mEdition.installments) {
        // The three installment dates go together: all blank, they are stored as no dates.
        dateBoxes.push_back({txtPayment1Date, "Payment1 Date Must Be A Valid Date"});
        dateBoxes.push_back({txtPayment2Date, "Payment2 Date Must Be A Valid Date"});
        dateBoxes.push_back({txtPayment3Date, "Payment3 Date Must Be A Valid Date"});
        // These become entries 6 and 7, after the six rates, and are fetched by those indexes when
        // the row is built.
        numberBoxes.push_back({txtHSExclusion, "Homestead Exclusion", EntryKind::Assessment});
        numberBoxes.push_back({txtFSExclusion, "Farmstead Exclusion", EntryKind::Assessment});
    }

    // The 7 is the index of the first installment date, where the group that may be blank together
    // begins; without installments the list ends there. A refused date ends the save before the
    // numbers are looked at or anything is written.
    std::optional<db::Params> dates = ReadDates(dateBoxes, 7);
    if (!dates)
        return;
    std::optional<db::Params> numbers = ReadNumbers(numberBoxes);
    if (!numbers)
        return;

    const db::Params &n = *numbers;
    const db::Params &d = *dates;
    bills::MillfileRowWrites row{District(), Ward(), {}};
    // Runs parallel to the first six entries of numberBoxes: SMR takes n[0] and S1MR takes n[5].
    // Reordering one list alone would store a rate in the wrong column.
    const char *rateColumns[] = {"SMR", "SMO", "SPC", "SD", "SP", "S1MR"};
    for (std::size_t i = 0; i < std::size(rateColumns); ++i)
        row.columns.push_back({rateColumns[i], &numberBoxes[i].box, n[i]});
    row.columns.push_back({"S1TaxName", &txtS1TaxName, Variant(txtS1TaxName.Text())});
    const TextBox *lines[] = {&txtLine1, &txtLine2, &txtLine3, &txtLine4, &txtLine5, &txtLine6, &txtLine7};
    const char *lineColumns[] = {"Line1", "Line2", "Line3", "Line4", "Line5", "Line6", "Line7"};
    for (int i = 0; i < 7; ++i)
        row.columns.push_back({lineColumns[i], lines[i], Variant(lines[i]->Text())});
    const char *dateColumns[] = {"MailDate", "DiscDate", "FaceDate1", "FaceDate2", "PenDate", "LastDate",
                                 "TaxDate", "Payment1Date", "Payment2Date", "Payment3Date"};
    // Bounded by the boxes, not by the ten names: seven dates are written without installments,
    // ten with them.
    for (std::size_t i = 0; i < dateBoxes.size(); ++i)
        row.columns.push_back({dateColumns[i], &dateBoxes[i].box, d[i]});
    if (mEdition.installments) {
        row.columns.push_back({"HSExclusion", &txtHSExclusion, n[6]});
        row.columns.push_back({"FSExclusion", &txtFSExclusion, n[7]});
    }
    row.columns.push_back({"PLine1", &txtPLine1, Variant(txtPLine1.Text())});
    row.columns.push_back({"PLine2", &txtPLine2, Variant(txtPLine2.Text())});
    // numberBoxes has no entry for the tolerance; its value is taken from the end of what
    // ReadNumbers returns. Using back() rather than an index suits both editions, whose lists
    // differ in length by the two exclusions.
    row.columns.push_back({"Tolerance", &txtTolerance, n.back()});
    SaveRows({row});
}

} // namespace school
