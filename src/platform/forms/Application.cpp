#include "Application.h"

#include "Controls.h"
#include "DataGrid.h"
#include "Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <tuple>
#include <utility>

namespace forms {

namespace {

// Without a view or a script nobody can answer: say so on stderr and take the
// first button, so a tool run without a display does not hang.
class HeadlessDialogs : public DialogService {
public:
    int MsgBox(const std::string &prompt, int style, const std::string &title) override
    {
        std::fprintf(stderr, "[message box, no dialog service] %s: %s\n", title.c_str(), prompt.c_str());
        return AnswersOf(style).front();
    }
    void ShowModal(Form &form) override
    {
        std::fprintf(stderr, "[modal form, no dialog service] %s\n", form.Name().c_str());
        form.Hide();
    }
};

auto TabKey(const Control *c) { return std::make_tuple(c->TabIndexValue(), c->CreationOrder()); }

// Clears a flag when the scope ends, also when what it guards throws.
struct FlagScope {
    explicit FlagScope(bool &flag) : flag(flag) { flag = true; }
    ~FlagScope() { flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;
    bool &flag;
};

bool Erase(std::vector<Form *> &v, Form *f)
{
    auto it = std::find(v.begin(), v.end(), f);
    if (it == v.end())
        return false;
    v.erase(it);
    return true;
}

} // namespace

std::vector<std::string> MessageLines(std::string_view prompt)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < prompt.size(); ++i) {
        char c = prompt[i];
        if (c == '\n' || c == '\r') {
            // A pair of different break characters is one break, in either order.
            if (i + 1 < prompt.size() && (prompt[i + 1] == '\n' || prompt[i + 1] == '\r') && prompt[i + 1] != c)
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

int ButtonsOf(int style) { return style & kButtonsMask; }
int IconOf(int style) { return style & kIconMask; }

std::vector<int> AnswersOf(int style)
{
    switch (ButtonsOf(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int MsgBox(std::string_view prompt, int style, std::string_view title)
{
    return App().MessageBox(prompt, style, title);
}

void DoEvents() { App().DoEvents(); }

Application &App()
{
    static Application app;
    return app;
}

Application::Application() = default;

Application::~Application()
{
    // Forms tell the application when they go; let them while it still stands.
    while (!instances_.empty())
        instances_.pop_back();
}

int Application::MessageBox(std::string_view prompt, int style, std::string_view title)
{
    // The release of a mouse press that is under way goes to the message box:
    // the pressed button gets no Click. The focus does not move.
    pressed_ = nullptr;
    int answer = 0;
    {
        DialogScope box(*this);
        answer = Dialogs().MsgBox(std::string(prompt), style, title.empty() ? title_ : std::string(title));
    }
    // A close of the main window that came while the box was up goes on now.
    RunKeptClose();
    return answer;
}

DialogService &Application::Dialogs()
{
    static HeadlessDialogs headless;
    return dialogs_ ? *dialogs_ : headless;
}


void Application::DoEvents()
{
    if (doEvents_)
        doEvents_();
}

bool Application::PaintDue()
{
    // The first requests of an interval are drawn at once: a form that repaints,
    // shows its notice and repaints again before a long step is drawn as asked.
    // Only a run asking for row after row waits for the next interval.
    const auto now = std::chrono::steady_clock::now();
    if (lastPaint_ == std::chrono::steady_clock::time_point{} || now - lastPaint_ >= paintInterval_) {
        lastPaint_ = now;
        paintsInInterval_ = 0;
    }
    return paintsInInterval_++ < kPaintsAtOnce;
}

void Application::Repaint(Form &form)
{
    // A request inside the interval is drawn with the next one that is due (the
    // view draws the whole window, so nothing asked for is lost on the way).
    if (std::find(paintPending_.begin(), paintPending_.end(), &form) == paintPending_.end())
        paintPending_.push_back(&form);
    if (!PaintDue())
        return;
    std::vector<Form *> due;
    due.swap(paintPending_);
    for (Form *f : due)
        if (f->IsLoaded())
            RepaintRequested(*f);
}

// ---- long runs ---------------------------------------------------------------

LongRun::LongRun(Form &form, Control *cancel) : form_(form), cancel_(cancel), outer_(App().run_)
{
    App().run_ = this;
}

LongRun::~LongRun() { App().run_ = outer_; }

bool LongRun::Cancelled()
{
    // Its own clock, not the paints': a run whose rows ask for drawing before
    // each look would otherwise spend every interval's paints first and never
    // let the cancel, or what a shown caption waits for, in.
    Application &app = App();
    const auto now = std::chrono::steady_clock::now();
    if (!cancelled_ && (lastLook_ == std::chrono::steady_clock::time_point{} || now - lastLook_ >= app.paintInterval_)) {
        lastLook_ = now;
        std::vector<Form *> due;
        due.swap(app.paintPending_);
        if (std::find(due.begin(), due.end(), &form_) == due.end())
            due.push_back(&form_);
        for (Form *f : due)
            if (f->IsLoaded())
                app.RepaintRequested(*f);
        // Only the cancel button takes input meanwhile (AcceptsInput).
        app.DoEvents();
    }
    return cancelled_;
}

void Application::SetMousePointer(int value)
{
    if (mousePointer_ == value)
        return;
    mousePointer_ = value;
    MousePointerChanged();
}

void Application::SetClientArea(double width, double height)
{
    clientWidth_ = width;
    clientHeight_ = height;
    if (main_ && main_->IsLoaded())
        main_->Changed(*main_, Prop::Geometry);
}

// Told by the view from the real window: nothing to show back, so no notice
// (the view would resize the window it has just measured).
void Application::SetMainWindowSize(double width, double height)
{
    mainWidth_ = width;
    mainHeight_ = height;
}

std::vector<Form *> Application::Instances() const
{
    std::vector<Form *> out;
    for (const auto &e : instances_)
        out.push_back(e.form.get());
    return out;
}

Form *Application::FindLoadedForm(std::string_view name) const
{
    for (Form *f : loaded_)
        if (f->Name() == name)
            return f;
    return nullptr;
}

void Application::UnloadAllExcept(const std::vector<std::string> &names)
{
    // Never the main window: its close is the program's exit.
    auto copy = loaded_;
    for (Form *f : copy)
        if (f != main_ && std::find(names.begin(), names.end(), f->Name()) == names.end())
            f->Unload();
}

void Application::Reset()
{
    for (Form *f : loaded_)
        f->Discard();
    loaded_.clear();
    zorder_.clear();
    modal_.clear();
    focus_ = nullptr;
    active_ = nullptr;
    transfer_ = nullptr;
    pressed_ = nullptr;
    while (!instances_.empty())
        instances_.pop_back();
    clientWidth_ = kDefaultClientWidth;
    clientHeight_ = kDefaultClientHeight;
    mainWidth_ = mainHeight_ = 0;
    fileSystem_ = nullptr;
    printHook_ = {};
    printed_.clear();
    doEvents_ = {};
    paintInterval_ = kPaintInterval;
    lastPaint_ = {};
    paintsInInterval_ = 0;
    paintPending_.clear();
    title_ = "quarvel";
    mousePointer_ = 0;
    inputDepth_ = 0;
    dialogDepth_ = 0;
    exitPending_ = false;
    exitAsking_ = false;
    closeKept_ = false;
    exitHolder_ = nullptr;
    RepaintRequested = {};
    FormLoaded = {};
    FormUnloaded = {};
    FormShown = {};
    FormHidden = {};
    FocusChanged = {};
    ActiveFormChanged = {};
    MousePointerChanged = {};
    Beeped = {};
}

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

// ---- the exit -----------------------------------------------------------------

bool Application::ExitWaits()
{
    if (run_) {
        run_->Cancel();
        exitPending_ = true;
        return true;
    }
    // Only a window the collector can see is asked: a hidden one could hold the
    // exit with nothing on the screen to answer it. It closes with the rest.
    std::vector<Form *> open;
    for (Form *f : zorder_)
        if (f != main_)
            open.push_back(f);
    for (Form *f : loaded_)
        if (f != main_ && std::find(open.begin(), open.end(), f) == open.end())
            open.push_back(f);
    FlagScope asking(exitAsking_);
    for (Form *f : open)
        if (f->IsLoaded() && f->VisibleFlag() && !f->Form_QueryUnload()) {
            exitHolder_ = f;
            exitPending_ = true;
            return true;
        }
    if (modal_.empty())
        return false;
    // Its caller is still at work below it: it ends first, then the windows close.
    const std::vector<Form *> modal(modal_.rbegin(), modal_.rend());
    for (Form *f : modal)
        f->Unload();
    exitPending_ = true;
    return true;
}

void Application::ResumeExit()
{
    RunKeptClose();
    if (!exitPending_ || inputDepth_ > 0 || dialogDepth_ > 0 || run_ || !modal_.empty() ||
        std::uncaught_exceptions() > 0 || (main_ && main_->loading_))
        return;
    if (exitHolder_ && exitHolder_->IsLoaded() && exitHolder_->VisibleFlag())
        return;
    exitPending_ = false;
    exitHolder_ = nullptr;
    if (main_ && main_->IsLoaded())
        main_->Unload();
}

bool Application::ExitUnderWay() const
{
    return exitPending_ || exitAsking_ || (main_ && main_->unloading_);
}

void Application::KeepClose()
{
    if (!ExitUnderWay())
        closeKept_ = true;
}

void Application::RunKeptClose()
{
    if (!closeKept_ || dialogDepth_ > 0 || std::uncaught_exceptions() > 0)
        return;
    if (!main_ || !main_->IsLoaded() || ExitUnderWay()) {
        closeKept_ = false;
        return;
    }
    // With a modal window or a run up, the exit asks and closes them now and
    // waits for their callers; else it waits for the input under way to end
    // (and for the main window to have loaded), so no handler runs on closed forms.
    if (modal_.empty() && !run_ && (inputDepth_ > 0 || main_->loading_))
        return;
    closeKept_ = false;
    if (main_->Form_QueryUnload())
        main_->Unload();
}

void Application::FormsClosedUnderWay()
{
    for (const auto &e : instances_)
        e.form->closedUnderWay_ = false;
}

Application::InputScope::~InputScope()
{
    if (--app_.inputDepth_ == 0) {
        // The input is over: a form it closed may be opened again by a later touch.
        app_.FormsClosedUnderWay();
        app_.ResumeExit();
    }
}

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
