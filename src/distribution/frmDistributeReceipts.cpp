/*
 * Checks a typed date and number against the last batch, has ledger::DistributeReceipts carry out
 * the batch and reports what came of it. Loading reads the last batch into the boxes and keeps it
 * in mLastBatch; the click sends that same batch along, so a run based on batches that have
 * changed meanwhile is refused and the boxes are filled afresh. The columns to copy and the
 * window's size come from virtual methods, which a derived form can replace. While mbLoading is
 * set, the change handlers of the date and number boxes leave the focus alone.
 */
#include "distribution/frmDistributeReceipts.h"

#include "BatchFiles.h"
#include "BatchesChanged.h"
#include "core/ProgramEdition.h"
#include "ledger/Distributions.h"

#include "core/TypedEntry.h"
#include "DistributionLine.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <optional>
#include "core/FailureMessage.h"

using core::CommonForm;
using core::EntryDate;
using core::EntryWholeNumber;
using core::FailureMessage;
using core::ProgramEdition;

namespace distribution {

using namespace forms;

namespace {

const char *kTitle = "Distribute Receipts";
const char *kDateTitle = "Enter Distribution Date";
const char *kNumberTitle = "Enter Distribution Number";

// The result has ten characters, the length at which txtDisbDate_Change takes the date as
// complete.
std::string DateText(const vb::Date &date) { return vb::Format(vb::Variant(date), "mm/dd/yyyy"); }

} // namespace

// Six columns that identify the row come first, then face, discount and penalty for each entry of
// kCountyBodies, then two closing ones: two bodies would give 6 + 6 + 2 = 14 names. A body added
// to that table is picked up here by itself.
std::vector<std::string> frmDistributeReceipts::ColumnsBeforeNumber() const
{
    std::vector<std::string> c = {"Control", "BillNo", "AdjNo", "Recnum", "Name", "Map"};
    for (const BodyColumns &b : kCountyBodies)
        c.insert(c.end(), {b.face, b.discount, b.penalty});
    c.insert(c.end(), {"Overage", "PayFlag"});
    return c;
}

std::vector<std::string> frmDistributeReceipts::ColumnsAfterNumber() const
{
    return {};
}

std::pair<int, int> frmDistributeReceipts::FormSize() const
{
    return {6225, 2760};
}

frmDistributeReceipts::frmDistributeReceipts() : CommonForm("frmDistributeReceipts")
{
    SetMDIChild(true);
    SetCaption("Distribute Receipts");
    lblDisbDate.SetCaption("Distribute To:");
    lblDisbDate.Move(240, 270, 1215, 255);
    txtDisbDate.Move(1560, 240, 1215, 285);
    txtDisbDate.SetMaxLength(10);
    lblDisbNum.SetCaption("Dist. #:");
    lblDisbNum.Move(3000, 270, 735, 255);
    txtDisbNum.Move(3840, 240, 495, 285);
    txtDisbNum.SetMaxLength(2);
    lblPrevDisbDate.SetCaption("Last Distribution:");
    lblPrevDisbDate.Move(120, 750, 1335, 255);
    txtPrevDisbDate.Move(1560, 720, 1215, 285);
    txtPrevDisbDate.SetMaxLength(10);
    txtPrevDisbDate.SetLocked(true);
    txtPrevDisbDate.SetTabStop(false);
    lblPrevDisbNum.SetCaption("Dist. #:");
    lblPrevDisbNum.Move(3000, 750, 735, 255);
    txtPrevDisbNum.Move(3840, 720, 495, 285);
    txtPrevDisbNum.SetMaxLength(2);
    txtPrevDisbNum.SetLocked(true);
    txtPrevDisbNum.SetTabStop(false);
    lblRecnum.SetCaption("Receipt #:");
    lblRecnum.Move(240, 1230, 1215, 255);
    txtRecnum.Move(1560, 1200, 1455, 285);
    txtRecnum.SetMaxLength(12);
    txtRecnum.SetLocked(true);
    txtRecnum.SetTabStop(false);
    txtVoid.Move(3120, 1200, 285, 285);
    txtVoid.SetMaxLength(1);
    txtVoid.SetLocked(true);
    txtVoid.SetTabStop(false);
    txtVoid.SetFontBold(true);
    cmdDistribute.SetCaption("&Distribute");
    cmdDistribute.SetDefault(true);
    cmdDistribute.Move(4680, 240, 1215, 375);
    cmdCancel.SetCaption("&Cancel");
    cmdCancel.SetCancel(true);
    cmdCancel.Move(4680, 720, 1215, 375);
    int tab = 0;
    // The tab order runs 0 to 3 over the date, the number, Distribute and Cancel; the boxes that
    // only show something were taken out of it above.
    for (Control *c : std::initializer_list<Control *>{&txtDisbDate, &txtDisbNum, &cmdDistribute, &cmdCancel})
        c->SetTabIndex(tab++);

    txtDisbDate.Change = [this] { txtDisbDate_Change(); };
    txtDisbNum.Change = [this] { txtDisbNum_Change(); };
    cmdDistribute.Click = [this] { cmdDistribute_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmDistributeReceipts::Form_Load()
{
    // The flag has to be up before the boxes are filled: today's date is ten characters and the
    // proposed number two, so either would otherwise move the focus.
    mbLoading = true;
    const auto [width, height] = FormSize();
    SizeAndCentre(width, height);
    ShowLastBatch(ledger::ReadLastBatch());
    txtDisbDate.SetText(DateText(vb::Date::today()));
    mbLoading = false;
}

// Stores and shows the batch in one step, so mLastBatch stays what the boxes say. After batch 7
// the boxes read "07" and propose "08"; with no batch at all "01" is proposed. Both callers keep
// mbLoading set around the call.
void frmDistributeReceipts::ShowLastBatch(const ledger::LastBatch &last)
{
    mLastBatch = last;
    if (!last.any) {
        txtPrevDisbDate.SetText("");
        txtPrevDisbNum.SetText("");
        txtDisbNum.SetText("01");
    } else {
        txtPrevDisbDate.SetText(last.date);
        txtPrevDisbNum.SetText(vb::Format(vb::Variant(last.number), "00"));
        txtDisbNum.SetText(vb::Format(vb::Variant(last.number + 1), "00"));
    }
}

void frmDistributeReceipts::ShowProgress(const std::string &recNum, bool isVoid)
{
    txtRecnum.SetText(recNum);
    if (isVoid)
        txtVoid.SetText("V");
    txtRecnum.Refresh();
}

void frmDistributeReceipts::txtDisbDate_Change()
{
    if (!mbLoading && vb::Len(txtDisbDate.Text()) == 10)
        txtDisbNum.SetFocus();
}

void frmDistributeReceipts::txtDisbNum_Change()
{
    if (!mbLoading && vb::Len(txtDisbNum.Text()) == 2)
        cmdDistribute.SetFocus();
}

// The result is false whatever the reason, and the click handler ignores it, so a call there has
// to be followed by its own return or the run would go on.
bool frmDistributeReceipts::Refuse(const std::string &message, const char *title, TextBox &box)
{
    MsgBox(message, vbOKOnly | vbExclamation, title);
    box.SetFocus();
    return false;
}

void frmDistributeReceipts::cmdDistribute_Click()
{
    Busy busy(*this);
    const std::optional<vb::Date> typedDate = EntryDate(txtDisbDate.Text());
    if (!typedDate) {
        Refuse("Distribution Date Must Be A Valid Date", kDateTitle, txtDisbDate);
        return;
    }
    const vb::Date disbDate = *typedDate;
    // Written back from the parsed date, so the user sees how the entry was read even when one of
    // the next checks refuses it.
    txtDisbDate.SetText(vb::Format(vb::Variant(disbDate), "mm/dd/yyyy"));
    // No money is paid over in the future: a later date is a typing slip or a wrong clock.
    if (disbDate > vb::Date::today()) {
        Refuse("Distribution Date " + DateText(disbDate) + " is after today's date, " + DateText(vb::Date::today()) +
                   ". Check the date and the computer's clock.",
               kDateTitle, txtDisbDate);
        return;
    }

    // Only an earlier date is refused; the previous date itself passes, so the last batch can be
    // run again on its own day. With no previous date, or one that cannot be read as a date, there
    // is nothing to compare and the check is skipped.
    const std::string prevDate = vb::Trim(txtPrevDisbDate.Text());
    if (!prevDate.empty() && vb::IsDate(vb::Variant(prevDate)) && vb::CDate(vb::Variant(prevDate)) > disbDate) {
        Refuse("Distribution Date Must Later Than Previous Distribution Date", kDateTitle, txtDisbDate);
        return;
    }
    const std::optional<int32_t> typedNumber = EntryWholeNumber(txtDisbNum.Text());
    if (!typedNumber) {
        Refuse("Invalid Distribution Number", kNumberTitle, txtDisbNum);
        return;
    }
    // Padding comes before the length test: 7 turns into "07" and counts as 7, while a value that
    // does not come out as exactly two characters is replaced by -1 and fails the checks on the
    // number below.
    txtDisbNum.SetText(vb::Format(vb::Variant(long(*typedNumber)), "00"));
    const std::string nn = txtDisbNum.Text();
    // A number is only a batch number when it fits the two digits.
    const long number = nn.size() == 2 ? long(*typedNumber) : -1;
    // The box is locked and filled by ShowLastBatch with a formatted number, so std::stol gets
    // digits; the empty box of a first batch is kept away from it, as std::stol throws on empty
    // text.
    const std::string prevNum = vb::Trim(txtPrevDisbNum.Text());
    const long last = prevNum.empty() ? 0 : std::stol(prevNum);
    const bool rerun = !prevNum.empty() && number == last;
    if (!prevNum.empty()) {
        // After batch 7 only 7 (a rerun) and 8 (the next) pass; 6 and 9 are refused, which keeps
        // the numbers free of gaps. Without a previous batch only 1 passes.
        if (!rerun && number != last + 1) {
            Refuse("Invalid Distribution Number", kNumberTitle, txtDisbNum);
            return;
        }
    } else if (number != 1) {
        Refuse("First Distribution Number Must Be 1", kNumberTitle, txtDisbNum);
        return;
    }

    ledger::ReceiptDistribution distribution;
    // The batch the user was shown goes along, not a fresh reading: it is what lets the ledger
    // answer BatchesChanged when another batch has become the last one.
    distribution.shown = mLastBatch;
    distribution.number = number;
    distribution.date = disbDate;
    distribution.columnsBefore = ColumnsBeforeNumber();
    distribution.columnsAfter = ColumnsAfterNumber();
    // Cancel (the button, Esc or the close box) stops the run before the next
    // row; the batch is then rolled back whole.
    std::optional<LongRun> run;
    run.emplace(*this, cmdCancel);
    // The callback holds a reference to run, so run has to outlive the call to DistributeReceipts;
    // both resets below come after that call has returned or thrown.
    distribution.progress = [this, &run](const std::string &recNum, bool isVoid) {
        if (run->Cancelled())
            return false;
        ShowProgress(recNum, isVoid);
        return true;
    };
    ledger::BatchOutcome outcome;
    try {
        outcome = ledger::DistributeReceipts(distribution);
    } catch (const vb::Error &e) {
        // The run is ended before the message here too, and the form stays open with its entries
        // for another try.
        run.reset();
        MsgBox(FailureMessage("The distribution was not made; nothing of it was saved.", e),
               vbOKOnly | vbCritical, kTitle);
        return;
    }
    run.reset();
    if (outcome.status == ledger::BatchStatus::Stopped) {
        MsgBox("The distribution was cancelled; nothing of it was saved.", vbOKOnly | vbExclamation, kTitle);
        // Closes the window the same way as the button does, with mbLoading raised first.
        cmdCancel_Click();
        return;
    }
    if (outcome.status == ledger::BatchStatus::BatchesChanged) {
        // The boxes show the batches as they stand now, for the collector to look at again.
        mbLoading = true;
        // This replaces mLastBatch as well as the texts, so the next click is measured against the
        // batches just shown; with the old value kept, a new try would be refused again.
        ShowLastBatch(outcome.standing);
        mbLoading = false;
        Refuse(BatchesChangedMessage(outcome.standing) + " Nothing was distributed: check the date and the number "
                   "and distribute again.",
               kTitle, txtDisbNum);
        return;
    }
    // A batch run again under its number leaves no file of its earlier run to be
    // sent; the office is told which went, and why.
    const std::string removed =
        RemovedFilesMessage(RemoveStaleDistributionFiles(ProgramEdition()), RemovedBy::Distribution);
    MsgBox("Distibution Complete.", vbOKOnly, kTitle);
    if (!removed.empty())
        MsgBox(removed, vbOKOnly | vbInformation, kTitle);
    Unload();
}

void frmDistributeReceipts::cmdCancel_Click()
{
    // Left set on purpose of the closing: the form is going away, and no change handler should
    // move the focus while it does.
    mbLoading = true;
    Unload();
}

} // namespace distribution
