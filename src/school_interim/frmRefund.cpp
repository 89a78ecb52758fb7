#include "school_interim/frmRefund.h"
