#include "Program.h"

#include "core/Database.h"
#include "core/ProgramEdition.h"
#include "frmZivIduvezudu.h"

#include "forms/qt/View.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

using core::CloseDatabase;
using core::EditionSettings;
using core::ProgramEdition;
using core::SetProgramEdition;

namespace {

// Set while the toolkit starts: a fatal message then means it could not open
// the windowing system, which it ends on with an abort and its own words.
const char *gStartingProgram = nullptr;
// The toolkit's warnings while it starts, said once it has started: a start
// that fails is told in the program's words alone.
QStringList gStartWarnings;

void ToolkitStartFailed(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        gStartWarnings << qFormatLogMessage(type, context, message);
        return;
    }
    const char *display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "%s cannot start: it shows its windows on a graphical desktop, and it could not reach one "
                 "(%s%s).\n"
                 "Start it from the desktop's menu or a terminal of the desktop, or set DISPLAY to the desktop's "
                 "display.\n",
                 gStartingProgram, display && *display ? "DISPLAY is " : "DISPLAY is not set",
                 display && *display ? display : "");
    std::fflush(stderr);
    std::_Exit(3);
}

// The screenshot's run has nobody to answer: each message box takes the answer
// that does not go on and each modal window closes as it opens, both said on
// stdout, so the picture is taken whatever the start shows.
class UnattendedDialogs : public forms::DialogService {
public:
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        std::printf("message box not waited for: %s: %s\n", title.c_str(),
                    forms::MessageLines(prompt).front().c_str());
        return forms::AnswerThatStops(style);
    }
    void ShowModal(forms::Form &form) override
    {
        std::printf("window not waited for: %s\n", form.Caption().c_str());
        form.Hide();
    }
};

void Settle()
{
    // Let the window manager map and lay out the window before it is photographed.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The program's options, answered before the windowing system is reached (they
// need no display): a status to end with, or none to go on.
std::optional<int> AnsweredBeforeStart(const EditionSettings &settings, const std::string &usage, int argc,
                                       char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version") {
            std::printf("%s %s\n", settings.DeliverableName.c_str(), settings.Version.ToString().c_str());
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage.c_str(), stdout);
            return 0;
        }
        if (arg == "--screenshot") {
            ++i; // its file may be named like an option
            continue;
        }
        // The toolkit's own options (-platform, -display, -style ...) are its to
        // judge; those that take a value have it in the next argument.
        if (!arg.starts_with("-") || arg.starts_with("--")) {
            std::fputs(usage.c_str(), stderr);
            return 2;
        }
        static const std::set<std::string> kToolkitOptionsWithAValue = {
            "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowicon",
            "-qwindowtitle", "-display", "-geometry", "-style", "-stylesheet", "-session", "-name", "-title"};
        if (kToolkitOptionsWithAValue.count(arg))
            ++i;
    }
    return std::nullopt;
}

std::string UsageOf(const EditionSettings &settings)
{
    std::string dataSource = settings.DataSourceName;
    if (dataSource.starts_with("DSN="))
        dataSource.erase(0, 4);
    return "usage: " + settings.DeliverableName +
           " [--screenshot FILE] [--version] [--help]\n"
           "  --screenshot FILE  start up, write a picture of the main window as PNG, and end;\n"
           "                     no message box or window of the start is waited for\n"
           "  --version          print the program's name and version\n"
           "  --help             print this text\n"
           "The program opens the database that its data source " +
           dataSource + " names in the ODBC configuration (ODBCINI).\n";
}

// The toolkit started on the program's arguments (it takes its own out of
// them); a start that cannot reach the desktop ends the program in its words.
std::unique_ptr<QApplication> StartToolkit(const EditionSettings &settings, int &argc, char **argv)
{
    gStartingProgram = settings.DeliverableName.c_str();
    const QtMessageHandler toolkitsOwn = qInstallMessageHandler(ToolkitStartFailed);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(toolkitsOwn);
    gStartingProgram = nullptr;
    for (const QString &warning : std::as_const(gStartWarnings))
        std::fprintf(stderr, "%s\n", qPrintable(warning));
    QApplication::setApplicationName(QString::fromStdString(settings.DeliverableName));
    QApplication::setApplicationVersion(QString::fromStdString(settings.Version.ToString()));
    QApplication::setWindowIcon(QIcon(":/quarvel/icon.png"));
    return app;
}

