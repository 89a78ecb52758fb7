// The layout check over the collection reports: the receipt, address change
// and adjustment reports, on ordinary data and on the widest data the columns
// are laid out for (long names of wide letters, seven-digit amounts of both
// signs in every money column, lines and totals alike, long map numbers and
// reasons, every special tax named, an interim title, pages that break).
#include "ReportsFixture.h"

#include "PrintedPages.h"

#include "reports/collection/frmPrintAddressReport.h"
#include "reports/collection/frmPrintAdjustmentReport.h"
#include "reports/collection/frmPrintReceiptReport.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"

#include "layout/LayoutCheck.h"
#include "layout/ReportCuts.h"
#include "layout/ReportTexts.h"
#include "layout/WidestData.h"
#include "layout/WidestTexts.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using core::gcnWritable;
using core::gstrReceiptOrder;

using namespace reports::testing;
using forms::vbOKOnly;

namespace {

using testsupport::kWide;
using testsupport::kWideMap;
const std::string kWideReason(30, 'W');
const char *const kFaces[] = {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"};

enum class Data { Ordinary, Widest };

struct DataCase {
    Data data;
    const char *name;
};

// Every money column of a receipt at `amount` times `sign`, the signs turning
// from column to column so that each figure of the entry, total due and total
// received included, comes out as the amount itself or its negative: the faces
// leave one amount, the discount and the penalty cancel, and so do the
// underage and the refund.
std::map<std::string, vb::Currency> ReceiptAmounts(const char *amount, int sign)
{
    const vb::Currency a = M(amount) * sign;
    std::map<std::string, vb::Currency> m;
    int turn = 1;
    for (const char *c : kFaces) {
        m[c] = a * turn;
        turn = -turn;
    }
    m["DCounty"] = -a;
    m["PS3Face"] = a;
    m["Overage"] = -a;
    m["Refund"] = a;
    return m;
}

// A bill's faces at `amount`, turning sign from body to body and carrying
// `sign` as a whole; the tax is one amount.
std::map<std::string, vb::Currency> BillFaces(const char *amount, int sign)
{
    std::map<std::string, vb::Currency> m;
    int turn = sign;
    for (const char *c : kFaces) {
        m[c] = M(amount) * turn;
        turn = -turn;
    }
    return m;
}

class CollectionLayoutTest : public ReportsTest, public ::testing::WithParamInterface<DataCase> {
protected:
    bool Widest() const { return GetParam().data == Data::Widest; }

    void SetUp() override
    {
        ReportsTest::SetUp();
        if (!Widest())
            return;
        // The longest header texts: a full municipality name, every body
        // named at full length, and the interim title.
        Execute("Update tbl_Twpboro set Twpboro = ? where District = ? and Ward = ?",
                {std::string(30, 'W'), district, ward});
        Execute("Update tbl_District set IntNo = 1");
        Execute("Update Millfile set S1TaxName = 'WWWWWWWWWW' where District = '00' and Ward = '0'");
        SetSpecialTaxes({"WWWWWWWWWW"}, {"WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"});
    }

    testsupport::RowsPrinted InstallationRows() const { return testsupport::InstallationRows(district, ward); }

    Receipt MakeReceipt(const char *date, int n, const char *amount, int sign) const
    {
        char recNum[13];
        std::snprintf(recNum, sizeof recNum, "%s%04d", date, n);
        Receipt r;
        r.recNum = recNum;
        if (Widest()) {
            testsupport::WidenRow(r);
            r.checkNum = "WWWWWWWWWW";
        }
        r.amounts = ReceiptAmounts(amount, sign);
        return r;
    }

    Bill MakeBill(int n, const char *face, int sign) const
    {
        char billNo[6];
        std::snprintf(billNo, sizeof billNo, "A%04d", n);
        Bill b = Widest() ? Bill(billNo, testsupport::kWideControl, kWide, kWideMap) : Bill(billNo, "100001");
        b.land = Widest() ? 9999999 : 12000;
        b.impr = b.land;
        b.faces = BillFaces(face, sign);
        b.payFlag = "P";
        return b;
    }

    // On the widest data every text column at its stored length and every
    // amount at 9,999,999.99 (negated in the voids), so that the totals are the
    // sums that many such entries give.
    void Widen()
    {
        if (Widest())
            testsupport::WidenDatabase(gcnWritable);
    }

    void RunReceipts(const char *endDate = "01/02/2019")
    {
        Widen();
        gstrReceiptOrder = "BILL";
        frmPrintReceiptReport &f = forms::Instance<frmPrintReceiptReport>();
        f.Show();
        driver.Type(f.txtStartDate, "01/02/2019");
        driver.Type(f.txtEndDate, endDate);
        dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report", vbOKOnly});
        driver.Click(f.cmdOK);
    }
    void RunAdjustments()
    {
        frmPrintAdjustmentReport &f = forms::Instance<frmPrintAdjustmentReport>();
        f.Show();
        driver.Type(f.txtStartDate, "03/01/2019");
        driver.Type(f.txtEndDate, "03/31/2019");
        dialogs.ExpectMessage({"Printing complete.", "Print Adjustment Report", vbOKOnly});
        driver.Click(f.cmdPrint);
    }
    void RunAddresses()
    {
        Widen();
        frmPrintAddressReport &f = forms::Instance<frmPrintAddressReport>();
        f.Show();
        driver.Type(f.txtStartDate, "03/01/2019");
        driver.Type(f.txtEndDate, "03/31/2019");
        dialogs.ExpectMessage({"Printing complete.", "Print Change Of Address Report", vbOKOnly});
        driver.Click(f.cmdPrint);
    }
};

// Receipts of both signs, receipts voided within the period, and voids of
// earlier receipts: every section total, the report totals among them, is a
// seven-digit figure on the widest data.
TEST_P(CollectionLayoutTest, ReceiptReport)
{
    const char *amount = Widest() ? "9999999.99" : "123.45";
    const char *half = Widest() ? "4999999.99" : "61.72";
    const int receipts = Widest() ? 61 : 3;
    for (int n = 1; n <= receipts; ++n)
        AddReceipt(MakeReceipt("20190102", n, amount, n % 2 ? 1 : -1));
    for (int n = receipts + 1; n <= receipts + 2; ++n) {
        const Receipt r = MakeReceipt("20190102", n, amount, n % 2 ? 1 : -1);
        AddReceipt(r);
        AddVoid(r, D(2019, 1, 2));
    }
    for (int n = 1; n <= 3; ++n) {
        const Receipt r = MakeReceipt("20190101", n, half, n % 2 ? 1 : -1);
        AddReceipt(r);
        AddVoid(r, D(2019, 1, 2));
    }
    RunReceipts();
    const printing::Job &job = OnlyJob();
    EXPECT_LAYOUT_CLEAN(job, testsupport::ReceiptReportCuts(gcnWritable));
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, "receipt report", {{gcnWritable, InstallationRows()}}));
    if (!Widest()) {
        // Where the entries fit, the money columns keep their places from the
        // right edge on any printable width: the county face ends 11300 before it.
        const printing::Page &page = job.pages.front();
        const double countyEdge = page.areaLeft + page.width - 11300;
        const auto endsAtCounty = [&](const printing::Item &it) {
            return it.kind == printing::ItemKind::Text && it.text == "123.45" &&
                   std::abs(it.pageX + it.width - countyEdge) < 1;
        };
        EXPECT_TRUE(std::any_of(page.items.begin(), page.items.end(), endsAtCounty));
    }
    if (Widest() && testsupport::WidestShape() == testsupport::Shape::Wide) {
        // The receipts section's totals are the sums of its 61 entries: nine
        // and more digits, beside the count, with the widest on the line above.
        const printing::Page *totals = nullptr;
        for (const printing::Page &page : job.pages)
            if (page.FindText("Number Of Transactions:  61"))
                totals = &page;
        ASSERT_NE(totals, nullptr);
        EXPECT_NE(totals->FindText("609,999,999.39"), nullptr);
        EXPECT_NE(totals->FindText("14,029,999,985.97"), nullptr);
        EXPECT_GT(job.pages.size(), 4u);
    }
}

