#pragma once
// The message as it goes after DATA: headers, the note text and the attachment,
// every line within the mail standard's 998 octets, every letter beyond ASCII
// encoded as the standard says (encoded words in headers, the parameter's own
// encoding for the attachment's name, quoted-printable for the text).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace mail::detail {

std::string Lower(std::string_view s);
std::string_view Trim(std::string_view s);

struct MessageParts {
    std::string from;        // "<collector@office.example>"
    std::string to;          // the bare address
    std::string displayName; // empty or the same as `to`: none
    std::string subject, text;
    std::filesystem::path attachment; // empty: none
    std::string attachmentName;       // empty: the file's own name
};

// The head (headers, the note text and the attachment's headers), the
// attachment in base64 lines, and the tail; dots doubled where a line begins
// with one, so that the whole can go to the server as it stands.
struct Message {
    std::string head, tail;
    std::filesystem::path attachment; // empty: none
    std::uintmax_t attachmentSize = 0;
    std::uintmax_t WireSize() const;
};

// MailError when the attachment cannot be read.
Message ComposeMessage(const MessageParts &parts);

// Bytes of the file that make one line of base64.
constexpr std::size_t kBase64Line = 57;
// `bytes` in base64, a line ended CR LF for every kBase64Line of them.
void Base64Lines(std::string_view bytes, std::string &out);
// `bytes` in base64 on one line.
std::string Base64(std::string_view bytes);

// A header value as encoded words ("=?UTF-8?B?...?="), each whole letters and
// at most 75 characters, folded onto lines of their own after `used` characters
// of the first line; a value of printable ASCII that fits stays as it is.
std::string HeaderText(std::string_view value, std::size_t used);

} // namespace mail::detail
