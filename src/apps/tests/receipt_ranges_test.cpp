// Receipt totals and the receipt report by receipt number, in every program:
// however the collector cuts the days into adjacent ranges of receipt numbers
// (within a day, across two days, at a day's end), the ranges' totals add up
// to the money kept, so no void is taken off twice or never, and a receipt
// voided the day it was taken is in no range at all.
#include "queries/frmDisplayReceiptTotals.h"
#include "reports/collection/frmPrintReceiptReport.h"
#include "school/reports/collection/SchoolReceiptReport.h"
#include "school/shell/frmDisplayReceiptTotals.h"

#include "BillDatabase.h"
#include "OpenDatabase.h"
#include "PrintedPages.h"
#include "Receipts.h"
#include "TempDatabase.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/Globals.h"
#include "core/ProgramEdition.h"
#include "forms/FormDriver.h"
#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using core::SetProgramEdition;
using core::gcnWritable;
using core::gstrReceiptOrder;

using namespace forms;

namespace {

struct Program {
    const char *name;
    Edition edition;
    const char *face; // the column a receipt's money goes in
    queries::DisplayReceiptTotals &(*totals)();
    ::frmPrintReceiptReport &(*report)();
};

const Program kPrograms[] = {
    {"county", Edition::County, "County", [] () -> queries::DisplayReceiptTotals & {
         return Instance<frmDisplayReceiptTotals>(); },
     [] () -> ::frmPrintReceiptReport & { return Instance<::frmPrintReceiptReport>(); }},
    {"county_interim", Edition::CountyInterim1, "County", [] () -> queries::DisplayReceiptTotals & {
         return Instance<frmDisplayReceiptTotals>(); },
     [] () -> ::frmPrintReceiptReport & { return Instance<::frmPrintReceiptReport>(); }},
    {"school", Edition::School, "School", [] () -> queries::DisplayReceiptTotals & {
         return Instance<school::frmDisplayReceiptTotals>(); },
     [] () -> ::frmPrintReceiptReport & { return Instance<school::frmPrintReceiptReport>(); }},
    {"school_interim1", Edition::SchoolInterim1, "School", [] () -> queries::DisplayReceiptTotals & {
         return Instance<school::frmDisplayReceiptTotals>(); },
     [] () -> ::frmPrintReceiptReport & { return Instance<school::frmPrintReceiptReport>(); }},
    {"school_interim2", Edition::SchoolInterim2, "School", [] () -> queries::DisplayReceiptTotals & {
         return Instance<school::frmDisplayReceiptTotals>(); },
     [] () -> ::frmPrintReceiptReport & { return Instance<school::frmPrintReceiptReport>(); }},
};

void PrintTo(const Program &program, std::ostream *os) { *os << program.name; }

struct Range {
    const char *start, *end;
};

// What one range gives on a form: the money received and the voids taken off.
struct Result {
    vb::Currency received;
    int voids = 0;
};

vb::Currency Money(std::string text)
{
    std::string plain;
    for (char c : text)
        if (c != '$' && c != ',')
            plain += c;
    std::optional<vb::Currency> value = vb::Currency::parse(plain);
    EXPECT_TRUE(value.has_value()) << "no amount: " << text;
    return value.value_or(vb::Currency());
}

vb::Date DayOf(const std::string &recNum)
{
    return vb::Date::fromYMD(std::stoi(recNum.substr(0, 4)), std::stoi(recNum.substr(4, 2)),
                             std::stoi(recNum.substr(6, 2)));
}

class ReceiptRanges : public forms::testing::FormTest, public ::testing::WithParamInterface<Program> {
protected:
    ReceiptRanges()
    {
        SetProgramEdition(GetParam().edition);
        database_ = std::make_unique<fixtures::TempDatabase>(GetParam().edition, 1);
        fixtures::OpenProgramDatabase(database_->connectionString());
        fixtures::RecordReportPrinters();
        gstrReceiptOrder = "RECN";
    }
    ~ReceiptRanges() override
    {
        App().Reset();
        fixtures::CloseProgramDatabase();
        SetProgramEdition(Edition::County);
    }

