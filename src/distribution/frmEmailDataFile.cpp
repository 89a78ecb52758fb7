#include "frmEmailDataFile.h"

#include "DistributionSupport.h"
#include "ProgramEdition.h"
#include "frmMessage.h"

#include "vb/Error.h"

using namespace forms;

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
    Installation inst = ReadInstallation();
    mbInstallation = inst.found;
    mstrDistrict = inst.District;
    mstrWard = inst.Ward;
    mZip = cZip();
}

void frmEmailDataFile::cmdZipAndEmail_Click()
{
    mbBusy = true;
    const EditionSettings &settings = ProgramEdition();
    const std::string dataFile = UnderProgramFolder(settings.DatabaseFileName);
    const std::string zipName = settings.ZipFileName;
    const std::string zipFile = UnderProgramFolder("\\" + zipName);
    frmMessage &wait = Instance<frmMessage>();
    auto closeWait = [&wait] {
        wait.lblMessage.SetCaption(kSearchingMessage);
        wait.Unload();
    };

    wait.Show();
    wait.lblMessage.SetCaption(" ***  Zipping  File  *** ***  Please Wait  ***");
    wait.Refresh();
    mZip.ZipFile = zipFile;
    mZip.StoreFolderNames = false;
    mZip.RecurseSubDirs = false;
    mZip.ClearFileSpecs();
    mZip.AddFileSpec(dataFile);
    // An archive left from an earlier press must not go out in place of this one.
    if (mZip.Zip() != 0) {
        closeWait();
        MsgBox("The data file was not zipped, so nothing was sent.\r\n" + mZip.LastError(), vbOKOnly | vbCritical,
               "Email Data File");
        mbBusy = false;
        return;
    }

    try {
        wait.Show();
        wait.lblMessage.SetCaption(" ***  Emailing File  *** ***  Please Wait  ***");
        wait.Refresh();
        if (!mbInstallation)
            throw vb::Error(vb::ErrorNumber::Database, "No current record.");
        const std::string subject = settings.DataFileMailSubject + mstrDistrict + "-" + mstrWard;
        SendOneMessage({subject, subject, zipFile, zipName,
                        RecipientText(settings.DataFileRecipient, settings.DataFileRecipientSmtpPrefix)});
    } catch (const std::exception &) {
        closeWait();
        MsgBox("Error Sending Email.", vbOKOnly, "Email Data File");
        mbBusy = false;
        return;
    }
    closeWait();
    MsgBox(settings.DataFileMailDone, vbOKOnly, "Zip And E-Mail Data File");
    Unload();
}
