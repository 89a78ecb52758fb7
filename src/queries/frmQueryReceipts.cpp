/*
 * Lists the whole TCReceipt table in a grid sorted by one of five keys and moves to the row that
 * the typed value leads to. The chosen option opens one criteria frame, and the search takes its
 * order and criterion from whichever frame is enabled. A successful search binds the grid through
 * mSource and locks the keys until Clear Screen opens them again; paging and voiding work from the
 * current row. rsReceipts and mCriteria outlive the search, so that Query_ReQuery can read the
 * rows again and find its place. Statement columns, further grid columns and width come from the
 * edition, which lets a derived form reuse the rest.
 */
#include "queries/frmQueryReceipts.h"

#include "db/NullSafe.h"
#include "ledger/TaxingBodies.h"

#include "core/TypedEntry.h"
#include "core/FormHandOffs.h"
#include "QuerySupport.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Runtime.h"
#include "core/FailureMessage.h"

#include <initializer_list>
#include <tuple>

using core::CommonForm;
using core::DoubleApostrophes;
using core::EntryDate;
using core::EntryDateOf;
using core::FailureMessage;
using core::HandOffs;
using core::gbQueryReceiptsOpen;
using core::gcnDatabase;

using namespace forms;

namespace {

const char *const kMoneyFormat = "\"$\"#,##0.00";

} // namespace

// Total: the money the receipt applied to the bill, without overage and refund.
frmQueryReceipts::frmQueryReceipts()
    : frmQueryReceipts({"Select Control, BillNo, Name, Map, RecNum, RDate, "
                            + db::NzSum(ledger::kCountyReceiptAmounts) + " as Total, VDate, PayFlag",
                        {},
                        14900})
{
}

