/*
 * Builds the school edition's adjustment form, works out its amounts and turns its boxes into the
 * columns that are stored. The assessment, the exclusion boxes and the rates read at opening give
 * the two levies, their total and three installments, while levies typed by hand get their
 * discount and penalty from ComputeDiscountPenalty. The shared form steers the work through the
 * overrides: CheckAmounts proves the boxes readable, CheckComputedAmounts compares the
 * installments with the total, and EditionColumns relies on both. Paid flags come from mrsMaster
 * and the amounts of the bill shown from mrsBill. The mbBusy flag keeps the handlers quiet while
 * code fills the boxes.
 */
#include "school/bills/frmAdjustTaxBill.h"
#include "ledger/StoredFlags.h"

#include "ledger/StoredNumbers.h"
#include "ledger/Millages.h"

#include "ledger/Installation.h"
#include "ledger/InstallmentsPaid.h"
#include "ledger/MdlPaymentInfo.h"
#include "ledger/Receipts.h"

#include "core/BillHistoryShown.h"
#include "core/Database.h"
#include "core/FormHandOffs.h"
#include "core/Globals.h"

#include "bills/FormLayout.h"
#include "bills/FormSupport.h"

#include "vb/Runtime.h"

using core::HandOffs;
using core::ShowPaymentInfoText;
using core::gbFromQuery;
using core::gcnDatabase;
using ledger::SchoolAmountColumns;

using namespace forms;
using vb::Currency;
using vb::Variant;

