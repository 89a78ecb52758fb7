#include "queries/frmQueryTC.h"

#include "QuerySupport.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "ledger/MdlPaymentInfo.h"
#include "ledger/PeriodAmounts.h"
#include "ledger/TaxingBodies.h"
#include "core/BillHistoryShown.h"
#include "core/MdlPublicFunctions.h"
#include "core/FailureMessage.h"
#include "core/AfterSave.h"

#include <initializer_list>
#include <tuple>

using core::DoubleApostrophes;
using core::FailureMessage;
using core::HandOffs;
using core::ReadOrTell;
using core::ShowPaymentInfoText;
using core::TaxBillButton;
using core::gbFromQuery;
using core::gbQueryTCOpen;
using core::gcnDatabase;

using namespace forms;

namespace {

const char *const kMoneyFormat = "\"$\"#,##0.00";

} // namespace

// The three period sums and the bill's own columns that the grid shows and the
// hand-offs read. The whole table is read at every search; the other columns of
// the bill would only make that slower. Name + '' is the same order, sorted in
// memory: walking the Name index reads the bill rows one by one in name order,
// which over the whole table is slower.
std::string CountyTaxpayerSelect()
{
    return "Select " + ledger::AmountSumSql(ledger::ColumnOfEach(&ledger::BodyColumns::discount)) + " as Discount, " +
           ledger::AmountSumSql(ledger::ColumnOfEach(&ledger::BodyColumns::face)) + " as Face, " +
           ledger::AmountSumSql(ledger::ColumnOfEach(&ledger::BodyColumns::penalty)) +
           " as Penalty, Control, BillNo, Name, Map, PayFlag, AdjFlag, CAddrFlag from TCMaster Order by ";
}

frmQueryTC::frmQueryTC()
    : frmQueryTC({CountyTaxpayerSelect(),
                  kCountyTaxpayerOrders.byName,
                  kCountyTaxpayerOrders.byBill,
                  kCountyTaxpayerOrders.byControl,
                  kCountyTaxpayerOrders.byMap,
                  TaxpayerColumns("Control"),
                  11340,
                  8475,
                  true})
{
}