// The argument is moved into mEdition before the body runs, so everything below reads mEdition and
// not the parameter.
frmQueryReceipts::frmQueryReceipts(ReceiptQueryEdition edition)
    : CommonForm("frmQueryReceipts"), mEdition(std::move(edition))
{
    SetMDIChild(true);
    SetCaption("Query Real Estate Tax Receipts");
    SetWidth(mEdition.width);
    SetHeight(8200);

    fraSearchType.SetCaption("Search &Type");
    // Inside the form's own width (the school interim form is narrower).
    const double searchWidth = mEdition.width - 365;
    fraSearchType.Move(120, 120, searchWidth, 1575);
    struct Key {
        OptionButton *option;
        const char *optionCaption;
        Frame *frame;
        const char *frameCaption;
        Label *label;
        const char *labelCaption;
        TextBox *box;
        int maxLength;
    };
    // The order here is also the index into labelWidth and frameWidth below; a key moved or added
    // needs the same change in both arrays and in the loop's count.
    const Key keys[] = {
        {&optRecNum, "Search By &Receipt #", &fraRecNum, "Receipt Number", &lblRecNum, "Receipt #:", &txtRecNum, 12},
        {&optDate, "Search By &Date", &fraDate, "Date Received", &lblDate, "Date Received:", &txtDate, 10},
        {&optName, "Search By &Name", &fraName, "Name Criteria", &lblName, "Name:", &txtName, 50},
        {&optControl, "Search By C&ontrol #", &fraControl, "Control # Criteria", &lblControl, "Control #:", &txtControl,
         6},
        {&optMap, "Search By &Map #", &fraMap, "Map # Criteria", &lblMap, "Map #:", &txtMap, 20},
    };
    // Each criteria frame holds its caption and a box as wide as the longest key
    // (the name, free text, takes what is left), all five inside the search frame.
    const double labelWidth[] = {855, 1215, 615, 855, 615};
    double frameWidth[] = {2340, 2535, 0, 2055, 2760};
    // Name, at index 2, gets what remains after the two outer margins of 120 and the four gaps of
    // 120. With the county width of 14900 the search frame is 14535 wide, the other four frames
    // take 9690, and 14535 - 240 - 480 - 9690 leaves 4125.
    frameWidth[2] = searchWidth - 240 - 4 * 120 - (frameWidth[0] + frameWidth[1] + frameWidth[3] + frameWidth[4]);
    double left = 120;
    for (int i = 0; i < 5; ++i) {
        const Key &k = keys[i];
        k.option->SetCaption(k.optionCaption);
        k.option->Move(left, 300, frameWidth[i] - 120, 255);
        k.frame->SetCaption(k.frameCaption);
        k.frame->Move(left, 660, frameWidth[i], 735);
        k.label->SetCaption(k.labelCaption);
        k.label->Move(120, 330, labelWidth[i], 255);
        k.box->SetMaxLength(k.maxLength);
        // The box starts 45 after its label and ends 120 before the frame's right edge: for the
        // receipt number it starts at 1020 and is 2340 - 1020 - 120 = 1200 wide.
        const double boxLeft = 120 + labelWidth[i] + 45;
        k.box->Move(boxLeft, 300, frameWidth[i] - boxLeft - 120, 285);
        left += frameWidth[i] + 120;
    }
    // Chosen before the Click handlers are connected below, so optRecNum_Click does not run here;
    // Form_Load opens the matching frame.
    optRecNum.SetValue(true);

    cmdSearch.SetCaption("&Search");
    cmdSearch.SetDefault(true);
    cmdSearch.Move(120, 1800, 1215, 375);
    queries::SetUpArrows(cmdBackward, txtSearch, cmdForward, 1560, 1800);
    cmdClearScreen.SetCaption("&Clear Screen");
    cmdClearScreen.Move(3720, 1800, 1335, 375);
    cmdPrintScreen.SetCaption("&Print Screen");
    cmdPrintScreen.Move(5160, 1800, 1335, 375);
    cmdVoidReceipt.SetCaption("V&oid Receipt");
    cmdVoidReceipt.Move(6600, 1800, 1335, 375);
    cmdExit.SetCaption("E&xit");
    cmdExit.Move(8040, 1800, 1335, 375);

    dtgMasterList.SetCaption("Search Master File");
    dtgMasterList.Move(120, 2400, 11655, 5295);
    // The second text of each column names a field of the recordset, so an edition's statement
    // must supply all of these, including the alias Total.
    dtgMasterList.AddColumn({"Control #", "Control", Alignment::LeftJustify, "", 788});
    dtgMasterList.AddColumn({"Bill #", "BillNo", Alignment::LeftJustify, "", 651});
    dtgMasterList.AddColumn({"Name", "Name", Alignment::LeftJustify, "", 2756});
    dtgMasterList.AddColumn({"Map", "Map", Alignment::LeftJustify, "", 1893});
    dtgMasterList.AddColumn({"Receipt Number", "RecNum", Alignment::LeftJustify, "", 1499});
    dtgMasterList.AddColumn({"Payment", "Total", Alignment::RightJustify, kMoneyFormat, 1181});
    dtgMasterList.AddColumn({"Date", "RDate", Alignment::LeftJustify, "mm/dd/yyyy", 954});
    dtgMasterList.AddColumn({"Voided", "VDate", Alignment::LeftJustify, "mm/dd/yyyy", 954});
    dtgMasterList.AddColumn({"Paid", "PayFlag", Alignment::LeftJustify, "", 439});
    for (const GridColumn &column : mEdition.moreColumns)
        dtgMasterList.AddColumn(column);

    queries::SetUpSearchingNotice(txtSearching, 3000, 3840, 5895);

    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{
             &optRecNum, &optDate, &optName, &optControl, &optMap, &txtRecNum, &txtDate, &txtName, &txtControl, &txtMap,
             &cmdSearch, &cmdBackward, &txtSearch, &cmdForward, &cmdClearScreen, &cmdPrintScreen, &cmdVoidReceipt,
             &cmdExit, &dtgMasterList})
        c->SetTabIndex(tab++);

    optRecNum.Click = [this] { optRecNum_Click(); };
    optDate.Click = [this] { optDate_Click(); };
    optName.Click = [this] { optName_Click(); };
    optControl.Click = [this] { optControl_Click(); };
    optMap.Click = [this] { optMap_Click(); };
    cmdSearch.Click = [this] { cmdSearch_Click(); };
    cmdForward.Click = [this] { cmdForward_Click(); };
    cmdBackward.Click = [this] { cmdBackward_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdVoidReceipt.Click = [this] { cmdVoidReceipt_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };

    UpperCaseTyping();
    // Nothing reads the busy flag here; the buttons set it as on every form.
    BusyOnMouseDown();
}

void frmQueryReceipts::Form_Load()
{
    SizeAndCentre(mEdition.width, 8200, true);
    // Matches the option chosen in the constructor. Just one criteria frame may be enabled at a
    // time, because the search goes by the first enabled one it meets.
    fraRecNum.SetEnabled(true);
    for (Frame *f : {&fraDate, &fraName, &fraControl, &fraMap})
        f->SetEnabled(false);
    for (CommandButton *b : {&cmdVoidReceipt, &cmdBackward, &cmdForward})
        b->SetEnabled(false);
    gbQueryReceiptsOpen = true;
}