namespace school {

namespace {

using bills::adjust::Blank;
using bills::adjust::Fits32;
using bills::adjust::MoneyOr0;
using bills::adjust::WholeOr0;

const char *kTitle = "Adjust Tax Bill";

const bills::AdjustEdition kSchoolEdition{
    .actions = {"Adjust An Existing Tax Bill", "Add A New Tax Bill To The Duplicate", "Exonerate An Existing Tax Bill"},
    .firstAdjNo = 1,
    .typedBillNumbers = true,
    .paidAmountColumns = SchoolAmountColumns,
    .clearsUnfixableRefusal = true,
};

} // namespace

frmAdjustTaxBill::frmAdjustTaxBill() : AdjustForm(kSchoolEdition)
{
    using bills::LabelLeftOf;
    using bills::Put;
    mintNextAdjNo = 1;
    Put(cboAction, 240, 120, 3855, 315);
    Put(txtBillNo, 5280, 120, 615, 285);
    LabelLeftOf(lblBillNo, "Bill #:", txtBillNo, 615);
    Put(txtAdjNo, 6720, 120, 375, 285);
    LabelLeftOf(lblAdjNo, "Adj #:", txtAdjNo, 615);

    fraAddress.SetCaption("Property Description");
    Put(fraAddress, 120, 540, 9495, 3975);
    bills::Bold(fraAddress);
    bills::PlacePropertyDescription(*this, 6000, 300);
    // Each row gives the box, its label, the caption, then left, top, width and the longest text
    // allowed. Ten characters are enough for 2147483647, the largest 32-bit whole number, which is
    // also the limit that AssessmentLeft and CheckAmounts hold the assessment to.
    bills::PlaceBoxes({
        {txtAssLand, lblAssLand, "Assessed Land:", 1440, 2580, 1215, 10},
        {txtAssImpr, lblAssImpr, "Assessed Impr.:", 4440, 2580, 1215, 10},
        {txtAssTotal, lblAssTotal, "Assessed Total:", 7440, 2580, 1335, 12},
        {txtReason, lblReason, "Reason:", 1200, 3060, 3255, 30},
    });
    chkHFFlag.SetCaption("Homestead/Farmstead");
    Put(chkHFFlag, 2160, 300, 2055, 255);
    // The homestead box and the map follow the control number: declared later,
    // the box takes the control number's TabIndex.
    chkHFFlag.SetTabIndex(txtControl.TabIndex());
    MapFollowsControl();
    chkPrintBill.SetCaption("Print A New Tax Bill");
    Put(chkPrintBill, 4800, 3060, 2055, 255);
    chkPrintAddrPage.SetCaption("Print Address Page");
    Put(chkPrintAddrPage, 4800, 3420, 2055, 255);
    // The address page goes with a newly printed bill, so its choice stays closed until
    // chkPrintBill_Click finds the print box checked.
    chkPrintAddrPage.SetEnabled(false);

    PlaceLevyBoxes(*this, 120, 4620);

    fraInstallments.SetCaption("Installment Payments");
    Put(fraInstallments, 3240, 4620, 3375, 2295);
    TextBox *payments[] = {&txtPayment1, &txtPayment2, &txtPayment3};
    Label *paymentLabels[] = {&lblPayment1, &lblPayment2, &lblPayment3};
    // The rows lie 360 apart: the tops come to 240, 600 and 960, so the last box ends at 1245,
    // just above the Calculate button at 1320.
    for (int i = 0; i < 3; ++i) {
        Put(*payments[i], 1320, 240 + 360 * i, 1695, 285);
        payments[i]->SetAlignment(Alignment::RightJustify);
        bills::Bold(*payments[i]);
        LabelLeftOf(*paymentLabels[i], "Payment #" + std::to_string(i + 1) + ":", *payments[i], 1095);
    }
    cmdCalculate.SetCaption("&Calculate Payment Amounts");
    Put(cmdCalculate, 120, 1320, 3135, 375);
    cmdClearPayments.SetCaption("Cl&ear Payment Amounts");
    Put(cmdClearPayments, 120, 1800, 3135, 375);
    // Hidden until the installment rule holds for the bill on the form; ReadyForEntry,
    // cboLandUse_LostFocus and chkHFFlag_Click bring the frame up.
    fraInstallments.SetVisible(false);

    fraExclusion.SetCaption("Exclusion");
    Put(fraExclusion, 6720, 4620, 2895, 1575);
    using bills::BoxPlace;
    for (const BoxPlace &b : {BoxPlace{txtHSExclusion, lblHSExclusion, "HS Exclusion:", 1440, 240, 1215, 10},
                              BoxPlace{txtFSExclusion, lblFSExclusion, "FS Exclusion:", 1440, 600, 1215, 10},
                              BoxPlace{txtExcFace, lblExcFace, "Exc. Amount:", 1440, 960, 1215, 10}}) {
        Put(b.box, b.left, b.top, b.width, 285);
        b.box.SetMaxLength(b.maxLength);
        LabelLeftOf(b.label, b.caption, b.box, 1215);
    }
    fraExclusion.SetVisible(false);

    struct Button {
        CommandButton &button;
        const char *caption;
        double top;
    };
    Button buttons[] = {{cmdExit, "E&xit", 600},           {cmdQuery, "&Query", 1080},
                        {cmdClearScreen, "Clea&r Screen", 1560}, {cmdPrintScreen, "&Print Screen", 2040},
                        {cmdPaymentInfo, "Payment &Info", 2520}, {cmdAccept, "&Accept", 3240}};
    for (Button &b : buttons) {
        b.button.SetCaption(b.caption);
        Put(b.button, 9840, b.top, 1215, 375);
    }
    cmdAccept.SetToolTipText("Accept Data");
    bills::Bold(cmdAccept);

    txtAssLand.LostFocus = [this] { txtAssLand_LostFocus(); };
    txtAssImpr.LostFocus = [this] { txtAssImpr_LostFocus(); };
    txtHSExclusion.LostFocus = [this] { txtHSExclusion_LostFocus(); };
    txtFSExclusion.LostFocus = [this] { txtFSExclusion_LostFocus(); };
    txtSchool.LostFocus = [this] { txtSchool_LostFocus(); };
    txtSchool1.LostFocus = [this] { txtSchool1_LostFocus(); };
    // These run on changes of the text and not on leaving the box, so text set by code can reach
    // them too. PaymentChanged therefore stays silent while the form is busy or filled from a
    // query.
    txtPayment1.Change = [this] { PaymentChanged(txtPayment1, 1); };
    txtPayment2.Change = [this] { PaymentChanged(txtPayment2, 2); };
    txtPayment3.Change = [this] { PaymentChanged(txtPayment3, 3); };
    cboLandUse.LostFocus = [this] { cboLandUse_LostFocus(); };
    chkHFFlag.Click = [this] { chkHFFlag_Click(); };
    chkPrintBill.Click = [this] { chkPrintBill_Click(); };
    cmdCalculate.Click = [this] { cmdCalculate_Click(); };
    cmdClearPayments.Click = [this] { cmdClearPayments_Click(); };
    // Both flags are needed. mbBusy alone would make AssessmentLeft skip its work; mbAcceptPressed
    // tells it that the press was Accept, so the box being left is still checked and the amounts
    // are worked out from it.
    cmdAccept.MouseDown = [this](int, int, double, double) {
        mbBusy = true;
        mbAcceptPressed = true;
    };
    // Pressing "Clear Payment Amounts" leaves the box being left to its check.
    cmdClearPayments.MouseDown = [](int, int, double, double) {};
    cmdAccept.Click = [this] { cmdAccept_Click(); };
    cmdClearScreen.Click = [this] { cmdClearScreen_Click(); };
    cmdPaymentInfo.Click = [this] { cmdPaymentInfo_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdPrintScreen.Click = [this] { cmdPrintScreen_Click(); };
    cmdQuery.Click = [this] { cmdQuery_Click(); };
    // Has to come before the loop below, which takes the KeyPress handler off the list, the
    // computed boxes and the payment boxes again.
    UpperCaseTyping();
    BusyOnMouseDown();
    // Computed and money boxes keep what is typed; the list is not typed into.
    for (Control *c : std::initializer_list<Control *>{&cboAction, &txtAdjNo, &txtAssTotal, &txtExcFace, &txtTotal,
                                                       &txtPayment1, &txtPayment2, &txtPayment3})
        c->KeyPress = nullptr;
}

bool frmAdjustTaxBill::InstallmentDistrict() const { return ledger::IsInstallmentDistrict(mstrDistrict); }

void frmAdjustTaxBill::Form_Load()
{
    SizeAndCentre(11220, 7455, true);
    mbAcceptPressed = false;
    // With no bill row held, ShowBillOnForm returns at once and PaidSoFar has no stored amounts to
    // read.
    mrsBill = nullptr;
    ReadInstallation();
    // District and ward choose the rates, so ReadInstallation has to come first. Rates and
    // ShownRates both hand out this one reading, which keeps the amounts and the rates shown with
    // them in step.
    mRatesRead = ledger::ReadSchoolLevyRates(mstrDistrict, mstrWard);

    FillStateAndLandUseLists();

    WaitForAction();
    // In these districts AfterRecorded shows the coupon bill and does not call PrintNewBill, the
    // one call that takes the address page choice.
    if (InstallmentDistrict())
        chkPrintAddrPage.SetVisible(false);
    mbBusy = false;
    mbAcceptPressed = false;
}

void frmAdjustTaxBill::WaitForActionEdition()
{
    // Closes the controls that only this edition has while no action is chosen. ChooseAdd or
    // ReadyForEntry opens them again, as the action requires.
    for (Control *c : std::initializer_list<Control *>{
             &chkHFFlag, &txtHSExclusion, &txtFSExclusion, &txtExcFace, &txtSchool, &txtSchool1, &txtPayment1,
             &txtPayment2, &txtPayment3, &cmdCalculate, &cmdClearPayments, &cmdPaymentInfo})
        c->SetEnabled(false);
    fraInstallments.SetVisible(false);
    fraExclusion.SetVisible(false);
}

// ---------------------------------------------------------------- actions

void frmAdjustTaxBill::ChooseAdd()
{
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtAssTotal, &txtHSExclusion, &txtFSExclusion, &txtExcFace,
                       &txtSchool, &txtSchool1, &txtTotal})
        t->SetText("0");
    // These four amounts have no box in which a leftover could be noticed, yet EditionColumns
    // writes them. Without the reset a new bill could be stored with the exclusion parts of the
    // bill shown before it.
    mcurDExcFace = mcurPExcFace = mcurHSReduction = mcurFSReduction = Currency();
    mbBusy = false;

