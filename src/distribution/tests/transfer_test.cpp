// The transfers of the distribution file of the county and the school edition:
// the archive of the one file beside it, the mail to the county office, the
// desktop copy, and the failures; then the county's data file to support.
#include "DistributionFixture.h"
#include "core/WritableDatabase.h"
#include "SmtpSink.h"
#include "distribution/frmEmailDataFile.h"
#include "core/frmMessage.h"
#include "distribution/frmTransferDistribution.h"
#include "distribution/BatchFiles.h"
#include "ledger/BatchStamps.h"

#include "zip/Zip.h"

#include <optional>
#include <sys/stat.h>

using core::ProgramEdition;
using core::frmMessage;
using core::gcnWritable;
using distribution::BatchStampPath;
using distribution::RecordBatchWritten;
using distribution::RemoveStaleDistributionFiles;
using distribution::RemovedFilesMessage;
using distribution::frmEmailDataFile;
using distribution::frmTransferDistributionDesktop;
using distribution::frmTransferDistributionEMail;

using namespace forms;
using namespace disttest;
using testing_smtp::SmtpSink;
namespace fs = std::filesystem;

namespace {

// An edition's distribution file: its folder, its name, the installation in it.
struct EditionCase {
    Edition edition;
    const char *name;
    const char *district, *ward;
    const char *folder; // beside the database
    const char *file;   // distribution 5's, without its extension
    const char *kind;   // "<kind> Distribution #05"
    const char *amount; // an amount column of a receipt
};

const EditionCase kEditions[] = {
    {Edition::County, "County", "13", "0", "Dist-R", "County-130-05", "County", "County"},
    {Edition::School, "School", "12", "3", "Dist-S", "School-123-05", "School", "School"},
};

void PrintTo(const EditionCase &c, std::ostream *os) { *os << c.name; }

class TransferRuns : public DistributionTest {
protected:
    TransferRuns(Edition edition, const std::string &district, const std::string &ward, std::string folder,
                 std::string file)
        : DistributionTest(edition, district, ward), folder_(std::move(folder)), file_(std::move(file))
    {
        WriteSettings();
    }
    // The sink's server, and its certificate as the office's own authority.
    void WriteSettings(const std::string &extra = "")
    {
        WriteMailSettings(sink.port(), "ca_file=" + sink.CertificateFile() + "\n" + extra);
    }
    std::string Dist(const char *ext) { return Folder() + "/" + folder_ + "/" + file_ + "." + ext; }
    std::string DistName(const char *ext) { return file_ + "." + ext; }
    // Distribution 5's file, as written from the tables as they are now.
    void WriteDistributionFile(const std::string &content = "LINE ONE\r\nLINE TWO\r\n")
    {
        fs::create_directories(Folder() + "/" + folder_);
        std::ofstream(Dist("txt"), std::ios::binary) << content;
        ASSERT_EQ(RecordBatchWritten(Dist("txt"), ledger::BatchStamp("201905"), content), "");
    }
    template <class F>
    F &Transfer(const char *number)
    {
        F &f = Instance<F>();
        f.Show();
        f.txtDisbNum.SetText("");
        driver.Type(f.txtDisbNum, number);
        driver.Click(f.cmdTransfer);
        return f;
    }
    // The installation's data file zipped and mailed from its own form.
    frmEmailDataFile &EmailDataFile()
    {
        frmEmailDataFile &f = Instance<frmEmailDataFile>();
        f.Show();
        driver.Click(f.cmdZipAndEmail);
        return f;
    }
    // As an office's server: STARTTLS offered, with a certificate of its own.
    SmtpSink sink{testing_smtp::SinkTls::StartTls};
    std::string folder_, file_;
};

class DistributionTransfer : public TransferRuns, public ::testing::WithParamInterface<EditionCase> {
protected:
    DistributionTransfer()
        : TransferRuns(GetParam().edition, GetParam().district, GetParam().ward, GetParam().folder, GetParam().file)
    {
    }
    std::string Kind() const { return GetParam().kind; }
};

INSTANTIATE_TEST_SUITE_P(Editions, DistributionTransfer, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<EditionCase> &info) { return info.param.name; });

class TransferTest : public TransferRuns {
protected:
    TransferTest() : TransferRuns(Edition::County, "13", "0", "Dist-R", "County-130-05") {}
};

} // namespace

