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
#include <sys/ioctl.h>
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

struct Easy {
    CURL *h = curl_easy_init();
    curl_slist *recipients = nullptr;
    curl_slist *headers = nullptr;
    curl_mime *mime = nullptr;
    ~Easy()
    {
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);
        if (mime)
            curl_mime_free(mime);
        if (h)
            curl_easy_cleanup(h);
    }
};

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
};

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
    // "250-..." continues a reply; "250 ..." or a bare "250" ends it.
    if (line.size() > 3 && line[3] == '-')
        return;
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
    Watch(long silence, long wholeBase, long slowestRate, const std::atomic<bool> &cancel)
        : limit(std::chrono::seconds(silence)), wholeBase(std::chrono::seconds(wholeBase)),
          slowestRate(std::max(slowestRate, 1L)), most(this->wholeBase), cancel(cancel)
    {
    }

    Conversation said;
    Clock::duration limit;
    Clock::duration wholeBase;
    long slowestRate;
    Clock::duration most;   // the whole send's time, once the message's size is known
    const std::atomic<bool> &cancel;
    Clock::time_point started = Clock::now();
    Clock::time_point lastMoved = started;
    std::vector<curl_socket_t> sockets; // open, as the library made them
    curl_off_t handed = 0;  // bytes of the message the system has taken
    long held = 0;          // bytes the system holds unacknowledged, as last seen
    // What the system still held for the server once the whole message, its
    // final "." among it, had gone to the system and before anything after it
    // (the library's QUIT) went in: -1 until the whole message was handed.
    long heldAtEnd = -1;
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
};