    cboAction.SetEnabled(false);
    EnableDescription(true);
    for (Control *c : std::initializer_list<Control *>{&chkHFFlag, &txtHSExclusion, &txtFSExclusion, &txtExcFace,
                                                       &txtSchool, &txtSchool1})
        c->SetEnabled(true);
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText("0");
    for (Control *c : std::initializer_list<Control *>{&cmdCalculate, &cmdClearPayments, &cmdAccept, &cmdPaymentInfo})
        c->SetEnabled(true);
    cmdQuery.SetEnabled(false);
    (TypedBillNumbers() ? static_cast<Control &>(txtBillNo) : txtControl).SetFocus();
}

// ---------------------------------------------------------------- lookup

bool frmAdjustTaxBill::MayExonerate(const std::string &billNo)
{
    // Exonerated, the bill would show nothing paid while its installment
    // receipts stand: they are voided first.
    db::Recordset live;
    // The left join gives a receipt without a void record a null in TCVoidReceipt.RecNum, and the
    // last condition keeps just those rows. With two receipts of which one is voided, one row
    // remains and the exoneration is refused; with both voided the result is empty and it may go
    // on.
    live.Open("Select TCReceipt.RecNum from TCReceipt Left Join TCVoidReceipt On TCReceipt.RecNum = "
              "TCVoidReceipt.RecNum Where TCReceipt.BillNo = ? And TCVoidReceipt.RecNum Is Null",
              gcnDatabase, {billNo});
    if (live.Eof())
        return true;
    MsgBox("This bill has installment payments. Void them before exonerating the bill.", vbOKOnly | vbExclamation,
           kTitle);
    return false;
}

// Puts levies, payments and the exclusion amount at zero and closes the levy and exclusion amount
// boxes against typing. The total needs no closing, as PlaceLevyBoxes has already disabled it. The
// exclusion parts without a box are zeroed too, so that they agree with what the form shows.
void frmAdjustTaxBill::ShowExoneration()
{
    txtSchool.SetText("$0.00");
    txtSchool.SetEnabled(false);
    txtSchool1.SetText("$0.00");
    txtSchool1.SetEnabled(false);
    txtTotal.SetText("$0.00");
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText("$0.00");
    txtExcFace.SetText("$0.00");
    txtExcFace.SetEnabled(false);
    mcurDExcFace = mcurPExcFace = mcurHSReduction = mcurFSReduction = Currency();
}