TEST_P(DistributionTransfer, EmailZipsTheFileBesideItAndMailsItToTheCountyOffice)
{
    WriteDistributionFile();
    dialogs.ExpectMessage({Kind() + " Distribution #05 has been E-Mailed as a zipped file.",
                           "Transfer Distribution By EMail", vbOKOnly});
    auto &f = Transfer<frmTransferDistributionEMail>("5");
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
    EXPECT_EQ(zipfile::EntryNames(Dist("zip")), std::vector<std::string>{DistName("txt")});

    auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].recipients, std::vector<std::string>{"<county@office.example>"});
    EXPECT_EQ(messages[0].from, "<collector@office.example>");
    EXPECT_EQ(testing_smtp::Header(messages[0].data, "Subject"),
              Kind() + " Distribution #05 - District " + GetParam().district + "-" + GetParam().ward);
    EXPECT_EQ(testing_smtp::AttachmentNamed(messages[0].data, DistName("zip")), FileBytes(Dist("zip")));
    EXPECT_TRUE(messages[0].encrypted) << "STARTTLS where the server offers it";
}

// A send takes its server, sender and mailbox from the installation's settings
// alone: any of them missing, nothing goes out and the message names what to fill in.
TEST_P(DistributionTransfer, NothingGoesToAnAddressNobodySet)
{
    WriteDistributionFile();
    const std::string ini = Folder() + "/quarvel-" + std::string(EditionCode(GetParam().edition)) + ".ini";
    const std::string server = "server=127.0.0.1\nport=" + std::to_string(sink.port()) + "\n";
    struct Case {
        const char *what;
        std::optional<std::string> file; // nullopt: no settings file at all
        std::string said;
    };
    const std::string none = "Nothing was sent: the mail settings server, sender and county_office have no value in " + ini;
    const std::string unknown = "Nothing was sent: " + ini + " holds what is no mail setting: ";
    const Case cases[] = {
        {"no settings file", std::nullopt, none},
        {"an empty settings file", std::string(), none},
        {"a file that is not settings", std::string("\x01\x02{{not an ini}}\xff\n"),
         unknown + "line 1 (no \"=\")."},
        {"a new installation's file, nothing filled in",
         std::string("[mail]\nserver =\nport =\nsecurity =\naccount =\npassword_file =\nca_file =\nsender =\n"
                     "county_office =\nsupport =\n"),
         none},
        {"no sender", "[mail]\n" + server + "county_office=county@office.example\nsupport=help@support.example\n",
         "Nothing was sent: the mail setting sender has no value in " + ini},
        {"the county office's key misspelt",
         "[mail]\n" + server + "sender=collector@office.example\ncounty-office=county@office.example\n",
         unknown + "line 5 (an unknown key)."},
        // Nothing of a password typed in the wrong place reaches the screen.
        {"the password beside the account",
         "[mail]\n" + server + "sender=collector@office.example\ncounty_office=county@office.example\naccount=collector\n"
         "password = s3cret\n",
         unknown + "line 7 (an unknown key)."},
        {"the password in place of its file's name",
         "[mail]\n" + server + "sender=collector@office.example\ncounty_office=county@office.example\naccount=collector\n"
         "password_file = s3cret\n",
         "The mail setting password_file on line 7 of " + ini + " names no file that can be found"},
        {"the password as a file in a folder",
         "[mail]\n" + server + "sender=collector@office.example\ncounty_office=county@office.example\naccount=collector\n"
         "password_file = pw/s3cret\n",
         "The mail setting password_file on line 7 of " + ini + " names no file that can be found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(ini);
        if (c.file)
            std::ofstream(ini, std::ios::binary) << *c.file;
        AnyMessages any;
        auto &f = Transfer<frmTransferDistributionEMail>("05");
        ASSERT_EQ(any.messages.size(), 1u);
        const std::string &prompt = any.messages[0].prompt;
        EXPECT_NE(prompt.find(c.said), std::string::npos) << prompt;
        EXPECT_EQ(prompt.find("s3cret"), std::string::npos) << prompt;
        EXPECT_EQ(prompt.find("has been E-Mailed"), std::string::npos);
        EXPECT_TRUE(f.IsLoaded());
    }
    sink.WaitIdle();
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_TRUE(sink.Transcript().empty()) << "no server was even spoken to";
}

TEST_P(DistributionTransfer, NumberChecksAndAMissingFileStopBeforeAnythingIsZipped)
{
    struct Case {
        const char *typed, *message;
    } cases[] = {
        {" ", "Distribution Number Must Be Specified"},
        {"X", "Distribution Number Must Be Numeric"},
        {"7", "Distribution File #07 has not yet been created."},
        {"05", "Distribution File #05 has not yet been created."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.ExpectMessage({c.message, "Enter Distribution Number", vbOKOnly | vbExclamation});
        auto &f = Transfer<frmTransferDistributionEMail>(c.typed);
        EXPECT_EQ(f.txtDisbNum.Text(), "");
        EXPECT_EQ(driver.FocusedName(), "txtDisbNum");
        dialogs.ExpectMessage({c.message, "Enter Distribution Number", vbOKOnly | vbExclamation});
        Transfer<frmTransferDistributionDesktop>(c.typed);
    }
    EXPECT_FALSE(fs::exists(Folder() + "/" + GetParam().folder));
    EXPECT_TRUE(sink.Messages().empty());
}

// A file written before its batch changed (a restore of the tables as they were
// before, a re-run of the number, a reversal) holds another batch than the
// number now names: neither transfer sends it, and nothing is zipped.
TEST_P(DistributionTransfer, AFileWrittenBeforeItsBatchChangedIsNotSent)
{
    const char *refused = "does not hold Distribution #05 as it stands now. Create the distribution file again.";
    const std::string amount = GetParam().amount;
    struct Change {
        std::string what, sql;
    } changes[] = {
        {"another receipt distributed under the number",
         "Insert into TCDistribution (Control, BillNo, AdjNo, Recnum, Name, Map, DisbNum, " + amount +
             ") values ('1', '    1', 0, '201905150002', 'JONES', 'M', '201905', 50)"},
        {"the batch's rows gone", "Delete from TCDistribution where DisbNum = '201905'"},
        {"an amount of the batch otherwise", "Update TCDistribution set " + amount + " = 150 where DisbNum = '201905'"},
        {"a receipt's payor otherwise", "Update TCReceipt set Payor = 'O\u2019BRIEN'"},
        // The file itself changed since (a copy put back by hand, a write cut short).
        {"the file's bytes otherwise", ""},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        gcnWritable.Execute("Delete from TCDistribution");
        gcnWritable.Execute("Delete from TCReceipt");
        Receipt("201905150001", {{amount, vb::Currency(100)}}, "201905", "TCDistribution");
        Receipt("201905150001", {{amount, vb::Currency(100)}}, "201905");
        WriteDistributionFile("THE ONE $100.00 LINE\r\n");
        fs::remove(Dist("zip"));
        if (c.sql.empty()) {
            std::ofstream(Dist("txt"), std::ios::binary) << "THE ONE $100.00 LINE OF ANOTHER DAY\r\n";
        } else {
            gcnWritable.Execute(c.sql);
            ASSERT_GT(gcnWritable.RecordsAffected(), 0);
        }
        const std::string message = "Distribution File #05 " + std::string(refused);
        dialogs.ExpectMessage({message, "Enter Distribution Number", vbOKOnly | vbExclamation});
        auto &mail = Transfer<frmTransferDistributionEMail>("5");
        EXPECT_EQ(mail.txtDisbNum.Text(), "");
        dialogs.ExpectMessage({message, "Enter Distribution Number", vbOKOnly | vbExclamation});
        Transfer<frmTransferDistributionDesktop>("5");
        dialogs.Verify();
        EXPECT_FALSE(fs::exists(Dist("zip")));
        EXPECT_FALSE(fs::exists(home + "/Desktop/" + DistName("zip")));
        EXPECT_TRUE(sink.Messages().empty());

        // What a restore leaves: no file of the number until it is written again,
        // and the office told which file went, and why.
        const auto removed = RemoveStaleDistributionFiles(ProgramEdition());
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_EQ(removed[0].name, DistName("txt"));
        EXPECT_FALSE(removed[0].zip) << "no zipped file stood beside it";
        EXPECT_EQ(removed[0].why, c.sql.empty() ? distribution::StaleBecause::FileChanged
                                                : distribution::StaleBecause::BatchChanged);
        EXPECT_NE(RemovedFilesMessage(removed, distribution::RemovedBy::Restore).find(DistName("txt") + ": "),
                  std::string::npos);
        EXPECT_FALSE(fs::exists(Dist("txt")));
        EXPECT_FALSE(fs::exists(BatchStampPath(Dist("txt"))));
        Instance<frmTransferDistributionEMail>().Unload();
        Instance<frmTransferDistributionDesktop>().Unload();
    }
    // Written again from the tables, it goes.
    WriteDistributionFile("THE BATCH AS IT STANDS\r\n");
    dialogs.ExpectMessage({Kind() + " Distribution #05 has been copied to the desktop as a zipped file.",
                           "Transfer Distribution To Desktop", vbOKOnly});
    Transfer<frmTransferDistributionDesktop>("5");
    EXPECT_EQ(zipfile::EntryBytes(home + "/Desktop/" + DistName("zip"), DistName("txt")), "THE BATCH AS IT STANDS\r\n");
    // A file that still holds its batch stays through the clearing, and nothing is said.
    EXPECT_EQ(RemovedFilesMessage(RemoveStaleDistributionFiles(ProgramEdition()), distribution::RemovedBy::Restore), "");
    EXPECT_TRUE(fs::exists(Dist("txt")));
    // Nor does one whose batch cannot be looked up (its table cannot be read): it is
    // not known to be stale.
    gcnWritable.ExecuteNative("Alter table TCDistribution rename to TCDistributionAway");
    EXPECT_TRUE(RemoveStaleDistributionFiles(ProgramEdition()).empty());
    gcnWritable.ExecuteNative("Alter table TCDistributionAway rename to TCDistribution");
    EXPECT_TRUE(fs::exists(Dist("txt")));
}

TEST_P(DistributionTransfer, ARefusedMailKeepsTheFormOpenAndSaysWhy)
{
    WriteDistributionFile();
    sink.RefuseRecipient(true);
    dialogs.ExpectMessage({"Error Sending Email - Please make sure that you have already created the distribution file "
                           "and have entered the correct distribution number.\r\nThe message was not sent: the mail "
                           "server refused the recipient <county@office.example> (550 5.1.1 No such mailbox).",
                           "Transfer Distribution By EMail", vbOKOnly});
    auto &f = Transfer<frmTransferDistributionEMail>("05");
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
    EXPECT_TRUE(sink.Messages().empty());
}

// A send the server keeps waiting is ended from the sending window's Cancel, by
// mouse or by its access key: said not sent while the server lacked the end of
// the message, said may have arrived once it had all of it. The STARTTLS
// server's steps: 5 MAIL, 8 the final ".".
TEST_P(DistributionTransfer, TheSendingWindowsCancelEndsASendTheServerKeepsWaiting)
{
    WriteDistributionFile();
    const std::string notSent = "The message was not sent: the sending was cancelled.";
    const std::string mayHave = "The sending was cancelled after the message went to the mail server 127.0.0.1, "
                                "which had not yet said whether it took it: it may have arrived. Ask "
                                "county@office.example whether it arrived before sending it again.";
    struct Case {
        const char *what;
        bool dataFile;
        int silentAt;
        bool byKey;
        std::string said, title;
        int style;
    } cases[] = {
        {"distribution file, silent after MAIL, by mouse", false, 5, false,
         "Error Sending Email - Please make sure that you have already created the distribution file and have "
         "entered the correct distribution number.\r\n" + notSent,
         "Transfer Distribution By EMail", vbOKOnly},
        {"distribution file, silent after the final dot, by Alt+C", false, 8, true, mayHave,
         "Transfer Distribution By EMail", vbOKOnly | vbExclamation},
        {"data file, silent after MAIL, by Alt+C", true, 5, true, "Error Sending Email.\r\n" + notSent,
         "Email Data File", vbOKOnly},
    };
    // The mailbox of the data file is support's: one address for all.
    WriteSettings("support=county@office.example\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sink.FallSilentAt(c.silentAt);
        bool pressed = false;
        App().SetDoEventsHandler([&] {
            frmMessage &wait = Instance<frmMessage>();
            if (pressed || !sink.StepRefused() || !wait.IsLoaded() || !wait.cmdCancel.Visible())
                return;
            pressed = true;
            if (c.byKey)
                driver.AccessKey('C');
            else
                driver.Click(wait.cmdCancel);
        });
        dialogs.ExpectMessage({c.said, c.title, c.style});
        if (c.dataFile) {
            frmEmailDataFile &f = EmailDataFile();
            EXPECT_TRUE(f.IsLoaded());
            f.Unload();
        } else {
            EXPECT_TRUE(Transfer<frmTransferDistributionEMail>("05").IsLoaded());
        }
        App().SetDoEventsHandler({});
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
        EXPECT_FALSE(Instance<frmMessage>().cmdCancel.Visible()) << "Cancel stays for the next please-wait";
        sink.WaitIdle();
    }
    EXPECT_TRUE(sink.Messages().empty());
}

// An end signal (a log-out, a shut-down) during a send cancels it as the
// sending window's Cancel does, before the server's silence limit (a minute)
// could end it: no box is shown while the program ends, and what became of the
// message is left on standard error, as true as the box would have said it.
TEST_F(TransferTest, AnEndSignalDuringASendCancelsItAsCancelDoes)
{
    WriteDistributionFile();
    struct Case {
        const char *what;
        int silentAt; // the STARTTLS server's steps: 5 MAIL, 8 the final "."
        const char *said;
    } cases[] = {
        {"before the final dot", 5, "The message was not sent: the sending was cancelled."},
        {"after the final dot", 8, "The sending was cancelled after the message went to the mail server 127.0.0.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        App().Reset();
        sink.FallSilentAt(c.silentAt);
        App().SetDoEventsHandler([&] {
            if (sink.StepRefused() && !App().Ending())
                App().EndWithoutAsking();
        });
        ::testing::internal::CaptureStderr();
        Transfer<frmTransferDistributionEMail>("05");
        const std::string said = ::testing::internal::GetCapturedStderr();
        App().SetDoEventsHandler({});
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        sink.WaitIdle();
        EXPECT_TRUE(sink.Messages().empty());
    }
}

TEST_P(DistributionTransfer, DesktopGetsTheArchiveUnderItsOwnNameReplacingAnEarlierCopy)
{
    for (const char *content : {"FIRST\r\n", "SECOND\r\n"}) {
        WriteDistributionFile(content);
        dialogs.ExpectMessage({Kind() + " Distribution #05 has been copied to the desktop as a zipped file.",
                               "Transfer Distribution To Desktop", vbOKOnly});
        auto &f = Transfer<frmTransferDistributionDesktop>("5");
        EXPECT_FALSE(f.IsLoaded());
    }
    const std::string desktop = home + "/Desktop/" + DistName("zip");
    EXPECT_EQ(FileBytes(desktop), FileBytes(Dist("zip")));
    EXPECT_EQ(zipfile::EntryBytes(desktop, DistName("txt")), "SECOND\r\n");
}

// Each way a mail fails, for both mail forms: the form's one fixed text, then the
// reason on the line below it.
TEST_F(TransferTest, EveryMailFailureKeepsTheFixedTextAndSaysWhyOnASecondLine)
{
    WriteDistributionFile();
    std::ofstream(Folder() + "/mail.pw") << "secret\n";
    struct Case {
        const char *what;
        std::string settings; // lines after the fixture's own, which later lines override
        bool refuseRecipient;
        const char *reason;   // part of the second line
    } cases[] = {
        {"refused recipient", "", true, "550"},
        {"port that is no number", "port=25x\n", false, "is not a port"},
        {"nothing listens on the port", "port=1\n", false, "connect"},
        {"password file others may read", "account=collector\npassword_file=mail.pw\nsecurity=starttls\n", false,
         "only its owner may read it"},
        {"unknown security word", "security=maybe\n", false, "security=maybe"},
    };
    const std::string transferText = "Error Sending Email - Please make sure that you have already created the "
                                     "distribution file and have entered the correct distribution number.";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.settings);
        fs::permissions(Folder() + "/mail.pw", fs::perms::owner_read | fs::perms::others_read);
        sink.RefuseRecipient(c.refuseRecipient);
        {
            AnyMessages any;
            auto &f = Transfer<frmTransferDistributionEMail>("05");
            ASSERT_EQ(any.messages.size(), 1u);
            const std::string &prompt = any.messages[0].prompt;
            EXPECT_EQ(prompt.rfind(transferText + "\r\n", 0), 0u) << prompt;
            EXPECT_NE(prompt.find(c.reason, transferText.size()), std::string::npos) << prompt;
            EXPECT_EQ(prompt.find("secret"), std::string::npos);
            EXPECT_EQ(any.messages[0].title, "Transfer Distribution By EMail");
            EXPECT_TRUE(f.IsLoaded());
            EXPECT_EQ(f.txtDisbNum.Text(), "05");
            EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
            EXPECT_TRUE(fs::exists(Dist("zip")));
        }
        {
            AnyMessages any;
            frmEmailDataFile &f = EmailDataFile();
            ASSERT_EQ(any.messages.size(), 1u);
            const std::string &prompt = any.messages[0].prompt;
            EXPECT_EQ(prompt.rfind("Error Sending Email.\r\n", 0), 0u) << prompt;
            EXPECT_NE(prompt.find(c.reason), std::string::npos) << prompt;
            EXPECT_EQ(any.messages[0].title, "Email Data File");
            EXPECT_TRUE(f.IsLoaded());
            f.Unload();
        }
    }
    EXPECT_TRUE(sink.Messages().empty());
}

// A slow server: the window's thread goes on handling events (drawing the
// please-wait form, opening menus) while the message goes out.
TEST_F(TransferTest, TheWindowStaysAliveWhileTheMailGoesOut)
{
    WriteDistributionFile();
    sink.AnswerLate(150);
    int rounds = 0;
    bool waitShown = true;
    forms::App().SetDoEventsHandler([&] {
        ++rounds;
        waitShown = waitShown && Instance<frmMessage>().IsLoaded() &&
                    Instance<frmMessage>().lblMessage.Caption() == " ***  Emailing File  *** ***  Please Wait  ***";
    });
    dialogs.ExpectMessage(
        {"County Distribution #05 has been E-Mailed as a zipped file.", "Transfer Distribution By EMail", vbOKOnly});
    Transfer<frmTransferDistributionEMail>("05");
    forms::App().SetDoEventsHandler({});
    EXPECT_GT(rounds, 5);
    EXPECT_TRUE(waitShown);
    EXPECT_EQ(sink.Messages().size(), 1u);
}

// Made as a collector makes them, under Debian's umask 022: the archive, its
// desktop copy (and the desktop the program made), the data file's zip, all the
// owner's alone, as the database is.
TEST_F(TransferTest, TheOfficesFilesAreTheOwnersAloneWhateverTheUmask)
{
    const mode_t previous = ::umask(022);
    WriteDistributionFile();
    dialogs.ExpectMessage({"County Distribution #05 has been copied to the desktop as a zipped file.",
                           "Transfer Distribution To Desktop", vbOKOnly});
    Transfer<frmTransferDistributionDesktop>("05");
    frmEmailDataFile &f = Instance<frmEmailDataFile>();
    f.Show();
    dialogs.ExpectMessage({"County Data File has been E-Mailed", "Zip And E-Mail Data File", vbOKOnly});
    driver.Click(f.cmdZipAndEmail);
    ::umask(previous);
    const fs::perms file = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(Dist("zip")).permissions(), file);
    EXPECT_EQ(fs::status(home + "/Desktop/" + DistName("zip")).permissions(), file);
    EXPECT_EQ(fs::status(home + "/Desktop").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(Folder() + "/Taxcoll-R.zip").permissions(), file);
    // Its working copy of the database is gone with the run.
    for (const auto &entry : fs::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().filename().string().find(".scratch-"), std::string::npos) << entry.path();
}

