/*
 * Shows one tax bill on the individual query form: its amounts by taxing body for the chosen
 * period, and a line saying how it was paid. The constructor lays out the boxes with the optional
 * levies hidden, and ShowLoad reveals those the levy labels call for. ShowPaymentText reads the
 * flag from rsMaster and the payment from TCReceipt, while ShowAmounts reads rsBill. The order of
 * the columns in kPeriods, of the boxes and of the sums in ShowAmounts has to stay the same.
 */
#include "queries/frmQueryIndividual.h"
#include "ledger/AmountSums.h"

#include "core/Database.h"
#include "ledger/AmountsDue.h"
#include "ledger/PeriodAmounts.h"
#include "ledger/StoredFlags.h"
#include "ledger/TaxingBodies.h"
#include "ledger/LevyLabels.h"

#include "vb/Runtime.h"

#include <tuple>

using core::gcnDatabase;

using namespace forms;

namespace {

const char *const kAmountMask = "$###,###,###.00";

// The amount columns shown, per period, in the order of the boxes: county,
// second county levy, county special tax, township/borough, specials 1 to 3.
struct PeriodColumns {
    char code;
    std::array<const char *, ledger::kBodies> columns;
};
// ShowAmounts falls back on the third entry by its index, so penalty must stay last.
const PeriodColumns kPeriods[] = {
    {'D', ledger::ColumnOfEach(&ledger::BodyColumns::discount)},
    {'F', ledger::ColumnOfEach(&ledger::BodyColumns::face)},
    {'P', ledger::ColumnOfEach(&ledger::BodyColumns::penalty)},
};

const auto &kReceiptAmountColumns = ledger::kCountyReceiptAmounts;

struct PaidText {
    const char *flag;
    const char *text;
};
const PaidText kPaidTexts[] = {
    {"D", "Bill Paid In Full at Discount by "},
    {"F", "Bill Paid In Full at Face by "},
    {"P", "Bill Paid In Full at Penalty by "},
};

} // namespace

frmQueryIndividual::frmQueryIndividual()
    : IndividualQuery({queries::kNameTrimmed, queries::kControlKey, queries::kMapKey, queries::kBillKey, 10485, 8415,
                       true, false, false, true, false})
{
    // An edition's own handler goes first when there is one. It is looked up at each click, so it
    // may be set after the form has been built.
    cmdPaymentInfo.Click = [this] { EditionPaymentInfo ? EditionPaymentInfo(*this) : cmdPaymentInfo_Click(); };
    lblMessage.SetAlignment(Alignment::Center);
    lblMessage.SetFont({"MS Sans Serif", 9.75, true, false, false});
    lblMessage.SetWordWrap(true);
    lblMessage.Move(120, 3360, 10095, 495);
    fraAmounts.Move(120, 4440, 10095, 2535);
    struct Row {
        Label *label;
        const char *caption;
        TextBox *box;
        double left, top;
    };
    const Row rows[] = {
        {&lblCounty, "County:", &txtCounty, 240, 240},
        {&lblC1Face, "Debt:", &txtC1Face, 240, 600},
        {&lblC2Face, "Special 1:", &txtC2Face, 240, 960},
        {&lblCTotal, "Tot County:", &txtCTotal, 240, 1440},
        {&lblTwp, "Twp/Boro:", &txtTwp, 5040, 240},
        {&lblSpecFace(1), "Special 1:", &txtSpecFace(1), 5040, 600},
        {&lblSpecFace(2), "Special 2:", &txtSpecFace(2), 5040, 960},
        {&lblSpecFace(3), "Special 3:", &txtSpecFace(3), 5040, 1320},
        {&lblTTotal, "Tot Twp:", &txtTTotal, 5040, 1800},
        {&lblTotal, "Total:", &txtTotal, 2640, 2160},
    };
    for (const Row &r : rows) {
        r.label->SetCaption(r.caption);
        r.label->SetAlignment(Alignment::RightJustify);
        r.label->Move(r.left, r.top + 30, 1215, 255);
        r.box->Move(r.left + 1320, r.top, 1695, 285);
        r.box->SetAlignment(Alignment::RightJustify);
        r.box->SetFontBold(true);
        // Disabled, not just locked: the amounts are for reading and the cursor passes them by.
        r.box->SetEnabled(false);
    }
    // The optional levies start hidden, and ShowLoad only ever turns them on.
    for (Label *l : {&lblC1Face, &lblC2Face, &lblSpecFace(1), &lblSpecFace(2), &lblSpecFace(3)})
        l->SetVisible(false);
    for (TextBox *b : {&txtC1Face, &txtC2Face, &txtSpecFace(1), &txtSpecFace(2), &txtSpecFace(3)})
        b->SetVisible(false);
}

