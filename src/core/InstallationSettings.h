#pragma once
// The installation's own settings: one small INI-style file per edition in the
// program folder (the folder of the edition's database), "quarvel-R.ini" and so on.
// Lines are "key=value" under "[section]" headers; ";" and "#" begin comment lines;
// sections and keys match without regard to case; the last of repeated keys wins.
// A missing file, section or key gives the caller's default, so an installation
// only writes what it changes.
#include "EditionSettings.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

class SettingsFile {
public:
    SettingsFile() = default;
    static SettingsFile Parse(std::string_view text);
    // An unreadable or missing file reads as an empty one.
    static SettingsFile Load(const std::filesystem::path &path);

    bool Has(std::string_view section, std::string_view key) const;
    std::string Value(std::string_view section, std::string_view key, std::string_view defaultValue) const;

private:
    std::map<std::string, std::string> values_; // "section\nkey", both lower-cased
};

// "quarvel-R.ini" for the county edition, and so on.
std::string SettingsFileName(const EditionSettings &settings);
std::filesystem::path SettingsFilePath(const EditionSettings &settings, const std::filesystem::path &programFolder);

// The two mailboxes of outside parties, [mail] county_office= and support=.
inline constexpr std::string_view kDefaultCountyOfficeMailbox = "distributions@valcrest-county.example.org";
inline constexpr std::string_view kDefaultSupportMailbox = "support@taxcollector-help.example.net";

// How mail leaves the office, [mail]:
//   server=        the SMTP server (default localhost: a relay on the machine)
//   port=          its port (default 25)
//   security=      none, starttls or tls; when not written: starttls with an
//                  account (the password goes encrypted), none without one
//   account=       the account to sign on with; empty: no sign-on (default)
//   password_file= the file holding the account's password on its first line,
//                  readable by its owner only; a relative path is taken from the
//                  program folder. The password itself never stands in this file.
//   sender=        the From address (default tax-collector@localhost)
inline constexpr std::string_view kDefaultMailServer = "localhost";
inline constexpr int kDefaultMailPort = 25;
inline constexpr std::string_view kDefaultMailSender = "tax-collector@localhost";

struct MailServerSettings {
    std::string Server;
    int Port = kDefaultMailPort; // 0 when the setting is no port number
    std::string Security; // as written; empty when not
    std::string Account;
    std::string PasswordFile;
    std::string Sender;

    static MailServerSettings From(const SettingsFile &file);
};

struct MailboxAddresses {
    std::string CountyOffice;
    std::string Support;

    static MailboxAddresses From(const SettingsFile &file);
    const std::string &Of(Mailbox mailbox) const { return mailbox == Mailbox::CountyOffice ? CountyOffice : Support; }
};
