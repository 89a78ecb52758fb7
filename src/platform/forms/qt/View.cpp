#include "View.h"

#include "Support.h"
#include "Widgets.h"

#include "forms/Forms.h"
#include "forms/Utf8.h"
#include "printing/Printer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>
#include <QThread>

#include <algorithm>
#include <utility>
#include <exception>
#include <optional>
#include <unordered_map>
#include <vector>

namespace forms::qt {

using namespace detail;

namespace {

View *g_current = nullptr;

struct Depth {
    explicit Depth(int &n) : n(n) { ++n; }
    ~Depth() { --n; }
    int &n;
};

// A message box that, like the desktop's, cannot be escaped or closed when it
// has no Cancel button and more than one answer (Yes/No, Abort/Retry/Ignore).
class MessageBox : public QMessageBox {
public:
    MessageBox(Icon icon, const QString &title, const QString &text, bool escapable, QWidget *parent)
        : QMessageBox(icon, title, text, NoButton, parent), escapable_(escapable) {}

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape && !escapable_)
            return;
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (!escapable_) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

private:
    bool escapable_;
};

struct AnswerButton {
    int answer;
    QMessageBox::StandardButton button;
};
constexpr AnswerButton kAnswerButtons[] = {
    {vbOK, QMessageBox::Ok},       {vbCancel, QMessageBox::Cancel}, {vbAbort, QMessageBox::Abort},
    {vbRetry, QMessageBox::Retry}, {vbIgnore, QMessageBox::Ignore}, {vbYes, QMessageBox::Yes},
    {vbNo, QMessageBox::No},
};

struct IconEntry {
    int icon;
    QMessageBox::Icon qt;
};
constexpr IconEntry kIcons[] = {
    {vbCritical, QMessageBox::Critical},
    {vbQuestion, QMessageBox::Question},
    {vbExclamation, QMessageBox::Warning},
    {vbInformation, QMessageBox::Information},
};

struct NavEntry {
    int key;
    NavKey nav;
};
constexpr NavEntry kNavKeys[] = {
    {Qt::Key_Left, NavKey::Left}, {Qt::Key_Right, NavKey::Right}, {Qt::Key_Home, NavKey::Home},
    {Qt::Key_End, NavKey::End},   {Qt::Key_Up, NavKey::Up},       {Qt::Key_Down, NavKey::Down},
    {Qt::Key_Delete, NavKey::Delete},
};

// The mouse pointers the runtime's MousePointer numbers ask for.
struct CursorEntry {
    int pointer;
    Qt::CursorShape shape;
};
constexpr CursorEntry kCursors[] = {
    {1, Qt::ArrowCursor}, {2, Qt::CrossCursor},   {3, Qt::IBeamCursor},
    {11, Qt::WaitCursor}, {12, Qt::ForbiddenCursor}, {13, Qt::BusyCursor},
};

// Pictures the desktop draws itself, by name: the arrows of the search buttons.
struct StandardPicture {
    const char *name;
    QStyle::StandardPixmap icon;
};
constexpr StandardPicture kStandardPictures[] = {
    {"arrow-left", QStyle::SP_ArrowLeft},
    {"arrow-right", QStyle::SP_ArrowRight},
};

int ShiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The letter or digit of an Alt+key, upper-cased; 0 for other keys.
char AccessChar(const QKeyEvent *e)
{
    int k = e->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return char(k);
    return 0;
}

bool IsControlKind(const Control &c, std::initializer_list<ControlKind> kinds)
{
    return std::find(kinds.begin(), kinds.end(), c.Kind()) != kinds.end();
}

// Every widget of the view refuses focus by click, Tab and wheel (the model
// moves the focus), offers no context menu, takes no drops and no input method.
void Tame(QWidget *w)
{
    QList<QWidget *> all = w->findChildren<QWidget *>();
    all.prepend(w);
    for (QWidget *x : all) {
        x->setFocusPolicy(Qt::NoFocus);
        x->setContextMenuPolicy(Qt::PreventContextMenu);
        x->setAcceptDrops(false);
        x->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
}

// The widget and all it holds drawn in the forms' style (a style set on a
// widget does not pass to its children).
void UseFormStyle(QWidget *w)
{
    QList<QWidget *> all = w->findChildren<QWidget *>();
    all.prepend(w);
    for (QWidget *x : all)
        if (x->style() != FormStyle())
            x->setStyle(FormStyle());
}

} // namespace

// ---- what renders what -----------------------------------------------------

struct ControlView {
    Control *control = nullptr;
    QPointer<QWidget> widget; // the control's outer widget
    int conn = 0;
    bool pushing = false;     // a selection made with the mouse is being handed to the model
    bool textPending = false; // a disabled box's text waits for the form's next drawing
};

struct FormView {
    Form *form = nullptr;
    bool isMain = false;
    QPointer<QWidget> window;
    QPointer<QWidget> client;
    QMdiSubWindow *sub = nullptr;
    int conn = 0;
    std::vector<std::unique_ptr<ControlView>> controls;
    std::unordered_map<const Control *, ControlView *> byControl;
    std::vector<std::pair<MenuItem *, int>> menuConns;
    std::unordered_map<const MenuItem *, QAction *> actions;
};

struct Target {
    FormView *form = nullptr;
    ControlView *control = nullptr;
};

struct View::Impl {
    bool textFlushQueued = false;
    View *q;
    Application &app;
    ViewOptions options;
    double tpp = 15;
    std::vector<std::unique_ptr<FormView>> forms;
    QPointer<QMainWindow> mainWindow;
    QMdiArea *mdi = nullptr;
    QHash<const QObject *, Target> widgets;
    std::vector<int> appConns;
    int applying = 0;   // inside a model notification: Qt's side effects are not input
    int inputDepth = 0; // inside an input handed to the model
    std::vector<std::pair<Form *, QEventLoop *>> modalLoops;
    Control *pressed = nullptr;           // the control a mouse press went to
    Control *listOnRelease = nullptr;     // a combo whose list a press has dropped down
    struct {
        TextBox *box = nullptr;
        int anchor = 0, caret = 0;
    } selecting; // a selection made with Shift and the arrows
    ControlView *mouseSelecting = nullptr; // a text box the user selects in with the mouse
    QPointer<QWidget> boxWithFocus;        // the text box widget that last took the focus
    bool cursorOverridden = false;
    DialogService *previousDialogs = nullptr;

    Impl(View *q, Application &app, ViewOptions options) : q(q), app(app), options(std::move(options)) {}

    // ---- lookup ----
    FormView *Find(const Form *f) const
    {
        for (auto &fv : forms)
            if (fv->form == f)
                return fv.get();
        return nullptr;
    }
    ControlView *Find(const Control *c) const
    {
        if (FormView *fv = Find(&c->Parent())) {
            auto it = fv->byControl.find(c);
            return it == fv->byControl.end() ? nullptr : it->second;
        }
        return nullptr;
    }
    Target Resolve(QWidget *w) const
    {
        for (; w; w = w->parentWidget()) {
            auto it = widgets.find(w);
            if (it != widgets.end())
                return it.value();
            if (w->isWindow() || qobject_cast<QMenuBar *>(w))
                return {};
        }
        return {};
    }
    QRect Pixels(double l, double t, double w, double h) const { return ToPixels(l, t, w, h, tpp); }

    QPixmap LoadPicture(const std::string &name) const
    {
        if (name.empty())
            return {};
        QImage img = options.loadPicture ? options.loadPicture(name) : QImage(ToQ(name));
        if (img.isNull())
            for (const auto &e : kStandardPictures)
                if (name == e.name)
                    return QApplication::style()->standardIcon(e.icon).pixmap(16, 16);
        return QPixmap::fromImage(img);
    }

    // ---- host window ----
    void EnsureHost()
    {
        if (mainWindow)
            return;
        mainWindow = new QMainWindow;
        mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
        mdi = new QMdiArea(mainWindow);
        mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        mainWindow->setCentralWidget(mdi);
        QObject::connect(mdi, &QMdiArea::subWindowActivated, q, [this](QMdiSubWindow *sub) { QtActivated(sub); });
    }

    void ShowHost()
    {
        EnsureHost();
        if (mainWindow->isVisible())
            return;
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
        if (mainWindow->layout())
            mainWindow->layout()->activate();
        UpdateClientArea();
    }