void frmQueryIndividual::ShowLoad()
{
    const ledger::LevyLabels levies = ledger::ReadLevyLabels(gcnDatabase);
    const std::tuple<bool, const std::string &, Label *, TextBox *> county[] = {
        {levies.C1Visible, levies.C1Caption, &lblC1Face, &txtC1Face},
        {levies.C2Visible, levies.C2Caption, &lblC2Face, &txtC2Face}};
    // A levy that is not in use keeps its label and box hidden, but its amount is still read and
    // counted by ShowAmounts.
    for (auto [visible, caption, label, box] : county)
        if (visible) {
            label->SetCaption(caption);
            label->SetVisible(true);
            box->SetVisible(true);
        }
    // Three slots on the form; a fourth special tax is not shown.
    for (int i = 1; i <= levies.SpecCount; ++i) {
        // Labels count from 1 and captions from 0: label 1 takes SpecCaptions[0].
        lblSpecFace(i).SetCaption(levies.SpecCaptions[i - 1]);
        lblSpecFace(i).SetVisible(true);
        txtSpecFace(i).SetVisible(true);
    }
}

void frmQueryIndividual::ShowPaymentText()
{
    // Emptied first, so a flag that matches nothing, or a bill without a receipt, does not keep
    // the text of the bill shown before.
    lblMessage.SetCaption("");
    const std::string payFlag = ledger::flag::Letter(rsMaster["PayFlag"]);
    if (payFlag == "X") {
        lblMessage.SetCaption("This Tax Bill Paid Has Been Exonerated");
    } else {
        for (const PaidText &p : kPaidTexts) {
            // The flag is a std::string, so this compares the letters and not two addresses.
            if (payFlag != p.flag)
                continue;
            db::Recordset rsReceipt;
            rsReceipt.Open("Select * from TCReceipt where BillNo = ? Order by BillNo, RecNum", gcnDatabase,
                           {rsMaster["BillNo"].text()});
            // Flagged paid without a receipt row: there is nothing to name.
            if (rsReceipt.Eof())
                break;
            // The rows are in order of receipt number, so the last one is the highest: of
            // "202401050001" and "202403120004" the second is named, and the amount is that
            // receipt's alone.
            rsReceipt.MoveLast();
            vb::Currency paid;
            ledger::AddedUp(rsReceipt, "TCReceipt", [&] {
                for (const char *column : kReceiptAmountColumns)
                    paid += rsReceipt[column].money();
            });
            lblMessage.SetCaption(std::string(p.text) + rsReceipt["Payor"].text() + " - Receipt # " +
                                  rsReceipt["RecNum"].text() + " - Check # " + rsReceipt["CheckNum"].text() +
                                  " - Amount Paid " + vb::Format(paid, kAmountMask));
        }
    }
}

// Fills the seven amounts and three totals for the period in mPeriod. Without a bill shown it
// returns at once and leaves the boxes as they are; emptying them is the work of ClearDisplay.
void frmQueryIndividual::ShowAmounts()
{
    if (!BillShown())
        return;
    const PeriodColumns *period = &kPeriods[2]; // any other code, the empty one included
    for (const PeriodColumns &p : kPeriods)
        if (mPeriod == p.code)
            period = &p;

    // In the order of the columns in kPeriods: index i picks both the column and the box, so a
    // swap here would show an amount under the wrong label.
    TextBox *boxes[7] = {&txtCounty, &txtC1Face, &txtC2Face, &txtTwp, &txtSpecFace(1), &txtSpecFace(2), &txtSpecFace(3)};
    vb::Currency amounts[7];
    ledger::BillAmountsAddUp(rsBill);
    for (int i = 0; i < 7; ++i) {
        amounts[i] = ledger::PeriodAmount(rsBill, period->columns[i]);
        boxes[i]->SetText(vb::Format(amounts[i], kAmountMask));
    }
    // Hidden boxes hold their amounts and count in the totals.
    vb::Currency county = amounts[0] + amounts[1] + amounts[2];
    // The first three amounts are the county's and the other four the township's. County 100 + 10
    // + 5 = 115 and township 50 + 0 + 0 + 0 = 50 make a total of 165.
    vb::Currency township = amounts[3] + amounts[4] + amounts[5] + amounts[6];
    txtCTotal.SetText(vb::Format(county, kAmountMask));
    txtTTotal.SetText(vb::Format(township, kAmountMask));
    txtTotal.SetText(vb::Format(county + township, kAmountMask));
}

void frmQueryIndividual::ClearDisplay()
{
    // Hidden boxes are emptied too, since ShowAmounts fills them whether they are visible or not.
    for (TextBox *b : {&txtCounty, &txtC1Face, &txtC2Face, &txtCTotal, &txtTwp, &txtSpecFace(1), &txtSpecFace(2),
                       &txtSpecFace(3), &txtTTotal, &txtTotal})
        b->SetText("");
    lblMessage.SetCaption("");
}
