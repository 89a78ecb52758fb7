// Qt to model: keys, mouse presses, window activation and list choices,
// each taken before the widget sees it and handed to the model in its order.
#include "ViewImpl.h"

#include "Support.h"

#include "forms/Utf8.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyleOptionComboBox>
#include <QTableView>

#include <algorithm>

namespace forms::qt {

using namespace detail;

namespace {

struct NavEntry {
    int key;
    NavKey nav;
};
constexpr NavEntry kNavKeys[] = {
    {Qt::Key_Left, NavKey::Left}, {Qt::Key_Right, NavKey::Right}, {Qt::Key_Home, NavKey::Home},
    {Qt::Key_End, NavKey::End},   {Qt::Key_Up, NavKey::Up},       {Qt::Key_Down, NavKey::Down},
    {Qt::Key_Delete, NavKey::Delete},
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

} // namespace

void View::Impl::QtActivated(QMdiSubWindow *sub)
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

void View::Impl::PushSelection(ControlView &cv)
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

void View::Impl::Chosen(ControlView &cv, int index)
{
    if (applying)
        return;
    Control *c = cv.control;
    if (c->Kind() == ControlKind::DriveListBox)
        Forward(c, [&] { app.SelectDrive(static_cast<DriveListBox &>(*c), index); });
    else
        Forward(c, [&] { app.PickComboItem(static_cast<ComboBox &>(*c), index); });
}

bool View::Impl::ClaimsAccessKey(char k) const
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
bool View::Impl::ClosesChildKey(const QKeyEvent *e)
{
    return e->key() == Qt::Key_F4 && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

bool View::Impl::CloseActiveChild()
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
bool View::Impl::OpenMenuBar()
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

bool View::Impl::HandledKey(const QKeyEvent *e)
{
    int k = e->key();
    auto m = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (m == Qt::ControlModifier)
        return k >= Qt::Key_A && k <= Qt::Key_Z; // clipboard keys and control characters
    if (m != Qt::NoModifier)
        return false;
    return true;
}

void View::Impl::Copy()
{
    if (auto *box = dynamic_cast<TextBox *>(app.Focused()); box && box->SelLength() > 0)
        QGuiApplication::clipboard()->setText(ToQ(box->SelText()));
}

void View::Impl::Key(QKeyEvent *e)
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
void View::Impl::ExtendSelection(TextBox &box, NavKey key)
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
bool View::Impl::GridKey(Control *target, int k)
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

bool View::Impl::KeyEvent(Target t, QEvent *event)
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

bool View::Impl::WholeTextSelected(TextBox &box)
{
    const int length = utf8::Length(box.Text());
    return length > 0 && box.SelStart() == 0 && box.SelLength() == length;
}

// A press on the form itself, or on a child window's caption or frame.
bool View::Impl::FormMouse(FormView &fv, QWidget *w, QEvent::Type type, const QMouseEvent *e)
{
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

void View::Impl::PressTo(Control &target, const Mouse &m)
{
    pressed = &target;
    Forward(&target, [&] { app.MouseDown(target, vbLeftButton, m.shift, m.x, m.y); });
}

void View::Impl::ReleaseTo(Control &target, const Mouse &m)
{
    bool mine = pressed == &target;
    pressed = nullptr;
    if (mine && m.inside)
        Forward(&target, [&] { app.MouseUp(target, vbLeftButton, m.shift, m.x, m.y); });
}

bool View::Impl::ButtonMouse(const Mouse &m)
{
    auto *b = static_cast<QAbstractButton *>(m.cw);
    if (m.press) {
        PressTo(m.c, m);
        if (ControlView *still = Find(&m.c); still && still->widget && pressed == &m.c)
            b->setDown(true);
    } else if (m.release) {
        b->setDown(false);
        ReleaseTo(m.c, m);
    }
    return true;
}

bool View::Impl::TextBoxMouse(const Mouse &m)
{
    Control &c = m.c;
    if (m.press) {
        const bool arriving = app.Focused() != &c;
        PressTo(c, m);
        ControlView *now = Find(&c);
        auto &box = static_cast<TextBox &>(c);
        if ((arriving || box.Full()) && now && now == &m.cv && app.Focused() == &c && WholeTextSelected(box))
            return true; // the model selected the box's text (a full box's): no caret from the click
        if (now && now == &m.cv && app.Focused() == &c) {
            mouseSelecting = now;
            return false; // the box puts the caret where the click was
        }
    } else if (m.release) {
        bool selecting = mouseSelecting == &m.cv;
        mouseSelecting = nullptr;
        ReleaseTo(c, m);
        return !selecting;
    }
    return true;
}

bool View::Impl::ComboMouse(const Mouse &m)
{
    Control &c = m.c;
    auto *cb = static_cast<QComboBox *>(m.cw);
    if (m.press) {
        listOnRelease = nullptr;
        PressTo(c, m);
        // DropDown comes with the press; the list shows at the release, which
        // would close a list shown already.
        if (app.Focused() == &c && app.AcceptsInput(c) && Find(&c) && OpensList(cb, m.local) && DropDown(c))
            listOnRelease = &c;
    } else if (m.release) {
        bool open = listOnRelease == &c && m.inside;
        listOnRelease = nullptr;
        ReleaseTo(c, m);
        if (open && Find(&c) && app.Focused() == &c && app.AcceptsInput(c) && cb->count() > 0)
            ShowList(c, cb); // the choice comes back through activated()
    }
    return true;
}

bool View::Impl::GridMouse(const Mouse &m, QWidget *w)
{
    Control &c = m.c;
    auto *g = static_cast<GridWidget *>(m.cw);
    if (w != g->Table()->viewport())
        return w == m.cw || w == g->CaptionBar() ? true : false; // scroll bars and header do their own work
    auto &grid = static_cast<DataGrid &>(c);
    int row = g->Table()->rowAt(m.event->position().toPoint().y());
    if (m.press) {
        if (row >= 0) {
            pressed = nullptr;
            Forward(&c, [&] { app.SelectGridRow(grid, row); });
        } else {
            PressTo(c, m);
        }
    } else if (m.release) {
        ReleaseTo(c, m);
    }
    return true;
}

bool View::Impl::FileListMouse(const Mouse &m, QWidget *w)
{
    Control &c = m.c;
    auto *l = static_cast<QListWidget *>(m.cw);
    if (w != l->viewport())
        return false; // scroll bars
    int row = l->indexAt(m.event->position().toPoint()).row();
    if (c.Kind() == ControlKind::FileListBox) {
        auto &files = static_cast<FileListBox &>(c);
        if (row >= 0 && m.press)
            Forward(&c, [&] { app.SelectFile(files, row, m.type == QEvent::MouseButtonDblClick); });
        else if (m.press)
            Forward(&c, [&] { app.FocusRequest(c); });
        return true;
    }
    auto &dirs = static_cast<DirListBox &>(c);
    int index = row - 1; // the first row is the open folder
    if (m.type == QEvent::MouseButtonDblClick && index >= 0) {
        Forward(&c, [&] { app.OpenFolder(dirs, index); });
    } else if (m.press) {
        PressTo(c, m);
        // No input entry for a single click on a folder: it only selects it.
        if (index >= 0 && app.Focused() == &c && app.AcceptsInput(c))
            Forward(&c, [&] { dirs.SetListIndex(index); });
    } else if (m.release) {
        ReleaseTo(c, m);
    }
    return true;
}

bool View::Impl::StaticMouse(const Mouse &m)
{
    if (m.press)
        PressTo(m.c, m);
    else if (m.release)
        ReleaseTo(m.c, m);
    return true;
}

bool View::Impl::MouseEvent(Target t, QWidget *w, QEvent *event)
{
    auto *e = static_cast<QMouseEvent *>(event);
    QEvent::Type type = event->type();
    if (!t.control)
        return FormMouse(*t.form, w, type, e);
    ControlView &cv = *t.control;
    Control &c = *cv.control;
    QWidget *cw = cv.widget;
    const QPoint local = w->mapTo(cw, e->position().toPoint());
    const Mouse m{type,
                  e,
                  cv,
                  c,
                  cw,
                  type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick,
                  type == QEvent::MouseButtonRelease,
                  cw->rect().contains(local),
                  local,
                  ShiftOf(e->modifiers()),
                  local.x() * tpp,
                  local.y() * tpp};

    if (type == QEvent::MouseMove)
        return mouseSelecting != &cv; // a drag selects in a text box, nowhere else
    if (e->button() != Qt::LeftButton)
        return true;

    switch (c.Kind()) {
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: return ButtonMouse(m);
    case ControlKind::TextBox: return TextBoxMouse(m);
    case ControlKind::ComboBox:
    case ControlKind::DriveListBox: return ComboMouse(m);
    case ControlKind::DataGrid: return GridMouse(m, w);
    case ControlKind::FileListBox:
    case ControlKind::DirListBox: return FileListMouse(m, w);
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::Image: return StaticMouse(m);
    }
    return true;
}

// The list opens on the focused combo, locked or not: DropDown first (it may
// unlock the combo), then the list. The choice comes back through activated().
void View::Impl::OpenList(Control &c)
{
    if (!DropDown(c))
        return;
    auto *cb = static_cast<QComboBox *>(Find(&c)->widget.data());
    if (cb->count() > 0)
        ShowList(c, cb);
}

// The list shows its entry highlighted; with none chosen nothing is, and
// the first Down goes to the first entry (Qt would stand on it unseen).
void View::Impl::ShowList(const Control &c, QComboBox *cb)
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
bool View::Impl::DropDown(Control &c)
{
    if (c.Kind() == ControlKind::ComboBox)
        Forward(&c, [&] { app.DropDownCombo(static_cast<ComboBox &>(c)); });
    ControlView *cv = Find(&c);
    return cv && cv->widget && app.Focused() == &c && app.AcceptsInput(c);
}

// F4, Alt+Down and Alt+Up open a combo's list, as the desktop's combos do.
bool View::Impl::OpensListKey(const QKeyEvent *e)
{
    int k = e->key();
    auto m = e->modifiers() & ~Qt::KeypadModifier;
    return (k == Qt::Key_F4 && m == Qt::NoModifier) ||
           ((k == Qt::Key_Down || k == Qt::Key_Up) && m == Qt::AltModifier);
}

// An editable combo opens its list from the arrow only; a list combo from anywhere.
bool View::Impl::OpensList(QComboBox *cb, QPoint local)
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
bool View::Impl::FirstMoveInEmptyList(QWidget *w, QEvent *event)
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

bool View::Impl::Filter(QWidget *w, QEvent *event)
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

} // namespace forms::qt
