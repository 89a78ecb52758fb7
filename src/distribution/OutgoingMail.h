#pragma once
// The one mail sequence the transfers and the data-file e-mail share: one message
// with one attachment to one recipient, through the installation's mail server.
#include "core/EditionSettings.h"

#include <string>

struct OutgoingMail {
    std::string Subject;
    std::string NoteText;
    std::string AttachmentPath;
    std::string AttachmentName;
    std::string Recipient; // as the edition writes it, "smtp:" prefix and all
};

// Sign on, compose, send, sign off. Throws (mail::MailError or vb::Error) when it
// does not go out.
void SendOneMessage(const OutgoingMail &mail);

// The recipient text of the edition's rule: the mailbox's address from the
// installation's settings, with "smtp:" in front where the edition asks for it.
std::string RecipientText(Mailbox mailbox, bool smtpPrefix);
