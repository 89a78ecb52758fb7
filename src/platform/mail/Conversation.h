#pragma once
// The SMTP conversation: each command written only when the server has said
// nothing it was not asked, and then exactly the one reply to it read, a reply
// of many lines whole. A line that comes out of turn (before the command it
// would answer was written, or after the last line of a reply) ends the
// conversation: whatever it was meant to answer cannot be known.
#include "Link.h"
#include "Mail.h"

#include <string>
#include <string_view>
#include <vector>

namespace mail::detail {

// What the server said, as far as the outcome needs it. The client's own
// lines (the sign-on's among them) are never kept.
struct Said {
    bool heard = false;   // the server said anything at all
    bool greeted = false; // its greeting came to its last line
    bool offeredStartTls = false;
    std::vector<std::string> mechanisms; // the sign-on's ways the last EHLO's answer offered
    std::string refusal;     // "550 5.1.1 ... User unknown", the last 4xx/5xx line
    std::string refusedStep; // what the refusal answered: "rcpt", "mail", "data", "auth"...
    std::string refusedWhen; // a refusal out of turn: what had last been answered when it came
    std::string outOfTurn;   // a line the server sent out of turn, or one that is no reply
    std::string outOfTurnAfter; // what had last been answered when it came: "its greeting", "DATA"...
    bool noReply = false;       // outOfTurn is no reply line at all
    std::string beyond;         // how the reply outOfTurn began went past what a reply may be
    std::string unfinished;     // a line the server began and never ended, as the conversation ended
    bool unfinishedByReturn = false; // and that line ended in a carriage return alone
    std::string unexpected;     // a reply neither the one wanted nor a refusal
    bool dataAccepted = false;  // the server said 354: the message's text went out after it
    bool messageAccepted = false; // its answer to the end of the text was 2xx
};

class Smtp {
public:
    Smtp(Link &link, Said &said) : link_(link), said_(said) {}

    // The server's greeting; false when the conversation ended before it.
    bool Greeting();
    // Writes `line` (a command) and reads its reply; false when the
    // conversation ended first. `step` is what a refusal answers ("mail",
    // "rcpt"...); `shown` is how the command is named where the server answers
    // out of turn after it (the sign-on's lines are named, never shown).
    bool Command(const std::string &line, std::string step, std::string shown);
    // Command, and its reply of the class `wanted` (2: any 2xx) or that very
    // code (354, 334...); false otherwise, with what the server said noted.
    bool Ask(const std::string &line, std::string step, std::string shown, int wanted);
    // A piece of the message's text; false when the conversation ended first.
    bool Text(std::string_view bytes);
    // The reply to the text's final ".", which must be written by Text first.
    bool TextReply();
    // The goodbye, not waited for.
    void Quit() { link_.Offer("QUIT\r\n"); }

    int code = 0;              // of the last reply
    std::vector<std::string> lines; // of the last reply, without their line ends

private:
    // Whatever the server has sent by now, read: false when it sent anything,
    // which nothing had asked for yet (`step`: what was to come next).
    bool NothingOutOfTurnIn(std::string_view step);
    bool ReadReply(const std::string &step);
    void HearEarly(std::string_view step);
    void LastWords(const std::string &step);

    Link &link_;
    Said &said_;
    std::string in_;
    std::string answered_ = "its greeting"; // what the server last answered, as the outcome names it
};

// The steps before the envelope: the connection, the greeting, EHLO,
// STARTTLS as `encryption` asks, and the sign-on with `account` and
// `password` (none when `account` is empty).
enum class Opened {
    Ready,
    Ended,                // the link, the watch or the server ended it: Said and the link tell how
    NoStartTls,           // encryption required and the server offers none
    PasswordOnlyAsItself, // security=none and the server signs on only with the password itself
    NoWayToSignOn,        // the server offers no sign-on this program knows
};
// A reply is bounded as the mail standard bounds it, with slack for servers
// that write long texts: RFC 5321 gives a reply line 512 octets with its end.
inline constexpr std::size_t kLongestReplyLine = 1000; // octets before its line end
inline constexpr std::size_t kMostReplyLines = 200;
inline constexpr std::size_t kMostReplyBytes = 64 * 1024;

Opened OpenConversation(Smtp &smtp, Link &link, const std::string &server, int port, Encryption encryption,
                        const std::filesystem::path &caFile, const std::string &account, const std::string &password,
                        Said &said);

} // namespace mail::detail
