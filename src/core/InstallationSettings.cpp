#include "InstallationSettings.h"

#include <fstream>
#include <sstream>

namespace {

std::string lowered(std::string_view s)
{
    std::string out(s);
    for (auto &c : out) if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string_view trimmed(std::string_view s)
{
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string keyOf(std::string_view section, std::string_view key)
{
    return lowered(trimmed(section)) + "\n" + lowered(trimmed(key));
}

} // namespace

SettingsFile SettingsFile::Parse(std::string_view text)
{
    SettingsFile file;
    std::string section;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") // a byte-order mark left by an editor
        text.remove_prefix(3);
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            section = std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue; // not a setting: ignored rather than refusing the whole file
        file.values_[keyOf(section, line.substr(0, eq))] = std::string(trimmed(line.substr(eq + 1)));
    }
    return file;
}

SettingsFile SettingsFile::Load(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

bool SettingsFile::Has(std::string_view section, std::string_view key) const
{
    return values_.count(keyOf(section, key)) != 0;
}

std::string SettingsFile::Value(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    auto it = values_.find(keyOf(section, key));
    return it == values_.end() ? std::string(defaultValue) : it->second;
}

std::string SettingsFileName(const EditionSettings &settings)
{
    return "quarvel-" + settings.Code + ".ini";
}

std::filesystem::path SettingsFilePath(const EditionSettings &settings, const std::filesystem::path &programFolder)
{
    return programFolder / SettingsFileName(settings);
}

MailboxAddresses MailboxAddresses::From(const SettingsFile &file)
{
    // A blank address would send mail nowhere: it keeps the deliverable's default.
    auto address = [&](std::string_view key, std::string_view fallback) {
        std::string value = file.Value("mail", key, fallback);
        return value.empty() ? std::string(fallback) : value;
    };
    return {address("county_office", kDefaultCountyOfficeMailbox), address("support", kDefaultSupportMailbox)};
}

MailServerSettings MailServerSettings::From(const SettingsFile &file)
{
    MailServerSettings m;
    m.Server = file.Value("mail", "server", kDefaultMailServer);
    if (m.Server.empty())
        m.Server = std::string(kDefaultMailServer);
    std::string port = file.Value("mail", "port", std::to_string(kDefaultMailPort));
    try {
        std::size_t used = 0;
        m.Port = std::stoi(port, &used);
        if (used != port.size())
            m.Port = 0;
    } catch (const std::exception &) {
        m.Port = 0;
    }
    m.Security = file.Value("mail", "security", "");
    m.Account = file.Value("mail", "account", "");
    m.PasswordFile = file.Value("mail", "password_file", "");
    m.Sender = file.Value("mail", "sender", kDefaultMailSender);
    if (m.Sender.empty())
        m.Sender = std::string(kDefaultMailSender);
    return m;
}
