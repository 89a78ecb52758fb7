// The mortgage-company update on the interim bills: a file of good and bad
// records, the file picked with the picker, the report titled with the interim.
#include "school_interim/tests/InterimFixture.h"

#include "school_interim/bills/frmMortgageCompanies.h"

#include "bills/frmSelectFile.h"

#include "printing/Recording.h"
#include "vb/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using namespace forms;
using school_interim::testing::InterimTest;
using school_interim::testing::kBill;
using school_interim::testing::Money;

// Sets up one bill with a known control number and a report printer whose pages can be read back,
// for each interim edition.
class InterimMortgageCompanies : public InterimTest, public ::testing::WithParamInterface<Edition> {
protected:
    InterimMortgageCompanies() : InterimTest(GetParam())
    {
        printing::InstallRecordingPrinters({{"Office Laser"}});
        Execute("Update tbl_Printers set DeviceName = 'Office Laser' where PrinterType = 'Report'");
        // The bill gets the control number that the last two good-looking records carry, so the
        // record with 200001 cannot match it.
        Execute("Update TCMaster set Control = '200002' where BillNo = ?", {kBill});
        form.Show();
    }

    school_interim::frmMortgageCompanies &form = Instance<school_interim::frmMortgageCompanies>();
    // Only a path: the posting test writes the file itself.
    std::string file = database.folder() + "/interim-pay.txt";

    // Collects the texts of the first recorded job, page by page. Without a job, at(0) throws, so
    // a report that was not printed fails the test.
    std::vector<std::string> Printed()
    {
        std::vector<std::string> out;
        for (const printing::Page &page : printing::RecordedJobs().at(0).pages)
            for (const printing::Item *item : page.Texts())
                out.push_back(item->text);
        return out;
    }
};

TEST_P(InterimMortgageCompanies, PostsTheGoodRecordsAndReportsTheRest)
{
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the picker lists it. Binary mode keeps the mixed line ends as written.
    std::ofstream(file, std::ios::binary) << "200001    2000053900CHK001WRONG CONTROL\r\n" // not the bill's control
                                             "NOT A RECORD\r"                              // lone CR ends it
                                             "200002    2000053900CHK002FIRST BANK\r\n"   // discount total
                                             "200002    2000053900CHK003AGAIN\r\n";       // paid by now
    // Registered before the click, since the picker is modal and this handler has to drive it
    // while it is open.
    dialogs.ExpectModal("frmSelectFile", [&](Form &f) {
        auto &picker = static_cast<frmSelectFile &>(f);
        picker.Dir1.SetPath(database.folder());
        driver.SelectFile(picker.File1, "interim-pay.txt", true);
    });
    driver.Click(form.cmdSelectFile);
    EXPECT_EQ(form.txtFileName.Text(), file);

    dialogs.ExpectMessage({"Update Complete", "Update From Mortgage Companies", vbOKOnly});
    driver.Click(form.cmdAccept);
    EXPECT_FALSE(form.IsLoaded());

    EXPECT_EQ(PayFlag(), "D");
    // Four records leave one receipt: the first has the wrong control, the second is unreadable,
    // and the fourth finds the bill already paid by the third.
    EXPECT_EQ(Count("TCReceipt"), 1);
    db::Recordset r = Query("Select * from TCReceipt where BillNo = ?", {kBill});
    ASSERT_FALSE(r.Eof());
    EXPECT_EQ(r["Recnum"].text(), Today() + "0041");
    EXPECT_EQ(r["School"].money(), Money("500"));
    // Discounts are stored as negative amounts beside the face, so School comes to 500 - 10 = 490.
    EXPECT_EQ(r["SDiscount"].money(), Money("-10"));
    EXPECT_EQ(r["S1Discount"].money(), Money("-1"));
    EXPECT_EQ(r["Payor"].text(), "FIRST BANK");
    EXPECT_EQ(r["Checknum"].text(), "CHK002");

    std::vector<std::string> texts = Printed();
    // Counts whole text items, not parts of longer ones; a count of 1 also rules out a record
    // reported twice.
    auto has = [&texts](const std::string &t) { return std::count(texts.begin(), texts.end(), t); };
    const std::string title = GetParam() == Edition::SchoolInterim1 ? "School Interim #1" : "School Interim #2";
    EXPECT_EQ(has(title), 1);
    EXPECT_EQ(has("200001"), 1);
    EXPECT_EQ(has("NOT A RECORD"), 1);
    EXPECT_EQ(has("AGAIN"), 1);
    // The posted record is absent, as the report lists only the records that were turned down.
    EXPECT_EQ(has("FIRST BANK"), 0);
}

TEST_P(InterimMortgageCompanies, AFileThatIsNotThereRunsNothing)
{
    // The name is set directly, since the picker could not select a file that does not exist.
    form.txtFileName.SetText(database.folder() + "/none.txt");
    dialogs.ExpectMessage({"File " + database.folder() + "/none.txt is not available", "Import Data", vbCritical});
    driver.Click(form.cmdAccept);
    // The form stays open for another file name, and neither a receipt nor a report page comes of
    // the attempt.
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(Count("TCReceipt"), 0);
    EXPECT_TRUE(printing::RecordedJobs().empty());
}

INSTANTIATE_TEST_SUITE_P(Interims, InterimMortgageCompanies,
                         ::testing::Values(Edition::SchoolInterim1, Edition::SchoolInterim2));

} // namespace
