/*
 * Takes a typed distribution number, has WriteDistributionFile make the file of that distribution
 * and turns the outcome into messages. A click pads the number to two digits, fills a request and
 * runs it under a LongRun; the request's row callback shows the receipt being written and carries
 * a stop back to the writer. A thrown vb::Error is folded into the same outcome type, so one
 * switch deals with it and with the results the writer returns. The window closes after success or
 * a stop and stays open for another try otherwise.
 */
#include "distribution/frmCreateDistributionFile.h"

#include "core/FailureMessage.h"
#include "core/ProgramEdition.h"
#include "core/TypedEntry.h"
#include "ledger/Distributions.h"

#include "vb/Error.h"
#include "vb/Runtime.h"

#include <optional>

using core::CommonForm;
using core::EntryWholeNumber;
using core::FailureReason;
using core::ProgramEdition;

namespace distribution {

using namespace forms;

namespace {

const char *kTitle = "Create Distribution File";
const char *kNumberTitle = "Enter Distribution Number";

} // namespace

std::pair<int, int> frmCreateDistributionFile::FormSize() const
{
    return {4800, 3600};
}

frmCreateDistributionFile::frmCreateDistributionFile() : CommonForm("frmCreateDistributionFile")
{
    SetMDIChild(true);
    SetCaption("Create Distribution File");
    lblDisbNum.SetCaption("Enter Distribution # To Be Transfered:");
    lblDisbNum.SetWordWrap(true);
    lblDisbNum.Move(360, 480, 2175, 495);
    txtDisbNum.Move(2640, 540, 495, 285);
    txtDisbNum.SetMaxLength(2);
    cmdCreate.SetCaption("&Create File");
    cmdCreate.SetDefault(true);
    cmdCreate.Move(1560, 1320, 1575, 495);
    lblRecnum.SetCaption("Receipt #:");
    lblRecnum.Move(600, 2190, 855, 255);
    txtRecnum.Move(1560, 2160, 1455, 285);
    txtRecnum.SetMaxLength(12);
    txtRecnum.SetEnabled(false);
    txtVoid.Move(3120, 2160, 285, 285);
    txtVoid.SetMaxLength(1);
    txtVoid.SetEnabled(false);
    txtVoid.SetFontBold(true);
    txtDisbNum.Change = [this] { txtDisbNum_Change(); };
    cmdCreate.Click = [this] { cmdCreate_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void frmCreateDistributionFile::Form_Load()
{
    // FormSize is virtual, so it is asked for here and not in the constructor, where a derived
    // form's override would not be reached yet.
    const auto [width, height] = FormSize();
    SizeAndCentre(width, height);
}

void frmCreateDistributionFile::txtDisbNum_Change()
{
    // Two characters fill the box, so "07" moves on to the button at once; a single "7" leaves the
    // focus where it is and is padded by the click.
    if (vb::Len(txtDisbNum.Text()) == 2)
        cmdCreate.SetFocus();
}

void frmCreateDistributionFile::cmdCreate_Click()
{
    Busy busy(*this);
    const std::optional<int32_t> number = EntryWholeNumber(txtDisbNum.Text());
    if (!number) {
        MsgBox("Distribution Number Must Be Numeric", vbOKOnly | vbExclamation, kNumberTitle);
        txtDisbNum.SetText("");
        txtDisbNum.SetFocus();
        return;
    }
    // 7 becomes "07" in the box first, and the request then takes its number from the box, so the
    // user sees exactly what is asked for.
    txtDisbNum.SetText(vb::Format(vb::Variant(long(*number)), "00"));
    const std::string nn = txtDisbNum.Text();

    DistributionFileRequest request;
    request.nn = nn;
    // The window's close box stops the run: no file is put in place then.
    std::optional<LongRun> run;
    // The optional lets the run be ended before the message boxes instead of at the end of the
    // function. The callback below refers to it, so it must not be reset while the writer can
    // still call back.
    run.emplace(*this, nullptr);
    request.row = [this, &run](const std::string &recNum, bool isVoid) {
        if (run->Cancelled())
            return false;
        txtRecnum.SetText(recNum);
        txtRecnum.Refresh();
        if (isVoid) {
            txtVoid.SetText("V");
            txtVoid.Refresh();
        }
        return true;
    };
    DistributionFileOutcome outcome;
    try {
        // The tax year is read inside the try, so a failure here is reported like a failed write.
        request.taxYear = ledger::DistributionTaxYear();
        outcome = WriteDistributionFile(request, ProgramEdition(), DistributionFileOf(ProgramEdition().EditionId));
    } catch (const vb::Error &e) {
        outcome = {DistributionFileResult::NotWritten, FailureReason(e), {}, {}};
    }
    // Reached after a normal return and after a caught error alike, so the run is over before any
    // message is shown.
    run.reset();

    switch (outcome.result) {
    case DistributionFileResult::NoRows:
        MsgBox("There Are No Receipts Distributed For This Distribution Number.", vbOKOnly | vbExclamation,
               kNumberTitle);
        txtDisbNum.SetFocus();
        return;
    case DistributionFileResult::Stopped:
        // Every file is dropped unfinished: the county office gets all of a
        // distribution or none of it.
        MsgBox("The distribution file was stopped; no file was made.", vbOKOnly | vbExclamation, kTitle);
        Unload();
        return;
    case DistributionFileResult::NotWritten:
        MsgBox("The distribution file was not created.\r\n" + outcome.reason, vbOKOnly | vbCritical, kTitle);
        return;
    case DistributionFileResult::Written:
        break;
    }
    if (!outcome.blanked.empty()) {
        std::string list;
        for (const std::string &receipt : outcome.blanked) list += "\r\n" + receipt;
        MsgBox("A line break or other control character in these texts was written as a blank, so that each "
               "receipt stays one line of the file:" +
                   list,
               vbOKOnly | vbInformation, kTitle);
    }
    MsgBox("Distribution File Created", vbOKOnly, kTitle);
    Unload();
}

} // namespace distribution
