#include "Mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mail {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::string_view trim(std::string_view s)
{
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A header value may not carry a line break: it would start a header of its own.
std::string headerSafe(std::string_view s)
{
    std::string out;
    for (char c : s)
        out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The time of sending as a mail header wants it, in English regardless of locale.
std::string dateHeader()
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

// What the server said, as far as the outcome needs it: its AUTH line, its
// last refusal and the command it answered, and what it said once it had the
// message's text. Only the server's lines and the client's verbs are looked
// at: what the client sends (the sign-on among it) is never kept.
struct Conversation {
    std::string authLine;      // of the last EHLO's answer
    bool offeredStartTls = false;
    std::string lastRefusal;   // "550 5.1.1 ... User unknown", the last 4xx/5xx line
    std::string refusedStep;   // what the refusal answered: "rcpt", "mail", "data", "auth"...
    std::string lastCommand;   // the command verb last sent
    bool signingOn = false;    // an AUTH exchange is under way: the client's lines are its credentials
    bool dataAccepted = false; // the server said 354: the message's text went out after it
    bool answeredAfterData = false;
    bool messageAccepted = false; // its answer to the end of the text was 2xx
    bool heard = false;        // the server said anything at all
    bool greeted = false;      // its greeting came to its last line
};

// "250 OK" or a bare "250" ends a reply; "250-..." continues it, and so does
// anything that is no reply line at all.
bool EndsReply(std::string_view line)
{
    return line.size() >= 3 && std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }) &&
           (line.size() == 3 || line[3] == ' ');
}

void ReadLines(std::string_view text, const std::function<void(std::string_view)> &each)
{
    for (std::size_t b = 0; b < text.size();) {
        std::size_t e = text.find('\n', b);
        if (e == std::string_view::npos)
            e = text.size();
        std::string_view line = text.substr(b, e - b);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        each(line);
        b = e + 1;
    }
}

void Hear(Conversation &c, std::string_view line)
{
    if (line.size() < 3)
        return;
    c.heard = true;
    if (line.size() > 8 && lower(line.substr(4, 4)) == "auth")
        c.authLine += std::string(line.substr(4)) + "\n";
    if (line.size() >= 12 && lower(trim(line.substr(4))) == "starttls")
        c.offeredStartTls = true;
    if (!EndsReply(line))
        return;
    c.greeted = true;
    const bool refusal = line[0] == '4' || line[0] == '5';
    if (c.dataAccepted) {
        if (!c.answeredAfterData)
            c.messageAccepted = line[0] == '2';
        c.answeredAfterData = true;
    }
    if (line.substr(0, 3) == "354")
        c.dataAccepted = true;
    if (refusal) {
        c.lastRefusal = std::string(line);
        // A refusal inside the sign-on's exchange answers the sign-on whichever
        // of its lines it came after; 530 refuses a command for want of one.
        if (c.signingOn || line.substr(0, 3) == "530")
            c.refusedStep = "auth";
        else
            c.refusedStep = c.dataAccepted ? "data" : c.lastCommand;
    }
    if (line.substr(0, 3) != "334")
        c.signingOn = false;
}

// What moves on the connection, for the limit on the server's silence: its
// clock starts again whenever the server says something, the system takes
// more of the message from us, or the server acknowledges bytes the system was
// still holding for it. Time the system spends sending what it already has is
// not silence.
struct Watch {
    using Clock = std::chrono::steady_clock;
    Watch(long silence, Clock::duration most, const std::atomic<bool> &cancel)
        : limit(std::chrono::seconds(silence)), most(most), cancel(cancel)
    {
    }

    Conversation said;
    Clock::duration limit;
    Clock::duration most;   // the whole send's time
    const std::atomic<bool> &cancel;
    Clock::time_point started = Clock::now();
    Clock::time_point lastMoved = started;
    std::vector<curl_socket_t> sockets; // open, as the library made them
    long held = 0;          // bytes the system holds unacknowledged, as last seen
    bool own = false;       // past the sign-on: the conversation is this code's, not the library's
    bool gaveUp = false;    // the server was silent for the whole limit
    bool ranOut = false;    // the whole send's time was spent
    bool cancelled = false; // the collector cancelled it