    // A receipt of `amount`, voided on the given day ("yyyymmdd") when one is given.
    void Receipt(const std::string &recNum, const char *amount, const std::string &voidedOn = "")
    {
        const std::string face = GetParam().face;
        const vb::Currency money = *vb::Currency::parse(amount);
        fixtures::Receipt r;
        r.recNum = recNum;
        r.billNo = "    1";
        r.control = "000001";
        r.name = "DOE";
        r.map = "01-001";
        r.rDate = DayOf(recNum);
        r.amounts = {{face, money}};
        fixtures::AddReceipt(gcnWritable, GetParam().edition, r);
        if (!voidedOn.empty())
            fixtures::Execute("Insert into TCVoidReceipt (Recnum, BillNo, AdjNo, Control, Name, Map, RDate, VDate, " +
                                  face + ") values (?, '    1', 0, '000001', 'DOE', '01-001', ?, ?, ?)",
                              {recNum, DayOf(recNum), DayOf(voidedOn + "0000"), -money});
    }

    Result Totals(const Range &range)
    {
        queries::DisplayReceiptTotals &form = GetParam().totals();
        form.Show();
        driver.Click(form.optRecNum);
        form.txtStartRecNum.SetText(range.start);
        form.txtEndRecNum.SetText(range.end);
        dialogs.ExpectMessage({"RECEIPT TOTALS CALCULATED.", "Display Receipt Totals"});
        driver.Click(form.cmdOK);
        Result r{Money(form.txtTTotalReceived.Text()), int(vb::Val(form.txtVTrans.Text()))};
        form.Unload();
        return r;
    }

    Result Report(const Range &range)
    {
        printing::ClearRecordedJobs();
        ::frmPrintReceiptReport &form = GetParam().report();
        form.Show();
        driver.Click(form.optRecNum);
        form.txtStartRecNum.SetText(range.start);
        form.txtEndRecNum.SetText(range.end);
        dialogs.ExpectMessage({"Printing Complete.", "Print Receipt Report"});
        driver.Click(form.cmdOK);
        Result r;
        const std::vector<printing::Job> &jobs = printing::RecordedJobs();
        if (jobs.size() != 1 || jobs[0].pages.size() < 3) {
            ADD_FAILURE() << "no report of three pages";
            return r;
        }
        // The totals line of the voided section's first page and of the last page:
        // the count, then the figures, the money received last.
        auto totals = [](const printing::Page &page) {
            const printing::Item *count = nullptr;
            for (const printing::Item *item : page.Texts())
                if (item->text.rfind("Number Of Transactions:", 0) == 0)
                    count = item;
            return count ? fixtures::LineAt(page, count->y) : std::vector<std::string>{};
        };
        const std::vector<std::string> report = totals(jobs[0].pages.back());
        if (report.empty()) {
            ADD_FAILURE() << "no report totals";
            return r;
        }
        r.received = Money(report.back());
        // The voided section starts on the second page; its totals close it.
        for (std::size_t i = 1; i + 1 < jobs[0].pages.size(); ++i) {
            const std::vector<std::string> voids = totals(jobs[0].pages[i]);
            if (!voids.empty())
                r.voids = int(vb::Val(voids.front().substr(std::string("Number Of Transactions:").size())));
        }
        return r;
    }

    // The money of the ranges together, on both forms; each form's ranges also
    // give their voids one by one.
    void ExpectRangesAddUp(const std::vector<Range> &ranges, const char *kept)
    {
        for (bool report : {false, true}) {
            vb::Currency sum;
            for (const Range &range : ranges) {
                SCOPED_TRACE(std::string(report ? "report " : "totals ") + range.start + "-" + range.end);
                sum += (report ? Report(range) : Totals(range)).received;
            }
            EXPECT_EQ(sum, *vb::Currency::parse(kept)) << (report ? "receipt report" : "receipt totals");
        }
    }

private:
    std::unique_ptr<fixtures::TempDatabase> database_;
};

TEST_P(ReceiptRanges, TwoRangesOfOneDayEachKeepTheirOwnMoney)
{
    // The day's receipts 0001 $100, 0002 $50, 0003 $40 voided that day, 0004 $30.
    Receipt("201908010001", "100");
    Receipt("201908010002", "50");
    Receipt("201908010003", "40", "20190801");
    Receipt("201908010004", "30");
    struct Case {
        Range range;
        const char *received;
        int voids;
    } cases[] = {
        {{"201908010001", "201908010003"}, "150", 0},
        {{"201908010004", "201908019999"}, "30", 0},
        {{"201908010001", "201908019999"}, "180", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.range.start) + "-" + c.range.end);
        const Result totals = Totals(c.range);
        EXPECT_EQ(totals.received, *vb::Currency::parse(c.received));
        EXPECT_EQ(totals.voids, c.voids);
        const Result report = Report(c.range);
        EXPECT_EQ(report.received, *vb::Currency::parse(c.received));
        EXPECT_EQ(report.voids, c.voids);
    }
}

