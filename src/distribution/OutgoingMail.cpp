#include "OutgoingMail.h"

#include "core/InstallationSettings.h"
#include "core/ProgramEdition.h"
#include "ProgramPaths.h"

#include "mail/Mail.h"

namespace fs = std::filesystem;

namespace {

SettingsFile InstallationSettingsFile()
{
    return SettingsFile::Load(SettingsFilePath(ProgramEdition(), ProgramFolder()));
}

mail::ServerSettings ServerSettingsFrom(const MailServerSettings &m)
{
    mail::ServerSettings s;
    s.Server = m.Server;
    s.Port = m.Port;
    if (!mail::ParseSecurity(m.Security, s.security))
        throw mail::MailError("The mail setting security=" + m.Security + " is not none, starttls or tls.");
    s.Account = m.Account;
    s.Sender = m.Sender;
    if (!m.PasswordFile.empty()) {
        fs::path p = m.PasswordFile;
        s.PasswordFile = p.is_absolute() ? p : ProgramFolder() / p;
    }
    return s;
}

} // namespace

std::string RecipientText(Mailbox mailbox, bool smtpPrefix)
{
    return MailRecipient(MailboxAddresses::From(InstallationSettingsFile()).Of(mailbox), smtpPrefix);
}

void SendOneMessage(const OutgoingMail &m)
{
    mail::Session session;
    session.SignOn(ServerSettingsFrom(MailServerSettings::From(InstallationSettingsFile())));
    session.Compose();
    session.SetSubject(m.Subject);
    session.SetNoteText(m.NoteText);
    session.SetAttachment(m.AttachmentPath, m.AttachmentName);
    session.SetRecipientAddress(m.Recipient);
    session.SetRecipientDisplayName(session.RecipientAddress());
    session.Send();
    session.SignOff();
}