void frmQueryReceipts::Form_Unload()
{
    gbQueryReceiptsOpen = false;
    // The grid lets go of its source before the recordset behind it is closed.
    dtgMasterList.SetDataSource(nullptr);
    rsReceipts.Close();
    mSource.SetRecordset(rsReceipts);
    mCriteria.clear();
}

// Ties each option to its frame and box for the shared helper; the five option handlers differ
// only in the option they pass.
void frmQueryReceipts::ChooseKey(OptionButton &option)
{
    queries::ChooseKey(option, {{&optRecNum, &fraRecNum, &txtRecNum},
                                {&optDate, &fraDate, &txtDate},
                                {&optName, &fraName, &txtName},
                                {&optControl, &fraControl, &txtControl},
                                {&optMap, &fraMap, &txtMap}});
}

void frmQueryReceipts::optRecNum_Click() { ChooseKey(optRecNum); }
void frmQueryReceipts::optDate_Click() { ChooseKey(optDate); }
void frmQueryReceipts::optName_Click() { ChooseKey(optName); }
void frmQueryReceipts::optControl_Click() { ChooseKey(optControl); }
void frmQueryReceipts::optMap_Click() { ChooseKey(optMap); }

void frmQueryReceipts::cmdSearch_Click()
{
    Busy busy(*this);
    // Checked only while the date is the chosen key, and before anything is opened, so a wrong
    // date leaves the form as it was with the cursor back in the box.
    if (fraDate.Enabled() && !EntryDate(txtDate.Text()).has_value()) {
        MsgBox("Invalid Date", vbCritical, "Search By Date");
        txtDate.SetFocus();
        return;
    }

    // The first enabled criteria frame decides: order, criterion, and whether the
    // find is followed by the walk over rows that still sort below the typed text.
    struct Search {
        Frame *frame;
        const char *orderBy;
        const char *column;
        std::string typed;
        bool walk;
        // Adds the UName column to the statement, so that the typed name, put in upper case, is
        // compared with an upper-case name. The order still goes by Name itself.
        bool upperName;
    };
    const Search searches[] = {
        {&fraRecNum, " Order by RecNum", "RecNum", txtRecNum.Text(), true, false},
        {&fraDate, " Order by RDate, RecNum", "RDate", "", false, false},
        {&fraName, " Order by Name, Control", "UName", vb::UCase(txtName.Text()), true, true},
        {&fraControl, " Order by Control", "Control", txtControl.Text(), true, false},
        {&fraMap, " Order by Map", "Map", txtMap.Text(), true, false},
    };
    const Search *search = nullptr;
    for (const Search &s : searches)
        if (s.frame->Enabled()) {
            search = &s;
            break;
        }
    if (!search) {
        return;
    }
    std::string typed = search->typed;
    // The date row of the table carries no text, because the date is converted only once it is
    // known to be the key. The criterion then reads like RDate >= '03/05/2024'.
    if (search->frame == &fraDate)
        typed = vb::Format(EntryDateOf(txtDate.Text()), "mm/dd/yyyy");

    db::Recordset rs;
    // The member is assigned here, before the open, and not again afterwards: Page and
    // Query_ReQuery count on rsReceipts standing for the recordset that is opened and positioned
    // through rs.
    rsReceipts = rs;
    txtSearching.SetVisible(true);
    // Drawn now, because the read below runs within this same handler.
    txtSearching.Refresh();
    std::string sql = mEdition.columns;
    if (search->upperName)
        sql += ", UCase(Name) as UName";
    try {
        // There is no Where clause: the typed value only decides the starting row, and the user
        // can page to receipts on either side of it. A name search ends in "UCase(Name) as UName
        // from TCReceipt Order by Name, Control".
        rs.Open(sql + " from TCReceipt" + search->orderBy, gcnDatabase);

        // Returns before any key is locked, so the form stays ready for another search.
        if (rs.RecordCount() == 0) {
            MsgBox("There are no receipts in the receipts file.", vbExclamation, "Query Receipts");
            txtSearching.SetVisible(false);
            return;
        }

        // Apostrophes are doubled so that one in a name does not end the quoted value: O'BRIEN
        // gives UName >= 'O''BRIEN'. The text is kept in the member for Query_ReQuery.
        mCriteria = std::string(search->column) + " >= '" + DoubleApostrophes(typed) + "'";
        queries::FindFirstAtOrAfter(rs, mCriteria, search->column, typed, search->walk);
    } catch (const vb::Error &e) {
        // Another program's lock or a damaged file: told, and the search can be made again.
        txtSearching.SetVisible(false);
        MsgBox(FailureMessage(kSearchNotMade, e), vbOKOnly | vbCritical, "Query Receipts");
        return;
    }

    search->frame->SetEnabled(false);
    txtSearching.SetVisible(false);
    mSource.SetRecordset(rs);
    dtgMasterList.SetDataSource(&mSource);

    // Disabled, but the choice itself stays: Clear Screen reads it to know which frame to open
    // again.
    for (OptionButton *o : {&optRecNum, &optDate, &optName, &optControl, &optMap})
        o->SetEnabled(false);
    cmdSearch.SetEnabled(false);
    for (CommandButton *b : {&cmdVoidReceipt, &cmdBackward, &cmdForward})
        b->SetEnabled(true);
    // The box typed in is locked now: the keys go to the grid, on the receipt found.
    dtgMasterList.SetFocus();
}

