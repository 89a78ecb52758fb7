/*
 * Undoes the last batch through ledger::ReverseLastDistribution and then deletes that batch's
 * distribution file. Loading shows the last batch in locked boxes and keeps it in mLastBatch, and
 * the click offers exactly that batch to the ledger. If the batches have changed meanwhile,
 * nothing is reversed; the form shows the batch that is last now and waits for another click. The
 * file's path is worked out before the reversal and the file is deleted only after it.
 */
#include "frmDistributeReceiptsReversal.h"

#include "BatchesChanged.h"
#include "ledger/Distributions.h"
#include "ledger/Installation.h"
#include "ProgramPaths.h"
#include "core/ProgramEdition.h"

#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/Runtime.h"
#include "core/FailureMessage.h"

using core::CentreOn;
using core::CommonForm;
using core::EditionSettings;
using core::FailureMessage;
using core::ProgramEdition;

namespace distribution {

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
    // Nothing in the frame is for typing: the user cannot choose a batch, only confirm or leave
    // the one shown.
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
    // Read after the warning has been answered, so the time it stood open does not make the batch
    // shown out of date.
    ShowLastBatch(ledger::ReadLastBatch());
}

// Keeps mLastBatch and the boxes in step: batch 7 shows as "07", and with no batch on file both
// boxes are emptied.
void frmDistributeReceiptsReversal::ShowLastBatch(const ledger::LastBatch &last)
{
    mLastBatch = last;
    txtPrevDisbDate.SetText(last.any ? last.date : std::string());
    txtPrevDisbNum.SetText(last.any ? vb::Format(vb::Variant(last.number), "00") : std::string());
}

void frmDistributeReceiptsReversal::cmdDistribute_Click()
{
    Busy busy(*this);
    const EditionSettings &settings = ProgramEdition();
    ledger::BatchOutcome outcome;
    std::string file;
    try {
        // The path is worked out first, so that a failure to read the installation ends the click
        // while the catch message, that nothing was changed, still holds. With no batch there is
        // no path, but the ledger is asked all the same and decides what to answer.
        if (mLastBatch.any)
            file = DistributionFilePath(settings, ledger::ReadInstallation(),
                                        vb::Format(vb::Variant(mLastBatch.number), "00"));
        outcome = ledger::ReverseLastDistribution(mLastBatch);
    } catch (const vb::Error &e) {
        MsgBox(FailureMessage("The distribution was not reversed; nothing was changed.", e), vbOKOnly | vbCritical,
               kTitle);
        return;
    }
    // The first two cases return before the deletion below, so a file is left alone unless its
    // batch was reversed.
    switch (outcome.status) {
    case ledger::BatchStatus::NothingOnFile:
        // Nothing recorded, nothing to undo.
        MsgBox("There is no distribution to reverse.", vbOKOnly | vbExclamation, kTitle);
        return;
    case ledger::BatchStatus::BatchesChanged:
        // Only the last batch as it stands is ever reversed: the collector sees it first.
        ShowLastBatch(outcome.standing);
        MsgBox(BatchesChangedMessage(outcome.standing) + " Nothing was reversed.", vbOKOnly | vbExclamation, kTitle);
        return;
    case ledger::BatchStatus::Stopped: // a reversal has no progress to stop it
    case ledger::BatchStatus::Done:
        break;
    }
    // A file never written, or already gone, is no reason to speak. One that
    // stays would be sent by the transfers as this batch number's file.
    if (!shell::DeleteFile(file))
        MsgBox("The distribution file " + file + " could not be deleted. Delete it before the number is distributed again.",
               vbOKOnly | vbExclamation, kTitle);
    // Shown even when the file could not be deleted, because the reversal itself is finished by
    // then and is not taken back.
    MsgBox("Distibution Reversal Complete.", vbOKOnly, kTitle);
    Unload();
}

void frmDistributeReceiptsReversal::cmdCancel_Click() { Unload(); }

} // namespace distribution
