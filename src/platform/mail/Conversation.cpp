#include "Conversation.h"

#include "Message.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace mail::detail {

namespace {

bool Digits(std::string_view line)
{
    return line.size() >= 3 && std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
}

// "250 OK", "250-..." or a bare "250".
bool ReplyLine(std::string_view line)
{
    return Digits(line) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

// The line that ends a reply: "250 OK" or a bare "250".
bool EndsReply(std::string_view line) { return ReplyLine(line) && (line.size() == 3 || line[3] == ' '); }

bool Refusal(std::string_view line) { return ReplyLine(line) && (line[0] == '4' || line[0] == '5'); }

// A line of the server's as the collector may be shown it: printable, and short.
std::string Shown(std::string_view line)
{
    std::string out;
    for (char c : line.substr(0, 120))
        out += (c >= 0x20 && c <= 0x7E) ? c : '?';
    return line.size() > 120 ? out + "..." : out;
}

std::string Base64Decoded(std::string_view in)
{
    static const std::string_view chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int value = 0, bits = -8;
    for (char c : in) {
        const std::size_t p = chars.find(c);
        if (p == std::string_view::npos)
            continue;
        value = (value << 6) + int(p);
        bits += 6;
        if (bits >= 0) {
            out += char((value >> bits) & 0xFF);
            bits -= 8;
        }
    }
    return out;
}

// The answer to a CRAM-MD5 challenge: the account and the keyed digest of the
// challenge, never the password itself.
std::string CramMd5(const std::string &account, const std::string &password, const std::string &challenge)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_md5(), password.data(), int(password.size()), reinterpret_cast<const unsigned char *>(challenge.data()),
         challenge.size(), digest, &size);
    static const char hex[] = "0123456789abcdef";
    std::string answer = account + " ";
    for (unsigned i = 0; i < size; ++i) {
        answer += hex[digest[i] >> 4];
        answer += hex[digest[i] & 15];
    }
    return answer;
}

} // namespace

void Smtp::HearEarly(std::string_view step)
{
    const std::size_t nl = in_.find('\n');
    std::string line = in_.substr(0, nl);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    said_.heard = true;
    // A refusal before the message's end is the server's reason, whenever it
    // came: the message was not sent, and its words say why.
    if (Refusal(line) && !said_.messageAccepted && step != "end") {
        said_.refusal = Shown(line);
        // Early, it answers nothing in particular, but in the text: the message.
        said_.refusedStep = line.rfind("530", 0) == 0 ? "auth" : step == "data" ? "data" : "";
        said_.refusedWhen = answered_;
        return;
    }
    said_.outOfTurn = Shown(line);
    said_.outOfTurnAfter = answered_;
    said_.noReply = !ReplyLine(line);
}

bool Smtp::NothingOutOfTurnIn(std::string_view step)
{
    // One piece is enough to know the server spoke out of turn; reading on
    // would let a server that never stops hold the send.
    link_.Receive(in_, false);
    if (in_.empty())
        return true;
    HearEarly(step);
    return false;
}

bool Smtp::ReadReply(const std::string &step)
{
    code = 0;
    lines.clear();
    std::size_t bytes = 0;
    // Past its bound the reply is no reply: the conversation ends as out of turn.
    const auto beyond = [&](std::string_view shown, std::string why) {
        said_.outOfTurn = Shown(shown);
        said_.outOfTurnAfter = answered_;
        said_.noReply = true;
        said_.beyond = std::move(why);
        return false;
    };
    for (;;) {
        const std::size_t nl = in_.find('\n');
        if (nl == std::string::npos || nl > kLongestReplyLine + 1) {
            if (in_.size() > kLongestReplyLine + 1)
                return beyond(in_, "a line longer than any answer of a mail server (more than " +
                                       std::to_string(kLongestReplyLine) + " characters)");
            const std::size_t had = in_.size();
            if (link_.Receive(in_, true) != Link::Got::Bytes) {
                said_.unfinished = Shown(in_);
                said_.unfinishedByReturn = !in_.empty() && in_.back() == '\r';
                return false;
            }
            said_.heard = said_.heard || in_.size() > had;
            continue;
        }
        std::string line = in_.substr(0, nl);
        in_.erase(0, nl + 1);
        bytes += nl + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        said_.heard = true;
        // Every line of one reply carries its code.
        if (!ReplyLine(line) || (code != 0 && std::stoi(line.substr(0, 3)) != code)) {
            said_.outOfTurn = Shown(line);
            said_.outOfTurnAfter = answered_;
            said_.noReply = !ReplyLine(line);
            return false;
        }
        code = std::stoi(line.substr(0, 3));
        lines.push_back(line);
        if (EndsReply(line))
            break;
        if (lines.size() >= kMostReplyLines)
            return beyond(line, "an answer of more lines than any of a mail server's (more than " +
                                    std::to_string(kMostReplyLines) + ")");
        if (bytes > kMostReplyBytes)
            return beyond(line, "an answer longer than any of a mail server's (more than " +
                                    std::to_string(kMostReplyBytes) + " bytes)");
    }
    if (Refusal(lines.back())) {
        said_.refusal = Shown(lines.back());
        // 530 refuses a command for want of a sign-on.
        said_.refusedStep = code == 530 ? "auth" : step;
        said_.refusedWhen.clear();
    }
    return true;
}

