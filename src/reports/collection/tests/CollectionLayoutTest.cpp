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
#include "core/Globals.h"

#include "layout/LayoutCheck.h"
#include "layout/WidestTexts.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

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

    void RunReceipts()
    {
        gstrReceiptOrder = "BILL";
        frmPrintReceiptReport &f = forms::Instance<frmPrintReceiptReport>();
        f.Show();
        driver.Type(f.txtStartDate, "01/02/2019");
        driver.Type(f.txtEndDate, "01/02/2019");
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
    EXPECT_LAYOUT_CLEAN(job);
    if (Widest()) {
        // A seven-digit figure is too wide for its column at the line's 8
        // points and prints at 7, on the line's foot; the first column's keeps
        // 8, as the map before it gives way; so does a positive total received,
        // which has 1000 twips.
        const printing::Page &first = job.pages[0];
        const printing::Item *bill = first.FindText("A9999-99");
        ASSERT_NE(bill, nullptr);
        std::vector<double> sizes;
        for (const printing::Item *item : fixtures::OnTheFootOf(first, *bill))
            if (item->text.find("9,999,999.99") != std::string::npos)
                sizes.push_back(item->font.size);
        EXPECT_EQ(sizes, (std::vector<double>{8, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8}));
        EXPECT_GT(job.pages.size(), 4u);
        // The report totals: the receipts' sum less the voided section's.
        EXPECT_NE(job.pages.back().FindText("5,000,000.00"), nullptr);
        EXPECT_NE(job.pages.back().FindText("-5,000,000.00"), nullptr);
    }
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
    RunAdjustments();
    const printing::Job &job = OnlyJob();
    EXPECT_LAYOUT_CLEAN(job);
    if (Widest()) {
        // The widest figures are there, the changes of the adjusted bills: at
        // the line's 8 points the amounts of line 1 and the changes are too
        // wide for their 1000 twips and print at 7, on the line's foot; the
        // body lines' other amounts have room and keep 8.
        const auto page = std::find_if(job.pages.begin(), job.pages.end(),
                                       [](const printing::Page &p) { return p.FindText("-$9,999,999.98"); });
        ASSERT_NE(page, job.pages.end());
        const printing::Item *change = page->FindText("-$9,999,999.98");
        std::vector<double> sizes;
        for (const printing::Item *item : fixtures::OnTheFootOf(*page, *change))
            if (item->x > page->width - 9000 && item->x + item->width < page->width - 3800)
                sizes.push_back(item->font.size);
        // Line 1: tax, land, improvements, tax, change; or a body line:
        // previous, adjusted, change.
        EXPECT_TRUE(sizes == std::vector<double>({7, 8, 8, 7, 7}) || sizes == std::vector<double>({8, 8, 7}))
            << ::testing::PrintToString(sizes);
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
    EXPECT_LAYOUT_CLEAN(OnlyJob());
}

INSTANTIATE_TEST_SUITE_P(Data, CollectionLayoutTest,
                         ::testing::Values(DataCase{Data::Ordinary, "Ordinary"}, DataCase{Data::Widest, "Widest"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
