#pragma once
// Everything a form class needs.
#include "Application.h"
#include "Constants.h"
#include "Control.h"
#include "Controls.h"
#include "DataGrid.h"
#include "FileLists.h"
#include "Form.h"

#include "vb/Error.h"
