// The view's own face: made and taken down, the event filter every input
// passes, lookups and images; the pieces live beside it (ViewImpl.h).
#include "ViewImpl.h"

#include "Support.h"

#include "printing/Printer.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace forms::qt {

using namespace detail;

namespace {

// The view now alive, or null. The constructor sets it, the destructor clears it, and WithView
// makes a view of its own only while it is null.
View *g_current = nullptr;

// The mouse pointers the runtime's MousePointer numbers ask for.
struct CursorEntry {
    int pointer;
    Qt::CursorShape shape;
};
// A pointer number that is not listed here gets no override, so each widget shows its own cursor.
constexpr CursorEntry kCursors[] = {
    {1, Qt::ArrowCursor}, {2, Qt::CrossCursor},   {3, Qt::IBeamCursor},
    {11, Qt::WaitCursor}, {12, Qt::ForbiddenCursor}, {13, Qt::BusyCursor},
};

} // namespace

// ---- lookup ----

FormView *View::Impl::Find(const Form *f) const
{
    for (auto &fv : forms)
        if (fv->form == f)
            return fv.get();
    return nullptr;
}

// Goes by way of the control's form, so a control whose form has no view gives nullptr just as an
// unbuilt control does.
ControlView *View::Impl::Find(const Control *c) const
{
    if (FormView *fv = Find(&c->Parent())) {
        auto it = fv->byControl.find(c);
        return it == fv->byControl.end() ? nullptr : it->second;
    }
    return nullptr;
}

// Input often lands on an inner widget, such as a text edit's viewport or an editable combo's line
// edit. The walk goes up the parents to the nearest widget registered in `widgets`, and gives an
// empty Target when there is none.
Target View::Impl::Resolve(QWidget *w) const
{
    for (; w; w = w->parentWidget()) {
        auto it = widgets.find(w);
        if (it != widgets.end())
            return it.value();
        // Tested after the lookup, so a registered window still resolves. Without this stop a
        // popup, a window of its own with a parent widget, would resolve to whatever lies beneath
        // it.
        if (w->isWindow() || qobject_cast<QMenuBar *>(w))
            return {};
    }
    return {};
}

QRect View::Impl::Pixels(double l, double t, double w, double h) const { return ToPixels(l, t, w, h, tpp); }

// ---- images ----

QImage View::Impl::GrabWidget(QWidget *w) const
{
    if (!w)
        return {};
    // A widget not shown yet may still have its style and layout pending; both are settled first,
    // so that the image has the final sizes.
    w->ensurePolished();
    if (w->layout())
        w->layout()->activate();
    return w->grab().toImage();
}

void View::Impl::PrintFormImage(Form &form)
{
    FormView *fv = Find(&form);
    if (!fv)
        return;
    QImage img = GrabWidget(fv->client).convertToFormat(QImage::Format_RGBA8888);
    std::vector<std::uint8_t> rgba(size_t(img.width()) * size_t(img.height()) * 4);
    // Rows are packed without gaps, four bytes a pixel: in an image 100 pixels wide, row 2 starts
    // at byte 800.
    for (int y = 0; y < img.height(); ++y)
        std::copy_n(img.constScanLine(y), size_t(img.width()) * 4, rgba.begin() + std::ptrdiff_t(y) * img.width() * 4);
    // The printout is named by the form it shows.
    printing::Printer().DocumentName(form.Caption());
    printing::Printer().PrintForm(printing::Picture::FromRgba(img.width(), img.height(), std::move(rgba), tpp));
}

void View::Impl::SetPointer()
{
    // Qt keeps override cursors on a stack. The old one is popped before another is pushed, so
    // this view has at most one there and the destructor has one to restore.
    if (cursorOverridden) {
        QGuiApplication::restoreOverrideCursor();
        cursorOverridden = false;
    }
    int pointer = app.MousePointer();
    for (const auto &e : kCursors)
        if (e.pointer == pointer) {
            QGuiApplication::setOverrideCursor(QCursor(e.shape));
            cursorOverridden = true;
        }
}

// ---- View ------------------------------------------------------------------

