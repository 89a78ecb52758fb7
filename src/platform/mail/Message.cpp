#include "Message.h"

#include "Mail.h"

#include "vb/TextLines.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace mail::detail {

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s)
{
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

namespace {

// The longest line the mail standard allows, without its CR LF.
constexpr std::size_t kLongestLine = 998;

bool PrintableAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// A line break would start a header of its own; other control characters have
// no place in a header either.
std::string WithoutControls(std::string_view s)
{
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r' || u == '\n' || u == '\t')
            out += ' ';
        else if (u >= 0x20 && u != 0x7F)
            out += c;
    }
    return out;
}

// The time of sending as a mail header wants it, in English regardless of locale.
std::string DateHeader()
{
    static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// An identifier no other message has: the time, this process and a random
// part, at the sender's domain.
std::string MessageId(std::string_view from)
{
    std::random_device random;
    char id[96];
    std::snprintf(id, sizeof id, "%lld.%d.%08x%08x", static_cast<long long>(std::time(nullptr)), int(::getpid()),
                  random(), random());
    const std::string sender(Trim(from));
    std::size_t at = sender.rfind('@');
    std::string domain = at == std::string::npos ? "" : sender.substr(at + 1);
    if (!domain.empty() && domain.back() == '>')
        domain.pop_back();
    if (domain.empty() || domain.find_first_of("<> \t\r\n") != std::string::npos || !PrintableAscii(domain))
        domain = "localhost";
    return "Message-ID: <" + std::string(id) + "@" + domain + ">";
}

std::string Boundary()
{
    std::random_device random;
    char b[64];
    std::snprintf(b, sizeof b, "------------------------%08x%08x%08x", random(), random(), random());
    return b;
}

std::uintmax_t Base64Size(std::uintmax_t bytes)
{
    const std::uintmax_t lines = (bytes + kBase64Line - 1) / kBase64Line;
    return (bytes + 2) / 3 * 4 + 2 * lines;
}

// A display name: a quoted string where it is printable ASCII, encoded words
// where it is not.
std::string DisplayName(std::string_view name, std::size_t used)
{
    const std::string clean = WithoutControls(name);
    if (!PrintableAscii(clean) || clean.find("=?") != std::string::npos)
        return HeaderText(clean, used);
    std::string quoted = "\"";
    for (char c : clean) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The attachment's file name as its parameter: quoted where it is printable
// ASCII, else in the parameter's own encoding (UTF-8, percent-escaped), cut
// into numbered pieces on lines of their own so that no line grows long.
std::string FileNameParameter(std::string_view name)
{
    const std::string clean = WithoutControls(name);
    if (PrintableAscii(clean) && clean.find_first_of("\"\\") == std::string::npos && clean.size() < 900)
        return " filename=\"" + clean + "\"";
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : clean) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos;
        if (plain) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += hex[u >> 4];
            escaped += hex[u & 15];
        }
    }
    constexpr std::size_t kPiece = 60;
    std::vector<std::string> pieces;
    for (std::size_t b = 0; b < escaped.size();) {
        std::size_t e = std::min(escaped.size(), b + kPiece);
        // An escape stays whole.
        if (e < escaped.size() && e >= 1 && escaped[e - 1] == '%')
            e -= 1;
        else if (e < escaped.size() && e >= 2 && escaped[e - 2] == '%')
            e -= 2;
        pieces.push_back(escaped.substr(b, e - b));
        b = e;
    }
    if (pieces.size() == 1)
        return "\r\n filename*=UTF-8''" + pieces[0];
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        out += std::string(i ? ";" : "") + "\r\n filename*" + std::to_string(i) + "*=" + (i ? "" : "UTF-8''") +
               pieces[i];
    return out;
}