frmQueryTC::frmQueryTC(TaxpayerQueryEdition edition)
    : BillQueryForm("frmQueryTC", "Query Taxclaim Master File", edition.width, edition.height,
                    TaxBillButton::TaxpayerQuery),
      mEdition(std::move(edition))
{
    const double inner = mEdition.width - 405;

    // The county's own criteria frames, each box as wide as its longest key.
    LayOutSearch(inner, {{240, 4215}, {4560, 1695}, {6360, 2535}, {9000, 1695}});

    cmdSearch.Move(120, 1680, 1335, 375);
    cmdClearScreen.Move(1560, 1680, 1335, 375);
    cmdPrintScreen.Move(3000, 1680, 1335, 375);
    cmdExit.Move(4440, 1680, 1335, 375);

    dtgMasterList.SetCaption("Search Master File");
    dtgMasterList.Move(120, 2160, inner, 5055);
    for (const GridColumn &c : mEdition.columns)
        dtgMasterList.AddColumn(c);

    PlaceHandOffs();

    queries::SetUpSearchingNotice(txtSearching, (mEdition.width - 5655) / 2 - 200, 3720, 5655);

    cmdSearch.Click = [this] { cmdSearch_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdPaymentInfo.Click = [this] { EditionPaymentInfo ? EditionPaymentInfo(*this) : cmdPaymentInfo_Click(); };
    // A double click, not a click: a click only moves the current row.
    dtgMasterList.DblClick = [this] { EditionPaymentInfo ? EditionPaymentInfo(*this) : dtgMasterList_DblClick(); };

    UpperCaseTyping();
    BusyOnMouseDown();
}

std::vector<GridColumn> frmQueryTC::TaxpayerColumns(const char *controlCaption, std::vector<GridColumn> flags,
                                                    std::vector<GridColumn> after)
{
    std::vector<GridColumn> columns{{controlCaption, "Control", Alignment::LeftJustify, "", 788},
                                    {"Bill #", "BillNo", Alignment::RightJustify, "", 636},
                                    {"Name", "Name", Alignment::LeftJustify, "", 2559},
                                    {"Map", "Map", Alignment::LeftJustify, "", 1893},
                                    {"Discount", "Discount", Alignment::RightJustify, kMoneyFormat, 1121},
                                    {"Face", "Face", Alignment::RightJustify, kMoneyFormat, 1121},
                                    {"Penalty", "Penalty", Alignment::RightJustify, kMoneyFormat, 1121},
                                    {"Paid", "PayFlag", Alignment::LeftJustify, "", 439}};
    columns.insert(columns.end(), flags.begin(), flags.end());
    columns.push_back({"Adj", "AdjFlag", Alignment::LeftJustify, "", 333});
    columns.push_back({"Addr", "CAddrFlag", Alignment::LeftJustify, "", 439});
    columns.insert(columns.end(), after.begin(), after.end());
    return columns;
}

void frmQueryTC::PlaceHandOffs()
{
    const double gap = 105, count = double(HandOffButtons().size());
    const double width = (mEdition.width - 405 - gap * (count - 1)) / count;
    double left = 120;
    for (auto [button, caption] : HandOffButtons()) {
        button->Move(left, 7320, width, 495);
        left += width + gap;
    }
    int tab = 0;
    std::vector<Control *> order{&optName,   &optControl,     &optMap,         &optBill, &txtName,
                                 &txtControl, &txtMap,        &txtBillNo,      &cmdSearch,
                                 &cmdClearScreen, &cmdPrintScreen, &cmdExit, &dtgMasterList};
    for (auto [button, caption] : HandOffButtons())
        order.push_back(button);
    for (Control *c : order)
        c->SetTabIndex(tab++);
}

void frmQueryTC::Form_Load()
{
    SizeAndCentre(mEdition.width, mEdition.height, true);
    OpenNameFrame();
    SetHandOffsEnabled(false);
    gbFromQuery = false;
    mFirstActivation = true;
    gbQueryTCOpen = true;
}

void frmQueryTC::Form_Activate()
{
    // Only the first time: coming back from another window keeps the chosen key.
    if (!mFirstActivation)
        return;
    mFirstActivation = false;
    if (optName.Value())
        optName_Click();
    else
        optName.SetValue(true);
}

void frmQueryTC::Form_Unload()
{
    gbQueryTCOpen = false;
    dtgMasterList.SetDataSource(nullptr);
    rsMaster.Close();
    mSource.SetRecordset(rsMaster);
    mCriteria.clear();
}

void frmQueryTC::cmdSearch_Click()
{
    // The enabled criteria frame decides, tested in the order name, bill, control, map.
    const std::tuple<Frame *, const char *, const char *, TextBox *> choices[] = {
        {&fraName, mEdition.byName, "Name", &txtName},
        {&fraBill, mEdition.byBill, "BillNo", &txtBillNo},
        {&fraControl, mEdition.byControl, "Control", &txtControl},
        {&fraMap, mEdition.byMap, "Map", &txtMap}};
    const auto *choice = static_cast<const std::tuple<Frame *, const char *, const char *, TextBox *> *>(nullptr);
    for (const auto &c : choices)
        if (std::get<0>(c)->Enabled()) {
            choice = &c;
            break;
        }
    if (!choice)
        return;
    auto [frame, orderBy, column, box] = *choice;
    Busy busy(*this);
    const std::string typed = box->Text();

    db::Recordset rs;
    txtSearching.SetVisible(true);
    txtSearching.Refresh();
    try {
        rs.Open(std::string(mEdition.select) + orderBy, gcnDatabase);

        // No bill to stand on: the grid stays empty and the search can be made again.
        if (rs.RecordCount() == 0) {
            txtSearching.SetVisible(false);
            if (mEdition.sayNoBills)
                MsgBox(kNoBillsMessage, vbExclamation, "Query Taxclaim Master File");
            return;
        }

        rsMaster = rs;
        mCriteria = std::string(column) + " >= '" + DoubleApostrophes(typed) + "'";
        queries::FindFirstAtOrAfter(rsMaster, mCriteria, column, typed);
    } catch (const vb::Error &e) {
        // Another program's lock or a damaged file: told, and the search can be made again.
        txtSearching.SetVisible(false);
        MsgBox(FailureMessage(kSearchNotMade, e), vbOKOnly | vbCritical, "Query Taxclaim Master File");
        return;
    }

    frame->SetEnabled(false);
    txtSearching.SetVisible(false);
    mSource.SetRecordset(rsMaster);
    dtgMasterList.SetDataSource(&mSource);

    SetKeysEnabled(false);
    SetHandOffsEnabled(true);
    cmdSearch.SetEnabled(false);
    // The box typed in is locked now: the keys go to the grid, on the bill found.
    dtgMasterList.SetFocus();
}

void frmQueryTC::Query_ReQuery()
{
    if (!rsMaster.IsOpen() || rsMaster.Eof())
        return;
    try {
        rsMaster.Requery();
        if (rsMaster.RecordCount() > 0) {
            rsMaster.MoveFirst();
            rsMaster.Find(mCriteria);
            if (rsMaster.Eof())
                rsMaster.MoveLast();
        }
    } catch (const vb::Error &e) {
        // The save that asked for it stands; the list shows what could be read.
        MsgBox(FailureMessage(kListNotRefreshed, e), vbOKOnly | vbCritical, "Query Taxclaim Master File");
    }
    // Rebound, also after Clear Screen (which keeps the recordset open): the
    // grid shows the requeried rows on the found one.
    mSource.SetRecordset(rsMaster);
    dtgMasterList.SetDataSource(&mSource);
}

void frmQueryTC::cmdClearScreen_Click()
{
    Busy busy(*this);
    dtgMasterList.SetDataSource(nullptr);
    dtgMasterList.ReBind();
    SetHandOffsEnabled(false);
    cmdSearch.SetEnabled(true);
    SetKeysEnabled(true);
    ReopenChosenKey();
}

std::string frmQueryTC::BillNoHandedOn() const { return dtgMasterList.Columns("Bill #").Value().text(); }

void frmQueryTC::cmdPaymentInfo_Click()
{
    Busy busy(*this);
    dtgMasterList_DblClick();
}

void frmQueryTC::dtgMasterList_DblClick()
{
    // Before the first search there is no bill to tell about.
    if (!rsMaster.IsOpen() || rsMaster.Eof() || rsMaster.Bof())
        return;
    std::string info;
    if (ReadOrTell([&] { info = HandOffs().PaymentInfo(rsMaster); }, kPaymentInfoNotRead, "Query Taxclaim Master File"))
        ShowPaymentInfoText(info);
}
