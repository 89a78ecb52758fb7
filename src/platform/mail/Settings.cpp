// The mail settings as a send needs them: the way of encryption, the password
// from its file, and the checks made at sign-on before anything goes out.
#include "Mail.h"
#include "Message.h"

#include <algorithm>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace mail {

using detail::Lower;
using detail::Trim;

namespace {

// The file `written` names, a relative one taken from `folder`.
fs::path Resolved(const fs::path &written, const fs::path &folder)
{
    // An empty path stays empty, which callers read as "none set"; joined to the folder it would
    // name the folder itself. "mail.pw" with folder "/srv/office" gives "/srv/office/mail.pw".
    return written.empty() || written.is_absolute() || folder.empty() ? written : folder / written;
}

} // namespace

// Empty text is valid and clears `out`, which EncryptionFor tells apart from a written "starttls".
// An unknown word returns false and leaves `out` as it was.
bool ParseSecurity(std::string_view text, std::optional<Security> &out)
{
    std::string t = Lower(Trim(text));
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
    // An unset choice takes the StartTls branch here, and is told from a written one only below.
    switch (settings.security.value_or(Security::StartTls)) {
    case Security::Tls: return Encryption::FromFirstByte;
    case Security::None: return Encryption::WhereOffered;
    case Security::StartTls: break;
    }
    // Encryption is demanded if starttls was written, the message is confidential or an account's
    // password is at stake. With nothing set, no account and an ordinary message, it is used only
    // where offered.
    if (settings.security || confidential || !settings.Account.empty())
        return Encryption::Required;
    return Encryption::WhereOffered;
}

// Returns the first line of the file or throws MailError; an empty password is never returned.
// `setting` is only the name used in the message for a missing file.
std::string ReadPasswordFile(const fs::path &written, const fs::path &folder, std::string_view setting)
{
    if (written.empty())
        throw MailError("No password file is set for the mail account.");
    const fs::path path = Resolved(written, folder);
    struct stat st {};
    // stat follows symbolic links, so the checks of kind, owner and mode below concern the file a
    // link leads to.
    if (::stat(path.c_str(), &st) != 0) {
        // What was written may be the password itself, or hold it ("pw/<the
        // password>"): the setting is named, never its value.
        const std::string where = written.is_absolute() || folder.empty()
                                      ? ""
                                      : " (a name that is no whole path is looked for in " + folder.string() + ")";
        throw MailError("The mail setting " + std::string(setting) + " names no file that can be found" + where +
                        ". password_file names the file that holds the password (mail.pw, say), never the password "
                        "itself.");
    }
    if (!S_ISREG(st.st_mode))
        throw MailError("The mail password file " + path.string() + " is not a plain file.");
    if (st.st_uid != ::geteuid())
        throw MailError("The mail password file " + path.string() + " does not belong to this account.");
    // Any right for group or others is enough to refuse: mode 0640 leaves 040 under the mask, 0600
    // leaves 0.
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
    // getline takes off the "\n" only, so a file with CR LF line ends still has the "\r" here.
    // Spaces are kept, as they may belong to the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        throw MailError("The mail password file " + path.string() +
                        " holds no password: write the account's password on its first line.");
    return line;
}

std::string BareAddress(std::string_view address)
{
    std::string_view a = Trim(address);
    // substr stops at the end of a shorter address, so no length check is needed. The prefix is
    // matched in any case, and blanks after it are trimmed too.
    if (Lower(a.substr(0, 5)) == "smtp:")
        a = Trim(a.substr(5));
    return std::string(a);
}

void Session::SignOn(const ServerSettings &settings)
{
    // Comes before the checks, so a sign-on that fails leaves the session signed off and without
    // the former password.
    SignOff();
    if (Trim(settings.Server).empty())
        throw MailError("No mail server is set.");
    if (settings.Port <= 0 || settings.Port > 65535)
        throw MailError("The mail server's port " + std::to_string(settings.Port) + " is not a port.");
    if (Trim(settings.Sender).empty())
        throw MailError("No sender address is set for the mail.");
    const fs::path caFile = Resolved(settings.CaFile, settings.Folder);
    if (!caFile.empty()) {
        std::error_code ec;
        // With the error code, a file system error does not throw an exception of its own but ends
        // in the MailError below.
        if (!fs::exists(caFile, ec))
            throw MailError("The certificate authority file " + caFile.string() + " cannot be found.");
        if (!fs::is_regular_file(caFile, ec) || !std::ifstream(caFile, std::ios::binary))
            throw MailError("The certificate authority file " + caFile.string() + " cannot be read.");
    }
    std::string password;
    if (!settings.Account.empty())
        password = ReadPasswordFile(settings.PasswordFile, settings.Folder, settings.PasswordFileSetting);
    // Nothing is stored until every check has passed. CaFile is replaced by its resolved path, so
    // later use does not depend on the folder.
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

// Starts an empty message and keeps the sign-on, the settings and the password. Resetting
// `cancelled_` keeps an earlier cancel from carrying over to the next message.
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

} // namespace mail
