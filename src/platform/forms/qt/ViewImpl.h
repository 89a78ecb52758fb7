#pragma once
// What the pieces of the view share: which widgets render which form and
// control, and the view's own state and workings. Private to this folder.
#include "View.h"

#include "Widgets.h"

#include "forms/Forms.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QMainWindow>
#include <QPalette>
#include <QPixmap>
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QComboBox;
class QEvent;
class QEventLoop;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;

namespace forms::qt {

struct Depth {
    explicit Depth(int &n) : n(n) { ++n; }
    ~Depth() { --n; }
    int &n;
};

inline bool IsControlKind(const Control &c, std::initializer_list<ControlKind> kinds)
{
    return std::find(kinds.begin(), kinds.end(), c.Kind()) != kinds.end();
}

// Every widget of the view refuses focus by click, Tab and wheel (the model
// moves the focus), offers no context menu, takes no drops and no input method.
void Tame(QWidget *w);

// The widget and all it holds drawn in the forms' style (a style set on a
// widget does not pass to its children).
void UseFormStyle(QWidget *w);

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

// A window of the view taken off the screen from outside mapped again at the
// window system (ViewDesktopClose.cpp); false where that cannot be done.
bool MapAgain(QWidget *window);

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
    std::vector<QPointer<QDialog>> messageBoxes; // up, innermost last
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
    // The window system's close of the main window while a modal window holds
    // it, which Qt itself would drop (ViewDesktopClose.cpp).
    std::unique_ptr<QAbstractNativeEventFilter> desktopClose;

    Impl(View *q, Application &app, ViewOptions options) : q(q), app(app), options(std::move(options)) {}

    // ---- the desktop's close of the main window (ViewDesktopClose.cpp) ----
    void WatchDesktopClose();

    // ---- lookup (View.cpp) ----
    FormView *Find(const Form *f) const;
    ControlView *Find(const Control *c) const;
    Target Resolve(QWidget *w) const;
    QRect Pixels(double l, double t, double w, double h) const;

    // ---- the main window, the forms' windows and the menus (ViewWindows.cpp) ----
    void EnsureHost();
    void ShowHost();
    void UpdateMainWindowGeometry();
    void UpdateClientArea();
    void Build(Form &form);
    static Qt::WindowFlags SubWindowFlags(const Form &form);
    void Destroy(Form &form);
    void ShowForm(FormView &fv);
    void HideForm(FormView &fv);
    void LowerBackdrops();
    void FormChanged(FormView &fv, Prop p);
    void ApplyForm(FormView &fv, Prop p);
    void BuildMenus(FormView &fv);
    QAction *BuildMenuItem(FormView &fv, MenuItem &item, QWidget *parent);
    static void ApplyMenu(MenuItem &item, QAction &action);

    // ---- modal loops (ViewDialogs.cpp) ----
    bool modalLoopsRunning() const;
    void QuitModalLoops(const Form &form);
    void ReactivateModelWindow();

    // ---- controls (ViewControls.cpp) ----
    QPixmap LoadPicture(const std::string &name) const;
    QWidget *Parent(FormView &fv, Control &c);
    void BuildControl(FormView &fv, Control &c);
    void ApplyAll(ControlView &cv);
    void SetColours(QWidget *w, QPalette::ColorRole backRole, QPalette::ColorRole foreRole, const Control &c);
    void Apply(ControlView &cv, Prop p);
    void RewrapCaption(ControlView &cv);
    static QString Wrapped(const Control &c, QAbstractButton *b, const std::string &caption);
    void ApplyColours(ControlView &cv);
    static void SetDisplayedText(QWidget *w, const QString &text);
    void ApplyTextBox(ControlView &cv, Prop p);
    void DeferText(ControlView &cv);
    void ApplyPendingText(ControlView &cv);
    void ApplyPendingTexts(FormView &fv);
    void Rebuild(ControlView &cv);
    void ApplyLabel(ControlView &cv, Prop p);
    void ApplyButton(ControlView &cv, Prop p);
    void ApplyCombo(ControlView &cv, Prop p);
    void ApplyCheck(ControlView &cv, Prop p);
    void ApplyOption(ControlView &cv, Prop p);
    void ApplyFrame(ControlView &cv, Prop p);
    void ApplyImage(ControlView &cv, Prop p);
    void ApplyGrid(ControlView &cv, Prop p);
    void ShowCurrentRow(const DataGrid &grid, detail::GridWidget &g, QAbstractItemView::ScrollHint hint);
    void ApplyFileList(ControlView &cv, Prop p);

    // ---- model to Qt after input (ViewFocus.cpp) ----
    QWidget *FocusWidget(ControlView &cv) const;
    void HideSelectionOfBoxLeft(QWidget *now);
    void SyncFocus();
    void ScrollIntoView(QWidget *w);
    void SyncActive();
    void SyncAfterInput(Control *target);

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

    // ---- Qt to model (ViewInput.cpp) ----
    bool altAlone = false; // Alt is down and no other key came since
    void QtActivated(QMdiSubWindow *sub);
    void PushSelection(ControlView &cv);
    void Chosen(ControlView &cv, int index);
    bool ClaimsAccessKey(char k) const;
    static bool ClosesChildKey(const QKeyEvent *e);
    bool CloseActiveChild();
    bool OpenMenuBar();
    static bool HandledKey(const QKeyEvent *e);
    void Copy();
    void Key(QKeyEvent *e);
    void ExtendSelection(TextBox &box, NavKey key);
    bool GridKey(Control *target, int k);
    bool KeyEvent(Target t, QEvent *event);
    static bool WholeTextSelected(TextBox &box);
    bool MouseEvent(Target t, QWidget *w, QEvent *event);
    // One mouse event on a control, as its kind's step reads it.
    struct Mouse {
        QEvent::Type type;
        QMouseEvent *event;
        ControlView &cv;
        Control &c;
        QWidget *cw;
        bool press, release, inside;
        QPoint local;
        int shift;
        double x, y;
    };
    bool FormMouse(FormView &fv, QWidget *w, QEvent::Type type, const QMouseEvent *e);
    void PressTo(Control &target, const Mouse &m);
    void ReleaseTo(Control &target, const Mouse &m);
    bool ButtonMouse(const Mouse &m);
    bool TextBoxMouse(const Mouse &m);
    bool ComboMouse(const Mouse &m);
    bool GridMouse(const Mouse &m, QWidget *w);
    bool FileListMouse(const Mouse &m, QWidget *w);
    bool StaticMouse(const Mouse &m);
    void OpenList(Control &c);
    static void ShowList(const Control &c, QComboBox *cb);
    bool DropDown(Control &c);
    static bool OpensListKey(const QKeyEvent *e);
    static bool OpensList(QComboBox *cb, QPoint local);
    static bool FirstMoveInEmptyList(QWidget *w, QEvent *event);
    bool Filter(QWidget *w, QEvent *event);

    // ---- images and the mouse pointer (View.cpp) ----
    QImage GrabWidget(QWidget *w) const;
    void PrintFormImage(Form &form);
    void SetPointer();
};

} // namespace forms::qt
