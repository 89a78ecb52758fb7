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
#include <vector>

namespace core {

class SettingsFile {
public:
    SettingsFile() = default;
    static SettingsFile Parse(std::string_view text);
    // An unreadable or missing file reads as an empty one.
    static SettingsFile Load(const std::filesystem::path &path);

    bool Has(std::string_view section, std::string_view key) const;
    std::string Value(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // The keys written under the section, lower-cased.
    std::vector<std::string> Keys(std::string_view section) const;

    // Every line that is not blank, a comment or a section header, as written
    // (blanks trimmed), with its number (from 1) and where it stands.
    struct Line {
        int number = 0;
        std::string section, key; // lower-cased
        bool setting = false;     // the line has a "="
        std::string text;
    };
    const std::vector<Line> &Lines() const { return lines_; }

private:
    std::map<std::string, std::string> values_; // "section\nkey", both lower-cased
    std::vector<Line> lines_;
};

// "quarvel-R.ini" for the county edition, and so on.
std::string SettingsFileName(const EditionSettings &settings);
std::filesystem::path SettingsFilePath(const EditionSettings &settings, const std::filesystem::path &programFolder);

// How mail leaves the office, [mail]. Nothing is sent to an address nobody set:
// the server, the sender and the mailbox a message goes to have no defaults.
//   server=        the SMTP server, "host", "host:587" or "smtp://host:587"
//                  ("smtps://host" means security=tls)
//   port=          its port (default 25, or what the server's own ":port" says)
//   security=      none, starttls or tls; STARTTLS is used wherever the server
//                  offers it. When not written, a server that does not offer
//                  it is refused with an account and for the data file; none
//                  says plainly that clear text will do there.
//   account=       the account to sign on with; empty: no sign-on (default)
//   password_file= the file holding the account's password on its first line,
//                  readable by its owner only; a relative path is taken from the
//                  program folder. The password itself never stands in this file.
//   ca_file=       the certificate of the office's own certificate authority,
//                  trusted for the server besides the system's (a relative
//                  path is taken from the program folder); read only when set
//   sender=        the From address
//   county_office= the county office's mailbox (the distribution files)
//   support=       the support mailbox (the data file)
inline constexpr int kDefaultMailPort = 25;

// Every key of [mail], in the order a new installation's file lists them.
inline constexpr std::string_view kMailSettingKeys[] = {"server",        "port",    "security", "account",
                                                        "password_file", "ca_file", "sender",   "county_office",
                                                        "support"};

struct MailServerSettings {
    std::string Server; // the host alone, as written or taken from a URL
    int Port = kDefaultMailPort;
    std::string Security; // as written (or "tls" for an smtps:// server); empty when not
    std::string Account;
    std::string PasswordFile;
    std::string CaFile;
    std::string Sender;
    // Empty, or why these settings cannot be used, naming the setting as written.
    std::string Problem;

    static MailServerSettings From(const SettingsFile &file);
};

struct MailboxAddresses {
    std::string CountyOffice; // empty when not set
    std::string Support;

    static MailboxAddresses From(const SettingsFile &file);
    const std::string &Of(Mailbox mailbox) const { return mailbox == Mailbox::CountyOffice ? CountyOffice : Support; }
};

// The key that holds a mailbox's address: "county_office" or "support".
std::string_view MailboxSettingKey(Mailbox mailbox);

// Empty, or what to tell the collector of the lines of the file that are no mail
// setting (a misspelt key, a key outside [mail], a line without "="): each by its
// number and what kind of fault it is, never any part of its text, and the keys
// there are. Nothing is sent until
// they are put right.
std::string UnknownMailSettings(const SettingsFile &file, const std::filesystem::path &path);

// What to tell the collector when settings a send needs are missing: the keys,
// the file, and by their numbers the lines that are no setting (a misspelling).
std::string MissingMailSettings(const std::vector<std::string_view> &keys, const SettingsFile &file,
                                const std::filesystem::path &path);

} // namespace core
