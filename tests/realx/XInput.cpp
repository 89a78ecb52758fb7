#include "XInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

namespace realx {

bool WaitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

namespace {

// The tool runs while this process handles its events (the input it sends may
// open a message box, whose loop runs inside this one).
void RunTool(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForStarted(5000)) {
        ADD_FAILURE() << "xdotool did not start";
        return;
    }
    while (p.state() != QProcess::NotRunning)
        if (!p.waitForFinished(10))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << "xdotool " << args.join(' ').toStdString() << " failed";
}

} // namespace

XInput::XInput()
{
    timer_.setInterval(40);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

XInput::~XInput() { timer_.stop(); }

void XInput::Poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || box == answered_ || !box->isVisible())
        return;
    if (!box->isActiveWindow()) {
        box->activateWindow(); // the keys must reach it; the next round answers
        return;
    }
    answered_ = box;
    messages_.push_back(box->text().toStdString());
    // Started from inside the box's own loop; the box closes when the key arrives.
    timer_.stop();
    RunTool({QStringLiteral("key"), QStringLiteral("Return")});
    WaitUntil([box] { return QApplication::activeModalWidget() != box; }, 5000);
    answered_ = nullptr;
    timer_.start();
}

void XInput::Run(const QStringList &args)
{
    RunTool(args);
    Settle();
}

void XInput::Click(QWidget *widget, QPoint local)
{
    QPoint p = widget->mapToGlobal(local);
    Run({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
         QStringLiteral("1")});
}

void XInput::ClickCentre(QWidget *widget) { Click(widget, widget->rect().center()); }

void XInput::Keys(const QStringList &keys)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")};
    args += keys;
    Run(args);
}

void XInput::Type(const QString &text)
{
    Run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

} // namespace realx
