#pragma once
// Real X input for the tests that run on an X server (Xvfb): the pointer and
// the keyboard driven with xdotool, which the server delivers as a person's
// input, while this process keeps handling its events. Message boxes, which
// run their own event loop, are answered from a timer that works inside it.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace realx {

// Runs the event loop until `done` holds or `ms` pass; whether it holds.
bool WaitUntil(const std::function<bool()> &done, int ms = 15000);
// Lets queued input arrive and be handled.
void Settle(int ms = 150);

// The close a window manager sends for a window's close box or a log-out, to
// any window of the X server by its id; false without a connection to it.
bool SendWindowClose(unsigned long window);

class XInput {
public:
    XInput();
    ~XInput();

    // xdotool with these arguments; returns when it has run and its input was handled.
    void Run(const QStringList &args);
    void Click(QWidget *widget, QPoint local);
    void ClickCentre(QWidget *widget);
    // Keys by their X names: "Tab", "alt+Down", "F4", "Return".
    void Keys(const QStringList &keys);
    void Type(const QString &text);
    // The close a window manager sends for a window's close box or Alt+F4 (the
    // tests run without one): WM_DELETE_WINDOW to the top-level window, from a
    // client of its own; returns once it was handled.
    void CloseBox(QWidget *window);

    // Every message box that opens is answered with Return (its default
    // button) and its text kept here, in order.
    const std::vector<std::string> &Messages() const { return messages_; }

private:
    void Poll();
    QTimer timer_;
    QWidget *answered_ = nullptr;
    std::vector<std::string> messages_;
};

} // namespace realx
