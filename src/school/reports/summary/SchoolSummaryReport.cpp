#include "SchoolSummaryReport.h"

#include "core/Database.h"
#include "core/FlagConditions.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Runtime.h"

#include <string>

using core::FormatRight;
using core::SetFlag;
using core::gcnDatabase;

namespace school {

namespace {

const char *kSums = "Select count(*) as TBills, sum(School) as TSchool, sum(School1) as TSch1Face";

const reports::SummaryReportForm::SummaryReportSettings kSchool{
    4925,
    3725,
    "Print Summary Report",
    "Print Summary Report",
    kSums,
    ", sum(SDiscount) as TDSchool, sum(S1Discount) as TDSch1Face",
    ", sum(SPenalty) as TPSchool, sum(S1Penalty) as TPSch1Face",
    {"School", "School1"},
    // The installments' payments are summed into the school levy's lines.
    {"School", "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty", "Payment1", "Payment2", "Payment3",
     "PenPayment1", "PenPayment2", "PenPayment3"},
    false,
};

} // namespace

frmPrintSummaryReport::frmPrintSummaryReport() : SummaryReportForm(kSchool) {}

void frmPrintSummaryReport::ReadBodyNames() { mstrS1TaxName = SecondLevyName(District(), Ward(), "School1"); }

void frmPrintSummaryReport::OpenDuplicateFigures()
{
    const std::string master = std::string(kSums) + " from TCMaster";
    OpenFigure(Billed, master);
    OpenFigure(NonTaxable, master + " where left(Billno,1) = 'X'");
    // A bill number stored as Null is an empty one: not a non-taxable bill.
    OpenFigure(ZeroHomestead, master + " where left(nz(Billno),1) <> 'X' and nz(School) = 0 and nz(ExcFace) > 0");
    OpenFigure(ZeroValue, master + " where left(nz(Billno),1) <> 'X' and nz(School) = 0 and nz(ExcFace) = 0");
    OpenFigure(Added, "Select count(*) as TBills, sum(TCMaster.School) as TSchool, sum(TCMaster.School1) as TSch1Face "
                      "from TCAdds inner join TCMaster on TCAdds.BillNo = TCMaster.BillNo");
}

std::vector<ledger::SummedTable> frmPrintSummaryReport::SummedTables() const
{
    // The added bills are summed through TCAdds: a bill listed there twice is
    // summed twice.
    std::vector<ledger::SummedTable> tables = SummaryReportForm::SummedTables();
    tables.push_back({"TCMaster", {"School", "School1"}, "TCAdds inner join TCMaster on TCAdds.BillNo = TCMaster.BillNo"});
    return tables;
}

void frmPrintSummaryReport::TakeAdjustments(const AdjustmentWalkResult &walk)
{
    mAdjustments = {walk.count, walk.amounts[0], walk.amounts[1]};
}

void frmPrintSummaryReport::AfterAdjustmentWalk() { ExonerationLoop(); }

void frmPrintSummaryReport::ExonerationLoop()
{
    db::Recordset rs;
    rs.Open("Select * from TCAdjust where " + core::FlagIs("AdjFlag", 'X') + " order by Billno, AdjNo", gcnDatabase);
    mExonerations = ExonerationFigures();
    while (!rs.Eof()) {
        const std::string billNo = rs["BillNo"].text();
        const db::Recordset master = MasterOf(rs["BillNo"]);
        // The bill's last version, and the one before it: what the exoneration
        // took away. The adjustments before it are already in the adjustment
        // totals, so taking the amount as first billed would count them twice.
        vb::Currency school = master["School"].money(), school1 = master["School1"].money();
        vb::Currency lastSchool = school, lastSchool1 = school1;
        db::Recordset all;
        all.Open("Select * from TCAdjust where Billno=? order by Billno, AdjNo", gcnDatabase, {rs["BillNo"]});
        for (; !all.Eof(); all.MoveNext()) {
            school = lastSchool;
            school1 = lastSchool1;
            lastSchool = all["School"].money();
            lastSchool1 = all["School1"].money();
        }
        // Whether a levy's amount was exonerated is told by the version before
        // the exoneration: a bill billed at 0 and adjusted up before its
        // exoneration had that amount taken away too.
        const vb::Currency zero;
        if (school != zero && lastSchool == zero)
            mExonerations.School += school;
        if (school1 != zero && lastSchool1 == zero)
            mExonerations.School1 += school1;
        // The count goes by the bill as billed: one billed at 0 is already
        // counted out of the duplicate among the zero bills.
        if (master["School"].money() != zero && lastSchool == zero)
            ++mExonerations.Count;
        // Each bill once, however many exoneration rows it has.
        while (!rs.Eof() && rs["BillNo"].text() == billNo)
            rs.MoveNext();
    }
}

void frmPrintSummaryReport::OpenFurtherFigures()
{
    struct Table {
        const char *name;
        Figure face1, penalty1;
    };
    for (const Table &t : {Table{"TCReceipt", Inst1Face, Inst1Penalty}, Table{"TCVoidReceipt", VoidInst1Face, VoidInst1Penalty},
                           Table{"TCDistribution", DistInst1Face, DistInst1Penalty},
                           Table{"TCVoidDistribution", VoidDistInst1Face, VoidDistInst1Penalty}}) {
        for (int n = 1; n <= 3; ++n) {
            const std::string i = std::to_string(n);
            OpenFigure(Figure(t.face1 + n - 1), "Select count(*) as TBills, sum(Payment" + i + ") as TSchool from " +
                                                    t.name + " where " + core::FlagIs("Pay" + i + "Flag", 'F'));
        }
        for (int n = 1; n <= 3; ++n) {
            const std::string i = std::to_string(n);
            OpenFigure(Figure(t.penalty1 + n - 1), "Select count(*) as TBills, sum(Payment" + i +
                                                       ") as TSchool, sum(PenPayment" + i + ") as TPSchool from " +
                                                       t.name + " where " + core::FlagIs("Pay" + i + "Flag", 'P'));
        }
    }
    OpenFigure(AllInstallmentsPaid, "Select count(*) as TBills from TCMaster where " + SetFlag("Pay1Flag") + " and " +
                                        SetFlag("Pay2Flag") + " and " + SetFlag("Pay3Flag"));
}

void frmPrintSummaryReport::PrintPages()
{
    mstrBodyName = std::string("SCHOOL");
    PrintSchoolSummary();
    if (!vb::Trim(mstrS1TaxName.str()).empty()) {
        mstrBodyName = mstrS1TaxName.str();
        PrintSchool1Summary();
    }
}

void frmPrintSummaryReport::PrintSchoolSummary()
{
    PrintSummaryPage({"TSchool", "TDSchool", "TPSchool", mAdjustments.School, mExonerations.School, true}, false);
}

void frmPrintSummaryReport::PrintSchool1Summary()
{
    PrintSummaryPage({"TSch1Face", "TDSch1Face", "TPSch1Face", mAdjustments.School1, mExonerations.School1, false},
                     true);
}

void frmPrintSummaryReport::PrintDuplicateSection(const Body &body)
{
    printing::PrinterObject &p = printing::Printer();
    PageTotals &t = SummaryPageTotals;

    // The added bills are among those billed: they show on a line of their own.
    const int32_t count = Bills(Billed) - (Bills(Added) > 0 ? Bills(Added) : 0);
    const vb::Currency amount = Sum(Billed, body.face) - Sum(Added, body.face);
    p.Print(FaceLine(Padded("Tax Duplicate As Originally Billed"), Bills(Billed) > 0 ? count : 0,
                     Bills(Billed) > 0 ? amount : vb::Currency()));
    if (Bills(Billed) > 0) {
        t.DuplicateCount += count;
        t.DuplicateTotal += amount;
    }
    const std::pair<const char *, Figure> countsOnly[] = {
        {"Tax Duplicate As Originally Billed - Non Taxable", NonTaxable},
        {"Tax Duplicate As Originally Billed - Zero Homestead Values", ZeroHomestead},
        {"Tax Duplicate As Originally Billed - Zero Values", ZeroValue}};
    for (const auto &[label, figure] : countsOnly) {
        p.Print(CountOnlyLine(label, Bills(figure)));
        t.DuplicateCount -= Bills(figure);
    }
    p.Print(FaceLine(Padded("New Bills Added To Tax Duplicate"), Bills(Added), Sum(Added, body.face)));
    t.DuplicateCount += Bills(Added);
    t.DuplicateTotal += Sum(Added, body.face);
    const bool adjusted = mAdjustmentCount != 0;
    p.Print(AdjustmentsLine(adjusted ? -body.adjustment : vb::Currency()));
    if (adjusted)
        t.DuplicateTotal -= body.adjustment;
    // The page's exonerated amount leaves the duplicate even where no bill is
    // counted (a bill billed at 0 and raised, or the second levy alone).
    const std::string exoneratedLabel = "Bills Exonerated From Tax Duplicate";
    if (mExonerations.Count >= 1) {
        // The count and the amount printed with a minus before them.
        std::string line = Padded(exoneratedLabel, 64);
        PutField(line, FormatRight(vb::Variant(long(mExonerations.Count)), "-###,##0"), kCountEnd);
        PutField(line, FormatRight(vb::Variant(body.exonerated), "-$###,###,##0.00"), kFaceEnd);
        p.Print(line);
        t.DuplicateCount -= mExonerations.Count;
        t.DuplicateTotal -= body.exonerated;
    } else {
        p.Print(FaceLine(Padded(exoneratedLabel), 0, -body.exonerated));
        t.DuplicateTotal -= body.exonerated;
    }
    p.Print(RuleLine());
    p.Print(FaceLine(Padded("Current Net Duplicate Total"), t.DuplicateCount, t.DuplicateTotal));
}

int32_t frmPrintSummaryReport::BalanceCount(const Body &body)
{
    if (!body.installments)
        return SummaryPageTotals.DuplicateCount - SummaryPageTotals.ReceiptsCount;
    printing::PrinterObject &p = printing::Printer();
    const int32_t paidInFull = Bills(ReceiptFace) + Bills(ReceiptDiscount) + Bills(ReceiptPenalty) - Bills(VoidFace) -
                               Bills(VoidDiscount) - Bills(VoidPenalty) + Bills(AllInstallmentsPaid);
    std::string line = Padded("Current Net Bills Paid In Full");
    PutField(line, Count(paidInFull), kCountEnd);
    p.Print(line);
    p.Print(std::string(65, ' ') + std::string(7, '-'));
    return SummaryPageTotals.DuplicateCount - paidInFull;
}

} // namespace school