TEST_F(TransferTest, DesktopThatCannotBeWrittenIsAFailure)
{
    WriteDistributionFile();
    fs::create_directories(home);
    std::ofstream(home + "/Desktop") << "a file where the folder should be";
    dialogs.ExpectMessage({"Error Copying File To Desktop.\r\nno desktop folder", "Transfer Distribution To Desktop",
                           vbOKOnly});
    auto &f = Transfer<frmTransferDistributionDesktop>("05");
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.txtDisbNum.Text(), "05");
}

TEST_F(TransferTest, DataFileIsZippedInTheProgramFolderAndMailedToSupport)
{
    gcnWritable.Execute("Update tbl_District set District = '04', Ward = '2'");
    frmEmailDataFile &f = Instance<frmEmailDataFile>();
    f.Show();
    dialogs.ExpectMessage({"County Data File has been E-Mailed", "Zip And E-Mail Data File", vbOKOnly});
    driver.Click(f.cmdZipAndEmail);
    EXPECT_FALSE(f.IsLoaded());
    auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].recipients, std::vector<std::string>{"<help@support.example>"});
    EXPECT_EQ(testing_smtp::Header(messages[0].data, "Subject"), "County Data File - District 04-2");
    EXPECT_EQ(zipfile::EntryNames(Folder() + "/Taxcoll-R.zip"), std::vector<std::string>{"Taxcoll-R.mdb"});
    EXPECT_FALSE(testing_smtp::AttachmentNamed(messages[0].data, "Taxcoll-R.zip").empty());
    EXPECT_TRUE(messages[0].encrypted);
}

