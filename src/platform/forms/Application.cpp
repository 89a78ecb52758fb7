// The application object: the single instance of each form, message boxes,
// painting at a person's rate, long runs, the services and the tests' reset.
// The focus and the windows (ApplicationWindows.cpp), the main window's exit
// (ApplicationExit.cpp) and the input entry points (ApplicationInput.cpp) are
// its other pieces.
#include "Application.h"

#include "ApplicationInternal.h"
#include "Controls.h"

#include <algorithm>
#include <cstdio>

namespace forms {

using detail::Erase;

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

int AnswerThatStops(int style)
{
    const std::vector<int> answers = AnswersOf(style);
    for (int stops : {vbCancel, vbNo, vbAbort})
        if (std::find(answers.begin(), answers.end(), stops) != answers.end())
            return stops;
    return answers.front();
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
    if (Ending())
        return AnswerThatStops(style);
    int answer = 0;
    {
        DialogScope box(*this);
        answer = Dialogs().MsgBox(std::string(prompt), style, title.empty() ? title_ : std::string(title));
    }
    if (ending_)
        return AnswerThatStops(style); // closed unanswered for the end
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
    if (!cancelled_ && app.Ending())
        cancelled_ = true;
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
    ending_ = false;
    endAsked_ = {};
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

} // namespace forms
