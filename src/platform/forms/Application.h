#pragma once
// The application object of the form model: the single instance of each form
// class, the loaded forms, the focus and the active form, the input entry points
// that the view (or the test driver) calls, and the services the view provides
// (message boxes and modal forms, repainting, DoEvents, printing a form's image).
#include "Constants.h"
#include "Control.h"
#include "Form.h"
#include "Signal.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace forms {

class ComboBox;
class CommandButton;
class DataGrid;
class DirListBox;
class DriveListBox;
class FileListBox;
class FileSystem;

// Message boxes and modal forms. The Qt view answers them in the programs; the
// scripted service answers them in tests.
class DialogService {
public:
    virtual ~DialogService() = default;
    // `style` is buttons | icon; returns vbOK, vbYes, ... The prompt comes as the
    // code wrote it: each LF CR (or CR LF, or lone LF or CR) is one line break
    // (MessageLines splits it).
    virtual int MsgBox(const std::string &prompt, int style, const std::string &title) = 0;
    // Returns once the form (already loaded, shown and holding the focus) is
    // hidden or unloaded.
    virtual void ShowModal(Form &form) = 0;
    // The program ends without asking anyone: every message box up is closed,
    // its MsgBox returning at once (Application::EndWithoutAsking).
    virtual void CloseMessageBoxes() {}
};

std::vector<std::string> MessageLines(std::string_view prompt);
int ButtonsOf(int style);
int IconOf(int style);
// The answers a message box of this style can give, in button order.
std::vector<int> AnswersOf(int style);
// The answer of a box nobody is there to answer: the one that does not go on
// (Cancel, No, Abort), else its one button.
int AnswerThatStops(int style);

// The runtime's MsgBox; an empty title gives the application's title.
int MsgBox(std::string_view prompt, int style = vbOKOnly, std::string_view title = {});
void DoEvents();

// A long run of a form (a report, a bill run, a write of many rows) that holds
// the program until it ends. While it lasts only its cancel button takes input:
// a click of it, Esc, or the form's close box asks the run to stop, and nothing
// else of any form runs meanwhile. A form without a cancel button is stopped by
// its close box alone. The run asks Cancelled() once per row; a few times a
// second, not once per row, that draws the form and lets the waiting input in.
class LongRun {
public:
    LongRun(Form &form, Control &cancel) : LongRun(form, &cancel) {}
    LongRun(Form &form, Control *cancel);
    ~LongRun();
    LongRun(const LongRun &) = delete;
    LongRun &operator=(const LongRun &) = delete;

    bool Cancelled();
    void Cancel() { cancelled_ = true; }
    Form &RunForm() const { return form_; }
    Control *CancelControl() const { return cancel_; }

private:
    friend class Application;
    Form &form_;
    Control *cancel_;
    LongRun *outer_;
    bool cancelled_ = false;
    std::chrono::steady_clock::time_point lastLook_{}; // when the run last drew its form and let input in
};

class Application {
public:
    Application();
    ~Application();

    // One instance per form class, created on first use.
    template <class T>
    T &Instance()
    {
        std::type_index key(typeid(T));
        for (auto &e : instances_)
            if (e.type == key)
                return static_cast<T &>(*e.form);
        auto form = std::make_unique<T>();
        form->EndDesign();
        T &ref = *form;
        instances_.push_back({key, std::move(form)});
        return ref;
    }

    // Every form instance made so far, loaded or not, in order of creation.
    std::vector<Form *> Instances() const;
    // Loaded forms in load order.
    std::vector<Form *> LoadedForms() const { return loaded_; }
    Form *FindLoadedForm(std::string_view name) const;
    // Unloads every loaded form whose name is not listed, each running its own
    // unload; the main window stays.
    void UnloadAllExcept(const std::vector<std::string> &names);
    MdiForm *MainWindow() const { return main_; }

    // The main window's client area, in twips.
    void SetClientArea(double width, double height);
    double ClientWidth() const { return clientWidth_; }
    double ClientHeight() const { return clientHeight_; }
    static constexpr double kDefaultClientWidth = 19080;
    static constexpr double kDefaultClientHeight = 11100;
    // The main window's outer size, in twips: what MdiForm::Width and Height
    // report. The view sets it from the real window; until it does (headless
    // runs), it is the client area with a window's frame, caption and menu bar.
    void SetMainWindowSize(double width, double height);
    double MainWindowWidth() const { return mainWidth_ > 0 ? mainWidth_ : clientWidth_ + kDefaultFrameWidth; }
    double MainWindowHeight() const { return mainHeight_ > 0 ? mainHeight_ : clientHeight_ + kDefaultFrameHeight; }
    static constexpr double kDefaultFrameWidth = 120;
    static constexpr double kDefaultFrameHeight = 900;