    void Moved() { lastMoved = Clock::now(); }
    // Unacknowledged bytes in the system's send queues.
    long Held() const
    {
        long total = 0;
        for (curl_socket_t s : sockets) {
            int n = 0;
            if (::ioctl(s, SIOCOUTQ, &n) == 0)
                total += n;
        }
        return total;
    }
    // Whether to go on: false once cancelled, out of time or silent too long.
    bool GoOn()
    {
        if (gaveUp || ranOut || cancelled)
            return false;
        const long now_held = Held();
        if (now_held < held)
            Moved();
        held = now_held;
        const auto now = Clock::now();
        if (cancel)
            cancelled = true;
        else if (now - started >= most)
            ranOut = true;
        else if (now - lastMoved >= limit)
            gaveUp = true;
        return !(cancelled || ranOut || gaveUp);
    }
};

int RecordConversation(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto &w = *static_cast<Watch *>(user);
    if (w.own)
        return 0;
    Conversation &c = w.said;
    std::string_view text(data, size);
    if (type != CURLINFO_TEXT)
        w.Moved();
    if (type == CURLINFO_HEADER_OUT) {
        // Only the verb, and nothing of a line of the sign-on's exchange: those
        // carry the credentials.
        if (c.signingOn)
            return 0;
        std::string verb = lower(text.substr(0, text.find_first_of(" \r\n")));
        c.lastCommand = verb;
        c.signingOn = verb == "auth";
        if (verb == "ehlo")
            c.authLine.clear();
        return 0;
    }
    if (type != CURLINFO_HEADER_IN)
        return 0;
    ReadLines(text, [&c](std::string_view line) { Hear(c, line); });
    return 0;
}

// Called about once a second while the library greets and signs on, and each
// time it waits for an answer.
int WatchProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Watch *>(user)->GoOn() ? 0 : 1;
}

int OpenedSocket(void *user, curl_socket_t socket, curlsocktype)
{
    static_cast<Watch *>(user)->sockets.push_back(socket);
    return CURL_SOCKOPT_OK;
}

int ClosingSocket(void *user, curl_socket_t socket)
{
    std::erase(static_cast<Watch *>(user)->sockets, socket);
    return ::close(socket);
}

struct Easy {
    CURL *h = curl_easy_init();
    ~Easy()
    {
        if (!h)
            return;
        // The connection is cut before the library lets it go: it would
        // otherwise say goodbye and wait for the answer, which tells nothing.
        curl_socket_t s = CURL_SOCKET_BAD;
        if (curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &s) == CURLE_OK && s != CURL_SOCKET_BAD)
            ::shutdown(s, SHUT_RDWR);
        curl_easy_cleanup(h);
    }
};

// An identifier no other message has: the time, this process and a random
// part, at the sender's domain.
std::string MessageId(const std::string &sender)
{
    std::random_device random;
    char id[96];
    std::snprintf(id, sizeof id, "%lld.%d.%08x%08x", static_cast<long long>(std::time(nullptr)), int(::getpid()),
                  random(), random());
    std::size_t at = sender.rfind('@');
    std::string domain = at == std::string::npos ? "" : sender.substr(at + 1);
    if (domain.empty() || domain.find_first_of("<> \t\r\n") != std::string::npos)
        domain = "localhost";
    return "Message-ID: <" + std::string(id) + "@" + domain + ">";
}

// The note text as the message carries it: every line ended CR LF, and a line
// that begins with "." doubled so that none reads as the message's end.
std::string TextLines(std::string_view text)
{
    std::string out;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
            lineStart = true;
            continue;
        }
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = false;
    }
    if (!lineStart || out.empty())
        out += "\r\n";
    return out;
}

constexpr std::size_t kBase64Line = 57; // bytes of the file to a line of 76 characters

void Base64Lines(std::string_view bytes, std::string &out)
{
    static const char chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t line = 0; line < bytes.size(); line += kBase64Line) {
        const std::size_t end = std::min(bytes.size(), line + kBase64Line);
        for (std::size_t i = line; i < end; i += 3) {
            const std::size_t n = std::min<std::size_t>(3, end - i);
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
        out += "\r\n";
    }
}

std::uintmax_t Base64Size(std::uintmax_t bytes)
{
    const std::uintmax_t lines = (bytes + kBase64Line - 1) / kBase64Line;
    return (bytes + 2) / 3 * 4 + 2 * lines;
}

// The message as it goes after DATA: its head (the headers, the note text and
// the attachment's headers), the attachment in base64, and its tail.
struct Message {
    std::string head, tail;
    fs::path attachment;      // empty: none
    std::uintmax_t attachmentSize = 0;
    std::uintmax_t WireSize() const { return head.size() + Base64Size(attachmentSize) + tail.size() + 3; }
};

