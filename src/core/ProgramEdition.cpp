/*
 * Keeps the edition in one process-wide variable; ProgramEdition looks up its settings at each
 * call.
 */
#include "ProgramEdition.h"

namespace core {

namespace {
Edition gProgramEdition = Edition::County;
}

void SetProgramEdition(Edition edition) { gProgramEdition = edition; }

const EditionSettings &ProgramEdition() { return EditionSettingsFor(gProgramEdition); }

} // namespace core
