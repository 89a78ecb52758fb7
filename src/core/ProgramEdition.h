#pragma once
// The edition of the running program. Each program's main sets it once before
// its main window is created; until then it is the county edition.
#include "EditionSettings.h"

namespace core {

void SetProgramEdition(Edition edition);
const EditionSettings &ProgramEdition();

} // namespace core
