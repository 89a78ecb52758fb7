// The two mailings of every edition, the distribution archive and the data file:
// every write and rename of the archive failing in turn, then a mail server that
// refuses, or hangs up at, each step of the conversation in turn. A failed
// mailing says so, sends nothing, keeps the older archive or the whole new one,
// and goes out when pressed again.
#include "vb/SystemError.h"
#include "Harness.h"
#include "SmtpSink.h"

#include "distribution/frmEmailDataFile.h"
#include "distribution/frmTransferDistribution.h"
#include "distribution/BatchFiles.h"
#include "ledger/BatchStamps.h"
#include "core/Database.h"
#include "core/WritableDatabase.h"

#include "core/InstallationSettings.h"
#include "core/ProgramEdition.h"
#include "distribution/ProgramPaths.h"

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using core::ProgramEdition;
using core::SettingsFilePath;
using core::gcnWritable;
using distribution::ProgramFolder;
using distribution::RecordBatchWritten;
using distribution::frmEmailDataFile;
using distribution::frmTransferDistributionEMail;

using namespace faults;
using namespace forms;
using testing_smtp::SmtpSink;
namespace fs = std::filesystem;

namespace {

// As an office's server: STARTTLS offered, with a certificate of its own that
// the installation's settings trust.
SmtpSink &Sink()
{
    static SmtpSink sink(testing_smtp::SinkTls::StartTls);
    return sink;
}

// Installation 13-0, tax year 2019, its mail going to the sink.
void Installation(Session &run)
{
    run.Execute("Delete from tbl_District");
    run.Execute("Insert into tbl_District (District, Ward) values ('13', '0')");
    run.Execute("Update Millfile set TaxYear = '2019'");
    std::ofstream(SettingsFilePath(ProgramEdition(), ProgramFolder()))
        << "[mail]\nserver=127.0.0.1\nport=" << Sink().port()
        << "\nca_file=" << Sink().CertificateFile()
        << "\nsender=collector@office.example\ncounty_office=county@office.example\nsupport=help@support.example\n";
}

// The press that mails, and what the sink then holds: the one message with the
// archive as it stands when the form says it went, none when it says it did not.
void PressAndCheckTheMail(Session &run, const std::string &success, const fs::path &archive)
{
    Sink().WaitIdle();
    const std::size_t before = Sink().Messages().size();
    const std::size_t said = run.dialogs.prompts.size();
    run.driver.Click(*run.button);
    Sink().WaitIdle();
    const auto messages = Sink().Messages();
    bool sent = false;
    for (std::size_t i = said; i < run.dialogs.prompts.size(); ++i)
        sent = sent || run.dialogs.prompts[i].rfind(success, 0) == 0;
    if (!sent) {
        EXPECT_EQ(messages.size(), before) << "a message went out though the form said it did not";
        return;
    }
    ASSERT_EQ(messages.size(), before + 1) << "the form said the mail went out";
    EXPECT_EQ(testing_smtp::AttachmentNamed(messages.back().data, archive.filename().string()), FileBytes(archive))
        << "the message carries another archive than the one the form wrote";
}

struct Mailing {
    Edition edition;
    const char *archive; // under the program folder
    const char *success;
};

// The archive of distribution 05, an earlier one standing under its name.
const Mailing kDistributionMail[] = {
    {Edition::County, "Dist-R/County-130-05.zip", "County Distribution #05 has been E-Mailed as a zipped file."},
    {Edition::CountyInterim1, "Dist-R1/County1-130-05.zip",
     "County Interim #1 Distribution #05 has been E-Mailed as a zipped file."},
    {Edition::School, "Dist-S/School-130-05.zip", "School Distribution #05 has been E-Mailed as a zipped file."},
    {Edition::SchoolInterim1, "Dist-S1/School1-130-05.zip",
     "School Interim #1 Distribution #05 has been E-Mailed as a zipped file."},
    {Edition::SchoolInterim2, "Dist-S2/School2-130-05.zip",
     "School Interim #2 Distribution #05 has been E-Mailed as a zipped file."},
};

// The data file's archive in the program folder, an earlier one standing there.
const Mailing kDataFileMail[] = {
    {Edition::County, "Taxcoll-R.zip", "County Data File has been E-Mailed"},
    {Edition::CountyInterim1, "Taxcoll-R1.zip", "County Interim #1 Data File has been E-Mailed"},
    {Edition::School, "Taxcoll-S.zip", "School Data File has been E-Mailed"},
    {Edition::SchoolInterim1, "Taxcoll-S1.zip", "School Interim #1 Data File has been E-Mailed"},
    {Edition::SchoolInterim2, "Taxcoll-S2.zip", "School Interim #2 Data File has been E-Mailed"},
};

// What both mailings share: an earlier archive standing under the name, the
// files compared, the press checked against what the sink received.
Action Mailed(const std::string &what, const Mailing &m, std::function<CommandButton &(Session &)> open)
{
    Action a;
    a.name = what + ", " + m.archive;
    a.edition = m.edition;
    a.counted = Count::Files;
    a.mainWindow = true;
    a.checkFiles = true;
    const std::string archive = m.archive, success = m.success;
    a.prepare = [archive, open](Session &run) {
        Installation(run);
        fs::create_directories((run.files / archive).parent_path());
        std::ofstream(run.files / archive) << "AN EARLIER ARCHIVE";
        run.button = &open(run);
    };
    a.act = [archive, success](Session &run) { PressAndCheckTheMail(run, success, run.files / archive); };
    a.success = m.success;
    return a;
}

Action DistributionMail(const Mailing &m)
{
    const fs::path file = fs::path(m.archive).replace_extension(".txt");
    Action a = Mailed("distribution e-mail", m, [file](Session &run) -> CommandButton & {
        std::ofstream(run.files / file, std::ios::binary) << "LINE ONE\r\n";
        // Written from distribution 5 as the tables hold it.
        db::Recordset year = gcnWritable.Execute("Select TaxYear from Millfile");
        const std::string disbNum = year["TaxYear"].text().substr(0, 4) + "05";
        year.Close();
        EXPECT_EQ(RecordBatchWritten((run.files / file).string(), ledger::BatchStamp(disbNum), "LINE ONE\r\n"), "");
        auto &f = Instance<frmTransferDistributionEMail>();
        f.Show();
        f.txtDisbNum.SetText("");
        run.driver.Type(f.txtDisbNum, "5");
        return f.cmdTransfer;
    });
    // A server that hangs up once it has the whole text never said whether it took
    // it: the form says so rather than that it was not sent.
    a.failure = "Error Sending Email - Please make sure that you have already created the distribution file|"
                "The message went to the mail server";
    return a;
}

Action DataFileMail(const Mailing &m)
{
    Action a = Mailed("data file e-mail", m, [](Session &) -> CommandButton & {
        auto &f = Instance<frmEmailDataFile>();
        f.Show();
        return f.cmdZipAndEmail;
    });
    a.failure = "Error Sending Email.|The data file was not zipped, so nothing was sent.|"
                "The message went to the mail server";
    // A file step failing says why: the disk is full.
    a.checkFaulted = [](Session &run) {
        for (const std::string &p : run.dialogs.prompts)
            if (p.rfind("The data file was not zipped", 0) == 0) {
                EXPECT_NE(p.find(vb::SystemErrorText(ENOSPC)), std::string::npos) << p;
            }
    };
    return a;
}

// The sink refusing step n for good, or hanging up there.
OutsideFault MailServer(bool hangUp)
{
    return {[hangUp](int n) { Sink().RefuseStep(n, hangUp); },
            [] {
                Sink().WaitIdle();
                return Sink().StepRefused();
            },
            [] { return Sink().StepsSeen(); }};
}

void EveryFault(const Action &action)
{
    SCOPED_TRACE(action.name);
    RunAllFailurePoints(action);
    for (bool hangUp : {false, true})
        RunAllOutsideFailurePoints(action, MailServer(hangUp));
}

TEST(MailFaults, DistributionByEmail)
{
    for (const Mailing &m : kDistributionMail)
        EveryFault(DistributionMail(m));
}

TEST(MailFaults, DataFileByEmail)
{
    for (const Mailing &m : kDataFileMail)
        EveryFault(DataFileMail(m));
}

} // namespace