// Steps the current row one at a time, at most kPageRows steps, and stops on the first or last row
// instead of running past it. From row 900 of 1000, forward makes 100 steps and stays on 1000;
// from row 200, backward makes 199 and stays on 1.
void frmQueryReceipts::Page(bool forward)
{
    if (!rsReceipts.IsOpen() || rsReceipts.RecordCount() == 0)
        return;
    const long last = rsReceipts.RecordCount();
    for (int moved = 0; moved < kPageRows; ++moved) {
        long at = rsReceipts.AbsolutePosition();
        if (forward ? at >= last : at <= 1)
            break;
        if (forward)
            rsReceipts.MoveNext();
        else
            rsReceipts.MovePrevious();
    }
    // Told once after the loop, so the grid follows the final row and not each step.
    mSource.CurrentChanged();
}

void frmQueryReceipts::cmdForward_Click()
{
    Page(true);
    // No Busy object is used here, so the flag set when the button was pressed is cleared by hand.
    mbBusy = false;
}

void frmQueryReceipts::cmdBackward_Click()
{
    Page(false);
    mbBusy = false;
}

void frmQueryReceipts::cmdClearScreen_Click()
{
    Busy busy(*this);
    // Only the grid is detached; rsReceipts stays open and mCriteria is kept, so a later
    // Query_ReQuery still reads the rows again.
    dtgMasterList.SetDataSource(nullptr);
    dtgMasterList.ReBind();
    for (CommandButton *b : {&cmdVoidReceipt, &cmdBackward, &cmdForward})
        b->SetEnabled(false);
    cmdSearch.SetEnabled(true);
    const std::tuple<OptionButton *, Frame *, TextBox *> keys[] = {{&optRecNum, &fraRecNum, &txtRecNum},
                                                                   {&optDate, &fraDate, &txtDate},
                                                                   {&optName, &fraName, &txtName},
                                                                   {&optControl, &fraControl, &txtControl},
                                                                   {&optMap, &fraMap, &txtMap}};
    for (auto [o, f, b] : keys)
        o->SetEnabled(true);
    // The frame is enabled before its box is given the focus, since the box lies inside it. The
    // other frames stay disabled, which keeps a single key open for the next search.
    for (auto [o, f, b] : keys)
        if (o->Value()) {
            f->SetEnabled(true);
            b->SetFocus();
        }
    for (auto [o, f, b] : keys)
        b->SetText("");
}

void frmQueryReceipts::cmdVoidReceipt_Click()
{
    Busy busy(*this);
    // The column is looked up by its caption, so the text must stay the same as in the
    // constructor's AddColumn. The button is enabled only after a search has found rows.
    HandOffs().VoidReceipt(dtgMasterList.Columns("Receipt Number").Value().text());
}

void frmQueryReceipts::Query_ReQuery()
{
    // Nothing to refresh before the first search or without a current row.
    if (!rsReceipts.IsOpen() || rsReceipts.Eof() || rsReceipts.Bof())
        return;
    try {
        rsReceipts.Requery();
        if (rsReceipts.RecordCount() > 0) {
            // Find looks forward from the current row, so it has to begin at the first one to
            // reach the earliest match.
            rsReceipts.MoveFirst();
            rsReceipts.Find(mCriteria);
            // The search itself fell back to the last row: so does its requery.
            if (rsReceipts.Eof())
                rsReceipts.MoveLast();
        }
    } catch (const vb::Error &e) {
        // The save that asked for it stands; the list shows what could be read.
        MsgBox(FailureMessage(kListNotRefreshed, e), vbOKOnly | vbCritical, "Query Receipts");
    }
    // After Clear Screen the grid has no source and stays empty, although the recordset was read
    // again.
    if (dtgMasterList.DataSource())
        mSource.RowsChanged();
}

void frmQueryReceipts::cmdPrintScreen_Click()
{
    Busy busy(*this);
    PrintScreen();
}

void frmQueryReceipts::cmdExit_Click() { ExitForm(); }
