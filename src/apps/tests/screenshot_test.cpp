/*
 * Starts the program under a Qt view, saves its main window as a PNG and reads that file back, so
 * the logo is judged by the pixels written and the title by the live window.
 */
#include "ShellFixture.h"
#include "core/WritableDatabase.h"

#include "core/frmZendral.h"

#include "forms/qt/View.h"

#include <QImage>
#include <QMainWindow>

#include <filesystem>

using core::frmZendral;
using core::gcnWritable;
using core::gstrTaxYear;

using namespace forms;

namespace {

// Pixels of the logo's keystone blue.
int KeystonePixels(const QImage &image)
{
    int n = 0;
    // Steps by two both ways, so about a quarter of the pixels are tested and a count of 500
    // stands for some 2000 in the image.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            QColor c = image.pixelColor(x, y);
            // Each channel may be off by at most 11: red 0x1F is 31, so 20 to 42 passes.
            if (std::abs(c.red() - 0x1F) < 12 && std::abs(c.green() - 0x3A) < 12 && std::abs(c.blue() - 0x5F) < 12)
                ++n;
        }
    return n;
}

} // namespace

TEST_F(ShellTest, TheMainWindowShowsTheBackdropAndItsTitle)
{
    Database();
    std::string png = db_->folder() + "/main-window.png";
    {
        qt::View view;
        App().SetDialogService(&dialogs);
        frmZivIduvezudu &main = Start();
        ASSERT_TRUE(main.IsLoaded());
        ASSERT_TRUE(Instance<frmZendral>().IsLoaded());
        ASSERT_TRUE(qt::SaveMainWindowScreenshot(png));
        QImage image(QString::fromStdString(png));
        // Null when the PNG is absent or cannot be decoded.
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 1000);
        EXPECT_GT(KeystonePixels(image), 500) << "the logo is not on the backdrop";
        EXPECT_TRUE(view.MainWindow()->windowTitle().startsWith(QString::fromStdString(gstrTaxYear.str())));
        EXPECT_TRUE(view.MainWindow()->windowTitle().endsWith("Version 13.1.1"));
        CloseAnsweringNo(main);
    }
    // Closing the main window must also have closed the database.
    EXPECT_FALSE(gcnWritable.IsOpen());
}
