// The transfers of the school distribution file: the archive of the one file
// beside it, the mail to the county office, the desktop copy, and the failures.
#include "SchoolDistributionFixture.h"
#include "SmtpSink.h"
#include "school/distribution/SchoolTransfer.h"
#include "core/frmMessage.h"

#include "zip/Zip.h"

using namespace forms;
using namespace schooldist;
using testing_smtp::SmtpSink;
namespace fs = std::filesystem;

namespace {

class SchoolTransferTest : public SchoolDistributionTest {
protected:
    SchoolTransferTest() { WriteMailSettings(sink.port()); }
    std::string Dist(const char *ext) { return Folder() + "/Dist-S/School-123-05." + ext; }
    // Opened as binary so the CR LF pair reaches the disk exactly as given. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before a transfer
    // reads it.
    void WriteDistributionFile(const std::string &content = "LINE ONE\r\n")
    {
        fs::create_directories(Folder() + "/Dist-S");
        std::ofstream(Dist("txt"), std::ios::binary) << content;
    }
    // Shows the form, enters the number as a collector would and presses the transfer button. The
    // box is emptied first, so a form used earlier in the same test does not add the new digits to
    // old text. The form comes back by reference so that a test can look at it after the click.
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
    SmtpSink sink;
};

TEST_F(SchoolTransferTest, EmailSendsTheArchiveToTheCountyOffice)
{
    WriteDistributionFile();
    // Expectations are set before the click because the message comes up while the transfer runs.
    // The number is typed as "5", yet the message, the file names and the subject must all carry
    // "05".
    dialogs.ExpectMessage(
        {"School Distribution #05 has been E-Mailed as a zipped file.", "Transfer Distribution By EMail", vbOKOnly});
    auto &f = Transfer<school::frmTransferDistributionEMail>("5");
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
    EXPECT_EQ(zipfile::EntryNames(Dist("zip")), std::vector<std::string>{"School-123-05.txt"});
    auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].recipients, std::vector<std::string>{"<county@office.example>"});
    EXPECT_EQ(testing_smtp::Header(messages[0].data, "Subject"), "School Distribution #05 - District 12-3");
    // The attachment is compared byte for byte with the archive on disk, so the mail must carry
    // that very file.
    EXPECT_EQ(testing_smtp::AttachmentNamed(messages[0].data, "School-123-05.zip"), FileBytes(Dist("zip")));
}

TEST_F(SchoolTransferTest, RefusedNumbersAndARefusedMail)
{
    // No distribution file exists yet, so the number itself is refused and the box is expected to
    // be empty afterwards.
    dialogs.ExpectMessage(
        {"Distribution File #05 has not yet been created.", "Enter Distribution Number", vbOKOnly | vbExclamation});
    auto &f = Transfer<school::frmTransferDistributionEMail>("05");
    EXPECT_EQ(f.txtDisbNum.Text(), "");

    WriteDistributionFile();
    // The file now exists, so the transfer gets as far as the mail server. The server's 550 must
    // show in the message, and the form must stay loaded.
    sink.RefuseRecipient(true);
    dialogs.ExpectMessage({"Error Sending Email - Please make sure that you have already created the distribution file "
                           "and have entered the correct distribution number.\r\nThe message was not sent: RCPT "
                           "failed: 550",
                           "Transfer Distribution By EMail", vbOKOnly});
    Transfer<school::frmTransferDistributionEMail>("05");
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(Instance<frmMessage>().IsLoaded());
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(SchoolTransferTest, DesktopCopyReplacesAnEarlierOne)
{
    // Both rounds use number 5 and so the same desktop archive. Reading back "SECOND" shows that
    // the later copy replaced the entry instead of leaving the first in place.
    for (const char *content : {"FIRST\r\n", "SECOND\r\n"}) {
        WriteDistributionFile(content);
        dialogs.ExpectMessage({"School Distribution #05 has been copied to the desktop as a zipped file.",
                               "Transfer Distribution To Desktop", vbOKOnly});
        auto &f = Transfer<school::frmTransferDistributionDesktop>("5");
        EXPECT_FALSE(f.IsLoaded());
    }
    EXPECT_EQ(zipfile::EntryBytes(home + "/Desktop/School-123-05.zip", "School-123-05.txt"), "SECOND\r\n");
}

} // namespace
