#include "core/InstallationSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

TEST(SettingsFile, ReadsKeysUnderSections)
{
    SettingsFile f = SettingsFile::Parse("\xEF\xBB\xBF; installation\r\n"
                                         "top=1\r\n"
                                         "[Mail]\r\n"
                                         "  County_Office =  office@county.example.org  \r\n"
                                         "# comment\n"
                                         "server=smtp.example.org:587\n"
                                         "server=smtp2.example.org\n"
                                         "garbage line\n"
                                         "empty=\n"
                                         "[other]\n"
                                         "server=x\n"
                                         "password_file=/home/tc/.quarvel-pass");
    EXPECT_EQ(f.Value("mail", "county_office", "d"), "office@county.example.org");
    EXPECT_EQ(f.Value("MAIL", "SERVER", "d"), "smtp2.example.org"); // the last repeat wins
    EXPECT_EQ(f.Value("", "top", "d"), "1");
    EXPECT_EQ(f.Value("other", "server", "d"), "x");
    EXPECT_EQ(f.Value("other", "password_file", "d"), "/home/tc/.quarvel-pass");
    EXPECT_EQ(f.Value("mail", "missing", "fallback"), "fallback");
    EXPECT_EQ(f.Value("nosuch", "server", "fallback"), "fallback");
    EXPECT_TRUE(f.Has("mail", "empty"));
    EXPECT_EQ(f.Value("mail", "empty", "d"), "");
    EXPECT_FALSE(f.Has("mail", "garbage line"));
}

TEST(SettingsFile, MailboxesAreWhatTheInstallationWrites)
{
    // Nobody's address stands in for one the office did not write.
    MailboxAddresses none = MailboxAddresses::From(SettingsFile());
    EXPECT_EQ(none.CountyOffice, "");
    EXPECT_EQ(none.Support, "");

    MailboxAddresses set = MailboxAddresses::From(SettingsFile::Parse("[mail]\nsupport=help@tc.example.org\ncounty_office=\n"));
    EXPECT_EQ(set.Of(Mailbox::Support), "help@tc.example.org");
    EXPECT_EQ(set.Of(Mailbox::CountyOffice), "");
}

TEST(SettingsFile, AMissingSettingIsNamedWithItsFileAndAnyMisspelling)
{
    const SettingsFile misspelt = SettingsFile::Parse("[mail]\nserver=smtp.example.org\ncounty-office=a@b.example\n");
    EXPECT_EQ(MailboxAddresses::From(misspelt).CountyOffice, "");
    const std::string text = MissingMailSettings({MailboxSettingKey(Mailbox::CountyOffice)}, misspelt, "/srv/tc/quarvel-R.ini");
    EXPECT_NE(text.find("the mail setting county_office has no value in"), std::string::npos) << text;
    EXPECT_NE(text.find("/srv/tc/quarvel-R.ini"), std::string::npos) << text;
    EXPECT_NE(text.find("county-office, which is not a mail setting"), std::string::npos) << text;
    const std::string three = MissingMailSettings({"server", "sender", "support"}, SettingsFile(), "x.ini");
    EXPECT_NE(three.find("the mail settings server, sender and support have no value in x.ini"), std::string::npos)
        << three;
    EXPECT_EQ(three.find("which is not"), std::string::npos);
}

TEST(SettingsFile, OneFilePerEditionInTheProgramFolder)
{
    auto folder = std::filesystem::temp_directory_path() / ("quarvel-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const EditionSettings &s2 = EditionSettingsFor(Edition::SchoolInterim2);
    EXPECT_EQ(SettingsFileName(s2), "quarvel-S2.ini");
    {
        std::ofstream(SettingsFilePath(s2, folder)) << "[mail]\nsupport=s2@tc.example.org\n";
    }
    EXPECT_EQ(MailboxAddresses::From(SettingsFile::Load(SettingsFilePath(s2, folder))).Support, "s2@tc.example.org");
    // Another edition's file is not read, and a missing file is an empty one.
    const EditionSettings &r = EditionSettingsFor(Edition::County);
    EXPECT_EQ(MailboxAddresses::From(SettingsFile::Load(SettingsFilePath(r, folder))).Support, "");
    std::filesystem::remove_all(folder);
}
