#include "OutgoingMail.h"

#include "core/InstallationSettings.h"
#include "core/ProgramEdition.h"
#include "ProgramPaths.h"

#include "forms/Application.h"
#include "mail/Mail.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

namespace fs = std::filesystem;

namespace {

fs::path InstallationSettingsPath() { return SettingsFilePath(ProgramEdition(), ProgramFolder()); }

// The settings a send needs, or MailError naming every one that is missing.
mail::ServerSettings ServerSettingsFrom(const SettingsFile &file, Mailbox to)
{
    const MailServerSettings m = MailServerSettings::From(file);
    if (!m.Problem.empty())
        throw mail::MailError("Nothing was sent. " + m.Problem + " (" + InstallationSettingsPath().string() + ")");
    std::vector<std::string_view> missing;
    if (m.Server.empty())
        missing.push_back("server");
    if (m.Sender.empty())
        missing.push_back("sender");
    if (MailboxAddresses::From(file).Of(to).empty())
        missing.push_back(MailboxSettingKey(to));
    if (!missing.empty())
        throw mail::MailError(MissingMailSettings(missing, file, InstallationSettingsPath()));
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

void SendOneMessage(const OutgoingMail &m)
{
    // One message at a time: a second press while the window is kept alive
    // below must not start another send of the same file.
    static std::atomic<bool> sending{false};
    if (sending.exchange(true))
        throw mail::MailError("A message is still being sent; wait until it has gone.");
    struct Done {
        ~Done() { sending = false; }
    } done;

    const SettingsFile settings = SettingsFile::Load(InstallationSettingsPath());
    auto session = std::make_shared<mail::Session>();
    session->SignOn(ServerSettingsFrom(settings, m.To));
    session->Compose();
    session->SetSubject(m.Subject);
    session->SetNoteText(m.NoteText);
    session->SetAttachment(m.AttachmentPath, m.AttachmentName);
    session->SetRecipientAddress(MailRecipient(MailboxAddresses::From(settings).Of(m.To), m.SmtpPrefix));
    session->SetRecipientDisplayName(session->RecipientAddress());
    // The conversation with the server goes on beside the window's thread, which
    // keeps drawing the please-wait form and the menus however slow the server.
    std::future<void> sent = std::async(std::launch::async, [session] { session->Send(); });
    while (sent.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        forms::DoEvents();
    sent.get();
    session->SignOff();
}