    // The main window's model has the real window's outer size and place, so
    // forms centred on the main window land inside it.
    void UpdateMainWindowGeometry()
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
                if (f.Left() != l || f.Top() != t)
                    f.Move(l, t, w, h);
                if (app.MainWindowWidth() != w || app.MainWindowHeight() != h)
                    app.SetMainWindowSize(w, h);
            }
    }

    void UpdateClientArea()
    {
        UpdateMainWindowGeometry();
        if (!mdi || !mainWindow || !mainWindow->isVisible())
            return;
        for (auto &fv : forms)
            if (fv->sub && fv->form->IsLoaded() && !fv->form->EnabledFlag()) {
                Depth depth(applying);
                ApplyForm(*fv, Prop::Geometry);
            }
        QSize s = mdi->viewport()->size();
        if (app.ClientWidth() != s.width() * tpp || app.ClientHeight() != s.height() * tpp)
            app.SetClientArea(s.width() * tpp, s.height() * tpp);
    }

    // ---- forms ----
    void Build(Form &form)
    {
        if (Find(&form))
            return;
        Depth depth(applying);
        auto fv = std::make_unique<FormView>();
        fv->form = &form;
        if (form.IsMDIForm()) {
            EnsureHost();
            fv->isMain = true;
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
            fv->sub->hide();
            fv->window = fv->sub;
        } else {
            auto *surface = new Surface(mainWindow, Qt::Window);
            fv->client = surface;
            fv->window = surface;
        }
        Tame(fv->window);
        if (!fv->isMain)
            UseFormStyle(fv->window);
        fv->client->setFocusPolicy(Qt::NoFocus);
        widgets.insert(fv->window, {fv.get(), nullptr});
        widgets.insert(fv->client, {fv.get(), nullptr});
        FormView *raw = fv.get();
        forms.push_back(std::move(fv));
        for (Control *c : form.Controls())
            BuildControl(*raw, *c);
        raw->conn = form.Changed.Connect([this, raw](Form &, Prop p) { FormChanged(*raw, p); });
        for (Prop p : {Prop::Caption, Prop::Enabled, Prop::BackColor, Prop::Picture, Prop::Geometry})
            ApplyForm(*raw, p);
    }

    static Qt::WindowFlags SubWindowFlags(const Form &form)
    {
        // A child window that cannot be used (the logo backdrop) has no frame to grab.
        if (!form.EnabledFlag())
            return Qt::SubWindow | Qt::FramelessWindowHint;
        return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    }

    void Destroy(Form &form)
    {
        auto it = std::find_if(forms.begin(), forms.end(), [&](auto &fv) { return fv->form == &form; });
        if (it == forms.end())
            return;
        FormView &fv = **it;
        Depth depth(applying);
        form.Changed.Disconnect(fv.conn);
        for (auto &cv : fv.controls) {
            cv->control->Changed.Disconnect(cv->conn);
            if (auto *g = dynamic_cast<GridWidget *>(cv->widget.data()))
                g->Model()->Detach();
            if (mouseSelecting == cv.get())
                mouseSelecting = nullptr;
            if (pressed == cv->control)
                pressed = nullptr;
            if (listOnRelease == cv->control)
                listOnRelease = nullptr;
        }
        for (auto &[item, id] : fv.menuConns)
            item->Changed.Disconnect(id);
        for (auto w = widgets.begin(); w != widgets.end();)
            w = w.value().form == &fv ? widgets.erase(w) : std::next(w);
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
        forms.erase(it);
        QuitModalLoops(form);
        if (app.LoadedForms().empty() && QThread::currentThread()->loopLevel() > 0 && !modalLoopsRunning())
            QCoreApplication::quit(); // the program ends with its last form
    }

    bool modalLoopsRunning() const { return !modalLoops.empty(); }

    void QuitModalLoops(const Form &form)
    {
        for (auto &[f, loop] : modalLoops)
            if (f == &form)
                loop->quit();
    }

    void ShowForm(FormView &fv)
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
        fv.window->setWindowModality(form.IsModal() ? Qt::ApplicationModal : Qt::NonModal);
        ApplyForm(fv, Prop::Geometry);
        fv.window->show();
        fv.window->raise();
        fv.window->activateWindow();
    }

    void HideForm(FormView &fv)
    {
        if (fv.window && !fv.isMain)
            fv.window->hide();
        QuitModalLoops(*fv.form);
    }

    void LowerBackdrops()
    {
        for (auto &fv : forms)
            if (fv->sub && !fv->form->EnabledFlag())
                fv->sub->lower();
    }

    void FormChanged(FormView &fv, Prop p)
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

    void ApplyForm(FormView &fv, Prop p)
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
                bool shown = fv.sub->isVisible();
                fv.sub->setWindowFlags(SubWindowFlags(form));
                fv.sub->setAttribute(Qt::WA_TransparentForMouseEvents, backdrop);
                if (shown)
                    fv.sub->show();
                LowerBackdrops();
            }
            break;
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
            if (auto *s = dynamic_cast<Surface *>(fv.client.data()))
                s->SetPicture(LoadPicture(form.Picture()));
            break;
        case Prop::Geometry: {
            if (fv.isMain)
                break;
            QRect r = Pixels(form.Left(), form.Top(), form.Width(), form.Height());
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
    void BuildMenus(FormView &fv)
    {
        QMenuBar *bar = mainWindow->menuBar();
        for (QAction *a : bar->actions())
            bar->removeAction(a);
        for (MenuItem *m : fv.form->Menus())
            bar->addAction(BuildMenuItem(fv, *m, bar));
    }

    QAction *BuildMenuItem(FormView &fv, MenuItem &item, QWidget *parent)
    {
        auto *action = new QAction(parent);
        fv.actions[&item] = action;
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
        fv.menuConns.emplace_back(&item, item.Changed.Connect([this, action](MenuItem &m, Prop) {
            Depth depth(applying);
            ApplyMenu(m, *action);
        }));
        return action;
    }

    static void ApplyMenu(MenuItem &item, QAction &action)
    {
        action.setSeparator(item.IsSeparator());
        if (!item.IsSeparator())
            action.setText(ToQ(item.Caption()));
        action.setEnabled(item.Enabled());
        action.setVisible(item.Visible());
        action.setCheckable(item.Checked() || action.isCheckable());
        action.setChecked(item.Checked());
    }

    // ---- controls ----
    QWidget *Parent(FormView &fv, Control &c)
    {
        if (Frame *frame = c.Container())
            if (ControlView *cv = fv.byControl[frame])
                return cv->widget;
        return fv.client;
    }

    void BuildControl(FormView &fv, Control &c)
    {
        auto cv = std::make_unique<ControlView>();
        cv->control = &c;
        QWidget *parent = Parent(fv, c);
        QWidget *w = nullptr;
        ControlView *raw = cv.get();
        switch (c.Kind()) {
        case ControlKind::TextBox:
            if (static_cast<TextBox &>(c).MultiLine()) {
                auto *e = new QPlainTextEdit(parent);
                e->setUndoRedoEnabled(false);
                e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                QObject::connect(e, &QPlainTextEdit::cursorPositionChanged, q, [this, raw] { PushSelection(*raw); });
                QObject::connect(e, &QPlainTextEdit::selectionChanged, q, [this, raw] { PushSelection(*raw); });
                w = e;
            } else {
                auto *e = new QLineEdit(parent);
                e->setMaxLength(32767);
                QObject::connect(e, &QLineEdit::cursorPositionChanged, q, [this, raw] { PushSelection(*raw); });
                QObject::connect(e, &QLineEdit::selectionChanged, q, [this, raw] { PushSelection(*raw); });
                w = e;
            }
            break;
        case ControlKind::Label: {
            auto *l = new QLabel(parent);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true); // labels wrap within their width
            l->setAutoFillBackground(true);
            w = l;
            break;
        }
        case ControlKind::CommandButton: {
            auto *b = new Button(parent);
            b->setAutoDefault(false);
            w = b;
            break;
        }
        case ControlKind::ComboBox:
        case ControlKind::DriveListBox: {
            auto *cb = new QComboBox(parent);
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->view(); // its list's window made now, to be drawn in the forms' style too
            QObject::connect(cb, &QComboBox::activated, q, [this, raw](int index) { Chosen(*raw, index); });
            w = cb;
            break;
        }
        case ControlKind::CheckBox: {
            auto *b = new QCheckBox(parent);
            b->setTristate(true);
            b->setAutoFillBackground(true);
            w = b;
            break;
        }
        case ControlKind::OptionButton: {
            auto *b = new QRadioButton(parent);
            b->setAutoExclusive(false); // the model keeps the group
            b->setAutoFillBackground(true);
            w = b;
            break;
        }
        case ControlKind::Frame: {
            auto *g = new QGroupBox(parent);
            g->setAutoFillBackground(true);
            w = g;
            break;
        }
        case ControlKind::Image:
            w = new ImageWidget(parent);
            break;
        case ControlKind::DataGrid:
            w = new GridWidget(static_cast<DataGrid &>(c), parent);
            break;
        case ControlKind::DirListBox:
        case ControlKind::FileListBox: {
            auto *l = new QListWidget(parent);
            l->setSelectionMode(QAbstractItemView::SingleSelection);
            l->setEditTriggers(QAbstractItemView::NoEditTriggers);
            w = l;
            break;
        }
        }
        cv->widget = w;
        // The runtime draws labels on the form itself, beneath every other
        // control: a caption's empty part never hides the box beside it.
        if (c.Kind() == ControlKind::Label)
            w->lower();
        Tame(w);
        UseFormStyle(w);
        widgets.insert(w, {&fv, raw});
        fv.byControl[&c] = raw;
        fv.controls.push_back(std::move(cv));
        ApplyAll(*raw);
        raw->conn = c.Changed.Connect([this, raw](Control &, Prop p) {
            Depth depth(applying);
            Apply(*raw, p);
        });
    }

    void ApplyAll(ControlView &cv)
    {
        for (Prop p : {Prop::Style, Prop::Font, Prop::BackColor, Prop::ForeColor, Prop::Caption, Prop::List,
                       Prop::Text, Prop::ListIndex, Prop::Value, Prop::Alignment, Prop::Locked, Prop::BorderStyle,
                       Prop::WordWrap, Prop::Default, Prop::Picture, Prop::ToolTipText, Prop::Columns, Prop::Rows,
                       Prop::CurrentRow, Prop::Path, Prop::Selection, Prop::Enabled, Prop::Geometry, Prop::Visible})
            Apply(cv, p);
    }

    void SetColours(QWidget *w, QPalette::ColorRole backRole, QPalette::ColorRole foreRole, const Control &c)
    {
        QPalette pal = w->palette();
        QColor back = ToQColor(c.BackColor(), QApplication::palette(w));
        QColor fore = TextColour(c.ForeColor(), c.BackColor(), QApplication::palette(w));
        pal.setColor(backRole, back);
        // A disabled control keeps the desktop's grey text.
        pal.setColor(QPalette::Active, foreRole, fore);
        pal.setColor(QPalette::Inactive, foreRole, fore);
        // A label of its own enabled keeps its colour inside a disabled frame, as
        // the runtime draws it: the captions of the amounts stay readable.
        if (c.Kind() == ControlKind::Label && c.EnabledFlag())
            pal.setColor(QPalette::Disabled, foreRole, fore);
        if (c.Kind() == ControlKind::TextBox || c.Kind() == ControlKind::ComboBox) {
            // The collector reads amounts, states and land uses in disabled
            // display boxes: their back stays the box's own (a list-only combo's
            // face too) and their grey text far enough from it to read.
            pal.setColor(QPalette::Disabled, backRole, back);
            if (c.Kind() == ControlKind::ComboBox)
                pal.setColor(QPalette::Disabled, QPalette::Button, back);
            pal.setColor(QPalette::Disabled, foreRole, DisabledTextColour(fore, back));
        }
        w->setPalette(pal);
    }

    void Apply(ControlView &cv, Prop p)
    {
        Control &c = *cv.control;
        QWidget *w = cv.widget;
        if (!w || !c.Parent().IsLoaded())
            return;
        switch (p) {
        case Prop::Enabled:
            if (cv.textPending)
                ApplyPendingText(cv);
            w->setEnabled(c.EnabledFlag());
            if (c.Kind() == ControlKind::Label)
                ApplyColours(cv);
            return;
        case Prop::Visible:
            w->setVisible(c.VisibleFlag());
            return;
        case Prop::Geometry:
            w->setGeometry(Pixels(c.Left(), c.Top(), c.Width(), c.Height()));
            RewrapCaption(cv);
            if (auto *g = dynamic_cast<GridWidget *>(w))
                g->SizeColumns(static_cast<DataGrid &>(c), tpp);
            return;
        case Prop::ToolTipText:
            w->setToolTip(ToQ(c.ToolTipText()));
            return;
        case Prop::Font:
            w->setFont(ToQFont(c.Font()));
            if (auto *g = dynamic_cast<GridWidget *>(w)) {
                g->Table()->verticalHeader()->setDefaultSectionSize(QFontMetrics(w->font()).height() + 4);
                g->SizeColumns(static_cast<DataGrid &>(c), tpp);
            }
            RewrapCaption(cv);
            return;
        case Prop::BackColor:
        case Prop::ForeColor:
            ApplyColours(cv);
            return;
        default:
            break;
        }
        switch (c.Kind()) {
        case ControlKind::TextBox: ApplyTextBox(cv, p); break;
        case ControlKind::Label: ApplyLabel(cv, p); break;
        case ControlKind::CommandButton: ApplyButton(cv, p); break;
        case ControlKind::ComboBox: ApplyCombo(cv, p); break;
        case ControlKind::CheckBox: ApplyCheck(cv, p); break;
        case ControlKind::OptionButton: ApplyOption(cv, p); break;
        case ControlKind::Frame: ApplyFrame(cv, p); break;
        case ControlKind::Image: ApplyImage(cv, p); break;
        case ControlKind::DataGrid: ApplyGrid(cv, p); break;
        case ControlKind::DriveListBox:
        case ControlKind::DirListBox:
        case ControlKind::FileListBox: ApplyFileList(cv, p); break;
        }
    }

    // A button's, check box's or option button's caption, broken into the lines
    // its control's width holds (the size and the font decide).
    void RewrapCaption(ControlView &cv)
    {
        if (IsControlKind(*cv.control, {ControlKind::CommandButton, ControlKind::CheckBox, ControlKind::OptionButton}))
            Apply(cv, Prop::Caption);
    }
    static QString Wrapped(const Control &c, QAbstractButton *b, const std::string &caption)
    {
        return WrapCaption(ToQ(caption), b->fontMetrics(), CaptionRoom(c.Kind(), b->size(), b->style()));
    }

    void ApplyColours(ControlView &cv)
    {
        Control &c = *cv.control;
        QWidget *w = cv.widget;
        switch (c.Kind()) {
        case ControlKind::CommandButton:
            SetColours(w, QPalette::Button, QPalette::ButtonText, c);
            break;
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::Image:
            SetColours(w, QPalette::Window, QPalette::WindowText, c);
            break;
        case ControlKind::DataGrid:
            SetColours(static_cast<GridWidget *>(w)->Table(), QPalette::Base, QPalette::Text, c);
            break;
        default:
            SetColours(w, QPalette::Base, QPalette::Text, c);
            break;
        }
    }

    // The widget a text box's text lives in, either kind.
    static void SetDisplayedText(QWidget *w, const QString &text)
    {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->text() != text)
                e->setText(text);
        } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
            if (e->toPlainText() != text)
                e->setPlainText(text);
        }
    }

    void ApplyTextBox(ControlView &cv, Prop p)
    {
        auto &box = static_cast<TextBox &>(*cv.control);
        QWidget *w = cv.widget;
        auto *line = qobject_cast<QLineEdit *>(w);
        auto *plain = qobject_cast<QPlainTextEdit *>(w);
        switch (p) {
        case Prop::MultiLine:
            if (box.MultiLine() != (plain != nullptr))
                Rebuild(cv);
            break;
        case Prop::Text:
            // A disabled box on show (a run's progress box, set for every row),
            // and any box while a long run holds the input, shows its latest
            // text when the form is next drawn: laying out the widget's text for
            // every row would cost more than the row.
            if ((!box.EnabledFlag() || app.CurrentRun()) && w->isVisible()) {
                DeferText(cv);
                break;
            }
            cv.textPending = false;
            SetDisplayedText(w, DisplayText(box.Text(), plain != nullptr));
            ApplyTextBox(cv, Prop::Selection);
            break;
        case Prop::Selection: {
            if (cv.pushing)
                break; // the widget already shows what the user selected
            if (cv.textPending)
                break; // set with the text when it is drawn
            std::string text = box.Text();
            int a = DisplayIndex(text, box.SelStart(), plain != nullptr);
            int b = DisplayIndex(text, box.SelStart() + box.SelLength(), plain != nullptr);
            // Only the box with the focus shows its selection: the keys go
            // there, and nowhere else is text seen as about to be typed over.
            if (app.Focused() != &box)
                b = a;
            if (line) {
                if (b > a)
                    line->setSelection(a, b - a);
                else
                    line->setCursorPosition(a);
            } else if (plain) {
                QTextCursor cur(plain->document());
                cur.setPosition(std::min(a, plain->document()->characterCount() - 1));
                cur.setPosition(std::min(b, plain->document()->characterCount() - 1), QTextCursor::KeepAnchor);
                plain->setTextCursor(cur);
            }
            break;
        }
        case Prop::Alignment:
            if (line)
                line->setAlignment(ToQAlignment(box.Alignment()) | Qt::AlignVCenter);
            else if (plain)
                for (QTextBlock b = plain->document()->begin(); b.isValid(); b = b.next()) {
                    QTextCursor cur(b);
                    QTextBlockFormat f = cur.blockFormat();
                    f.setAlignment(ToQAlignment(box.Alignment()));
                    cur.setBlockFormat(f);
                }
            break;
        case Prop::Locked:
            if (line)
                line->setReadOnly(box.Locked());
            else if (plain)
                plain->setReadOnly(box.Locked());
            break;
        default:
            break;
        }
    }

    void DeferText(ControlView &cv)
    {
        cv.textPending = true;
        if (std::exchange(textFlushQueued, true))
            return;
        // Drawn as soon as the event loop runs, if no repaint asks first.
        QTimer::singleShot(0, q, [this] {
            textFlushQueued = false;
            for (auto &fv : forms)
                ApplyPendingTexts(*fv);
        });
    }
    void ApplyPendingText(ControlView &cv)
    {
        cv.textPending = false;
        auto &box = static_cast<TextBox &>(*cv.control);
        if (QWidget *w = cv.widget) {
            SetDisplayedText(w, DisplayText(box.Text(), qobject_cast<QPlainTextEdit *>(w) != nullptr));
            ApplyTextBox(cv, Prop::Selection);
        }
    }
    void ApplyPendingTexts(FormView &fv)
    {
        Depth depth(applying);
        for (auto &cv : fv.controls)
            if (cv->textPending)
                ApplyPendingText(*cv);
    }

    // A widget that cannot change its kind in place: build it again.
    void Rebuild(ControlView &cv)
    {
        FormView *fv = Find(&cv.control->Parent());
        if (!fv)
            return;
        Control &c = *cv.control;
        c.Changed.Disconnect(cv.conn);
        widgets.remove(cv.widget.data());
        QPointer<QWidget> old = cv.widget;
        auto it = std::find_if(fv->controls.begin(), fv->controls.end(), [&](auto &p) { return p.get() == &cv; });
        std::unique_ptr<ControlView> keep = std::move(*it);
        fv->controls.erase(it);
        fv->byControl.erase(&c);
        BuildControl(*fv, c);
        if (old) {
            old->hide();
            old->deleteLater();
        }
        // `keep` goes now; signals of the old widget can no longer reach it.
        if (old)
            QObject::disconnect(old, nullptr, q, nullptr);
        if (app.Focused() == &c)
            SyncFocus();
    }

    void ApplyLabel(ControlView &cv, Prop p)
    {
        auto &label = static_cast<Label &>(*cv.control);
        auto *l = static_cast<QLabel *>(cv.widget.data());
        switch (p) {
        case Prop::Caption:
            l->setText(BreakLines(FromQ(PlainCaption(label.Caption()))));
            break;
        case Prop::Alignment:
            l->setAlignment(ToQAlignment(label.Alignment()) | Qt::AlignTop);
            break;
        case Prop::BorderStyle:
            l->setFrameStyle(label.BorderStyle() == BorderStyle::FixedSingle ? QFrame::Panel | QFrame::Sunken
                                                                            : QFrame::NoFrame);
            break;
        default:
            break;
        }
    }

    void ApplyButton(ControlView &cv, Prop p)
    {
        auto &button = static_cast<CommandButton &>(*cv.control);
        auto *b = static_cast<QPushButton *>(cv.widget.data());
        switch (p) {
        case Prop::Caption:
            b->setText(Wrapped(button, b, button.Caption()));
            b->setShortcut(QKeySequence()); // the model handles access keys
            break;
        case Prop::Default:
            b->setDefault(button.DefaultFlag());
            break;
        case Prop::Picture:
        case Prop::Style: {
            QPixmap pic = button.Style() == ButtonStyle::Graphical ? LoadPicture(button.Picture()) : QPixmap();
            b->setIcon(pic.isNull() ? QIcon() : QIcon(pic));
            if (!pic.isNull())
                b->setIconSize(pic.size().boundedTo(b->size()));
            break;
        }
        default:
            break;
        }
    }

    void ApplyCombo(ControlView &cv, Prop p)
    {
        auto &combo = static_cast<ComboBox &>(*cv.control);
        auto *cb = static_cast<QComboBox *>(cv.widget.data());
        QSignalBlocker block(cb);
        switch (p) {
        case Prop::Style: {
            bool editable = combo.Style() == ComboStyle::DropdownCombo;
            if (cb->isEditable() != editable) {
                cb->setEditable(editable);
                Tame(cb);
                UseFormStyle(cb);
                if (cb->lineEdit())
                    cb->lineEdit()->setMaxLength(32767);
            }
            ApplyCombo(cv, Prop::Text);
            break;
        }
        case Prop::List: {
            QStringList items;
            for (int i = 0; i < combo.ListCount(); ++i)
                items << ToQ(combo.List(i));
            cb->clear();
            cb->addItems(items);
            ApplyCombo(cv, Prop::Text);
            break;
        }
        case Prop::Text:
        case Prop::ListIndex:
            cb->setCurrentIndex(combo.ListIndex());
            if (cb->isEditable() && cb->currentText() != ToQ(combo.Text()))
                cb->setEditText(ToQ(combo.Text()));
            break;
        default:
            break;
        }
    }

    void ApplyCheck(ControlView &cv, Prop p)
    {
        auto &check = static_cast<CheckBox &>(*cv.control);
        auto *b = static_cast<QCheckBox *>(cv.widget.data());
        if (p == Prop::Caption) {
            b->setText(Wrapped(check, b, check.Caption()));
            b->setShortcut(QKeySequence());
        } else if (p == Prop::Value) {
            int v = check.Value();
            b->setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
        }
    }

    void ApplyOption(ControlView &cv, Prop p)
    {
        auto &option = static_cast<OptionButton &>(*cv.control);
        auto *b = static_cast<QRadioButton *>(cv.widget.data());
        if (p == Prop::Caption) {
            b->setText(Wrapped(option, b, option.Caption()));
            b->setShortcut(QKeySequence());
        } else if (p == Prop::Value) {
            b->setChecked(option.ValueFlag());
        }
    }

    void ApplyFrame(ControlView &cv, Prop p)
    {
        auto &frame = static_cast<Frame &>(*cv.control);
        auto *g = static_cast<QGroupBox *>(cv.widget.data());
        if (p != Prop::Caption && p != Prop::BorderStyle)
            return;
        // Without a border a frame shows neither its line nor its caption. The
        // caption is shown without the "&", so Qt grabs no shortcut for it.
        bool border = frame.BorderStyle() != BorderStyle::None;
        g->setFlat(!border);
        g->setTitle(border ? PlainCaption(frame.Caption()) : QString());
        if (!border)
            g->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
        else
            g->setStyleSheet(QString());
    }

    void ApplyImage(ControlView &cv, Prop p)
    {
        auto &image = static_cast<Image &>(*cv.control);
        auto *w = static_cast<ImageWidget *>(cv.widget.data());
        if (p == Prop::Picture || p == Prop::Style)
            w->SetPicture(LoadPicture(image.Picture()), image.Stretch());
        else if (p == Prop::BorderStyle)
            w->setFrameStyle(image.BorderStyle() == BorderStyle::FixedSingle ? QFrame::Box | QFrame::Plain
                                                                            : QFrame::NoFrame);
    }

    void ApplyGrid(ControlView &cv, Prop p)
    {
        auto &grid = static_cast<DataGrid &>(*cv.control);
        auto *g = static_cast<GridWidget *>(cv.widget.data());
        switch (p) {
        case Prop::Caption:
            g->CaptionBar()->setText(ToQ(grid.Caption()));
            g->CaptionBar()->setVisible(!grid.Caption().empty());
            break;
        case Prop::Columns:
        case Prop::Rows:
            g->Model()->Reload();
            // A column at least as wide as its caption (a cut heading, "Addr",
            // says nothing), all of them inside the grid.
            g->SizeColumns(grid, tpp);
            // Newly bound rows: the current row (a search's find) heads the
            // grid, the rows after it below; the last rows fill the grid up to it.
            ShowCurrentRow(grid, *g, QAbstractItemView::PositionAtTop);
            break;
        case Prop::CurrentRow:
            ShowCurrentRow(grid, *g, QAbstractItemView::EnsureVisible);
            break;
        default:
            break;
        }
    }

    // Selects the grid's current row and scrolls it whole into view.
    void ShowCurrentRow(const DataGrid &grid, GridWidget &g, QAbstractItemView::ScrollHint hint)
    {
        QTableView *t = g.Table();
        int row = grid.CurrentRow();
        QItemSelectionModel *sel = t->selectionModel();
        QSignalBlocker block(sel);
        if (row < 0 || row >= grid.RowCount()) {
            sel->clear();
            return;
        }
        QModelIndex index = g.Model()->index(row, 0);
        sel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        t->viewport()->update();
        // The scroll range follows the rows only once the table has laid them out.
        t->doItemsLayout();
        t->scrollTo(index, hint);
    }

    void ApplyFileList(ControlView &cv, Prop p)
    {
        Control &c = *cv.control;
        if (p != Prop::List && p != Prop::Path && p != Prop::ListIndex && p != Prop::Text)
            return;
        if (c.Kind() == ControlKind::DriveListBox) {
            auto &drives = static_cast<DriveListBox &>(c);
            auto *cb = static_cast<QComboBox *>(cv.widget.data());
            QSignalBlocker block(cb);
            QStringList items;
            for (int i = 0; i < drives.ListCount(); ++i)
                items << ToQ(drives.List(i));
            cb->clear();
            cb->addItems(items);
            cb->setCurrentIndex(drives.ListIndex());
            return;
        }
        auto *l = static_cast<QListWidget *>(cv.widget.data());
        QSignalBlocker block(l);
        l->clear();
        int selected = -1;
        if (c.Kind() == ControlKind::DirListBox) {
            auto &dirs = static_cast<DirListBox &>(c);
            // The open folder heads the list; its subfolders follow.
            auto *head = new QListWidgetItem(ToQ(dirs.Path()), l);
            QFont bold = l->font();
            bold.setBold(true);
            head->setFont(bold);
            head->setFlags(Qt::ItemIsEnabled);
            for (int i = 0; i < dirs.ListCount(); ++i) {
                std::string path = dirs.List(i);
                auto slash = path.find_last_of('/');
                new QListWidgetItem(QStringLiteral("  ") + ToQ(slash == std::string::npos ? path : path.substr(slash + 1)), l);
            }
            selected = dirs.ListIndex() >= 0 ? dirs.ListIndex() + 1 : -1;
        } else {
            auto &files = static_cast<FileListBox &>(c);
            for (int i = 0; i < files.ListCount(); ++i)
                new QListWidgetItem(ToQ(files.List(i)), l);
            selected = files.ListIndex();
        }
        l->setCurrentRow(selected);
    }

    // ---- model to Qt after input ----
    QWidget *FocusWidget(ControlView &cv) const
    {
        if (auto *g = dynamic_cast<GridWidget *>(cv.widget.data()))
            return g->Table();
        return cv.widget;
    }

    // The box the focus has left shows no selection: only where the keys go
    // is text seen as about to be typed over.
    void HideSelectionOfBoxLeft(QWidget *now)
    {
        QWidget *left = boxWithFocus.data();
        boxWithFocus = qobject_cast<QLineEdit *>(now) || qobject_cast<QPlainTextEdit *>(now) ? now : nullptr;
        if (!left || left == now)
            return;
        if (auto *e = qobject_cast<QLineEdit *>(left); e && e->hasSelectedText())
            e->deselect();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(left); p && p->textCursor().hasSelection()) {
            QTextCursor cur = p->textCursor();
            cur.clearSelection();
            p->setTextCursor(cur);
        }
    }

    void SyncFocus()
    {
        Depth depth(applying);
        if (Control *c = app.Focused()) {
            if (ControlView *cv = Find(c); cv && cv->widget) {
                QWidget *w = FocusWidget(*cv);
                HideSelectionOfBoxLeft(w);
                // Styles draw the focus (a button's focus frame) only in a
                // window that has seen the keyboard move it; the model moves
                // it by keys and by code alike, so it is always shown.
                w->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
                if (!w->hasFocus()) {
                    w->setFocus(Qt::OtherFocusReason);
                    // The box shows its selection again (Qt drops it when the focus leaves).
                    if (c->Kind() == ControlKind::TextBox)
                        Apply(*cv, Prop::Selection);
                }
                // Again once the workspace has laid out a form just shown or moved.
                ScrollIntoView(w);
                QTimer::singleShot(0, q, [this, p = QPointer<QWidget>(w)] {
                    if (p && p->hasFocus())
                        ScrollIntoView(p);
                });
            }
            return;
        }
        HideSelectionOfBoxLeft(nullptr);
        // Nobody has the focus: the active form's client takes the keys, so that
        // Enter and Esc still reach its default and cancel buttons.
        if (FormView *fv = Find(app.ActiveForm()); fv && fv->client && fv->client->isEnabled())
            fv->client->setFocus(Qt::OtherFocusReason);
    }

    // A child form taller or wider than the workspace (a small screen, a large
    // scale) makes it scroll: the workspace scrolls by the least that brings the
    // control with the focus into view, its top left first where it is larger.
    void ScrollIntoView(QWidget *w)
    {
        if (!mdi || !w->isVisible() || !mdi->viewport()->isAncestorOf(w))
            return;
        constexpr int kMargin = 4; // the box's frame and a little of what surrounds it
        const QRect r = QRect(w->mapTo(mdi->viewport(), QPoint(0, 0)), w->size()).adjusted(-kMargin, -kMargin, kMargin, kMargin);
        const QRect area = mdi->viewport()->rect();
        auto scroll = [](QScrollBar *bar, int low, int high, int size) {
            const int by = low < 0 || high - low > size ? low : high > size ? high - size : 0;
            if (by != 0)
                bar->setValue(bar->value() + by);
        };
        scroll(mdi->verticalScrollBar(), r.top(), r.bottom() + 1, area.height());
        scroll(mdi->horizontalScrollBar(), r.left(), r.right() + 1, area.width());
    }

    void SyncActive()
    {
        Depth depth(applying);
        FormView *fv = Find(app.ActiveForm());
        if (fv && fv->sub) {
            if (mdi->activeSubWindow() != fv->sub && fv->sub->isVisible())
                mdi->setActiveSubWindow(fv->sub);
        } else if (mdi && mdi->activeSubWindow()) {
            FormView *qtActive = nullptr;
            for (auto &f : forms)
                if (f->sub == mdi->activeSubWindow())
                    qtActive = f.get();
            if (qtActive && !qtActive->form->EnabledFlag())
                mdi->setActiveSubWindow(nullptr);
        }
        LowerBackdrops();
        // Qt's activation may have moved the focus inside the window.
        SyncFocus();
    }

    void SyncAfterInput(Control *target)
    {
        SyncActive();
        SyncFocus();
        // A widget may show something the model refused (a click on a locked
        // combo's list, a tick the model did not take): show the model again.
        if (target)
            if (ControlView *cv = Find(target)) {
                Depth depth(applying);
                // Not the list: the user cannot change it, and building it anew
                // would close a list that is open.
                for (Prop p : {Prop::Text, Prop::ListIndex, Prop::Value, Prop::Selection, Prop::CurrentRow})
                    Apply(*cv, p);
            }
    }

    // Every input goes through here: the model runs, then Qt shows its state.
    template <class F>
    void Forward(Control *target, F &&input)
    {
        {
            Depth depth(inputDepth);
            try {
                input();
            } catch (const std::exception &e) {
                // An error no handler caught: say so and carry on, nothing is lost.
                app.MessageBox(std::string("Run-time error: ") + e.what(), vbCritical, {});
            }
        }
        if (inputDepth == 0)
            SyncAfterInput(target);
    }

    // ---- Qt to model ----
    void QtActivated(QMdiSubWindow *sub)
    {
        if (applying || inputDepth || !sub)
            return;
        FormView *fv = nullptr;
        for (auto &f : forms)
            if (f->sub == sub)
                fv = f.get();
        if (!fv)
            return;
        if (!fv->form->EnabledFlag()) {
            SyncActive();
            return;
        }
        Forward(nullptr, [&] { app.ActivateRequest(*fv->form); });
    }

    void PushSelection(ControlView &cv)
    {
        if (applying || mouseSelecting != &cv || !cv.widget)
            return;
        auto &box = static_cast<TextBox &>(*cv.control);
        if (app.Focused() != &box)
            return;
        std::string text = box.Text();
        int a = 0, b = 0;
        bool multi = false;
        if (auto *e = qobject_cast<QLineEdit *>(cv.widget.data())) {
            a = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            b = e->hasSelectedText() ? e->selectionEnd() : a;
        } else if (auto *e = qobject_cast<QPlainTextEdit *>(cv.widget.data())) {
            QTextCursor cur = e->textCursor();
            a = cur.selectionStart();
            b = cur.selectionEnd();
            multi = true;
        }
        int start = ModelIndex(text, a, multi), end = ModelIndex(text, b, multi);
        if (start == box.SelStart() && end - start == box.SelLength())
            return;
        cv.pushing = true;
        box.SetSelStart(start);
        box.SetSelLength(end - start);
        cv.pushing = false;
    }

    void Chosen(ControlView &cv, int index)
    {
        if (applying)
            return;
        Control *c = cv.control;
        if (c->Kind() == ControlKind::DriveListBox)
            Forward(c, [&] { app.SelectDrive(static_cast<DriveListBox &>(*c), index); });
        else
            Forward(c, [&] { app.PickComboItem(static_cast<ComboBox &>(*c), index); });
    }

    bool ClaimsAccessKey(char k) const
    {
        // A running job takes every Alt+letter: its cancel button's stops it,
        // and no other (a menu's) opens anything meanwhile.
        if (app.CurrentRun())
            return k != 0;
        Form *form = app.ActiveForm();
        if (!form || !app.AcceptsInput(*form))
            return false;
        for (Control *c : form->Controls())
            if (c->AccessKey() == k && c->IsUsable())
                return true;
        return false;
    }

    // Ctrl+F4 closes the active child window, as in any multiple-document window.
    static bool ClosesChildKey(const QKeyEvent *e)
    {
        return e->key() == Qt::Key_F4 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    }
    bool CloseActiveChild()
    {
        Form *form = app.ActiveForm();
        if (!form || !form->IsMDIChild())
            return false;
        Forward(nullptr, [&] { app.CloseBox(*form); });
        return true;
    }

    // F10, or Alt pressed and let go alone, opens the menu bar at its first
    // menu, so the menus stay reachable while a form's buttons hold the
    // menus' letters.
    bool OpenMenuBar()
    {
        if (!mainWindow || !mainWindow->isVisible() || app.ModalForm())
            return false;
        QMenuBar *bar = mainWindow->menuBar();
        for (QAction *a : bar->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                mainWindow->activateWindow();
                bar->setActiveAction(a);
                return true;
            }
        return false;
    }
    bool altAlone = false; // Alt is down and no other key came since

    static bool HandledKey(const QKeyEvent *e)
    {
        int k = e->key();
        auto m = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (m == Qt::ControlModifier)
            return k >= Qt::Key_A && k <= Qt::Key_Z; // clipboard keys and control characters
        if (m != Qt::NoModifier)
            return false;
        return true;
    }

    void Copy()
    {
        if (auto *box = dynamic_cast<TextBox *>(app.Focused()); box && box->SelLength() > 0)
            QGuiApplication::clipboard()->setText(ToQ(box->SelText()));
    }

    void Key(QKeyEvent *e)
    {
        int k = e->key();
        auto mods = e->modifiers() & ~Qt::KeypadModifier;
        bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
        Control *target = app.Focused();
        Forward(target, [&] {
            if (k == Qt::Key_Backtab || (k == Qt::Key_Tab && shift)) {
                app.Tab(true);
            } else if (k == Qt::Key_Tab) {
                app.Tab(false);
            } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                app.KeyPress(vbKeyReturn);
            } else if (k == Qt::Key_Escape) {
                app.KeyPress(vbKeyEscape);
            } else if (k == Qt::Key_Backspace) {
                app.KeyPress(vbKeyBack);
            } else if ((ctrl && k == Qt::Key_V) || (shift && k == Qt::Key_Insert)) {
                app.Paste(FromQ(QGuiApplication::clipboard()->text()));
            } else if ((ctrl && k == Qt::Key_C) || (ctrl && k == Qt::Key_Insert)) {
                Copy();
            } else if ((ctrl && k == Qt::Key_X) || (shift && k == Qt::Key_Delete)) {
                auto *box = dynamic_cast<TextBox *>(target);
                if (box && box->SelLength() > 0 && !box->Locked()) {
                    Copy();
                    app.Nav(NavKey::Delete);
                }
            } else if (ctrl && k == Qt::Key_A && dynamic_cast<TextBox *>(target)) {
                app.SelectAll();
            } else if (ctrl && k >= Qt::Key_A && k <= Qt::Key_Z) {
                app.KeyPress(k - Qt::Key_A + 1); // the control character, as the runtime passes it
            } else if (GridKey(target, k)) {
            } else if (auto nav = std::find_if(std::begin(kNavKeys), std::end(kNavKeys), [k](auto &n) { return n.key == k; });
                       nav != std::end(kNavKeys)) {
                auto *box = dynamic_cast<TextBox *>(target);
                if (shift && box && app.AcceptsInput(*box) && nav->nav != NavKey::Delete)
                    ExtendSelection(*box, nav->nav);
                else
                    app.Nav(nav->nav);
            } else {
                for (char32_t cp : e->text().toUcs4())
                    if (cp >= 32 && cp != 127)
                        app.KeyPress(int(cp));
            }
        });
    }

    // Shift with an arrow, Home or End selects from the caret, locked box or not
    // (a locked box's text can be selected and copied). The fixed end is kept here.
    void ExtendSelection(TextBox &box, NavKey key)
    {
        int start = box.SelStart(), length = box.SelLength();
        bool continues = selecting.box == &box && std::min(selecting.anchor, selecting.caret) == start &&
                         std::abs(selecting.caret - selecting.anchor) == length;
        if (!continues)
            selecting = {&box, start, start + length};
        int len = utf8::Length(box.Text());
        int &caret = selecting.caret;
        switch (key) {
        case NavKey::Left: caret = std::max(0, caret - 1); break;
        case NavKey::Right: caret = std::min(len, caret + 1); break;
        case NavKey::Home: caret = 0; break;
        case NavKey::End: caret = len; break;
        default: return; // one line: Up and Down select nothing
        }
        box.SetSelStart(std::min(selecting.anchor, caret));
        box.SetSelLength(std::abs(caret - selecting.anchor));
    }

    // The grid's row moves with the keys; the model has no key input for grids,
    // so the row is set as the grid's current row.
    bool GridKey(Control *target, int k)
    {
        auto *grid = dynamic_cast<DataGrid *>(target);
        if (!grid || !app.AcceptsInput(*grid) || grid->RowCount() == 0)
            return false;
        int page = 10;
        if (ControlView *cv = Find(grid))
            if (auto *g = dynamic_cast<GridWidget *>(cv->widget.data()))
                page = std::max(1, g->Table()->viewport()->height() / std::max(1, g->Table()->verticalHeader()->defaultSectionSize()) - 1);
        int row = grid->CurrentRow(), last = grid->RowCount() - 1;
        switch (k) {
        case Qt::Key_Up: row = std::max(0, row - 1); break;
        case Qt::Key_Down: row = std::min(last, row < 0 ? 0 : row + 1); break;
        case Qt::Key_PageUp: row = std::max(0, row - page); break;
        case Qt::Key_PageDown: row = std::min(last, std::max(0, row) + page); break;
        default: return false;
        }
        grid->SetCurrentRow(row);
        return true;
    }

    bool KeyEvent(Target t, QEvent *event)
    {
        if (event->type() == QEvent::InputMethod) {
            auto *im = static_cast<QInputMethodEvent *>(event);
            Forward(app.Focused(), [&] {
                for (char32_t cp : im->commitString().toUcs4())
                    if (cp >= 32)
                        app.KeyPress(int(cp));
            });
            return true;
        }
        auto *e = static_cast<QKeyEvent *>(event);
        auto mods = e->modifiers() & ~Qt::KeypadModifier;
        if (event->type() == QEvent::KeyRelease) {
            bool open = e->key() == Qt::Key_Alt && altAlone && !e->isAutoRepeat();
            altAlone = false;
            return open && OpenMenuBar();
        }
        // Any other key (a menu's Alt+letter reaches the menu bar as a shortcut
        // and never as a key press) makes Alt no longer alone.
        if (e->key() != Qt::Key_Alt)
            altAlone = false;
        else if (event->type() == QEvent::KeyPress && !e->isAutoRepeat())
            altAlone = !(mods & ~Qt::AltModifier);
        if (ClosesChildKey(e) || (e->key() == Qt::Key_F10 && mods == Qt::NoModifier)) {
            if (event->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            if (e->key() == Qt::Key_F10)
                OpenMenuBar();
            else
                CloseActiveChild();
            return true;
        }
        if (Control *focused = app.Focused(); focused && OpensListKey(e) &&
            IsControlKind(*focused, {ControlKind::ComboBox, ControlKind::DriveListBox})) {
            if (event->type() == QEvent::ShortcutOverride)
                e->accept();
            else
                OpenList(*focused);
            return true;
        }
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) {
            char k = AccessChar(e);
            bool claimed = k && ClaimsAccessKey(k);
            if (event->type() == QEvent::ShortcutOverride) {
                if (!claimed)
                    return false; // the menu bar's access keys
                e->accept();
                return true;
            }
            if (claimed)
                Forward(nullptr, [&] { app.AccessKey(k); });
            return true;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            if (!HandledKey(e))
                return false;
            e->accept();
            return true;
        }
        (void)t;
        if (!HandledKey(e) && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab)
            return true; // other keys edit nothing
        Key(e);
        return true;
    }

    static bool WholeTextSelected(TextBox &box)
    {
        const int length = utf8::Length(box.Text());
        return length > 0 && box.SelStart() == 0 && box.SelLength() == length;
    }

    bool MouseEvent(Target t, QWidget *w, QEvent *event)
    {
        auto *e = static_cast<QMouseEvent *>(event);
        QEvent::Type type = event->type();
        FormView &fv = *t.form;
        if (!t.control) {
            if (w != fv.client.data() || fv.isMain) {
                // A press on a child's caption or frame activates it (Qt would do
                // that through the focus, which the view keeps to itself), then
                // Qt moves the window or works its close box.
                if (fv.sub && w == fv.sub && type == QEvent::MouseButtonPress && e->button() == Qt::LeftButton &&
                    app.ActiveForm() != fv.form && fv.form->EnabledFlag())
                    Forward(nullptr, [&] { app.ActivateRequest(*fv.form); });
                return false;
            }
            if (type == QEvent::MouseButtonPress && e->button() == Qt::LeftButton && app.ActiveForm() != fv.form)
                Forward(nullptr, [&] { app.ActivateRequest(*fv.form); });
            return true;
        }
        ControlView &cv = *t.control;
        Control &c = *cv.control;
        QWidget *cw = cv.widget;
        bool left = e->button() == Qt::LeftButton;
        bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        bool release = type == QEvent::MouseButtonRelease;
        QPoint local = w->mapTo(cw, e->position().toPoint());
        bool inside = cw->rect().contains(local);
        int shift = ShiftOf(e->modifiers());
        double x = local.x() * tpp, y = local.y() * tpp;

        auto pressTo = [&](Control &target) {
            pressed = &target;
            Forward(&target, [&] { app.MouseDown(target, vbLeftButton, shift, x, y); });
        };
        auto releaseTo = [&](Control &target) {
            bool mine = pressed == &target;
            pressed = nullptr;
            if (mine && inside)
                Forward(&target, [&] { app.MouseUp(target, vbLeftButton, shift, x, y); });
        };

        if (type == QEvent::MouseMove) {
            return mouseSelecting != &cv; // a drag selects in a text box, nowhere else
        }
        if (!left)
            return true;

        switch (c.Kind()) {
        case ControlKind::CommandButton:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton: {
            auto *b = static_cast<QAbstractButton *>(cw);
            if (press) {
                pressTo(c);
                if (ControlView *still = Find(&c); still && still->widget && pressed == &c)
                    b->setDown(true);
            } else if (release) {
                b->setDown(false);
                releaseTo(c);
            }
            return true;
        }
        case ControlKind::TextBox:
            if (press) {
                const bool arriving = app.Focused() != &c;
                pressTo(c);
                ControlView *now = Find(&c);
                auto &box = static_cast<TextBox &>(c);
                if ((arriving || box.Full()) && now && now == &cv && app.Focused() == &c && WholeTextSelected(box))
                    return true; // the model selected the box's text (a full box's): no caret from the click
                if (now && now == &cv && app.Focused() == &c) {
                    mouseSelecting = now;
                    return false; // the box puts the caret where the click was
                }
            } else if (release) {
                bool selecting = mouseSelecting == &cv;
                mouseSelecting = nullptr;
                releaseTo(c);
                return !selecting;
            }
            return true;
        case ControlKind::ComboBox:
        case ControlKind::DriveListBox: {
            auto *cb = static_cast<QComboBox *>(cw);
            if (press) {
                listOnRelease = nullptr;
                pressTo(c);
                // DropDown comes with the press; the list shows at the release, which
                // would close a list shown already.
                if (app.Focused() == &c && app.AcceptsInput(c) && Find(&c) && OpensList(cb, local) && DropDown(c))
                    listOnRelease = &c;
            } else if (release) {
                bool open = listOnRelease == &c && inside;
                listOnRelease = nullptr;
                releaseTo(c);
                if (open && Find(&c) && app.Focused() == &c && app.AcceptsInput(c) && cb->count() > 0)
                    ShowList(c, cb); // the choice comes back through activated()
            }
            return true;
        }
        case ControlKind::DataGrid: {
            auto *g = static_cast<GridWidget *>(cw);
            if (w != g->Table()->viewport())
                return w == cw || w == g->CaptionBar() ? true : false; // scroll bars and header do their own work
            auto &grid = static_cast<DataGrid &>(c);
            int row = g->Table()->rowAt(e->position().toPoint().y());
            if (press) {
                if (row >= 0) {
                    pressed = nullptr;
                    Forward(&c, [&] { app.SelectGridRow(grid, row); });
                } else {
                    pressTo(c);
                }
            } else if (release) {
                releaseTo(c);
            }
            return true;
        }
        case ControlKind::FileListBox:
        case ControlKind::DirListBox: {
            auto *l = static_cast<QListWidget *>(cw);
            if (w != l->viewport())
                return false; // scroll bars
            int row = l->indexAt(e->position().toPoint()).row();
            if (c.Kind() == ControlKind::FileListBox) {
                auto &files = static_cast<FileListBox &>(c);
                if (row >= 0 && press)
                    Forward(&c, [&] { app.SelectFile(files, row, type == QEvent::MouseButtonDblClick); });
                else if (press)
                    Forward(&c, [&] { app.FocusRequest(c); });
                return true;
            }
            auto &dirs = static_cast<DirListBox &>(c);
            int index = row - 1; // the first row is the open folder
            if (type == QEvent::MouseButtonDblClick && index >= 0) {
                Forward(&c, [&] { app.OpenFolder(dirs, index); });
            } else if (press) {
                pressTo(c);
                // No input entry for a single click on a folder: it only selects it.
                if (index >= 0 && app.Focused() == &c && app.AcceptsInput(c))
                    Forward(&c, [&] { dirs.SetListIndex(index); });
            } else if (release) {
                releaseTo(c);
            }
            return true;
        }
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::Image:
            if (press)
                pressTo(c);
            else if (release)
                releaseTo(c);
            return true;
        }
        return true;
    }

    // The list opens on the focused combo, locked or not: DropDown first (it may
    // unlock the combo), then the list. The choice comes back through activated().
    void OpenList(Control &c)
    {
        if (!DropDown(c))
            return;
        auto *cb = static_cast<QComboBox *>(Find(&c)->widget.data());
        if (cb->count() > 0)
            ShowList(c, cb);
    }
    // The list shows its entry highlighted; with none chosen nothing is, and
    // the first Down goes to the first entry (Qt would stand on it unseen).
    static void ShowList(const Control &c, QComboBox *cb)
    {
        cb->showPopup();
        const auto *combo = dynamic_cast<const ComboBox *>(&c);
        if (combo && combo->ListIndex() < 0)
            if (QItemSelectionModel *sel = cb->view()->selectionModel()) {
                sel->clearSelection();
                sel->clearCurrentIndex();
            }
    }
    // DropDown, then whether the list may open: the combo still there, focused and usable.
    bool DropDown(Control &c)
    {
        if (c.Kind() == ControlKind::ComboBox)
            Forward(&c, [&] { app.DropDownCombo(static_cast<ComboBox &>(c)); });
        ControlView *cv = Find(&c);
        return cv && cv->widget && app.Focused() == &c && app.AcceptsInput(c);
    }

    // F4, Alt+Down and Alt+Up open a combo's list, as the desktop's combos do.
    static bool OpensListKey(const QKeyEvent *e)
    {
        int k = e->key();
        auto m = e->modifiers() & ~Qt::KeypadModifier;
        return (k == Qt::Key_F4 && m == Qt::NoModifier) ||
               ((k == Qt::Key_Down || k == Qt::Key_Up) && m == Qt::AltModifier);
    }

    // An editable combo opens its list from the arrow only; a list combo from anywhere.
    static bool OpensList(QComboBox *cb, QPoint local)
    {
        if (!cb->isEditable())
            return true;
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.editable = true;
        opt.subControls = QStyle::SC_All;
        QRect arrow = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, cb);
        return arrow.contains(local);
    }

    // A combo's open list standing on no entry: the first key that moves goes
    // from the top (Down, Home, Page Up) or the bottom (Up, End, Page Down), as
    // in any list; Qt would start every move at the first entry.
    static bool FirstMoveInEmptyList(QWidget *w, QEvent *event)
    {
        auto *list = qobject_cast<QAbstractItemView *>(w);
        if (!list || list->currentIndex().isValid() || !list->model() || list->model()->rowCount() == 0)
            return false;
        bool inCombo = false;
        for (QWidget *p = list->parentWidget(); p && !inCombo; p = p->parentWidget())
            inCombo = qobject_cast<QComboBox *>(p) != nullptr;
        if (!inCombo)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        int row;
        if (key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_PageUp)
            row = 0;
        else if (key == Qt::Key_Up || key == Qt::Key_End || key == Qt::Key_PageDown)
            row = list->model()->rowCount() - 1;
        else
            return false;
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        return true;
    }

    bool Filter(QWidget *w, QEvent *event)
    {
        QEvent::Type type = event->type();
        if (type == QEvent::KeyPress && FirstMoveInEmptyList(w, event))
            return true;
        if (type == QEvent::Resize || type == QEvent::Move) {
            if (!applying && ((mdi && w == mdi->viewport()) || w == mainWindow.data()))
                UpdateClientArea();
            return false;
        }
        Target t = Resolve(w);
        if (!t.form)
            return false;
        switch (type) {
        case QEvent::Close:
            if (w != t.form->window.data())
                return false;
            event->ignore();
            if (!applying)
                Forward(nullptr, [&] { app.CloseBox(*t.form->form); });
            return true;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            if (applying && type != QEvent::ShortcutOverride)
                return true;
            return KeyEvent(t, event);
        case QEvent::KeyRelease:
            return !applying && KeyEvent(t, event);
        case QEvent::MouseButtonPress:
            altAlone = false;
            return MouseEvent(t, w, event);
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return MouseEvent(t, w, event);
        case QEvent::Wheel:
            // A wheel over a combo would change its entry behind the model's back.
            return t.control && IsControlKind(*t.control->control, {ControlKind::ComboBox, ControlKind::DriveListBox});
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return t.control != nullptr;
        default:
            return false;
        }
    }

    // After a message box or a modal form the window the model works in takes
    // the keys again (without a window manager nobody else would give it back).
    void ReactivateModelWindow()
    {
        FormView *fv = Find(app.ActiveForm());
        QWidget *w = fv ? (fv->sub ? mainWindow.data() : fv->window.data()) : mainWindow.data();
        if (w && w->isVisible())
            w->activateWindow();
    }

    // ---- images ----
    QImage GrabWidget(QWidget *w) const
    {
        if (!w)
            return {};
        w->ensurePolished();
        if (w->layout())
            w->layout()->activate();
        return w->grab().toImage();
    }

    void PrintFormImage(Form &form)
    {
        FormView *fv = Find(&form);
        if (!fv)
            return;
        QImage img = GrabWidget(fv->client).convertToFormat(QImage::Format_RGBA8888);
        std::vector<std::uint8_t> rgba(size_t(img.width()) * size_t(img.height()) * 4);
        for (int y = 0; y < img.height(); ++y)
            std::copy_n(img.constScanLine(y), size_t(img.width()) * 4, rgba.begin() + std::ptrdiff_t(y) * img.width() * 4);
        // The printout is named by the form it shows.
        printing::Printer().DocumentName(form.Caption());
        printing::Printer().PrintForm(printing::Picture::FromRgba(img.width(), img.height(), std::move(rgba), tpp));
    }

    void SetPointer()
    {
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
};

