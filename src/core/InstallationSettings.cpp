/*
 * Turns the text of an INI-style file into a lookup table and a list of its meaningful lines, then
 * builds from them the mail server settings, the mailbox addresses and the texts shown when mail
 * cannot go out. Load reads the bytes and hands them to Parse, which fills both stores in one
 * pass. The From functions look values up in the table, while the message functions walk the line
 * list. Server settings that cannot be used come back as text in Problem, not as an exception, so
 * callers must look at it first.
 */
#include "InstallationSettings.h"

#include <fstream>
#include <sstream>

namespace core {

namespace {

// Only the ASCII letters A to Z change, so the result does not depend on the locale and the bytes
// of UTF-8 letters pass through untouched.
std::string lowered(std::string_view s)
{
    std::string out(s);
    for (auto &c : out) if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// The result is a view into the caller's text and must not outlive it. "\r" counts as a blank
// here, which is what lets files with CR LF line ends parse like those with LF alone.
std::string_view trimmed(std::string_view s)
{
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Parse and the lookups both build their keys here, so case and outer blanks cannot make them
// differ. A parsed line never contains a newline, so the separator keeps section "a" with key "bc"
// apart from section "ab" with key "c".
std::string keyOf(std::string_view section, std::string_view key)
{
    return lowered(trimmed(section)) + "\n" + lowered(trimmed(key));
}

} // namespace

SettingsFile SettingsFile::Parse(std::string_view text)
{
    SettingsFile file;
    std::string section;
    // Left in place, these three bytes would stand before a "[mail]" on the first line and it
    // would not be seen as a header.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") // a byte-order mark left by an editor
        text.remove_prefix(3);
    std::size_t pos = 0;
    int number = 0;
    // A last line without a newline sets end to the text's size, so pos becomes size + 1 and the
    // loop stops. A text ending in a newline gives one more, empty line, which is skipped.
    while (pos <= text.size()) {
        ++number;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // A header without its "]" takes the rest of the line, and text after a "]" is
            // dropped: "[mail" and "[mail] x" both open section "mail".
            section = std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            continue;
        }
        std::size_t eq = line.find('=');
        const std::string key = eq == std::string_view::npos ? "" : lowered(trimmed(line.substr(0, eq)));
        // Recorded before the test for "=", because the message functions must be able to report
        // lines that never reach values_.
        file.lines_.push_back({number, lowered(trimmed(section)), key, eq != std::string_view::npos, std::string(line)});
        if (eq == std::string_view::npos)
            continue; // not a setting: named when the settings are read for a send
        // Only the first "=" splits the line, so "a = b=c" stores "b=c". A ";" or "#" after the
        // value is part of it.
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
    // Inserting an empty file's buffer sets failbit on text, but text.str() is still an empty
    // string, so Parse simply finds no settings.
    text << in.rdbuf();
    return Parse(text.str());
}

bool SettingsFile::Has(std::string_view section, std::string_view key) const
{
    return values_.count(keyOf(section, key)) != 0;
}

// The default stands in only for a key that was not written. A line "port =" yields an empty
// string, and Has is true for it.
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

std::vector<std::string> SettingsFile::Keys(std::string_view section) const
{
    // The newline in the prefix keeps "mail" from matching a section "mailbox". The map is sorted,
    // so a section's entries lie side by side and the keys come back in sorted order, not in the
    // order of the file.
    const std::string prefix = lowered(trimmed(section)) + "\n";
    std::vector<std::string> keys;
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.rfind(prefix, 0) == 0; ++it)
        keys.push_back(it->first.substr(prefix.size()));
    return keys;
}

// These names must stay equal to the ones MailboxAddresses::From reads and to the entries in
// kMailSettingKeys, or a message would name a key that LineFault rejects.
std::string_view MailboxSettingKey(Mailbox mailbox)
{
    return mailbox == Mailbox::CountyOffice ? "county_office" : "support";
}

namespace {

bool IsMailSetting(std::string_view key)
{
    for (std::string_view k : kMailSettingKeys)
        if (key == k)
            return true;
    return false;
}

// What kind of line a line that is no mail setting is, or null for a setting.
// Never any part of its text: a misspelt key, the words before a stray "=" or
// a whole line without one may be a password typed in the wrong place.
const char *LineFault(const SettingsFile::Line &l)
{
    // The first test that fits names the line, so a blank key outside [mail] is reported only as
    // standing outside the section.
    if (!l.setting)
        return "no \"=\"";
    if (l.section != "mail")
        return "a key outside section [mail]";
    if (l.key.empty())
        return "a blank key";
    return IsMailSetting(l.key) ? nullptr : "an unknown key";
}

// "line 3 (an unknown key); line 5 (no "=")", every line of the file that is
// no mail setting; empty when there is none.
std::string FaultyLines(const SettingsFile &file)
{
    std::string lines;
    for (const SettingsFile::Line &l : file.Lines())
        if (const char *fault = LineFault(l))
            lines += (lines.empty() ? "" : "; ") + std::string("line ") + std::to_string(l.number) + " (" + fault + ")";
    return lines;
}

} // namespace

std::string UnknownMailSettings(const SettingsFile &file, const std::filesystem::path &path)
{
    const std::string lines = FaultyLines(file);
    if (lines.empty())
        return {};
    std::string keys;
    for (std::string_view k : kMailSettingKeys)
        keys += (keys.empty() ? "" : ", ") + std::string(k);
    return "Nothing was sent: " + path.string() + " holds what is no mail setting: " + lines +
           ". The settings of section [mail] are " + keys + ", each written key = value. Put the line right, "
           "or remove it, and send again.";
}

std::string MissingMailSettings(const std::vector<std::string_view> &keys, const SettingsFile &file,
                                const std::filesystem::path &path)
{
    std::string named;
    // Three keys come out as "a, b and c", two as "a and b".
    for (std::size_t i = 0; i < keys.size(); ++i)
        named += (i == 0 ? "" : i + 1 == keys.size() ? " and " : ", ") + std::string(keys[i]);
    std::string text = std::string("Nothing was sent: the mail setting") + (keys.size() > 1 ? "s " : " ") + named +
                       (keys.size() > 1 ? " have" : " has") + " no value in " + path.string() + " (section [mail]).";
    if (const std::string lines = FaultyLines(file); !lines.empty())
        text += " The file also holds what is no mail setting: " + lines + ".";
    return text;
}

MailboxAddresses MailboxAddresses::From(const SettingsFile &file)
{
    return {file.Value("mail", "county_office", ""), file.Value("mail", "support", "")};
}

namespace {

// A port as written: digits only, 1 to 65535; 0 otherwise.
int PortNumber(std::string_view text)
{
    // Five digits at most keep n within 99999, so it cannot overflow. "00587" reads as 587, while
    // "65536" and "0" both give 0.
    if (text.empty() || text.size() > 5)
        return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n <= 65535 ? n : 0;
}

} // namespace

// The checks run in order and the first that fails fills Problem and returns, leaving Port at its
// default. A server that was not written raises no Problem here; the caller has to notice the
// empty Server itself.
MailServerSettings MailServerSettings::From(const SettingsFile &file)
{
    MailServerSettings m;
    m.Security = file.Value("mail", "security", "");
    m.Account = file.Value("mail", "account", "");
    m.PasswordFile = file.Value("mail", "password_file", "");
    m.CaFile = file.Value("mail", "ca_file", "");
    m.Sender = file.Value("mail", "sender", "");

    // The server as an office may write it: a bare host, host:port, or a URL.
    const std::string written = file.Value("mail", "server", "");
    std::string_view host = written;
    std::string scheme;
    if (std::size_t at = host.find("://"); at != std::string_view::npos) {
        scheme = lowered(host.substr(0, at));
        host.remove_prefix(at + 3);
        if (!host.empty() && host.back() == '/')
            host.remove_suffix(1);
    }
    std::string hostPort;
    // Splits only at a single colon: "host:587" gives "host" and "587", while an IPv6 address such
    // as "::1" keeps its colons.
    if (std::size_t colon = host.rfind(':'); colon != std::string_view::npos && host.find(':') == colon) {
        hostPort = std::string(host.substr(colon + 1));
        host = host.substr(0, colon);
    }
    m.Server = std::string(host);
    const std::string how = " Write the server as a name (server = smtp.office.example.org) and its port as a "
                            "number (port = 587).";
    if (!scheme.empty() && scheme != "smtp" && scheme != "smtps") {
        m.Problem = "The mail setting server = " + written + " is not an SMTP server." + how;
        return m;
    }
    if (scheme == "smtps") {
        // An smtps URL already settles the security, so only an unwritten setting or one of these
        // three spellings agrees with it; "none" or "starttls" is refused instead of being
        // silently overruled.
        if (!m.Security.empty() && lowered(m.Security) != "tls" && lowered(m.Security) != "ssl" &&
            lowered(m.Security) != "smtps") {
            m.Problem = "The mail settings server = " + written + " and security = " + m.Security +
                        " do not agree." + how;
            return m;
        }
        m.Security = "tls";
    }
    // With scheme and port gone, a bare host must remain; a path, an "@" or an inner blank shows
    // that something else was written.
    if (m.Server.find_first_of("/@ \t") != std::string::npos) {
        m.Problem = "The mail setting server = " + written + " is not a server name." + how;
        return m;
    }

    const std::string port = file.Value("mail", "port", "");
    if (!hostPort.empty() && PortNumber(hostPort) == 0) {
        m.Problem = "The mail setting server = " + written + " has no port number after its \":\"." + how;
        return m;
    }
    if (!port.empty() && PortNumber(port) == 0) {
        m.Problem = "The mail setting port = " + port + " is not a port number (1 to 65535)." + how;
        return m;
    }
    // Compared as numbers, so "host:587" agrees with "port = 0587".
    if (!port.empty() && !hostPort.empty() && PortNumber(port) != PortNumber(hostPort)) {
        m.Problem = "The mail settings server = " + written + " and port = " + port + " name two ports." + how;
        return m;
    }
    // Whichever port was written is valid by now, and if both were they are equal, so the order of
    // choice does not matter.
    m.Port = !port.empty() ? PortNumber(port) : !hostPort.empty() ? PortNumber(hostPort) : kDefaultMailPort;
    return m;
}

} // namespace core
