// The desktop's close of the main window (its close box, a log-out) while a
// message box or a modal window is up. Qt drops the close of a window a modal
// one blocks; the model keeps it and goes on with the exit as soon as it can,
// so here the window system's own request is caught before Qt drops it.
#include "ViewImpl.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>

#ifdef QUARVEL_XCB_CLOSE
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace forms::qt {

#ifdef QUARVEL_XCB_CLOSE
namespace {

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(QByteArray(name).size()), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class DesktopCloseFilter : public QAbstractNativeEventFilter {
public:
    DesktopCloseFilter(View *view, QMainWindow *main, xcb_connection_t *c)
        : view_(view), main_(main), protocols_(Atom(c, "WM_PROTOCOLS")), deleteWindow_(Atom(c, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || !main_ || !QApplication::activeModalWidget())
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        auto *client = reinterpret_cast<xcb_client_message_event_t *>(event);
        if (client->type != protocols_ || client->data.data32[0] != deleteWindow_ ||
            client->window != xcb_window_t(main_->winId()))
            return false;
        // Handed on from the event loop, not from inside the window system's
        // dispatch: the exit may show its own questions.
        QPointer<QMainWindow> main = main_;
        View *view = view_;
        QMetaObject::invokeMethod(
            qApp, [view, main] {
                if (main && View::Current() == view)
                    view->CloseMainWindow();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    View *view_;
    QPointer<QMainWindow> main_;
    xcb_atom_t protocols_, deleteWindow_;
};

} // namespace
#endif

void View::Impl::WatchDesktopClose()
{
#ifdef QUARVEL_XCB_CLOSE
    if (desktopClose || !mainWindow || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    desktopClose = std::make_unique<DesktopCloseFilter>(q, mainWindow.data(), x11->connection());
    qApp->installNativeEventFilter(desktopClose.get());
#endif
}

bool MapAgain(QWidget *window)
{
#ifdef QUARVEL_XCB_CLOSE
    if (!window || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    // Mapped again at the window system only: Qt still holds it shown, and a
    // dialog hidden and shown through Qt would end its own loop.
    xcb_map_window(x11->connection(), xcb_window_t(window->winId()));
    xcb_flush(x11->connection());
    return true;
#else
    (void)window;
    return false;
#endif
}

void View::CloseMainWindow()
{
    for (auto &fv : d->forms)
        if (fv->isMain && fv->form->IsLoaded()) {
            Form &main = *fv->form;
            d->Forward(nullptr, [&] { d->app.CloseBox(main); });
            return;
        }
}

} // namespace forms::qt