void Smtp::LastWords(const std::string &step)
{
    while (in_.size() <= kMostReplyBytes && link_.Receive(in_, false) == Link::Got::Bytes) {
    }
    for (std::size_t nl; (nl = in_.find('\n')) != std::string::npos;) {
        std::string line = in_.substr(0, nl);
        in_.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        said_.heard = true;
        if (Refusal(line)) {
            said_.refusal = Shown(line);
            said_.refusedStep = step;
            said_.refusedWhen.clear();
        }
    }
}

bool Smtp::Greeting()
{
    answered_ = "before its greeting";
    if (!ReadReply("greeting"))
        return false;
    said_.greeted = true;
    answered_ = "after its greeting (\"" + Shown(lines.back()) + "\")";
    return NothingOutOfTurnIn("greeting");
}

bool Smtp::Command(const std::string &line, std::string step, std::string shown)
{
    if (!NothingOutOfTurnIn(step) || link_.hungUp)
        return false;
    if (!link_.Send(line + "\r\n")) {
        LastWords(step);
        return false;
    }
    answered_ = "in its answer to " + shown;
    if (!ReadReply(step))
        return false;
    answered_ = "after its answer to " + shown + " (\"" + Shown(lines.back()) + "\")";
    return NothingOutOfTurnIn(step);
}

bool Smtp::Ask(const std::string &line, std::string step, std::string shown, int wanted)
{
    if (!Command(line, std::move(step), std::move(shown)))
        return false;
    if (wanted < 10 ? code / 100 == wanted : code == wanted)
        return true;
    // Neither what was wanted nor a refusal: the server's own words.
    if (!Refusal(lines.back()))
        said_.unexpected = Shown(lines.back());
    return false;
}

bool Smtp::Text(std::string_view bytes)
{
    if (!NothingOutOfTurnIn("data") || link_.hungUp)
        return false;
    answered_ = "while the message was going to it";
    if (!link_.Send(bytes)) {
        LastWords("data");
        return false;
    }
    return true;
}

bool Smtp::TextReply()
{
    answered_ = "in its answer to the message";
    if (!ReadReply("data"))
        return false;
    answered_ = "after its answer to the message (\"" + Shown(lines.back()) + "\")";
    // More than the one reply: what the server meant by it cannot be known.
    if (!NothingOutOfTurnIn("end"))
        return false;
    said_.messageAccepted = code / 100 == 2;
    if (!said_.messageAccepted && !Refusal(lines.back()))
        said_.unexpected = Shown(lines.back());
    return said_.messageAccepted;
}

