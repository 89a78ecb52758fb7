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

struct MailboxAddresses {
    std::string CountyOffice;
    std::string Support;

    static MailboxAddresses From(const SettingsFile &file);
    const std::string &Of(Mailbox mailbox) const { return mailbox == Mailbox::CountyOffice ? CountyOffice : Support; }
};