void frmAdjustTaxBill::ReadyForEntry()
{
    const bool adding = cboAction.ListIndex() == ActionAdd;
    Busy busy(*this);
    txtBillNo.SetEnabled(false);
    for (Control *c : std::initializer_list<Control *>{&txtAssLand, &txtAssImpr, &txtHSExclusion, &txtFSExclusion,
                                                       &txtExcFace, &txtReason, &chkHFFlag, &txtSchool, &txtSchool1})
        c->SetEnabled(true);
    if (IsInstallmentBill()) {
        fraInstallments.SetVisible(true);
        if (chkHFFlag.Value() == vbChecked)
            fraExclusion.SetVisible(true);
        TextBox *payments[] = {&txtPayment1, &txtPayment2, &txtPayment3};
        const char *flags[] = {"Pay1Flag", "Pay2Flag", "Pay3Flag"};
        for (int i = 0; i < 3; ++i) {
            // An installment already paid keeps its amount.
            bool unpaid = adding || !mrsMaster.IsOpen() || mrsMaster.Eof() ||
                          ledger::flag::IsBlank(ledger::flag::BillLetter(mrsMaster, flags[i]));
            // With Pay1Flag set and the other two blank, only the second and third boxes open. A
            // bill being added, or a form without a master row, has no flags to read, so all three
            // open.
            payments[i]->SetEnabled(unpaid);
        }
        cmdCalculate.SetEnabled(true);
        cmdClearPayments.SetEnabled(true);
    }
    cmdAccept.SetEnabled(true);
    cmdPaymentInfo.SetEnabled(true);
    cmdQuery.SetEnabled(false);
    // Released by hand before the focus moves and not at the end of the method, so that entry
    // starts with the handlers awake. While the form is busy, leaving an assessment box would
    // compute nothing.
    busy.Release();
    (adding && TypedBillNumbers() ? txtControl : txtAssLand).SetFocus();
}

void frmAdjustTaxBill::ShowBillOnForm()
{
    if (!mrsBill)
        return;
    const db::Recordset &row = *mrsBill;
    Busy busy(*this);
    ShowPropertyDescription(row);
    txtHSExclusion.SetText(ledger::ShownWhole(row["HSExclusion"]));
    txtFSExclusion.SetText(ledger::ShownWhole(row["FSExclusion"]));
    txtExcFace.SetText(row["ExcFace"].money().toString());
    // Kept from the row because no box shows them. If the user accepts without leaving an
    // assessment or exclusion box, nothing works them out anew and EditionColumns writes these
    // values into the new version.
    mcurDExcFace = row["DExcFace"].money();
    mcurPExcFace = row["PExcFace"].money();
    mcurHSReduction = row["HSReduction"].money();
    mcurFSReduction = row["FSReduction"].money();
    if (ShowingVersion())
        txtAdjNo.SetText(ledger::ShownWhole(row["AdjNo"]));
    ShowBillAmounts();
    chkHFFlag.SetValue(ledger::flag::HasExclusion(row["HFFlag"]) ? vbChecked : vbUnchecked);
}

void frmAdjustTaxBill::ShowBillAmounts()
{
    const db::Recordset &row = *mrsBill;
    txtSchool.SetText(bills::MoneyText(row["School"].money()));
    txtSchool1.SetText(bills::MoneyText(row["School1"].money()));
    txtPayment1.SetText(bills::MoneyText(row["Payment1"].money()));
    txtPayment2.SetText(bills::MoneyText(row["Payment2"].money()));
    txtPayment3.SetText(bills::MoneyText(row["Payment3"].money()));
    // The total is not read from the row but added up from the two levy boxes, so it has to come
    // after they are filled.
    txtTotal.SetText(bills::MoneyText(MoneyOr0(txtSchool) + MoneyOr0(txtSchool1)));
}

// ---------------------------------------------------------------- amounts

SchoolRates frmAdjustTaxBill::Rates() const
{
    return {mRatesRead.smr, mRatesRead.s1mr, mRatesRead.sd, mRatesRead.sp};
}

ledger::RatesShown frmAdjustTaxBill::ShownRates() const
{
    return {mstrDistrict, mstrWard, std::nullopt, mRatesRead};
}

bool frmAdjustTaxBill::IsInstallmentBill() const
{
    Variant impr{txtAssImpr.Text()};
    // The cast drops the decimals: "0.4" becomes 0 and would read as a lot without improvements,
    // so the next step raises it to 1. "0" stays 0, and text that is no number counts as 0 as
    // well.
    int64_t improvements = vb::IsNumeric(impr) ? int64_t(bills::DoubleOf(impr)) : 0;
    if (vb::IsNumeric(impr) && bills::DoubleOf(impr) > 0 && improvements == 0)
        improvements = 1; // above 0, however little
    // A bill with installments paid stays one whatever its boxes say: its
    // version keeps what those installments took.
    return school::IsInstallmentBill(InstallmentDistrict(), chkHFFlag.Value() == vbChecked, cboLandUse.Text(),
                                     improvements) ||
           (cboAction.ListIndex() == ActionAdjust && PaidSoFar().Any());
}

