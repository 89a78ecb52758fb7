// Every program on dates its installation's Millfile row cannot give: a period
// date not set, a discount date not before the penalty date, a date received
// before the tax year. The payment and the mortgage-company update refuse them
// before a period is chosen, and every bill refuses each date it would print
// blank; each refusal names the dates and where they are set.
#include "MenuRuns.h"
#include "core/WritableDatabase.h"

#include "ledger/Installation.h"

#include "Retype.h"
#include "vb/Runtime.h"

using core::gcnWritable;

using namespace forms;
using namespace menu_runs;

namespace {

constexpr const char *kWhere = "\r\nSet them under Utilities, Maintain Millages.";


class PeriodDates : public ShellTest, public ::testing::WithParamInterface<Program> {
protected:
    void SetUp() override
    {
        const Program &p = GetParam();
        fixtures::TempDatabase &db = Database(p.edition, 5);
        db::Connection cn = db.open();
        cn.Execute("Update tbl_Printers set DeviceName = 'LASER-1'");
        cn.Execute("Update TCMaster set PayFlag = ' ', AdjFlag = ' ', CAddrFlag = ' '");
        if (p.district)
            MoveInstallation(cn, p.district);
        if (p.edition == Edition::School)
            // Bill 1 payable in installments: its coupons and stubs print their due dates.
            cn.Execute("Update TCMaster set Payment1 = 40, Payment2 = 30, Payment3 = 30, PenPayment1 = 44, "
                       "PenPayment2 = 33, PenPayment3 = 33 where BillNo = '    1'");
        cn.Close();
        main_ = &Start();
        GoodDates();
    }
    void TearDown() override { EndProgram(main_); }

    Edition E() const { return GetParam().edition; }
    void GoodDates() { GoodPeriodDates(E()); }

    Form &Open(const char *item)
    {
        std::vector<Form *> opened = OpenedBy(MenuActionFor(E(), item));
        if (opened.empty())
            throw std::logic_error(std::string(item) + " opened nothing");
        return *opened.front();
    }

    // Receive Payment with the date typed and left, then bill 1 looked up; what
    // was said, and whether the bill was taken for payment.
    bool LookUp(const std::string &date, std::vector<std::string> &said)
    {
        GoAhead answers(said);
        Form &f = Open("mnuPaymentsReceivePayments");
        fixtures::Retype(driver, Box(f, "txtDate"), date);
        driver.Tab();
        fixtures::Retype(driver, Box(f, "txtBillNo"), "1");
        driver.Tab();
        const bool taken = !Box(f, "txtBillNo").Enabled();
        f.Unload();
        return taken;
    }
    // The mortgage-company update run with no file chosen.
    void RunUpdate(std::vector<std::string> &said)
    {
        GoAhead answers(said);
        Form &f = Open("mnuPaymentsMortgageCompanies");
        // The school district's form starts its run from beside its file lists.
        Control &accept = Named(f, "cmdAccept");
        driver.Click(accept.Visible() ? accept : Named(f, "cmdUpdate"));
        if (f.IsLoaded())
            f.Unload();
    }
    // Bill 1 printed from the tax bill item: what was said and each printed text.
    std::vector<std::string> PrintBill(std::vector<std::string> &said)
    {
        printing::ClearRecordedJobs();
        GoAhead answers(said);
        for (Form *f : OpenedBy(MenuActionFor(E(), "mnuReportsPrintTaxBill"))) {
            if (!f->IsLoaded())
                continue;
            fixtures::Retype(driver, Box(*f, "txtBillNo"), "1");
            driver.Tab();
            if (f->IsLoaded())
                driver.Click(Named(*f, "cmdOK"));
            if (f->IsLoaded())
                f->Unload();
        }
        std::vector<std::string> texts;
        for (const printing::Job &job : printing::RecordedJobs())
            for (std::size_t p = 0; p < job.pages.size(); ++p)
                for (const printing::Item *t : job.pages[p].Texts())
                    texts.push_back(std::to_string(p) + " " + std::to_string(t->x) + "," + std::to_string(t->y) +
                                    " " + t->text);
        return texts;
    }
    static bool Said(const std::vector<std::string> &said, const std::string &message)
    {
        return std::find(said.begin(), said.end(), message) != said.end();
    }
    long Receipts() { return long(gcnWritable.Execute("Select Count(*) as n from TCReceipt")["n"].toLong()); }

