// After each input the model's state shown again: the active window, the
// focus, and what a widget showed that the model refused.
#include "ViewImpl.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace forms::qt {

using namespace detail;

QWidget *View::Impl::FocusWidget(ControlView &cv) const
{
    if (auto *g = dynamic_cast<GridWidget *>(cv.widget.data()))
        return g->Table();
    return cv.widget;
}

// The box the focus has left shows no selection: only where the keys go
// is text seen as about to be typed over.
void View::Impl::HideSelectionOfBoxLeft(QWidget *now)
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

void View::Impl::SyncFocus()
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
void View::Impl::ScrollIntoView(QWidget *w)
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

void View::Impl::SyncActive()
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

void View::Impl::SyncAfterInput(Control *target)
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

} // namespace forms::qt
