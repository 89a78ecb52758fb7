/*
 * Sends input through xdotool as a child process while this process goes on handling Qt events, so
 * the widgets under test react as the input arrives. Clicks, keys and typed text become argument
 * lists for Run, which waits for the tool and then settles. Beside them a timer polls for message
 * boxes, also from inside a box's own loop, and answers through the same tool. Closing a window
 * bypasses xdotool and sends an X client message over a separate connection.
 */
#include "XInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace realx {

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of 0. The limit is checked between rounds of events only; a handler that runs its own loop can
// outlast it.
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
    // Waits in slices of at most 10 ms with events handled between them. One long blocking wait
    // would keep the program from reacting to the input while the tool runs.
    while (p.state() != QProcess::NotRunning)
        if (!p.waitForFinished(10))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The exit code means something only after a normal exit, so a crash is tested for first.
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
    // Other modal windows fail the cast and are left to the test.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || box == answered_ || !box->isVisible())
        return;
    if (!box->isActiveWindow()) {
        box->activateWindow(); // the keys must reach it; the next round answers
        return;
    }
    answered_ = box;
    // The text is copied before the key is sent, as the box may be destroyed once it closes.
    messages_.push_back(box->text().toStdString());
    // Started from inside the box's own loop; the box closes when the key arrives.
    timer_.stop();
    RunTool({QStringLiteral("key"), QStringLiteral("Return")});
    // From here the box is compared by address only, never dereferenced.
    WaitUntil([box] { return QApplication::activeModalWidget() != box; }, 5000);
    // Cleared so that a later box at the same address is answered too.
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
    // xdotool moves the pointer in screen coordinates, not the widget's own.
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

bool SendWindowClose(unsigned long window)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error is asked for, and the object
    // released, in both cases.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = static_cast<xcb_window_t>(window);
    ev.type = atom("WM_PROTOCOLS");
    ev.data.data32[0] = atom("WM_DELETE_WINDOW");
    ev.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(c, 0, ev.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
    // A round trip: the server has sent the event on before this client goes.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

void XInput::CloseBox(QWidget *window)
{
    if (!SendWindowClose(static_cast<unsigned long>(window->window()->winId())))
        ADD_FAILURE() << "no connection to the X server";
    Settle();
}

} // namespace realx
