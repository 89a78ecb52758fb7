#include "frmPrintSummaryReport.h"

#include "core/Database.h"
#include "core/MdlPublicFunctions.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

using forms::MsgBox;
using forms::vbOKOnly;

namespace school_interim {

namespace {

const char *kCaption = "Print Tax Summary Report";
const char *kCount = "###,##0";
const char *kMoney = "$###,###,##0.00";
const std::string kGap(5, ' ');
const std::string kRule(132, '-');

const char *kSelectList = "Select count(*) as TBills, sum(School) as TSchool, sum(School1) as TSch1Face";
const char *kDiscountList = ", sum(SDiscount) as TDSchool, sum(S1Discount) as TDSch1Face";
const char *kPenaltyList = ", sum(SPenalty) as TPSchool, sum(S1Penalty) as TPSch1Face";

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
std::string NetLine(const std::string &label, int32_t count, vb::Currency face, vb::Currency discount,
                    vb::Currency penalty)
{
    return FaceLine(label, count, face) + kGap + Money(discount) + kGap + Money(penalty);
}

vb::Currency Amount(const vb::Variant &value) { return value.isNull() || value.isEmpty() ? vb::Currency() : value.money(); }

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

void frmPrintSummaryReport::Form_Load() { LoadReportForm(4800, 3600); }

void frmPrintSummaryReport::Form_Unload()
{
    for (db::Recordset *rs :
         {&rsMillfile, &rsAdjust, &rsMaster, &rsBilled, &rsAdded, &rsExonerated, &rsReceiptsFace,
          &rsReceiptsDiscount, &rsReceiptsPenalty, &rsVoidsFace, &rsVoidsDiscount, &rsVoidsPenalty,
          &rsDistributedFace, &rsDistributedDiscount, &rsDistributedPenalty, &rsVoidDistributedFace,
          &rsVoidDistributedDiscount, &rsVoidDistributedPenalty})
        rs->Close();
    UnloadReportForm();
}

void frmPrintSummaryReport::cmdCancel_Click() { Unload(); }

void frmPrintSummaryReport::ReadTwpboro()
{
    mrsTwpboro = db::Recordset();
    mrsTwpboro.Open("Select * from tbl_Twpboro where District=? and Ward=?", gcnDatabase, {District(), Ward()});
    mstrTwpboro = mrsTwpboro.Eof() ? std::string() : mrsTwpboro["Twpboro"].text();
}

void frmPrintSummaryReport::cmdPrint_Click()
{
    // Without the installation row there is no telling whose report it would be.
    if (!HaveInstallation())
        return;
    ReadTwpboro();
    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    reports::SetUpReportPage(p, printing::vbPRORLandscape, 9);
    // A fixed-pitch face, so that the characters of the lines fall into columns.
    p.FontName("COURIER NEW");
    p.FontSize(9);
    p.FontBold(true);
    Refresh();
    if (reports::PrintOrDiscard(kCaption, [this] { PrintReport(); }))
        MsgBox("Printing Complete.", vbOKOnly, "Print Receipt Report");
    Unload();
}

void frmPrintSummaryReport::PrintReport()
{
    rsMillfile = db::Recordset();
    rsMillfile.Open("Select * from Millfile where District+Ward = ?", gcnDatabase,
                    {mrsTwpboro.Eof() ? District() + Ward()
                                      : mrsTwpboro["District"].text() + mrsTwpboro["Ward"].text()});
    // Without a rate the second school tax has no page, whatever its name.
    const bool levied = !rsMillfile.Eof() && Amount(rsMillfile["S1MR"]) != vb::Currency();
    mstrSchool1Name = levied ? rsMillfile["S1TaxName"].text() : std::string();

    OpenAggregates();

    mstrTaxName = "SCHOOL I-1";
    PrintSchoolSummary();
    if (!vb::Trim(mstrSchool1Name.str()).empty()) {
        mstrTaxName = mstrSchool1Name.str();
        PrintSchool1Summary();
    }
    reports::EndReportJob(printing::Printer());
}

void frmPrintSummaryReport::OpenAggregates()
{
    enum List { FaceOnly, Discount, Penalty };
    struct Aggregate {
        db::Recordset *row;
        const char *table;
        const char *condition;
        List list;
    };
    auto open = [](const Aggregate &a) {
        const char *further = a.list == Discount ? kDiscountList : a.list == Penalty ? kPenaltyList : "";
        *a.row = db::Recordset();
        a.row->Open(std::string(kSelectList) + further + " from " + a.table + " where " + a.condition, gcnDatabase);
    };
    for (const Aggregate &a : {Aggregate{&rsBilled, "TCMaster", "left(Billno,1) <> 'A'", FaceOnly},
                               Aggregate{&rsAdded, "TCMaster", "left(Billno,1) = 'A'", FaceOnly}})
        open(a);
    AdjustmentWalk();
    const Aggregate rest[] = {
        {&rsExonerated, "TCAdjust", "AdjFlag = 'X'", FaceOnly},
        {&rsReceiptsFace, "TCReceipt", "PayFlag = 'F'", FaceOnly},
        {&rsReceiptsDiscount, "TCReceipt", "PayFlag = 'D'", Discount},
        {&rsReceiptsPenalty, "TCReceipt", "PayFlag = 'P'", Penalty},
        {&rsVoidsFace, "TCVoidReceipt", "PayFlag = 'F'", FaceOnly},
        {&rsVoidsDiscount, "TCVoidReceipt", "PayFlag = 'D'", Discount},
        {&rsVoidsPenalty, "TCVoidReceipt", "PayFlag = 'P'", Penalty},
        {&rsDistributedFace, "TCDistribution", "PayFlag = 'F'", FaceOnly},
        {&rsDistributedDiscount, "TCDistribution", "PayFlag = 'D'", Discount},
        {&rsDistributedPenalty, "TCDistribution", "PayFlag = 'P'", Penalty},
        {&rsVoidDistributedFace, "TCVoidDistribution", "PayFlag = 'F'", FaceOnly},
        {&rsVoidDistributedDiscount, "TCVoidDistribution", "PayFlag = 'D'", Discount},
        {&rsVoidDistributedPenalty, "TCVoidDistribution", "PayFlag = 'P'", Penalty},
    };
    for (const Aggregate &a : rest)
        open(a);
}

// One ordered read of the adjustments and one bill lookup per adjusted bill: over
// a bill's rows the differences add up to its amount as billed less the amount
// of its last adjustment.
void frmPrintSummaryReport::AdjustmentWalk()
{
    mintAdjustCount = 0;
    mcurAdjustSchool = vb::Currency();
    mcurAdjustSchool1 = vb::Currency();
    rsAdjust = db::Recordset();
    rsAdjust.Open("Select * from TCAdjust where AdjFlag <> 'X' order by Billno, AdjNo", gcnDatabase);
    while (!rsAdjust.Eof()) {
        const vb::Variant billNo = rsAdjust["BillNo"];
        rsMaster = db::Recordset();
        rsMaster.Open("Select * from TCMaster where Billno = ?", gcnDatabase, {billNo});
        // An adjusted bill whose row is gone cannot be accounted for: the report stops.
        if (rsMaster.Eof())
            throw vb::Error(vb::ErrorNumber::Database,
                            "Bill " + vb::Trim(billNo.text()) + " has adjustments but is not in TCMaster.");
        vb::Currency lastSchool = Amount(rsMaster["School"]);
        vb::Currency lastSchool1 = Amount(rsMaster["School1"]);
        for (; !rsAdjust.Eof() && rsAdjust["BillNo"].text() == rsMaster["BillNo"].text(); rsAdjust.MoveNext()) {
            const vb::Currency school = Amount(rsAdjust["School"]);
            const vb::Currency school1 = Amount(rsAdjust["School1"]);
            ++mintAdjustCount;
            mcurAdjustSchool += lastSchool - school;
            mcurAdjustSchool1 += lastSchool1 - school1;
            lastSchool = school;
            lastSchool1 = school1;
        }
    }
}

void frmPrintSummaryReport::PrintSchoolSummary()
{
    PrintTaxSummary({"TSchool", "TDSchool", "TPSchool", &frmPrintSummaryReport::mcurAdjustSchool});
}

void frmPrintSummaryReport::PrintSchool1Summary()
{
    printing::Printer().NewPage();
    PrintTaxSummary({"TSch1Face", "TDSch1Face", "TPSch1Face", &frmPrintSummaryReport::mcurAdjustSchool1});
}

void frmPrintSummaryReport::PrintTaxSummary(const Tax &tax)
{
    printing::PrinterObject &p = printing::Printer();
    mintNetDuplicateCount = mintNetReceiptCount = mintNetDisbursedCount = 0;
    mcurNetDuplicate = mcurNetReceiptFace = mcurNetReceiptDiscount = mcurNetReceiptPenalty = vb::Currency();
    mcurNetDisbursedFace = mcurNetDisbursedDiscount = mcurNetDisbursedPenalty = vb::Currency();

    // A row that counted nothing has Null sums; they are never read.
    auto present = [](const db::Recordset &row) { return row["TBills"].toLong() > 0; };
    auto bills = [](const db::Recordset &row) { return int32_t(row["TBills"].toLong()); };

    enum Shape { FaceShape, DiscountShape, PenaltyShape };
    // Prints an aggregate line; returns whether its row counted anything.
    auto line = [&](const std::string &label, const db::Recordset &row, Shape shape) {
        if (!present(row)) {
            std::string text = FaceLine(label, 0, vb::Currency());
            if (shape == PenaltyShape)
                text += std::string(25, ' ') + Money(vb::Currency());
            p.Print(text);
            return false;
        }
        std::string text = FaceLine(label, bills(row), Amount(row[tax.face]));
        if (shape == DiscountShape)
            text += kGap + Money(Amount(row[tax.discount]));
        else if (shape == PenaltyShape)
            text += std::string(25, ' ') + Money(Amount(row[tax.penalty]));
        p.Print(text);
        return true;
    };
    // Receipts and distributions: a row adds its count (a void's is taken off)
    // and every sum the line shows.
    auto collect = [&](const std::string &label, const db::Recordset &row, Shape shape, int sign, int32_t &count,
                       vb::Currency &face, vb::Currency &discount, vb::Currency &penalty) {
        if (!line(label, row, shape))
            return;
        count += sign * bills(row);
        face += Amount(row[tax.face]);
        if (shape == DiscountShape)
            discount += Amount(row[tax.discount]);
        else if (shape == PenaltyShape)
            penalty += Amount(row[tax.penalty]);
    };
    auto empty = [&](int n) {
        for (int i = 0; i < n; ++i)
            p.Print();
    };

    p.Print(District() + "-" + Ward() + "  " + mstrTwpboro.str() + "     Tax Collector Balance Summary Report For " +
            mstrTaxName.str() + "                                 Page: " + std::to_string(p.Page()));
    p.Print(kRule);
    p.Print(vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy") + std::string(56, ' ') + "Number" +
            std::string(15, ' ') + "Taxes" + std::string(11, ' ') + "Discounts" + std::string(11, ' ') + "Penalties");
    p.Print(std::string(64, ' ') + "Of Bills" + std::string(13, ' ') + "At Face" + std::string(13, ' ') + "Allowed" +
            std::string(11, ' ') + "Collected");
    p.Print(kRule);
    empty(1);

    if (line(Padded("Tax Duplicate As Originally Billed"), rsBilled, FaceShape)) {
        mintNetDuplicateCount += bills(rsBilled);
        mcurNetDuplicate += Amount(rsBilled[tax.face]);
    }
    if (line(Padded("New Bills Added To Tax Duplicate"), rsAdded, FaceShape)) {
        mintNetDuplicateCount += bills(rsAdded);
        mcurNetDuplicate += Amount(rsAdded[tax.face]);
    }
    const vb::Currency adjustment = this->*tax.adjustment;
    const bool adjusted = mintAdjustCount != 0;
    p.Print(Padded("Adjustments Made To Tax Duplicate", 77) + Money(adjusted ? -adjustment : vb::Currency()));
    if (adjusted)
        mcurNetDuplicate -= adjustment;
    if (line(Padded("Bills Exonerated From Tax Duplicate"), rsExonerated, FaceShape)) {
        mintNetDuplicateCount -= bills(rsExonerated);
        mcurNetDuplicate -= Amount(rsExonerated[tax.face]);
    }
    p.Print(kRule);
    p.Print(FaceLine(Padded("Current Net Duplicate Total"), mintNetDuplicateCount, mcurNetDuplicate));
    empty(5);

    struct Block {
        const char *first;
        const db::Recordset *rows[3];
        int sign;
    };
    const Shape shapes[] = {FaceShape, DiscountShape, PenaltyShape};
    const char *seconds[] = {"Face", "Discount", "Penalty"};
    auto block = [&](const Block &b, int32_t &count, vb::Currency &f, vb::Currency &d, vb::Currency &pen) {
        for (int i = 0; i < 3; ++i)
            collect(Padded(i == 0 ? b.first : "", seconds[i]), *b.rows[i], shapes[i], b.sign, count, f, d, pen);
    };
    block({"Receipts Taken", {&rsReceiptsFace, &rsReceiptsDiscount, &rsReceiptsPenalty}, 1}, mintNetReceiptCount,
          mcurNetReceiptFace, mcurNetReceiptDiscount, mcurNetReceiptPenalty);
    block({"Voided Receipts", {&rsVoidsFace, &rsVoidsDiscount, &rsVoidsPenalty}, -1}, mintNetReceiptCount,
          mcurNetReceiptFace, mcurNetReceiptDiscount, mcurNetReceiptPenalty);
    p.Print(kRule);
    p.Print(NetLine(Padded("Current Net Receipts Taken"), mintNetReceiptCount, mcurNetReceiptFace,
                    mcurNetReceiptDiscount, mcurNetReceiptPenalty));
    empty(2);
    p.Print(FaceLine(Padded("Current Duplicate Balance Yet To Be Collected"),
                     mintNetDuplicateCount - mintNetReceiptCount, mcurNetDuplicate - mcurNetReceiptFace));
    empty(5);

    block({"Receipts Reported As Distributed", {&rsDistributedFace, &rsDistributedDiscount, &rsDistributedPenalty}, 1},
          mintNetDisbursedCount, mcurNetDisbursedFace, mcurNetDisbursedDiscount, mcurNetDisbursedPenalty);
    block({"Voided Receipts Reported As Distributed",
           {&rsVoidDistributedFace, &rsVoidDistributedDiscount, &rsVoidDistributedPenalty},
           -1},
          mintNetDisbursedCount, mcurNetDisbursedFace, mcurNetDisbursedDiscount, mcurNetDisbursedPenalty);
    p.Print(kRule);
    p.Print(NetLine(Padded("Current Net Receipts Disbursed"), mintNetDisbursedCount, mcurNetDisbursedFace,
                    mcurNetDisbursedDiscount, mcurNetDisbursedPenalty));
    empty(4);
    p.Print(FaceLine(Padded("Receipts Yet To Be Disbursed"), mintNetReceiptCount - mintNetDisbursedCount,
                     mcurNetReceiptFace - mcurNetDisbursedFace));
}

} // namespace school_interim
