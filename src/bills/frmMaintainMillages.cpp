/*
 * Places and fills a form that edits two Millfile rows side by side, the county-wide one keyed
 * 00/0 and the one for the installation's own district and ward. Loading reads each row into its
 * own boxes and notes the keys it could not find. Accepting reads the dates first and the numbers
 * next, gives up if either reading yields nothing, and only then builds a column list for each row
 * and hands both over together. The date boxes are filled from the installation's row but saved to
 * both, and the values read are matched to columns purely by position.
 */
#include "bills/frmMaintainMillages.h"

#include "FormLayout.h"
#include "FormSupport.h"
#include "core/frmMessage.h"

#include "vb/Runtime.h"
#include "core/FailureMessage.h"

using core::frmMessage;

using namespace forms;
using vb::Variant;

// Builds the screen from small tables, so a box's place, width and tip stand on one line. The
// upper block holds the rates, one row of boxes per taxing body; the lower block pairs bill lines
// on the left with dates on the right. The column names are not set here: loading and accepting
// each spell them out, so a new box needs an entry in all three.
frmMaintainMillages::frmMaintainMillages()
{
    using bills::LabelLeftOf;
    using bills::Put;
    PlaceHeads(600);
    // Holds the box by reference, so the table's entries act on the form's own boxes and not on
    // copies.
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
    // Keeps the typed tax name to 10 characters; it is saved as text, unlike the rates around it.
    txtC1TaxName.SetMaxLength(10);
    LabelLeftOf(lblCountyRow, "County:", txtCMR, 1335);
    LabelLeftOf(lblCountySpecRow, "County Spec.:", txtC1MR, 1335);
    LabelLeftOf(lblC1TaxName, "Tax Name:", txtC1TaxName, 975);
    LabelLeftOf(lblTwpRow, "Twp/Boro:", txtTMR, 1335);

    // The arrays from here to the tips run in parallel: one index picks a bill line, a date box,
    // its label, its caption and its tip. Moving or adding an entry in one means doing the same in
    // the others, and changing the count of 7 in the loop.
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
        // Rows are 360 apart, so the first line and date sit at 3120 and the seventh at 3120 + 360
        // * 6 = 5280. The print lines and the tolerance below are placed by hand to clear that
        // last row.
        double top = 3120 + 360 * i;
        Put(*lines[i], 1440, top, 3015, 285);
        lines[i]->SetMaxLength(50);
        lines[i]->SetToolTipText("Enter Line " + std::to_string(i + 1) + " Info");
        // The labels are numbered from 1 while the arrays start at 0, hence i + 1 for both the
        // label and its caption.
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
    Put(txtTolerance, 5880, 6000, 975, 285);
    txtTolerance.SetToolTipText("Enter Tolerance Amount");
    LabelLeftOf(lblTolerance, "Tolerance:", txtTolerance, 1335);
    PlaceButtons(6840, {600, 1080, 2040, 2640}, true);
    // Runs along the county boxes and then the township ones, in the order they are read across
    // the screen.
    SetTabOrder({&txtCMR, &txtCMO, &txtCPC, &txtCD, &txtCP, &txtC1MR, &txtC1TaxName, &txtTMR, &txtTMO, &txtTPC, &txtTD,
                 &txtTP});
    UpperCaseTyping();
    BusyOnMouseDown();
}

// Shows the wait message while both rows are read, then removes it before telling of missing rows,
// so the two are not on the screen together. Keys of missing rows are gathered during the reading
// and reported once at the end.
void frmMaintainMillages::Form_Load()
{
    SizeAndCentre(8205, 6930);
    frmMessage &wait = Instance<frmMessage>();
    wait.Show();
    wait.Refresh();
    std::vector<std::pair<std::string, std::string>> missing;
    // Both reads run inside this one call; when it reports failure, loading ends here and nothing
    // is said about missing rows.
    if (!ReadRowsOrClose([&] {
            OpenInstallation();
            // The true mark goes with the rates and percentages, and below with the tolerance; the
            // columns for names, lines and dates leave it out.
            if (!LoadMillfileRow("00", "0",
                                 {{txtCMR, "SMR", true},
                                  {txtCMO, "SMO", true},
                                  {txtCPC, "SPC", true},
                                  {txtCD, "SD", true},
                                  {txtCP, "SP", true},
                                  {txtC1MR, "S1MR", true},
                                  {txtC1TaxName, "S1TaxName"}}))
                missing.emplace_back("00", "0");
            // The load stands first in the condition so that it runs whatever the key is. The
            // second test only keeps a missing 00/0 row from being listed twice when the
            // installation's own key is that same row.
            if (!LoadMillfileRow(District(), Ward(),
                                 {{txtTMR, "TMR", true},      {txtTMO, "TMO", true},       {txtTPC, "TPC", true},
                                  {txtTD, "TD", true},        {txtTP, "TP", true},         {txtLine1, "Line1"},
                                  {txtLine2, "Line2"},        {txtLine3, "Line3"},         {txtLine4, "Line4"},
                                  {txtLine5, "Line5"},        {txtLine6, "Line6"},         {txtLine7, "Line7"},
                                  {txtPLine1, "PLine1"},      {txtPLine2, "PLine2"},       {txtMailDate, "MailDate"},
                                  {txtDiscDate, "DiscDate"},  {txtFaceDate1, "FaceDate1"}, {txtFaceDate2, "FaceDate2"},
                                  {txtPenDate, "PenDate"},    {txtLastDate, "LastDate"},   {txtTaxDate, "TaxDate"},
                                  {txtTolerance, "Tolerance", true}}) &&
                !(District() == "00" && Ward() == "0"))
                missing.emplace_back(District(), Ward());
        }))
        return;
    wait.Unload();
    TellMissingRows(missing);
}

