/*
 * Turns the state in which a send stopped into one message for the collector, and throws it.
 * Control enters at Fail, which deals first with a server the program could not go on with, then
 * with a message the server may already hold, and leaves the rest to NotSentText. That lets
 * HowItEnded pick the one cause to tell and passes link faults to LinkText, which draws on
 * CertificateText and NoConnectionText. The helpers change nothing in the Ending; they return
 * clauses that their callers complete. An Ending refers to its Said, Watch and Link, so these must
 * outlive the call.
 */
#include "Outcome.h"

#include <openssl/x509_vfy.h>

#include <utility>

namespace mail::detail {

namespace {

// "12 minutes", "90 seconds".
std::string Duration(std::chrono::steady_clock::duration d)
{
    const long seconds = long(std::chrono::duration_cast<std::chrono::seconds>(d).count());
    // Below two minutes the seconds are told as they are; from 120 on, the added 30 rounds to the
    // nearest minute: 149 seconds give 179 / 60 = 2 minutes, 150 give 180 / 60 = 3. The least is
    // therefore 2, and "minutes" needs no singular.
    if (seconds >= 120)
        return std::to_string((seconds + 30) / 60) + " minutes";
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// How a conversation ended that ended before the server's answer to the
// message: what the server said, or what became of the link.
enum class Ended { Refused, OutOfTurn, Cancelled, RanOut, Silent, Link, HungUp, Unexpected, Other };

// Several marks may stand at once, and the order of the tests decides which is told. The server's
// own refusal comes first, being the most exact; a cancelled send that also ran out of time counts
// as cancelled. Moving a test changes the message for every ending that carries both marks.
Ended HowItEnded(const Ending &e)
{
    if (!e.said.refusal.empty())
        return Ended::Refused;
    if (!e.said.outOfTurn.empty())
        return Ended::OutOfTurn;
    if (e.watch.cancelled)
        return Ended::Cancelled;
    if (e.watch.ranOut)
        return Ended::RanOut;
    if (e.watch.gaveUp)
        return Ended::Silent;
    // Looked at only after the three marks of the watch, so a fault recorded beside a cancel or a
    // time limit is not told as the cause.
    if (e.link.fault != LinkFault::None)
        return Ended::Link;
    if (e.link.hungUp)
        return Ended::HungUp;
    if (!e.said.unexpected.empty())
        return Ended::Unexpected;
    return Ended::Other;
}

// What the check of the server's certificate found, as the collector can act on it.
std::string CertificateText(long problem, const std::string &server)
{
    // A null `said` means the shared `untrusted` text, except for the two mismatches, which are
    // answered before `said` is used. Each text goes on from "its certificate ", so a new one must
    // start with a verb, as "has expired" does.
    struct Problem {
        long code;
        const char *said;
    };
    static const std::string untrusted = "is signed by no authority this machine trusts. If the office's own "
                                         "authority signed it, name that authority's certificate in ca_file in the "
                                         "mail settings.";
    static const Problem problems[] = {
        {X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, nullptr},
        {X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN, nullptr},
        {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY, nullptr},
        {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT, nullptr},
        {X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE, nullptr},
        {X509_V_ERR_CERT_HAS_EXPIRED, "has expired: whoever runs the mail server must renew it."},
        {X509_V_ERR_CERT_NOT_YET_VALID, "is not valid yet: check this machine's date and time."},
        {X509_V_ERR_HOSTNAME_MISMATCH, nullptr},
        {X509_V_ERR_IP_ADDRESS_MISMATCH, nullptr},
        {X509_V_ERR_CERT_REVOKED, "has been revoked by the authority that signed it."},
    };
    const std::string its = "the mail server " + server + " was not trusted: its certificate ";
    for (const Problem &p : problems) {
        if (p.code != problem)
            continue;
        // Has to stand before the general return: these rows have a null `said` and would
        // otherwise be told as signed by an unknown authority. The text also needs the server's
        // name, which a constant in the table cannot hold.
        if (p.code == X509_V_ERR_HOSTNAME_MISMATCH || p.code == X509_V_ERR_IP_ADDRESS_MISMATCH)
            return its + "is made out to another name than " + server +
                   ". Write the name its certificate carries as the server in the mail settings.";
        return its + (p.said ? p.said : untrusted);
    }
    // Codes without a row still reach the reader by their number, so that the cause can be looked
    // up.
    return its + "could not be checked (problem " + std::to_string(problem) + " of the check).";
}

// No address of the server's name took the connection (or none did within
// the send's time): each address tried and how it failed, and what to check.
std::string NoConnectionText(const Ending &e)
{
    // Entries are joined by "; " with the separator put before all but the first, so two tries
    // read "(A why; B why)". With no tries at all the brackets are left out as well.
    std::string tried;
    for (const Tried &t : e.link.tried)
        tried += (tried.empty() ? "" : "; ") + t.address + " " + t.why;
    return "no connection could be made to " + e.server + " at port " + std::to_string(e.port) +
           (tried.empty() ? "" : " (" + tried + ")") +
           ". Check the server's name and its port in the mail settings, and this machine's network.";
}

// Gives the clause that NotSentText puts after "The message was not sent: ", so each case starts
// in lower case and ends its own sentence.
std::string LinkText(const Ending &e)
{
    const std::string the = "the mail server " + e.server;
    const std::string port = std::to_string(e.port);
    switch (e.link.fault) {
    case LinkFault::UnknownName:
        return the + " could not be reached: no such name is known here. Check the server in the mail settings.";
    case LinkFault::Unreachable: return the + " could not be reached: " + NoConnectionText(e);
    case LinkFault::CaFileUnusable:
        return "the certificate authority file " + e.caFile.string() + " holds no certificate that can be used.";
    case LinkFault::NotTls:
        // The same fault has two meanings. When TLS was to start with the first byte, clear text
        // points to a wrong port or setting; when it was to start after STARTTLS, the server had
        // already agreed, and no setting is offered as a cure.
        if (e.encryption != Encryption::FromFirstByte)
            return the + " agreed to encrypt the connection (STARTTLS) and then sent bytes in clear text where the "
                         "encryption was to begin, so the program stopped there: something between this machine "
                         "and the server may have put them there. Whoever runs the mail server and the office's "
                         "network should look into it.";
        return the + " answered at port " + port +
               " without encryption, while security=tls asks for TLS from the first byte. If the server takes "
               "STARTTLS at this port, write security=starttls in the mail settings; otherwise write the port at "
               "which it speaks TLS (465, say).";
    case LinkFault::Certificate: return CertificateText(e.link.certificateProblem, e.server);
    case LinkFault::CheckNotSetUp:
        return "the check of the certificate of the mail server " + e.server +
               " could not be set up for that name, so nothing went to it. Check the server's name in the mail "
               "settings.";
    case LinkFault::TlsFailed:
        return the + " and this program could not agree on an encryption (TLS) at port " + port +
               ": whoever runs the mail server can say which it takes.";
    case LinkFault::None: break;
    }
    // Only LinkFault::None leaves the switch by its break. NotSentText does not come here with it,
    // since HowItEnded answers Ended::Link only for another fault.
    return the + " could not be reached.";
}

// A port that speaks TLS at once waits in silence for the client to begin.
std::string PerhapsTlsPort(const Ending &e)
{
    // Here TLS was already begun by the client, so the hint would be wrong. The empty string lets
    // callers append the result in either case, and the hint itself brings its own leading space.
    if (e.encryption == Encryption::FromFirstByte)
        return "";
    const std::string port = std::to_string(e.port);
    return " A port that speaks TLS from the first byte (465, say) waits in silence for the client to begin: if "
           "port " + port + " is one, write security=tls in the mail settings.";
}

// Ends without a full stop, because both callers go on: NotSentText with ". Send it again", Fail
// with ": it may have arrived."
std::string OutOfTurnText(const Said &said)
{
    // When `beyond` is filled it takes the place of the usual explanation, and `noReply` is not
    // looked at.
    if (!said.beyond.empty())
        return "\"" + said.outOfTurn + "\" " + said.outOfTurnAfter + ", " + said.beyond +
               ", so what it meant cannot be known and the program read no more of it";
    return "\"" + said.outOfTurn + "\" " + said.outOfTurnAfter +
           (said.noReply ? ", which is no answer a mail server gives"
                         : ", out of turn: a mail server answers only what it is asked, once") +
           ", so what it meant cannot be known and the program stopped there";
}

// Why a send failed that the server never had whole, in the server's own
// words where it gave some.
std::string NotSentText(const Ending &e)
{
    const Said &said = e.said;
    const std::string &reply = said.refusal;
    const std::string notSent = "The message was not sent: ";
    const std::string the = "the mail server " + e.server;
    // One cause is settled here, and the further tests in each case only refine its wording.
    // Within a case the narrower condition is tested first, and the last return is what remains.
    switch (HowItEnded(e)) {
    case Ended::Refused: {
        // Tested before the step that was refused, since size can be refused at any of them: "552
        // 5.3.4 too big" in answer to the "mail" step would otherwise be told as a refused sender.
        // The code must open the reply, while "5.3.4" may stand anywhere in it.
        const bool tooLarge = reply.rfind("552", 0) == 0 || reply.find("5.3.4") != std::string::npos;
        if (tooLarge)
            return notSent + "it is too large for the mail server (" + reply + ").";
        if (said.refusedStep == "rcpt")
            return notSent + "the mail server refused the recipient <" + e.to + "> (" + reply + ").";
        if (said.refusedStep == "mail")
            return notSent + "the mail server refused the sender " + e.from + " (" + reply + ").";
        if (said.refusedStep == "auth")
            return notSent + "the mail server refused the sign-on (" + reply + ").";
        // A refusal that belongs to none of the three steps above but has its moment noted is told
        // with that moment; without one, only the server's words are given.
        if (!said.refusedWhen.empty())
            return notSent + "the mail server said " + reply + " " + said.refusedWhen + ", out of turn.";
        return notSent + "the mail server said " + reply;
    }
    case Ended::OutOfTurn:
        return notSent + the + " said " + OutOfTurnText(said) +
               ". Send it again; if this happens again, whoever runs the mail server should look into it.";
    case Ended::Cancelled: return notSent + "the sending was cancelled.";
    case Ended::RanOut:
        // Three stages of running out of time: no connection and nothing heard, a greeting begun
        // but not finished, and anything later. A server that was connected but said nothing falls
        // to the last, general text. The time named is `most`, the limit for the whole send.
        if (!e.link.Connected() && !said.heard)
            return notSent + the + " could not be reached in " + Duration(e.watch.most) +
                   ", the longest a message of this size may take: " + NoConnectionText(e);
        if (said.heard && !said.greeted)
            return notSent + the + " never finished its greeting: after " + Duration(e.watch.most) +
                   ", the longest a message of this size may take, it was still talking without saying it was ready.";
        return notSent + the + " had not taken it after " + Duration(e.watch.most) +
               ", the longest a message of this size may take.";
    case Ended::Silent:
        // The time named here is `limit`, the wait that ended in silence, not `most`. Only a
        // server that said nothing at all earns the hint about a TLS port, because one that has
        // begun to talk in clear text is not waiting for the client to begin TLS.
        if (!said.heard)
            return notSent + the + " said nothing at port " + std::to_string(e.port) + " in " +
                   Duration(e.watch.limit) + ", not even its greeting." + PerhapsTlsPort(e);
        if (!said.greeted && said.unfinishedByReturn)
            return notSent + the + " began its greeting (\"" + said.unfinished +
                   "\") and ended its line with a carriage return alone, not the line end a mail server gives, "
                   "and then fell silent. Whoever runs the mail server should look into it.";
        if (!said.greeted)
            return notSent + the + " never finished its greeting: it fell silent.";
        // The earlier returns have dealt with an unfinished greeting, so from here on the server
        // had greeted. `inText` then tells a stall while the message was going out from a missing
        // answer to a command.
        if (e.inText)
            return notSent + the + " stopped reading it before it had the whole message.";
        return notSent + "the mail server stopped answering.";
    case Ended::Link: return notSent + LinkText(e);
    case Ended::HungUp:
        if (!said.heard)
            return notSent + the + " hung up before it said anything." + PerhapsTlsPort(e);
        return notSent + the + (e.inText ? " hung up before it had the whole message." : " hung up before it took the message.");
    case Ended::Unexpected: return notSent + "the mail server said " + said.unexpected;
    case Ended::Other: break;
    }
    return notSent + the + " ended the conversation.";
}

// security=none with an account the server signs on only with the password
// itself: what it offered, what the settings asked, and what to change.
std::string PasswordOnlyAsItselfText(const Said &said, const std::string &server)
{
    std::string mechanisms;
    for (const std::string &m : said.mechanisms)
        mechanisms += (mechanisms.empty() ? "" : " ") + m;
    // Worded to follow both "offers no encryption and" and "then offered" below. With LOGIN and
    // PLAIN offered it reads "only the sign-on by the password itself (LOGIN PLAIN)".
    const std::string how = mechanisms.empty() ? "no way to sign on" : "only the sign-on by the password itself (" +
                                                                           mechanisms + ")";
    const std::string asked = "; the settings say security=none, under which the password goes over a connection "
                              "left in clear text only by challenge (CRAM-MD5), so it was not sent.";
    // A server that offered STARTTLS and then refused it would not be helped by security=starttls,
    // so this reader is sent to whoever runs the server instead of to the settings.
    if (said.offeredStartTls)
        return "The message was not sent: the mail server " + server +
               " offered encryption (STARTTLS), refused it when asked, and then offered " + how + asked +
               " Whoever runs the mail server can say why it refused the encryption.";
    return "The message was not sent: the mail server " + server + " offers no encryption and " + how + asked +
           " Change security=none to security=starttls, or to security=tls with the server's port for it, in the "
           "mail settings.";
}

} // namespace

void Fail(const Ending &e)
{
    const std::string notSent = "The message was not sent: ";
    // These openings ended the attempt before the message was handed over, so they are certain
    // failures and are thrown as MailError. PasswordOnlyAsItselfText brings its own "The message
    // was not sent", which is why `notSent` is not added to it.
    switch (e.opened) {
    case Opened::PasswordOnlyAsItself: throw MailError(PasswordOnlyAsItselfText(e.said, e.server));
    case Opened::NoStartTls:
        throw MailError(notSent + "the mail server " + e.server +
                        " does not offer encryption (STARTTLS), and this message goes only encrypted. Write "
                        "security=none in the mail settings if it may go in clear text.");
    case Opened::NoWayToSignOn: {
        std::string offered;
        for (const std::string &m : e.said.mechanisms)
            offered += (offered.empty() ? "" : " ") + m;
        throw MailError(notSent + "the mail server " + e.server + " offers no way to sign on that this program knows (it offers " +
                        offered + "; the program signs on by CRAM-MD5, LOGIN or PLAIN). Whoever runs the mail "
                        "server can say how the account signs on.");
    }
    case Opened::Ready:
    case Opened::Ended: break;
    }
    // A refusal the server took back, or confirmed, with more lines than one
    // reply tells nothing either.
    if (e.handedWhole && (e.said.refusal.empty() || !e.said.outOfTurn.empty())) {
        // The server had, or may yet have had, the whole message: however the
        // link ended before its answer, it may have taken it.
        const std::string ask = " Ask " + e.to + " whether it arrived before sending it again.";
        // Told ahead of a cancel, because the server's words say more about the message than the
        // collector's own act does.
        if (!e.said.outOfTurn.empty())
            throw OutcomeUnknown("The message went to the mail server " + e.server + ", which then said " +
                                 OutOfTurnText(e.said) + ": it may have arrived." + ask);
        if (e.watch.cancelled)
            throw OutcomeUnknown("The sending was cancelled after the message went to the mail server " + e.server +
                                 ", which had not yet said whether it took it: it may have arrived." + ask);
        throw OutcomeUnknown("The message went to the mail server " + e.server +
                             ", which did not say whether it took it: it may have arrived." + ask);
    }
    // Reached when the final "." did not go out, or when the server answered the whole message
    // with a plain refusal. Both mean it was not taken, so sending again cannot make a second
    // copy.
    throw MailError(NotSentText(e));
}

} // namespace mail::detail
