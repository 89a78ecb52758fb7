/*
 * Finds one bill by the chosen key, shows it, and steps to its neighbours. Search and Browse each
 * choose a key's statement, put it in gstrSQL with its values in mParams, and let ShowRecord run
 * it and fill the form. ShowRecord keeps the row found in rsMaster and the version to display in
 * rsBill, which the edition's hooks then show for the period in mPeriod. The display boxes are
 * also state: the next step starts from their text. After a bill is found the keys and Search stay
 * disabled until Clear Screen.
 */
#include "ledger/BillVersions.h"
#include "ledger/StoredFlags.h"
#include "ledger/Installation.h"
#include "IndividualQuery.h"

#include "QuerySupport.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "ledger/MdlPaymentInfo.h"
#include "core/BillHistoryShown.h"

#include "vb/Runtime.h"
#include "core/AfterSave.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>

using core::HandOffs;
using core::ReadOrTell;
using core::ShowPaymentInfoText;
using core::TaxBillButton;
using core::gcnDatabase;
using core::gstrSQL;

using namespace forms;

namespace queries {

// A search compares the key alone and orders by the key joined with the bill
// number. Every key at or after the typed value joins to a text at or after it,
// so the joined key bounds the search as well: its index finds the first bill by
// one seek, where the key alone is tested bill by bill along the order. Each ? of
// a search takes the typed value. A key or a bill number stored as Null is the
// empty text, so that bill is reached in its place of the order.
const IndividualKey kNameTrimmed{
    "Select Top 1 * from TCMaster where RTrim(nz(Name)) + nz(BillNo) >= ? And RTrim(nz(Name)) >= ? Order by RTrim(nz(Name)) + nz(BillNo)",
    "Select Top 1 * from TCMaster where RTrim(nz(Name)) + nz(BillNo) > ? Order by RTrim(nz(Name)) + nz(BillNo)",
    "Select Top 1 * from TCMaster where RTrim(nz(Name)) + nz(BillNo) < ? Order by RTrim(nz(Name)) + nz(BillNo) Desc"};
// Trailing blanks count in this order, so it needs the untrimmed name as its value. If a stored
// "SMITH " with bill 12 were bound as "SMITH12", that would sort after its own key "SMITH 12", and
// a step backward could find the same bill again.
const IndividualKey kNameAsStored{
    "Select Top 1 * from TCMaster where nz(Name) + nz(BillNo) >= ? And nz(Name) >= ? Order by nz(Name) + nz(BillNo)",
    "Select Top 1 * from TCMaster where nz(Name) + nz(BillNo) > ? Order by nz(Name) + nz(BillNo)",
    "Select Top 1 * from TCMaster where nz(Name) + nz(BillNo) < ? Order by nz(Name) + nz(BillNo) Desc"};
// Only the joined key is compared, because the search value may already carry a bill number.
// Control 100 with bill 12 shown binds "10012"; a further test of the control alone against that
// value would drop control 100 itself.
const IndividualKey kControlKey{
    "Select Top 1 * from TCMaster where nz(Control) + nz(BillNo) >= ? Order by nz(Control) + nz(BillNo)",
    "Select Top 1 * from TCMaster where nz(Control) + nz(BillNo) > ? Order by nz(Control) + nz(BillNo)",
    "Select Top 1 * from TCMaster where nz(Control) + nz(BillNo) < ? Order by nz(Control) + nz(BillNo) Desc"};
const IndividualKey kMapKey{
    "Select Top 1 * from TCMaster where nz(Map) + nz(BillNo) >= ? And nz(Map) >= ? Order by nz(Map) + nz(BillNo)",
    "Select Top 1 * from TCMaster where nz(Map) + nz(BillNo) > ? Order by nz(Map) + nz(BillNo)",
    "Select Top 1 * from TCMaster where nz(Map) + nz(BillNo) < ? Order by nz(Map) + nz(BillNo) Desc"};
// By the bill number itself, on its unique index: a bill without one is
// reached by its other keys.
const IndividualKey kBillKey{"Select Top 1 * from TCMaster where BillNo >= ? Order by BillNo",
                             "Select Top 1 * from TCMaster where BillNo > ? Order by BillNo",
                             "Select Top 1 * from TCMaster where BillNo < ? Order by BillNo Desc"};

namespace {

// Both sides are cut to the day, so the limit day counts in full whatever the time. A limit that
// holds no date gives false, and the caller goes on to its next test.
bool OnOrBefore(const vb::Date &day, const vb::Variant &limit)
{
    const vb::Date *d = limit.asDate();
    return d && day.dateOnly() <= d->dateOnly();
}

} // namespace

IndividualQuery::IndividualQuery(IndividualQueryEdition edition)
    : BillQueryForm("frmQueryIndividual", "Query Individual Taxpayers", edition.width, edition.height,
                    TaxBillButton::IndividualQuery),
      mEdition(edition)
{
    const double inner = mEdition.width - 390;

    // The criteria frames as wide as the boxes the keys need, without captions.
    LayOutSearch(inner, {3855, 1695, 2415, 1455}, false);

    cmdSearch.Move(120, 1680, 1215, 375);
    cmdClearScreen.Move(1440, 1680, 1215, 375);
    queries::SetUpArrows(cmdBackward, txtSearch, cmdForward, 3000, 1680);
    txtSearch.SetTabStop(false);
    cmdExit.Move(inner - 1575, 1680, 1695, 375);

    fraPropertyDescription.SetCaption("Property &Description");
    fraPropertyDescription.Move(120, 2160, inner, 1095);
    const std::tuple<Label *, const char *, TextBox *, int, double, double, double> shown[] = {
        {&lblControl1, "Control #:", &txtControl1, 6, 120, 270, 855},
        {&lblName1, "Name:", &txtName1, 30, 2040, 270, 3255},
        {&lblMap1, "Map #:", &txtMap1, 20, 6120, 270, 2055},
        {&lblBillNo1, "Bill #:", &txtBillNo1, 6, 120, 660, 855},
    };
    // Boxes in the left column (left 120) get a wider label and start 900 to the right; the others
    // start 660 to the right. The name box therefore begins at 2040 + 660 = 2700 and ends at 5955.
    for (auto [label, caption, box, length, left, top, width] : shown) {
        label->SetCaption(caption);
        label->Move(left, top + 30, left == 120 ? 855 : 615, 255);
        box->SetMaxLength(length);
        box->Move(left + (left == 120 ? 900 : 660), top, width, 285);
        // Disabled for typing, yet Browse builds its starting key from these boxes, so their text
        // must remain that of the bill shown.
        box->SetEnabled(false);
    }

    const std::tuple<Label *, const char *, TextBox *, double> flags[] = {
        {&lblPayFlag, "Paid:", &txtPayFlag, 120},
        {&lblAdjFlag, "Adjusted:", &txtAdjFlag, 1440},
        {&lblCAddrFlag, "Address:", &txtCAddrFlag, 2760},
    };
    for (auto [label, caption, box, left] : flags) {
        label->SetCaption(caption);
        label->Move(left, 3990, 855, 255);
        box->Move(left + 900, 3960, 375, 285);
        box->SetEnabled(false);
    }

    frmPayPeriod.Move(4320, 3840, 4095, 495);
    optDiscount.SetCaption("Discount");
    optDiscount.Move(120, 180, 1095, 255);
    optFace.SetCaption("Face");
    optFace.Move(1440, 180, 975, 255);
    optPenalty.SetCaption("Penalty");
    optPenalty.Move(2640, 180, 1095, 255);

    double left = 120;
    // Steps of 1680 leave 105 twips between buttons: 120, 1800, 3480 and so on. Only buttons
    // already in the list at this point are placed.
    for (auto [button, caption] : HandOffButtons()) {
        button->Move(left, mEdition.height - 1335, 1575, 375);
        left += 1680;
    }
    cmdPrintScreen.Move(inner - 1575, mEdition.height - 1335, 1695, 375);

    queries::SetUpSearchingNotice(txtSearching, 2400, 3120, 5655);

    // The tab order is the order of this list, so a new control belongs at its place in it, not at
    // the end.
    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{
             &optName, &optControl, &optMap, &optBill, &txtName, &txtControl, &txtMap, &txtBillNo, &cmdSearch,
             &cmdClearScreen, &cmdBackward, &cmdForward, &optDiscount, &optFace, &optPenalty, &cmdPayment, &cmdAdjust,
             &cmdAddress, &cmdPrintTaxBill, &cmdPaymentInfo, &cmdPrintScreen, &cmdExit})
        c->SetTabIndex(tab++);