TEST_F(TransferTest, DataFileSendsACommittedCopyOfTheDataSourcesOwnFile)
{
    // A stray file of the edition's name stands in the folder; the data source
    // points at another file, in the middle of a transaction.
    const std::string own = Folder() + "/elsewhere.db";
    gcnWritable.Close();
    fs::rename(db.path(), own);
    std::ofstream(Folder() + "/Taxcoll-R.mdb") << "not the database";
    gcnWritable.Open("Database=" + own);
    auto pending = std::make_unique<db::Transaction>(gcnWritable);
    gcnWritable.Execute("Update tbl_District set District = '77'");
    frmEmailDataFile &f = Instance<frmEmailDataFile>();
    f.Show();
    dialogs.ExpectMessage({"County Data File has been E-Mailed", "Zip And E-Mail Data File", vbOKOnly});
    driver.Click(f.cmdZipAndEmail);
    pending.reset();
    ASSERT_EQ(zipfile::EntryNames(Folder() + "/Taxcoll-R.zip"), std::vector<std::string>{"Taxcoll-R.mdb"});
    const std::string sent = Folder() + "/sent.db";
    std::ofstream(sent, std::ios::binary) << zipfile::EntryBytes(Folder() + "/Taxcoll-R.zip", "Taxcoll-R.mdb");
    db::Connection copy;
    copy.Open("Database=" + sent);
    db::Recordset rs;
    rs.Open("Select * from tbl_District", copy);
    EXPECT_EQ(rs["District"].text(), "13") << "the committed state, not the open transaction";
    rs.Close();
    copy.Close();
}

