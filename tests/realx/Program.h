#pragma once
// What the tests on a real X server do alike with the program they drive: the
// program closed as a test leaves it, and a modal form acted on from inside
// the event loop it runs.
#include "XInput.h"

#include "core/Database.h"
#include "apps/frmZivIduvezudu.h"

#include "forms/Forms.h"
#include "forms/qt/View.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace realx {

// The main window unloaded without the backup offer (the database is closed
// first), its view gone, and the forms cleared for the next test.
inline void CloseProgram(std::optional<forms::qt::View> &view)
{
    if (view) {
        if (forms::Instance<frmZivIduvezudu>().IsLoaded()) {
            gcnDatabase.Close(); // no backup offer
            forms::Instance<frmZivIduvezudu>().Unload();
        }
        view.reset();
    }
    gcnDatabase.Close();
    forms::App().Reset();
}

// Once the form stands active and its input has settled, `act` runs, once;
// for a modal form that is inside its own loop. Made before what opens the form.
class WhenActive {
public:
    WhenActive(const forms::Form &form, std::function<void()> act) : form_(form), act_(std::move(act))
    {
        watch_.setInterval(50);
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            if (!form_.IsLoaded() || forms::App().ActiveForm() != &form_)
                return;
            watch_.stop();
            Settle(300);
            act_();
        });
        watch_.start();
    }
    WhenActive(const WhenActive &) = delete;
    WhenActive &operator=(const WhenActive &) = delete;

private:
    const forms::Form &form_;
    std::function<void()> act_;
    QTimer watch_;
};

} // namespace realx