// A year's receipts: the count of 10,000 beside the totals of as many entries.
// Digits share one width, so it stands for every count up to 99,999.
TEST_P(CollectionLayoutTest, TenThousandReceipts)
{
    {
        db::Transaction batch(gcnWritable);
        for (int n = 1; n <= 10000; ++n)
            AddReceipt(MakeReceipt(n <= 9999 ? "20190102" : "20190103", n <= 9999 ? n : 1, "123.45", 1));
        batch.Commit();
    }
    RunReceipts("01/03/2019");
    const printing::Job &job = OnlyJob();
    EXPECT_LAYOUT_CLEAN(job, testsupport::ReceiptReportCuts(gcnWritable));
    EXPECT_NE(job.pages.back().FindText("Number Of Transactions:  10,000"), nullptr);
}

// Added, adjusted and exonerated bills whose taxes, body amounts and changes
// are seven-digit figures of both signs, in the entries and in the totals.
TEST_P(CollectionLayoutTest, AdjustmentReport)
{
    const char *face = Widest() ? "4999999.99" : "123.45";
    const int bills = Widest() ? 31 : 3;
    for (int n = 1; n <= bills; ++n) {
        const int sign = n % 2 ? 1 : -1;
        AddBill(MakeBill(n, face, sign));
        AddAdjustment(MakeBill(n, face, -sign), 99, D(2019, 3, 31), Widest() ? kWideReason : "APPEAL",
                      n % 3 ? "A" : "X");
    }
    for (int n = 90; n <= 92; ++n) {
        AddBill(MakeBill(n, Widest() ? "9999999.99" : "45.67", n % 2 ? 1 : -1));
        char billNo[6];
        std::snprintf(billNo, sizeof billNo, "A%04d", n);
        AddAddition(billNo, D(2019, 3, 1), Widest() ? kWideReason : "NEW HOUSE");
    }
    if (Widest()) {
        // Every amount at 9,999,999.99, but the adjusted bills were at nothing
        // before: every change is the whole amount, and the totals the sums of
        // 31 such bills.
        Widen();
        std::string zero;
        for (const char *c : kFaces)
            zero += std::string(zero.empty() ? "" : ", ") + c + " = 0";
        Execute("Update TCMaster set " + zero + " where BillNo in (Select BillNo from TCAdjust)");
    }
    RunAdjustments();
    const printing::Job &job = OnlyJob();
    EXPECT_LAYOUT_CLEAN(job, testsupport::AdjustmentReportCuts());
    EXPECT_TRUE(testsupport::PrintsItsTexts(job, "adjustment report", {{gcnWritable, InstallationRows()}}));
    if (Widest() && testsupport::WidestShape() == testsupport::Shape::Wide) {
        // Each adjusted bill's change is its whole tax, and the section's the
        // sum of 21 such: ten figures, which stand on the free line above the
        // count where they have no room beside their neighbours.
        const auto page = std::find_if(job.pages.begin(), job.pages.end(), [](const printing::Page &p) {
            return p.FindText("Total Transactions: 21") != nullptr;
        });
        ASSERT_NE(page, job.pages.end());
        EXPECT_NE(page->FindText("$1,469,999,998.53"), nullptr);
    }
}

