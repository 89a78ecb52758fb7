#pragma once
// What every form of the programs does alike: its fixed size and its place on the
// logo backdrop (or the main window), upper-cased typing, the busy flag that keeps
// field checks quiet while a command button is pressed, "&Print Screen" and "E&xit".
// Forms derive from CommonForm and call these from their constructor and handlers.
#include "forms/Forms.h"

#include <string>

namespace core {

enum class CentreOn {
    Backdrop,       // the usual place; the school interim editions use the main window
    MainWindow,     // always the main window (the reverse-distribution form)
    BackdropAlways, // the backdrop in every edition (the two distribution-transfer forms)
};

// 390 twips higher than centred: the lift of the forms that sit high.
inline constexpr double kHigherLift = 390;

// Sets the form's height, then its width, and centres it: (reference - own) / 2,
// in floating point, not rounded; `higher` lifts it by kHigherLift. The reference
// is the backdrop's size, or the main window's outer size.
void SizeAndCentreForm(forms::Form &form, double width, double height, bool higher = false,
                       CentreOn on = CentreOn::Backdrop);

// The typed character replaced by its upper-case form; everything else (digits,
// punctuation, Backspace, Enter) passes unchanged.
void UpperCaseKey(int &KeyAscii);

class CommonForm : public forms::Form {
public:
    using forms::Form::Form;

    // True while a command button of the form is being pressed or doing its work;
    // the form's field checks return at once while it is set.
    bool mbBusy = false;

    // The busy flag held for one piece of work: set when made, cleared when the
    // work ends, on every path out of it. Release() clears it at once, where
    // the work goes on with the field checks live again.
    class Busy {
    public:
        explicit Busy(CommonForm &form) : form_(&form) { form.mbBusy = true; }
        ~Busy() { Release(); }
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

        void Release()
        {
            if (form_)
                form_->mbBusy = false;
            form_ = nullptr;
        }

    private:
        CommonForm *form_;
    };

protected:
    // The first step of Form_Load: the busy flag cleared, the size set, centred.
    void SizeAndCentre(double width, double height, bool higher = false, CentreOn on = CentreOn::Backdrop);

    // Called at the end of a form's constructor. Every text box and combo box that
    // has no KeyPress handler of its own upper-cases typing; a form whose box does
    // more calls UpperCaseKey first in its own handler.
    void UpperCaseTyping();
    // Every command button that has no MouseDown handler of its own sets mbBusy.
    void BusyOnMouseDown();

    // The whole of a "&Print Screen" button's Click: the form's image on the
    // report printer, or the printer message when no report printer is assigned.
    void PrintScreen();
    // The form's image on the current printer; a job the printer does not take is told.
    void PrintFormOrTell();
    // The whole of an "E&xit" button's Click: the form closes, nothing is asked.
    void ExitForm();

    // A read of Form_Load or Form_Activate that failed (a lock held longer than
    // a statement waits, a file that cannot be read, a stored number beyond what
    // the programs take): the collector is told what
    // and why, as a failed lookup tells it, and the form closes cleanly, so that
    // choosing it again tries again. Other errors pass on.
    bool OpeningFailed(const std::exception &error) override;
};

// What a form that could not read its data on opening says, before the reason.
extern const char *const kFormNotRead;

} // namespace core
