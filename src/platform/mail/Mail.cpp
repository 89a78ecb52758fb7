#include "Mail.h"

#include <curl/curl.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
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
        // The goodbye to a server that stopped answering is not waited for long.
        if (h)
            curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 3L);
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
// last refusal, and whether it answered after it took the message's data.
// Only the server's lines are looked at: what the client sends (the sign-on
// among it) is never kept.
struct Conversation {
    std::string authLine;
    std::string lastRefusal;  // "550 5.1.1 ... User unknown", the last 4xx/5xx line
    std::string refusedStep;  // the command the refusal answered, "RCPT", "MAIL", "DATA"
    std::string lastCommand;  // the command verb last sent
    bool dataAccepted = false; // the server said 354: the message's text went out after it
    bool answeredAfterData = false;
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

int RecordConversation(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto &c = *static_cast<Conversation *>(user);
    std::string_view text(data, size);
    if (type == CURLINFO_HEADER_OUT) {
        // Only the verb: an AUTH line carries the credentials.
        std::string verb = lower(text.substr(0, text.find_first_of(" \r\n")));
        c.lastCommand = verb;
        return 0;
    }
    if (type != CURLINFO_HEADER_IN)
        return 0;
    ReadLines(text, [&c](std::string_view line) {
        if (line.size() < 3)
            return;
        if (c.dataAccepted)
            c.answeredAfterData = true;
        if (line.size() > 8 && lower(line.substr(4, 4)) == "auth")
            c.authLine += std::string(line.substr(4)) + "\n";
        if (line.substr(0, 3) == "354")
            c.dataAccepted = true;
        if ((line[0] == '4' || line[0] == '5') && (line.size() == 3 || line[3] == ' ' || line[3] == '-')) {
            c.lastRefusal = std::string(line);
            c.refusedStep = c.dataAccepted ? "data" : c.lastCommand;
        }
    });
    return 0;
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

Security SecurityFor(const ServerSettings &settings)
{
    if (settings.security)
        return *settings.security;
    return settings.Account.empty() ? Security::None : Security::StartTls;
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

// Why a send failed, in the server's own words where it gave some.
std::string RefusalText(CURLcode rc, const char *errorText, const Conversation &said, const std::string &to,
                        const std::string &from)
{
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
    if (rc == CURLE_OPERATION_TIMEDOUT)
        return "The message was not sent: the mail server stopped answering.";
    return "The message was not sent: " + std::string(errorText[0] ? errorText : curl_easy_strerror(rc));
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
    const Security security = SecurityFor(settings_);
    const bool signsOn = !settings_.Account.empty();
    const std::string scheme = security == Security::Tls ? "smtps://" : "smtp://";
    const std::string url = scheme + std::string(trim(settings_.Server)) + ":" + std::to_string(settings_.Port);
    const std::string from = "<" + BareAddress(settings_.Sender) + ">";
    curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e.h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e.h, CURLOPT_CONNECTTIMEOUT, 30L);
    // A limit on silence, not on the whole send: a big file over a slow link
    // may take many minutes and still arrive.
    curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_TIME, settings_.SilenceSeconds);
    curl_easy_setopt(e.h, CURLOPT_SERVER_RESPONSE_TIMEOUT, settings_.SilenceSeconds);
    if (!settings_.CaFile.empty())
        curl_easy_setopt(e.h, CURLOPT_CAINFO, settings_.CaFile.c_str());
    if (security == Security::StartTls)
        curl_easy_setopt(e.h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    Conversation said;
    curl_easy_setopt(e.h, CURLOPT_DEBUGFUNCTION, &RecordConversation);
    curl_easy_setopt(e.h, CURLOPT_DEBUGDATA, &said);
    curl_easy_setopt(e.h, CURLOPT_VERBOSE, 1L);
    if (signsOn) {
        curl_easy_setopt(e.h, CURLOPT_USERNAME, settings_.Account.c_str());
        curl_easy_setopt(e.h, CURLOPT_PASSWORD, password_.c_str());
        if (security == Security::None)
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

    CURLcode rc = curl_easy_perform(e.h);
    if (rc == CURLE_OK)
        return;
    if (rc == CURLE_LOGIN_DENIED && signsOn && security == Security::None &&
        lower(said.authLine).find("cram-md5") == std::string::npos)
        throw MailError("The mail server takes the password only in plain text and the connection is not "
                        "encrypted, so the password was not sent. Set security=starttls or security=tls for "
                        "this server.");
    const std::string server = std::string(trim(settings_.Server));
    if (said.dataAccepted && !said.answeredAfterData) {
        curl_off_t sent = 0, whole = -1;
        curl_easy_getinfo(e.h, CURLINFO_SIZE_UPLOAD_T, &sent);
        curl_easy_getinfo(e.h, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &whole);
        // Cut off before the whole text went out, the server drops the message.
        if (whole < 0 || sent >= whole)
            throw OutcomeUnknown("The message went to the mail server " + server +
                                 ", which did not say whether it took it: it may have been delivered. Ask " + to +
                                 " whether it arrived before sending it again.");
    }
    throw MailError(RefusalText(rc, errorText, said, to, from));
}

} // namespace mail