std::string Boundary()
{
    std::random_device random;
    char b[64];
    std::snprintf(b, sizeof b, "------------------------%08x%08x%08x", random(), random(), random());
    return b;
}

// Our half of the conversation once the library has signed on: the commands,
// the message's text and the server's replies, watched as the library's half is.
class Dialogue {
public:
    Dialogue(CURL *h, Watch &watch) : h_(h), watch_(watch)
    {
        curl_socket_t s = CURL_SOCKET_BAD;
        curl_easy_getinfo(h_, CURLINFO_ACTIVESOCKET, &s);
        socket_ = s;
        watch_.own = true;
    }

    bool hungUp = false;   // the server closed or reset the connection
    std::string lastReply; // the line that ended the last reply

    // Hands all of `bytes` to the connection; false when it ended first.
    bool Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            if (!watch_.GoOn())
                return false;
            std::size_t n = 0;
            const CURLcode rc = curl_easy_send(h_, bytes.data(), bytes.size(), &n);
            if (rc == CURLE_OK) {
                bytes.remove_prefix(n);
                if (n > 0)
                    watch_.Moved();
            } else if (rc != CURLE_AGAIN || !Wait(POLLOUT)) {
                hungUp = hungUp || rc != CURLE_AGAIN;
                if (hungUp)
                    LastWords();
                return false;
            }
        }
        return true;
    }
    // One try at handing `bytes` over, not waiting for room: the goodbye.
    void Offer(std::string_view bytes)
    {
        std::size_t n = 0;
        curl_easy_send(h_, bytes.data(), bytes.size(), &n);
    }
    // The server's reply, heard line by line; false when it ended first.
    bool Reply()
    {
        for (;;) {
            for (std::string line; HearLine(line);) {
                if (EndsReply(line)) {
                    lastReply = line;
                    return true;
                }
            }
            if (!watch_.GoOn())
                return false;
            char piece[4096];
            std::size_t n = 0;
            const CURLcode rc = curl_easy_recv(h_, piece, sizeof piece, &n);
            if (rc == CURLE_OK && n > 0) {
                in_.append(piece, n);
                watch_.Moved();
            } else if (rc != CURLE_AGAIN || !Wait(POLLIN)) {
                hungUp = hungUp || rc != CURLE_AGAIN;
                return false;
            }
        }
    }
    // A command and its reply; false when the conversation ended first.
    bool Command(const std::string &line)
    {
        watch_.said.lastCommand = lower(line.substr(0, line.find_first_of(" :")));
        lastReply.clear();
        return Write(line + "\r\n") && Reply();
    }

private:
    // What a server that hung up on us said before it went (a refusal of the
    // message's size, say), as far as it still stands to be read.
    void LastWords()
    {
        char piece[4096];
        std::size_t n = 0;
        while (curl_easy_recv(h_, piece, sizeof piece, &n) == CURLE_OK && n > 0)
            in_.append(piece, n);
        for (std::string line; HearLine(line);) {
        }
    }
    // The next whole line the server sent, heard; false when none is whole yet.
    bool HearLine(std::string &line)
    {
        const std::size_t nl = in_.find('\n');
        if (nl == std::string::npos)
            return false;
        line = in_.substr(0, nl);
        in_.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        Hear(watch_.said, line);
        return true;
    }
    // Until the connection is ready for `events`, or a short while: the watch
    // is looked at between.
    bool Wait(short events)
    {
        pollfd p{socket_, events, 0};
        if (socket_ == CURL_SOCKET_BAD || ::poll(&p, 1, 200) < 0)
            return false;
        return watch_.GoOn();
    }

    CURL *h_;
    Watch &watch_;
    curl_socket_t socket_ = CURL_SOCKET_BAD;
    std::string in_;
};

// The file `written` names, a relative one taken from `folder`.
fs::path Resolved(const fs::path &written, const fs::path &folder)
{
    return written.empty() || written.is_absolute() || folder.empty() ? written : folder / written;
}

} // namespace

bool ParseSecurity(std::string_view text, std::optional<Security> &out)
{
    std::string t = lower(trim(text));
    if (t.empty())
        out.reset();
    else if (t == "none")
        out = Security::None;
    else if (t == "starttls")
        out = Security::StartTls;
    else if (t == "tls" || t == "ssl" || t == "smtps")
        out = Security::Tls;
    else
        return false;
    return true;
}

