#include "frmEmailDataFile.h"

#include "core/Database.h"
#include "db/FileOperations.h"
#include "ledger/Installation.h"
#include "OutgoingMail.h"
#include "ProgramPaths.h"
#include "core/ProgramEdition.h"
#include "core/frmMessage.h"

#include "mail/Mail.h"
#include "shell/Shell.h"
#include "vb/Error.h"

#include <filesystem>

using core::ClosePleaseWait;
using core::CommonForm;
using core::EditionSettings;
using core::ProgramEdition;
using core::ShowPleaseWait;
using core::gcnDatabase;

namespace distribution {

using namespace forms;
namespace fs = std::filesystem;

frmEmailDataFile::frmEmailDataFile() : CommonForm("frmEmailDataFile")
{
    SetMDIChild(true);
    SetCaption("Zip And Email Data File");
    cmdZipAndEmail.SetCaption("Zip And Email");
    cmdZipAndEmail.Move(1440, 1200, 1815, 615);
    cmdZipAndEmail.Click = [this] { cmdZipAndEmail_Click(); };
    BusyOnMouseDown();
}

void frmEmailDataFile::Form_Load()
{
    SizeAndCentre(4800, 3600);
    ledger::Installation inst = ledger::ReadInstallation();
    mbInstallation = inst.found;
    mstrDistrict = inst.District;
    mstrWard = inst.Ward;
    mZip = cZip();
}

void frmEmailDataFile::cmdZipAndEmail_Click()
{
    Busy busy(*this);
    // One mailing at a time: a press while one goes out touches nothing of it,
    // neither its archive nor its please-wait.
    MailPress press;
    if (!press.Held()) {
        MsgBox(kStillMailing, vbOKOnly | vbInformation, "Email Data File");
        return;
    }
    const EditionSettings &settings = ProgramEdition();
    const std::string zipName = settings.ZipFileName;
    const std::string zipFile = UnderProgramFolder("\\" + zipName);
    ShowPleaseWait(" ***  Zipping  File  *** ***  Please Wait  ***");
    // The file the connection works on, copied whole while it stays open: a
    // copy of the bytes could catch a write half done. The entry keeps the
    // edition's data file name.
    // The copy waits in a working folder of the installation's own, owner-only,
    // which the next start removes should this run be killed.
    std::string failure;
    {
        shell::ScratchFolder scratch(gcnDatabase.DatabasePath());
        const std::string copy = (scratch.Path() / fs::path(UnderProgramFolder(settings.DatabaseFileName)).filename()).string();
        failure = scratch.Path().empty() ? "no working folder beside the database"
                                         : db::OnlineCopy(gcnDatabase.DatabasePath(), copy);
        // Owner-only as the database is (the folder already hides it).
        std::error_code ec;
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, ec);
        if (failure.empty()) {
            mZip.ZipFile = zipFile;
            mZip.StoreFolderNames = false;
            mZip.RecurseSubDirs = false;
            mZip.ClearFileSpecs();
            mZip.AddFileSpec(copy);
            if (mZip.Zip() != 0)
                failure = mZip.LastError();
        }
    }
    // An archive left from an earlier press must not go out in place of this one.
    if (!failure.empty()) {
        ClosePleaseWait();
        MsgBox("The data file was not zipped, so nothing was sent.\r\n" + failure, vbOKOnly | vbCritical,
               "Email Data File");
        return;
    }

    try {
        ShowPleaseWait(" ***  Emailing File  *** ***  Please Wait  ***");
        if (!mbInstallation)
            throw vb::Error(vb::ErrorNumber::Database, "No current record.");
        const std::string subject = settings.DataFileMailSubject + mstrDistrict + "-" + mstrWard;
        // Every taxpayer's name, address and amounts: never in clear text unless told.
        SendOneMessage({subject, subject, zipFile, zipName, settings.DataFileRecipient,
                        settings.DataFileRecipientSmtpPrefix, true});
    } catch (const mail::OutcomeUnknown &e) {
        ClosePleaseWait();
        MsgBox(e.what(), vbOKOnly | vbExclamation, "Email Data File");
        return;
    } catch (const std::exception &e) {
        ClosePleaseWait();
        MsgBox(std::string("Error Sending Email.\r\n") + e.what(), vbOKOnly, "Email Data File");
        return;
    }
    ClosePleaseWait();
    MsgBox(settings.DataFileMailDone, vbOKOnly, "Zip And E-Mail Data File");
    Unload();
}

} // namespace distribution
