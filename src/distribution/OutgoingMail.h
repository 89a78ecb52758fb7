#pragma once
// The one mail sequence the transfers and the data-file e-mail share: one message
// with one attachment to one recipient, through the installation's mail server.
#include "core/EditionSettings.h"

#include <functional>
#include <string>

namespace distribution {

struct OutgoingMail {
    std::string Subject;
    std::string NoteText;
    std::string AttachmentPath;
    std::string AttachmentName;
    core::Mailbox To = core::Mailbox::CountyOffice; // the installation's mailbox it goes to
    bool SmtpPrefix = true;             // the recipient written "smtp:" and the address, as the edition does
    // Goes only encrypted unless the settings say security = none (the data file).
    bool Confidential = false;
};

// Sign on, compose, send, sign off. Throws (mail::MailError or vb::Error) when it
// does not go out: refused before anything is sent when the installation's
// settings lack the server, the sender or the mailbox, naming each. Called under
// the MailPress of the form that mails.
void SendOneMessage(const OutgoingMail &mail);

// One mailing at a time. The press of a form that mails holds one from before it
// touches anything (its files, its please-wait) until it has told how the
// mailing went; a press made meanwhile holds nothing, says kStillMailing, and
// does nothing else.
class MailPress {
public:
    MailPress();
    ~MailPress();
    MailPress(const MailPress &) = delete;
    MailPress &operator=(const MailPress &) = delete;
    bool Held() const { return held_; }

private:
    bool held_;
};

inline constexpr const char *kStillMailing = "A message is still being sent; wait until it has gone.";

// Whether a press is mailing now.
bool MailBeingSent();
// Runs `then` once the press that is mailing has ended, or at once when none is.
void WhenMailSent(std::function<void()> then);

} // namespace distribution
