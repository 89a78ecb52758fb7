#include "SchoolSummaryReport.h"

#include "Database.h"
#include "MdlPublicFunctions.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <initializer_list>
#include <string>
#include <vector>

using forms::MsgBox;
using forms::vbOKOnly;

namespace school {

namespace {

const char *kCaption = "Print Tax Summary Report";
const char *kTitle = "Print Summary Report";
const char *kCount = "###,##0";
const char *kMoney = "$###,###,##0.00";
const std::string kGap(5, ' ');
const std::string kPenaltyGap(25, ' ');
const std::string kRule(132, '-');

const char *kFaceSums = "Select count(*) as TBills, sum(School) as TSchool, sum(School1) as TSch1Face";
const char *kDiscountSums = ", sum(SDiscount) as TDSchool, sum(S1Discount) as TDSch1Face";
const char *kPenaltySums = ", sum(SPenalty) as TPSchool, sum(S1Penalty) as TPSch1Face";

std::string Padded(std::string_view text, std::size_t width = 65) { return vb::FixedLength(text, width); }
// A receipt or distribution label: its second word starts in column 41.
std::string Padded(std::string_view first, std::string_view second)
{
    return Padded(vb::FixedLength(first, 40) + std::string(second));
}

std::string Count(int32_t count) { return FormatRight(vb::Variant(long(count)), kCount); }
std::string Money(vb::Currency amount) { return FormatRight(vb::Variant(amount), kMoney); }

std::string FaceLine(const std::string &label, int32_t count, vb::Currency face)
{
    return label + Count(count) + kGap + Money(face);
}

int32_t Bills(const db::Recordset &row) { return row.Eof() ? 0 : int32_t(row["TBills"].toLong()); }

} // namespace

frmPrintSummaryReport::frmPrintSummaryReport() : ReportForm("frmPrintSummaryReport")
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

void frmPrintSummaryReport::Form_Load() { LoadReportForm(4925, 3725); }

void frmPrintSummaryReport::Form_Unload()
{
    mrsMillfile.Close();
    for (db::Recordset &rs : mFigures)
        rs.Close();
    UnloadReportForm();
}

void frmPrintSummaryReport::cmdCancel_Click() { Unload(); }

// ---------------------------------------------------------------- the run

void frmPrintSummaryReport::cmdPrint_Click()
{
    if (!HaveInstallation())
        return;
    ReadMunicipality();
    mstrMunicipality = mstrTwpboro.str();
    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    reports::SetUpReportPage(p, printing::vbPRORLandscape, 9);
    // A fixed-pitch face, so that the characters of the lines fall into columns.
    p.FontName("COURIER NEW");
    p.FontSize(9);
    p.FontBold(true);
    Refresh();
    if (reports::PrintOrDiscard(kTitle, [this] { PrintReport(); }))
        MsgBox("Printing Complete.", vbOKOnly, kTitle);
    Unload();
}

void frmPrintSummaryReport::PrintReport()
{
    ReadNames();
    OpenFigures();
    mstrBodyName = std::string("SCHOOL");
    PrintSchoolSummary();
    if (!vb::Trim(mstrS1TaxName.str()).empty()) {
        mstrBodyName = mstrS1TaxName.str();
        PrintSchool1Summary();
    }
    reports::EndReportJob(printing::Printer());
}

void frmPrintSummaryReport::ReadNames()
{
    mrsMillfile = db::Recordset();
    mrsMillfile.Open("Select * from Millfile where District+Ward=?", gcnDatabase, {District() + Ward()});
    // Without a rate the second levy has no page, whatever its name.
    const bool levied = !mrsMillfile.Eof() && mrsMillfile["S1MR"].money() != vb::Currency();
    mstrS1TaxName = levied ? mrsMillfile["S1TaxName"].text() : std::string();
}

void frmPrintSummaryReport::OpenFigures()
{
    struct Statement {
        Figure figure;
        std::string sql;
    };
    auto periods = [](const char *table, Figure face, Figure discount, Figure penalty) {
        const std::string from = std::string(" from ") + table + " where PayFlag = ";
        return std::vector<Statement>{{face, kFaceSums + from + "'F'"},
                                      {discount, kFaceSums + std::string(kDiscountSums) + from + "'D'"},
                                      {penalty, kFaceSums + std::string(kPenaltySums) + from + "'P'"}};
    };
    auto installments = [](const char *table, Figure face1, Figure penalty1) {
        std::vector<Statement> out;
        for (int n = 1; n <= 3; ++n) {
            const std::string i = std::to_string(n);
            out.push_back({Figure(face1 + n - 1), "Select count(*) as TBills, sum(Payment" + i + ") as TSchool from " +
                                                      table + " where Pay" + i + "Flag = 'F'"});
        }
        for (int n = 1; n <= 3; ++n) {
            const std::string i = std::to_string(n);
            out.push_back({Figure(penalty1 + n - 1), "Select count(*) as TBills, sum(Payment" + i +
                                                         ") as TSchool, sum(PenPayment" + i + ") as TPSchool from " +
                                                         table + " where Pay" + i + "Flag = 'P'"});
        }
        return out;
    };
    auto open = [this](const std::vector<Statement> &list) {
        for (const Statement &s : list) {
            mFigures[s.figure] = db::Recordset();
            mFigures[s.figure].Open(s.sql, gcnDatabase);
        }
    };

    const std::string master = std::string(kFaceSums) + " from TCMaster";
    open({{Billed, master},
          {NonTaxable, master + " where left(Billno,1) = 'X'"},
          {ZeroHomestead, master + " where left(Billno,1) <> 'X' and School = 0 and ExcFace > 0"},
          {ZeroValue, master + " where left(Billno,1) <> 'X' and School = 0 and ExcFace = 0"},
          {Added, "Select count(*) as TBills, sum(TCMaster.School) as TSchool, sum(TCMaster.School1) as TSch1Face "
                  "from TCAdds inner join TCMaster on TCAdds.BillNo = TCMaster.BillNo"}});
    AdjustmentLoop();
    ExonerationLoop();
    open(periods("TCReceipt", ReceiptFace, ReceiptDiscount, ReceiptPenalty));
    open(periods("TCVoidReceipt", VoidFace, VoidDiscount, VoidPenalty));
    open(periods("TCDistribution", DistFace, DistDiscount, DistPenalty));
    open(periods("TCVoidDistribution", VoidDistFace, VoidDistDiscount, VoidDistPenalty));
    open(installments("TCReceipt", Inst1Face, Inst1Penalty));
    open(installments("TCVoidReceipt", VoidInst1Face, VoidInst1Penalty));
    open(installments("TCDistribution", DistInst1Face, DistInst1Penalty));
    open(installments("TCVoidDistribution", VoidDistInst1Face, VoidDistInst1Penalty));
    open({{AllInstallmentsPaid,
           "Select count(*) as TBills from TCMaster where Pay1Flag <> ' ' and Pay2Flag <> ' ' and Pay3Flag <> ' '"}});
}

namespace {

// The TCMaster row of an adjusted bill; a bill whose row is gone cannot be
// accounted for, so the report stops.
db::Recordset MasterOf(const vb::Variant &billNo)
{
    db::Recordset rs;
    rs.Open("Select * from TCMaster where Billno = ?", gcnDatabase, {billNo});
    if (rs.Eof())
        throw vb::Error(vb::ErrorNumber::Database,
                        "Bill " + vb::Trim(billNo.text()) + " has adjustments but is not in TCMaster.");
    return rs;
}

} // namespace

// One ordered read: over a bill's rows the differences add up to its amount as
// billed less the amount of its last adjustment.
void frmPrintSummaryReport::AdjustmentLoop()
{
    db::Recordset rs;
    rs.Open("Select * from TCAdjust where AdjFlag <> 'X' order by Billno, AdjNo", gcnDatabase);
    mAdjustments = AdjustmentFigures();
    while (!rs.Eof()) {
        const std::string billNo = rs["BillNo"].text();
        db::Recordset master = MasterOf(rs["BillNo"]);
        vb::Currency school = master["School"].money(), school1 = master["School1"].money();
        for (; !rs.Eof() && rs["BillNo"].text() == billNo; rs.MoveNext()) {
            ++mAdjustments.Count;
            mAdjustments.School += school - rs["School"].money();
            mAdjustments.School1 += school1 - rs["School1"].money();
            school = rs["School"].money();
            school1 = rs["School1"].money();
        }
    }
}

void frmPrintSummaryReport::ExonerationLoop()
{
    db::Recordset rs;
    rs.Open("Select * from TCAdjust where AdjFlag='X' order by Billno, AdjNo", gcnDatabase);
    mExonerations = ExonerationFigures();
    while (!rs.Eof()) {
        const std::string billNo = rs["BillNo"].text();
        db::Recordset master = MasterOf(rs["BillNo"]);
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
        // Whether a levy was exonerated is told by the version before the
        // exoneration, not by the amount as billed: a bill billed at 0 and
        // adjusted up before its exoneration had that amount taken away too.
        const vb::Currency zero;
        if (school != zero && lastSchool == zero) {
            ++mExonerations.Count;
            mExonerations.School += school;
        }
        if (school1 != zero && lastSchool1 == zero)
            mExonerations.School1 += school1;
        // Each bill once, however many exoneration rows it has.
        while (!rs.Eof() && rs["BillNo"].text() == billNo)
            rs.MoveNext();
    }
}

// ---------------------------------------------------------------- pages

void frmPrintSummaryReport::PrintSchoolSummary()
{
    PrintLevySummary({"TSchool", "TDSchool", "TPSchool", mAdjustments.School, mExonerations.School, true});
}

void frmPrintSummaryReport::PrintSchool1Summary()
{
    printing::Printer().NewPage();
    PrintLevySummary({"TSch1Face", "TDSch1Face", "TPSch1Face", mAdjustments.School1, mExonerations.School1, false});
}

void frmPrintSummaryReport::PrintLevySummary(const Levy &levy)
{
    printing::PrinterObject &p = printing::Printer();
    // The page sums: each page starts from nothing.
    int32_t duplicateCount = 0;
    vb::Currency duplicateAmount;
    int32_t receiptsCount = 0;
    vb::Currency receiptsFace, receiptsDiscount, receiptsPenalty;
    int32_t disbursedCount = 0;
    vb::Currency disbursedFace, disbursedDiscount, disbursedPenalty;

    const db::Recordset *F = mFigures.data();
    // A row that counted nothing has Null sums; they are never read.
    auto sum = [&](Figure f, const char *column) {
        return Bills(F[f]) > 0 ? F[f][column].money() : vb::Currency();
    };
    auto empty = [&](int n) {
        for (int i = 0; i < n; ++i)
            p.Print();
    };

    // Heading.
    p.Print(District() + "-" + Ward() + "  " + mstrMunicipality.str() +
            "     Tax Collector Balance Summary Report For " + mstrBodyName.str() + std::string(33, ' ') +
            "Page: " + std::to_string(p.Page()));
    p.Print(kRule);
    p.Print(vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy") + std::string(56, ' ') + "Number" +
            std::string(15, ' ') + "Taxes" + std::string(11, ' ') + "Discounts" + std::string(11, ' ') + "Penalties");
    p.Print(std::string(64, ' ') + "Of Bills" + std::string(13, ' ') + "At Face" + std::string(13, ' ') + "Allowed" +
            std::string(11, ' ') + "Collected");
    p.Print(kRule);
    empty(1);

    // The duplicate.
    const std::string billedLabel = Padded("Tax Duplicate As Originally Billed");
    if (Bills(F[Billed]) > 0) {
        int32_t count = Bills(F[Billed]);
        vb::Currency amount = sum(Billed, levy.face);
        if (Bills(F[Added]) > 0) {
            count -= Bills(F[Added]);
            amount -= sum(Added, levy.face);
        }
        p.Print(FaceLine(billedLabel, count, amount));
        duplicateCount += count;
        duplicateAmount += amount;
    } else {
        p.Print(FaceLine(billedLabel, 0, vb::Currency()));
    }
    const std::pair<const char *, Figure> countsOnly[] = {
        {"Tax Duplicate As Originally Billed - Non Taxable", NonTaxable},
        {"Tax Duplicate As Originally Billed - Zero Homestead Values", ZeroHomestead},
        {"Tax Duplicate As Originally Billed - Zero Values", ZeroValue}};
    for (const auto &[label, figure] : countsOnly) {
        const int32_t bills = Bills(F[figure]);
        if (bills > 0) {
            p.Print(Padded(label, 64) + FormatRight(vb::Variant(long(bills)), "-###,##0"));
            duplicateCount -= bills;
        } else {
            p.Print(Padded(label) + FormatRight(vb::Variant(0), "(###,##0)"));
        }
    }
    const std::string addedLabel = Padded("New Bills Added To Tax Duplicate");
    if (Bills(F[Added]) > 0) {
        p.Print(FaceLine(addedLabel, Bills(F[Added]), sum(Added, levy.face)));
        duplicateCount += Bills(F[Added]);
        duplicateAmount += sum(Added, levy.face);
    } else {
        p.Print(FaceLine(addedLabel, 0, vb::Currency()));
    }
    const bool adjusted = mAdjustments.Count != 0;
    p.Print(Padded("Adjustments Made To Tax Duplicate", 77) + Money(adjusted ? -levy.adjustment : vb::Currency()));
    if (adjusted)
        duplicateAmount -= levy.adjustment;
    const std::string exoneratedLabel = "Bills Exonerated From Tax Duplicate";
    if (mExonerations.Count >= 1) {
        p.Print(Padded(exoneratedLabel, 64) + FormatRight(vb::Variant(long(mExonerations.Count)), "-###,##0") +
                std::string(4, ' ') + FormatRight(vb::Variant(levy.exonerated), "-$###,###,##0.00"));
        duplicateCount -= mExonerations.Count;
        duplicateAmount -= levy.exonerated;
    } else {
        p.Print(FaceLine(Padded(exoneratedLabel), 0, vb::Currency()));
    }
    p.Print(kRule);
    p.Print(FaceLine(Padded("Current Net Duplicate Total"), duplicateCount, duplicateAmount));
    empty(5);

    // A line of the receipts or distribution blocks: the sums over its figures
    // (the period figure, and on the School page the installment figures), added
    // into the block's totals; a voided line takes its count back out.
    enum Shape { FaceShape, DiscountShape, PenaltyShape };
    auto line = [&](const std::string &label, std::initializer_list<Figure> figures, Shape shape, bool voided,
                    int32_t &count, vb::Currency &face, vb::Currency &discount, vb::Currency &penalty) {
        int32_t lineCount = 0;
        vb::Currency lineFace, lineDiscount, linePenalty;
        for (Figure f : figures) {
            if (Bills(F[f]) <= 0)
                continue;
            lineCount += Bills(F[f]);
            lineFace += sum(f, levy.face);
            if (shape == DiscountShape)
                lineDiscount += sum(f, levy.discount);
            else if (shape == PenaltyShape)
                linePenalty += sum(f, levy.penalty);
        }
        if (lineCount <= 0) {
            std::string text = FaceLine(label, 0, vb::Currency());
            if (shape == PenaltyShape)
                text += kPenaltyGap + Money(vb::Currency());
            p.Print(text);
            return;
        }
        // The School page shows a void's count negative; the second levy's page as it is.
        std::string text = FaceLine(label, voided && levy.installments ? -lineCount : lineCount, lineFace);
        if (shape == DiscountShape)
            text += kGap + Money(lineDiscount);
        else if (shape == PenaltyShape)
            text += kPenaltyGap + Money(linePenalty);
        p.Print(text);
        count += voided ? -lineCount : lineCount;
        face += lineFace;
        discount += lineDiscount;
        penalty += linePenalty;
    };
    struct Block {
        const char *face, *voided;
        Figure periods[6];
        Figure installments[12];
    };
    auto block = [&](const Block &b, int32_t &count, vb::Currency &face, vb::Currency &discount,
                     vb::Currency &penalty) {
        const Figure *pf = b.periods;
        const Figure *in = b.installments;
        for (int v = 0; v < 2; ++v) {
            const bool voided = v == 1;
            const Figure *per = pf + 3 * v;
            const Figure *ins = in + 6 * v;
            const std::string first = voided ? b.voided : b.face;
            if (levy.installments) {
                line(Padded(first, "Face"), {per[0], ins[0], ins[1], ins[2]}, FaceShape, voided, count, face,
                     discount, penalty);
                line(Padded("", "Discount"), {per[1]}, DiscountShape, voided, count, face, discount, penalty);
                line(Padded("", "Penalty"), {per[2], ins[3], ins[4], ins[5]}, PenaltyShape, voided, count, face,
                     discount, penalty);
            } else {
                line(Padded(first, "Face"), {per[0]}, FaceShape, voided, count, face, discount, penalty);
                line(Padded("", "Discount"), {per[1]}, DiscountShape, voided, count, face, discount, penalty);
                line(Padded("", "Penalty"), {per[2]}, PenaltyShape, voided, count, face, discount, penalty);
            }
        }
    };
    auto netLine = [&](const char *label, int32_t count, vb::Currency face, vb::Currency discount,
                       vb::Currency penalty) {
        p.Print(FaceLine(Padded(label), count, face) + kGap + Money(discount) + kGap + Money(penalty));
    };

    // The receipts.
    block({"Receipts Taken",
           "Voided Receipts",
           {ReceiptFace, ReceiptDiscount, ReceiptPenalty, VoidFace, VoidDiscount, VoidPenalty},
           {Inst1Face, Inst2Face, Inst3Face, Inst1Penalty, Inst2Penalty, Inst3Penalty, VoidInst1Face, VoidInst2Face,
            VoidInst3Face, VoidInst1Penalty, VoidInst2Penalty, VoidInst3Penalty}},
          receiptsCount, receiptsFace, receiptsDiscount, receiptsPenalty);
    p.Print(kRule);
    netLine("Current Net Receipts Taken", receiptsCount, receiptsFace, receiptsDiscount, receiptsPenalty);
    empty(2);
    int32_t balanceCount = duplicateCount - receiptsCount;
    if (levy.installments) {
        const int32_t paidInFull = Bills(F[ReceiptFace]) + Bills(F[ReceiptDiscount]) + Bills(F[ReceiptPenalty]) -
                                   Bills(F[VoidFace]) - Bills(F[VoidDiscount]) - Bills(F[VoidPenalty]) +
                                   Bills(F[AllInstallmentsPaid]);
        p.Print(Padded("Current Net Bills Paid In Full") + Count(paidInFull));
        p.Print(std::string(65, ' ') + std::string(7, '-'));
        balanceCount = duplicateCount - paidInFull;
    }
    p.Print(FaceLine(Padded("Current Duplicate Balance Yet To Be Collected"), balanceCount,
                     duplicateAmount - receiptsFace));
    empty(5);

    // The distributions.
    block({"Receipts Reported As Distributed",
           "Voided Receipts Reported As Distributed",
           {DistFace, DistDiscount, DistPenalty, VoidDistFace, VoidDistDiscount, VoidDistPenalty},
           {DistInst1Face, DistInst2Face, DistInst3Face, DistInst1Penalty, DistInst2Penalty, DistInst3Penalty,
            VoidDistInst1Face, VoidDistInst2Face, VoidDistInst3Face, VoidDistInst1Penalty, VoidDistInst2Penalty,
            VoidDistInst3Penalty}},
          disbursedCount, disbursedFace, disbursedDiscount, disbursedPenalty);
    p.Print(kRule);
    netLine("Current Net Receipts Disbursed", disbursedCount, disbursedFace, disbursedDiscount, disbursedPenalty);
    empty(4);
    p.Print(FaceLine(Padded("Receipts Yet To Be Disbursed"), receiptsCount - disbursedCount,
                     receiptsFace - disbursedFace));
}

} // namespace school
