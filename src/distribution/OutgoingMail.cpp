#include "OutgoingMail.h"

#include "core/InstallationSettings.h"
#include "core/frmMessage.h"
#include "core/ProgramEdition.h"
#include "ProgramPaths.h"

#include "forms/Application.h"
#include "mail/Mail.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <utility>
#include <vector>

using core::MailRecipient;
using core::MailServerSettings;
using core::Mailbox;
using core::MailboxAddresses;
using core::MailboxSettingKey;
using core::MissingMailSettings;
using core::ProgramEdition;
using core::SettingsFile;
using core::SettingsFilePath;
using core::UnknownMailSettings;
using core::frmMessage;

namespace distribution {

namespace fs = std::filesystem;

namespace {

fs::path InstallationSettingsPath() { return SettingsFilePath(ProgramEdition(), ProgramFolder()); }

// The settings a send needs, or MailError naming every one that is missing.
mail::ServerSettings ServerSettingsFrom(const SettingsFile &file, Mailbox to)
{
    // A misspelt key would leave the default the collector meant to change.
    if (std::string unknown = UnknownMailSettings(file, InstallationSettingsPath()); !unknown.empty())
        throw mail::MailError(unknown);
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
    // As written, and named by its line: what is written there may be the password.
    s.PasswordFile = m.PasswordFile;
    for (const SettingsFile::Line &line : file.Lines())
        if (line.setting && line.section == "mail" && line.key == "password_file")
            s.PasswordFileSetting = "password_file on line " + std::to_string(line.number) + " of " +
                                    InstallationSettingsPath().string();
    s.CaFile = m.CaFile;
    s.Folder = ProgramFolder();
    return s;
}

bool pressHeld = false;
std::vector<std::function<void()>> afterPress;

} // namespace

MailPress::MailPress() : held_(!pressHeld) { pressHeld = true; }

MailPress::~MailPress()
{
    if (!held_)
        return;
    pressHeld = false;
    for (auto after = std::exchange(afterPress, {}); auto &then : after)
        then();
}

bool MailBeingSent() { return pressHeld; }

void WhenMailSent(std::function<void()> then)
{
    if (!pressHeld)
        return then();
    afterPress.push_back(std::move(then));
}

void SendOneMessage(const OutgoingMail &m)
{
    const SettingsFile settings = SettingsFile::Load(InstallationSettingsPath());
    auto session = std::make_shared<mail::Session>();
    session->SignOn(ServerSettingsFrom(settings, m.To));
    session->Compose();
    session->SetSubject(m.Subject);
    session->SetNoteText(m.NoteText);
    session->SetAttachment(m.AttachmentPath, m.AttachmentName);
    session->SetRecipientAddress(MailRecipient(MailboxAddresses::From(settings).Of(m.To), m.SmtpPrefix));
    session->SetRecipientDisplayName(session->RecipientAddress());
    session->SetConfidential(m.Confidential);
    // The conversation with the server goes on beside the window's thread, which
    // keeps drawing the please-wait form and the menus however slow the server,
    // and takes the press of the form's Cancel.
    frmMessage &wait = forms::Instance<frmMessage>();
    const bool cancellable = wait.IsLoaded();
    if (cancellable)
        wait.OfferCancel([session] { session->Cancel(); });
    std::future<void> sent = std::async(std::launch::async, [session] { session->Send(); });
    // An end signal (a log-out, a shut-down) cancels the send as Cancel does:
    // the desktop waits a few seconds only.
    while (sent.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        forms::DoEvents();
        if (forms::App().Ending())
            session->Cancel();
    }
    if (cancellable)
        wait.WithdrawCancel();
    try {
        sent.get();
    } catch (const mail::MailError &e) {
        // Nobody is there to read a box while the program ends: what became of
        // the message stays on its standard error.
        if (forms::App().Ending())
            std::fprintf(stderr, "%s\n", e.what());
        throw;
    }
    session->SignOff();
}

} // namespace distribution