// Tells which installments are paid and what each took. The flags come from the master row, the
// amounts from the version held in mrsBill. A bill being added, or a form without a master row,
// gets the untouched default.
PaidInstallments frmAdjustTaxBill::PaidSoFar() const
{
    PaidInstallments p;
    if (cboAction.ListIndex() == ActionAdd || !mrsMaster.IsOpen() || mrsMaster.Eof())
        return p;
    const char *flags[] = {"Pay1Flag", "Pay2Flag", "Pay3Flag"};
    const char *amounts[] = {"Payment1", "Payment2", "Payment3"};
    bool lost = false;
    for (int i = 0; i < 3; ++i) {
        // By the one flag rule; one that is no letter stops the adjustment (NoLetter).
        p.paid[i] = !ledger::flag::IsBlank(ledger::flag::BillLetter(mrsMaster, flags[i]));
        if (mrsBill)
            p.stored[i] = (*mrsBill)[amounts[i]].money();
        // Receipts are looked up only if a paid installment has no amount. If the first is paid
        // with 500.00 stored and the second is paid with 0 stored, the second takes its amount
        // from the receipts and the first keeps its 500.00.
        lost = lost || (p.paid[i] && p.stored[i].isZero());
    }
    // A version stored without what a paid installment took (so an earlier
    // release adjusted such bills): what its receipts took.
    if (lost) {
        const std::array<Currency, 3> took = ledger::InstallmentsTook(gcnDatabase, mrsMaster["BillNo"]);
        for (int i = 0; i < 3; ++i)
            if (p.paid[i] && p.stored[i].isZero())
                p.stored[i] = took[i];
    }
    return p;
}

void frmAdjustTaxBill::ShowInstallments(const std::array<Currency, 3> &payments)
{
    txtPayment1.SetText(bills::MoneyText(payments[0]));
    txtPayment2.SetText(bills::MoneyText(payments[1]));
    txtPayment3.SetText(bills::MoneyText(payments[2]));
}

void frmAdjustTaxBill::SplitTotal(bool keepPaid)
{
    // chkHFFlag_Click passes true, so paid installments keep what they took and the others share
    // the rest. cmdCalculate_Click passes false, having already turned away an existing bill with
    // a paid installment.
    std::array<Currency, 3> p =
        SplitInstallments(MoneyOr0(txtTotal), keepPaid ? PaidSoFar() : PaidInstallments{});
    // Worked out from the split just made, so the penalty amounts belong to the same three
    // payments that the boxes are about to show.
    mcurPenPayment = PenaltyInstallments(p, Rates().sp);
    ShowInstallments(p);
}

void frmAdjustTaxBill::ComputeAmountsFromAssessment()
{
    Busy busy(*this);
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtHSExclusion, &txtFSExclusion})
        if (Blank(t->Text()))
            t->SetText("0");
    // Held in 64 bits so that the sum cannot overflow: 2,000,000,000 and 1,000,000,000 give
    // 3,000,000,000, which is above the 32-bit limit of 2,147,483,647.
    const int64_t land = WholeOr0(txtAssLand), impr = WholeOr0(txtAssImpr);
    txtAssTotal.SetText(std::to_string(land + impr));
    const bool hf = chkHFFlag.Value() == vbChecked;
    // The paid installments go in with the assessment, so one call settles levies, capped
    // exclusion, payments and penalties together. The lines after it only spread the result over
    // boxes and members.
    const SchoolBillAmounts b =
        AmountsFromAssessment(Rates(), land, impr, cboLandUse.Text(), InstallmentDistrict(), hf,
                              WholeOr0(txtHSExclusion), WholeOr0(txtFSExclusion), PaidSoFar());
    txtSchool.SetText(bills::MoneyText(b.school));
    txtSchool1.SetText(bills::MoneyText(b.school1));
    txtTotal.SetText(bills::MoneyText(b.school + b.school1));
    ShowInstallments(b.payment);
    mcurPenPayment = b.penPayment;
    // The boxes show the exclusion as capped, as it is stored; a bill that is no
    // installment bill keeps none.
    if (hf) {
        txtHSExclusion.SetText(std::to_string(b.exclusion.hs));
        txtFSExclusion.SetText(std::to_string(b.exclusion.fs));
        txtExcFace.SetText(bills::MoneyText(b.exclusion.excFace));
    }
    // Has to follow the block above, whose capped values it overwrites. With the homestead box
    // checked on a bill without installments, the two exclusions show "0" and the amount "$.00";
    // with it unchecked, all three show "0".
    if (!b.installments)
        for (TextBox *t : {&txtHSExclusion, &txtFSExclusion, &txtExcFace})
            t->SetText(hf && t == &txtExcFace ? "$.00" : "0");
    mcurHSReduction = b.exclusion.hsReduction;
    mcurFSReduction = b.exclusion.fsReduction;
    mcurDExcFace = b.exclusion.dExcFace;
    mcurPExcFace = b.exclusion.pExcFace;
}

void frmAdjustTaxBill::ComputeDiscountPenalty()
{
    // A face typed with more decimals counts as it is stored, to the cent.
    for (TextBox *t : {&txtSchool, &txtSchool1})
        if (std::optional<Currency> cents = bills::CentsOf(t->Text()))
            t->SetText(cents->toString());
    const SchoolRates rates = Rates();
    // Read only after the loop above has brought both boxes to cents, so discount, penalty and
    // total rest on the same figures that will be stored.
    const Currency school = MoneyOr0(txtSchool), school1 = MoneyOr0(txtSchool1);
    PeriodAmounts s = DiscountPenalty(school, rates.sd, rates.sp);
    mcurSDiscount = s.discount;
    mcurSPenalty = s.penalty;
    // Without a Debt millage a typed Debt amount still has its period amounts,
    // so the version collects it in every period.
    PeriodAmounts s1 = DiscountPenalty(school1, rates.sd, rates.sp);
    mcurS1Discount = s1.discount;
    mcurS1Penalty = s1.penalty;
    txtTotal.SetText(bills::MoneyText(school + school1));
    txtSchool.SetText(bills::MoneyText(txtSchool.Text()));
    txtSchool1.SetText(bills::MoneyText(txtSchool1.Text()));
    // The penalty amounts are taken from the payment boxes as they stand, which also covers
    // payments typed by hand. For a bill without installments they are zeroed, so none are left
    // over from an earlier calculation.
    if (IsInstallmentBill())
        mcurPenPayment = PenaltyInstallments({MoneyOr0(txtPayment1), MoneyOr0(txtPayment2), MoneyOr0(txtPayment3)},
                                             rates.sp);
    else
        mcurPenPayment = {};
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText(bills::MoneyText(t->Text()));
    mbBusy = false;
}