TEST_F(TransferTest, DataFileFailuresKeepTheFormOpen)
{
    frmEmailDataFile &f = Instance<frmEmailDataFile>();
    gcnWritable.Execute("Delete from tbl_District");
    f.Show();
    // No installation row: the subject cannot be built.
    dialogs.ExpectMessage({"Error Sending Email.\r\nNo current record.", "Email Data File", vbOKOnly});
    driver.Click(f.cmdZipAndEmail);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(fs::exists(Folder() + "/Taxcoll-R.zip"));
    EXPECT_FALSE(Instance<frmMessage>().IsLoaded());

    // The data file missing from the program folder: the archive of the earlier
    // press is not sent again.
    gcnWritable.Execute("Insert into tbl_District (District, Ward) values ('13', '0')");
    f.Unload();
    f.Show();
    fs::rename(db.path(), db.path() + ".away");
    {
        AnyMessages any;
        driver.Click(f.cmdZipAndEmail);
        ASSERT_EQ(any.messages.size(), 1u);
        EXPECT_EQ(any.messages[0].prompt.rfind("The data file was not zipped, so nothing was sent.", 0), 0u);
        EXPECT_EQ(any.messages[0].title, "Email Data File");
    }
    fs::rename(db.path() + ".away", db.path());
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(sink.Messages().empty());
}

