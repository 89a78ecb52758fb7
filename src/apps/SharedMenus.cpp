// The menu items whose form is the same in every edition that carries them.
#include "MenuForms.h"

#include "apps/frmSelectPrinter.h"
#include "distribution/frmDistributeReceiptsReversal.h"
#include "distribution/frmDistributeRefunds.h"
#include "distribution/frmEmailDataFile.h"
#include "school/distribution/frmPrintDistributionSchool.h"

using core::ShowForm;
using distribution::frmDistributeReceiptsReversal;
using distribution::frmDistributeRefunds;
using distribution::frmEmailDataFile;

namespace {

// These rows name forms from several libraries but none from an edition's own variant. A form that
// comes to differ in one edition needs a row in that edition's table.
const MenuRow kShared[] = {
    {"mnuDistributionPrintSchool", ShowForm<school::frmPrintDistributionSchool>},
    {"mnuDistributionRefunds", ShowForm<frmDistributeRefunds>},
    {"mnuDistributionReverseDistribution", ShowForm<frmDistributeReceiptsReversal>},
    {"mnuUtilitiesZipAndEmail", ShowForm<frmEmailDataFile>},
    {"mnuPrinters", ShowForm<frmSelectPrinter>},
};

} // namespace

// A view of the static array, valid for the program's whole run.
std::span<const MenuRow> SharedMenuRows() { return kShared; }