void frmAdjustTaxBill::AssessmentLeft(TextBox &box, const char *message)
{
    // Nothing is checked while a query fills the form or another button has made it busy. A press
    // of Accept is the exception, because its click must find amounts worked out from the box just
    // left.
    if (gbFromQuery || (mbBusy && !mbAcceptPressed))
        return;
    std::optional<int32_t> value = bills::WholeNumberOf(box.Text());
    bool fits = value.has_value();
    if (fits && (&box == &txtAssLand || &box == &txtAssImpr)) {
        TextBox &other = &box == &txtAssLand ? txtAssImpr : txtAssLand;
        std::optional<int32_t> otherValue = bills::WholeNumberOf(other.Text());
        if (!otherValue)
            return; // the other box is not a number yet: nothing to compute
        // Each value may fit while the sum does not: land of 2,000,000,000 with improvements of
        // 200,000,000 comes to 2,200,000,000, above 2,147,483,647, and is refused. The exclusion
        // boxes are tested for their own value alone.
        fits = Fits32(int64_t(*value) + *otherValue);
    }
    if (!fits) {
        MsgBox(message, vbOKOnly, kTitle);
        // The press that left the box ends here, without its Click.
        mbBusy = false;
        box.SetFocus();
        return;
    }
    ComputeAmountsFromAssessment();
}

void frmAdjustTaxBill::txtAssLand_LostFocus() { AssessmentLeft(txtAssLand, "Assessed land must be numeric"); }

void frmAdjustTaxBill::txtAssImpr_LostFocus()
{
    AssessmentLeft(txtAssImpr, "Assessed improvements must be numeric");
}

void frmAdjustTaxBill::txtHSExclusion_LostFocus()
{
    AssessmentLeft(txtHSExclusion, "Homestead Exclusion must be numeric");
}

void frmAdjustTaxBill::txtFSExclusion_LostFocus()
{
    AssessmentLeft(txtFSExclusion, "Farmstead Exclusion must be numeric");
}

void frmAdjustTaxBill::txtSchool_LostFocus() { LevyLeft(txtSchool, "School Amounts must be numeric"); }

void frmAdjustTaxBill::txtSchool1_LostFocus() { LevyLeft(txtSchool1, "Amounts must be numeric"); }

void frmAdjustTaxBill::PaymentChanged(TextBox &box, int n)
{
    // A blank is replaced at once, before the busy test, so it is caught even when code emptied
    // the box. Setting the text can bring the handler in again, this time with a value that is not
    // blank, so it does not go round twice.
    if (Blank(box.Text())) {
        box.SetText("$.00");
        return;
    }
    if (gbFromQuery || mbBusy)
        return;
    if (!bills::MoneyOf(box.Text())) {
        MsgBox("Payment #" + std::to_string(n) + " Amount must be numeric", vbOKOnly, kTitle);
        // The message can concern a box that is hidden or disabled at the moment, and such a box
        // cannot take the focus.
        if (box.CanFocusNow())
            box.SetFocus();
    }
}

void frmAdjustTaxBill::cboLandUse_LostFocus()
{
    // Only the frame is dealt with here. The payments are split when an assessment box is left, by
    // Calculate, or by a click on the homestead box.
    if (IsInstallmentBill())
        fraInstallments.SetVisible(true);
}

void frmAdjustTaxBill::chkHFFlag_Click()
{
    if (chkHFFlag.Value() == vbChecked) {
        // Checking the box only opens the exclusion frame. The School levy is not reduced until an
        // exclusion or assessment box is left and ComputeAmountsFromAssessment runs.
        fraExclusion.SetVisible(true);
    } else {
        // The exclusion had reduced the School levy: without it the levy is whole
        // again, or the version would be stored short by it with no exclusion.
        const Currency excFace = MoneyOr0(txtExcFace);
        if (!excFace.isZero()) {
            // A School levy of 900.00 with an exclusion amount of 100.00 goes back to 1,000.00,
            // and with a Debt levy of 50.00 the total becomes 1,050.00. The exclusion amount is
            // cleared just below, so a later run finds zero and does not add it a second time.
            txtSchool.SetText(bills::MoneyText(MoneyOr0(txtSchool) + excFace));
            txtTotal.SetText(bills::MoneyText(MoneyOr0(txtSchool) + MoneyOr0(txtSchool1)));
        }
        for (TextBox *t : {&txtHSExclusion, &txtFSExclusion, &txtExcFace})
            t->SetText("0");
        mcurHSReduction = mcurFSReduction = mcurDExcFace = mcurPExcFace = Currency();
        fraExclusion.SetVisible(false);
    }
    if (IsInstallmentBill()) {
        fraInstallments.SetVisible(true);
        // Splits the total as the branch above left it, so the restored levy has to be in txtTotal
        // by now.
        SplitTotal(true);
        for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
            t->SetEnabled(true);
    } else {
        fraInstallments.SetVisible(false);
        for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
            t->SetText("0");
        mcurPenPayment = {};
    }
}

