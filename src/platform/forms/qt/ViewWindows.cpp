// The main window and its workspace, each form's own window or child window,
// and the main form's menus, kept as the model has them.
#include "ViewImpl.h"

#include "Support.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <utility>

namespace forms::qt {

using namespace detail;

// ---- host window ----

void View::Impl::EnsureHost()
{
    // Callers may run this repeatedly: ShowHost and Build both do, so one main window serves the
    // main form and the child windows alike.
    if (mainWindow)
        return;
    mainWindow = new QMainWindow;
    mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    mdi = new QMdiArea(mainWindow);
    mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mainWindow->setCentralWidget(mdi);
    // Qt sends a null sub-window when none is active, and also signals while the view itself
    // rearranges windows; QtActivated drops both, so what gets through can be treated as the
    // user's choice.
    QObject::connect(mdi, &QMdiArea::subWindowActivated, q, [this](QMdiSubWindow *sub) { QtActivated(sub); });
}

void View::Impl::ShowHost()
{
    EnsureHost();
    if (mainWindow->isVisible())
        return;
    // A valid size from the options wins. Without one the offscreen platform gets 1280 by 1024,
    // and other platforms take the maximise branch below.
    QSize size = options.windowSize;
    if (!size.isValid() && QGuiApplication::platformName() == QLatin1String("offscreen"))
        size = QSize(1280, 1024);
    if (size.isValid()) {
        mainWindow->resize(size);
        mainWindow->show();
    } else {
        // Without a window manager a maximise request does nothing: take the
        // screen's working area first, then ask.
        if (QScreen *s = QGuiApplication::primaryScreen())
            mainWindow->setGeometry(s->availableGeometry());
        mainWindow->showMaximized();
    }
    mainWindow->activateWindow();
    // Layout changes normally wait for the event loop. Activating the layout now gives the
    // workspace its real size before UpdateClientArea measures it.
    if (mainWindow->layout())
        mainWindow->layout()->activate();
    UpdateClientArea();
    WatchDesktopClose();
}

// The main window's model has the real window's outer size and place, so
// forms centred on the main window land inside it.
void View::Impl::UpdateMainWindowGeometry()
{
    if (!mainWindow || !mainWindow->isVisible())
        return;
    for (auto &fv : forms)
        if (fv->isMain && fv->form->IsLoaded()) {
            QRect g = mainWindow->frameGeometry();
            Form &f = *fv->form;
            double l = g.x() * tpp, t = g.y() * tpp, w = g.width() * tpp, h = g.height() * tpp;
            // The model keeps the main window's size on the application
            // (what Width and Height of the main form answer), its place on the form.
            Depth depth(applying);
            // Each half is written only when it differs, so dragging the window without resizing
            // it leaves the application's size alone, and an unchanged window writes nothing to
            // the model.
            if (f.Left() != l || f.Top() != t)
                f.Move(l, t, w, h);
            if (app.MainWindowWidth() != w || app.MainWindowHeight() != h)
                app.SetMainWindowSize(w, h);
        }
}

// Runs after ShowHost and whenever Filter sees the main window or the workspace viewport move or
// resize. The order matters: the outer window first, then the backdrops that are cut to the
// workspace, then the client area that results.
void View::Impl::UpdateClientArea()
{
    UpdateMainWindowGeometry();
    if (!mdi || !mainWindow || !mainWindow->isVisible())
        return;
    // Only disabled child windows depend on the workspace size, through the bound in ApplyForm;
    // enabled ones keep the size the model gave them.
    for (auto &fv : forms)
        if (fv->sub && fv->form->IsLoaded() && !fv->form->EnabledFlag()) {
            Depth depth(applying);
            ApplyForm(*fv, Prop::Geometry);
        }
    // Measured last, because an oversized backdrop could bring up scroll bars, and those take room
    // from the viewport. With tpp at 15, a viewport 800 pixels wide reaches the model as 12000.
    QSize s = mdi->viewport()->size();
    if (app.ClientWidth() != s.width() * tpp || app.ClientHeight() != s.height() * tpp)
        app.SetClientArea(s.width() * tpp, s.height() * tpp);
}

// ---- forms ----

void View::Impl::Build(Form &form)
{
    // A second build would create a second window and a second subscription for the same form.
    if (Find(&form))
        return;
    // Held to the end of the method, so activation signals raised by adding a child window are not
    // mistaken for user input.
    Depth depth(applying);
    auto fv = std::make_unique<FormView>();
    fv->form = &form;
    if (form.IsMDIForm()) {
        EnsureHost();
        fv->isMain = true;
        // The main form owns no window of its own: it borrows the host, which is why Destroy hides
        // this window where it deletes the others.
        fv->window = mainWindow;
        fv->client = mdi->viewport();
        BuildMenus(*fv);
    } else if (form.IsMDIChild()) {
        EnsureHost();
        auto *surface = new Surface;
        fv->client = surface;
        fv->sub = new QMdiSubWindow(nullptr, SubWindowFlags(form));
        fv->sub->setAttribute(Qt::WA_DeleteOnClose, false);
        fv->sub->setWidget(surface);
        fv->sub->setOption(QMdiSubWindow::RubberBandMove, false);
        mdi->addSubWindow(fv->sub);
        // A new child stays hidden until a Visible change brings it to ShowForm.
        fv->sub->hide();
        fv->window = fv->sub;
    } else {
        // If no main window exists yet, the parent is null and the form stands alone; Qt::Window
        // makes it a separate window in either case.
        auto *surface = new Surface(mainWindow, Qt::Window);
        fv->client = surface;
        fv->window = surface;
    }
    Tame(fv->window);
    if (!fv->isMain)
        UseFormStyle(fv->window);
    fv->client->setFocusPolicy(Qt::NoFocus);
    // Window and client both lead to this form, with a null control to say that the form itself
    // was hit. Destroy has to remove these entries before the FormView goes.
    widgets.insert(fv->window, {fv.get(), nullptr});
    widgets.insert(fv->client, {fv.get(), nullptr});
    // The pointer is taken before the move empties fv. The FormView stays at the same address
    // inside its unique_ptr, so the handler below can keep the pointer until Destroy disconnects
    // it.
    FormView *raw = fv.get();
    forms.push_back(std::move(fv));
    for (Control *c : form.Controls())
        BuildControl(*raw, *c);
    raw->conn = form.Changed.Connect([this, raw](Form &, Prop p) { FormChanged(*raw, p); });
    // The subscription reports later changes only, so the present state is applied once by hand.
    // Enabled comes before Geometry because it may replace a child's window flags, and with them
    // its frame.
    for (Prop p : {Prop::Caption, Prop::Enabled, Prop::BackColor, Prop::Picture, Prop::Geometry})
        ApplyForm(*raw, p);
}

Qt::WindowFlags View::Impl::SubWindowFlags(const Form &form)
{
    // A child window that cannot be used (the logo backdrop) has no frame to grab.
    if (!form.EnabledFlag())
        return Qt::SubWindow | Qt::FramelessWindowHint;
    // CustomizeWindowHint drops Qt's default buttons, leaving a caption with a system menu and a
    // close box but no minimise or maximise.
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

void View::Impl::Destroy(Form &form)
{
    auto it = std::find_if(forms.begin(), forms.end(), [&](auto &fv) { return fv->form == &form; });
    if (it == forms.end())
        return;
    FormView &fv = **it;
    Depth depth(applying);
    // The handlers hold raw pointers into this FormView and its widgets, so each subscription is
    // cut before anything is released.
    form.Changed.Disconnect(fv.conn);
    for (auto &cv : fv.controls) {
        cv->control->Changed.Disconnect(cv->conn);
        if (auto *g = dynamic_cast<GridWidget *>(cv->widget.data()))
            g->Model()->Detach();
        // These remembered pointers are compared by address when the button is released. Left
        // behind, one could match a new control built at the same address and give it a click it
        // never had.
        if (mouseSelecting == cv.get())
            mouseSelecting = nullptr;
        if (pressed == cv->control)
            pressed = nullptr;
        if (listOnRelease == cv->control)
            listOnRelease = nullptr;
    }
    for (auto &[item, id] : fv.menuConns)
        item->Changed.Disconnect(id);
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
    for (auto w = widgets.begin(); w != widgets.end();)
        w = w.value().form == &fv ? widgets.erase(w) : std::next(w);
    // The host stays for a later main form, so it only loses its menus and is hidden.
    if (fv.isMain) {
        for (QAction *a : mainWindow->menuBar()->actions())
            mainWindow->menuBar()->removeAction(a);
        mainWindow->hide();
    } else if (fv.window) {
        // Deleted later: the form may have been unloaded from inside one of its
        // own widgets' events.
        fv.window->hide();
        if (fv.sub)
            mdi->removeSubWindow(fv.sub);
        fv.window->deleteLater();
    }
    // This frees the FormView, so fv must not be used from here on; form still refers to the
    // model's object.
    forms.erase(it);
    QuitModalLoops(form);
    // Quits only when no form is loaded, an event loop is running on this thread and no modal loop
    // is still on the stack.
    if (app.LoadedForms().empty() && QThread::currentThread()->loopLevel() > 0 && !modalLoopsRunning())
        QCoreApplication::quit(); // the program ends with its last form
}

void View::Impl::ShowForm(FormView &fv)
{
    Form &form = *fv.form;
    if (fv.isMain) {
        ShowHost();
        return;
    }
    if (fv.sub) {
        ShowHost();
        fv.sub->show();
        ApplyForm(fv, Prop::Geometry);
        LowerBackdrops();
        return;
    }
    // Qt applies a changed modality only when a window is next shown, so it is set before show().
    fv.window->setWindowModality(form.IsModal() ? Qt::ApplicationModal : Qt::NonModal);
    ApplyForm(fv, Prop::Geometry);
    fv.window->show();
    fv.window->raise();
    fv.window->activateWindow();
}

void View::Impl::HideForm(FormView &fv)
{
    if (fv.window && !fv.isMain)
        fv.window->hide();
    QuitModalLoops(*fv.form);
}

// Called after each step that can change the stacking, such as showing, raising or replacing
// window flags, so that a disabled child never covers a usable one.
void View::Impl::LowerBackdrops()
{
    for (auto &fv : forms)
        if (fv->sub && !fv->form->EnabledFlag())
            fv->sub->lower();
}

// Model to Qt: applying is held throughout, so the signals and events these calls set off are not
// sent back as input.
void View::Impl::FormChanged(FormView &fv, Prop p)
{
    Depth depth(applying);
    if (p == Prop::Visible) {
        if (fv.form->VisibleFlag())
            ShowForm(fv);
        else
            HideForm(fv);
        return;
    }
    if (p == Prop::ZOrder) {
        if (fv.sub && fv.form->EnabledFlag())
            fv.sub->raise();
        else if (!fv.sub && !fv.isMain && fv.window && fv.window->isVisible())
            fv.window->raise();
        LowerBackdrops();
        return;
    }
    if (p == Prop::Loaded)
        return; // the application's load and unload signals build and destroy
    ApplyForm(fv, p);
}

void View::Impl::ApplyForm(FormView &fv, Prop p)
{
    Form &form = *fv.form;
    if (!form.IsLoaded() || !fv.window)
        return;
    switch (p) {
    case Prop::Caption:
        fv.window->setWindowTitle(ToQ(form.Caption()));
        break;
    case Prop::Enabled:
        if (fv.isMain)
            break;
        fv.window->setEnabled(form.EnabledFlag());
        if (fv.sub) {
            bool backdrop = !form.EnabledFlag();
            // setWindowFlags hides the widget, so its visibility is noted first and restored
            // afterwards.
            bool shown = fv.sub->isVisible();
            fv.sub->setWindowFlags(SubWindowFlags(form));
            fv.sub->setAttribute(Qt::WA_TransparentForMouseEvents, backdrop);
            if (shown)
                fv.sub->show();
            LowerBackdrops();
        }
        break;
    // The workspace paints its own background brush, so the main form's colour goes to the
    // QMdiArea; other forms take it through their client's palette, which needs auto-fill to be
    // painted.
    case Prop::BackColor: {
        QColor c = ToQColor(form.BackColor(), fv.client->palette());
        if (fv.isMain) {
            mdi->setBackground(c);
            break;
        }
        QPalette pal = fv.client->palette();
        pal.setColor(QPalette::Window, c);
        fv.client->setPalette(pal);
        fv.client->setAutoFillBackground(true);
        break;
    }
    case Prop::Picture:
        // The main form's client is the workspace viewport, not a Surface, so the cast yields null
        // and no picture is set.
        if (auto *s = dynamic_cast<Surface *>(fv.client.data()))
            s->SetPicture(LoadPicture(form.Picture()));
        break;
    case Prop::Geometry: {
        if (fv.isMain)
            break;
        QRect r = Pixels(form.Left(), form.Top(), form.Width(), form.Height());
        // A 1600 by 1200 backdrop in a 1280 by 900 workspace becomes 1280 by 900, while an 800 by
        // 600 one keeps its size. The fixed size stops the user from resizing a child, and an
        // empty size is raised to one pixel each way.
        if (fv.sub) {
            // The backdrop is the client area's size as the program started;
            // it never makes the workspace scroll (an empty window shows no
            // scroll bars).
            if (!form.EnabledFlag())
                r.setSize(r.size().boundedTo(mdi->contentsRect().size()));
            // The model's size is the outer size, frame and caption included.
            fv.sub->setFixedSize(r.size().expandedTo(QSize(1, 1)));
            fv.sub->move(r.topLeft());
        } else {
            QSize frame = fv.window->isVisible() ? fv.window->frameGeometry().size() - fv.window->size() : QSize();
            fv.window->setFixedSize((r.size() - frame).expandedTo(QSize(1, 1)));
            fv.window->move(r.topLeft());
        }
        break;
    }
    default:
        break;
    }
}

// ---- menus ----

void View::Impl::BuildMenus(FormView &fv)
{
    QMenuBar *bar = mainWindow->menuBar();
    for (QAction *a : bar->actions())
        bar->removeAction(a);
    for (MenuItem *m : fv.form->Menus())
        bar->addAction(BuildMenuItem(fv, *m, bar));
}

QAction *View::Impl::BuildMenuItem(FormView &fv, MenuItem &item, QWidget *parent)
{
    auto *action = new QAction(parent);
    fv.actions[&item] = action;
    // An item with children becomes a submenu, built by recursion, and reports its click on
    // opening; only a leaf reports through triggered.
    if (!item.Items().empty()) {
        auto *menu = new QMenu(parent);
        for (MenuItem *child : item.Items())
            menu->addAction(BuildMenuItem(fv, *child, menu));
        action->setMenu(menu);
        // The runtime fires a menu's own Click as it drops down.
        QObject::connect(menu, &QMenu::aboutToShow, q, [this, &item] {
            if (item.Click && !applying)
                Forward(nullptr, [&] { app.MenuClick(item); });
        });
    } else {
        QObject::connect(action, &QAction::triggered, q, [this, &item] {
            if (!applying)
                Forward(nullptr, [&] { app.MenuClick(item); });
        });
    }
    ApplyMenu(item, *action);
    // The changed property is ignored and the whole item applied again. The connection is stored
    // with its item so that Destroy can end it before the action is deleted.
    fv.menuConns.emplace_back(&item, item.Changed.Connect([this, action](MenuItem &m, Prop) {
        Depth depth(applying);
        ApplyMenu(m, *action);
    }));
    return action;
}

void View::Impl::ApplyMenu(MenuItem &item, QAction &action)
{
    action.setSeparator(item.IsSeparator());
    if (!item.IsSeparator())
        action.setText(ToQ(item.Caption()));
    action.setEnabled(item.Enabled());
    action.setVisible(item.Visible());
    // An item becomes checkable the first time the model checks it and stays so; this has to come
    // before setChecked, which needs a checkable action.
    action.setCheckable(item.Checked() || action.isCheckable());
    action.setChecked(item.Checked());
}

} // namespace forms::qt
