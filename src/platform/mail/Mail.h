#pragma once
// The mail system as the programs drive it: sign on, compose one message (subject,
// text, one recipient, one attachment), send it, sign off. Mail goes out by SMTP
// to the server of the settings; nothing is kept after sign-off.
//
// The password is read from a file that only its owner may read or write; it is
// held in memory between sign-on and sign-off and never appears in a message.
#include <atomic>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mail {

enum class Security {
    None,     // clear text allowed where the server offers no encryption (there a
              // password goes only by challenge; under STARTTLS as the server takes it)
    StartTls, // SMTP upgraded to TLS before anything else is said
    Tls,      // TLS from the first byte (SMTPS)
};

// "none", "starttls", "tls" (any case): out set; empty: out left unset (the
// default of EncryptionFor); false for anything else.
bool ParseSecurity(std::string_view text, std::optional<Security> &out);

struct ServerSettings {
    std::string Server = "localhost";
    int Port = 25;
    // Unset: STARTTLS wherever the server offers it, and required with an
    // account or for a confidential message, so neither goes out unencrypted
    // unless the installation writes security=none.
    std::optional<Security> security;
    std::string Account;                 // empty: no authentication
    std::string Sender;                  // the envelope and From address
    std::filesystem::path PasswordFile;  // needed when Account is set
    // How a refusal names the setting that gave PasswordFile ("password_file on
    // line 6 of quarvel-R.ini"): a file not found is named by it, never by what
    // was written, which may be the password itself.
    std::string PasswordFileSetting = "password_file";
    // A relative PasswordFile or CaFile is taken from this folder.
    std::filesystem::path Folder;
    // A send gives up after the server has been silent this long: it said
    // nothing and took none of the bytes the system holds for it, however long
    // the whole message takes on a slow link.
    long SilenceSeconds = 60;
    // However the conversation goes, a send ends after WholeBaseSeconds and one
    // second more for every SlowestBytesPerSecond bytes of the message: a link
    // that carries at least that many bytes a second never reaches the limit.
    long WholeBaseSeconds = 600;
    long SlowestBytesPerSecond = 2000;
    // Certificates to trust besides the system's (empty: the system's alone);
    // read only when set.
    std::filesystem::path CaFile;
};

// How the connection is encrypted.
enum class Encryption {
    FromFirstByte, // TLS from the first byte
    Required,      // STARTTLS, and nothing is sent to a server that does not offer it
    WhereOffered,  // STARTTLS when the server offers it, clear text when it does not
};

// What a message goes over: the setting, or its default for an account and for
// a confidential message (one that must not go in clear text unless told).
Encryption EncryptionFor(const ServerSettings &settings, bool confidential);

struct MailError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole message, to its final ".", went to the connection, and the server's
// answer never came: it may have been delivered or not, and sending it again
// may deliver a second copy.
struct OutcomeUnknown : MailError {
    using MailError::MailError;
};

// The file's first line, without a text editor's byte-order mark and without
// its line end; a relative path is taken from `folder`. Refused (MailError)
// when the file is missing, not a plain file, not owned by this account,
// readable or writable by anyone else, or its first line is empty. A missing
// file is named only by `setting`, never by what was written: that may be the
// password itself, or hold it.
std::string ReadPasswordFile(const std::filesystem::path &path, const std::filesystem::path &folder = {},
                             std::string_view setting = "password_file");

// The address for SMTP: blanks trimmed and an address-type prefix "smtp:" (any
// case) taken off.
std::string BareAddress(std::string_view address);

class Session {
public:
    Session() = default;
    ~Session() { SignOff(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Checks the settings and reads the password; MailError when they cannot work.
    void SignOn(const ServerSettings &settings);
    bool SignedOn() const { return signedOn_; }
    void SignOff();

    // A new message; what was composed before is dropped.
    void Compose();
    void SetSubject(std::string value) { subject_ = std::move(value); }
    void SetNoteText(std::string value) { text_ = std::move(value); }
    void SetAttachment(std::filesystem::path path, std::string name)
    {
        attachmentPath_ = std::move(path);
        attachmentName_ = std::move(name);
    }
    void SetRecipientAddress(std::string value) { recipient_ = std::move(value); }
    const std::string &RecipientAddress() const { return recipient_; }
    void SetRecipientDisplayName(std::string value) { displayName_ = std::move(value); }
    // The message goes only encrypted unless the settings allow clear text.
    void SetConfidential(bool value) { confidential_ = value; }

    // Sends the composed message; MailError with the server's own reason (or the
    // transport's) when it does not go out, OutcomeUnknown when the whole
    // message, to its final ".", went to the connection and the link then ended
    // in any way (closed, reset, silent, cancelled, out of time) before the
    // server said whether it took it. A message whose final "." never went to
    // the connection is not sent, whatever the server's system acknowledged.
    // A message the server took is sent: its goodbye is not waited for. Each
    // command gets exactly its one reply read; a line the server sends out of
    // turn ends the conversation, MailError before the final "." went to the
    // connection, OutcomeUnknown after.
    // Over a connection that is not encrypted an
    // account signs on only by challenge (CRAM-MD5): a server that would take the
    // password itself in plain text is refused before it is sent. Once STARTTLS
    // succeeded it signs on as the server takes it, whatever the setting.
    // Each address of the server's name is tried until one takes the connection;
    // a reply is read only within the mail standard's bounds (Conversation.h).
    // A send that is cancelled, or runs out of its whole time, ends as a failure
    // (MailError), or as OutcomeUnknown when the server had the whole message.
    void Send();
    // Ends the send under way (or the next one) at once; safe from another thread.
    void Cancel() { cancelled_ = true; }

private:
    std::atomic<bool> cancelled_{false};
    bool signedOn_ = false;
    ServerSettings settings_;
    std::string password_;
    std::string subject_, text_, recipient_, displayName_, attachmentName_;
    std::filesystem::path attachmentPath_;
    bool confidential_ = false;
};

} // namespace mail
