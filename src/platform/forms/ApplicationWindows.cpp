// The application object's focus and windows: where the focus goes and which
// window is active, the front-to-back order, forms loaded, shown and gone, and
// modal windows.
#include "Application.h"

#include "ApplicationInternal.h"
#include "Controls.h"

#include <algorithm>
#include <utility>

namespace forms {

using detail::Erase;
using detail::TabKey;

// ---- focus -----------------------------------------------------------------

bool Application::TransferFocus(Form *form, Control *target)
{
    if (transfer_) {
        // Asked from inside a LostFocus: this move replaces the pending one, whose
        // target then gets no events.
        transfer_->form = form;
        transfer_->target = target;
        return false;
    }
    const bool selectAll = std::exchange(selectOnArrival_, false);
    const bool quiet = std::exchange(quietArrival_, false);
    Form *wantedForm = form;
    Control *wanted = target;
    Control *old = focus_;
    if (old && old == target) {
        if (active_ != form)
            Activate(form, true);
        return true;
    }
    if (old && form && &old->Parent() != form) {
        // Going to another window: the control keeps its place in its own form
        // and runs no LostFocus, so a check of a half-filled form (an empty bill
        // number) cannot hold the collector on that form.
        focus_ = nullptr;
        FocusChanged(nullptr);
    } else if (old) {
        Transfer t{form, target};
        transfer_ = &t;
        try {
            // A list moved through by keys takes the entry it shows as the focus
            // leaves it; a move its Click asks for replaces this one.
            if (old->Kind() == ControlKind::ComboBox)
                static_cast<ComboBox *>(old)->CommitChoice();
            if (!t.cancelled) {
                focus_ = nullptr;
                FocusChanged(nullptr);
                if (old->LostFocus)
                    old->LostFocus();
            }
        } catch (...) {
            transfer_ = nullptr;
            throw;
        }
        transfer_ = nullptr;
        if (t.cancelled)
            return false; // a modal form took the focus meanwhile
        form = t.form;
        target = t.target;
    }
    if (!form || !form->IsLoaded() || !form->VisibleFlag())
        return false;
    if (target && !target->CanFocusNow())
        return false; // nobody has the focus; the form's anchor keeps the tab position
    if (form != active_) {
        Activate(form, true);
        if (!form->IsLoaded() || focus_ || active_ != form)
            return false; // Form_Activate unloaded the form or moved the focus itself
        if (target && !target->CanFocusNow())
            return false;
    }
    if (!target)
        return form == wantedForm && !wanted;
    focus_ = target;
    form->anchor_ = target;
    if (selectAll && target->Kind() == ControlKind::TextBox)
        static_cast<TextBox *>(target)->SelectAllText();
    FocusChanged(target);
    if (target->GotFocus)
        target->GotFocus();
    if (focus_ == target && target->Kind() == ControlKind::OptionButton && !quiet)
        static_cast<OptionButton *>(target)->FocusArrived();
    return form == wantedForm && target == wanted;
}

void Application::Activate(Form *form, bool fireActivate)
{
    if (active_ == form)
        return;
    Form *previous = active_;
    active_ = form;
    BringToFront(*form);
    ActiveFormChanged(form);
    if (previous && previous->IsLoaded())
        previous->Form_Deactivate();
    if (fireActivate && active_ == form && form->IsLoaded())
        form->Opening(&Form::Form_Activate);
}

void Application::FocusRulesChanged()
{
    // Disabling or hiding the focused control (or a frame or form around it)
    // takes the focus from it: its LostFocus runs, the focus goes nowhere.
    if (!transfer_ && focus_ && !focus_->CanFocusNow())
        TransferFocus(&focus_->Parent(), nullptr);
}

std::vector<Control *> Application::TabCycle(Form &form) const
{
    std::vector<Control *> cycle;
    for (Control *c : form.Controls()) {
        if (!c->TabStopFlag() || !c->CanFocusNow())
            continue;
        if (c->Kind() == ControlKind::OptionButton && !static_cast<OptionButton *>(c)->ValueFlag()) {
            // Tab stops at the selected button of a group only, when there is one.
            bool groupHasSelection = false;
            for (Control *o : form.Controls())
                if (o->Kind() == ControlKind::OptionButton && o->Container() == c->Container() &&
                    static_cast<OptionButton *>(o)->ValueFlag() && o->CanFocusNow())
                    groupHasSelection = true;
            if (groupHasSelection && c != focus_)
                continue;
        }
        cycle.push_back(c);
    }
    std::sort(cycle.begin(), cycle.end(), [](Control *a, Control *b) { return TabKey(a) < TabKey(b); });
    return cycle;
}

std::vector<Control *> Application::OptionGroup(const Control &option) const
{
    std::vector<Control *> group;
    for (Control *c : option.Parent().Controls())
        if (c->Kind() == ControlKind::OptionButton && c->Container() == option.Container() && c->CanFocusNow())
            group.push_back(c);
    std::sort(group.begin(), group.end(), [](Control *a, Control *b) { return TabKey(a) < TabKey(b); });
    return group;
}

Control *Application::FirstFocusable(Form &form) const
{
    auto cycle = TabCycle(form);
    return cycle.empty() ? nullptr : cycle.front();
}

void Application::BringToFront(Form &form)
{
    if (!zorder_.empty() && zorder_.front() == &form)
        return;
    Erase(zorder_, &form);
    zorder_.insert(zorder_.begin(), &form);
    form.Changed(form, Prop::ZOrder);
}

Form *Application::NextActiveCandidate() const
{
    for (Form *f : zorder_)
        if (f->IsLoaded() && f->VisibleFlag() && f->EnabledFlag() && (modal_.empty() || modal_.back() == f))
            return f;
    return nullptr;
}

void Application::FormLoadedInternal(Form &form)
{
    loaded_.push_back(&form);
    FormLoaded(form);
}

void Application::FormShownInternal(Form &form)
{
    BringToFront(form);
    FormShown(form);
    if (!form.EnabledFlag() || (ModalForm() && ModalForm() != &form) || active_ == &form)
        return; // a disabled form (the backdrop) is never active; an active one keeps its focus
    Control *target = form.anchor_ && form.anchor_->CanFocusNow() ? form.anchor_ : FirstFocusable(form);
    selectOnArrival_ = true;
    TransferFocus(&form, target);
}

void Application::FormGone(Form &form, bool unloaded)
{
    bool wasActive = active_ == &form;
    // A closing window takes the focus with it without LostFocus.
    if (focus_ && &focus_->Parent() == &form) {
        focus_ = nullptr;
        FocusChanged(nullptr);
    }
    if (pressed_ && &pressed_->Parent() == &form)
        pressed_ = nullptr;
    Erase(zorder_, &form);
    if (unloaded) {
        Erase(loaded_, &form);
        form.anchor_ = nullptr;
        FormUnloaded(form);
    } else {
        FormHidden(form);
    }
    if (!wasActive)
        return;
    active_ = nullptr;
    ActiveFormChanged(nullptr);
    if (std::find(modal_.begin(), modal_.end(), &form) != modal_.end())
        return; // RunModal gives the focus back to the caller
    if (Form *next = NextActiveCandidate()) {
        Control *target = next->anchor_ && next->anchor_->CanFocusNow() ? next->anchor_ : FirstFocusable(*next);
        TransferFocus(next, target);
    }
}

void Application::FormDestroyed(Form &form)
{
    if (focus_ && &focus_->Parent() == &form)
        focus_ = nullptr;
    if (pressed_ && &pressed_->Parent() == &form)
        pressed_ = nullptr;
    if (active_ == &form)
        active_ = nullptr;
    Erase(loaded_, &form);
    Erase(zorder_, &form);
    Erase(modal_, &form);
    Erase(paintPending_, &form);
    if (exitHolder_ == &form)
        exitHolder_ = nullptr;
    if (main_ == &form)
        main_ = nullptr;
}

void Application::RunModal(Form &form)
{
    if (Ending()) {
        // Nobody is there to work in it: its caller goes on as after Cancel.
        if (form.IsLoaded() && form.VisibleFlag())
            form.Hide();
        return;
    }
    Form *callerForm = active_;
    Control *callerFocus = focus_ ? focus_ : (callerForm ? callerForm->anchor_ : nullptr);
    if (transfer_) {
        // Shown from inside a LostFocus: the modal form takes the pending move.
        transfer_->cancelled = true;
        transfer_ = nullptr;
    }
    form.modal_ = true;
    modal_.push_back(&form);
    if (!form.visible_) {
        form.visible_ = true;
        form.Changed(form, Prop::Visible);
    }
    BringToFront(form);
    FormShown(form);
    selectOnArrival_ = true;
    TransferFocus(&form, FirstFocusable(form));
    // A close of the main window kept from before (a box at the start) goes on
    // as soon as a modal window stands: the exit asks it first.
    RunKeptClose();
    if (form.IsLoaded() && form.VisibleFlag())
        Dialogs().ShowModal(form);
    if (form.IsLoaded() && form.VisibleFlag())
        form.Hide();
    Erase(modal_, &form);
    form.modal_ = false;
    // Back to the caller, which has been the active window all along: no
    // Form_Activate, its control gets the focus back.
    if (callerForm && callerForm != &form && callerForm->IsLoaded() && callerForm->VisibleFlag() && !focus_) {
        Activate(callerForm, false);
        if (callerFocus && &callerFocus->Parent() == callerForm && callerFocus->CanFocusNow())
            TransferFocus(callerForm, callerFocus);
    }
    // Shown by no input (the start): nothing else would let a waiting exit go on.
    if (inputDepth_ == 0)
        ResumeExit();
}

void Application::PrintForm(Form &form)
{
    printed_.push_back(form.Name());
    if (printHook_)
        printHook_(form);
}

} // namespace forms
