// The layout check over the collection reports: the receipt, address change
// and adjustment reports, on ordinary data and on the widest data the columns
// can hold (long names of wide letters, the largest and negative amounts, long
// map numbers and reasons, every special tax named, pages that break).
#include "ReportsFixture.h"

#include "frmPrintAddressReport.h"
#include "frmPrintAdjustmentReport.h"
#include "frmPrintReceiptReport.h"

#include "Database.h"
#include "Globals.h"

#include "layout/LayoutCheck.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

using namespace reports::testing;
using forms::vbOKOnly;

namespace {

const std::string kWideName(30, 'W');
const std::string kWideMap = "WW-WWW-WWW-WWWWWWWWW";
const std::string kWideReason(30, 'W');

class CollectionLayoutTest : public ReportsTest {
protected:
    void Worst()
    {
        Execute("Update tbl_Twpboro set Twpboro = ? where District = ? and Ward = ?",
                {std::string(30, 'W'), district, ward});
        Execute("Update Millfile set S1TaxName = 'WWWWWWWWWW' where District = '00' and Ward = '0'");
        SetSpecialTaxes({"WWWWWWWWWW"}, {"WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"});
    }
    // The amounts go in the faces; discounts, penalties, the overage and the
    // refund stay small, as the sums of a receipt are what its columns hold.
    static Receipt Wide(int n, const char *amount)
    {
        char recNum[13];
        std::snprintf(recNum, sizeof recNum, "20190102%04d", n);
        Receipt r;
        r.recNum = recNum;
        r.billNo = "A9999";
        r.adjNo = 99;
        r.control = "999999";
        r.name = kWideName;
        r.map = kWideMap;
        r.checkNum = "WWWWWWWWWW";
        for (const char *c : {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"})
            r.amounts[c] = M(amount);
        r.amounts["DCounty"] = M("-1.00");
        r.amounts["PS3Face"] = M("1.00");
        return r;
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
    static Bill WideBill(int n, const char *face)
    {
        char billNo[6];
        std::snprintf(billNo, sizeof billNo, "A%04d", n);
        Bill b(billNo, "999999", kWideName, kWideMap);
        b.land = 99999;
        b.impr = 99999;
        for (const char *c : {"County", "C1Face", "C2Face", "Twp", "S1Face", "S2Face", "S3Face"})
            b.faces[c] = M(face);
        b.payFlag = "P";
        return b;
    }
};

TEST_F(CollectionLayoutTest, ReceiptReport)
{
    AddReceipt(Wide(1, "12.34"));
    RunReceipts();
    EXPECT_LAYOUT_CLEAN(OnlyJob());
    printing::ClearRecordedJobs();

    Worst();
    for (int n = 2; n <= 60; ++n)
        AddReceipt(Wide(n, n % 2 ? "99999.99" : "-99999.99"));
    for (int n = 61; n <= 64; ++n) {
        Receipt r = Wide(n, "-99999.99");
        AddReceipt(r);
        AddVoid(r, D(2019, 1, 2));
    }
    RunReceipts();
    EXPECT_LAYOUT_CLEAN(OnlyJob());
}

TEST_F(CollectionLayoutTest, AdjustmentReport)
{
    Worst();
    for (int n = 1; n <= 30; ++n) {
        AddBill(WideBill(n, "999.99"));
        AddAdjustment(WideBill(n, "-999.99"), 99, D(2019, 3, 31), kWideReason, n % 3 ? "A" : "X");
    }
    AddBill(WideBill(99, "999.99"));
    AddAddition("A0099", D(2019, 3, 1), kWideReason);
    RunAdjustments();
    EXPECT_LAYOUT_CLEAN(OnlyJob());
}

TEST_F(CollectionLayoutTest, AddressChangeReport)
{
    Worst();
    for (int n = 1; n <= 30; ++n) {
        char billNo[6];
        std::snprintf(billNo, sizeof billNo, "A%04d", n);
        Bill b(billNo, "999999", kWideName, kWideMap);
        AddBill(b);
        Execute("Update TCMaster set Addr1 = ?, Addr2 = ?, City = ?, ZipCode2 = '9999' where BillNo = ?",
                {std::string(30, 'W'), std::string(30, 'W'), std::string(20, 'W'), std::string(billNo)});
        Execute("Insert into TCAddress (Control, BillNo, AddrID, Name, Map, Addr1, Addr2, City, State, ZipCode, "
                "ZipCode2, ADate, Reason, Reportable) values ('999999', ?, ?, ?, ?, ?, ?, ?, 'WW', '99999', '9999', "
                "?, ?, 1)",
                {std::string(billNo), n, kWideName, kWideMap, std::string(30, 'W'), std::string(30, 'W'),
                 std::string(20, 'W'), vb::Variant(D(2019, 3, 4)), kWideReason});
    }
    RunAddresses();
    EXPECT_LAYOUT_CLEAN(OnlyJob());
}

} // namespace