// ---- View ------------------------------------------------------------------

View::View(ViewOptions options, Application &app) : d(std::make_unique<Impl>(this, app, std::move(options)))
{
    g_current = this;
    if (QScreen *s = QGuiApplication::primaryScreen())
        d->tpp = 1440.0 / s->logicalDotsPerInch();
    d->previousDialogs = app.GetDialogService();
    app.SetDialogService(this);
    app.SetDoEventsHandler([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    app.SetPrintFormHook([this](Form &f) { d->PrintFormImage(f); });

    Impl *impl = d.get();
    d->appConns = {
        app.FormLoaded.Connect([impl](Form &f) { impl->Build(f); }),
        app.FormUnloaded.Connect([impl](Form &f) { impl->Destroy(f); }),
        app.FocusChanged.Connect([impl](Control *) { impl->SyncFocus(); }),
        app.ActiveFormChanged.Connect([impl](Form *) { impl->SyncActive(); }),
        app.RepaintRequested.Connect([impl](Form &f) {
            // At once, and nothing else: no queued input may run meanwhile. The
            // model asks at a human rate, however often a run refreshes.
            if (FormView *fv = impl->Find(&f); fv && fv->window && fv->window->isVisible()) {
                impl->ApplyPendingTexts(*fv);
                fv->window->repaint();
            }
        }),
        app.MousePointerChanged.Connect([impl] { impl->SetPointer(); }),
        app.Beeped.Connect([] { QApplication::beep(); }),
    };
    for (Form *f : app.LoadedForms())
        d->Build(*f);
    for (Form *f : app.LoadedForms())
        if (f->VisibleFlag())
            if (FormView *fv = d->Find(f))
                d->ShowForm(*fv);
    qApp->installEventFilter(this);
}

View::~View()
{
    qApp->removeEventFilter(this);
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
    while (!d->forms.empty()) {
        Form &f = *d->forms.back()->form;
        d->Destroy(f);
    }
    if (d->cursorOverridden)
        QGuiApplication::restoreOverrideCursor();
    if (app.GetDialogService() == this)
        app.SetDialogService(d->previousDialogs);
    app.SetDoEventsHandler({});
    app.SetPrintFormHook({});
    delete d->mainWindow.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (g_current == this)
        g_current = nullptr;
}

View *View::Current() { return g_current; }

bool View::eventFilter(QObject *watched, QEvent *event)
{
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
    if (!watched->isWidgetType())
        return false;
    return d->Filter(static_cast<QWidget *>(watched), event);
}

int View::MsgBox(const std::string &prompt, int style, const std::string &title)
{
    std::vector<int> answers = AnswersOf(style);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    for (const auto &e : kIcons)
        if (e.icon == IconOf(style))
            icon = e.qt;
    bool hasCancel = std::find(answers.begin(), answers.end(), vbCancel) != answers.end();
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        parent = d->mainWindow;
    MessageBox box(icon, ToQ(title), BreakLines(prompt), hasCancel || answers.size() == 1, parent);
    box.setTextFormat(Qt::PlainText);
    // A window manager cuts a title wider than the box ("Re... nt"): the box is
    // made as wide as its title needs, with room for the frame's buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        int need = QFontMetrics(titleFont).horizontalAdvance(ToQ(title)) + 120;
        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    std::vector<std::pair<QAbstractButton *, int>> buttons;
    for (int answer : answers)
        for (const auto &b : kAnswerButtons)
            if (b.answer == answer)
                buttons.emplace_back(box.addButton(b.button), answer);
    // The default button: the first, or the one vbDefaultButton2/3 names.
    size_t def = size_t((style >> 8) & 3);
    box.setDefaultButton(static_cast<QPushButton *>(buttons[def < buttons.size() ? def : 0].first));
    if (hasCancel)
        for (auto &[button, answer] : buttons)
            if (answer == vbCancel)
                box.setEscapeButton(button);
    box.exec();
    d->ReactivateModelWindow();
    QAbstractButton *clicked = box.clickedButton();
    for (auto &[button, answer] : buttons)
        if (button == clicked)
            return answer;
    return hasCancel ? vbCancel : answers.front();
}

void View::ShowModal(Form &form)
{
    QEventLoop loop;
    d->modalLoops.emplace_back(&form, &loop);
    if (FormView *fv = d->Find(&form); fv && fv->window && !fv->sub && !fv->isMain) {
        // Shown before the model marked it modal (a form already visible): block now.
        if (fv->window->windowModality() != Qt::ApplicationModal) {
            fv->window->hide();
            fv->window->setWindowModality(Qt::ApplicationModal);
            fv->window->show();
        }
    }
    while (form.IsLoaded() && form.VisibleFlag() && d->Find(&form))
        loop.exec(QEventLoop::DialogExec);
    std::erase_if(d->modalLoops, [&](auto &e) { return e.second == &loop; });
    d->ReactivateModelWindow();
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

QImage View::Grab(const Form &form) const { return d->GrabWidget(WindowOf(form)); }
QImage View::GrabClient(const Form &form) const { return d->GrabWidget(ClientOf(form)); }
QImage View::GrabMainWindow() const { return d->GrabWidget(d->mainWindow); }

namespace {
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
    if (!form.IsLoaded())
        return false;
    return WithView([&](View &v) { return v.Grab(form); }, path);
}

bool SaveMainWindowScreenshot(const std::string &path)
{
    return WithView([](View &v) { return v.GrabMainWindow(); }, path);
}

} // namespace forms::qt