int RecordConversation(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto &w = *static_cast<Watch *>(user);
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

// Called about once a second whatever the connection does, and each time the
// library waits for an answer: ends the transfer when there is nothing more to
// wait for.
int WatchProgress(void *user, curl_off_t, curl_off_t, curl_off_t whole, curl_off_t uploaded)
{
    auto &w = *static_cast<Watch *>(user);
    // Taken, or refused: its goodbye tells nothing more.
    if (w.gaveUp || w.ranOut || w.cancelled || w.said.messageAccepted || w.said.lastCommand == "quit")
        return 1;
    const long held = w.Held();
    if (uploaded > w.handed || held < w.held)
        w.Moved();
    w.handed = uploaded;
    w.held = held;
    if (whole > 0) {
        w.most = w.wholeBase + std::chrono::seconds(whole / w.slowestRate);
        // The library writes the final "." as soon as the text is handed and
        // looks here before it reads the answer: the last look before its QUIT
        // is what the server had of the message when it hung up or fell silent.
        if (uploaded >= whole && w.said.dataAccepted && !w.said.answeredAfterData)
            w.heldAtEnd = held;
    }
    const auto now = Watch::Clock::now();
    if (w.cancel) {
        w.cancelled = true;
        return 1;
    }
    if (now - w.started >= w.most) {
        w.ranOut = true;
        return 1;
    }
    if (now - w.lastMoved >= w.limit) {
        w.gaveUp = true;
        return 1;
    }
    return 0;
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

std::string ReadPasswordFile(const fs::path &path)
{
    if (path.empty())
        throw MailError("No password file is set for the mail account.");
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw MailError("The mail password file " + path.string() + " cannot be found.");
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
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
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

// Why a send failed, in the server's own words where it gave some.
std::string RefusalText(CURLcode rc, const char *errorText, const Watch &watch, const std::string &server,
                        const std::string &to, const std::string &from, const std::filesystem::path &caFile)
{
    const Conversation &said = watch.said;
    const std::string &reply = said.lastRefusal;
    if (!reply.empty()) {
        const bool tooLarge = reply.rfind("552", 0) == 0 || reply.find("5.3.4") != std::string::npos;
        if (tooLarge)
            return "The message was not sent: it is too large for the mail server (" + reply + ").";
        if (said.refusedStep == "rcpt")
            return "The message was not sent: the mail server refused the recipient <" + to + "> (" + reply + ").";
        if (said.refusedStep == "mail")
            return "The message was not sent: the mail server refused the sender " + from + " (" + reply + ").";
        if (said.refusedStep == "auth")
            return "The message was not sent: the mail server refused the sign-on (" + reply + ").";
        return "The message was not sent: the mail server said " + reply;
    }
    if (watch.cancelled)
        return "The message was not sent: the sending was cancelled.";
    if (watch.ranOut)
        return "The message was not sent: the mail server " + server + " had not taken it after " +
               Duration(watch.most) + ", the longest a message of this size may take.";
    if (watch.gaveUp || rc == CURLE_OPERATION_TIMEDOUT)
        return said.heard ? "The message was not sent: the mail server stopped answering."
                          : "The message was not sent: the mail server " + server + " did not answer.";
    if (rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR || rc == CURLE_GOT_NOTHING)
        return "The message was not sent: the mail server " + server +
               (!said.heard         ? " hung up before it said anything."
                : said.dataAccepted ? " hung up before it had the whole message."
                                    : " hung up before it took the message.");
    if (rc == CURLE_USE_SSL_FAILED)
        return "The message was not sent: the mail server " + server +
               " does not offer encryption (STARTTLS), and this message goes only encrypted. Write security=none "
               "in the mail settings if it may go in clear text.";
    if (rc == CURLE_SSL_CACERT_BADFILE)
        return "The message was not sent: the certificate authority file " + caFile.string() +
               " holds no certificate that can be used.";
    return "The message was not sent: " + std::string(errorText[0] ? errorText : curl_easy_strerror(rc));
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
    if (!settings.CaFile.empty()) {
        std::error_code ec;
        if (!fs::exists(settings.CaFile, ec))
            throw MailError("The certificate authority file " + settings.CaFile.string() + " cannot be found.");
        if (!fs::is_regular_file(settings.CaFile, ec) || !std::ifstream(settings.CaFile, std::ios::binary))
            throw MailError("The certificate authority file " + settings.CaFile.string() + " cannot be read.");
    }
    std::string password;
    if (!settings.Account.empty())
        password = ReadPasswordFile(settings.PasswordFile);
    globalInit();
    settings_ = settings;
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

    globalInit();
    Easy e;
    if (!e.h)
        throw MailError("The mail transport cannot be started.");
    char errorText[CURL_ERROR_SIZE] = {};
    const Encryption encryption = EncryptionFor(settings_, confidential_);
    const bool signsOn = !settings_.Account.empty();
    const std::string server = std::string(trim(settings_.Server));
    const std::string scheme = encryption == Encryption::FromFirstByte ? "smtps://" : "smtp://";
    const std::string url = scheme + server + ":" + std::to_string(settings_.Port);
    const std::string from = "<" + BareAddress(settings_.Sender) + ">";
    curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e.h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);
    // The connection ends with this send, its goodbye under the watch below
    // rather than at a clean-up nobody waits for.
    curl_easy_setopt(e.h, CURLOPT_FORBID_REUSE, 1L);
    // The watch is the one limit, on the server's silence: the library's own
    // timer on an answer counts from when the last bytes went to the system,
    // which on a slow link may be minutes before the server has them.
    Watch watch(settings_.SilenceSeconds, settings_.WholeBaseSeconds, settings_.SlowestBytesPerSecond, cancelled_);
    curl_easy_setopt(e.h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 7L * 24 * 3600);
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
    curl_easy_setopt(e.h, CURLOPT_MAIL_FROM, from.c_str());
    e.recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
    curl_easy_setopt(e.h, CURLOPT_MAIL_RCPT, e.recipients);

    std::string toHeader = "To: ";
    std::string shown = BareAddress(displayName_);
    toHeader += shown.empty() || shown == to ? "<" + to + ">" : "\"" + headerSafe(shown) + "\" <" + to + ">";
    for (const std::string &h :
         {dateHeader(), MessageId(BareAddress(settings_.Sender)), "From: " + from, toHeader, "Subject: " + headerSafe(subject_)})
        e.headers = curl_slist_append(e.headers, h.c_str());
    curl_easy_setopt(e.h, CURLOPT_HTTPHEADER, e.headers);

    e.mime = curl_mime_init(e.h);
    curl_mimepart *note = curl_mime_addpart(e.mime);
    curl_mime_data(note, text_.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(note, "text/plain; charset=utf-8");
    if (!attachmentPath_.empty()) {
        curl_mimepart *file = curl_mime_addpart(e.mime);
        if (curl_mime_filedata(file, attachmentPath_.c_str()) != CURLE_OK)
            throw MailError("The attachment " + attachmentPath_.string() + " cannot be read.");
        std::string name = attachmentName_.empty() ? attachmentPath_.filename().string() : attachmentName_;
        curl_mime_filename(file, name.c_str());
        curl_mime_type(file, "application/octet-stream");
        curl_mime_encoder(file, "base64");
    }
    curl_easy_setopt(e.h, CURLOPT_MIMEPOST, e.mime);

    const CURLcode rc = curl_easy_perform(e.h);
    const Conversation &said = watch.said;
    // Taken is sent, whatever became of the goodbye after it.
    if (rc == CURLE_OK || said.messageAccepted)
        return;
    if (rc == CURLE_LOGIN_DENIED && signsOn && encryption == Encryption::WhereOffered &&
        lower(said.authLine).find("cram-md5") == std::string::npos)
        throw MailError(PasswordOnlyAsItself(said, server));
    // Only a server that had the whole message, to its final ".", may have
    // taken it: its system acknowledged every byte of it before anything came
    // after. Cut off before all of it went out, or while the system still held
    // some of it for the server, the server drops the message.
    if (said.dataAccepted && !said.answeredAfterData && watch.heldAtEnd == 0 && rc != CURLE_SEND_ERROR) {
        const std::string ask = " Ask " + to + " whether it arrived before sending it again.";
        if (watch.cancelled)
            throw OutcomeUnknown("The sending was cancelled after the message went to the mail server " + server +
                                 ", which had not yet said whether it took it: it may have been delivered." + ask);
        throw OutcomeUnknown("The message went to the mail server " + server +
                             ", which did not say whether it took it: it may have been delivered." + ask);
    }
    throw MailError(RefusalText(rc, errorText, watch, server, to, from, settings_.CaFile));
}

} // namespace mail