// Works in the order read, build, save: no column list is made until both the dates and the
// numbers have been read.
void frmMaintainMillages::cmdAccept_Click()
{
    StartSaving();
    // The results are used below by position, d[0] for the mail date through d[6] for the tax
    // claim date, so this order and that of the date columns must change together.
    std::optional<db::Params> dates = ReadDates({{txtMailDate, "Mail Date Must Be A Valid Date"},
                                                 {txtDiscDate, "Discount Date Must Be A Valid Date"},
                                                 {txtFaceDate1, "First Face Date Must Be A Valid Date"},
                                                 {txtFaceDate2, "Last Face Date Must Be A Valid Date"},
                                                 {txtPenDate, "Penalty Date Must Be A Valid Date"},
                                                 {txtLastDate, "Last Tax Date Must Be A Valid Date"},
                                                 {txtTaxDate, "Tax Claim Date Must Be A Valid Date"}},
                                                7);
    // Leaves before anything is handed over for saving, so neither row is touched; the same holds
    // for the numbers below.
    if (!dates)
        return;
    // Every rate stands as a number in its statement: a blank one is 0, in both rows.
    std::optional<db::Params> numbers = ReadNumbers({{txtCMR, "County Real Estate Millage"},
                                                     {txtCMO, "County Occupation Millage"},
                                                     {txtCPC, "County Per Capita Millage"},
                                                     {txtCD, "County Discount"},
                                                     {txtCP, "County Penalty"},
                                                     {txtC1MR, "County Special Real Estate Millage"},
                                                     {txtTMR, "Township/Borough Real Estate Millage"},
                                                     {txtTMO, "Township/Borough Occupation Millage"},
                                                     {txtTPC, "Township/Borough Per Capita Millage"},
                                                     {txtTD, "Township/Borough Discount"},
                                                     {txtTP, "Township/Borough Penalty"}});
    if (!numbers)
        return;
    const db::Params &n = *numbers;
    const db::Params &d = *dates;
    // The period dates go into both rows.
    const std::vector<bills::MillfileWrite> dateColumns{
        {"MailDate", &txtMailDate, d[0]},   {"DiscDate", &txtDiscDate, d[1]}, {"FaceDate1", &txtFaceDate1, d[2]},
        {"FaceDate2", &txtFaceDate2, d[3]}, {"PenDate", &txtPenDate, d[4]},   {"LastDate", &txtLastDate, d[5]},
        {"TaxDate", &txtTaxDate, d[6]}};
    // The county figures are n[0] to n[5]. The tax name has no place among the numbers and is
    // taken straight from its box.
    bills::MillfileRowWrites county{"00", "0",
                                    {{"SMR", &txtCMR, n[0]},
                                     {"SMO", &txtCMO, n[1]},
                                     {"SPC", &txtCPC, n[2]},
                                     {"SD", &txtCD, n[3]},
                                     {"SP", &txtCP, n[4]},
                                     {"S1MR", &txtC1MR, n[5]},
                                     {"S1TaxName", &txtC1TaxName, Variant(txtC1TaxName.Text())}}};
    // The township figures follow the six county ones, so they start at n[6]; a rate added to the
    // county group shifts each index here.
    bills::MillfileRowWrites local{District(),
                                   Ward(),
                                   {{"TMR", &txtTMR, n[6]},
                                    {"TMO", &txtTMO, n[7]},
                                    {"TPC", &txtTPC, n[8]},
                                    {"TD", &txtTD, n[9]},
                                    {"TP", &txtTP, n[10]}}};
    // Box and column name are matched by index, so txtLine1 goes to Line1 and txtLine7 to Line7.
    const TextBox *lines[] = {&txtLine1, &txtLine2, &txtLine3, &txtLine4, &txtLine5, &txtLine6, &txtLine7};
    const char *lineColumns[] = {"Line1", "Line2", "Line3", "Line4", "Line5", "Line6", "Line7"};
    for (int i = 0; i < 7; ++i)
        local.columns.push_back({lineColumns[i], lines[i], Variant(lines[i]->Text())});
    // The same date entries are copied into both lists, so the two rows cannot be given different
    // period dates. If both keys are 00/0, the dates are the only columns named twice, and with
    // equal values.
    county.columns.insert(county.columns.end(), dateColumns.begin(), dateColumns.end());
    local.columns.insert(local.columns.end(), dateColumns.begin(), dateColumns.end());
    local.columns.push_back({"PLine1", &txtPLine1, Variant(txtPLine1.Text())});
    local.columns.push_back({"PLine2", &txtPLine2, Variant(txtPLine2.Text())});
    local.columns.push_back({"Tolerance", &txtTolerance, n[11]});
    // Both rows go over in a single call, not one after the other.
    SaveRows({county, local});
}
