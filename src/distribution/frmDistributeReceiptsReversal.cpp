#include "frmDistributeReceiptsReversal.h"

#include "core/Database.h"
#include "ledger/Installation.h"
#include "ProgramPaths.h"
#include "core/ProgramEdition.h"

#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

using namespace forms;

namespace {
const char *kTitle = "Reverse Distribution";
}

frmDistributeReceiptsReversal::frmDistributeReceiptsReversal() : CommonForm("frmDistributeReceiptsReversal")
{
    SetMDIChild(true);
    SetCaption("Reverse Distribution");
    SetBackColor(0x008080FF); // light red: red 255, green 128, blue 128
    fraDistribution.SetCaption("Distribution");
    fraDistribution.SetEnabled(false);
    fraDistribution.Move(240, 240, 4575, 1215);
    lblPrevDisbDate.SetCaption("Last Distribution:");
    lblPrevDisbDate.Move(120, 390, 1335, 255);
    txtPrevDisbDate.Move(1560, 360, 1215, 285);
    txtPrevDisbDate.SetMaxLength(10);
    txtPrevDisbDate.SetLocked(true);
    lblPrevDisbNum.SetCaption("Dist. #:");
    lblPrevDisbNum.Move(2880, 390, 735, 255);
    txtPrevDisbNum.Move(3720, 360, 495, 285);
    txtPrevDisbNum.SetMaxLength(2);
    txtPrevDisbNum.SetLocked(true);
    cmdDistribute.SetCaption("&Reverse");
    cmdDistribute.SetDefault(true);
    cmdDistribute.Move(960, 1800, 1215, 375);
    cmdCancel.SetCaption("&Cancel");
    cmdCancel.SetCancel(true);
    cmdCancel.Move(2880, 1800, 1215, 375);
    cmdDistribute.Click = [this] { cmdDistribute_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    BusyOnMouseDown();
}

void frmDistributeReceiptsReversal::Form_Load()
{
    SizeAndCentre(5175, 3660, false, CentreOn::MainWindow);
    MsgBox("Make sure you have a good backup of your data before reversing any distributions!", vbExclamation, kTitle);
    db::Recordset rs;
    rs.Open("Select * from tbl_DisbDates order by DisbNum", gcnDatabase);
    if (!rs.Eof()) {
        rs.MoveLast();
        txtPrevDisbDate.SetText(vb::Format(rs["DisbDate"], "mm/dd/yyyy"));
        txtPrevDisbNum.SetText(vb::Format(rs["DisbNum"], "00"));
    }
    rs.Close();
}

void frmDistributeReceiptsReversal::cmdDistribute_Click()
{
    mbBusy = true;
    const std::string nn = vb::Trim(txtPrevDisbNum.Text());
    // Nothing recorded, nothing to undo.
    if (nn.empty()) {
        MsgBox("There is no distribution to reverse.", vbOKOnly | vbExclamation, kTitle);
        mbBusy = false;
        return;
    }
    const EditionSettings &settings = ProgramEdition();
    std::string file;
    try {
        // The school editions take the tax year from the first Millfile row.
        const bool county = settings.EditionId == Edition::County || settings.EditionId == Edition::CountyInterim1;
        db::Recordset mill;
        if (county)
            ledger::OpenCountyMillfile(mill);
        else
            ledger::OpenFirstMillfile(mill);
        const std::string taxYear = mill.Eof() ? std::string() : mill["TaxYear"].text();
        mill.Close();
        const std::string disbNum = vb::FixedLength(taxYear, 4) + nn;
        file = DistributionFilePath(settings, ledger::ReadInstallation(), nn);

        db::Transaction transaction(gcnDatabase);
        gcnDatabase.Execute("Delete from TCDistribution where DisbNum = ?", {disbNum});
        gcnDatabase.Execute("Delete from TCVoidDistribution where DisbNum = ?", {disbNum});
        gcnDatabase.Execute("Update TCReceipt set DisbNum = '  ' where DisbNum = ?", {disbNum});
        gcnDatabase.Execute("Update TCVoidReceipt set DisbNum = '  ' where DisbNum = ?", {disbNum});
        gcnDatabase.Execute("Delete from tbl_DisbDates where DisbNum = ?", {std::stol(nn)});
        transaction.Commit();
    } catch (const vb::Error &e) {
        MsgBox(FailureMessage("The distribution was not reversed; nothing was changed.", e), vbOKOnly | vbCritical,
               kTitle);
        mbBusy = false;
        return;
    }
    // A file never written, or already gone, is no reason to speak. One that
    // stays would be sent by the transfers as this batch number's file.
    if (!shell::DeleteFile(file))
        MsgBox("The distribution file " + file + " could not be deleted. Delete it before the number is distributed again.",
               vbOKOnly | vbExclamation, kTitle);
    MsgBox("Distibution Reversal Complete.", vbOKOnly, kTitle);
    Unload();
}

void frmDistributeReceiptsReversal::cmdCancel_Click() { Unload(); }
