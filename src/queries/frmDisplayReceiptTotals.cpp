/*
 * Adds up receipts and voids over a range of days or receipt numbers and shows them in three
 * columns. cmdOK_Click turns either kind of entry into a low and high receipt number plus two
 * days, then makes two passes: receipts, then voids. Both passes feed mSection, which is cleared
 * between them, and mReport, which runs through both and becomes the Total column. mRows drives
 * layout, adding and display alike, so an edition's constructor has to call LayOutRows before
 * totals are asked for.
 */
#include "queries/frmDisplayReceiptTotals.h"
#include "ledger/AmountSums.h"

#include "core/TypedEntry.h"
#include "core/Database.h"
#include "core/PrinterRoles.h"
#include "core/ReceiptRanges.h"
#include "core/frmMessage.h"
#include "ledger/TaxingBodies.h"

#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <algorithm>
#include <array>
#include <tuple>

using core::CommonForm;
using core::EntryDate;
using core::EntryDateOf;
using core::FailureMessage;
using core::PrinterCheck;
using core::SelectPrinterByRole;
using core::frmMessage;
using core::gcnDatabase;
using core::kSearchingMessage;

using namespace forms;

namespace {

const char *const kMoneyMask = "$###,###,###,###.00";
// The closing 0 keeps one digit, so a range without rows shows a count of 0 and not an empty box.
const char *const kCountMask = "###,##0";
const char *const kCalculatingMessage = "   ***  Calculating  ***   ***  Please Wait  ***";

// A receipt of the range counts unless its void lies in the range too.
const std::string kReceiptsSql =
    std::string("Select * from TCReceipt where RecNum >= ? And RecNum <= ? And Not ") + receipt_ranges::kVoidedInRange;
// The voids lying in the range of receipts counted in another range.
const std::string kVoidsSql = std::string("Select * from TCVoidReceipt where ") + receipt_ranges::kVoidsOfOtherRanges;


// The please-wait form for the length of the calculation, however it ends.
class CalculatingNotice {
public:
    CalculatingNotice()
    {
        auto &message = Instance<frmMessage>();
        message.Show();
        message.lblMessage.SetCaption(kCalculatingMessage);
        // Painted now, because the calculation that follows keeps the program from getting to its
        // waiting paint messages.
        message.Refresh();
    }
    ~CalculatingNotice()
    {
        auto &message = Instance<frmMessage>();
        // Touching a form that is already closed would load it again just to unload it.
        if (message.IsLoaded()) {
            // The message form is shared with the searches, so their caption is put back before it
            // goes.
            message.lblMessage.SetCaption(kSearchingMessage);
            message.Unload();
        }
    }
    CalculatingNotice(const CalculatingNotice &) = delete;
    CalculatingNotice &operator=(const CalculatingNotice &) = delete;
};

} // namespace


