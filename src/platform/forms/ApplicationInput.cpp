// The application object's input entry points: keys, the mouse, menus, close
// boxes and the lists, each refused where the control or its form takes no
// input now.
#include "Application.h"

#include "ApplicationInternal.h"
#include "Controls.h"
#include "DataGrid.h"

#include <algorithm>
#include <cctype>

namespace forms {

using detail::TabKey;

// ---- input -----------------------------------------------------------------

bool Application::AcceptsInput(const Form &form) const
{
    if (run_)
        return false;
    return form.IsLoaded() && form.VisibleFlag() && form.EnabledFlag() &&
           (modal_.empty() || modal_.back() == &form);
}

bool Application::AcceptsInput(const Control &control) const
{
    if (run_)
        return &control == run_->CancelControl() && control.IsUsable();
    return AcceptsInput(control.Parent()) && control.IsUsable();
}

bool Application::Tab(bool backwards)
{
    InputScope input(*this);
    Form *form = active_;
    if (!form || !AcceptsInput(*form))
        return false;
    auto cycle = TabCycle(*form);
    if (cycle.empty())
        return false;
    Control *from = focus_ ? focus_ : form->anchor_;
    Control *next = nullptr;
    if (!from) {
        next = backwards ? cycle.back() : cycle.front();
    } else if (!backwards) {
        for (Control *c : cycle)
            if (TabKey(c) > TabKey(from)) {
                next = c;
                break;
            }
        if (!next)
            next = cycle.front();
    } else {
        for (auto it = cycle.rbegin(); it != cycle.rend(); ++it)
            if (TabKey(*it) < TabKey(from)) {
                next = *it;
                break;
            }
        if (!next)
            next = cycle.back();
    }
    selectOnArrival_ = true;
    TransferFocus(form, next);
    return true;
}

namespace {
CommandButton *FindButton(Form &form, bool cancel)
{
    for (Control *c : form.Controls())
        if (c->Kind() == ControlKind::CommandButton && c->IsUsable()) {
            auto *b = static_cast<CommandButton *>(c);
            if (cancel ? b->CancelFlag() : b->DefaultFlag())
                return b;
        }
    return nullptr;
}
} // namespace

bool Application::KeyPress(int key)
{
    InputScope input(*this);
    if (run_) {
        // Esc presses the cancel button, where the form has one.
        if (key == vbKeyEscape && run_->CancelControl() && run_->CancelControl()->IsUsable())
            run_->Cancel();
        return true;
    }
    Form *form = active_;
    if (!form || !AcceptsInput(*form))
        return false;
    if (key == vbKeyTab)
        return Tab(false);
    Control *c = focus_;
    if (key == vbKeyReturn) {
        // A focused button takes Enter itself, a list the entry it shows;
        // otherwise Enter presses the default button as the mouse does: the box
        // being left runs its LostFocus first, so the button acts on what the
        // boxes mean (a bill number as its box completes it), and a check that
        // keeps the focus in its box stops the press. No KeyPress.
        if (c && c->Kind() == ControlKind::CommandButton) {
            c->InputActivate();
            return true;
        }
        if (c && c->Kind() == ControlKind::ComboBox && static_cast<ComboBox *>(c)->CommitChoice())
            return true;
        // A file or folder list takes Enter as a double click on its entry
        // where a double click does something there.
        if (c && c->InputEnter())
            return true;
        if (CommandButton *b = FindButton(*form, false)) {
            Click(*b);
            return true;
        }
    }
    if (key == vbKeyEscape) {
        if (CommandButton *b = FindButton(*form, true)) {
            b->InputActivate();
            return true;
        }
    }
    if (!c)
        return false;
    c->InputKey(key);
    return true;
}

bool Application::Nav(NavKey key)
{
    InputScope input(*this);
    if (!focus_ || !AcceptsInput(*focus_))
        return false;
    if (focus_->Kind() == ControlKind::OptionButton && key != NavKey::Home && key != NavKey::End &&
        key != NavKey::Delete) {
        // The arrows move the choice round the group: the option reached takes
        // the focus and is chosen (its Click), as a click on it does.
        auto group = OptionGroup(*focus_);
        auto at = std::find(group.begin(), group.end(), focus_);
        if (group.size() < 2 || at == group.end())
            return true;
        const int n = int(group.size()), i = int(at - group.begin());
        const int step = key == NavKey::Up || key == NavKey::Left ? n - 1 : 1;
        TransferFocus(&focus_->Parent(), group[(i + step) % n]);
        return true;
    }
    focus_->InputNav(key);
    return true;
}

bool Application::Paste(std::string_view text)
{
    InputScope input(*this);
    if (!focus_ || !AcceptsInput(*focus_))
        return false;
    focus_->InputPaste(text);
    return true;
}

bool Application::SelectAll()
{
    InputScope input(*this);
    auto *box = dynamic_cast<TextBox *>(focus_);
    if (!box || !AcceptsInput(*box))
        return false;
    box->SelectAllText();
    return true;
}

bool Application::FocusRequest(Control &control)
{
    InputScope input(*this);
    if (!AcceptsInput(control) || !control.TakesFocus())
        return false;
    TransferFocus(&control.Parent(), &control);
    return true;
}

bool Application::MouseDown(Control &control, int button, int shift, double x, double y)
{
    InputScope input(*this);
    if (!AcceptsInput(control))
        return false;
    if (run_) {
        // The press of a run's cancel button moves no focus: no LostFocus check
        // of the box left behind runs in the middle of the run.
        pressed_ = &control;
        return true;
    }
    pressed_ = nullptr;
    // MouseDown comes first: before the LostFocus of the control losing the focus.
    if (control.MouseDown)
        control.MouseDown(button, shift, x, y);
    if (!AcceptsInput(control))
        return true;
    Form &form = control.Parent();
    if (control.TakesFocus()) {
        const bool arriving = focus_ != &control;
        if (arriving && !TransferFocus(&form, &control))
            return true; // the focus went elsewhere (a LostFocus kept it): no click
        if (focus_ == &control && control.Kind() == ControlKind::TextBox) {
            // A full box (a proposed date) would refuse every key at a caret:
            // a click into it selects its text, so what is typed replaces it,
            // whether the click brings the focus or finds it there (the form
            // opened in the box).
            auto &box = static_cast<TextBox &>(control);
            if (box.Full())
                box.SelectAllText();
        }
    } else if (active_ != &form) {
        Control *target = form.anchor_ && form.anchor_->CanFocusNow() ? form.anchor_ : FirstFocusable(form);
        TransferFocus(&form, target);
    }
    pressed_ = &control;
    return true;
}

bool Application::MouseUp(Control &control, int button, int shift, double x, double y)
{
    InputScope input(*this);
    bool clicked = pressed_ == &control;
    pressed_ = nullptr;
    if (!AcceptsInput(control))
        return false;
    if (run_) {
        if (clicked)
            run_->Cancel();
        return true;
    }
    if (control.MouseUp)
        control.MouseUp(button, shift, x, y);
    if (clicked && control.IsUsable())
        control.InputActivate();
    return true;
}

bool Application::Click(Control &control)
{
    InputScope input(*this);
    if (!MouseDown(control))
        return false;
    MouseUp(control);
    return true;
}

bool Application::DblClick(Control &control)
{
    InputScope input(*this);
    if (!Click(control))
        return false;
    if (control.DblClick && control.IsUsable())
        control.DblClick();
    return true;
}

bool Application::AccessKey(char key)
{
    InputScope input(*this);
    if (run_) {
        const char k = char(std::toupper(static_cast<unsigned char>(key)));
        Control *cancel = run_->CancelControl();
        if (!cancel || cancel->AccessKey() != k)
            return false;
        if (cancel->IsUsable())
            run_->Cancel();
        return true;
    }
    Form *form = active_;
    if (!form || !AcceptsInput(*form))
        return false;
    char k = char(std::toupper(static_cast<unsigned char>(key)));
    std::vector<Control *> ordered(form->Controls().begin(), form->Controls().end());
    std::sort(ordered.begin(), ordered.end(), [](Control *a, Control *b) { return TabKey(a) < TabKey(b); });
    std::vector<Control *> owners;
    for (Control *c : ordered)
        if (c->AccessKey() == k && c->IsUsable())
            owners.push_back(c);
    if (owners.empty())
        return false;
    // Where a key sends the focus: its own control, or for a label's or a
    // frame's the next control of the tab order that takes it (a group at its
    // chosen option).
    auto chosenElsewhere = [&](Control *c) {
        if (c->Kind() != ControlKind::OptionButton || static_cast<OptionButton *>(c)->ValueFlag())
            return false;
        for (Control *o : OptionGroup(*c))
            if (static_cast<OptionButton *>(o)->ValueFlag())
                return true;
        return false;
    };
    auto focusOf = [&](Control *owner) -> Control * {
        if (owner->TakesFocus())
            return owner->CanFocusNow() ? owner : nullptr;
        for (Control *c : ordered)
            if (TabKey(c) > TabKey(owner) && c->CanFocusNow() && !chosenElsewhere(c))
                return c;
        return nullptr;
    };
    if (owners.size() > 1) {
        // A letter several controls share only moves the focus among them in
        // turn; nothing is pressed or chosen.
        std::vector<Control *> stops;
        for (Control *owner : owners)
            if (Control *stop = focusOf(owner); stop && std::find(stops.begin(), stops.end(), stop) == stops.end())
                stops.push_back(stop);
        if (stops.empty())
            return true;
        auto at = std::find(stops.begin(), stops.end(), focus_);
        Control *next = at == stops.end() ? stops.front() : stops[(at - stops.begin() + 1) % stops.size()];
        selectOnArrival_ = true;
        quietArrival_ = true;
        TransferFocus(form, next);
        quietArrival_ = false;
        return true;
    }
    Control *hit = owners.front();
    if (!hit->TakesFocus()) {
        if (Control *stop = focusOf(hit)) {
            selectOnArrival_ = true;
            TransferFocus(form, stop);
        }
        return true;
    }
    // A button's key is a press of the button: its MouseDown comes before the
    // LostFocus of the box being left (so a half-filled box's check stays
    // silent, as for a mouse press), then the focus, then the button's work.
    if (hit->Kind() == ControlKind::CommandButton && hit->MouseDown) {
        hit->MouseDown(vbLeftButton, 0, 0, 0);
        if (!AcceptsInput(*hit))
            return true;
    }
    selectOnArrival_ = true;
    if (!TransferFocus(form, hit) || focus_ != hit)
        return true;
    if (hit->Kind() == ControlKind::CommandButton || hit->Kind() == ControlKind::CheckBox)
        hit->InputActivate();
    return true;
}

bool Application::MenuClick(MenuItem &item)
{
    InputScope input(*this);
    if (!AcceptsInput(item.Owner()))
        return false;
    for (MenuItem *m = &item; m; m = m->ParentItem())
        if (!m->Enabled() || !m->Visible())
            return false;
    if (item.IsSeparator())
        return false;
    // A menu click does not move the focus.
    if (item.Click)
        item.Click();
    return true;
}

bool Application::CloseBox(Form &form)
{
    InputScope input(*this);
    if (dialogDepth_ > 0) {
        // A message box holds every window. The main window's close (the
        // desktop's close box, a log-out) is kept for when it is answered.
        if (&form != main_ || !form.IsLoaded())
            return false;
        KeepClose();
        return true;
    }
    if (run_) {
        // Closing the running form asks its run to stop; the run closes it. The
        // main window's close cannot be cancelled: it stops the run the same
        // way, and the exit follows once the run has said what it did.
        if (&form == main_ && form.IsLoaded()) {
            run_->Cancel();
            exitPending_ = true;
            return true;
        }
        if (&form != &run_->RunForm())
            return false;
        run_->Cancel();
        return true;
    }
    if (&form == main_ && form.IsLoaded() && !AcceptsInput(form)) {
        // A modal window is up: the close goes on as the program's own exit
        // does, asking that window first.
        KeepClose();
        RunKeptClose();
        return true;
    }
    if (!AcceptsInput(form))
        return false;
    // The exit waits on this window, which has said why it stays: a log-out's
    // further closes of it ask nothing more.
    if (exitPending_ && &form == exitHolder_)
        return true;
    if (form.Form_QueryUnload())
        form.Unload();
    return true;
}

bool Application::ActivateRequest(Form &form)
{
    InputScope input(*this);
    if (!AcceptsInput(form))
        return false;
    if (active_ == &form)
        return true;
    Control *target = form.anchor_ && form.anchor_->CanFocusNow() ? form.anchor_ : FirstFocusable(form);
    TransferFocus(&form, target);
    return true;
}

bool Application::ChooseComboItem(ComboBox &combo, int index)
{
    InputScope input(*this);
    if (!MouseDown(combo))
        return false;
    bool focused = focus_ == &combo;
    MouseUp(combo);
    if (!focused)
        return false;
    return combo.InputChoose(index);
}

bool Application::DropDownCombo(ComboBox &combo)
{
    InputScope input(*this);
    if (!AcceptsInput(combo) || focus_ != &combo)
        return false;
    combo.InputDropDown();
    return true;
}

bool Application::PickComboItem(ComboBox &combo, int index)
{
    InputScope input(*this);
    if (!AcceptsInput(combo) || focus_ != &combo)
        return false;
    return combo.InputPick(index);
}

bool Application::SelectGridRow(DataGrid &grid, int row)
{
    InputScope input(*this);
    if (!AcceptsInput(grid))
        return false;
    if (grid.MouseDown)
        grid.MouseDown(vbLeftButton, 0, 0, 0);
    if (focus_ != &grid && !TransferFocus(&grid.Parent(), &grid))
        return false;
    if (grid.MouseUp)
        grid.MouseUp(vbLeftButton, 0, 0, 0);
    grid.InputSelectRow(row);
    return true;
}

} // namespace forms