void frmAdjustTaxBill::cmdCalculate_Click()
{
    Busy busy(*this);
    if (cboAction.ListIndex() != ActionAdd) {
        PaidInstallments paid = PaidSoFar();
        // One paid installment is enough to refuse: the split below starts from the whole total
        // and would spread it over all three, the paid one included.
        if (paid.paid[0] || paid.paid[1] || paid.paid[2]) {
            MsgBox("There has already been a payment made on this account. You must manually calculate payments to "
                   "equal the total amount.",
                   vbOKOnly | vbExclamation, "Calculate Payment Amounts");
            return;
        }
    }
    if (IsInstallmentBill()) {
        SplitTotal(false);
    } else {
        for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
            t->SetText("0");
        mcurPenPayment = {};
    }
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText(bills::MoneyText(t->Text()));
}

void frmAdjustTaxBill::cmdClearPayments_Click()
{
    // "$0.00" and not a blank, which PaymentChanged would replace. Unless the total is zero too,
    // CheckComputedAmounts then refuses an installment bill until new payments have been entered.
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText("$0.00");
}

void frmAdjustTaxBill::chkPrintBill_Click()
{
    if (chkPrintBill.Value() == vbChecked) {
        chkPrintAddrPage.SetEnabled(true);
    } else {
        chkPrintAddrPage.SetValue(vbUnchecked);
        chkPrintAddrPage.SetEnabled(false);
    }
}

// ---------------------------------------------------------------- recording

bool frmAdjustTaxBill::CheckAmounts()
{
    // In these five boxes a blank stands for zero. Levies and payments are not filled in here but
    // tested as they are.
    for (TextBox *t : {&txtAssLand, &txtAssImpr, &txtHSExclusion, &txtFSExclusion, &txtExcFace})
        if (Blank(t->Text()))
            t->SetText("0");
    if (!bills::MoneyOf(txtSchool.Text()))
        return Refuse("Amounts must be numeric", kTitle, 0, &txtSchool);
    if (!bills::MoneyOf(txtSchool1.Text()))
        return Refuse("Amounts must be numeric", kTitle, 0, &txtSchool1);
    for (TextBox *t : {&txtPayment1, &txtPayment2, &txtPayment3})
        if (!bills::MoneyOf(t->Text()))
            return Refuse("Installment Amounts must be numeric", kTitle, 0, t);

    // Every number written must read as what it stands for, whichever way the
    // boxes were left.
    if (!WholeNumbersGiven({{txtAssLand, "Assessed land must be numeric"},
                            {txtAssImpr, "Assessed improvements must be numeric"},
                            {txtHSExclusion, "Homestead Exclusion must be numeric"},
                            {txtFSExclusion, "Farmstead Exclusion must be numeric"}}))
        return false;
    // Each value has passed on its own by now; this tests their sum, which also has to fit in 32
    // bits.
    if (!Fits32(WholeOr0(txtAssLand) + WholeOr0(txtAssImpr)))
        return Refuse("Assessed improvements must be numeric", kTitle, 0, &txtAssImpr);
    if (!bills::MoneyOf(txtExcFace.Text()))
        return Refuse("Amounts must be numeric", kTitle, 0, &txtExcFace);
    return true;
}

bool frmAdjustTaxBill::CheckComputedAmounts()
{
    if (IsInstallmentBill()) {
        // What the paid installments took stays theirs; a total below it would
        // leave the others negative.
        const PaidInstallments paid = cboAction.ListIndex() == ActionAdjust ? PaidSoFar() : PaidInstallments{};
        const Currency total = MoneyOr0(txtTotal);
        // Tested before the single payments, so the user hears the real obstacle first. With
        // 500.00 paid twice and a new total of 900.00, the 1,000.00 already taken is more than the
        // bill, and no choice of the third payment could put that right.
        if (paid.PaidSum() > total)
            return Refuse("The installments already paid come to " + bills::MoneyText(paid.PaidSum()) +
                              ", more than the new total of " + bills::MoneyText(total) +
                              ". Void the installment receipts before adjusting the bill below what was paid.",
                          kTitle, vbExclamation, &txtSchool);
        const TextBox *boxes[] = {&txtPayment1, &txtPayment2, &txtPayment3};
        for (int n = 0; n < 3; ++n)
            if (paid.paid[n] && MoneyOr0(*boxes[n]) != paid.stored[n])
                return Refuse("Payment #" + std::to_string(n + 1) + " has been paid at " +
                                  bills::MoneyText(paid.stored[n]) + "; its amount cannot change.",
                              "Enter Amounts", vbExclamation, &txtSchool);
        Currency sum = MoneyOr0(txtPayment1) + MoneyOr0(txtPayment2) + MoneyOr0(txtPayment3);
        // The match must be exact: three payments of 333.33 make 999.99 and are refused against a
        // total of 1,000.00, so one of them has to be 333.34.
        if (sum != MoneyOr0(txtTotal))
            return Refuse("Payment Amounts must equal Total School Amount.", "Enter Amounts", vbExclamation,
                          &txtSchool);
    }
    return true;
}

