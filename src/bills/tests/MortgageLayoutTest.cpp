// The layout check over the mortgage-company error report: a short file, and the
// widest file the record can carry (the largest amount, bill numbers "A9999",
// payors and check numbers of wide letters, long unreadable lines, the
// installation's names at their stored lengths and an interim number), long enough that pages break.
#include "BillsFixture.h"

#include "bills/frmMortgageCompanies.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "MortgageLayoutCases.h"

#include "layout/LayoutCheck.h"
#include "layout/WidestData.h"
#include "printing/Recording.h"

#include <gtest/gtest.h>

#include <fstream>

using core::gcnWritable;

namespace {

using namespace forms;
using bills::testing::BillsTest;

class MortgageLayoutTest : public BillsTest {
protected:
    frmMortgageCompanies &form = Instance<frmMortgageCompanies>();

    void SetUp() override
    {
        Execute("Update TCMaster set Control = '100001' where BillNo = '    1'");
        form.Show();
    }
    void MakeWidest()
    {
        // The installation's names as long as the schema stores them.
        testsupport::WidenInstallationNames(gcnWritable);
        Execute("Update tbl_Twpboro set BTFlag = 'T'");
        Execute("Update tbl_District set IntNo = 99");
        form.Unload();
        form.Show();
    }
    const printing::Job &Run(const std::string &contents)
    {
        const std::string file = database.folder() + "/payments.txt";
        std::ofstream(file, std::ios::binary) << contents;
        form.txtFileName.SetText(file);
        dialogs.ExpectMessage({"Update Complete", "Update From Mortgage Companies", vbOKOnly});
        driver.Click(form.cmdAccept);
        EXPECT_EQ(printing::RecordedJobs().size(), 1u);
        return printing::RecordedJobs().back();
    }
};

TEST_F(MortgageLayoutTest, AShortReportIsClean)
{
    const printing::Job &job = Run("999999    1000014675CHK001FIRST BANK\r\n"
                                   "10000988888000001000CHK004FOURTH BANK\r\n"
                                   "NOT A RECORD\r\n");
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_LAYOUT_CLEAN(job);
    EXPECT_TRUE(bills::testing::PrintsItsMunicipality(job, gcnWritable));
}

TEST_F(MortgageLayoutTest, TheWidestRecordsOverSeveralPagesAreClean)
{
    MakeWidest();
    const printing::Job &job = Run(bills::testing::WidestMortgageFile());
    ASSERT_GE(job.pages.size(), 2u);
    EXPECT_LAYOUT_CLEAN(job, bills::testing::MortgageReportRules(gcnWritable));
    EXPECT_TRUE(bills::testing::PrintsItsMunicipality(job, gcnWritable));
    // Every page has its header.
    for (const printing::Page &page : job.pages)
        EXPECT_NE(page.FindText("Tax Collector Mortgage Company Error Report"), nullptr);
}

// A run stopped by a posting the database refuses ends its report with the
// reason, which may be as long as the database makes it.
TEST_F(MortgageLayoutTest, TheLineOfAStoppedRunStaysOnThePage)
{
    gcnWritable.ExecuteNative("CREATE TRIGGER refuse BEFORE INSERT ON TCReceipt BEGIN SELECT RAISE(ABORT, '" +
                              std::string(200, 'W') + "'); END");
    const std::string file = database.folder() + "/payments.txt";
    std::ofstream(file, std::ios::binary) << "10000988888000001000CHK004FOURTH BANK\r\n"
                                             "100001    1000014675CHK001FIRST BANK\r\n";
    form.txtFileName.SetText(file);
    dialogs.ExpectMessage({"The update stopped at bill 1: its payment could not be posted. The records before it "
                           "were posted; the error report lists the records refused before it.\r\n" +
                               std::string(200, 'W'),
                           "Update From Mortgage Companies", vbCritical});
    driver.Click(form.cmdAccept);
    ASSERT_EQ(printing::RecordedJobs().size(), 1u);
    const printing::Job &job = printing::RecordedJobs().back();
    // The database's reason is printed as it came, cut at the page's edge.
    EXPECT_LAYOUT_CLEAN(job, testsupport::LayoutRules{{},
                                                      {{"the database's reason cut at the page's edge",
                                                        "The update stopped at record 2 (bill 1): " +
                                                            std::string(200, 'W')}}});
    EXPECT_NE(job.pages.back().FindText("88888"), nullptr);
}

} // namespace