    // Input entry points. Each returns false when the input was not taken (no
    // target, the control unusable, or another form is modal).
    bool KeyPress(int key);                 // a character, Enter, Esc, Backspace; Tab moves the focus
    bool Tab(bool backwards = false);
    bool Nav(NavKey key);
    bool Paste(std::string_view text);
    bool SelectAll();                       // Ctrl+A: the focused box's whole text
    bool FocusRequest(Control &control);    // the user put the focus there (no mouse events)
    bool MouseDown(Control &control, int button = vbLeftButton, int shift = 0, double x = 0, double y = 0);
    bool MouseUp(Control &control, int button = vbLeftButton, int shift = 0, double x = 0, double y = 0);
    bool Click(Control &control);           // MouseDown then MouseUp
    bool DblClick(Control &control);
    bool AccessKey(char key);               // Alt+key on the active form
    bool MenuClick(MenuItem &item);
    bool CloseBox(Form &form);
    bool ActivateRequest(Form &form);       // the user clicked into another window
    bool ChooseComboItem(ComboBox &combo, int index); // a click, the list opened, an entry picked
    bool DropDownCombo(ComboBox &combo);              // the list opens on the focused combo
    bool PickComboItem(ComboBox &combo, int index);   // an entry of the open list picked
    bool SelectGridRow(DataGrid &grid, int row);
    bool SelectFile(FileListBox &list, int index, bool doubleClick);
    bool OpenFolder(DirListBox &list, int index);
    bool SelectDrive(DriveListBox &list, int index);
    bool AcceptsInput(const Control &control) const;
    bool AcceptsInput(const Form &form) const;

    Control *Focused() const { return focus_; }
    Form *ActiveForm() const { return active_; }
    Form *ModalForm() const { return modal_.empty() ? nullptr : modal_.back(); }
    // Front first.
    const std::vector<Form *> &ZOrder() const { return zorder_; }

    // Services.
    void SetDialogService(DialogService *service) { dialogs_ = service; }
    DialogService *GetDialogService() const { return dialogs_; }
    DialogService &Dialogs();
    // What MsgBox calls.
    int MessageBox(std::string_view prompt, int style, std::string_view title);
    void SetFileSystem(FileSystem *fs) { fileSystem_ = fs; }
    FileSystem &Files();
    void SetPrintFormHook(std::function<void(Form &)> hook) { printHook_ = std::move(hook); }
    const std::vector<std::string> &PrintedForms() const { return printed_; }
    void SetDoEventsHandler(std::function<void()> handler) { doEvents_ = std::move(handler); }
    void DoEvents();
    // A form is drawn at most kPaintsAtOnce times per interval however often it
    // asks: a progress box set for every row is drawn at a rate a person can read.
    // Tests set 0 to have every request drawn.
    void SetPaintInterval(std::chrono::milliseconds interval) { paintInterval_ = interval; }
    static constexpr std::chrono::milliseconds kPaintInterval{200};
    static constexpr int kPaintsAtOnce = 2;
    LongRun *CurrentRun() const { return run_; }
    // The main window's close, asked for while something had to end first: it
    // goes on by itself once the input under way has returned with no run, no
    // modal window and no window holding it open.
    bool ExitWaiting() const { return exitPending_ || closeKept_ || ending_; }
    // The program is to end without asking anyone (an end signal at a log-out
    // or a shut-down: nobody is there to answer). From here on no message box
    // is shown (each gives AnswerThatStops), no modal window waits, and a long
    // run is told to stop; the boxes and modal windows up are closed, so that
    // their callers end their work as after Cancel. Once no input, box, modal
    // window or run is under way, the main window closes without asking its
    // windows (Form_QueryUnload) and without the exit's questions.
    void EndWithoutAsking();
    // Whether the program is ending so; also when `endAsked` (SetEndAsked) says
    // it was asked to by what the event loop has not yet seen.
    bool Ending();
    void SetEndAsked(std::function<bool()> endAsked) { endAsked_ = std::move(endAsked); }
    // An input is being handled or a message box is up: a form closed meanwhile
    // stays closed until the input has ended (Form::Touch).
    bool InputUnderWay() const { return inputDepth_ > 0 || dialogDepth_ > 0; }
    // Whether the main window's close must wait, asked as it starts. A long run
    // is told to stop; every other open window is asked as its close box asks
    // it (Form_QueryUnload), the front one first, and one that refuses holds the
    // exit until it has closed; a modal window is closed, and the exit waits for
    // its caller to end its work.
    bool ExitWaits();
    std::string Title() const { return title_; }
    void SetTitle(std::string value) { title_ = std::move(value); }
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int value);
    // A key the focused control cannot take: the view sounds the desktop's bell,
    // so a refused key is never lost without a word.
    void Beep() { Beeped(); }

    Signal<Form &> RepaintRequested;
    Signal<Form &> FormLoaded;
    Signal<Form &> FormUnloaded;
    Signal<Form &> FormShown;
    Signal<Form &> FormHidden;
    Signal<Control *> FocusChanged;
    Signal<Form *> ActiveFormChanged;
    Signal<> MousePointerChanged;
    Signal<> Beeped;

    // Tests: forget every form (no handlers run), the focus and the hooks. The
    // dialog service installed stays.
    void Reset();