namespace {

// EHLO, or HELO for a server that knows no EHLO; what it offers noted.
bool Hello(Smtp &smtp, Link &link, Said &said)
{
    // What was offered before the encryption is still told of: a server that
    // offered STARTTLS did, whatever it offers once the connection is encrypted.
    said.mechanisms.clear();
    const std::string name = link.LocalName();
    if (!smtp.Command("EHLO " + name, "ehlo", "EHLO"))
        return false;
    if (smtp.code / 100 == 5) {
        said.refusal.clear();
        return smtp.Ask("HELO " + name, "helo", "HELO", 2);
    }
    if (smtp.code / 100 != 2) {
        if (said.refusal.empty())
            said.unexpected = smtp.lines.back();
        return false;
    }
    for (std::size_t i = 1; i < smtp.lines.size(); ++i) {
        if (smtp.lines[i].size() <= 4)
            continue;
        std::string keyword(Trim(std::string_view(smtp.lines[i]).substr(4)));
        for (char &c : keyword)
            c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        if (keyword == "STARTTLS")
            said.offeredStartTls = true;
        // "AUTH PLAIN LOGIN", or the old form "AUTH=PLAIN LOGIN".
        if (keyword.rfind("AUTH", 0) == 0 && keyword.size() > 5 && (keyword[4] == ' ' || keyword[4] == '=')) {
            std::string_view rest = std::string_view(keyword).substr(5);
            while (!(rest = Trim(rest)).empty()) {
                const std::size_t e = rest.find(' ');
                const std::string mechanism(rest.substr(0, e));
                if (std::find(said.mechanisms.begin(), said.mechanisms.end(), mechanism) == said.mechanisms.end())
                    said.mechanisms.push_back(mechanism);
                rest = e == std::string_view::npos ? std::string_view() : rest.substr(e);
            }
        }
    }
    return true;
}

bool Offers(const Said &said, std::string_view mechanism)
{
    return std::find(said.mechanisms.begin(), said.mechanisms.end(), mechanism) != said.mechanisms.end();
}

// The sign-on: by challenge where the server takes it, else by the account's
// name and password; by challenge only where the connection may be clear.
Opened SignOn(Smtp &smtp, const Link &link, const std::string &account, const std::string &password, Said &said)
{
    // A server that offers no sign-on is not asked for one: it says whether it
    // wants one when it is given the envelope.
    if (said.mechanisms.empty())
        return Opened::Ready;
    const bool byChallenge = Offers(said, "CRAM-MD5");
    // Only where the connection stayed clear (security=none, no STARTTLS) is the
    // password itself withheld; under TLS it goes as the server takes it.
    if (!link.Encrypted() && !byChallenge)
        return Opened::PasswordOnlyAsItself;
    const auto secret = [&](const std::string &text, int wanted) {
        return smtp.Ask(Base64(text), "auth", "the sign-on", wanted);
    };
    bool signedOn = false;
    if (byChallenge) {
        signedOn = smtp.Ask("AUTH CRAM-MD5", "auth", "AUTH CRAM-MD5", 334) &&
                   secret(CramMd5(account, password, Base64Decoded(std::string_view(smtp.lines.back()).substr(3))), 2);
    } else if (Offers(said, "LOGIN")) {
        signedOn = smtp.Ask("AUTH LOGIN", "auth", "AUTH LOGIN", 334) && secret(account, 334) && secret(password, 2);
    } else if (Offers(said, "PLAIN")) {
        signedOn = smtp.Ask("AUTH PLAIN", "auth", "AUTH PLAIN", 334) &&
                   secret(std::string(1, '\0') + account + std::string(1, '\0') + password, 2);
    } else {
        return Opened::NoWayToSignOn;
    }
    return signedOn ? Opened::Ready : Opened::Ended;
}

} // namespace

Opened OpenConversation(Smtp &smtp, Link &link, const std::string &server, int port, Encryption encryption,
                        const std::filesystem::path &caFile, const std::string &account, const std::string &password,
                        Said &said)
{
    // An address whose server hangs up before it says anything has said nothing
    // that could be wrong to go past: the next address is tried.
    for (;;) {
        if (!link.Connect(server, port))
            return Opened::Ended;
        if ((encryption != Encryption::FromFirstByte || link.StartTls(server, caFile)) && smtp.Greeting())
            break;
        if (!link.hungUp || said.heard || !link.MoreAddresses())
            return Opened::Ended;
        link.Drop();
    }
    if (smtp.code / 100 != 2) {
        if (said.refusal.empty())
            said.unexpected = smtp.lines.back();
        return Opened::Ended;
    }
    if (!Hello(smtp, link, said))
        return Opened::Ended;
    if (encryption != Encryption::FromFirstByte) {
        if (said.offeredStartTls) {
            if (!smtp.Command("STARTTLS", "starttls", "STARTTLS"))
                return Opened::Ended;
            if (smtp.code == 220) {
                if (!link.StartTls(server, caFile) || !Hello(smtp, link, said))
                    return Opened::Ended;
            } else if (encryption == Encryption::Required) {
                return Opened::NoStartTls;
            } else {
                // Refused where clear text will do: the conversation goes on in clear.
                said.refusal.clear();
            }
        } else if (encryption == Encryption::Required) {
            return Opened::NoStartTls;
        }
    }
    if (account.empty())
        return Opened::Ready;
    return SignOn(smtp, link, account, password, said);
}

} // namespace mail::detail