    frmZivIduvezudu *main_ = nullptr;
};

// Each way the row's two period dates decide no period, at the desk and at the
// update; put right, the same bill is taken.
TEST_P(PeriodDates, DatesThatDecideNoPeriodAreRefusedBeforeAPeriodIsChosen)
{
    struct Case {
        const char *set;
        const char *reason;
    } cases[] = {
        {"DiscDate = Null", "The installation's Discount Date is not set."},
        {"PenDate = Null", "The installation's Penalty Date is not set."},
        {"DiscDate = Null, PenDate = Null", "The installation's Discount Date and Penalty Date are not set."},
        {"DiscDate = '07/01/2019'",
         "The installation's Discount Date 07/01/2019 is not before its Penalty Date 07/01/2019."},
        {"DiscDate = '08/31/2019'",
         "The installation's Discount Date 08/31/2019 is not before its Penalty Date 07/01/2019."},
    };
    const long receipts = Receipts();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        GoodDates();
        gcnWritable.Execute(std::string("Update Millfile set ") + c.set);
        // In each period the good dates give: the discount, the face, the penalty.
        for (const char *date : {"04/15/2019", "05/15/2019", "07/15/2019"}) {
            SCOPED_TRACE(date);
            std::vector<std::string> said;
            EXPECT_FALSE(LookUp(date, said));
            const std::string refusal = std::string("message [Receive Payment] The period of the date received "
                                                    "cannot be decided.\r\n") +
                                        c.reason + kWhere;
            EXPECT_TRUE(Said(said, refusal)) << ::testing::PrintToString(said);
        }
        std::vector<std::string> said;
        RunUpdate(said);
        EXPECT_EQ(said, std::vector<std::string>{"message [Update From Mortgage Companies] Nothing was posted.\r\n" +
                                                 std::string(c.reason) + kWhere});
        EXPECT_TRUE(printing::RecordedJobs().empty());
        EXPECT_EQ(Receipts(), receipts);
    }
    GoodDates();
    std::vector<std::string> said;
    EXPECT_TRUE(LookUp("05/15/2019", said)) << ::testing::PrintToString(said);
}

// The first day of the tax year is January 1 of the row's TaxYear: a day before
// it is refused at the box, naming both; that day itself is taken.
TEST_P(PeriodDates, ADateReceivedBeforeTheTaxYearIsRefused)
{
    std::vector<std::string> said;
    EXPECT_FALSE(LookUp("12/31/2018", said));
    EXPECT_TRUE(Said(said, "message [Enter Date Received] Date Received 12/31/2018 is before tax year 2019, which "
                           "begins 1/1/2019."))
        << ::testing::PrintToString(said);
    said.clear();
    EXPECT_TRUE(LookUp("01/01/2019", said)) << ::testing::PrintToString(said);

    // The update's date received is today's: a year not yet begun posts nothing.
    gcnWritable.Execute("Update Millfile set TaxYear = '2999'");
    said.clear();
    RunUpdate(said);
    EXPECT_EQ(said, std::vector<std::string>{"message [Update From Mortgage Companies] Nothing was posted.\r\n"
                                             "Date Received " +
                                             vb::Format(vb::Variant(vb::Date::today())) +
                                             " is before tax year 2999, which begins 1/1/2999."});
}

// Every date column of the edition's Millfile, one at a time set Null: the bill
// either refuses naming it, or prints exactly as with it (it prints no such date).
TEST_P(PeriodDates, EveryDateABillPrintsIsSetBeforeTheBillPrints)
{
    std::vector<std::string> said;
    const std::vector<std::string> whole = PrintBill(said);
    ASSERT_FALSE(whole.empty()) << ::testing::PrintToString(said);
    int refused = 0;
    for (const setup::ColumnDef &c : setup::columnsFor(*setup::findTable("Millfile"), SetupEdition(E()))) {
        if (c.kind != setup::Kind::Date)
            continue;
        SCOPED_TRACE(c.name);
        std::string label;
        for (const ledger::MillfileDateColumn &d : ledger::MillfileDateColumns())
            if (vb::UCase(d.column) == vb::UCase(c.name))
                label = d.label;
        ASSERT_FALSE(label.empty()) << "a date of the row the installation's check does not know";
        GoodDates();
        gcnWritable.Execute("Update Millfile set " + c.name + " = Null");
        said.clear();
        const std::vector<std::string> printed = PrintBill(said);
        const std::string refusal = "The tax bill was not printed.\r\nThe installation's " + label + " is not set." +
                                    kWhere;
        const bool refusedHere = std::any_of(said.begin(), said.end(), [&](const std::string &s) {
            return s.size() >= refusal.size() && s.compare(s.size() - refusal.size(), refusal.size(), refusal) == 0;
        });
        if (refusedHere) {
            ++refused;
            EXPECT_TRUE(printed.empty());
        } else {
            EXPECT_EQ(printed, whole) << "printed with " << label << " blank; said "
                                      << ::testing::PrintToString(said);
        }
    }
    // The period dates are on every bill.
    EXPECT_GE(refused, 2);
}

INSTANTIATE_TEST_SUITE_P(Programs, PeriodDates, ::testing::ValuesIn(kEveryProgram), ProgramName);

} // namespace
