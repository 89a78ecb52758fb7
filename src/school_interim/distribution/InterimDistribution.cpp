/*
 * Fits the shared distribution forms to the interim tables and to a plain text file. The receipt
 * run gets its column lists from here, and the desktop form copies the finished file under the
 * edition's own name. Transfer tells of a failure only by throwing, and returns normally once the
 * copy is made.
 */
#include "InterimDistribution.h"

#include "ledger/Installation.h"
#include "ledger/TaxingBodies.h"
#include "distribution/ProgramPaths.h"
#include "distribution/MdlODBC.h"
#include "core/MdlPublicFunctions.h"
#include "core/ProgramEdition.h"

#include "shell/Shell.h"
#include "vb/Runtime.h"

#include <filesystem>
#include <stdexcept>

using core::ProgramEdition;
using distribution::CSIDL_DESKTOP;
using distribution::GetShellFolderPath;
using distribution::TransferDistributionForm;
using distribution::frmCreateDistributionFile;
using distribution::frmDistributeReceipts;
using distribution::frmTransferDistributionDesktop;

using namespace forms;
namespace fs = std::filesystem;

namespace school_interim {

namespace {

// Local to this file, so code elsewhere can catch it only through a base such as
// std::runtime_error.
struct CopyFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

std::vector<std::string> frmDistributeReceipts::ColumnsBeforeNumber() const
{
    std::vector<std::string> c = {"Control", "BillNo", "AdjNo", "Recnum", "Name", "Map"};
    c.insert(c.end(), ledger::kSchoolReceiptAmounts.begin(), ledger::kSchoolReceiptAmounts.end());
    c.insert(c.end(), {"Overage", "PayFlag"});
    return c;
}

// Nothing follows the distribution number in the interim tables.
std::vector<std::string> frmDistributeReceipts::ColumnsAfterNumber() const { return {}; }

std::pair<int, int> frmDistributeReceipts::FormSize() const { return {6225, 2760}; }

std::pair<int, int> frmCreateDistributionFile::FormSize() const { return {4920, 3737}; }

frmTransferDistributionDesktop::frmTransferDistributionDesktop()
    : TransferDistributionForm("frmTransferDistributionDesktop", "Transfer Distribution File - Desktop",
                               "&Copy To Desktop")
{
}

void frmTransferDistributionDesktop::Transfer(const std::string &nn)
{
    const std::string desktop = GetShellFolderPath(CSIDL_DESKTOP);
    // A desktop that cannot be found is a failure, not a copy into the current folder.
    if (desktop.empty() || !shell::EnsureFolder(desktop))
        throw CopyFailed("no desktop folder");
    // With prefix School1-, district 06, ward 1 and number 03 this gives School1-061-03.txt.
    const std::string name = ProgramEdition().DistributionZipPrefix + mstrDistrict + mstrWard + "-" + nn + ".txt";
    // The copy returns its failure as text, and an empty text means success.
    const std::string failure = shell::CopyFileSafely(mstrDistributionFile, fs::path(desktop) / name);
    if (!failure.empty())
        throw CopyFailed(failure);
}

std::string frmTransferDistributionDesktop::DoneMessage(const std::string &nn) const
{
    return ProgramEdition().DistributionDoneName + nn + ProgramEdition().DesktopTransferDone;
}

} // namespace school_interim
