#include "ledger/AmountsDue.h"
#include "ledger/AmountSums.h"
#include "ledger/BillVersions.h"
#include "ledger/StoredFlags.h"
#include "ledger/StoredNumbers.h"
#include "ledger/BillHistory.h"
#include "core/BillHistoryShown.h"
#include "ledger/BillNumbers.h"
#include "ledger/Installation.h"
#include "BillLookupForm.h"

#include "core/Database.h"
#include "ledger/MdlPaymentInfo.h"
#include "core/PrinterRoles.h"

#include "printing/Printer.h"
#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

using core::CommonForm;
using core::FailureMessage;
using core::FailureReason;
using core::SayPrinterFit;
using core::SelectPrinterByRole;
using core::ShowBillHistory;
using core::gcnDatabase;
using ledger::IsPaidInFull;
using ledger::PaidInFullText;


using namespace forms;

namespace taxbill {

namespace {

constexpr const char *kTitle = "Print Tax Bill";

} // namespace

BillLookupForm::BillLookupForm(double height, Titles titles, std::span<const char *const> receiptAmounts)
    : CommonForm("frmPrintTaxBill"), mHeight(height), mTitles(titles), mReceiptAmounts(receiptAmounts)
{
    SetMDIChild(true);
    SetWidth(10035);
    SetHeight(height);
}

void BillLookupForm::WireControls()
{
    int tab = 0;
    for (Control *c : std::initializer_list<Control *>{&txtBillNo, &cmdOK, &cmdClearScreen, &cmdCancel, &txtAdjNo})
        c->SetTabIndex(tab++);

    txtBillNo.LostFocus = [this] { txtBillNo_LostFocus(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void BillLookupForm::Form_Load()
{
    SizeAndCentre(10035, mHeight);
    rsDistrict = db::Recordset();
    ledger::OpenInstallationRow(rsDistrict);
    bBillLoaded = false;
    mbBusy = false;
}

void BillLookupForm::Form_Unload()
{
    for (db::Recordset *rs :
         {&rsMaster, &rsAdjust, &rsAddress, &rsReceipt, &rsDistrict, &rsMillfile, &rsTwpboro, &rsCounty})
        rs->Close();
    rsBill = db::Recordset();
    rsBillAddress = db::Recordset();
    bBillLoaded = false;
}

void BillLookupForm::txtBillNo_LostFocus()
{
    if (mbBusy)
        return;
    // Whatever this lookup ends in, the bill shown before it is no longer the one to print.
    bBillLoaded = false;
    const std::string billNo = ledger::BillNumberForLookup(txtBillNo.Text());
    txtBillNo.SetText(billNo);
    try {
        LookUpBill(billNo);
    } catch (const vb::Error &e) {
        MsgBox(FailureMessage("The bill could not be read.", e), vbOKOnly | vbCritical, kTitle);
        cmdClearScreen_Click();
    }
}

void BillLookupForm::LookUpBill(const std::string &billNo)
{
    rsMaster = db::Recordset();
    if (!ledger::OpenBill(rsMaster, gcnDatabase, billNo)) {
        MsgBox("Bill Number Not On File", vbOKOnly | vbExclamation, "Enter Bill Number");
        cmdClearScreen_Click();
        return;
    }
    rsBill = rsMaster;
    rsBillAddress = rsMaster;
    ShowBillOnForm();

    const std::string payFlag = ledger::flag::Letter(rsMaster["PayFlag"]);
    const ledger::BillHistory history = ledger::OpenBillHistory(rsMaster, billNo, rsAdjust, rsAddress);
    ShowBillHistory(history.adjusted, history.moved, rsAdjust, rsAddress,
                    {kTitle,
                     [this](db::Recordset &version) {
                         rsBill = version;
                         rsBillAddress = version;
                         ShowBillOnForm();
                     },
                     [this](db::Recordset &change) {
                         rsBillAddress = change;
                         ShowChangedAddress();
                     }});

    if (payFlag == "X") {
        MsgBox("This Tax Bill Paid Has Been Exonerated", vbOKOnly | vbExclamation, kTitle);
        cmdClearScreen_Click();
        return;
    }
    ShowPayment(payFlag, billNo);

    bBillLoaded = true;
    // When a caller ran the lookup with the focus still in the box, moving the
    // focus out of it must not look the bill up a second time.
    Busy busy(*this);
    cmdOK.SetFocus();
}

// A bill paid in full stays printable; the collector is only told by whom and
// with which receipt.
void BillLookupForm::ShowPayment(const std::string &payFlag, const std::string &billNo)
{
    if (!IsPaidInFull(payFlag))
        return;
    MsgBox(PaidInFullText(billNo, payFlag, mReceiptAmounts), vbOKOnly | vbExclamation, mTitles.paid);
}

void BillLookupForm::ShowBillOnForm()
{
    auto trimmed = [this](std::string_view column) { return vb::Trim(rsBill[column].text()); };
    txtControl.SetText(rsBill["Control"].text());
    txtName.SetText(trimmed("Name"));
    txtAddr1.SetText(trimmed("Addr1"));
    txtAddr2.SetText(trimmed("Addr2"));
    txtCity.SetText(trimmed("City"));
    cboState.SetText(trimmed("State"));
    txtZipCode.SetText(trimmed("ZipCode"));
    txtZipCode2.SetText(trimmed("ZipCode2"));
    txtMap.SetText(trimmed("Map"));
    txtDesc1.SetText(trimmed("Desc1"));
    txtDesc2.SetText(trimmed("Desc2"));
    txtDesc3.SetText(trimmed("Desc3"));
    txtDeedBook.SetText(trimmed("DeedBook"));
    txtDeedPage.SetText(trimmed("DeedPage"));
    ShowMoreOfBill();
    cboLandUse.SetText(trimmed("LandUse"));
    txtAcreage.SetText(trimmed("Acreage"));
    // Shown as stored, however large: the bill prints its amounts, not ones worked out here.
    const vb::Variant land = rsBill["AssLand"], impr = rsBill["AssImpr"];
    txtAssLand.SetText(land.text());
    txtAssImpr.SetText(impr.text());
    txtAssTotal.SetText(ledger::ShownWhole(vb::Variant(land.number() + impr.number())));
    if (rsBill == rsAdjust)
        txtAdjNo.SetText(rsBill["AdjNo"].text());
}

void BillLookupForm::ShowChangedAddress()
{
    auto trimmed = [this](std::string_view column) { return vb::Trim(rsAddress[column].text()); };
    txtName.SetText(trimmed("Name"));
    txtAddr1.SetText(trimmed("Addr1"));
    txtAddr2.SetText(trimmed("Addr2"));
    txtCity.SetText(trimmed("City"));
    cboState.SetText(trimmed("State"));
    txtZipCode.SetText(trimmed("ZipCode"));
    txtZipCode2.SetText(trimmed("ZipCode2"));
}

void BillLookupForm::cmdClearScreen_Click()
{
    Busy busy(*this);
    ClearBoxes();
    txtBillNo.SetFocus();
    bBillLoaded = false;
}

void BillLookupForm::cmdCancel_Click()
{
    Busy busy(*this);
    Unload();
}

void BillLookupForm::cmdOK_Click()
{
    // A number typed over the loaded bill is looked up first: the bill printed
    // is always the one the box shows.
    if (!bBillLoaded || ledger::BillNumberForLookup(txtBillNo.Text()) != rsMaster["BillNo"].text()) {
        bBillLoaded = false;
        mbBusy = false;
        txtBillNo_LostFocus();
        mbBusy = true;
        if (!bBillLoaded) {
            mbBusy = false;
            return;
        }
    }
    mbBusy = true;
    if (!SelectPrinterByRole("TaxBill")) {
        mbBusy = false;
        return;
    }
    printing::Printer().DocumentName("Tax Bill " + vb::Trim(txtBillNo.Text()));
    // The bill is a letter portrait page whatever the printer printed before.
    printing::Printer().PaperSize(printing::vbPRPSLetter);
    printing::Printer().Orientation(printing::vbPRORPortrait);
    // Its sections keep their places on the sheet whatever margins the printer declares.
    printing::Printer().SheetPlacement(true);

    // Nothing of a bill that cannot be printed whole is sent.
    std::string failure, fitted;
    try {
        // The bill's totals are added up from its amounts: ones too large for
        // that are said by their column before anything is drawn.
        ledger::BillAmountsAddUp(rsBill);
        failure = ReadPrintValues();
        if (failure.empty()) {
            PrintBillNotice();
            PrintTaxpayerCopy();
            PrintCollectorCopy();
            PrintBillMailer();
            printing::Printer().NewPage();
            fitted = printing::Printer().EndDoc();
        }
    } catch (const std::exception &e) {
        failure = FailureReason(e);
    }
    if (!failure.empty()) {
        printing::Printer().KillDoc();
        MsgBox("The tax bill was not printed.\r\n" + failure, vbOKOnly | vbCritical, kTitle);
        mbBusy = false;
        return;
    }

    SayPrinterFit(fitted, mTitles.complete);
    MsgBox("Printing Complete.", vbOKOnly, mTitles.complete);
    cmdClearScreen_Click();
    mbBusy = false;
    Unload();
}

} // namespace taxbill
