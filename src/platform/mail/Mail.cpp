// One send: the message composed, the conversation held, and its outcome told.
#include "Mail.h"

#include "Conversation.h"
#include "Link.h"
#include "Message.h"
#include "Outcome.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace mail {

using namespace detail;

namespace {

// The message's text after DATA, the attachment read a piece at a time; false
// when the conversation ended before the final "." went to the connection.
bool SendText(Smtp &smtp, const Message &message, std::ifstream &attachment, const fs::path &attachmentPath)
{
    if (!smtp.Text(message.head))
        return false;
    std::string piece(kBase64Line * 1024, '\0'), lines;
    while (attachment) {
        attachment.read(piece.data(), std::streamsize(piece.size()));
        const std::size_t n = std::size_t(attachment.gcount());
        if (n == 0)
            break;
        lines.clear();
        Base64Lines(std::string_view(piece.data(), n), lines);
        if (!smtp.Text(lines))
            return false;
    }
    // Cut off before its end, the message is dropped by the server.
    if (attachment.is_open() && !attachment.eof())
        throw MailError("The attachment " + attachmentPath.string() + " cannot be read.");
    return smtp.Text(message.tail + ".\r\n");
}

} // namespace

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
    const std::string server = std::string(Trim(settings_.Server));
    const std::string from = "<" + BareAddress(settings_.Sender) + ">";
    // The addresses go into the server's commands as they stand: a line break or an
    // angle bracket in one would end the command and start another.
    for (const std::string *address : {&to, static_cast<const std::string *>(&settings_.Sender)})
        if (address->find_first_of("<>\r\n") != std::string::npos)
            throw MailError("The mail address \"" + std::string(Trim(*address).substr(0, 200)) +
                            "\" holds a line break or an angle bracket; correct it in the installation's settings.");

    const Message message = ComposeMessage(
        {from, to, BareAddress(displayName_), subject_, text_, attachmentPath_, attachmentName_});
    std::ifstream attachment;
    if (!message.attachment.empty()) {
        attachment.open(message.attachment, std::ios::binary);
        if (!attachment)
            throw MailError("The attachment " + attachmentPath_.string() + " cannot be read.");
    }

    const Encryption encryption = EncryptionFor(settings_, confidential_);
    const auto most = std::chrono::seconds(settings_.WholeBaseSeconds) +
                      std::chrono::seconds(long(message.WireSize()) / std::max(settings_.SlowestBytesPerSecond, 1L));
    PipeSignalHeld pipeSignal;
    Watch watch(settings_.SilenceSeconds, most, cancelled_);
    Link link(watch);
    Said said;
    Smtp smtp(link, said);
    Ending ending(said, watch, link);
    ending.server = server;
    ending.to = to;
    ending.from = from;
    ending.port = settings_.Port;
    ending.encryption = encryption;
    ending.caFile = settings_.CaFile;

    ending.opened = OpenConversation(smtp, link, server, settings_.Port, encryption, settings_.CaFile,
                                     settings_.Account, password_, said);
    if (ending.opened != Opened::Ready)
        Fail(ending);
    const bool enveloped = smtp.Ask("MAIL FROM:" + from, "mail", "MAIL FROM", 2) &&
                           smtp.Ask("RCPT TO:<" + to + ">", "rcpt", "RCPT TO", 2) &&
                           smtp.Ask("DATA", "data", "DATA", 354);
    if (enveloped) {
        said.dataAccepted = true;
        ending.handedWhole = SendText(smtp, message, attachment, attachmentPath_);
        ending.inText = !ending.handedWhole;
        bool taken = false;
        try {
            taken = ending.handedWhole && smtp.TextReply();
        } catch (const MailError &) {
            throw;
        } catch (const std::exception &) {
            // However reading its answer failed, the server had the whole message:
            // Fail says it may have arrived.
        }
        // Taken is sent: its goodbye tells nothing more.
        if (taken) {
            smtp.Quit();
            return;
        }
    }
    Fail(ending);
}

} // namespace mail
