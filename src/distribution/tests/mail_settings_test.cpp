#include "core/InstallationSettings.h"

#include <gtest/gtest.h>

TEST(MailServerSettings, DefaultsAndWhatTheInstallationWrites)
{
    MailServerSettings none = MailServerSettings::From(SettingsFile::Parse(""));
    EXPECT_EQ(none.Server, "localhost");
    EXPECT_EQ(none.Port, 25);
    EXPECT_EQ(none.Security, "") << "not written: the mail layer chooses by the account";
    EXPECT_EQ(none.Account, "");
    EXPECT_EQ(none.Sender, "tax-collector@localhost");

    MailServerSettings set = MailServerSettings::From(
        SettingsFile::Parse("[Mail]\nServer = smtp.office.example\nport=587\nsecurity=STARTTLS\naccount=collector\n"
                            "password_file=mail.pw\nsender=collector@office.example\n"));
    EXPECT_EQ(set.Server, "smtp.office.example");
    EXPECT_EQ(set.Port, 587);
    EXPECT_EQ(set.Security, "STARTTLS");
    EXPECT_EQ(set.Account, "collector");
    EXPECT_EQ(set.PasswordFile, "mail.pw");
    EXPECT_EQ(set.Sender, "collector@office.example");

    for (const char *port : {"25x", "", "abc"})
        EXPECT_EQ(MailServerSettings::From(SettingsFile::Parse(std::string("[mail]\nport=") + port)).Port, 0) << port;
}
