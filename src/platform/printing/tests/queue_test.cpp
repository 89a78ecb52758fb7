// Jobs through a real print queue: a PDF queue of the system's print service,
// added for the test and removed after it (root only; CI runs it so).
#include "printing/Printer.h"
#include "printing/Recording.h"

#include "layout/PdfQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

using namespace printing;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::Inked;
using testsupport::PdfQueue;
using testsupport::Shell;

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "the print service is set up as root (CI runs the test as root)";
        queue_.emplace();
        ASSERT_EQ(queue_->Start(), "");
    }
    void TearDown() override
    {
        queue_.reset();
        InstallRecordingPrinters({{"Office Laser"}});
    }
    std::optional<PdfQueue> queue_;
};

// A queue whose own default is to scale every page to its printable area, as
// a desktop's printer settings set it, prints the program's page as it is: a
// frame drawn round the area the program is given lands on the sheet round the
// area the driver declares, and a page the program fitted lands where its fit
// put it, at the size the collector is told.
TEST_F(QueueTest, AQueueThatScalesByDefaultPrintsThePageAsItIs)
{
    struct Case {
        const char *setting;
    } cases[] = {
        {"print-scaling-default=fit"},
        {"fit-to-page-default=true"},
        {"print-scaling-default=fill"},
    };
    // A quarter inch at the sides, half an inch at the top and the bottom.
    constexpr double left = 18, top = 36, right = 18, bottom = 36;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(queue_->UseDriverArea("18 36 594 756")) << queue_->Said();
        ASSERT_EQ(Shell("lpadmin -p " + queue_->Name() + " -o " + c.setting).status, 0);
        PrinterObject *p = queue_->Printer();
        ASSERT_NE(p, nullptr);
        const auto since = fs::file_time_type::clock::now() - 2s;
        p->DocumentName("Frame");
        p->DrawWidth(4);
        p->Line(Point{0, 0}, Point{p->ScaleWidth(), p->ScaleHeight()}, B);
        p->FontName("ARIAL");
        p->FontSize(10);
        p->CurrentX(1000);
        p->CurrentY(1000);
        const std::string words = std::string("PRINTED AS IT IS ") + c.setting;
        p->Print(words);
        EXPECT_EQ(p->EndDoc(), "") << "the program's page lies inside: it is not fitted";
        const std::optional<fs::path> pdf = queue_->WaitForPdf(since, words);
        ASSERT_TRUE(pdf.has_value()) << "no PDF in " << queue_->Folder();
        const std::optional<Inked> ink = PdfQueue::InkOf(*pdf);
        ASSERT_TRUE(ink.has_value());
        ASSERT_NEAR(ink->width, 612, 1);
        constexpr double near = 1.5; // the frame's own width and a pixel
        EXPECT_NEAR(ink->left, left, near);
        EXPECT_NEAR(ink->top, top, near);
        EXPECT_NEAR(ink->width - ink->right, right, near);
        EXPECT_NEAR(ink->height - ink->bottom, bottom, near);
    }
}

} // namespace

namespace {

// A driver declaring its margins in fractions of a point: the program is
// given the area taken inward to whole points, and a frame drawn round it
// prints inside what the driver declares, at the whole points it was given.
TEST_F(QueueTest, MarginsInFractionsOfAPointPrintInsideTheDeclaredArea)
{
    ASSERT_TRUE(queue_->UseDriverArea("11.62 11.62 600.38 780.38")) << queue_->Said();
    PrinterObject *p = queue_->Printer();
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->ScaleWidth(), (612 - 2 * 12) * 20);
    EXPECT_DOUBLE_EQ(p->ScaleHeight(), (792 - 2 * 12) * 20);
    const auto since = fs::file_time_type::clock::now() - 2s;
    p->DocumentName("Fractions");
    p->Line(Point{0, 0}, Point{p->ScaleWidth(), p->ScaleHeight()}, B);
    p->CurrentX(1000);
    p->CurrentY(1000);
    p->Print("MARGINS IN FRACTIONS");
    (void)p->EndDoc();
    const std::optional<fs::path> pdf = queue_->WaitForPdf(since, "MARGINS IN FRACTIONS");
    ASSERT_TRUE(pdf.has_value()) << "no PDF in " << queue_->Folder();
    const std::optional<Inked> ink = PdfQueue::InkOf(*pdf);
    ASSERT_TRUE(ink.has_value());
    constexpr double pixel = 0.5;
    EXPECT_GE(ink->left, 11.62 - pixel);
    EXPECT_GE(ink->top, 11.62 - pixel);
    EXPECT_LE(ink->right, 612 - 11.62 + pixel);
    EXPECT_LE(ink->bottom, 792 - 11.62 + pixel);
    EXPECT_NEAR(ink->left, 12, 1);
    EXPECT_NEAR(ink->width - ink->right, 12, 1);
}

} // namespace