namespace queries {

DisplayReceiptTotals::DisplayReceiptTotals(double height, double frameHeight, double buttonsTop)
    : CommonForm("frmDisplayReceiptTotals"), mHeight(height)
{
    SetMDIChild(true);
    SetCaption("Display Receipt Totals");
    SetWidth(7260);
    SetHeight(height);

    lblDisplayBy.SetCaption("Display By:");
    lblDisplayBy.SetFont({"MS Sans Serif", 8.25, false, false, true});
    lblDisplayBy.Move(240, 240, 975, 255);
    optDate.SetCaption("Date");
    optDate.Move(1320, 240, 855, 255);
    optRecNum.SetCaption("Receipt #");
    optRecNum.Move(2280, 240, 1215, 255);
    // Label, caption, box, longest entry, left, top, box width. The lengths 10 and 12 are the ones
    // MoveOnWhenFull waits for; change them together.
    const std::tuple<Label *, const char *, TextBox *, int, double, double, double> range[] = {
        {&lblStartDate, "Start Date:", &txtStartDate, 10, 240, 630, 1215},
        {&lblEndDate, "End Date:", &txtEndDate, 10, 3240, 630, 1215},
        {&lblStartRecNum, "Start Receipt #:", &txtStartRecNum, 12, 240, 1050, 1335},
        {&lblEndRecNum, "End Receipt #:", &txtEndRecNum, 12, 3240, 1050, 1335},
    };
    for (auto [label, caption, box, length, left, top, width] : range) {
        label->SetCaption(caption);
        label->SetAlignment(Alignment::RightJustify);
        label->Move(left, top + 30, 1455, 255);
        box->SetMaxLength(length);
        box->Move(left + 1560, top, width, 285);
    }

    cmdOK.SetCaption("&OK");
    cmdOK.SetDefault(true);
    cmdOK.Move(1200, buttonsTop, 1215, 375);
    cmdExit.SetCaption("&Exit");
    cmdExit.SetCancel(true);
    cmdExit.Move(4680, buttonsTop, 1215, 375);
    cmdPrintScreen.SetCaption("&Print Screen");
    cmdPrintScreen.Move(2940, buttonsTop, 1215, 375);

    fraReceiptTotals.SetCaption("Receipt Totals");
    fraReceiptTotals.Move(240, 1560, 6615, frameHeight);
    lblReceipts.SetCaption("Receipts:");
    lblReceipts.Move(1920, 240, 1455, 255);
    lblVoids.SetCaption("Voids:");
    lblVoids.Move(3480, 240, 1455, 255);
    lblTotals.SetCaption("Total:");
    lblTotals.Move(5040, 240, 1455, 255);
    // Set before the Click handlers are attached below, so choosing the first option cannot run
    // SetMode and its focus move while the form is still being built.
    optDate.SetValue(true);

    int tab = 0;
    // The order of this list is the tab order: the date pair, the receipt pair, then the buttons.
    for (Control *c : std::initializer_list<Control *>{&optDate, &optRecNum, &txtStartDate, &txtEndDate, &txtStartRecNum,
                                                      &txtEndRecNum, &cmdOK, &cmdPrintScreen, &cmdExit})
        c->SetTabIndex(tab++);

    optDate.Click = [this] { optDate_Click(); };
    optRecNum.Click = [this] { optRecNum_Click(); };
    txtStartDate.Change = [this] { txtStartDate_Change(); };
    txtEndDate.Change = [this] { txtEndDate_Change(); };
    txtStartRecNum.Change = [this] { txtStartRecNum_Change(); };
    txtEndRecNum.Change = [this] { txtEndRecNum_Change(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };

    UpperCaseTyping();
}

void DisplayReceiptTotals::LayOutRows(std::vector<BodyRow> rows)
{
    // Kept beyond the layout: the columns are needed when rows are added up, the boxes when sums
    // are shown.
    mRows = std::move(rows);
    // Transactions, the edition's taxing bodies, then the four rows every edition has.
    std::vector<std::pair<const char *, std::array<TextBox *, 3>>> cells{
        {"Transactions:", {&txtRTrans, &txtVTrans, &txtTTrans}}};
    for (const BodyRow &row : mRows)
        cells.push_back({row.caption, {row.receipts, row.voids, row.total}});
    cells.push_back({"Total Due:", {&txtRTotalDue, &txtVTotalDue, &txtTTotalDue}});
    cells.push_back({"Overage:", {&txtROverage, &txtVOverage, &txtTOverage}});
    cells.push_back({"Refund:", {&txtRRefund, &txtVRefund, &txtTRefund}});
    cells.push_back({"Total: Received:", {&txtRTotalReceived, &txtVTotalReceived, &txtTTotalReceived}});
    // Runs over the labels, not the cells, so an edition with fewer rows hides its spare labels.
    // With six body rows there are 1 + 6 + 4 = 11 rows, which uses all eleven labels; a further
    // row would get no place until lblRow grows.
    for (int row = 0; row < lblRow.Count(); ++row) {
        if (row >= int(cells.size())) {
            lblRow(row).SetVisible(false);
            continue;
        }
        // Rows stand 390 twips apart: row 10 starts at 540 + 3900 = 4440, and its box ends at
        // 4725, inside a frame 4935 high.
        double top = 540 + row * 390;
        lblRow(row).SetCaption(cells[row].first);
        lblRow(row).SetAlignment(Alignment::RightJustify);
        lblRow(row).Move(120, top + 30, 1695, 255);
        for (int col = 0; col < 3; ++col) {
            TextBox *cell = cells[row].second[col];
            // Lefts of 1920, 3480 and 5040, the same as the headings Receipts, Voids and Total;
            // move both together.
            cell->Move(1920 + col * 1560, top, 1455, 285);
            cell->SetAlignment(Alignment::RightJustify);
            cell->SetLocked(true);
            cell->SetTabStop(false);
        }
    }
}

// Brings the boxes in line with the date option chosen in the constructor. SetMode would do the
// same but also moves the focus, which is left to Form_Activate.
void DisplayReceiptTotals::Form_Load()
{
    SizeAndCentre(7260, mHeight);
    for (Control *c : std::initializer_list<Control *>{&txtStartRecNum, &txtEndRecNum, &lblStartRecNum, &lblEndRecNum})
        c->SetEnabled(false);
}

// Runs at each activation, so coming back to the form puts the cursor in the first box of the
// chosen mode again.
void DisplayReceiptTotals::Form_Activate()
{
    if (optDate.Value())
        txtStartDate.SetFocus();
    else
        txtStartRecNum.SetFocus();
}

// Opens one pair of boxes and closes the other. What was typed in the closed pair stays there and
// is ignored by cmdOK_Click, which reads the pair of the chosen option. The enabling comes before
// the focus, since a disabled box cannot take it.
void DisplayReceiptTotals::SetMode(bool dateMode)
{
    for (Control *c : std::initializer_list<Control *>{&txtStartDate, &txtEndDate, &lblStartDate, &lblEndDate})
        c->SetEnabled(dateMode);
    for (Control *c : std::initializer_list<Control *>{&txtStartRecNum, &txtEndRecNum, &lblStartRecNum, &lblEndRecNum})
        c->SetEnabled(!dateMode);
    if (dateMode)
        txtStartDate.SetFocus();
    else
        txtStartRecNum.SetFocus();
}

void DisplayReceiptTotals::optDate_Click() { SetMode(true); }
void DisplayReceiptTotals::optRecNum_Click() { SetMode(false); }

namespace {

// A full box moves the cursor on: a date is ten characters, a receipt number twelve.
void MoveOnWhenFull(TextBox &changed, long length, Control &next)
{
    // "01/05/2024" moves on by itself; "1/5/2024" has eight characters and waits for the Tab key.
    // The Enabled test keeps a change to a closed box from pulling the focus away.
    if (changed.Enabled() && vb::Len(changed.Text()) == length)
        next.SetFocus();
}

} // namespace

void DisplayReceiptTotals::txtStartDate_Change() { MoveOnWhenFull(txtStartDate, 10, txtEndDate); }
void DisplayReceiptTotals::txtEndDate_Change() { MoveOnWhenFull(txtEndDate, 10, cmdOK); }
void DisplayReceiptTotals::txtStartRecNum_Change() { MoveOnWhenFull(txtStartRecNum, 12, txtEndRecNum); }
void DisplayReceiptTotals::txtEndRecNum_Change() { MoveOnWhenFull(txtEndRecNum, 12, cmdOK); }

// Checks the entries one at a time, stopping at the first bad one with the focus on its box.
// Nothing is cleared or read from the database until both ends have passed, so a refused entry
// leaves the earlier totals on the screen.
void DisplayReceiptTotals::cmdOK_Click()
{
    // The range: receipts from `low` to `high` (text order of receipt numbers),
    // of the days `firstDay` to `lastDay`.
    std::string low, high;
    vb::Date firstDay, lastDay;

    if (optDate.Value()) {
        if (!EntryDate(txtStartDate.Text()).has_value()) {
            MsgBox("Start Date Must Be A Valid Date", vbExclamation, "Enter Start Date");
            txtStartDate.SetFocus();
            return;
        }
        firstDay = EntryDateOf(txtStartDate.Text());
        // Written back in full, so the collector sees which day the entry was taken for. This
        // happens before the end date is checked and stands even if that one is refused.
        txtStartDate.SetText(vb::Format(firstDay, "mm/dd/yyyy"));
        if (!EntryDate(txtEndDate.Text()).has_value()) {
            MsgBox("End Date Must Be A Valid Date", vbExclamation, "Enter End Date");
            txtEndDate.SetFocus();
            return;
        }
        lastDay = EntryDateOf(txtEndDate.Text());
        txtEndDate.SetText(vb::Format(lastDay, "mm/dd/yyyy"));
        // Eight characters are enough for the lower end: in text order "20240105" comes before
        // "202401050001" and after the receipts of the day before.
        low = vb::Format(firstDay, "yyyymmdd");
        // The upper end needs the suffix, or the last day would drop out: "202401310001" sorts
        // after "20240131" but before "202401319999".
        high = vb::Format(lastDay, "yyyymmdd") + "9999";
    } else {
        const std::string start = vb::Trim(txtStartRecNum.Text());
        if (!receipt_ranges::IsReceiptNumber(start)) {
            MsgBox("Start Receipt Number Must Be A Valid Receipt Number", vbExclamation, "Enter Start Receipt Number");
            txtStartRecNum.SetFocus();
            return;
        }
        const std::string end = vb::Trim(txtEndRecNum.Text());
        if (!receipt_ranges::IsReceiptNumber(end)) {
            MsgBox("End Receipt Number Must Be A Valid Receipt Number", vbExclamation, "Enter End Receipt Number");
            txtEndRecNum.SetFocus();
            return;
        }
        low = start;
        high = end;
        // The days come from the receipt numbers themselves. Taking the value straight out relies
        // on IsReceiptNumber having accepted both numbers above.
        firstDay = *receipt_ranges::RecordingDay(start);
        lastDay = *receipt_ranges::RecordingDay(end);
    }

    try {
        // Declared inside the try block so that it is gone before either message box appears: at
        // the normal end of the block, and on an error before the handler runs.
        CalculatingNotice notice;
        ClearSectionTotals();
        ClearReportTotals();

        // Worked out once and used by both queries, so the two passes judge voids by the same
        // days.
        const receipt_ranges::RangeDays days = receipt_ranges::DaysOf(gcnDatabase, low, high, firstDay, lastDay);
        db::Recordset rs;
        // Parameters go by position: low and high for the two marks written in kReceiptsSql, then
        // voidedBy for the condition appended to it.
        rs.Open(kReceiptsSql, gcnDatabase, {low, high, days.voidedBy});
        for (; !rs.Eof(); rs.MoveNext())
            ledger::AddedUp(rs, "TCReceipt", [&] { AccumulateReceiptTotals(rs); });
        rs.Close();
        // Must come before the section is cleared for the voids, because the Receipts column is
        // filled from mSection.
        ShowReceiptTotals();
        // Only the section starts over. Receipts of $100.00 and voids of -$40.00 give 100.00, then
        // -40.00 in mSection, while mReport carries on to 60.00.
        ClearSectionTotals();

        rs.Open(kVoidsSql, gcnDatabase, receipt_ranges::VoidParams(low, days));
        for (; !rs.Eof(); rs.MoveNext())
            ledger::AddedUp(rs, "TCVoidReceipt", [&] { AccumulateReceiptTotals(rs); });
        rs.Close();
        ShowVoidTotals();
        ShowReportTotals();
    } catch (const vb::Error &e) {
        // Another program's lock or a damaged file: told, and the totals can be asked for again.
        MsgBox(FailureMessage("The receipt totals were not calculated.", e), vbOKOnly | vbCritical,
               "Display Receipt Totals");
        // Leaves without the closing message. Columns whose Show call was not reached keep what
        // they showed before.
        return;
    }
    MsgBox("RECEIPT TOTALS CALCULATED.", vbOKOnly, "Display Receipt Totals");
}

// A new Totals has one zero sum for each body row. AccumulateReceiptTotals indexes by mRows, so
// both sets must have been cleared after LayOutRows and before the first row is added.
void DisplayReceiptTotals::ClearSectionTotals() { mSection = Totals(mRows.size()); }
void DisplayReceiptTotals::ClearReportTotals() { mReport = Totals(mRows.size()); }

// Serves both tables, which therefore need the same column names: those listed in mRows, Overage
// and Refund. Nothing is subtracted here; a void lowers the Total column through its own negative
// amounts.
void DisplayReceiptTotals::AccumulateReceiptTotals(const db::Recordset &rs)
{
    // As stored: void rows negative, discounts zero or negative, an underpayment's
    // overage negative.
    // Each column is read once and its row's sum goes to both sets.
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        vb::Currency value;
        for (const char *column : mRows[i].columns)
            value += rs[column].money();
        mSection.bodies[i] += value;
        mReport.bodies[i] += value;
    }
    const vb::Currency overage = rs["Overage"].money(), refund = rs["Refund"].money();
    for (Totals *t : {&mSection, &mReport}) {
        // Counts rows, whatever their sign: five receipts and two voids show as 7 in the Total
        // column, not 3.
        t->transactions += 1;
        t->overage += overage;
        t->refund += refund;
    }
}

// Fills one column from top to bottom. Total Due and Total: Received are derived here from the
// other sums and not stored in Totals, so they always agree with the rows above them.
void DisplayReceiptTotals::ShowColumn(const Totals &t, Column column)
{
    auto cell = [column](TextBox *receipts, TextBox *voids, TextBox *total) {
        return column == Receipts ? receipts : column == Voids ? voids : total;
    };
    cell(&txtRTrans, &txtVTrans, &txtTTrans)->SetText(vb::Format(vb::Variant(long(t.transactions)), kCountMask));
    vb::Currency due;
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        const BodyRow &row = mRows[i];
        // A set not yet cleared has no sums; its rows then show as zero instead of being read past
        // the end.
        const vb::Currency value = i < t.bodies.size() ? t.bodies[i] : vb::Currency();
        due += value;
        cell(row.receipts, row.voids, row.total)->SetText(vb::Format(value, kMoneyMask));
    }
    const vb::Currency overage = t.overage, refund = t.refund;
    cell(&txtRTotalDue, &txtVTotalDue, &txtTTotalDue)->SetText(vb::Format(due, kMoneyMask));
    cell(&txtROverage, &txtVOverage, &txtTOverage)->SetText(vb::Format(overage, kMoneyMask));
    cell(&txtRRefund, &txtVRefund, &txtTRefund)->SetText(vb::Format(refund, kMoneyMask));
    // A receipt with $500.00 due and an overage of -$20.00 for an underpayment shows 480.00
    // received.
    cell(&txtRTotalReceived, &txtVTotalReceived, &txtTTotalReceived)
        ->SetText(vb::Format(due + overage + refund, kMoneyMask));
}

