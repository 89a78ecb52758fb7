// The school receipt distribution: the number rules, which rows a run takes, the
// school and installment columns of the copies, re-runs, and a run that fails.
#include "SchoolDistributionFixture.h"
#include "core/WritableDatabase.h"
#include "school/distribution/frmDistributeReceipts.h"

#include "vb/Runtime.h"

using core::gcnWritable;

using namespace forms;
using namespace schooldist;

namespace {

// Drives the form as a user would: Open shows it, and Distribute fills in date and number and
// clicks the button. Distribute does not check whether the form closed, so a test that cares asks
// IsLoaded.
class DistributeTest : public SchoolDistributionTest {
protected:
    school::frmDistributeReceipts &Open()
    {
        auto &f = Instance<school::frmDistributeReceipts>();
        f.Show();
        return f;
    }
    // The default is the completion message, spelled as the program shows it; a test of a refusal
    // passes its own.
    void Distribute(const char *date, const char *number, const forms::testing::ExpectedMessage &expected = {"Distibution Complete.",
                                                                                      "Distribute Receipts", vbOKOnly})
    {
        auto &f = Open();
        f.txtDisbDate.SetText(date);
        f.txtDisbNum.SetText(number);
        // Registered before the click, because the message appears while the click is being
        // handled.
        dialogs.ExpectMessage(expected);
        driver.Click(f.cmdDistribute);
    }
};

TEST_F(DistributeTest, NumberAndDateRules)
{
    // With no earlier distribution the form proposes 01 and leaves the previous number blank.
    auto &f = Open();
    EXPECT_EQ(f.txtDisbNum.Text(), "01");
    EXPECT_EQ(f.txtPrevDisbNum.Text(), "");
    f.Unload();
    Distribute("03/15/2019", "02", {"First Distribution Number Must Be 1", "Enter Distribution Number",
                                    vbOKOnly | vbExclamation});
    // A refusal keeps the form open. The reference from the first Open still serves here because
    // Distribute shows the same form instance.
    EXPECT_TRUE(f.IsLoaded());
    f.Unload();
    // With 5 as the latest number, only 5 again or 6 is accepted: 04 and 07 fall on either side.
    // The date may equal 03/15/2019 but not precede it.
    AddDisbDate(5, vb::Date::fromYMD(2019, 3, 15));
    struct Case {
        const char *date, *number, *message; // null: distributed
        const char *shown;                   // the number box afterwards
    } cases[] = {
        {"03/15/2019", "04", "Invalid Distribution Number", "04"},
        {"03/15/2019", "07", "Invalid Distribution Number", "07"},
        {"03/15/2019", "X", "Invalid Distribution Number", "X"},
        {"03/14/2019", "06", "Distribution Date Must Later Than Previous Distribution Date", "06"},
        {"13/45/2019", "06", "Distribution Date Must Be A Valid Date", "06"},
        {"03/15/2019", "5", nullptr, "05"},
        {"3/16/2019", "6", nullptr, "06"},
    };
    // The order of the cases matters. The refused ones come first and leave the table as it was;
    // then 5 is run again, and only after that does 6 add a row.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.number);
        auto &form = Open();
        form.txtDisbDate.SetText(c.date);
        form.txtDisbNum.SetText(c.number);
        // The message box title follows the field at fault, told here by the word "Date" in the
        // message. The null test comes first because a std::string cannot be built from a null
        // pointer.
        const bool date = c.message && std::string(c.message).find("Date") != std::string::npos;
        if (c.message)
            dialogs.ExpectMessage({c.message, date ? "Enter Distribution Date" : "Enter Distribution Number",
                                   vbOKOnly | vbExclamation});
        else
            dialogs.ExpectMessage({"Distibution Complete.", "Distribute Receipts", vbOKOnly});
        driver.Click(form.cmdDistribute);
        EXPECT_EQ(form.IsLoaded(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(form.txtDisbNum.Text(), c.shown);
            // A refused form is still loaded; unloading it lets the next case start from a newly
            // shown one.
            form.Unload();
        }
    }
    // The row for 5 was there before and its rerun adds none, so 6 brings the count to two.
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 2);
}