private:
    friend class Control;
    friend class Form;
    friend class MdiForm;
    friend class LongRun;

    // Every input entry point runs inside one: the outermost, as it ends, lets a
    // waiting exit go on.
    class InputScope {
    public:
        explicit InputScope(Application &app) : app_(app) { ++app_.inputDepth_; }
        ~InputScope();
        InputScope(const InputScope &) = delete;
        InputScope &operator=(const InputScope &) = delete;

    private:
        Application &app_;
    };
    // Counts the message boxes up, for the close of the main window they hold.
    class DialogScope {
    public:
        explicit DialogScope(Application &app) : app_(app) { ++app_.dialogDepth_; }
        ~DialogScope() { --app_.dialogDepth_; }
        DialogScope(const DialogScope &) = delete;
        DialogScope &operator=(const DialogScope &) = delete;

    private:
        Application &app_;
    };
    void ResumeExit();
    // The main window closed for EndWithoutAsking, once nothing is under way.
    void FinishEnding();
    // The main window's close, asked while a message box or a modal window was
    // up, is kept (KeepClose) and goes on (RunKeptClose) as soon as it can: at
    // once over a modal window or a run (the exit asks and closes them), else
    // when the box is answered and the input under way has ended.
    void KeepClose();
    void RunKeptClose();
    // An exit is asking the windows, waiting, or closing them.
    bool ExitUnderWay() const;
    void FormsClosedUnderWay();

    struct Transfer {
        Form *form;
        Control *target;
        bool cancelled = false;
    };
    // Moves the focus to `target` on `form` (target null: to the form itself).
    // Runs the LostFocus of the control losing it; a move requested inside that
    // LostFocus replaces this one. Returns whether `target` got the focus.
    bool TransferFocus(Form *form, Control *target);
    void Activate(Form *form, bool fireActivate);
    void FocusRulesChanged();
    void FormLoadedInternal(Form &form);
    void FormShownInternal(Form &form);
    void FormGone(Form &form, bool unloaded);
    void FormDestroyed(Form &form);
    void RunModal(Form &form);
    void PrintForm(Form &form);
    void Repaint(Form &form);
    // Whether a drawing is due now; the clock then starts again.
    bool PaintDue();
    Control *FirstFocusable(Form &form) const;
    // The options of the group `option` belongs to that can take the focus, in tab order.
    std::vector<Control *> OptionGroup(const Control &option) const;
    std::vector<Control *> TabCycle(Form &form) const;
    void BringToFront(Form &form);
    Form *NextActiveCandidate() const;

    struct InstanceEntry {
        std::type_index type;
        std::unique_ptr<Form> form;
    };
    std::vector<InstanceEntry> instances_;
    std::vector<Form *> loaded_;
    std::vector<Form *> zorder_;
    std::vector<Form *> modal_;
    MdiForm *main_ = nullptr;
    Control *focus_ = nullptr;
    Form *active_ = nullptr;
    Transfer *transfer_ = nullptr;
    Control *pressed_ = nullptr;
    // The next focus move comes from the keyboard (Tab, an access key) or from
    // a form opening: the text box that gets it has its whole text selected, so
    // what is typed replaces what the box offers.
    bool selectOnArrival_ = false;
    // The next focus move only shows where a shared access key points: an option
    // button it reaches is not chosen.
    bool quietArrival_ = false;
    double clientWidth_ = kDefaultClientWidth;
    double clientHeight_ = kDefaultClientHeight;
    double mainWidth_ = 0, mainHeight_ = 0; // 0: not set by the view
    DialogService *dialogs_ = nullptr;
    FileSystem *fileSystem_ = nullptr;
    std::function<void(Form &)> printHook_;
    std::vector<std::string> printed_;
    std::function<void()> doEvents_;
    std::chrono::milliseconds paintInterval_ = kPaintInterval;
    std::chrono::steady_clock::time_point lastPaint_{};
    int paintsInInterval_ = 0;
    std::vector<Form *> paintPending_;
    LongRun *run_ = nullptr;
    int inputDepth_ = 0;
    int dialogDepth_ = 0;
    bool exitPending_ = false;
    bool exitAsking_ = false; // ExitWaits is asking the windows
    bool closeKept_ = false;  // the main window's close, kept until it can go on
    Form *exitHolder_ = nullptr; // the window the exit waits to see closed
    bool ending_ = false;        // EndWithoutAsking
    std::function<bool()> endAsked_;
    std::string title_ = "quarvel";
    int mousePointer_ = 0;
};

Application &App();

template <class T>
T &Instance()
{
    return App().Instance<T>();
}

} // namespace forms