// This and ShowVoidTotals read the same mSection; what separates them is the moment of the call,
// each right after its own pass.
void DisplayReceiptTotals::ShowReceiptTotals() { ShowColumn(mSection, Receipts); }
void DisplayReceiptTotals::ShowVoidTotals() { ShowColumn(mSection, Voids); }
void DisplayReceiptTotals::ShowReportTotals() { ShowColumn(mReport, Total); }

void DisplayReceiptTotals::cmdPrintScreen_Click()
{
    // The printer is chosen first, and the form is printed only if that succeeded.
    if (SelectPrinterByRole("Report", PrinterCheck::RowOnly))
        PrintFormOrTell();
}

void DisplayReceiptTotals::cmdExit_Click() { Unload(); }

} // namespace queries

namespace {

// One of the three columns (face, discount, penalty) of the county bodies, or of
// the township/borough bodies.
std::vector<const char *> ColumnsOf(bool county, const char *ledger::BodyColumns::*which)
{
    std::vector<const char *> columns;
    // The body table holds the county bodies first and the township ones from kFirstTownshipBody
    // on, so each half is one unbroken run. Together the two calls for a kind of amount cover
    // every body once.
    for (int b = county ? 0 : ledger::kFirstTownshipBody; b < (county ? ledger::kFirstTownshipBody : ledger::kBodies);
         ++b)
        columns.push_back(ledger::kCountyBodies[b].*which);
    return columns;
}

} // namespace

