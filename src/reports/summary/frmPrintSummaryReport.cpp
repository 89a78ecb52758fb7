#include "frmPrintSummaryReport.h"

#include "Database.h"
#include "MdlPublicFunctions.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

using forms::MsgBox;
using forms::vbOKOnly;

namespace {

const char *kCaption = "Print Tax Summary Report";
const char *kTitle = "Print Summary Report";
const char *kCount = "###,##0";
const char *kMoney = "$###,###,##0.00";
const std::string kGap(5, ' ');
const std::string kRule(132, '-');

const char *kSelectList = "Select count(*) as TBills, sum(County) as TCounty, sum(C1Face) as TC1Face, "
                          "sum(C2Face) as TC2Face, sum(Twp) as TTwp, sum(S1Face) as TS1Face, sum(S2Face) as TS2Face, "
                          "sum(S3Face) as TS3Face";
const char *kDiscountList = ", sum(DCounty) as TDCounty, sum(DC1Face) as TDC1Face, sum(DC2Face) as TDC2Face, "
                            "sum(DTwp) as TDTwp, sum(DS1Face) as TDS1Face, sum(DS2Face) as TDS2Face, "
                            "sum(DS3Face) as TDS3Face";
const char *kPenaltyList = ", sum(PCounty) as TPCounty, sum(PC1Face) as TPC1Face, sum(PC2Face) as TPC2Face, "
                           "sum(PTwp) as TPTwp, sum(PS1Face) as TPS1Face, sum(PS2Face) as TPS2Face, "
                           "sum(PS3Face) as TPS3Face";

const char *kFaces[] = {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"};
vb::Currency frmPrintSummaryReport::AdjustmentTotalsRecord::*const kMembers[] = {
    &frmPrintSummaryReport::AdjustmentTotalsRecord::County, &frmPrintSummaryReport::AdjustmentTotalsRecord::C1Face,
    &frmPrintSummaryReport::AdjustmentTotalsRecord::C2Face, &frmPrintSummaryReport::AdjustmentTotalsRecord::Twp,
    &frmPrintSummaryReport::AdjustmentTotalsRecord::S1Face, &frmPrintSummaryReport::AdjustmentTotalsRecord::S2Face,
    &frmPrintSummaryReport::AdjustmentTotalsRecord::S3Face};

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
    for (db::Recordset *rs : {&mrsMillfile, &mrsSpectax, &mrsAdjust, &mrsMaster, &BilledTotals, &NonTaxableTotals,
                              &AddedTotals, &ExoneratedTotals, &ReceiptFaceTotals, &ReceiptDiscountTotals,
                              &ReceiptPenaltyTotals, &VoidFaceTotals, &VoidDiscountTotals, &VoidPenaltyTotals,
                              &DistributedFaceTotals, &DistributedDiscountTotals, &DistributedPenaltyTotals,
                              &VoidDistributedFaceTotals, &VoidDistributedDiscountTotals,
                              &VoidDistributedPenaltyTotals})
        rs->Close();
    UnloadReportForm();
}

void frmPrintSummaryReport::cmdCancel_Click() { Unload(); }

// ---------------------------------------------------------------- the run

void frmPrintSummaryReport::cmdPrint_Click()
{
    if (!reports::ChooseReportPrinter())
        return;
    printing::PrinterObject &p = printing::Printer();
    reports::SetUpReportPage(p, printing::vbPRORLandscape, 9);
    // A fixed-pitch face, so that the characters of the lines fall into columns.
    p.FontName("COURIER NEW");
    p.FontSize(9);
    p.FontBold(true);
    Refresh();
    if (!HaveInstallation())
        return;
    if (reports::PrintOrDiscard(kTitle, [this] { PrintReport(); }))
        MsgBox("Printing Complete.", vbOKOnly, kTitle);
    Unload();
}

void frmPrintSummaryReport::PrintReport()
{
    ReadBodyNames();
    OpenAggregateRows();

    struct Page {
        const FixedString<10> *name; // null: always printed
        const char *fixedName;
        void (frmPrintSummaryReport::*print)();
    };
    const Page pages[] = {
        {nullptr, "COUNTY", &frmPrintSummaryReport::PrintCountySummary},
        {&mstrS1TaxName, nullptr, &frmPrintSummaryReport::PrintCounty1Summary},
        {&mstrSpecNames[0], nullptr, &frmPrintSummaryReport::PrintCounty2Summary},
        {nullptr, nullptr, &frmPrintSummaryReport::PrintMunicipalSummary},
        {&mstrSpecNames[1], nullptr, &frmPrintSummaryReport::PrintSpecial1Summary},
        {&mstrSpecNames[2], nullptr, &frmPrintSummaryReport::PrintSpecial2Summary},
        {&mstrSpecNames[3], nullptr, &frmPrintSummaryReport::PrintSpecial3Summary},
    };
    for (const Page &page : pages) {
        if (page.name) {
            if (vb::Trim(page.name->str()).empty())
                continue;
            mstrBodyName = page.name->str();
        } else {
            mstrBodyName = page.fixedName ? std::string(page.fixedName) : mstrMunicipalKind.str();
        }
        (this->*page.print)();
    }
    reports::EndReportJob(printing::Printer());
}

void frmPrintSummaryReport::ReadBodyNames()
{
    ReadMunicipality();
    mstrMunicipality = mstrTwpboro.str();
    mstrMunicipalKind = vb::UCase(vb::Trim(mstrBoroTwp.str()));

    mrsMillfile = db::Recordset();
    mrsMillfile.Open("Select * from Millfile where District+Ward='000'", gcnDatabase);
    // Without a rate the second county levy has no page, whatever its name.
    const bool levied = !mrsMillfile.Eof() && mrsMillfile["S1MR"].money() != vb::Currency();
    mstrS1TaxName = levied ? mrsMillfile["S1TaxName"].text() : std::string();

    mrsSpectax = db::Recordset();
    mrsSpectax.Open("Select * from Spectax where District='00' and Ward='0' order by TaxKey", gcnDatabase);
    mstrSpecNames[0] = mrsSpectax.Eof() ? std::string() : mrsSpectax["Desc1"].text();

    mrsSpectax = db::Recordset();
    mrsSpectax.Open("Select * from Spectax where District=? and Ward=? order by TaxKey", gcnDatabase,
                    {District(), Ward()});
    for (std::size_t n = 1; n <= 3; ++n)
        mstrSpecNames[n] = "";
    // Rows past the fourth have no place in the names and no page.
    for (std::size_t n = 1; !mrsSpectax.Eof() && n < mstrSpecNames.size(); mrsSpectax.MoveNext(), ++n)
        mstrSpecNames[n] = mrsSpectax["Desc1"].text();
}

void frmPrintSummaryReport::OpenAggregateRows()
{
    enum List { FaceOnly, Discount, Penalty };
    struct Aggregate {
        db::Recordset *row;
        const char *table;
        const char *condition;
        List list;
    };
    const Aggregate first[] = {
        {&BilledTotals, "TCMaster", "left(Billno,1) <> 'A'", FaceOnly},
        {&NonTaxableTotals, "TCMaster", "left(Billno,1) = 'X'", FaceOnly},
        {&AddedTotals, "TCMaster", "left(Billno,1) = 'A'", FaceOnly},
    };
    const Aggregate rest[] = {
        {&ExoneratedTotals, "TCAdjust", "AdjFlag = 'X'", FaceOnly},
        {&ReceiptFaceTotals, "TCReceipt", "PayFlag = 'F'", FaceOnly},
        {&ReceiptDiscountTotals, "TCReceipt", "PayFlag = 'D'", Discount},
        {&ReceiptPenaltyTotals, "TCReceipt", "PayFlag = 'P'", Penalty},
        {&VoidFaceTotals, "TCVoidReceipt", "PayFlag = 'F'", FaceOnly},
        {&VoidDiscountTotals, "TCVoidReceipt", "PayFlag = 'D'", Discount},
        {&VoidPenaltyTotals, "TCVoidReceipt", "PayFlag = 'P'", Penalty},
        {&DistributedFaceTotals, "TCDistribution", "PayFlag = 'F'", FaceOnly},
        {&DistributedDiscountTotals, "TCDistribution", "PayFlag = 'D'", Discount},
        {&DistributedPenaltyTotals, "TCDistribution", "PayFlag = 'P'", Penalty},
        {&VoidDistributedFaceTotals, "TCVoidDistribution", "PayFlag = 'F'", FaceOnly},
        {&VoidDistributedDiscountTotals, "TCVoidDistribution", "PayFlag = 'D'", Discount},
        {&VoidDistributedPenaltyTotals, "TCVoidDistribution", "PayFlag = 'P'", Penalty},
    };
    auto open = [](const Aggregate &a) {
        const char *further = a.list == Discount ? kDiscountList : a.list == Penalty ? kPenaltyList : "";
        *a.row = db::Recordset();
        a.row->Open(std::string(kSelectList) + further + " from " + a.table + " where " + a.condition, gcnDatabase);
    };
    for (const Aggregate &a : first)
        open(a);
    AdjustmentPass();
    for (const Aggregate &a : rest)
        open(a);
}

// One ordered read of the adjustments and one bill lookup per adjusted bill: over
// a bill's rows the differences add up to its amount as billed less the amount
// of its last adjustment.
void frmPrintSummaryReport::AdjustmentPass()
{
    mrsAdjust = db::Recordset();
    mrsAdjust.Open("Select * from TCAdjust where AdjFlag <> 'X' order by Billno, AdjNo", gcnDatabase);
    mAdjustmentTotals = AdjustmentTotalsRecord();
    std::array<vb::Currency, 7> previous{};
    while (!mrsAdjust.Eof()) {
        const vb::Variant billNo = mrsAdjust["BillNo"];
        mrsMaster = db::Recordset();
        mrsMaster.Open("Select * from TCMaster where Billno = ?", gcnDatabase, {billNo});
        // An adjusted bill whose row is gone cannot be accounted for: the report stops.
        if (mrsMaster.Eof())
            throw vb::Error(vb::ErrorNumber::Database,
                            "Bill " + vb::Trim(billNo.text()) + " has adjustments but is not in TCMaster.");
        ++mAdjustmentTotals.Count;
        for (std::size_t i = 0; i < previous.size(); ++i) {
            const vb::Currency amount = mrsAdjust[kFaces[i]].money();
            mAdjustmentTotals.*kMembers[i] += mrsMaster[kFaces[i]].money() - amount;
            previous[i] = amount;
        }
        mrsAdjust.MoveNext();
        while (!mrsAdjust.Eof() && mrsAdjust["BillNo"].text() == mrsMaster["BillNo"].text()) {
            ++mAdjustmentTotals.Count;
            for (std::size_t i = 0; i < previous.size(); ++i) {
                const vb::Currency amount = mrsAdjust[kFaces[i]].money();
                mAdjustmentTotals.*kMembers[i] += previous[i] - amount;
                previous[i] = amount;
            }
            mrsAdjust.MoveNext();
        }
    }
}

// ---------------------------------------------------------------- pages

void frmPrintSummaryReport::PrintCountySummary()
{
    PrintBodySummary({"County", &AdjustmentTotalsRecord::County}, false);
}
void frmPrintSummaryReport::PrintCounty1Summary()
{
    PrintBodySummary({"C1Face", &AdjustmentTotalsRecord::C1Face}, true);
}
void frmPrintSummaryReport::PrintCounty2Summary()
{
    PrintBodySummary({"C2Face", &AdjustmentTotalsRecord::C2Face}, true);
}
void frmPrintSummaryReport::PrintMunicipalSummary() { PrintBodySummary({"Twp", &AdjustmentTotalsRecord::Twp}, true); }
void frmPrintSummaryReport::PrintSpecial1Summary()
{
    PrintBodySummary({"S1Face", &AdjustmentTotalsRecord::S1Face}, true);
}
void frmPrintSummaryReport::PrintSpecial2Summary()
{
    PrintBodySummary({"S2Face", &AdjustmentTotalsRecord::S2Face}, true);
}
void frmPrintSummaryReport::PrintSpecial3Summary()
{
    PrintBodySummary({"S3Face", &AdjustmentTotalsRecord::S3Face}, true);
}

void frmPrintSummaryReport::PrintBodySummary(const Body &body, bool newPage)
{
    printing::PrinterObject &p = printing::Printer();
    SummaryPageTotalsRecord &t = SummaryPageTotals;
    t = SummaryPageTotalsRecord();
    if (newPage)
        p.NewPage();

    const std::string face = std::string("T") + body.column;
    const std::string discount = std::string("TD") + body.column;
    const std::string penalty = std::string("TP") + body.column;
    // A row that counted nothing has Null sums; they are never read.
    auto present = [](const db::Recordset &row) { return row["TBills"].toLong() > 0; };
    auto bills = [](const db::Recordset &row) { return int32_t(row["TBills"].toLong()); };

    enum Shape { FaceShape, DiscountShape, PenaltyShape };
    // Prints an aggregate line and returns whether its row was present.
    auto line = [&](const std::string &label, const db::Recordset &row, Shape shape) {
        if (!present(row)) {
            std::string text = FaceLine(label, 0, vb::Currency());
            if (shape == PenaltyShape)
                text += std::string(25, ' ') + Money(vb::Currency());
            p.Print(text);
            return false;
        }
        std::string text = FaceLine(label, bills(row), row[face].money());
        if (shape == DiscountShape)
            text += kGap + Money(row[discount].money());
        else if (shape == PenaltyShape)
            text += std::string(25, ' ') + Money(row[penalty].money());
        p.Print(text);
        return true;
    };
    // Receipts and distributions: a row adds its count (a void's is taken off)
    // and every sum the line shows.
    auto collect = [&](const std::string &label, const db::Recordset &row, Shape shape, int sign, int32_t &count,
                       vb::Currency &faceTotal, vb::Currency &discountTotal, vb::Currency &penaltyTotal) {
        if (!line(label, row, shape))
            return;
        count += sign * bills(row);
        faceTotal += row[face].money();
        if (shape == DiscountShape)
            discountTotal += row[discount].money();
        else if (shape == PenaltyShape)
            penaltyTotal += row[penalty].money();
    };
    auto empty = [&](int n) {
        for (int i = 0; i < n; ++i)
            p.Print();
    };

    // Heading.
    p.Print(mrsDistrict["District"].text() + "-" + mrsDistrict["Ward"].text() + "  " + mstrMunicipality.str() +
            "     Tax Collector Balance Summary Report For " + mstrBodyName.str() +
            "                                 Page: " + std::to_string(p.Page()));
    p.Print(kRule);
    p.Print(vb::Format(vb::Variant(vb::Date::today()), "mm/dd/yyyy") + std::string(56, ' ') + "Number" +
            std::string(15, ' ') + "Taxes" + std::string(11, ' ') + "Discounts" + std::string(11, ' ') + "Penalties");
    p.Print(std::string(64, ' ') + "Of Bills" + std::string(13, ' ') + "At Face" + std::string(13, ' ') + "Allowed" +
            std::string(11, ' ') + "Collected");
    p.Print(kRule);
    empty(1);

    // The duplicate.
    if (line(Padded("Tax Duplicate As Originally Billed"), BilledTotals, FaceShape)) {
        t.DuplicateCount += bills(BilledTotals);
        t.DuplicateTotal += BilledTotals[face].money();
    }
    const std::string nonTaxable = Padded("Tax Duplicate As Originally Billed - Non Taxable");
    if (present(NonTaxableTotals)) {
        p.Print(nonTaxable + Count(-bills(NonTaxableTotals)));
        t.DuplicateCount -= bills(NonTaxableTotals);
    } else {
        p.Print(nonTaxable + FormatRight(vb::Variant(0), "(###,##0)"));
    }
    if (line(Padded("New Bills Added To Tax Duplicate"), AddedTotals, FaceShape)) {
        t.DuplicateCount += bills(AddedTotals);
        t.DuplicateTotal += AddedTotals[face].money();
    }
    const vb::Currency adjustment = mAdjustmentTotals.*body.adjustment;
    const bool adjusted = mAdjustmentTotals.Count != 0;
    p.Print(Padded("Adjustments Made To Tax Duplicate", 77) + Money(adjusted ? -adjustment : vb::Currency()));
    if (adjusted)
        t.DuplicateTotal -= adjustment;
    if (line(Padded("Bills Exonerated From Tax Duplicate"), ExoneratedTotals, FaceShape)) {
        t.DuplicateCount -= bills(ExoneratedTotals);
        t.DuplicateTotal -= ExoneratedTotals[face].money();
    }
    p.Print(kRule);
    p.Print(FaceLine(Padded("Current Net Duplicate Total"), t.DuplicateCount, t.DuplicateTotal));
    empty(5);

    // The receipts.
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
    block({"Receipts Taken", {&ReceiptFaceTotals, &ReceiptDiscountTotals, &ReceiptPenaltyTotals}, 1},
          t.ReceiptsCount, t.ReceiptsFace, t.ReceiptsDiscount, t.ReceiptsPenalty);
    block({"Voided Receipts", {&VoidFaceTotals, &VoidDiscountTotals, &VoidPenaltyTotals}, -1}, t.ReceiptsCount,
          t.ReceiptsFace, t.ReceiptsDiscount, t.ReceiptsPenalty);
    p.Print(kRule);
    p.Print(NetLine(Padded("Current Net Receipts Taken"), t.ReceiptsCount, t.ReceiptsFace, t.ReceiptsDiscount,
                    t.ReceiptsPenalty));
    empty(2);
    p.Print(FaceLine(Padded("Current Duplicate Balance Yet To Be Collected"), t.DuplicateCount - t.ReceiptsCount,
                     t.DuplicateTotal - t.ReceiptsFace));
    empty(5);

    // The distributions.
    block({"Receipts Reported As Distributed",
           {&DistributedFaceTotals, &DistributedDiscountTotals, &DistributedPenaltyTotals},
           1},
          t.DisbursedCount, t.DisbursedFace, t.DisbursedDiscount, t.DisbursedPenalty);
    block({"Voided Receipts Reported As Distributed",
           {&VoidDistributedFaceTotals, &VoidDistributedDiscountTotals, &VoidDistributedPenaltyTotals},
           -1},
          t.DisbursedCount, t.DisbursedFace, t.DisbursedDiscount, t.DisbursedPenalty);
    p.Print(kRule);
    p.Print(NetLine(Padded("Current Net Receipts Disbursed"), t.DisbursedCount, t.DisbursedFace, t.DisbursedDiscount,
                    t.DisbursedPenalty));
    empty(4);
    p.Print(FaceLine(Padded("Receipts Yet To Be Disbursed"), t.ReceiptsCount - t.DisbursedCount,
                     t.ReceiptsFace - t.DisbursedFace));
}
