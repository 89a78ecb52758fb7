#pragma once
// A real window of the toolkit around the forms for as long as it lives: the
// view draws every form a run shows and repaints, as the program's main window
// does (offscreen under the benchmarks). A benchmark's "_InWindow" twin runs the
// same form inside one; the figures stand beside each other (RatioReporter).
#include "forms/Forms.h"
#include "forms/qt/View.h"

#include <QCoreApplication>

#include <optional>

namespace bench {

class WindowMain : public forms::MdiForm {
public:
    WindowMain() : MdiForm("frmBenchMain") {}
};

class InWindow {
public:
    // The benchmark's answers keep answering the messages: the view would wait
    // for a person.
    explicit InWindow(forms::DialogService &answers)
    {
        view_.emplace();
        forms::Instance<WindowMain>().Show();
        forms::App().SetDialogService(&answers);
        QCoreApplication::processEvents();
    }
    ~InWindow()
    {
        forms::Instance<WindowMain>().Unload();
        view_.reset();
        forms::App().SetDoEventsHandler({});
    }
    InWindow(const InWindow &) = delete;
    InWindow &operator=(const InWindow &) = delete;

private:
    std::optional<forms::qt::View> view_;
};

} // namespace bench
