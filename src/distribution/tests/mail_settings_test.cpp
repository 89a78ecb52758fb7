/*
 * Feeds small settings texts through SettingsFile::Parse and MailServerSettings::From, then checks
 * the fields that come out. Input that can be used leaves Problem empty and fills in the server,
 * port and security; input that can't is reported through Problem. The two tables hold one
 * settings body per row, and their loops put the [mail] header in front.
 */
#include "core/InstallationSettings.h"

#include <gtest/gtest.h>

using core::MailServerSettings;
using core::SettingsFile;

TEST(MailServerSettings, NothingButWhatTheInstallationWrites)
{
    MailServerSettings none = MailServerSettings::From(SettingsFile::Parse(""));
    EXPECT_EQ(none.Server, "") << "no built-in server: a send is refused until one is set";
    EXPECT_EQ(none.Port, 25);
    EXPECT_EQ(none.Security, "") << "not written: the mail layer chooses by the account";
    EXPECT_EQ(none.Account, "");
    EXPECT_EQ(none.Sender, "");
    EXPECT_EQ(none.Problem, "");

    // The section and the first key are capitalised here and lower case in the tables below, and
    // one line has spaces around its equals sign; all must read alike. The value STARTTLS keeps
    // its capitals.
    MailServerSettings set = MailServerSettings::From(
        SettingsFile::Parse("[Mail]\nServer = smtp.office.example\nport=587\nsecurity=STARTTLS\naccount=collector\n"
                            "password_file=mail.pw\nsender=collector@office.example\n"));
    EXPECT_EQ(set.Server, "smtp.office.example");
    EXPECT_EQ(set.Port, 587);
    EXPECT_EQ(set.Security, "STARTTLS");
    EXPECT_EQ(set.Account, "collector");
    EXPECT_EQ(set.PasswordFile, "mail.pw");
    EXPECT_EQ(set.Sender, "collector@office.example");
    EXPECT_EQ(set.Problem, "");
}

TEST(MailServerSettings, AServerWrittenAsAUrlOrWithItsPort)
{
    struct Case {
        const char *settings;
        const char *server;
        int port;
        const char *security;
    };
    // The scheme and any trailing slash are dropped from the server. smtps sets the security to
    // tls but leaves the port at 25 unless one is written. A port given twice is accepted when
    // both agree, as with 2525, and an empty port counts as not written.
    const Case taken[] = {
        {"server=smtp://mail.example.org", "mail.example.org", 25, ""},
        {"server=smtp://mail.example.org:587/", "mail.example.org", 587, ""},
        {"server=SMTPS://mail.example.org", "mail.example.org", 25, "tls"},
        {"server=smtps://mail.example.org:465\nsecurity=tls", "mail.example.org", 465, "tls"},
        {"server=mail.example.org:2525", "mail.example.org", 2525, ""},
        {"server=mail.example.org:2525\nport=2525", "mail.example.org", 2525, ""},
        {"server=mail.example.org\nport=", "mail.example.org", 25, ""},
    };
    for (const Case &c : taken) {
        MailServerSettings m = MailServerSettings::From(SettingsFile::Parse(std::string("[mail]\n") + c.settings));
        EXPECT_EQ(m.Problem, "") << c.settings;
        EXPECT_EQ(m.Server, c.server) << c.settings;
        EXPECT_EQ(m.Port, c.port) << c.settings;
        EXPECT_EQ(m.Security, c.security) << c.settings;
    }

    // Refused, quoting the text as written and saying how to write it.
    struct Refused {
        const char *settings;
        const char *quoted;
    };
    // A port must be a whole number in range: 25x has a trailing letter, and 70000 is above 65535,
    // the highest TCP port. Two settings that disagree, such as x:25 with port=587, are refused
    // together, so the message has to quote both.
    const Refused refused[] = {
        {"server=x\nport=smtp", "port = smtp"},
        {"server=x\nport=25x", "port = 25x"},
        {"server=x\nport=70000", "port = 70000"},
        {"server=x:abc", "server = x:abc"},
        {"server=x:25\nport=587", "server = x:25 and port = 587"},
        {"server=http://x", "server = http://x"},
        {"server=smtps://x\nsecurity=starttls", "server = smtps://x and security = starttls"},
        {"server=user@host", "server = user@host"},
    };
    for (const Refused &r : refused) {
        MailServerSettings m = MailServerSettings::From(SettingsFile::Parse(std::string("[mail]\n") + r.settings));
        EXPECT_NE(m.Problem.find(r.quoted), std::string::npos) << r.settings << ": " << m.Problem;
        EXPECT_NE(m.Problem.find("port = 587"), std::string::npos) << "says how to write it: " << m.Problem;
    }
}
