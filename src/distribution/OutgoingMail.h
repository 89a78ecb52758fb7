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
    Mailbox To = Mailbox::CountyOffice; // the installation's mailbox it goes to
    bool SmtpPrefix = true;             // the recipient written "smtp:" and the address, as the edition does
};

// Sign on, compose, send, sign off. Throws (mail::MailError or vb::Error) when it
// does not go out: refused before anything is sent when the installation's
// settings lack the server, the sender or the mailbox, naming each.
void SendOneMessage(const OutgoingMail &mail);
