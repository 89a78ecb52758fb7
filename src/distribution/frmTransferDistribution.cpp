/*
 * Sends a numbered distribution file on its way, by e-mail or to the desktop. The base form checks
 * the number, the file and the batch in it, zips the file if the variant wants that, and then
 * calls the variant's Transfer. The base sets the file and archive names before Transfer reads
 * them, and Form_Load must already have read the district and ward that go into those names. A
 * failure travels as an exception to cmdTransfer_Click, which shows the variant's own text and
 * keeps the form open.
 */
#include "frmTransferDistribution.h"

#include "BatchFiles.h"

#include "core/TypedEntry.h"
#include "core/Database.h"
#include "ledger/Installation.h"
#include "OutgoingMail.h"
#include "ProgramPaths.h"
#include "MdlODBC.h"
#include "core/ProgramEdition.h"
#include "core/frmMessage.h"

#include "mail/Mail.h"
#include "shell/Shell.h"
#include "vb/Error.h"
#include "vb/Runtime.h"

#include <filesystem>
#include <optional>

using core::CentreOn;
using core::ClosePleaseWait;
using core::CommonForm;
using core::EditionSettings;
using core::EntryWholeNumber;
using core::ProgramEdition;
using core::ShowPleaseWait;

namespace distribution {

using namespace forms;
namespace fs = std::filesystem;

namespace {

const char *kNumberTitle = "Enter Distribution Number";

// Derives from std::runtime_error so that the general handler in cmdTransfer_Click catches it and
// prints its text under the form's fixed message.
struct TransferFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

TransferDistributionForm::TransferDistributionForm(std::string name, std::string caption, std::string buttonCaption)
    : CommonForm(std::move(name))
{
    SetMDIChild(true);
    SetCaption(std::move(caption));
    lblDisbNum.SetCaption("Enter Distribution # To Be Transfered:");
    lblDisbNum.SetWordWrap(true);
    lblDisbNum.Move(360, 720, 2175, 495);
    txtDisbNum.Move(2640, 780, 495, 285);
    // Two characters is also the length at which txtDisbNum_Change moves on, so the two limits
    // must change together.
    txtDisbNum.SetMaxLength(2);
    cmdTransfer.SetCaption(std::move(buttonCaption));
    cmdTransfer.SetDefault(true);
    cmdTransfer.Move(1440, 1680, 1815, 495);
    txtDisbNum.Change = [this] { txtDisbNum_Change(); };
    cmdTransfer.Click = [this] { cmdTransfer_Click(); };
    UpperCaseTyping();
    BusyOnMouseDown();
}

void TransferDistributionForm::Form_Load()
{
    SizeAndCentre(4800, 3600, false, CentreOn::BackdropAlways);
    ledger::Installation inst = ledger::ReadInstallation();
    mstrDistrict = inst.District;
    mstrWard = inst.Ward;
    mZip = cZip();
}

// The second character moves the focus to the button. After a single digit such as 7 the focus
// stays in the box, and the number is padded only when the button is pressed.
void TransferDistributionForm::txtDisbNum_Change()
{
    if (vb::Len(txtDisbNum.Text()) == 2)
        cmdTransfer.SetFocus();
}

// Expects mstrZipFile and mstrDistributionFile to be set by the caller.
void TransferDistributionForm::ZipDistributionFile()
{
    mZip.ZipFile = mstrZipFile;
    mZip.StoreFolderNames = false;
    mZip.RecurseSubDirs = false;
    // mZip lives as long as the form, so the list must be emptied first. If a press for 05 failed
    // and 06 was tried next, the archive would otherwise be asked to take both files.
    mZip.ClearFileSpecs();
    mZip.AddFileSpec(mstrDistributionFile);
    if (mZip.Zip() != 0)
        throw TransferFailed(mZip.LastError());
}

void TransferDistributionForm::cmdTransfer_Click()
{
    Busy busy(*this);
    // One mailing at a time: a press while one goes out touches nothing of it,
    // neither its archive nor its please-wait.
    std::optional<MailPress> press;
    // The press is created only for a variant that mails, so a variant that does not is never
    // turned away here. Being declared outside the condition, it is held until the function
    // returns, through zipping, sending and the closing message.
    if (Mails() && !press.emplace().Held()) {
        MsgBox(kStillMailing, vbOKOnly | vbInformation, MessageTitle());
        return;
    }
    // Clears the box and returns the focus to it, ready for another number. It returns nothing,
    // which lets each check below leave with a single return statement.
    auto refuse = [this](const std::string &message) {
        MsgBox(message, vbOKOnly | vbExclamation, kNumberTitle);
        txtDisbNum.SetText("");
        txtDisbNum.SetFocus();
    };
    if (vb::Trim(txtDisbNum.Text()).empty())
        return refuse("Distribution Number Must Be Specified");
    const std::optional<int32_t> number = EntryWholeNumber(txtDisbNum.Text());
    if (!number)
        return refuse("Distribution Number Must Be Numeric");
    // Pads to two digits and reads the text back, so 7 becomes 07 in the box, the file path, the
    // archive name and the messages alike.
    txtDisbNum.SetText(vb::Format(vb::Variant(long(*number)), "00"));
    const std::string nn = txtDisbNum.Text();

    const EditionSettings &settings = ProgramEdition();
    // Uses the district and ward kept since Form_Load, the same values that go into the archive
    // name below.
    ledger::Installation inst{true, mstrDistrict, mstrWard};
    mstrDistributionFile = DistributionFilePath(settings, inst, nn);
    if (!shell::FileExists(mstrDistributionFile))
        return refuse("Distribution File #" + nn + " has not yet been created.");
    // A file written before a restore, a re-run or a reversal of its number
    // holds another batch than the one the tables hold now.
    if (!HoldsBatchAsItStands(mstrDistributionFile))
        return refuse("Distribution File #" + nn + " does not hold Distribution #" + nn +
                      " as it stands now. Create the distribution file again.");

    bool waiting = false;
    // The flag keeps this from closing a please-wait that was never opened here, and makes a
    // second call do nothing.
    auto closeWait = [&waiting] {
        if (waiting)
            ClosePleaseWait();
        waiting = false;
    };
    try {
        if (ZipsTheFile()) {
            ShowPleaseWait(" ***  Zipping  File  *** ***  Please Wait  ***");
            waiting = true;
            // Cuts the last four characters, so the path must end in a dot and a three-letter
            // extension: a path ending in 07.txt gives one ending in 07.zip in the same folder.
            mstrZipFile = mstrDistributionFile.substr(0, mstrDistributionFile.size() - 4) + ".zip";
            // The name the archive is delivered under, which can differ from its name on disk.
            // With prefix P, district 12, ward 03 and number 07 it is P1203-07.zip.
            mstrZipName = settings.DistributionZipPrefix + mstrDistrict + mstrWard + "-" + nn + ".zip";
            ZipDistributionFile();
        }
        // Transfer reports failure only by throwing; a normal return leads to the done message.
        Transfer(nn);
    } catch (const mail::OutcomeUnknown &e) {
        // Neither sent nor failed as far as anyone here knows: no "Error Sending".
        closeWait();
        MsgBox(e.what(), vbOKOnly | vbExclamation, MessageTitle());
        return;
    } catch (const std::exception &e) {
        closeWait();
        // The form's fixed text, and what went wrong on the line below it.
        MsgBox(FailureMessage() + "\r\n" + e.what(), vbOKOnly, MessageTitle());
        // After a failure the form stays open with the number still in the box, so the same
        // transfer can be tried again.
        return;
    }
    // The please-wait must be gone before the message box appears.
    closeWait();
    MsgBox(DoneMessage(nn), vbOKOnly, MessageTitle());
    Unload();
}

frmTransferDistributionEMail::frmTransferDistributionEMail()
    : TransferDistributionForm("frmTransferDistributionEMail", "Transfer Distribution File - EMail", "&Email File")
{
}

void frmTransferDistributionEMail::Transfer(const std::string &nn)
{
    const EditionSettings &settings = ProgramEdition();
    ShowPleaseWait(" ***  Emailing File  *** ***  Please Wait  ***");
    // For number 07, district 12 and ward 03 the subject is the edition's text followed by "07 -
    // District 12-03".
    const std::string subject =
        settings.DistributionMailSubject + nn + " - District " + mstrDistrict + "-" + mstrWard;
    SendOneMessage({subject, subject, mstrZipFile, mstrZipName, settings.DistributionRecipient,
                    settings.DistributionRecipientSmtpPrefix});
}

std::string frmTransferDistributionEMail::FailureMessage() const
{
    // The handler adds the actual reason on the next line, so this text holds only the general
    // advice.
    return "Error Sending Email - Please make sure that you have already created the distribution file and have "
           "entered the correct distribution number.";
}

std::string frmTransferDistributionEMail::DoneMessage(const std::string &nn) const
{
    return ProgramEdition().DistributionDoneName + nn + " has been E-Mailed as a zipped file.";
}

frmTransferDistributionDesktop::frmTransferDistributionDesktop()
    : TransferDistributionForm("frmTransferDistributionDesktop", "Transfer Distribution File - Desktop",
                               "&Copy To Desktop")
{
}

// The number is not needed here because mstrZipName already contains it. The archive must have
// been made by then, as this only copies it.
void frmTransferDistributionDesktop::Transfer(const std::string &)
{
    const std::string desktop = GetShellFolderPath(CSIDL_DESKTOP);
    // A desktop that cannot be found is a failure, not a copy into the current folder.
    if (desktop.empty() || !shell::EnsureFolder(desktop))
        throw TransferFailed("no desktop folder");
    // An empty string means the copy succeeded; any other text is the reason and becomes the
    // exception's message.
    std::string failure = shell::CopyFileSafely(mstrZipFile, fs::path(desktop) / mstrZipName);
    if (!failure.empty())
        throw TransferFailed(failure);
}

std::string frmTransferDistributionDesktop::DoneMessage(const std::string &nn) const
{
    // Both the words before the number and those after it come from the edition's settings.
    return ProgramEdition().DistributionDoneName + nn + ProgramEdition().DesktopTransferDone;
}

} // namespace distribution
