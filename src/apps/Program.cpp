#include "Program.h"

#include "core/Database.h"
#include "core/ProgramEdition.h"
#include "frmZivIduvezudu.h"

#include "forms/qt/View.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QString>

#include <cstdio>
#include <string>

namespace {

void Settle()
{
    // Let the window manager map and lay out the window before it is photographed.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int RunProgram(const char *editionCode, int argc, char **argv)
{
    auto edition = EditionFromCode(editionCode);
    if (!edition) {
        std::fprintf(stderr, "unknown edition %s\n", editionCode);
        return 2;
    }
    SetProgramEdition(*edition);
    const EditionSettings &settings = ProgramEdition();
    // Answered before the windowing system is reached: it needs no display.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--version") {
            std::printf("%s %s\n", settings.DeliverableName.c_str(), settings.Version.ToString().c_str());
            return 0;
        }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(settings.DeliverableName));
    QApplication::setApplicationVersion(QString::fromStdString(settings.Version.ToString()));
    QApplication::setWindowIcon(QIcon(":/quarvel/icon.png"));

    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--screenshot FILE]\n", argv[0]);
            return 2;
        }
    }

    int status = 0;
    {
        forms::qt::View view;
        forms::App().SetTitle(settings.WindowCaption);
        frmZivIduvezudu &main = forms::Instance<frmZivIduvezudu>();
        main.Load();
        if (!main.IsLoaded())
            return 1; // start-up failed and said why

        if (!screenshot.empty()) {
            Settle();
            bool saved = forms::qt::SaveMainWindowScreenshot(screenshot);
            std::printf("%s: %s\n", saved ? "screenshot written" : "no screenshot", screenshot.c_str());
            std::printf("title: %s\n", main.Caption().c_str());
            // Ending here asks nothing: without the connection there is no backup offer.
            gcnDatabase.Close();
            main.Unload();
            status = saved ? 0 : 1;
        } else {
            status = app.exec();
        }
    }
    forms::App().Reset();
    return status;
}