// Gives the edition's columns for the row being written, and none for the note of an added bill.
// The boxes are read through optionals without a test, so CheckAmounts must have succeeded first;
// text that is no number would be undefined behaviour here.
ledger::Columns frmAdjustTaxBill::EditionColumns(RecordedRow row)
{
    if (row == RecordedRow::AddedBillNote)
        return {};
    ledger::Columns columns;
    if (row == RecordedRow::AddedBill)
        columns = {{"MVLand", 0}, {"MVImpr", 0}};
    // A bill's amount columns are a receipt's.
    const ledger::Columns levies = ledger::SchoolReceiptColumns(
        {*bills::MoneyOf(txtSchool.Text()), *bills::MoneyOf(txtSchool1.Text())}, {mcurSDiscount, mcurS1Discount},
        {mcurSPenalty, mcurS1Penalty});
    columns.insert(columns.end(), levies.begin(), levies.end());
    const char *payment[] = {"Payment1", "Payment2", "Payment3"};
    const char *penPayment[] = {"PenPayment1", "PenPayment2", "PenPayment3"};
    const TextBox *paymentBox[] = {&txtPayment1, &txtPayment2, &txtPayment3};
    for (int n = 0; n < 3; ++n)
        columns.push_back({payment[n], *bills::MoneyOf(paymentBox[n]->Text())});
    for (int n = 0; n < 3; ++n)
        columns.push_back({penPayment[n], mcurPenPayment[n]});
    // A new bill starts with blank flags, which the flag rule in PaidSoFar and ReadyForEntry reads
    // as unpaid. For other rows the flags are left out, so this list does not touch them.
    if (row == RecordedRow::AddedBill)
        for (const char *flag : {"Pay1Flag", "Pay2Flag", "Pay3Flag"})
            columns.push_back({flag, " "});

    const bool hf = chkHFFlag.Value() == vbChecked;
    const int32_t hs = *bills::WholeNumberOf(txtHSExclusion.Text()), fs = *bills::WholeNumberOf(txtFSExclusion.Text());
    // The letters follow the check box first and the amounts second. Checked with a homestead
    // exclusion of 5000 and a farmstead exclusion of 0, the row gets "A", "H" and a blank;
    // unchecked, all three flags are blank whatever the boxes hold.
    const ledger::Columns exclusion{{"HFFlag", hf ? "A" : " "},
                                    {"HomesteadFlag", hf && hs > 0 ? "H" : " "},
                                    {"FarmsteadFlag", hf && fs > 0 ? "F" : " "},
                                    {"HSExclusion", hs},
                                    {"FSExclusion", fs},
                                    {"ExcFace", *bills::CentsOf(txtExcFace.Text())},
                                    {"DExcFace", mcurDExcFace},
                                    {"PExcFace", mcurPExcFace},
                                    {"HSReduction", mcurHSReduction},
                                    {"FSReduction", mcurFSReduction}};
    columns.insert(columns.end(), exclusion.begin(), exclusion.end());
    return columns;
}

void frmAdjustTaxBill::AfterRecorded(const std::string &billNo)
{
    if (chkPrintBill.Value() != vbChecked)
        return;
    if (InstallmentDistrict())
        HandOffs().ShowCouponBill(billNo);
    else
        HandOffs().PrintNewBill(billNo, chkPrintAddrPage.Value() == vbChecked);
}

void frmAdjustTaxBill::AfterCleared()
{
    if (InstallmentDistrict())
        HandOffs().ShowCouponBill("");
}

// ---------------------------------------------------------------- frame

void frmAdjustTaxBill::ClearEdition()
{
    // Comes before the loop because chkHFFlag_Click writes levies and zeros into these same boxes.
    // Should the change of value raise it, the loop still has the last word.
    chkHFFlag.SetValue(vbUnchecked);
    for (TextBox *t : {&txtHSExclusion, &txtFSExclusion, &txtExcFace, &txtSchool, &txtSchool1, &txtTotal,
                       &txtPayment1, &txtPayment2, &txtPayment3})
        t->SetText("");
}

void frmAdjustTaxBill::cmdPaymentInfo_Click()
{
    Busy busy(*this);
    // An added bill has no row yet: nothing has been paid on it.
    bool haveBill = cboAction.ListIndex() != ActionAdd && mrsMaster.IsOpen() && !mrsMaster.Eof();
    // The master row is handed over only when it is open and stands on a record; otherwise the
    // text shown is empty.
    ShowPaymentInfoText(haveBill ? HandOffs().PaymentInfo(mrsMaster) : std::string());
}

} // namespace school
