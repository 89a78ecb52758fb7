// The main window's close: what it waits for (a long run, a window that
// holds its work, a modal window's caller), a close kept while a message box
// or a modal window was up, and the exit going on by itself once it can.
#include "Application.h"

#include "ApplicationInternal.h"

#include <algorithm>
#include <exception>

namespace forms {

using detail::FlagScope;

// ---- the exit -----------------------------------------------------------------

bool Application::ExitWaits()
{
    if (ending_) {
        // Nobody is asked; only what is under way ends first (FinishEnding).
        if (!run_ && modal_.empty())
            return false;
        exitPending_ = true;
        return true;
    }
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
    if (ending_) {
        FinishEnding();
        return;
    }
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
    if (ending_)
        closeKept_ = false; // the end asks nothing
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

bool Application::Ending()
{
    if (!ending_ && endAsked_ && endAsked_())
        EndWithoutAsking();
    return ending_;
}

void Application::EndWithoutAsking()
{
    if (!ending_) {
        ending_ = true;
        for (LongRun *run = run_; run; run = run->outer_)
            run->Cancel();
        // A modal window's caller goes on as after the window's Cancel; a box's
        // caller as after the answer that does not go on (MessageBox).
        const std::vector<Form *> modal(modal_.rbegin(), modal_.rend());
        for (Form *f : modal)
            f->Hide();
        if (dialogDepth_ > 0)
            Dialogs().CloseMessageBoxes();
    }
    FinishEnding();
}

void Application::FinishEnding()
{
    if (!ending_ || inputDepth_ > 0 || dialogDepth_ > 0 || run_ || !modal_.empty() ||
        std::uncaught_exceptions() > 0 || !main_ || !main_->IsLoaded() || main_->loading_ || main_->unloading_)
        return;
    exitPending_ = false;
    exitHolder_ = nullptr;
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

} // namespace forms