TEST_F(DistributeTest, CopiesEverySchoolAndInstallmentColumnOfReceiptsAndVoids)
{
    Row r;
    // The apostrophes here and in the map would end a quoted SQL literal early, so they show that
    // the copy carries such text intact.
    r.name = "O'BRIEN PAT";
    r.map = "12-003-O'45";
    r.adjNo = 2;
    r.payFlag = "I";
    r.pay1 = "F";
    r.pay2 = "P";
    // Every amount is different, so a value copied into the wrong column fails the comparison
    // below.
    r.amounts = {{"School", M("100.25")}, {"SDiscount", M("-2.00")}, {"SPenalty", M("0")},
                 {"School1", M("20.50")}, {"S1Discount", M("-0.41")}, {"S1Penalty", M("1.10")},
                 {"Overage", M("0.03")},  {"Payment1", M("40.25")},  {"Payment2", M("40.00")},
                 {"Payment3", M("40.50")}, {"PenPayment1", M("44.28")}, {"PenPayment2", M("44.00")},
                 {"PenPayment3", M("44.55")}, {"Refund", M("9.99")}};
    Add("TCReceipt", r);
    // The void has the same receipt number with each sign turned, 100.25 to -100.25, so the two
    // copies can be told apart by their amounts.
    Row v = r;
    for (auto &[column, amount] : v.amounts)
        amount = vb::Currency() - amount;
    Add("TCVoidReceipt", v);
    Row late = r;
    late.recNum = "201903160001"; // recorded after the cut-off
    Add("TCReceipt", late);
    Row again = r;
    again.recNum = "201903010002";
    again.disbNum = "      "; // blank after a reversal counts as undistributed
    Add("TCReceipt", again);

    Distribute("03/15/2019", "1");

    // The first receipt and the one with a blanked number make two. The one of 16 March is past
    // the cut-off and must keep its blank number.
    EXPECT_EQ(CountOf("Select * from TCDistribution where DisbNum = '201901'"), 2);
    EXPECT_EQ(CountOf("Select * from TCVoidDistribution where DisbNum = '201901'"), 1);
    EXPECT_EQ(Value("Select DisbNum from TCReceipt where Recnum = '201903160001'", "DisbNum").find_first_not_of(' '),
              std::string::npos);
    // The run marks the source row as well as the copy, with "1" widened to two digits behind the
    // year.
    EXPECT_EQ(Value("Select DisbNum from TCVoidReceipt", "DisbNum"), "201901");
    for (const char *table : {"TCDistribution", "TCVoidDistribution"}) {
        SCOPED_TRACE(table);
        db::Recordset rs;
        rs.Open(std::string("Select * from ") + table + " where Recnum = '201903150001'", gcnWritable);
        // Stops the test here if the copy is missing, since the checks below read the current row.
        ASSERT_FALSE(rs.Eof());
        const bool isVoid = std::string(table) == "TCVoidDistribution";
        EXPECT_EQ(rs["Name"].text(), "O'BRIEN PAT");
        EXPECT_EQ(rs["Map"].text(), "12-003-O'45");
        EXPECT_EQ(rs["AdjNo"].toLong(), 2);
        for (const auto &[column, amount] : r.amounts) {
            if (column == "Refund")
                continue;
            EXPECT_EQ(rs[column].money(), isVoid ? vb::Currency() - amount : amount) << column;
        }
        EXPECT_EQ(rs["PayFlag"].text(), "I");
        EXPECT_EQ(rs["Pay1Flag"].text(), "F");
        EXPECT_EQ(rs["Pay2Flag"].text(), "P");
        EXPECT_EQ(rs["Pay3Flag"].text(), " ");
        rs.Close();
    }
    // The date table keeps the plain number, without year or leading zero.
    EXPECT_EQ(Value("Select DisbNum from tbl_DisbDates", "DisbNum"), "1");
}

TEST_F(DistributeTest, ARerunAddsTheNewerRowsAndMovesTheDate)
{
    AddDisbDate(12, vb::Date::fromYMD(2019, 3, 10));
    // Already part of distribution 12, in both the receipt and the distribution table, as an
    // earlier run would leave it.
    Row old;
    old.recNum = "201903050001";
    old.disbNum = "201912";
    Add("TCReceipt", old);
    Add("TCDistribution", old);
    Row fresh;
    fresh.recNum = "201903140001";
    Add("TCReceipt", fresh);

    Distribute("03/15/2019", "12");
    // Two rows mean the new receipt was added and the old one was not copied again, which would
    // make three.
    EXPECT_EQ(CountOf("Select * from TCDistribution where DisbNum = '201912'"), 2);
    // The rerun changes the date of the existing row from 03/10 to 03/15 instead of inserting a
    // second one.
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 1);
    EXPECT_EQ(vb::Format(vb::Variant(Value("Select DisbDate from tbl_DisbDates where DisbNum = 12", "DisbDate")),
                         "mm/dd/yyyy"),
              "03/15/2019");
}

TEST_F(DistributeTest, AFailedStatementLeavesNothingDistributed)
{
    Add("TCReceipt", Row{});
    Row v;
    Add("TCVoidReceipt", v);
    // The void copy cannot be written: the run must not keep the receipt half-done.
    gcnWritable.Execute("Drop table TCVoidDistribution");
    auto &f = Open();
    f.txtDisbDate.SetText("03/15/2019");
    f.txtDisbNum.SetText("01");
    {
        // Collects whatever message appears, because only the beginning of the text is fixed; the
        // checks below compare that beginning and the style.
        AnyMessages any;
        driver.Click(f.cmdDistribute);
        // Has to stop the test on a wrong count, as the next lines index the first message.
        ASSERT_EQ(any.messages.size(), 1u);
        EXPECT_EQ(any.messages[0].prompt.rfind("The distribution was not made; nothing of it was saved.", 0), 0u);
        EXPECT_EQ(any.messages[0].style, vbOKOnly | vbCritical);
    }
    EXPECT_TRUE(f.IsLoaded());
    // No copy, no date row and a receipt still blank together show that every step was undone, so
    // the run can be repeated.
    EXPECT_EQ(CountOf("Select * from TCDistribution"), 0);
    EXPECT_EQ(CountOf("Select * from tbl_DisbDates"), 0);
    EXPECT_EQ(Value("Select DisbNum from TCReceipt", "DisbNum").find_first_not_of(' '), std::string::npos);
}

} // namespace
