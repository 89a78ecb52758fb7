// A bare main window with the payment menu item, for trying the end-to-end
// script while the county program is being put together.
#include "payments/frmReceivePayment.h"

#include "core/Database.h"
#include "core/WritableDatabase.h"
#include "core/ProgramEdition.h"
#include "core/frmZendral.h"

#include "forms/qt/View.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

using core::SetProgramEdition;
using core::frmZendral;
using core::gcnWritable;

namespace {

// The menu item opens the shared frmReceivePayment instance, the same one the timer in main reads,
// so the trace follows the form the user is typing in.
class frmHarness : public forms::MdiForm {
public:
    frmHarness() : forms::MdiForm("frmHarness") {}
    forms::MenuItem mnuPayments{this, "mnuPayments", "&Payments"};
    forms::MenuItem mnuPaymentsReceivePayments{mnuPayments, "mnuPaymentsReceivePayments", "&Receive Payment"};
    void MDIForm_Load() override
    {
        SetCaption("2019 County/Borough harness");
        // Opened before the first child form is shown, so a form that queries while it loads finds
        // the connection ready.
        gcnWritable.Open("DSN=TC2019-R");
        forms::Instance<frmZendral>().Show();
        mnuPaymentsReceivePayments.Click = [] { forms::Instance<frmReceivePayment>().Show(); };
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetProgramEdition(Edition::County);
    int status = 0;
    {
        // The inner block makes the view and the timer go away before Reset runs, and while the
        // QApplication they depend on still exists.
        forms::qt::View view;
        forms::Instance<frmHarness>().Load();
        // The model's state once a second, for the script's log.
        QTimer trace;
        // Nothing is captured: focus and form are looked up afresh on each tick, so no control
        // pointer outlives its tick. With no focus the name prints as "-".
        QObject::connect(&trace, &QTimer::timeout, [] {
            forms::Control *c = forms::App().Focused();
            frmReceivePayment &p = forms::Instance<frmReceivePayment>();
            if (p.IsLoaded())
                std::fprintf(stderr, "focus=%s date=[%s] bill=[%s] payor=[%s] check=[%s] amount=[%s]\n",
                             c ? c->Name().c_str() : "-", p.txtDate.Text().c_str(), p.txtBillNo.Text().c_str(),
                             p.txtPayor.Text().c_str(), p.txtChecknum.Text().c_str(), p.txtAmount.Text().c_str());
            else
                std::fprintf(stderr, "focus=%s (no payment form)\n", c ? c->Name().c_str() : "-");
        });
        // Ticks are delivered only inside app.exec, so the first line appears about a second after
        // it starts.
        trace.start(1000);
        status = app.exec();
    }
    forms::App().Reset();
    return status;
}