Encryption EncryptionFor(const ServerSettings &settings, bool confidential)
{
    switch (settings.security.value_or(Security::StartTls)) {
    case Security::Tls: return Encryption::FromFirstByte;
    case Security::None: return Encryption::WhereOffered;
    case Security::StartTls: break;
    }
    if (settings.security || confidential || !settings.Account.empty())
        return Encryption::Required;
    return Encryption::WhereOffered;
}

std::string ReadPasswordFile(const fs::path &written, const fs::path &folder)
{
    if (written.empty())
        throw MailError("No password file is set for the mail account.");
    const fs::path path = Resolved(written, folder);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A bare word may be the password itself, written where its file's name belongs.
        if (!written.has_parent_path())
            throw MailError("The mail password file that password_file names cannot be found in " +
                            path.parent_path().string() +
                            ". password_file names the file that holds the password (mail.pw, say), never the "
                            "password itself.");
        throw MailError("The mail password file " + path.string() + " cannot be found.");
    }
    if (!S_ISREG(st.st_mode))
        throw MailError("The mail password file " + path.string() + " is not a plain file.");
    if (st.st_uid != ::geteuid())
        throw MailError("The mail password file " + path.string() + " does not belong to this account.");
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw MailError("The mail password file " + path.string() +
                        " may be read by others: only its owner may read it (chmod 600).");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw MailError("The mail password file " + path.string() + " cannot be read.");
    std::string line;
    std::getline(in, line);
    // A text editor's byte-order mark and line end are no part of the password.
    if (line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        throw MailError("The mail password file " + path.string() +
                        " holds no password: write the account's password on its first line.");
    return line;
}

std::string BareAddress(std::string_view address)
{
    std::string_view a = trim(address);
    if (lower(a.substr(0, 5)) == "smtp:")
        a = trim(a.substr(5));
    return std::string(a);
}