    cmdSearch.Click = [this] { cmdSearch_Click(); };
    cmdForward.Click = [this] { cmdForward_Click(); };
    cmdBackward.Click = [this] { cmdBackward_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    optDiscount.Click = [this] { optDiscount_Click(); };
    optFace.Click = [this] { optFace_Click(); };
    optPenalty.Click = [this] { optPenalty_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };

    UpperCaseTyping();
    BusyOnMouseDown();
}

void IndividualQuery::Form_Load()
{
    SizeAndCentre(mEdition.width, mEdition.height, true);
    mPeriod = 0;
    mBillShown = false;
    mParams.clear();
    rsMaster = db::Recordset();
    rsBill = db::Recordset();

    // rsMillfile is left closed when the edition wants the installation's row and no installation
    // is found; DefaultPeriod then settles on 'P'. Both rows are opened before ShowLoad, so an
    // edition can use them there.
    rsDistrict = db::Recordset();
    ledger::OpenInstallationRow(rsDistrict);
    const ledger::Installation inst = ledger::InstallationOf(rsDistrict);
    rsMillfile = db::Recordset();
    if (!mEdition.installationMillfile)
        ledger::OpenCountyMillfile(rsMillfile);
    else if (inst.found) // without an installation there is no period to default from
        ledger::OpenInstallationMillfile(rsMillfile, inst.District, inst.Ward);
    ShowLoad();

    OpenNameFrame();
    SetHandOffsEnabled(false);
    cmdForward.SetEnabled(mEdition.arrowsWhenOpened);
    cmdBackward.SetEnabled(mEdition.arrowsWhenOpened);
    mbBusy = false;
}

void IndividualQuery::Form_Activate()
{
    // Every time: coming back from another window starts again from the name key.
    if (optName.Value())
        optName_Click();
    else
        optName.SetValue(true);
}

void IndividualQuery::Form_Unload()
{
    for (db::Recordset *rs : {&rsDistrict, &rsMillfile, &rsMaster, &rsBill})
        rs->Close();
}

// The discount date is tested first, so a day within both limits gives 'D'. The day after DiscDate
// gives 'F', up to and including FaceDate2, and later days give 'P'. A missing date skips its
// test, and with no Millfile row the answer is 'P'.
char IndividualQuery::DefaultPeriod()
{
    const vb::Date today = vb::Date::today();
    const bool haveMillfile = rsMillfile.IsOpen() && !rsMillfile.Eof();
    if (haveMillfile && OnOrBefore(today, rsMillfile["DiscDate"]))
        return 'D';
    if (haveMillfile && OnOrBefore(today, rsMillfile["FaceDate2"]))
        return 'F';
    return 'P';
}

void IndividualQuery::cmdSearch_Click()
{
    Busy busy(*this);
    // The default period is worked out only while no period option is chosen; a choice already
    // made is kept for later searches.
    const bool firstSearch = !optDiscount.Value() && !optFace.Value() && !optPenalty.Value();
    char period = 0;
    if (firstSearch) {
        period = DefaultPeriod();
        // Set before the read, because ShowRecord shows the amounts for this period. The matching
        // option is marked only after the read, so a refused read leaves the options blank and the
        // next search works out the default again.
        mPeriod = period;
    }

    // Tested in the order name, bill, control, map.
    const std::string name = mEdition.trimName ? vb::Trim(txtName.Text()) : txtName.Text();
    const std::string control = txtControl.Text() + (mEdition.controlFromShownBill ? txtBillNo1.Text() : "");
    const std::tuple<OptionButton *, const IndividualKey *, std::string> searches[] = {
        {&optName, &mEdition.byName, name},
        {&optBill, &mEdition.byBill, txtBillNo.Text()},
        {&optControl, &mEdition.byControl, control},
        {&optMap, &mEdition.byMap, txtMap.Text()},
    };
    // The name search stands when no option is chosen.
    const auto *search = &searches[0];
    for (const auto &s : searches)
        if (std::get<0>(s)->Value()) {
            search = &s;
            break;
        }
    gstrSQL = std::get<1>(*search)->search;
    // One copy of the value is bound for each placeholder: two for the name and map statements,
    // one for control and bill. Counting question marks works only while a statement has none
    // inside a literal.
    mParams.assign(std::size_t(std::count(gstrSQL.begin(), gstrSQL.end(), '?')), std::get<2>(*search));
    if (!ShowRecordOrTell(Step::Search))
        return;

    if (firstSearch) {
        OptionButton &option = period == 'D' ? optDiscount : period == 'F' ? optFace : optPenalty;
        option.SetValue(true);
    }
    // Also reached when the search met the end of the file, since ShowRecord returns normally
    // then; only a refused read returns earlier.
    cmdForward.SetEnabled(true);
    cmdBackward.SetEnabled(true);
}

void IndividualQuery::Browse(Step step)
{
    // From the bill in the boxes: after Clear Screen, from empty boxes, forward
    // is the first bill of the order.
    Busy busy(*this);
    const std::string billNo = txtBillNo1.Text();
    const std::string name = mEdition.trimName ? vb::Trim(txtName1.Text()) : txtName1.Text();
    // The value must be joined just as the statement joins its columns. From SMITH with bill 12,
    // forward looks for the first key after "SMITH12" and backward for the last one before it.
    const std::tuple<OptionButton *, const IndividualKey *, std::string> choices[] = {
        {&optName, &mEdition.byName, name + billNo},
        {&optControl, &mEdition.byControl, txtControl1.Text() + billNo},
        {&optMap, &mEdition.byMap, txtMap1.Text() + billNo},
        {&optBill, &mEdition.byBill, billNo}};
    const auto *choice = &choices[0];
    for (const auto &c : choices)
        if (std::get<0>(c)->Value())
            choice = &c;
    const IndividualKey *key = std::get<1>(*choice);
    gstrSQL = step == Step::Forward ? key->forward : key->backward;
    mParams = {std::get<2>(*choice)};
    ShowRecordOrTell(step);
}

bool IndividualQuery::ShowRecordOrTell(Step step)
{
    // A read refused (another program's lock, a damaged file) is told; the
    // search can be made again once the cause is gone.
    if (ReadOrTell([&] { ShowRecord(step); }, kSearchNotMade, "Query Taxpayers"))
        return true;
    // A refused read leaves ShowRecord before it can hide the notice, so it is hidden here.
    txtSearching.SetVisible(false);
    return false;
}

void IndividualQuery::cmdForward_Click() { Browse(Step::Forward); }
void IndividualQuery::cmdBackward_Click() { Browse(Step::Backward); }

void IndividualQuery::ShowRecord(Step step)
{
    txtSearching.SetVisible(true);
    txtSearching.Refresh();

    // The result is opened in a local recordset, so reaching either end of the file leaves
    // rsMaster, rsBill and the boxes on the bill shown before.
    db::Recordset rs;
    rs.Open(gstrSQL, gcnDatabase, mParams);
    if (rs.Eof()) {
        rs.Close();
        txtSearching.SetVisible(false);
        MsgBox(step == Step::Backward ? "You have reached the beginning of the file" : "You have reached the end of the file",
               vbExclamation, "Query Taxpayers");
        return;
    }

    rsMaster = rs;
    const std::string billNo = rsMaster["BillNo"].text();
    // The bill as billed is the default version; an adjustment row replaces it only when the flag
    // is set and a row is found.
    rsBill = rsMaster;
    if (ledger::flag::IsAdjusted(rsMaster["AdjFlag"])) {
        db::Recordset rsAdjust;
        // Flagged without an adjustment row: the bill as billed is its current version.
        if (ledger::OpenCurrentVersion(rsAdjust, gcnDatabase, billNo))
            rsBill = rsAdjust;
    }
    // Must come before ShowAmounts, which shows nothing while no bill is shown.
    mBillShown = true;

    ShowAmounts();
    ShowPaymentText();

    CloseEnabledFrame();

    txtControl1.SetText(rsBill["Control"].text());
    txtName1.SetText(rsBill["Name"].text());
    txtMap1.SetText(rsBill["Map"].text());
    txtBillNo1.SetText(rsBill["BillNo"].text());
    // The flags come from the master row even when the boxes above show an adjusted version.
    txtPayFlag.SetText(rsMaster["PayFlag"].text());
    txtAdjFlag.SetText(rsMaster["AdjFlag"].text());
    txtCAddrFlag.SetText(rsMaster["CAddrFlag"].text());
    ShowMore();

    // With the options locked, each step follows the same key as the search that found the bill.
    SetKeysEnabled(false);
    SetHandOffsEnabled(true);
    cmdSearch.SetEnabled(false);
    txtSearching.SetVisible(false);
    txtSearching.Refresh();
}

// The three period options change only the period and show the amounts again; the bill is not
// searched for anew.
void IndividualQuery::optDiscount_Click()
{
    mPeriod = 'D';
    ShowAmounts();
}

void IndividualQuery::optFace_Click()
{
    mPeriod = 'F';
    ShowAmounts();
}

void IndividualQuery::optPenalty_Click()
{
    mPeriod = 'P';
    ShowAmounts();
}

void IndividualQuery::cmdClearScreen_Click()
{
    Busy busy(*this);
    // In the other editions the arrows keep their state, so after a search they can still step
    // from the emptied boxes.
    if (mEdition.arrowsWhenOpened) {
        cmdForward.SetEnabled(false);
        cmdBackward.SetEnabled(false);
    }
    SetHandOffsEnabled(false);
    cmdSearch.SetEnabled(true);
    SetKeysEnabled(true);
    ReopenChosenKey();

    // Without this setting the flag stays set and rsBill is kept, so a period option can still
    // bring up the amounts of the last bill.
    if (mEdition.clearForgetsBill)
        mBillShown = false;
    // Emptying these also resets the start of the next step, the bill number handed on, and the
    // number a control search may carry on from.
    for (TextBox *b : {&txtControl1, &txtName1, &txtMap1, &txtBillNo1})
        b->SetText("");
    ClearDisplay();
}

void IndividualQuery::cmdPaymentInfo_Click()
{
    Busy busy(*this);
    std::string info;
    // The tests run in order: nothing is read without a current master row, and the text is shown
    // only when the read succeeded.
    if (rsMaster.IsOpen() && !rsMaster.Eof() &&
        ReadOrTell([&] { info = HandOffs().PaymentInfo(rsMaster); }, kPaymentInfoNotRead, "Query Taxpayers"))
        ShowPaymentInfoText(info);
}

} // namespace queries