View::View(ViewOptions options, Application &app) : d(std::make_unique<Impl>(this, app, std::move(options)))
{
    g_current = this;
    // A twip is 1/1440 inch: 96 dots per inch give 15 twips per pixel, 120 give 12.
    if (QScreen *s = QGuiApplication::primaryScreen())
        d->tpp = 1440.0 / s->logicalDotsPerInch();
    d->previousDialogs = app.GetDialogService();
    app.SetDialogService(this);
    app.SetDoEventsHandler([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    app.SetPrintFormHook([this](Form &f) { d->PrintFormImage(f); });

    Impl *impl = d.get();
    // The destructor disconnects these by position, so a signal added, removed or moved here needs
    // the same change there.
    d->appConns = {
        app.FormLoaded.Connect([impl](Form &f) { impl->Build(f); }),
        app.FormUnloaded.Connect([impl](Form &f) { impl->Destroy(f); }),
        app.FocusChanged.Connect([impl](Control *) { impl->SyncFocus(); }),
        app.ActiveFormChanged.Connect([impl](Form *) { impl->SyncActive(); }),
        app.RepaintRequested.Connect([impl](Form &f) {
            // At once, and nothing else: no queued input may run meanwhile. The
            // model asks at a human rate, however often a run refreshes.
            if (FormView *fv = impl->Find(&f); fv && fv->window && fv->window->isVisible()) {
                // Texts put off by DeferText go into their widgets first, or the repaint would
                // draw the old ones.
                impl->ApplyPendingTexts(*fv);
                fv->window->repaint();
            }
        }),
        app.MousePointerChanged.Connect([impl] { impl->SetPointer(); }),
        app.Beeped.Connect([] { QApplication::beep(); }),
    };
    // Forms loaded before this view existed sent it no FormLoaded, so they are built here. All are
    // built before the first is shown.
    for (Form *f : app.LoadedForms())
        d->Build(*f);
    for (Form *f : app.LoadedForms())
        if (f->VisibleFlag())
            if (FormView *fv = d->Find(f))
                d->ShowForm(*fv);
    // Installed last, so events sent while the forms above are built and shown do not reach
    // Filter.
    qApp->installEventFilter(this);
}

View::~View()
{
    // Removed first, so that the closing and resizing of widgets during the teardown is not taken
    // for the user's input.
    qApp->removeEventFilter(this);
    if (d->desktopClose)
        qApp->removeNativeEventFilter(d->desktopClose.get());
    Application &app = d->app;
    // The signals of the application, in the order connected.
    std::vector<int> ids = d->appConns;
    app.FormLoaded.Disconnect(ids[0]);
    app.FormUnloaded.Disconnect(ids[1]);
    app.FocusChanged.Disconnect(ids[2]);
    app.ActiveFormChanged.Disconnect(ids[3]);
    app.RepaintRequested.Disconnect(ids[4]);
    app.MousePointerChanged.Disconnect(ids[5]);
    app.Beeped.Disconnect(ids[6]);
    // Ends only because Destroy takes the form's entry out of `forms`. The signals are
    // disconnected by now, so nothing can build a form again meanwhile.
    while (!d->forms.empty()) {
        Form &f = *d->forms.back()->form;
        d->Destroy(f);
    }
    if (d->cursorOverridden)
        QGuiApplication::restoreOverrideCursor();
    // A dialog service set by someone else since then is left in place.
    if (app.GetDialogService() == this)
        app.SetDialogService(d->previousDialogs);
    app.SetDoEventsHandler({});
    // The hook holds `this` and must not outlive the view.
    app.SetPrintFormHook({});
    delete d->mainWindow.data();
    // Deletions queued with deleteLater are carried out now, since the event loop may not run
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (g_current == this)
        g_current = nullptr;
}

View *View::Current() { return g_current; }

bool View::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter sees every event of every object in the GUI thread. Only input, close,
    // drag and geometry events go on to Filter; painting, timers and the rest leave at once.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Resize:
    case QEvent::Move:
        break;
    default:
        return false;
    }
    // Qt delivers key and mouse events to the QWindow as well as to the widget. Skipping what is
    // not a widget avoids handling them twice and makes the cast below valid.
    if (!watched->isWidgetType())
        return false;
    return d->Filter(static_cast<QWidget *>(watched), event);
}

QMainWindow *View::MainWindow() const { return d->mainWindow; }
QMdiArea *View::MdiArea() const { return d->mdi; }

QWidget *View::WindowOf(const Form &form) const
{
    FormView *fv = d->Find(&form);
    return fv ? fv->window.data() : nullptr;
}

QWidget *View::ClientOf(const Form &form) const
{
    FormView *fv = d->Find(&form);
    return fv ? fv->client.data() : nullptr;
}

// Gives the widget FocusWidget picks for the control, which need not be the one registered for it.
QWidget *View::WidgetOf(const Control &control) const
{
    ControlView *cv = d->Find(&control);
    if (!cv)
        return nullptr;
    return d->FocusWidget(*cv);
}

QAction *View::ActionOf(const MenuItem &item) const
{
    FormView *fv = d->Find(&item.Owner());
    if (!fv)
        return nullptr;
    auto it = fv->actions.find(&item);
    return it == fv->actions.end() ? nullptr : it->second;
}

double View::TwipsPerPixel() const { return d->tpp; }

// A form without a view has no window, which gives a null image rather than an error.
QImage View::Grab(const Form &form) const { return d->GrabWidget(WindowOf(form)); }
QImage View::GrabClient(const Form &form) const { return d->GrabWidget(ClientOf(form)); }
QImage View::GrabMainWindow() const { return d->GrabWidget(d->mainWindow); }

namespace {
// Runs `grab` on the current view or on a temporary one, which builds and shows every visible
// loaded form and is destroyed on return, after the file is written. False means a null image or a
// failed save.
template <class F>
bool WithView(F grab, const std::string &path)
{
    std::optional<View> temporary;
    View *view = View::Current();
    if (!view)
        view = &temporary.emplace();
    QImage img = grab(*view);
    return !img.isNull() && img.save(ToQ(path), "PNG");
}
} // namespace

QFont FontOf(const FontInfo &font) { return ToQFont(font); }

bool SaveScreenshot(const Form &form, const std::string &path)
{
    // Tested before WithView, so that no temporary view is built for a form that cannot be shown.
    if (!form.IsLoaded())
        return false;
    return WithView([&](View &v) { return v.Grab(form); }, path);
}

bool SaveMainWindowScreenshot(const std::string &path)
{
    return WithView([](View &v) { return v.GrabMainWindow(); }, path);
}


} // namespace forms::qt