// The text's lines, each ended CR LF (a lone CR or LF ends a line too); a
// break at the end ends the last line and opens none.
std::vector<std::string_view> TextLines(std::string_view text)
{
    std::vector<std::string_view> lines = vb::SplitLines(text);
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

// One line in quoted-printable, cut by soft breaks into lines of at most 76.
void QuotedPrintable(std::string_view line, std::string &out)
{
    static const char hex[] = "0123456789ABCDEF";
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto u = static_cast<unsigned char>(line[i]);
        std::string piece;
        const bool blank = u == ' ' || u == '\t';
        if ((u >= 33 && u <= 126 && u != '=') || (blank && i + 1 < line.size())) {
            piece = char(u);
        } else {
            piece = {'=', hex[u >> 4], hex[u & 15]};
        }
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    out += "\r\n";
}

// The note text's part: as it stands where it is ASCII in short lines, else
// quoted-printable; a line that begins with "." doubled either way, so that
// none reads as the message's end.
std::string TextPart(std::string_view text)
{
    const std::vector<std::string_view> lines = TextLines(text);
    const bool plain = std::all_of(lines.begin(), lines.end(), [](std::string_view l) {
        return l.size() <= kLongestLine &&
               std::all_of(l.begin(), l.end(), [](char c) { return (c >= 0x20 && c <= 0x7E) || c == '\t'; });
    });
    std::string body;
    for (std::string_view line : lines) {
        if (plain)
            body += std::string(line) + "\r\n";
        else
            QuotedPrintable(line, body);
    }
    std::string stuffed;
    bool lineStart = true;
    for (char c : body) {
        if (lineStart && c == '.')
            stuffed += '.';
        stuffed += c;
        lineStart = c == '\n';
    }
    const std::string head = plain ? "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                                   : "Content-Type: text/plain; charset=utf-8\r\n"
                                     "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    return head + stuffed;
}

} // namespace

std::uintmax_t Message::WireSize() const { return head.size() + Base64Size(attachmentSize) + tail.size() + 3; }

void Base64Lines(std::string_view bytes, std::string &out)
{
    for (std::size_t line = 0; line < bytes.size(); line += kBase64Line) {
        out += Base64(bytes.substr(line, kBase64Line));
        out += "\r\n";
    }
}

std::string Base64(std::string_view bytes)
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (n > 1)
            v |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (n > 2)
            v |= unsigned(static_cast<unsigned char>(bytes[i + 2]));
        out += chars[(v >> 18) & 63];
        out += chars[(v >> 12) & 63];
        out += n > 1 ? chars[(v >> 6) & 63] : '=';
        out += n > 2 ? chars[v & 63] : '=';
    }
    return out;
}

std::string HeaderText(std::string_view value, std::size_t used)
{
    const std::string clean = WithoutControls(value);
    if (PrintableAscii(clean) && clean.find("=?") == std::string::npos && used + clean.size() <= kLongestLine)
        return clean;
    // 45 bytes make 60 characters of base64: with "=?UTF-8?B?" and "?=", 72.
    constexpr std::size_t kWordBytes = 45;
    std::string out;
    for (std::size_t b = 0; b < clean.size();) {
        std::size_t e = std::min(clean.size(), b + kWordBytes);
        // A letter's bytes stay in one word.
        while (e < clean.size() && e > b + 1 && (static_cast<unsigned char>(clean[e]) & 0xC0) == 0x80)
            --e;
        out += (b ? "\r\n " : "") + std::string("=?UTF-8?B?") + Base64(std::string_view(clean).substr(b, e - b)) + "?=";
        b = e;
    }
    return out;
}

Message ComposeMessage(const MessageParts &parts)
{
    Message message;
    std::string toHeader = "To: ";
    const std::string shown = std::string(Trim(parts.displayName));
    toHeader += shown.empty() || shown == parts.to ? "<" + parts.to + ">"
                                                  : DisplayName(shown, toHeader.size()) + " <" + parts.to + ">";
    const std::string boundary = Boundary();
    for (const std::string &h : {DateHeader(), MessageId(parts.from), "From: " + WithoutControls(parts.from), toHeader,
                                 "Subject: " + HeaderText(parts.subject, 9),
                                 "Content-Type: multipart/mixed; boundary=" + boundary, std::string("MIME-Version: 1.0")})
        message.head += h + "\r\n";
    message.head += "\r\n--" + boundary + "\r\n" + TextPart(parts.text);
    if (!parts.attachment.empty()) {
        const std::string name = parts.attachmentName.empty() ? parts.attachment.filename().string() : parts.attachmentName;
        message.head += "--" + boundary + "\r\nContent-Disposition: attachment;" + FileNameParameter(name) +
                        "\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        message.attachment = parts.attachment;
        std::error_code ec;
        message.attachmentSize = fs::file_size(parts.attachment, ec);
        if (ec)
            throw MailError("The attachment " + parts.attachment.string() + " cannot be read.");
    }
    message.tail = "--" + boundary + "--\r\n";
    return message;
}

} // namespace mail::detail