// The rows are given here and not in the base constructor, which runs before this class's boxes
// are constructed. The frame ends at 1560 + 4935 = 6495, which leaves 225 twips above the buttons
// at 6720.
frmDisplayReceiptTotals::frmDisplayReceiptTotals() : DisplayReceiptTotals(7875, 4935, 6720)
{
    using B = ledger::BodyColumns;
    // Three rows for each half: face, discount, penalty. All six go into Total Due, and a discount
    // stored as a negative amount lowers it.
    LayOutRows({
        {"County:", &txtRCounty, &txtVCounty, &txtTCounty, ColumnsOf(true, &B::face)},
        {"County Discount:", &txtRDCounty, &txtVDCounty, &txtTDCounty, ColumnsOf(true, &B::discount)},
        {"County Penalty:", &txtRPCounty, &txtVPCounty, &txtTPCounty, ColumnsOf(true, &B::penalty)},
        {"Twp:", &txtRTwp, &txtVTwp, &txtTTwp, ColumnsOf(false, &B::face)},
        {"Twp Discount:", &txtRDTwp, &txtVDTwp, &txtTDTwp, ColumnsOf(false, &B::discount)},
        {"Twp Penalty:", &txtRPTwp, &txtVPTwp, &txtTPTwp, ColumnsOf(false, &B::penalty)},
    });
}