namespace {

// "12 minutes", "90 seconds".
std::string Duration(std::chrono::steady_clock::duration d)
{
    const long seconds = long(std::chrono::duration_cast<std::chrono::seconds>(d).count());
    if (seconds >= 120)
        return std::to_string((seconds + 30) / 60) + " minutes";
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// How a conversation ended that ended before the server's answer to the
// message: what the server said, or what became of the link.
enum class Ended { Refused, Cancelled, RanOut, Silent, HungUp, Other };

Ended HowItEnded(CURLcode rc, const Watch &watch, bool hungUp)
{
    if (!watch.said.lastRefusal.empty())
        return Ended::Refused;
    if (watch.cancelled)
        return Ended::Cancelled;
    // The library's own bound on the sign-on is the whole send's, a second later.
    if (watch.ranOut || rc == CURLE_OPERATION_TIMEDOUT)
        return Ended::RanOut;
    if (watch.gaveUp)
        return Ended::Silent;
    if (hungUp || rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR || rc == CURLE_GOT_NOTHING)
        return Ended::HungUp;
    return Ended::Other;
}

// Why a send failed that the server never had whole, in the server's own
// words where it gave some. `inText`: the server had said 354 and the final
// "." had not gone to the connection.
std::string NotSentText(Ended ended, bool inText, CURLcode rc, const char *errorText, const Watch &watch,
                        const std::string &server, const std::string &to, const std::string &from,
                        const std::filesystem::path &caFile)
{
    const Conversation &said = watch.said;
    const std::string &reply = said.lastRefusal;
    const std::string notSent = "The message was not sent: ";
    const std::string the = "the mail server " + server;
    switch (ended) {
    case Ended::Refused: {
        const bool tooLarge = reply.rfind("552", 0) == 0 || reply.find("5.3.4") != std::string::npos;
        if (tooLarge)
            return notSent + "it is too large for the mail server (" + reply + ").";
        if (said.refusedStep == "rcpt")
            return notSent + "the mail server refused the recipient <" + to + "> (" + reply + ").";
        if (said.refusedStep == "mail")
            return notSent + "the mail server refused the sender " + from + " (" + reply + ").";
        if (said.refusedStep == "auth")
            return notSent + "the mail server refused the sign-on (" + reply + ").";
        return notSent + "the mail server said " + reply;
    }
    case Ended::Cancelled: return notSent + "the sending was cancelled.";
    case Ended::RanOut:
        if (said.heard && !said.greeted)
            return notSent + the + " never finished its greeting: after " + Duration(watch.most) +
                   ", the longest a message of this size may take, it was still talking without saying it was ready.";
        return notSent + the + " had not taken it after " + Duration(watch.most) +
               ", the longest a message of this size may take.";
    case Ended::Silent:
        if (!said.heard)
            return notSent + the + " did not answer.";
        if (!said.greeted)
            return notSent + the + " never finished its greeting: it fell silent.";
        if (inText)
            return notSent + the + " stopped reading it before it had the whole message.";
        return notSent + "the mail server stopped answering.";
    case Ended::HungUp:
        return notSent + the +
               (!said.heard ? " hung up before it said anything."
                : inText    ? " hung up before it had the whole message."
                            : " hung up before it took the message.");
    case Ended::Other: break;
    }
    if (rc == CURLE_USE_SSL_FAILED)
        return notSent + the +
               " does not offer encryption (STARTTLS), and this message goes only encrypted. Write security=none "
               "in the mail settings if it may go in clear text.";
    if (rc == CURLE_SSL_CACERT_BADFILE)
        return notSent + "the certificate authority file " + caFile.string() + " holds no certificate that can be used.";
    if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST)
        return notSent + the + " could not be reached (" + std::string(errorText[0] ? errorText : curl_easy_strerror(rc)) +
               ").";
    return notSent + std::string(errorText[0] ? errorText : curl_easy_strerror(rc));
}

// security=none with an account the server signs on only with the password
// itself: what it offered, what the settings asked, and what to change.
std::string PasswordOnlyAsItself(const Conversation &said, const std::string &server)
{
    std::string mechanisms;
    for (std::string_view line = trim(said.authLine); !line.empty();) {
        const std::size_t e = line.find('\n');
        std::string_view one = trim(line.substr(0, e));
        mechanisms += (mechanisms.empty() ? "" : " ") + std::string(trim(one.substr(std::min<std::size_t>(5, one.size()))));
        line = e == std::string_view::npos ? std::string_view() : trim(line.substr(e + 1));
    }
    const std::string how = mechanisms.empty() ? "no way to sign on" : "only the sign-on by the password itself (" +
                                                                           mechanisms + ")";
    const std::string asked = "; the settings say security=none, under which the password goes only by challenge "
                              "(CRAM-MD5), so it was not sent.";
    if (said.offeredStartTls)
        return "The message was not sent: the mail server " + server + " offered encryption (STARTTLS) and then " +
               how + asked + " Change security=none to security=starttls in the mail settings.";
    return "The message was not sent: the mail server " + server + " offers no encryption and " + how + asked +
           " Change security=none to security=starttls, or to security=tls with the server's port for it, in the "
           "mail settings.";
}

} // namespace

void Session::SignOn(const ServerSettings &settings)
{
    SignOff();
    if (trim(settings.Server).empty())
        throw MailError("No mail server is set.");
    if (settings.Port <= 0 || settings.Port > 65535)
        throw MailError("The mail server's port " + std::to_string(settings.Port) + " is not a port.");
    if (trim(settings.Sender).empty())
        throw MailError("No sender address is set for the mail.");
    const fs::path caFile = Resolved(settings.CaFile, settings.Folder);
    if (!caFile.empty()) {
        std::error_code ec;
        if (!fs::exists(caFile, ec))
            throw MailError("The certificate authority file " + caFile.string() + " cannot be found.");
        if (!fs::is_regular_file(caFile, ec) || !std::ifstream(caFile, std::ios::binary))
            throw MailError("The certificate authority file " + caFile.string() + " cannot be read.");
    }
    std::string password;
    if (!settings.Account.empty())
        password = ReadPasswordFile(settings.PasswordFile, settings.Folder);
    globalInit();
    settings_ = settings;
    settings_.CaFile = caFile;
    password_ = std::move(password);
    signedOn_ = true;
    Compose();
}

void Session::SignOff()
{
    // Overwritten before it is let go, so it does not linger in freed memory.
    std::fill(password_.begin(), password_.end(), '\0');
    password_.clear();
    signedOn_ = false;
}

void Session::Compose()
{
    subject_.clear();
    text_.clear();
    recipient_.clear();
    displayName_.clear();
    attachmentName_.clear();
    attachmentPath_.clear();
    confidential_ = false;
    cancelled_ = false;
}

