#include "printing/Recording.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    // Tests never need a display; a developer's shell may not have one set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // The run on a queue whose driver declares half an inch at the top and the
    // bottom of letter paper: every recording printer prints within it.
    if (const char *margins = std::getenv("QUARVEL_PRINTER_MARGINS"); margins && std::string(margins) == "wide")
        printing::DefaultRecordingMargins(printing::RecordingPrinter::Margins{360, 720, 360, 720});
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
