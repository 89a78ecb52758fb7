#pragma once
// The run over what follows a save: every statement of the whole press fails in
// turn, the reads after the commit included. Each run either saved the action
// whole and said so, or saved nothing and told what was not saved, and no run
// was ended by an error.
#include "Harness.h"

namespace faults {

struct AfterSaveCase {
    const char *name;
    Edition edition;
    // Fixture data, the query open and the form filled in, up to the press.
    void (*prepare)(Session &);
    const char *success, *failure;
    // The step that saves, when it is not the press of Session::button.
    void (*act)(Session &) = nullptr;
};

// Runs the case once without a fault and once per statement of that run.
void RunAfterSave(const AfterSaveCase &c);

} // namespace faults