// What is left once the toolkit took its options: the screenshot's file, or
// nothing; none when anything else is left.
std::optional<std::string> ScreenshotArgument(int argc, char **argv)
{
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--screenshot" && i + 1 < argc)
            screenshot = argv[++i];
        else
            return std::nullopt;
    }
    return screenshot;
}

// A log-out's, a shut-down's or a terminal's end signal ends the program
// without asking anything: nobody is there to answer. What is under way ends as
// after its Cancel, then the main window closes without the backup offer; the
// file is left whole, as a commit or a rollback left it. Watched while it lives.
class EndSignalWatch {
public:
    EndSignalWatch()
    {
        forms::App().SetEndAsked([] { return shell::EndSignal() != 0; });
        // The end goes on from the event loop until it is done: a box's caller
        // that no input started has nothing else to let it go on.
        endingGoesOn_.setInterval(100);
        QObject::connect(&endingGoesOn_, &QTimer::timeout, [] { EndNow(); });
        if (const int fd = shell::CatchEndSignals(); fd >= 0) {
            // Whatever holds the end up, the desktop's wait is not outrun.
            shell::EndLateAfter(4);
            ending_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(ending_.get(), &QSocketNotifier::activated, [fd, this] {
                shell::TakeEndSignals(fd);
                EndNow();
                endingGoesOn_.start();
            });
        }
    }

private:
    static void EndNow()
    {
        forms::App().EndWithoutAsking();
        if (!forms::Instance<frmZivIduvezudu>().IsLoaded())
            QCoreApplication::quit();
    }

    QTimer endingGoesOn_;
    std::unique_ptr<QSocketNotifier> ending_;
};

// The main window's life: loaded (the start), then the event loop, or the
// screenshot taken; the status the program ends with.
int RunMainWindow(QApplication &app, const EditionSettings &settings, const std::string &screenshot)
{
    forms::App().SetTitle(settings.WindowCaption);
    frmZivIduvezudu &main = forms::Instance<frmZivIduvezudu>();
    main.Load();
    if (shell::EndSignal() != 0) {
        // Asked to end while starting: the start has ended its work by now.
        forms::App().EndWithoutAsking();
        CloseDatabase();
        if (main.IsLoaded())
            main.Unload();
        return shell::EndSignalStatus(shell::EndSignal());
    }
    if (!main.IsLoaded())
        return 1; // start-up failed and said why

    int status = 0;
    if (!screenshot.empty()) {
        Settle();
        bool saved = forms::qt::SaveMainWindowScreenshot(screenshot);
        std::printf("%s: %s\n", saved ? "screenshot written" : "no screenshot", screenshot.c_str());
        std::printf("title: %s\n", main.Caption().c_str());
        // Ending here asks nothing: without the connection there is no backup offer.
        CloseDatabase();
        main.Unload();
        status = saved ? 0 : 1;
    } else {
        status = app.exec();
    }
    if (shell::EndSignal() != 0) {
        CloseDatabase();
        status = shell::EndSignalStatus(shell::EndSignal());
    }
    return status;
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
    const std::string usage = UsageOf(settings);
    if (const std::optional<int> answered = AnsweredBeforeStart(settings, usage, argc, argv))
        return *answered;

    const std::unique_ptr<QApplication> app = StartToolkit(settings, argc, argv);
    const std::optional<std::string> screenshot = ScreenshotArgument(argc, argv);
    if (!screenshot) {
        std::fputs(usage.c_str(), stderr);
        return 2;
    }

    int status = 0;
    {
        forms::qt::View view;
        static UnattendedDialogs unattended;
        if (!screenshot->empty())
            forms::App().SetDialogService(&unattended);
        EndSignalWatch endSignals;
        status = RunMainWindow(*app, settings, *screenshot);
    }
    forms::App().Reset();
    return status;
}
