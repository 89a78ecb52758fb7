#include "ProgramEdition.h"

namespace {
Edition gProgramEdition = Edition::County;
}

void SetProgramEdition(Edition edition) { gProgramEdition = edition; }

const EditionSettings &ProgramEdition() { return EditionSettingsFor(gProgramEdition); }