// STARTTLS where offered; the data file, or a send with an account, to a server
// that offers none goes only when security=none says clear text will do.
TEST_F(TransferTest, ClearTextOnlyWhereTheSettingsSaySo)
{
    WriteDistributionFile();
    SmtpSink clear; // offers no STARTTLS
    std::ofstream(Folder() + "/mail.pw") << "secret\n";
    fs::permissions(Folder() + "/mail.pw", fs::perms::owner_read | fs::perms::owner_write);
    const std::string refused = "The message was not sent: the mail server 127.0.0.1 does not offer encryption "
                                "(STARTTLS), and this message goes only encrypted.";
    struct Case {
        const char *what;
        bool dataFile;
        const char *settings;
        const char *said; // the start of the prompt
    } cases[] = {
        {"the data file", true, "", "Error Sending Email.\r\n"},
        {"the data file, security=none", true, "security=none\n", "County Data File has been E-Mailed"},
        {"a distribution file", false, "", "County Distribution #05 has been E-Mailed as a zipped file."},
        {"a distribution file with an account", false, "account=collector\npassword_file=mail.pw\n",
         "Error Sending Email - Please make sure"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteMailSettings(clear.port(), c.settings);
        const std::size_t before = clear.Messages().size();
        AnyMessages any;
        if (c.dataFile) {
            EmailDataFile();
        } else {
            Transfer<frmTransferDistributionEMail>("05");
        }
        ASSERT_EQ(any.messages.size(), 1u);
        const std::string &prompt = any.messages[0].prompt;
        EXPECT_EQ(prompt.rfind(c.said, 0), 0u) << prompt;
        const bool sent = prompt.find("has been E-Mailed") != std::string::npos;
        if (!sent) {
            EXPECT_NE(prompt.find(refused), std::string::npos) << prompt;
        }
        clear.WaitIdle();
        const auto messages = clear.Messages();
        ASSERT_EQ(messages.size(), before + (sent ? 1 : 0));
        if (sent) {
            EXPECT_FALSE(messages.back().encrypted);
        }
        App().UnloadAllExcept({});
    }
    EXPECT_EQ(clear.Transcript().find("secret"), std::string::npos);
    EXPECT_EQ(clear.PlainAuths(), 0);
}

// The office's own authority, named in the settings (from the installation's
// folder when relative): a file that cannot serve is named and nothing is sent.
TEST_F(TransferTest, TheOfficesCertificateAuthorityIsTheSettingsCaFile)
{
    fs::copy_file(sink.CertificateFile(), Folder() + "/office-ca.pem");
    struct Case {
        const char *what;
        const char *settings;
        const char *said; // part of the prompt
        bool spoken;      // the server was spoken to
    } cases[] = {
        {"relative to the installation's folder", "ca_file=office-ca.pem\n", "County Data File has been E-Mailed",
         true},
        {"missing", "ca_file=missing.pem\n", "/missing.pem cannot be found", false},
        {"not written: the server's certificate is nobody's the machine trusts", "", "certificate", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteMailSettings(sink.port(), c.settings);
        const std::size_t heard = sink.Transcript().size();
        AnyMessages any;
        EmailDataFile();
        ASSERT_EQ(any.messages.size(), 1u);
        const std::string &prompt = any.messages[0].prompt;
        EXPECT_NE(prompt.find(c.said), std::string::npos) << prompt;
        if (std::string(c.said).find("missing") != std::string::npos) {
            EXPECT_NE(prompt.find(Folder() + "/missing.pem"), std::string::npos) << prompt;
        }
        sink.WaitIdle();
        EXPECT_EQ(sink.Transcript().size() > heard, c.spoken);
        App().UnloadAllExcept({});
    }
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_TRUE(sink.Messages()[0].encrypted);
}

// A press while a message goes out (the form closed and opened again from the
// menu, then Space): it says so, without "Error", and touches nothing: the
// running send's please-wait stays, its archive is not made again, one message
// goes out.
TEST_F(TransferTest, APressWhileAMessageGoesOutSaysSoAndTouchesNothing)
{
    WriteDistributionFile();
    sink.AnswerLate(100);
    struct Case {
        const char *what;
        const char *form;
        std::string archive, done, title;
        std::function<CommandButton &()> open; // shown, ready to press with Space
    } cases[] = {
        {"the data file", "frmEmailDataFile", Folder() + "/Taxcoll-R.zip", "County Data File has been E-Mailed", "Email Data File",
         [this]() -> CommandButton & {
             frmEmailDataFile &f = Instance<frmEmailDataFile>();
             f.Show();
             return f.cmdZipAndEmail;
         }},
        {"a distribution file", "frmTransferDistributionEMail", Dist("zip"), "County Distribution #05 has been E-Mailed as a zipped file.",
         "Transfer Distribution By EMail",
         [this]() -> CommandButton & {
             auto &f = Instance<frmTransferDistributionEMail>();
             f.Show();
             f.txtDisbNum.SetText("");
             driver.Type(f.txtDisbNum, "05");
             return f.cmdTransfer;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = sink.Messages().size();
        bool pressed = false, waitKept = false, archiveKept = false;
        std::vector<AnyMessages::Message> said;
        App().SetDoEventsHandler([&] {
            const bool sending = Instance<frmMessage>().IsLoaded() &&
                                 Instance<frmMessage>().lblMessage.Caption() ==
                                     " ***  Emailing File  *** ***  Please Wait  ***";
            if (pressed || !sending)
                return;
            pressed = true;
            const std::string bytes = FileBytes(c.archive);
            const auto written = fs::last_write_time(c.archive);
            App().FindLoadedForm(c.form)->Unload();
            CommandButton &button = c.open();
            EXPECT_EQ(driver.FocusedName(), button.Name());
            AnyMessages any;
            driver.Key(' ');
            said = any.messages;
            waitKept = Instance<frmMessage>().IsLoaded() &&
                       Instance<frmMessage>().lblMessage.Caption() == " ***  Emailing File  *** ***  Please Wait  ***";
            archiveKept = FileBytes(c.archive) == bytes && fs::last_write_time(c.archive) == written;
        });
        dialogs.ExpectMessage(c.done);
        driver.Click(c.open());
        App().SetDoEventsHandler({});
        ASSERT_TRUE(pressed);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].prompt, "A message is still being sent; wait until it has gone.");
        EXPECT_EQ(said[0].title, c.title);
        EXPECT_EQ(said[0].style, vbOKOnly | vbInformation);
        EXPECT_TRUE(waitKept) << "the running send's please-wait was taken down";
        EXPECT_TRUE(archiveKept) << "the archive was made again under the running send";
        sink.WaitIdle();
        EXPECT_EQ(sink.Messages().size(), before + 1);
        EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
        App().UnloadAllExcept({});
    }
}
