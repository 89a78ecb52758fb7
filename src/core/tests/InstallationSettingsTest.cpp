#include "core/InstallationSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

using core::EditionSettings;
using core::EditionSettingsFor;
using core::Mailbox;
using core::MailboxAddresses;
using core::MailboxSettingKey;
using core::MissingMailSettings;
using core::SettingsFile;
using core::SettingsFileName;
using core::SettingsFilePath;
using core::UnknownMailSettings;
using core::kMailSettingKeys;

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
    EXPECT_NE(text.find("The file also holds what is no mail setting: line 3 (an unknown key)."), std::string::npos)
        << text;
    EXPECT_EQ(text.find("county-office"), std::string::npos) << "a misspelt key may be a password: " << text;
    const std::string three = MissingMailSettings({"server", "sender", "support"}, SettingsFile(), "x.ini");
    EXPECT_NE(three.find("the mail settings server, sender and support have no value in x.ini"), std::string::npos)
        << three;
    EXPECT_EQ(three.find("no mail setting"), std::string::npos);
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

// Every key the programs read from [mail], taken from the reader's own source:
// each is a setting, in any case and with blanks about it; anything else on a
// line of its own (a misspelling, a key outside [mail], a line without "=") is
// named with its line, and the file's own comments and headers are not.
TEST(SettingsFile, EveryKeyReadIsASettingAndAnyOtherLineIsNamedWithItsNumber)
{
    std::ifstream source(std::filesystem::path(QUARVEL_CORE_SOURCE) / "InstallationSettings.cpp");
    ASSERT_TRUE(source) << QUARVEL_CORE_SOURCE;
    std::ostringstream text;
    text << source.rdbuf();
    std::set<std::string> read;
    const std::string call = "Value(\"mail\", \"";
    for (std::size_t at = text.str().find(call); at != std::string::npos; at = text.str().find(call, at + 1)) {
        const std::size_t b = at + call.size();
        read.insert(text.str().substr(b, text.str().find('"', b) - b));
    }
    const std::set<std::string> listed(std::begin(kMailSettingKeys), std::end(kMailSettingKeys));
    EXPECT_EQ(read, listed) << "a key read that is not listed would be refused as unknown";

    std::string every = "; comment\n# comment\n\n[ MAIL ]\n";
    for (std::string_view k : kMailSettingKeys) {
        std::string upper(k);
        for (char &c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        every += "  " + upper + "\t=  x \r\n";
    }
    EXPECT_EQ(UnknownMailSettings(SettingsFile::Parse(every), "q.ini"), "");

    // Each line named by its number and the kind of its fault alone, never by
    // any part of its text: a misspelt key, the words before a stray "=" and a
    // line without one may each be a password typed in the wrong place. Every
    // kind the reader tells apart: no "=", a key outside [mail] (before any
    // section or in another), a blank key, an unknown key.
    struct Case {
        const char *what;
        std::string text;
        std::string named; // "" when nothing is
    } cases[] = {
        {"security misspelt", "[mail]\nserver=a\nsecurty=s3cret-tls\n", "line 3 (an unknown key)."},
        {"the password beside the account", "[mail]\naccount = collector\npassword = s3cret\n",
         "line 3 (an unknown key)."},
        {"the password with \"=\" in it alone on a line", "[mail]\ns3c=ret\n", "line 2 (an unknown key)."},
        {"the password ending in \"=\" alone on a line", "[mail]\n s3cret== \n", "line 2 (an unknown key)."},
        {"account misspelt, wide letters about", "[mail]\nacount = \u00c6r\u00f8s3cretbing\n", "line 2 (an unknown key)."},
        {"a misspelt key in wide letters", "[mail]\ns3cret\u00e6\u00f8 = x\n", "line 2 (an unknown key)."},
        {"a key before any section", "server=s3cret\n[mail]\n", "line 1 (a key outside section [mail])."},
        {"a key in another section", "[mail]\n[mial]\nsender=s3cret@b\n", "line 3 (a key outside section [mail])."},
        {"a password with \"=\" in another section", "[other]\ns3c=ret\n", "line 2 (a key outside section [mail])."},
        {"a line without =", "[mail]\nsecurity s3cret\n", "line 2 (no \"=\")."},
        {"the password alone on a line", "[mail]\ns3cret\n", "line 2 (no \"=\")."},
        {"a control character", "[mail]\nport\x01s3cret=x\n", "line 2 (an unknown key)."},
        {"two at once", "[mail]\n\nsecurty=s3cret\nacount=s3cret\n", "line 3 (an unknown key); line 4 (an unknown key)."},
        {"blank keys and values", "[mail]\n=\n \t=s3cret\n", "line 2 (a blank key); line 3 (a blank key)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string said = UnknownMailSettings(SettingsFile::Parse(c.text), "/srv/tc/quarvel-R.ini");
        EXPECT_EQ(said.rfind("Nothing was sent: /srv/tc/quarvel-R.ini holds what is no mail setting: " + c.named, 0), 0u)
            << said;
        EXPECT_EQ(said.find("s3c"), std::string::npos) << said;
        EXPECT_EQ(said.find("\""), said.find("\"=\"")) << "nothing of the line's text is quoted: " << said;
        EXPECT_NE(said.find("server, port, security, account, password_file, ca_file, sender, county_office, support"),
                  std::string::npos)
            << said;
    }
}
