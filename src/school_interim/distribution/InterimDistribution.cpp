#include "InterimDistribution.h"

#include "DistributionSupport.h"
#include "MdlODBC.h"
#include "MdlPublicFunctions.h"
#include "ProgramEdition.h"
#include "SchoolDistributionFile.h"

#include "shell/Shell.h"
#include "vb/Runtime.h"

#include <array>
#include <filesystem>
#include <stdexcept>

using namespace forms;
namespace fs = std::filesystem;

namespace school_interim {

namespace {

struct Levy {
    const char *face, *discount, *penalty;
};
constexpr std::array<Levy, 2> kLevies{{{"School", "SDiscount", "SPenalty"}, {"School1", "S1Discount", "S1Penalty"}}};

struct CopyFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

std::vector<std::string> frmDistributeReceipts::ColumnsBeforeNumber() const
{
    return {"Control", "BillNo",  "AdjNo",      "Recnum",    "Name",    "Map",    "School",
            "SDiscount", "SPenalty", "School1", "S1Discount", "S1Penalty", "Overage", "PayFlag"};
}

std::vector<std::string> frmDistributeReceipts::ColumnsAfterNumber() const { return {}; }

std::pair<int, int> frmDistributeReceipts::FormSize() const { return {6225, 2760}; }

std::string InterimDistributionLine(const db::Recordset &row, bool isVoid, std::string &why)
{
    const std::string recNum = row["Recnum"].text();
    const vb::Variant adjNo = row["AdjNo"];
    const long adj = adjNo.isNull() || adjNo.isEmpty() ? 0 : long(adjNo.toLong());
    if (adj > 99) {
        why = "Receipt # " + recNum + " has adjustment number " + std::to_string(adj) +
              ", more than the two digits the file holds.";
        return {};
    }
    const std::string map = vb::FixedLength(school::ToSingleByte(row["Map"].text()), 20);

    std::string line;
    line.reserve(110);
    // Stored at these widths already; kept here so a Null cannot shift the columns.
    line += vb::FixedLength(row["BillNo"].text(), 5);
    line += adj > 1 ? FormatRight(vb::Variant(adj), "00") : std::string("  ");
    line += vb::FixedLength(vb::Mid(recNum, 3, 10), 10);
    line += vb::FixedLength(row["Control"].text(), 6);
    line += vb::FixedLength(school::ToSingleByte(row["Name"].text()), 30);
    // The receiving office's map field leaves out the three separators.
    line += map.substr(0, 6) + map.substr(7, 2) + map.substr(10, 6) + map.substr(17, 3);
    for (const Levy &l : kLevies) {
        for (vb::Currency value : {row[l.face].money(), row[l.discount].money() + row[l.penalty].money()}) {
            const std::string item = FormatRight(vb::Variant(value), "######.00");
            if (item.size() != 9) {
                why = "Receipt # " + recNum + " has the amount " + vb::Format(vb::Variant(value), "0.00") +
                      ", wider than the nine characters the file holds.";
                return {};
            }
            line += item;
        }
    }
    line += vb::FixedLength(row["PayFlag"].text(), 1);
    line += vb::FixedLength(vb::Mid(row["DisbNum"].text(), 5, 2), 2);
    line += isVoid ? "V" : " ";
    return line;
}

std::pair<int, int> frmCreateDistributionFile::FormSize() const { return {4920, 3737}; }

void frmCreateDistributionFile::AddRow(const db::Recordset &row, bool isVoid, const Installation &,
                                       std::vector<OutputFile> &files, std::string &why) const
{
    std::string line = InterimDistributionLine(row, isVoid, why);
    if (why.empty())
        files.front().text += line + "\r\n";
}

frmTransferDistributionDesktop::frmTransferDistributionDesktop()
    : TransferDistributionForm("frmTransferDistributionDesktop", "Transfer Distribution File - Desktop",
                               "&Copy To Desktop")
{
    cmdTransfer.Click = [this] { cmdTransfer_Click(); };
}

void frmTransferDistributionDesktop::Form_Load()
{
    SizeAndCentre(4800, 3600, false, CentreOn::BackdropAlways);
    const Installation inst = ReadInstallation();
    mstrDistrict = inst.District;
    mstrWard = inst.Ward;
}

void frmTransferDistributionDesktop::cmdTransfer_Click()
{
    mbBusy = true;
    auto refuse = [this](const std::string &message) {
        MsgBox(message, vbOKOnly | vbExclamation, "Enter Distribution Number");
        txtDisbNum.SetText("");
        txtDisbNum.SetFocus();
        mbBusy = false;
    };
    if (vb::Trim(txtDisbNum.Text()).empty())
        return refuse("Distribution Number Must Be Specified");
    if (!vb::IsNumeric(vb::Variant(txtDisbNum.Text())))
        return refuse("Distribution Number Must Be Numeric");
    txtDisbNum.SetText(vb::Format(vb::Variant(txtDisbNum.Text()), "00"));
    const std::string nn = txtDisbNum.Text();

    mstrDistributionFile = DistributionFilePath(ProgramEdition(), Installation{true, mstrDistrict, mstrWard}, nn);
    if (!shell::FileExists(mstrDistributionFile))
        return refuse("Distribution File #" + nn + " has not yet been created.");
    try {
        Transfer(nn);
    } catch (const std::exception &) {
        MsgBox(FailureMessage(), vbOKOnly, FailureTitle());
        mbBusy = false;
        return;
    }
    MsgBox(DoneMessage(nn), vbOKOnly, FailureTitle());
    Unload();
}

void frmTransferDistributionDesktop::Transfer(const std::string &nn)
{
    const std::string desktop = GetShellFolderPath(CSIDL_DESKTOP);
    // A desktop that cannot be found is a failure, not a copy into the current folder.
    if (desktop.empty() || !shell::EnsureFolder(desktop))
        throw CopyFailed("no desktop folder");
    const std::string name = ProgramEdition().DistributionZipPrefix + mstrDistrict + mstrWard + "-" + nn + ".txt";
    const std::string failure = shell::CopyFileSafely(mstrDistributionFile, fs::path(desktop) / name);
    if (!failure.empty())
        throw CopyFailed(failure);
}

std::string frmTransferDistributionDesktop::DoneMessage(const std::string &nn) const
{
    return ProgramEdition().DistributionDoneName + nn + ProgramEdition().DesktopTransferDone;
}

} // namespace school_interim
