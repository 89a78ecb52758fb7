/*
 * Builds the interim millage form by handing fixed settings to the school form.
 */
#include "frmMaintainMillages.h"

namespace school_interim {

frmMaintainMillages::frmMaintainMillages() : school::frmMaintainMillages({8325, 7075, false, 30, true}) {}

} // namespace school_interim