TEST_P(CollectionLayoutTest, AddressChangeReport)
{
    for (int n = 1; n <= (Widest() ? 30 : 2); ++n) {
        char billNo[6];
        std::snprintf(billNo, sizeof billNo, "A%04d", n);
        // A control number of its own, so that every entry shows its before column.
        const std::string control = std::to_string((Widest() ? 999900 : 100000) + n);
        Bill b = MakeBill(n, "1.00", 1);
        b.control = control;
        AddBill(b);
        const std::string line = Widest() ? std::string(30, 'W') : "12 ELM ST";
        const std::string city = Widest() ? std::string(20, 'W') : "SPRINGFIELD";
        Execute("Update TCMaster set Addr1 = ?, Addr2 = ?, City = ?, ZipCode2 = '9999' where BillNo = ?",
                {line, line, city, std::string(billNo)});
        Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
                "ZipCode2, ADate, Reason, Reportable) values (?, ?, ?, ?, ?, ?, ?, ?, 'WW', '99999', '9999', "
                "?, ?, 1)",
                {control, std::string(billNo), n, Widest() ? kWide : "NEW OWNER", Widest() ? kWideMap : "01-1",
                 line, line, city, vb::Variant(D(2019, 3, 4)), Widest() ? kWideReason : "SOLD"});
    }
    RunAddresses();
    EXPECT_LAYOUT_CLEAN(OnlyJob(), testsupport::AddressReportCuts(gcnWritable));
    EXPECT_TRUE(testsupport::PrintsItsTexts(OnlyJob(), "address change report", {{gcnWritable, InstallationRows()}}));
}

INSTANTIATE_TEST_SUITE_P(Data, CollectionLayoutTest,
                         ::testing::Values(DataCase{Data::Ordinary, "Ordinary"}, DataCase{Data::Widest, "Widest"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