void Session::Send()
{
    if (!signedOn_)
        throw MailError("The mail system is not signed on.");
    const std::string to = BareAddress(recipient_);
    if (to.empty())
        throw MailError("The message has no recipient.");
    std::error_code ec;
    if (!attachmentPath_.empty() && !fs::is_regular_file(attachmentPath_, ec))
        throw MailError("The attachment " + attachmentPath_.string() + " does not exist.");

    const Encryption encryption = EncryptionFor(settings_, confidential_);
    const bool signsOn = !settings_.Account.empty();
    const std::string server = std::string(trim(settings_.Server));
    const std::string from = "<" + BareAddress(settings_.Sender) + ">";
    // The addresses go into the server's commands as they stand: a line break or an
    // angle bracket in one would end the command and start another.
    for (const std::string *address : {&to, static_cast<const std::string *>(&settings_.Sender)})
        if (address->find_first_of("<>\r\n") != std::string::npos)
            throw MailError("The mail address \"" + headerSafe(*address) +
                            "\" holds a line break or an angle bracket; correct it in the installation's settings.");

    Message message;
    {
        std::string toHeader = "To: ";
        std::string shown = BareAddress(displayName_);
        toHeader += shown.empty() || shown == to ? "<" + to + ">" : "\"" + headerSafe(shown) + "\" <" + to + ">";
        const std::string boundary = Boundary();
        for (const std::string &h : {dateHeader(), MessageId(BareAddress(settings_.Sender)), "From: " + from, toHeader,
                                     "Subject: " + headerSafe(subject_),
                                     "Content-Type: multipart/mixed; boundary=" + boundary, std::string("MIME-Version: 1.0")})
            message.head += h + "\r\n";
        message.head += "\r\n--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + TextLines(text_);
        if (!attachmentPath_.empty()) {
            std::string name = attachmentName_.empty() ? attachmentPath_.filename().string() : attachmentName_;
            std::erase_if(name, [](char c) { return c == '"' || c == '\\' || c == '\r' || c == '\n'; });
            message.head += "--" + boundary + "\r\nContent-Disposition: attachment; filename=\"" + name +
                            "\"\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n\r\n";
            message.attachment = attachmentPath_;
            message.attachmentSize = fs::file_size(attachmentPath_, ec);
            if (ec)
                throw MailError("The attachment " + attachmentPath_.string() + " cannot be read.");
        }
        message.tail = "--" + boundary + "--\r\n";
    }
    std::ifstream attachment;
    if (!message.attachment.empty()) {
        attachment.open(message.attachment, std::ios::binary);
        if (!attachment)
            throw MailError("The attachment " + attachmentPath_.string() + " cannot be read.");
    }

    globalInit();
    char errorText[CURL_ERROR_SIZE] = {};
    const std::string scheme = encryption == Encryption::FromFirstByte ? "smtps://" : "smtp://";
    const std::string url = scheme + server + ":" + std::to_string(settings_.Port);
    const auto most = std::chrono::seconds(settings_.WholeBaseSeconds) +
                      std::chrono::seconds(long(message.WireSize()) / std::max(settings_.SlowestBytesPerSecond, 1L));
    // Declared before the transfer it watches: the library reports to it until
    // the transfer is cleaned up.
    Watch watch(settings_.SilenceSeconds, most, cancelled_);
    Easy e;
    if (!e.h)
        throw MailError("The mail transport cannot be started.");
    curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e.h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);
    // The library greets, encrypts and signs on; the message itself is ours to
    // send, so that what became of its final "." is known to the byte.
    curl_easy_setopt(e.h, CURLOPT_CONNECT_ONLY, 1L);
    // The watch is the one limit on silence: the library's own timer on an
    // answer counts from when the last bytes went to the system, which on a
    // slow link may be minutes before the server has them. Its bound on the
    // sign-on is the whole send's, a second later than the watch's.
    curl_easy_setopt(e.h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 7L * 24 * 3600);
    curl_easy_setopt(e.h, CURLOPT_CONNECTTIMEOUT_MS,
                     long(std::chrono::duration_cast<std::chrono::milliseconds>(most).count()) + 1000L);
    curl_easy_setopt(e.h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e.h, CURLOPT_XFERINFOFUNCTION, &WatchProgress);
    curl_easy_setopt(e.h, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(e.h, CURLOPT_SOCKOPTFUNCTION, &OpenedSocket);
    curl_easy_setopt(e.h, CURLOPT_SOCKOPTDATA, &watch);
    curl_easy_setopt(e.h, CURLOPT_CLOSESOCKETFUNCTION, &ClosingSocket);
    curl_easy_setopt(e.h, CURLOPT_CLOSESOCKETDATA, &watch);
    if (!settings_.CaFile.empty())
        curl_easy_setopt(e.h, CURLOPT_CAINFO, settings_.CaFile.c_str());
    if (encryption != Encryption::FromFirstByte)
        curl_easy_setopt(e.h, CURLOPT_USE_SSL,
                         static_cast<long>(encryption == Encryption::Required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(e.h, CURLOPT_DEBUGFUNCTION, &RecordConversation);
    curl_easy_setopt(e.h, CURLOPT_DEBUGDATA, &watch);
    curl_easy_setopt(e.h, CURLOPT_VERBOSE, 1L);
    if (signsOn) {
        curl_easy_setopt(e.h, CURLOPT_USERNAME, settings_.Account.c_str());
        curl_easy_setopt(e.h, CURLOPT_PASSWORD, password_.c_str());
        // security=none: the connection may be clear, so no password in plain text.
        if (encryption == Encryption::WhereOffered)
            curl_easy_setopt(e.h, CURLOPT_LOGIN_OPTIONS, "AUTH=CRAM-MD5");
    }

    const Conversation &said = watch.said;
    const CURLcode rc = curl_easy_perform(e.h);
    if (rc != CURLE_OK) {
        if (rc == CURLE_LOGIN_DENIED && signsOn && encryption == Encryption::WhereOffered &&
            lower(said.authLine).find("cram-md5") == std::string::npos)
            throw MailError(PasswordOnlyAsItself(said, server));
        throw MailError(NotSentText(HowItEnded(rc, watch, false), false, rc, errorText, watch, server, to, from,
                                    settings_.CaFile));
    }

    Dialogue talk(e.h, watch);
    // Each command's reply, the one it wants: a refusal is told in the server's words.
    auto answered = [&](const std::string &command, std::string_view wanted) {
        return talk.Command(command) && talk.lastReply.rfind(wanted, 0) == 0;
    };
    // The final "." went to the connection, every byte of it.
    bool handedWhole = false;
    bool going = answered("MAIL FROM:" + from, "2") && answered("RCPT TO:<" + to + ">", "2") && answered("DATA", "354");
    if (going) {
        going = talk.Write(message.head);
        std::string piece(kBase64Line * 1024, '\0'), lines;
        while (going && attachment) {
            attachment.read(piece.data(), std::streamsize(piece.size()));
            const std::size_t n = std::size_t(attachment.gcount());
            if (n == 0)
                break;
            lines.clear();
            Base64Lines(std::string_view(piece.data(), n), lines);
            going = talk.Write(lines);
        }
        // Cut off before its end, the message is dropped by the server.
        if (going && attachment.is_open() && !attachment.eof())
            throw MailError("The attachment " + attachmentPath_.string() + " cannot be read.");
        handedWhole = going && talk.Write(message.tail) && talk.Write(".\r\n");
        if (handedWhole)
            talk.Reply();
    }
    // Taken is sent: its goodbye tells nothing more.
    if (said.messageAccepted) {
        talk.Offer("QUIT\r\n");
        return;
    }
    if (handedWhole && said.lastRefusal.empty()) {
        // The server had, or may yet have had, the whole message: however the
        // link ended before its answer, it may have taken it.
        const std::string ask = " Ask " + to + " whether it arrived before sending it again.";
        if (watch.cancelled)
            throw OutcomeUnknown("The sending was cancelled after the message went to the mail server " + server +
                                 ", which had not yet said whether it took it: it may have arrived." + ask);
        throw OutcomeUnknown("The message went to the mail server " + server +
                             ", which did not say whether it took it: it may have arrived." + ask);
    }
    const Ended ended = HowItEnded(CURLE_OK, watch, talk.hungUp);
    // A reply that is neither the one wanted nor a refusal: the server's words.
    if (ended == Ended::Other && !talk.lastReply.empty())
        throw MailError("The message was not sent: the mail server said " + talk.lastReply);
    throw MailError(NotSentText(ended, said.dataAccepted && !handedWhole, CURLE_OK, errorText, watch, server, to,
                                from, settings_.CaFile));
}

} // namespace mail
