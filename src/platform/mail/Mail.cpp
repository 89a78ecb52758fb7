#include "Mail.h"

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <mutex>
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

// Keeps the server's "250-AUTH ..." line of its greeting; says nothing else.
int KeepAuthLine(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    std::string_view text(data, size);
    for (std::size_t b = 0; b < text.size();) {
        std::size_t e = text.find('\n', b);
        if (e == std::string_view::npos)
            e = text.size();
        std::string_view line = text.substr(b, e - b);
        if (line.size() > 8 && lower(line.substr(4, 4)) == "auth")
            *static_cast<std::string *>(user) += std::string(line.substr(4)) + "\n";
        b = e + 1;
    }
    return 0;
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
    curl_easy_setopt(e.h, CURLOPT_TIMEOUT, settings_.TimeoutSeconds);
    if (security == Security::StartTls)
        curl_easy_setopt(e.h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    std::string offered; // the server's AUTH line, to say why a sign-on was refused
    if (signsOn) {
        curl_easy_setopt(e.h, CURLOPT_USERNAME, settings_.Account.c_str());
        curl_easy_setopt(e.h, CURLOPT_PASSWORD, password_.c_str());
        if (security == Security::None) {
            curl_easy_setopt(e.h, CURLOPT_LOGIN_OPTIONS, "AUTH=CRAM-MD5");
            curl_easy_setopt(e.h, CURLOPT_DEBUGFUNCTION, &KeepAuthLine);
            curl_easy_setopt(e.h, CURLOPT_DEBUGDATA, &offered);
            curl_easy_setopt(e.h, CURLOPT_VERBOSE, 1L);
        }
    }
    curl_easy_setopt(e.h, CURLOPT_MAIL_FROM, from.c_str());
    e.recipients = curl_slist_append(nullptr, ("<" + to + ">").c_str());
    curl_easy_setopt(e.h, CURLOPT_MAIL_RCPT, e.recipients);

    std::string toHeader = "To: ";
    std::string shown = BareAddress(displayName_);
    toHeader += shown.empty() || shown == to ? "<" + to + ">" : "\"" + headerSafe(shown) + "\" <" + to + ">";
    for (const std::string &h : {dateHeader(), "From: " + from, toHeader, "Subject: " + headerSafe(subject_)})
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
    if (rc == CURLE_LOGIN_DENIED && signsOn && security == Security::None &&
        lower(offered).find("cram-md5") == std::string::npos)
        throw MailError("The mail server takes the password only in plain text and the connection is not "
                        "encrypted, so the password was not sent. Set security=starttls or security=tls for "
                        "this server.");
    if (rc != CURLE_OK) {
        std::string why = errorText[0] ? errorText : curl_easy_strerror(rc);
        throw MailError("The message was not sent: " + why);
    }
}

} // namespace mail