TEST_P(ReceiptRanges, AnyCutOfTheDaysAddsUpToTheMoneyKept)
{
    // Four days, with voids made the same day and later, of receipts before and
    // after every cut below. Kept: 100 + 30 + 4 + 1 = 135.
    Receipt("201907310001", "1000", "20190801");
    Receipt("201907310002", "500", "20190802");
    Receipt("201908010001", "100");
    Receipt("201908010002", "50", "20190802");
    Receipt("201908010003", "40", "20190801");
    Receipt("201908010004", "30");
    Receipt("201908010005", "20", "20190801");
    Receipt("201908020001", "8", "20190803");
    Receipt("201908020002", "4");
    Receipt("201908020003", "2", "20190802");
    Receipt("201908030001", "1");

    const std::vector<std::vector<Range>> cuts = {
        // Whole days.
        {{"201907310001", "201907319999"},
         {"201908010001", "201908019999"},
         {"201908020001", "201908029999"},
         {"201908030001", "201908039999"}},
        // Within the first of August, as in the deposit of the morning and the afternoon.
        {{"201907310001", "201907319999"},
         {"201908010001", "201908010003"},
         {"201908010004", "201908019999"},
         {"201908020001", "201908039999"}},
        // Ranges of two days each, cut within a day.
        {{"201907310001", "201908010002"}, {"201908010003", "201908020001"}, {"201908020002", "201908039999"}},
        // Three ranges on one day.
        {{"201907310001", "201907319999"},
         {"201908010001", "201908010001"},
         {"201908010002", "201908010004"},
         {"201908010005", "201908019999"},
         {"201908020001", "201908039999"}},
        // All of it at once.
        {{"201907310001", "201908039999"}},
    };
    for (const std::vector<Range> &cut : cuts) {
        SCOPED_TRACE("cut starting " + std::string(cut[0].end));
        ExpectRangesAddUp(cut, "135");
    }
}

TEST_P(ReceiptRanges, AVoidLiesOnceWhereverItsDayAndItsReceiptsDayFall)
{
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> receipts; // amount by number, and the void's day
        std::vector<const char *> amounts;
        std::vector<std::vector<Range>> cuts;
        const char *kept;
    } cases[] = {
        // A void dated the day before its own receipt (old files hold such voids).
        {"void dated before its receipt",
         {{"201908020001", ""}, {"201908030001", "20190802"}},
         {"100", "40"},
         {{{"201908020001", "201908020001"}, {"201908020002", "201908039999"}},
          {{"201908020001", "201908029999"}, {"201908030001", "201908039999"}},
          {{"201908020001", "201908039999"}}},
         "100"},
        // A range ended on the next day below all its receipts.
        {"range ended below the next day's receipts",
         {{"201908020001", "20190803"}, {"201908030001", ""}},
         {"40", "100"},
         {{{"201908020001", "201908030000"}, {"201908030001", "201908039999"}},
          {{"201908020001", "201908029999"}, {"201908030001", "201908039999"}},
          {{"201908020001", "201908039999"}}},
         "100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::Execute("Delete from TCVoidReceipt");
        fixtures::Execute("Delete from TCReceipt");
        for (std::size_t i = 0; i < c.receipts.size(); ++i)
            Receipt(c.receipts[i].first, c.amounts[i], c.receipts[i].second);
        for (const std::vector<Range> &cut : c.cuts) {
            SCOPED_TRACE("cut ending " + std::string(cut[0].end));
            ExpectRangesAddUp(cut, c.kept);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ReceiptRanges, ::testing::ValuesIn(kPrograms),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
