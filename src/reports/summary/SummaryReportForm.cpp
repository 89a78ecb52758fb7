/*
 * Runs the tax summary report from the Print button to the end of the print job. PrintReport first
 * checks the stored amounts and flags, then opens one aggregate query per figure into mFigures and
 * walks the adjustments, and only then prints. Bills and Sum read those open recordsets, so a
 * figure must be opened before the page that shows it. Within a page, SummaryPageTotals carries
 * the running totals from one section to the next, which makes the order of the sections part of
 * the arithmetic.
 */
#include "SummaryReportForm.h"
#include "ledger/StoredFlags.h"
#include "ledger/BillVersions.h"
#include "ledger/Installation.h"
#include "ledger/Millages.h"

#include "core/Database.h"
#include "core/FlagConditions.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

using core::FlagOtherThan;
using core::FormatRight;
using core::gcnDatabase;

using forms::MsgBox;
using forms::vbOKOnly;

namespace reports {

namespace {

const char *kCaption = "Print Tax Summary Report";

} // namespace

SummaryReportForm::SummaryReportForm(const SummaryReportSettings &edition)
    : ReportForm("frmPrintSummaryReport"), mEdition(edition)
{
    SetMDIChild(true);
    SetCaption(kCaption);
    cmdPrint.SetCaption("&Print");
    cmdPrint.Move(840, 1320, 1215, 495);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2640, 1320, 1140, 495);
    cmdCancel.SetCancel(true);
    cmdPrint.SetTabIndex(0);
    cmdCancel.SetTabIndex(1);
    cmdPrint.Click = [this] { cmdPrint_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void SummaryReportForm::Form_Load() { LoadReportForm(mEdition.width, mEdition.height); }

// The figures stay open after printing because the page code reads them through Bills and Sum;
// they are closed only here.
void SummaryReportForm::Form_Unload()
{
    mrsMillfile.Close();
    for (db::Recordset &rs : mFigures)
        rs.Close();
    UnloadReportForm();
}

void SummaryReportForm::cmdCancel_Click() { Unload(); }

// ---------------------------------------------------------------- the run

void SummaryReportForm::cmdPrint_Click()
{
    // Without the installation row there is no telling whose report it would be.
    if (!HaveInstallation())
        return;
    ReadMunicipality();
    mstrMunicipality = mstrTwpboro.str();
    // Returning here skips Unload, so the form stays up and Print can be clicked again. Further
    // down, the form unloads whether PrintOrDiscard returns true or false.
    if (!ChooseReportPrinter())
        return;
    // A fixed-pitch face, so that the characters of the lines fall into columns.
    SetUpReportPage(printing::Printer(), printing::vbPRORLandscape, 9, "COURIER NEW");
    Refresh();
    if (PrintOrDiscard(mEdition.discardTitle, [this] { PrintReport(); }))
        MsgBox("Printing Complete.", vbOKOnly, mEdition.completionTitle);
    Unload();
}

// The checks come before any query whose result is printed, and both kinds of figures are opened
// before PrintPages. The walk's count must be stored by then too, since PrintDuplicateSection uses
// it to decide whether there are adjustments to take off.
void SummaryReportForm::PrintReport()
{
    CheckSummedAmounts();
    // The figures count and sum by the flags: a row whose flag is no letter
    // would fall out of every figure unsaid.
    for (const char *table : {"TCMaster", "TCAdjust", "TCReceipt", "TCVoidReceipt"})
        ledger::flag::StopAtNoLetter(table, ledger::flag::kBillFlags);
    ReadBodyNames();
    OpenDuplicateFigures();
    const AdjustmentWalkResult walk = AdjustmentWalk();
    mAdjustmentCount = walk.count;
    TakeAdjustments(walk);
    AfterAdjustmentWalk();
    OpenPeriodFigures();
    OpenFurtherFigures();
    PrintPages();
    EndReportJob(printing::Printer());
}

// Gives the levy's name when it is to have a page and an empty string when it is not. The levy
// argument is joined into the SQL as a column name, not as a value.
std::string SummaryReportForm::SecondLevyName(const std::string &district, const std::string &ward, const char *levy)
{
    mrsMillfile = db::Recordset();
    ledger::OpenInstallationMillfile(mrsMillfile, district, ward);
    if (mrsMillfile.Eof())
        return std::string();
    const std::string name = mrsMillfile["S1TaxName"].text();
    // A rate stored as no number, or past what a rate entry takes, is no rate:
    // the page then follows the money, as for a levy without one.
    if (ledger::RateOf(mrsMillfile["S1MR"]) != 0)
        return name;
    // Without a rate the levy has a page only while it has money to account for.
    for (const char *table : {"TCMaster", "TCAdjust", "TCReceipt"}) {
        // Rows are counted rather than summed, so amounts of 5 and -5 still earn the levy a page
        // although they cancel out. A Null amount does not satisfy the comparison and is not
        // counted.
        const db::Recordset rs = gcnDatabase.Execute(std::string("Select count(*) as N from ") + table + " where " +
                                                     levy + " <> 0");
        if (!rs.Eof() && rs["N"].toLong() > 0)
            return name;
    }
    return std::string();
}

// ---------------------------------------------------------------- figures

// The figures are the engine's sums: the rows they add up are checked first, so
// that a sum past what an amount holds stops the run naming its row before any
// page is begun.
void SummaryReportForm::CheckSummedAmounts() const { ledger::SummedAmountsFit(SummedTables()); }

// A table that OpenAggregate sums has to be listed here, with the columns it sums, to be covered
// by the check before printing. The bill and adjustment tables are checked on the face columns,
// the receipt and distribution tables on the receipt amounts.
std::vector<ledger::SummedTable> SummaryReportForm::SummedTables() const
{
    const std::vector<std::string> faces(mEdition.faces.begin(), mEdition.faces.end());
    const std::vector<std::string> amounts(mEdition.receiptAmounts.begin(), mEdition.receiptAmounts.end());
    return {{"TCMaster", faces},      {"TCAdjust", faces},       {"TCReceipt", amounts},
            {"TCVoidReceipt", amounts}, {"TCDistribution", amounts}, {"TCVoidDistribution", amounts}};
}

void SummaryReportForm::OpenFigure(Figure f, const std::string &sql)
{
    mFigures[f] = db::Recordset();
    mFigures[f].Open(sql, gcnDatabase);
}

// The edition's texts are joined with nothing between them, so a further sum must bring its own
// leading comma. The select list must also name a TBills column, because Bills reads it.
void SummaryReportForm::OpenAggregate(Figure f, const char *table, const std::string &condition, Sums sums)
{
    const char *further = sums == Sums::Discount   ? mEdition.discountSums
                          : sums == Sums::Penalty ? mEdition.penaltySums
                                                  : "";
    OpenFigure(f, std::string(mEdition.sums) + further + " from " + table + " where " + condition);
}

void SummaryReportForm::OpenDuplicateFigures()
{
    // A bill number stored as Null is an empty one: billed, not added.
    OpenAggregate(Billed, "TCMaster", "left(nz(Billno),1) <> 'A'");
    if (mEdition.nonTaxableLine)
        OpenAggregate(NonTaxable, "TCMaster", "left(Billno,1) = 'X'");
    OpenAggregate(Added, "TCMaster", "left(Billno,1) = 'A'");
}

// Covers the 'X' rows that AdjustmentWalk leaves out, so an adjustment row is not taken off the
// duplicate twice.
void SummaryReportForm::AfterAdjustmentWalk() { OpenAggregate(Exonerated, "TCAdjust", core::FlagIs("AdjFlag", 'X')); }

void SummaryReportForm::OpenPeriodFigures()
{
    struct Table {
        const char *name;
        Figure face; // then the discount and the penalty figure
    };
    for (const Table &t : {Table{"TCReceipt", ReceiptFace}, Table{"TCVoidReceipt", VoidFace},
                           Table{"TCDistribution", DistFace}, Table{"TCVoidDistribution", VoidDistFace}}) {
        OpenAggregate(t.face, t.name, core::FlagIs("PayFlag", 'F'));
        // Adding 1 and 2 to the face figure relies on the Figure enumerators standing in the order
        // face, discount, penalty for each table. Reordering them would file sums under the wrong
        // heading.
        OpenAggregate(Figure(t.face + 1), t.name, core::FlagIs("PayFlag", 'D'), Sums::Discount);
        OpenAggregate(Figure(t.face + 2), t.name, core::FlagIs("PayFlag", 'P'), Sums::Penalty);
    }
}

// A figure that was not opened, such as NonTaxable in an edition without that line, counts as
// zero, so callers need not ask which figures an edition has. IsOpen is tested before Eof for that
// reason.
int32_t SummaryReportForm::Bills(Figure f) const
{
    const db::Recordset &row = mFigures[f];
    return !row.IsOpen() || row.Eof() ? 0 : int32_t(row["TBills"].toLong());
}

// An SQL sum over no rows is Null, so the column is read only when the figure counted something;
// otherwise the result is a zero amount.
vb::Currency SummaryReportForm::Sum(Figure f, const std::string &column) const
{
    return Bills(f) > 0 ? mFigures[f][column].money() : vb::Currency();
}

db::Recordset SummaryReportForm::MasterOf(const vb::Variant &billNo)
{
    db::Recordset rs;
    if (!ledger::OpenBill(rs, gcnDatabase, billNo))
        throw vb::Error(vb::ErrorNumber::Database,
                        "Bill " + vb::Trim(billNo.text()) + " has adjustments but is not in TCMaster.");
    return rs;
}

// One ordered read of the adjustments and one bill lookup per adjusted bill: over
// a bill's rows the differences add up to its amount as billed less the amount
// of its last adjustment.
SummaryReportForm::AdjustmentWalkResult SummaryReportForm::AdjustmentWalk()
{
    // A bill of 1000 adjusted to 900 and then to 950 adds 100 and -50, giving 50, which is 1000
    // less 950. The amounts in the result stand in the order of the edition's faces.
    const std::vector<const char *> &faces = mEdition.faces;
    AdjustmentWalkResult walk{0, std::vector<vb::Currency>(faces.size())};
    db::Recordset rs;
    // Every adjustment but the exonerations, those with a blank flag included.
    rs.Open("Select * from TCAdjust where " + FlagOtherThan("AdjFlag", 'X') + " order by Billno, AdjNo", gcnDatabase);
    while (!rs.Eof()) {
        const std::string billNo = rs["BillNo"].text();
        const db::Recordset master = MasterOf(rs["BillNo"]);
        std::vector<vb::Currency> previous;
        for (const char *face : faces)
            previous.push_back(master[face].money());
        // Only this inner loop moves the recordset. Its first test holds for the row that billNo
        // was just read from, so each outer pass advances by at least one row.
        for (; !rs.Eof() && rs["BillNo"].text() == billNo; rs.MoveNext()) {
            ++walk.count;
            for (std::size_t i = 0; i < faces.size(); ++i) {
                const vb::Currency amount = rs[faces[i]].money();
                walk.amounts[i] += previous[i] - amount;
                previous[i] = amount;
            }
        }
    }
    return walk;
}

void SummaryReportForm::Empty(int lines)
{
    for (int i = 0; i < lines; ++i)
        printing::Printer().Print();
}

// ---------------------------------------------------------------- the page

void SummaryReportForm::PrintHeading()
{
    printing::PrinterObject &p = printing::Printer();
    p.Print(District() + "-" + Ward() + "  " + Municipality(p) +
            "     Tax Collector Balance Summary Report For " + mstrBodyName.str() + std::string(33, ' ') +
            "Page: " + std::to_string(p.Page()));
    p.Print(RuleLine());
    p.Print(TodayText() + std::string(56, ' ') + "Number" + std::string(15, ' ') + "Taxes" + std::string(11, ' ') +
            "Discounts" + std::string(11, ' ') + "Penalties");
    // The blanks make the headings end where the fields do: 64 and 8 give 72, then 13 and 7 give
    // 92 and 112, and 11 and 9 give 132. A change to the column constants must be matched here.
    p.Print(std::string(64, ' ') + "Of Bills" + std::string(13, ' ') + "At Face" + std::string(13, ' ') + "Allowed" +
            std::string(11, ' ') + "Collected");
    p.Print(RuleLine());
    Empty(1);
}

// Prints the duplicate's lines and builds DuplicateCount and DuplicateTotal as it goes. The
// balance line further down the page starts from these two.
void SummaryReportForm::PrintDuplicateSection(const Body &body)
{
    printing::PrinterObject &p = printing::Printer();
    PageTotals &t = SummaryPageTotals;
    // A figure's face line; it goes into the duplicate (a sign of -1 takes it out)
    // when it counted anything.
    auto faceLine = [&](const char *label, Figure f, int sign) {
        p.Print(FaceLine(Padded(label), Bills(f), Sum(f, body.face)));
        t.DuplicateCount += sign * Bills(f);
        t.DuplicateTotal += sign == 1 ? Sum(f, body.face) : -Sum(f, body.face);
    };
    faceLine("Tax Duplicate As Originally Billed", Billed, 1);
    if (mEdition.nonTaxableLine) {
        p.Print(CountOnlyLine("Tax Duplicate As Originally Billed - Non Taxable", Bills(NonTaxable)));
        // Only the count is reduced; the face total keeps whatever the billed figure summed for
        // these bills.
        t.DuplicateCount -= Bills(NonTaxable);
    }
    faceLine("New Bills Added To Tax Duplicate", Added, 1);
    const bool adjusted = mAdjustmentCount != 0;
    // The adjustment is held as a reduction, so 50 prints as -50 and lowers the total by 50. The
    // test is on the number of adjustments, not the amount, so changes that cancel out still take
    // this path.
    p.Print(AdjustmentsLine(adjusted ? -body.adjustment : vb::Currency()));
    if (adjusted)
        t.DuplicateTotal -= body.adjustment;
    // The exonerated bills print as positive figures; the sign of -1 affects only the totals.
    faceLine("Bills Exonerated From Tax Duplicate", Exonerated, -1);
    p.Print(RuleLine());
    p.Print(FaceLine(Padded("Current Net Duplicate Total"), t.DuplicateCount, t.DuplicateTotal));
}

// Needs both counts in place, so it can be called only after the duplicate section and the
// receipts block have run.
int32_t SummaryReportForm::BalanceCount(const Body &)
{
    return SummaryPageTotals.DuplicateCount - SummaryPageTotals.ReceiptsCount;
}

// Merges the given figures into one printed line and adds them to the caller's running totals,
// which are passed by reference. For a voided line only the count is subtracted. The amounts are
// added as the tables hold them, so a void lowers the money totals only where its stored amounts
// are negative.
void SummaryReportForm::PrintBlockLine(const Body &body, const std::string &label, const std::vector<Figure> &figures,
                                       Shape shape, bool voided, int32_t &count, vb::Currency &face,
                                       vb::Currency &discount, vb::Currency &penalty)
{
    int32_t lineCount = 0;
    vb::Currency lineFace, lineDiscount, linePenalty;
    for (Figure f : figures) {
        if (Bills(f) <= 0)
            continue;
        lineCount += Bills(f);
        lineFace += Sum(f, body.face);
        if (shape == Shape::Discount)
            lineDiscount += Sum(f, body.discount);
        else if (shape == Shape::Penalty)
            linePenalty += Sum(f, body.penalty);
    }
    // The printed sign and the total differ on purpose of layout: 3 voided receipts print as -3 on
    // a body with installments and as 3 elsewhere, while the running count falls by 3 in both
    // cases.
    std::string text = FaceLine(label, voided && body.installments ? -lineCount : lineCount, lineFace);
    // A discount line without bills leaves its discount column blank, whereas a penalty line shows
    // its amount even when it is zero.
    if (lineCount > 0 && shape == Shape::Discount)
        PutField(text, Money(lineDiscount), kDiscountEnd);
    else if (shape == Shape::Penalty)
        PutField(text, Money(linePenalty), kPenaltyEnd);
    printing::Printer().Print(text);
    count += voided ? -lineCount : lineCount;
    face += lineFace;
    discount += lineDiscount;
    penalty += linePenalty;
}

void SummaryReportForm::PrintBlock(const Body &body, const Block &b, int32_t &count, vb::Currency &face,
                                   vb::Currency &discount, vb::Currency &penalty)
{
    const char *seconds[] = {"Face", "Discount", "Penalty"};
    const Shape shapes[] = {Shape::Face, Shape::Discount, Shape::Penalty};
    for (int v = 0; v < 2; ++v) {
        const bool voided = v == 1;
        // The periods array holds three taken figures and then three voided ones. The installments
        // array holds six and six, each six being three face figures followed by three penalty
        // figures.
        const Figure *periods = b.periods + 3 * v;
        const Figure *installments = b.installments + 6 * v;
        for (int i = 0; i < 3; ++i) {
            std::vector<Figure> figures{periods[i]};
            // The School levy's installment payments go into its face and penalty lines.
            if (body.installments && i != 1)
                for (int n = 0; n < 3; ++n)
                    figures.push_back(installments[(i == 2 ? 3 : 0) + n]);
            // Only the first of the three lines carries the block's name; the other two pass an
            // empty one, and the padding keeps their second word in the same column.
            PrintBlockLine(body, Padded(i == 0 ? (voided ? b.voided : b.taken) : "", seconds[i]), figures, shapes[i],
                           voided, count, face, discount, penalty);
        }
    }
}

void SummaryReportForm::PrintSummaryPage(const Body &body, bool newPage)
{
    printing::PrinterObject &p = printing::Printer();
    PageTotals &t = SummaryPageTotals;
    // The totals are shared by all the sections, so they are cleared before each page; otherwise
    // one body's figures would run into the next.
    t = PageTotals();
    if (newPage)
        p.NewPage();
    PrintHeading();
    PrintDuplicateSection(body);
    Empty(5);

    // The figures are given by position, and PrintBlock picks them by index, so their order here
    // must follow the layout it expects.
    PrintBlock(body,
               {"Receipts Taken",
                "Voided Receipts",
                {ReceiptFace, ReceiptDiscount, ReceiptPenalty, VoidFace, VoidDiscount, VoidPenalty},
                {Inst1Face, Inst2Face, Inst3Face, Inst1Penalty, Inst2Penalty, Inst3Penalty, VoidInst1Face,
                 VoidInst2Face, VoidInst3Face, VoidInst1Penalty, VoidInst2Penalty, VoidInst3Penalty}},
               t.ReceiptsCount, t.ReceiptsFace, t.ReceiptsDiscount, t.ReceiptsPenalty);
    p.Print(RuleLine());
    p.Print(NetLine(Padded("Current Net Receipts Taken"), t.ReceiptsCount, t.ReceiptsFace, t.ReceiptsDiscount,
                    t.ReceiptsPenalty));
    Empty(2);
    const int32_t balanceCount = BalanceCount(body);
    // Only face amounts settle the balance: a duplicate of 1000 with receipts of 600 at face
    // leaves 400, whatever discounts were allowed or penalties collected.
    p.Print(FaceLine(Padded("Current Duplicate Balance Yet To Be Collected"), balanceCount,
                     t.DuplicateTotal - t.ReceiptsFace));
    Empty(5);

    PrintBlock(body,
               {"Receipts Reported As Distributed",
                "Voided Receipts Reported As Distributed",
                {DistFace, DistDiscount, DistPenalty, VoidDistFace, VoidDistDiscount, VoidDistPenalty},
                {DistInst1Face, DistInst2Face, DistInst3Face, DistInst1Penalty, DistInst2Penalty, DistInst3Penalty,
                 VoidDistInst1Face, VoidDistInst2Face, VoidDistInst3Face, VoidDistInst1Penalty, VoidDistInst2Penalty,
                 VoidDistInst3Penalty}},
               t.DisbursedCount, t.DisbursedFace, t.DisbursedDiscount, t.DisbursedPenalty);
    p.Print(RuleLine());
    p.Print(NetLine(Padded("Current Net Receipts Disbursed"), t.DisbursedCount, t.DisbursedFace,
                    t.DisbursedDiscount, t.DisbursedPenalty));
    Empty(4);
    // Uses the net totals of both blocks, voids included, so it has to follow the second
    // PrintBlock call.
    p.Print(FaceLine(Padded("Receipts Yet To Be Disbursed"), t.ReceiptsCount - t.DisbursedCount,
                     t.ReceiptsFace - t.DisbursedFace));
}

} // namespace reports
