#include "mail/Mail.h"
#include "SmtpSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>

namespace fs = std::filesystem;
using testing_smtp::SinkTls;
using testing_smtp::SmtpSink;

namespace {

// A server's way of speaking, and the steps of a whole conversation with it
// as it counts them.
struct Server {
    const char *name;
    SinkTls tls;
    bool account;
    std::vector<const char *> steps; // the final "." last
};
const Server plainServer{"plain", SinkTls::None, false, {"greeting", "EHLO", "MAIL", "RCPT", "DATA", "final ."}};
const Server startTlsServer{"STARTTLS with an account",
                            SinkTls::StartTls,
                            true,
                            {"greeting", "EHLO", "STARTTLS", "EHLO over TLS", "AUTH", "MAIL", "RCPT", "DATA", "final ."}};
const Server tlsAtOnceServer{"TLS from the first byte with an account",
                             SinkTls::Implicit,
                             true,
                             {"greeting", "EHLO", "AUTH", "MAIL", "RCPT", "DATA", "final ."}};

class MailTest : public ::testing::Test {
protected:
    MailTest()
    {
        folder = fs::temp_directory_path() /
                 ("quarvel-mail-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        settings.Server = "127.0.0.1";
        settings.Port = sink.port();
        settings.Sender = "collector@office.example";
        settings.SilenceSeconds = 20;
    }
    ~MailTest() override { fs::remove_all(folder); }

    fs::path Write(const std::string &name, const std::string &bytes, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
    {
        fs::path p = folder / name;
        std::ofstream(p, std::ios::binary) << bytes;
        fs::permissions(p, perms);
        return p;
    }

    // 100 kB of every byte value in no repeating run: an attachment the sink
    // takes long enough to read to be stalled or held in the middle of.
    static std::string Binary(std::size_t size = 100000)
    {
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i)
            bytes += char(i * 131 % 251);
        return bytes;
    }

    void ComposeOne(mail::Session &s, const fs::path &attachment)
    {
        s.Compose();
        s.SetSubject("County Distribution #05 - District 13-0");
        s.SetNoteText("County Distribution #05 - District 13-0");
        s.SetAttachment(attachment, "County-130-05.zip");
        s.SetRecipientAddress("smtp:distributions@county.example");
        s.SetRecipientDisplayName(s.RecipientAddress());
    }

    // The settings for `sink`, speaking as `server` does, its account's
    // password in `password`.
    mail::ServerSettings SettingsFor(const SmtpSink &sink, const Server &server, const fs::path &password) const
    {
        mail::ServerSettings over = settings;
        over.Port = sink.port();
        over.CaFile = sink.CertificateFile();
        if (server.tls == SinkTls::Implicit)
            over.security = mail::Security::Tls;
        if (server.account) {
            over.Account = "collector";
            over.PasswordFile = password;
        }
        return over;
    }

    // One message sent with the settings as they stand, which must go through:
    // what the sink received once the session is over.
    std::vector<testing_smtp::ReceivedMessage> SendOne(const fs::path &attachment)
    {
        mail::Session s;
        s.SignOn(settings);
        ComposeOne(s, attachment);
        EXPECT_NO_THROW(s.Send());
        sink.WaitIdle();
        return sink.Messages();
    }

    // One message sent that the server must refuse: what the error says. A
    // message it may have taken is no refusal.
    std::string Refusal(const fs::path &attachment) { return Refusal(attachment, settings); }
    std::string Refusal(const fs::path &attachment, const mail::ServerSettings &with)
    {
        mail::Session s;
        s.SignOn(with);
        ComposeOne(s, attachment);
        try {
            s.Send();
            ADD_FAILURE() << "sent";
        } catch (const mail::OutcomeUnknown &e) {
            ADD_FAILURE() << e.what();
        } catch (const mail::MailError &e) {
            return e.what();
        }
        return {};
    }

    SmtpSink sink;
    fs::path folder;
    mail::ServerSettings settings;
};

} // namespace

TEST_F(MailTest, OneMessageWithSubjectTextRecipientAndAttachment)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += char(i * 7 % 256); // binary, with line ends and dots inside
    fs::path attachment = Write("County-130-05.zip", bytes);
    mail::Session s;
    s.SignOn(settings);
    ComposeOne(s, attachment);
    s.Send();
    s.SignOff();

    auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto &m = messages[0];
    EXPECT_EQ(m.from, "<collector@office.example>");
    // The address-type prefix never reaches SMTP.
    EXPECT_EQ(m.recipients, std::vector<std::string>{"<distributions@county.example>"});
    EXPECT_EQ(testing_smtp::Header(m.data, "Subject"), "County Distribution #05 - District 13-0");
    EXPECT_EQ(testing_smtp::Header(m.data, "To"), "<distributions@county.example>");
    EXPECT_NE(m.data.find("\r\n\r\nCounty Distribution #05 - District 13-0\r\n"), std::string::npos);
    EXPECT_EQ(testing_smtp::AttachmentNamed(m.data, "County-130-05.zip"), bytes);
    EXPECT_TRUE(m.auth.empty());
}

TEST_F(MailTest, AnAccountNeedsTlsUnlessSecurityNoneIsWrittenAndInClearTextSignsOnOnlyByChallenge)
{
    settings.Account = "collector";
    settings.PasswordFile = Write("mail.pw", "s3cret-Pass\n");
    sink.RequireAuth(true);
    struct Case {
        const char *what;
        std::optional<mail::Security> security;
        const char *offered;
        bool sent;
        const char *because; // part of the error, when not sent
    } cases[] = {
        // The sink speaks no TLS: the default asks for STARTTLS and goes no further.
        {"security not written", std::nullopt, "PLAIN", false, "STARTTLS"},
        {"security=none, the server takes only plain passwords", mail::Security::None, "PLAIN LOGIN", false,
         "offers no encryption and only the sign-on by the password itself (PLAIN LOGIN); the settings say "
         "security=none"},
        {"security=none, the server takes a challenge", mail::Security::None, "PLAIN CRAM-MD5", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings.security = c.security;
        sink.OfferAuth(c.offered);
        size_t before = sink.Messages().size();
        mail::Session s;
        s.SignOn(settings);
        ComposeOne(s, Write("a.zip", "zip"));
        try {
            s.Send();
            EXPECT_TRUE(c.sent);
        } catch (const mail::MailError &e) {
            EXPECT_FALSE(c.sent) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.because), std::string::npos) << e.what();
        }
        sink.WaitIdle();
        EXPECT_EQ(sink.Messages().size(), before + (c.sent ? 1 : 0));
    }
    // The password never went over the wire, neither in plain text nor encoded.
    const std::string wire = sink.Transcript();
    EXPECT_EQ(wire.find("AUTH PLAIN"), std::string::npos);
    EXPECT_EQ(wire.find("AUTH LOGIN"), std::string::npos);
    EXPECT_EQ(wire.find("s3cret"), std::string::npos);
    ASSERT_FALSE(sink.Messages().empty());
    EXPECT_EQ(sink.Messages().back().auth.rfind("CRAM-MD5 collector ", 0), 0u) << sink.Messages().back().auth;

    // security=none lets clear text through where there is no encryption, and
    // withholds nothing once STARTTLS succeeded: over TLS the password itself
    // (PLAIN) signs on, as under any other setting.
    SmtpSink tls(SinkTls::StartTls);
    tls.RequireAuth(true);
    mail::ServerSettings over = settings;
    over.Port = tls.port();
    over.CaFile = tls.CertificateFile();
    over.security = mail::Security::None;
    mail::Session s;
    s.SignOn(over);
    ComposeOne(s, Write("a.zip", "zip"));
    EXPECT_NO_THROW(s.Send());
    tls.WaitIdle();
    ASSERT_EQ(tls.Messages().size(), 1u);
    EXPECT_TRUE(tls.Messages()[0].encrypted);
    EXPECT_EQ(tls.Messages()[0].auth, std::string("\0collector\0s3cret-Pass", 22));
    EXPECT_EQ(tls.PlainAuths(), 0);
}

TEST_F(MailTest, NoServerMissingAttachmentOrNoSignOnFail)
{
    mail::Session notSignedOn;
    notSignedOn.SetRecipientAddress("x@y.example");
    EXPECT_THROW(notSignedOn.Send(), mail::MailError);

    mail::Session s;
    s.SignOn(settings);
    ComposeOne(s, folder / "missing.zip");
    EXPECT_THROW(s.Send(), mail::MailError);

    settings.Port = 1; // nothing listens there
    const std::string closed = Refusal(Write("a.zip", "zip"));
    EXPECT_NE(closed.find("could not be reached: no connection could be made to 127.0.0.1 at port 1 (127.0.0.1 "
                          "refused the connection). Check the server's name and its port in the mail settings, and "
                          "this machine's network."),
              std::string::npos)
        << closed;

    mail::ServerSettings bad = settings;
    bad.Sender = " ";
    EXPECT_THROW(s.SignOn(bad), mail::MailError);
}

// An address goes into the server's commands as it stands: one that carries a line
// break or an angle bracket would end its command and start another, so it is refused
// before the server hears anything.
TEST_F(MailTest, AnAddressThatWouldEndItsCommandIsRefusedBeforeAnythingIsSent)
{
    const fs::path zip = Write("a.zip", "zip");
    for (const std::string bad : {"x@y.example>\r\nRCPT TO:<z@y.example", "x@y.example\nDATA", "<x@y.example>"}) {
        SCOPED_TRACE(bad);
        mail::Session toBad;
        toBad.SignOn(settings);
        ComposeOne(toBad, zip);
        toBad.SetRecipientAddress(bad);
        EXPECT_THROW(toBad.Send(), mail::MailError);

        mail::ServerSettings fromBad = settings;
        fromBad.Sender = bad;
        mail::Session s;
        s.SignOn(fromBad);
        ComposeOne(s, zip);
        EXPECT_THROW(s.Send(), mail::MailError);
    }
    sink.WaitIdle();
    EXPECT_TRUE(sink.Messages().empty());
}

// The connection as the office's server gives it: STARTTLS or TLS from the
// first byte, with a certificate the client must trust before it signs on.
TEST_F(MailTest, OverTlsTheAccountSignsOnOnlyWithACertificateItTrusts)
{
    const fs::path password = Write("mail.pw", "s3cret-Pass\n");
    struct Case {
        const char *what;
        SinkTls tls;
        mail::Security security;
        bool trusted;
    } cases[] = {
        {"STARTTLS, trusted", SinkTls::StartTls, mail::Security::StartTls, true},
        {"TLS from the first byte, trusted", SinkTls::Implicit, mail::Security::Tls, true},
        {"STARTTLS, a self-made certificate nobody trusts", SinkTls::StartTls, mail::Security::StartTls, false},
        {"TLS, a self-made certificate nobody trusts", SinkTls::Implicit, mail::Security::Tls, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SmtpSink tls(c.tls);
        tls.RequireAuth(true);
        mail::ServerSettings over = settings;
        over.Port = tls.port();
        over.security = c.security;
        over.Account = "collector";
        over.PasswordFile = password;
        over.CaFile = c.trusted ? fs::path(tls.CertificateFile()) : fs::path();
        mail::Session s;
        s.SignOn(over);
        ComposeOne(s, Write("a.zip", "zip"));
        if (c.trusted) {
            EXPECT_NO_THROW(s.Send());
        } else {
            try {
                s.Send();
                ADD_FAILURE() << "sent to a server whose certificate nobody trusts";
            } catch (const mail::MailError &e) {
                EXPECT_NE(std::string(e.what()).find("its certificate is signed by no authority this machine trusts"),
                          std::string::npos)
                    << e.what();
                EXPECT_NE(std::string(e.what()).find("ca_file"), std::string::npos) << e.what();
            }
        }
        tls.WaitIdle();
        const auto messages = tls.Messages();
        ASSERT_EQ(messages.size(), c.trusted ? 1u : 0u);
        if (c.trusted) {
            EXPECT_TRUE(messages[0].encrypted);
            EXPECT_EQ(messages[0].auth, std::string("\0collector\0s3cret-Pass", 22));
        }
        EXPECT_EQ(tls.PlainAuths(), 0) << "the password never goes over the connection unencrypted";
        if (!c.trusted) {
            EXPECT_EQ(tls.Transcript().find("AUTH"), std::string::npos);
        }
    }
}

TEST_F(MailTest, RefusalsSayTheServersOwnReason)
{
    const fs::path attachment = Write("a.zip", std::string(4000, 'x'));
    // A refusal is told at once, not after the server's goodbye.
    sink.HoldGoodbye(3000);
    struct Case {
        const char *what;
        bool refuseRecipient;
        std::size_t sizeLimit;
        const char *said;
    } cases[] = {
        {"unknown recipient", true, 0,
         "the mail server refused the recipient <distributions@county.example> (550 5.1.1 No such mailbox)"},
        {"over the size limit", false, 1000,
         "it is too large for the mail server (552 5.3.4 Message size exceeds fixed maximum message size)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sink.RefuseRecipient(c.refuseRecipient);
        sink.LimitSize(c.sizeLimit);
        const std::string said = Refusal(attachment);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        sink.WaitIdle();
    }
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_EQ(sink.GoodbyesWaitedFor(), 0);
}

// A server that refuses the message while it is still being sent, and hangs up:
// its words are told, not only that it hung up.
TEST_F(MailTest, ARefusalInTheMiddleOfTheTextIsToldInTheServersWords)
{
    sink.ReceiveBuffer(8192);
    sink.RefuseInText(20000);
    const std::string said = Refusal(Write("a.zip", Binary(1000000)));
    EXPECT_NE(said.find("it is too large for the mail server (552 5.3.4"), std::string::npos) << said;
    sink.WaitIdle();
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_FALSE(sink.SawFinalDot());
}

TEST_F(MailTest, EveryMessageCarriesAnIdOfItsOwn)
{
    for (int i = 0; i < 2; ++i) {
        mail::Session s;
        s.SignOn(settings);
        ComposeOne(s, Write("a.zip", "zip"));
        s.Send();
    }
    sink.WaitIdle();
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 2u);
    const std::string first = testing_smtp::Header(messages[0].data, "Message-ID");
    const std::string second = testing_smtp::Header(messages[1].data, "Message-ID");
    EXPECT_EQ(first.front(), '<');
    EXPECT_NE(first.find("@office.example>"), std::string::npos) << first;
    EXPECT_NE(first, second);
}

// Steps of the sink's conversation without an account: 1 greeting, 2 EHLO,
// 3 MAIL, 4 RCPT, 5 DATA, 6 the end of the message's text. Only a server that
// had the whole text and then said nothing may have taken it; and once the
// limit is spent, the goodbye is not waited for on top of it.
TEST_F(MailTest, ASilentServerEndsTheSendAndOnlyOneThatHadTheWholeTextMayHaveTakenIt)
{
    settings.SilenceSeconds = 3;
    // Answered after 2 s: a client that waited for it would get it.
    sink.HoldGoodbye(2000);
    const std::string bytes = Binary();
    struct Case {
        const char *what;
        int silentAt;              // 0: not at a step
        std::size_t stallsAt;      // 0: reads the whole text
        bool handedOver;
        const char *said;          // part of a refusal
    } cases[] = {
        {"silent from the start", 1, 0, false, "the mail server 127.0.0.1 said nothing at port"},
        {"silent before the recipient is taken", 4, 0, false, "stopped answering"},
        // Its system holds the rest of a text of 1 MB, the final "." never
        // handed over: nothing was delivered.
        {"hangs in the middle of the text", 0, 20000, false, "stopped reading it before it had the whole message"},
        {"silent once the whole message went over", 6, 0, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sink.FallSilentAt(c.silentAt);
        // Stalled for longer than the limit, through a small receive buffer:
        // the client's system holds what the sink did not read.
        sink.StallAfter(c.stallsAt, 5000);
        sink.ReadAt(c.stallsAt ? 200000 : 0);
        const int waitedBefore = sink.GoodbyesWaitedFor();
        mail::Session s;
        s.SignOn(settings);
        ComposeOne(s, Write("a.zip", c.stallsAt ? Binary(1000000) : bytes));
        try {
            s.Send();
            ADD_FAILURE() << "said sent";
        } catch (const mail::OutcomeUnknown &e) {
            EXPECT_TRUE(c.handedOver) << e.what();
            const std::string text = e.what();
            EXPECT_NE(text.find("it may have arrived"), std::string::npos) << text;
            EXPECT_NE(text.find("Ask distributions@county.example"), std::string::npos) << text;
        } catch (const mail::MailError &e) {
            EXPECT_FALSE(c.handedOver) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
        sink.WaitIdle();
        EXPECT_EQ(sink.GoodbyesWaitedFor(), waitedBefore) << "the goodbye of a silent server was waited for";
    }
}

// A link held to about 20 kB/s: the message needs several times the limit on
// silence to cross, most of it waiting in the system's send queue long after
// the program handed it over, and far longer than the base of the bound on the
// whole send: the bound grows with the message, at a quarter of this link's
// rate. The server takes it, and it is sent.
TEST_F(MailTest, OnASlowLinkAMessageIsSentHoweverLongItTakesToCross)
{
    settings.SilenceSeconds = 2;
    settings.WholeBaseSeconds = 2;
    settings.SlowestBytesPerSecond = 5000;
    sink.ReadAt(20000);
    const std::string bytes = Binary();
    const auto messages = SendOne(Write("County-130-05.zip", bytes));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(testing_smtp::AttachmentNamed(messages[0].data, "County-130-05.zip"), bytes);
}

TEST_F(MailTest, AMessageTheServerTookIsSentWithoutWaitingForItsGoodbye)
{
    // The minute of the settings: a send that waited for the goodbye would
    // still be there when the sink answers it.
    settings.SilenceSeconds = 60;
    sink.HoldGoodbye(3000);
    EXPECT_EQ(SendOne(Write("a.zip", "zip")).size(), 1u);
    EXPECT_EQ(sink.GoodbyesHeld(), 1);
    EXPECT_EQ(sink.GoodbyesWaitedFor(), 0);
}

// STARTTLS is used wherever the server offers it; a confidential message goes
// no other way unless security=none says clear text will do.
TEST_F(MailTest, StartTlsWhereverOfferedAndAConfidentialMessageOnlyEncryptedUnlessSecurityNone)
{
    enum Outcome { Encrypted, Clear, Refused };
    struct Case {
        const char *what;
        SinkTls tls;
        std::optional<mail::Security> security;
        bool confidential;
        Outcome outcome;
    } cases[] = {
        {"offered, security not written", SinkTls::StartTls, std::nullopt, false, Encrypted},
        {"offered, security=none, confidential", SinkTls::StartTls, mail::Security::None, true, Encrypted},
        {"not offered, security not written", SinkTls::None, std::nullopt, false, Clear},
        {"not offered, confidential", SinkTls::None, std::nullopt, true, Refused},
        {"not offered, confidential, security=none", SinkTls::None, mail::Security::None, true, Clear},
        {"not offered, security=starttls", SinkTls::None, mail::Security::StartTls, false, Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SmtpSink server(c.tls);
        mail::ServerSettings over = settings;
        over.Port = server.port();
        over.security = c.security;
        over.CaFile = server.CertificateFile();
        mail::Session s;
        s.SignOn(over);
        ComposeOne(s, Write("a.zip", "zip"));
        s.SetConfidential(c.confidential);
        try {
            s.Send();
            EXPECT_NE(c.outcome, Refused) << "sent";
        } catch (const mail::MailError &e) {
            EXPECT_EQ(c.outcome, Refused) << e.what();
            EXPECT_NE(std::string(e.what()).find("does not offer encryption (STARTTLS)"), std::string::npos)
                << e.what();
        }
        server.WaitIdle();
        const auto messages = server.Messages();
        if (c.outcome == Refused) {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(server.Transcript().find("MAIL FROM"), std::string::npos) << "the envelope went in clear";
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].encrypted, c.outcome == Encrypted);
        }
    }
}

TEST_F(MailTest, TheCertificateAuthorityFileIsReadOnlyWhenSetAndOneThatCannotServeIsNamed)
{
    SmtpSink server(SinkTls::StartTls);
    settings.Port = server.port();
    settings.security = mail::Security::StartTls;
    struct Case {
        const char *what;
        fs::path file;
        bool atSignOn;
        const char *said;
    } cases[] = {
        {"missing", folder / "office-ca.pem", true, "cannot be found"},
        {"a folder", folder, true, "cannot be read"},
        {"no certificate in it", Write("text.pem", "not a certificate\n"), false, "holds no certificate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings.CaFile = c.file;
        mail::Session s;
        try {
            s.SignOn(settings);
            EXPECT_FALSE(c.atSignOn) << "signed on";
            ComposeOne(s, Write("a.zip", "zip"));
            s.Send();
            ADD_FAILURE() << "sent";
        } catch (const mail::MailError &e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.file.string()), std::string::npos) << text;
            EXPECT_NE(text.find(c.said), std::string::npos) << text;
        }
        server.WaitIdle();
    }
    EXPECT_TRUE(server.Messages().empty());
}

// The credentials go on a line of their own, after the AUTH command: the
// refusal that answers them is still the sign-on's. So is 530, a command
// refused for want of a sign-on.
TEST_F(MailTest, ARefusedSignOnIsSaidSoWhicheverLineItAnswered)
{
    const fs::path password = Write("mail.pw", "Wrong-Pass-123");
    struct Case {
        const char *what;
        SinkTls tls;
        const char *offered; // nullptr: no account
        const char *said;
    } cases[] = {
        {"PLAIN", SinkTls::StartTls, "PLAIN", "(535 5.7.8 Authentication credentials invalid)"},
        {"LOGIN", SinkTls::StartTls, "LOGIN", "(535 5.7.8 Authentication credentials invalid)"},
        {"CRAM-MD5 over clear text", SinkTls::None, "CRAM-MD5", "(535 5.7.8 Authentication credentials invalid)"},
        {"no account, the server wants one", SinkTls::None, nullptr, "(530 5.7.0 Authentication required)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SmtpSink server(c.tls);
        server.RequireAuth(true);
        server.RefuseAuth(true);
        mail::ServerSettings over = settings;
        over.Port = server.port();
        over.CaFile = server.CertificateFile();
        if (c.offered) {
            server.OfferAuth(c.offered);
            over.Account = "collector";
            over.PasswordFile = password;
            if (c.tls == SinkTls::None)
                over.security = mail::Security::None;
        }
        mail::Session s;
        s.SignOn(over);
        ComposeOne(s, Write("a.zip", "zip"));
        try {
            s.Send();
            ADD_FAILURE() << "sent";
        } catch (const mail::MailError &e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("the mail server refused the sign-on " + std::string(c.said)), std::string::npos)
                << text;
            EXPECT_EQ(text.find("Wrong-Pass"), std::string::npos) << text;
        }
        server.WaitIdle();
        EXPECT_TRUE(server.Messages().empty());
    }
}

TEST_F(MailTest, ASlowServerIsWaitedForHoweverLongTheWholeSendTakes)
{
    // Each answer comes 0.7 s late: the conversation takes far longer than the
    // limit on silence, and is never cut for it.
    settings.SilenceSeconds = 2;
    sink.AnswerLate(700);
    EXPECT_EQ(SendOne(Write("a.zip", "zip")).size(), 1u);
}

TEST(MailAddress, PrefixAndSecurityTexts)
{
    EXPECT_EQ(mail::BareAddress("smtp:a@b.example"), "a@b.example");
    EXPECT_EQ(mail::BareAddress(" SMTP: a@b.example "), "a@b.example");
    EXPECT_EQ(mail::BareAddress("a@b.example"), "a@b.example");
    std::optional<mail::Security> s;
    EXPECT_TRUE(mail::ParseSecurity("STARTTLS", s));
    EXPECT_EQ(s, mail::Security::StartTls);
    EXPECT_TRUE(mail::ParseSecurity("tls", s));
    EXPECT_EQ(s, mail::Security::Tls);
    EXPECT_TRUE(mail::ParseSecurity(" None ", s));
    EXPECT_EQ(s, mail::Security::None);
    EXPECT_TRUE(mail::ParseSecurity("", s));
    EXPECT_FALSE(s.has_value()) << "not written: the default";
    EXPECT_FALSE(mail::ParseSecurity("maybe", s));

    // STARTTLS wherever offered; required unless security=none says clear text
    // will do, and by default for an account and a confidential message.
    using mail::Encryption;
    struct Case {
        std::optional<mail::Security> security;
        bool account, confidential;
        Encryption expected;
    } cases[] = {
        {std::nullopt, false, false, Encryption::WhereOffered},
        {std::nullopt, true, false, Encryption::Required},
        {std::nullopt, false, true, Encryption::Required},
        {mail::Security::None, true, true, Encryption::WhereOffered},
        {mail::Security::StartTls, false, false, Encryption::Required},
        {mail::Security::Tls, false, false, Encryption::FromFirstByte},
    };
    for (const Case &c : cases) {
        mail::ServerSettings settings;
        settings.security = c.security;
        settings.Account = c.account ? "collector" : "";
        EXPECT_EQ(mail::EncryptionFor(settings, c.confidential), c.expected)
            << (c.security ? int(*c.security) : -1) << " " << c.account << " " << c.confidential;
    }
}

// Every point at which a server can stop, every way it can end the link there,
// at message sizes from 1 kB to 1 MB: before its greeting, after each command
// of the conversation, in the middle of the message's text, after its final
// "." and after its answer to it. Over a plain server without an account (1
// greeting, 2 EHLO, 3 MAIL, 4 RCPT, 5 DATA, 6 the final "."), a STARTTLS one
// with an account (1 greeting, 2 EHLO, 3 STARTTLS, 4 EHLO, 5 AUTH, 6 MAIL, 7
// RCPT, 8 DATA, 9 the final ".") and one speaking TLS from the first byte, with
// an account (1 greeting, 2 EHLO, 3 AUTH, 4 MAIL, 5 RCPT, 6 DATA, 7 the final
// "."). Once the final "." went to the connection the
// message may have arrived, however the link ended; before, it was not sent;
// a server that answered 250 took it.
//
// In the middle of the text what the client could hand over depends on the
// link, so the sink says what reached it: a sink that saw the final "." waiting
// when it hung up, or read it once it read again after it stopped, had the whole
// message. With a receive buffer of 8 kB a client cannot have handed over 1 MB
// when the sink ends 600 bytes into it. Left out: talking on in the text (the
// client does not read while it sends, so it meets it as the final "." step's
// talking on, or as a sink that stopped reading), and stopping reading or
// talking on after the 250 (the message is taken; its goodbye is not waited
// for, as with silence).
TEST_F(MailTest, EveryPointAndWayAServerCanEndTheLinkSaysWhatBecameOfTheMessage)
{
    using testing_smtp::SinkEnd;
    enum Outcome { NotSent, MayHaveArrived, Sent, AsTheSinkSaw };
    enum Where { AtStep, InText, AfterItsAnswer };
    const Server servers[] = {plainServer, startTlsServer, tlsAtOnceServer};
    const SinkEnd ways[] = {SinkEnd::Close, SinkEnd::Reset, SinkEnd::Silence, SinkEnd::StopReading, SinkEnd::TalkOn};
    const char *wayNames[] = {"close", "reset", "silence", "stop reading", "talk on"};
    // What each way says at a step before the final ".": at the greeting, and after.
    struct Said {
        const char *atGreeting, *after;
    };
    const Said beforeTheEnd[] = {
        {"hung up before it said anything", "hung up before it took the message"},
        // Reset as it is taken, the connection may not have been made at all.
        {"hung up before it said anything|could not be reached", "hung up before it took the message"},
        {"said nothing at port", "stopped answering"},
        {"said nothing at port", "stopped answering"},
        {"never finished its greeting", "had not taken it after 10 seconds"},
    };
    const std::size_t kB = 1000;
    const std::size_t allSizes[] = {1 * kB, 9 * kB, 30 * kB, 100 * kB, 1000 * kB};
    // Before the text the message's size makes no difference: the smallest and the largest.
    const std::size_t endSizes[] = {1 * kB, 1000 * kB};
    // The whole send's limit ends only a server that talks on; every other point
    // ends long before a limit that a loaded machine's handshakes cannot reach.
    settings.SilenceSeconds = 2;
    settings.WholeBaseSeconds = 120;
    const long talkOnSeconds = 10;
    settings.SlowestBytesPerSecond = 1 << 30;
    std::map<std::size_t, fs::path> attachments;
    for (std::size_t size : allSizes) {
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i)
            bytes += char(i * 131 % 251);
        attachments[size] = Write("a-" + std::to_string(size) + ".zip", bytes);
    }
    const fs::path password = Write("mail.pw", "s3cret-Pass\n");
    struct Point {
        const Server *server;
        std::string what;
        Where where;
        int step;
        SinkEnd how;
        std::size_t size;
        Outcome outcome;
        std::string said; // part of what a message not sent says ("|" between alternatives)
    };
    auto says = [](const std::string &text, const std::string &alternatives) {
        for (std::size_t b = 0;;) {
            const std::size_t e = alternatives.find('|', b);
            if (text.find(alternatives.substr(b, e - b)) != std::string::npos)
                return true;
            if (e == std::string::npos)
                return false;
            b = e + 1;
        }
    };
    std::vector<Point> points;
    for (const Server &server : servers) {
        const int end = int(server.steps.size());
        for (int step = 1; step < end; ++step)
            for (std::size_t w = 0; w < std::size(ways); ++w)
                for (std::size_t size : endSizes)
                    points.push_back({&server, server.steps[step - 1], AtStep, step, ways[w], size, NotSent,
                                      step == 1 ? beforeTheEnd[w].atGreeting : beforeTheEnd[w].after});
        for (std::size_t size : allSizes) {
            const bool large = size >= 1000 * kB;
            points.push_back({&server, "in the text", InText, 0, SinkEnd::Close, size, large ? NotSent : AsTheSinkSaw,
                              "hung up before it had the whole message"});
            points.push_back({&server, "in the text", InText, 0, SinkEnd::Reset, size, large ? NotSent : AsTheSinkSaw,
                              "hung up before it had the whole message"});
            // It reads on: the client hands it the whole message.
            points.push_back({&server, "in the text", InText, 0, SinkEnd::Silence, size, MayHaveArrived, ""});
            points.push_back({&server, "in the text", InText, 0, SinkEnd::StopReading, size,
                              large ? NotSent : AsTheSinkSaw, "stopped reading it before it had the whole message"});
            for (SinkEnd how : ways)
                points.push_back({&server, "final .", AtStep, end, how, size, MayHaveArrived, ""});
            for (SinkEnd how : {SinkEnd::Close, SinkEnd::Reset, SinkEnd::Silence})
                points.push_back({&server, "after its 250", AfterItsAnswer, 0, how, size, Sent, ""});
        }
    }
    struct Result {
        Outcome outcome = Sent;
        std::string text;
        std::size_t taken = 0;
        bool sawDot = false;
    };
    auto run = [&](const Point &p) {
        SmtpSink sink(p.server->tls);
        sink.ReceiveBuffer(8192);
        mail::ServerSettings over = SettingsFor(sink, *p.server, password);
        if (p.where == AtStep && p.how == SinkEnd::TalkOn)
            over.WholeBaseSeconds = talkOnSeconds;
        if (p.server->account)
            sink.RequireAuth(true);
        switch (p.where) {
        case AtStep: sink.EndAt(p.step, p.how); break;
        case InText: sink.EndInText(600, p.how); break;
        case AfterItsAnswer:
            if (p.how == SinkEnd::Close)
                sink.HangUpAfterTaken(true);
            else if (p.how == SinkEnd::Reset)
                sink.ResetAfterTaken(true);
            else
                sink.HoldGoodbye(60000);
            break;
        }
        Result r;
        mail::Session s;
        s.SignOn(over);
        ComposeOne(s, attachments.at(p.size));
        try {
            s.Send();
        } catch (const mail::OutcomeUnknown &e) {
            r.outcome = MayHaveArrived;
            r.text = e.what();
        } catch (const mail::MailError &e) {
            r.outcome = NotSent;
            r.text = e.what();
        }
        s.SignOff();
        sink.WaitIdle();
        r.taken = sink.Messages().size();
        r.sawDot = sink.SawFinalDot();
        return r;
    };
    // Each point against a server of its own, many at once: most of them wait out a limit.
    std::vector<Result> results(points.size());
    for (std::size_t from = 0; from < points.size(); from += 96) {
        std::vector<std::future<Result>> running;
        for (std::size_t i = from; i < std::min(points.size(), from + 96); ++i)
            running.push_back(std::async(std::launch::async, run, std::cref(points[i])));
        for (std::size_t i = 0; i < running.size(); ++i)
            results[from + i] = running[i].get();
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point &p = points[i];
        const Result &r = results[i];
        SCOPED_TRACE(std::string(p.server->name) + ", " + p.what + ", " + wayNames[int(p.how)] + ", " +
                     std::to_string(p.size / kB) + " kB");
        Outcome expected = p.outcome;
        if (expected == AsTheSinkSaw) {
            // A final "." that reached the sink was handed over; one that did not
            // reach a sink that read again after the client went never was. One
            // that did not reach a sink that hung up may have been on its way.
            if (r.sawDot || p.how == SinkEnd::StopReading)
                expected = r.sawDot ? MayHaveArrived : NotSent;
            else
                expected = r.outcome == MayHaveArrived ? MayHaveArrived : NotSent;
        }
        EXPECT_EQ(r.outcome, expected) << r.text;
        if (r.outcome == MayHaveArrived) {
            EXPECT_NE(r.text.find("it may have arrived. Ask distributions@county.example whether it arrived"),
                      std::string::npos)
                << r.text;
        }
        if (r.outcome == NotSent && expected == NotSent) {
            EXPECT_TRUE(says(r.text, p.said)) << r.text;
        }
        EXPECT_EQ(r.taken, p.outcome == Sent ? 1u : 0u);
        // What was not sent never had its final "." reach the sink.
        if (r.outcome == NotSent) {
            EXPECT_FALSE(r.sawDot);
        }
    }
}

// A line the server sends out of turn, at every step of the conversation, in
// clear text and over STARTTLS with a sign-on: with the step's answer, after it
// or before it, in one write. However it reads (a second answer, or one that
// takes the place of the true one), the conversation ends there: before the
// final "." the message was not sent, after it the message may have arrived;
// never is it said sent. Nothing of the password follows a line out of turn.
TEST_F(MailTest, ALineTheServerSendsOutOfTurnAtAnyStepEndsTheConversation)
{
    using testing_smtp::SinkEnd;
    const Server servers[] = {plainServer, startTlsServer};
    const char *strays[] = {"250 2.0.0 OK stray", "554 5.0.0 stray refusal", "hello there"};
    const fs::path password = Write("mail.pw", "s3cret-Pass\n");
    const fs::path zip = Write("a.zip", Binary(3000));
    enum Outcome { Sent, NotSent, MayHaveArrived };
    for (const Server &server : servers) {
        // The steps as the server counts them in a whole conversation: none is left out.
        {
            SmtpSink sink(server.tls);
            const mail::ServerSettings over = SettingsFor(sink, server, password);
            mail::Session s;
            s.SignOn(over);
            ComposeOne(s, zip);
            EXPECT_NO_THROW(s.Send());
            sink.WaitIdle();
            EXPECT_EQ(std::size_t(sink.StepsSeen()), server.steps.size()) << server.name;
        }
        for (std::size_t step = 1; step <= server.steps.size(); ++step) {
            for (const char *stray : strays) {
                for (bool before : {false, true}) {
                    SCOPED_TRACE(std::string(server.name) + ", " + server.steps[step - 1] + ", \"" + stray + "\" " +
                                 (before ? "before" : "after") + " the answer");
                    SmtpSink sink(server.tls);
                    sink.SayOutOfTurnAt(int(step), stray, before);
                    const mail::ServerSettings over = SettingsFor(sink, server, password);
                    if (server.account)
                        sink.RequireAuth(true);
                    Outcome outcome = Sent;
                    std::string text;
                    mail::Session s;
                    s.SignOn(over);
                    ComposeOne(s, zip);
                    try {
                        s.Send();
                    } catch (const mail::OutcomeUnknown &e) {
                        outcome = MayHaveArrived;
                        text = e.what();
                    } catch (const mail::MailError &e) {
                        outcome = NotSent;
                        text = e.what();
                    }
                    sink.WaitIdle();
                    const bool last = step == server.steps.size();
                    EXPECT_EQ(outcome, last ? MayHaveArrived : NotSent) << text;
                    EXPECT_EQ(sink.Messages().size(), last ? 1u : 0u);
                    // The line is shown, or the refusal it carries.
                    EXPECT_NE(text.find(stray), std::string::npos) << text;
                    EXPECT_EQ(text.find("Weird"), std::string::npos) << text;
                    const std::string wire = sink.Transcript();
                    EXPECT_EQ(wire.find("s3cret"), std::string::npos);
                    if (server.account && step < 5) {
                        EXPECT_EQ(wire.find("AUTH"), std::string::npos) << "signed on after a line out of turn";
                    }
                }
            }
        }
    }
}

// A stray "250" with the answer to DATA, and the message then refused: it was
// not sent, whichever answer the stray could be taken for.
TEST_F(MailTest, AStray250WithTheAnswerToDataAndARefusalOfTheMessageIsNotSent)
{
    sink.SayOutOfTurnAt(5, "250 2.0.0 OK", false);
    sink.RefuseStep(6);
    const std::string said = Refusal(Write("a.zip", "zip"));
    EXPECT_NE(said.find("said \"250 2.0.0 OK\" after its answer to DATA (\"354 "), std::string::npos) << said;
    sink.WaitIdle();
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_FALSE(sink.SawFinalDot()) << "the text went on after a line out of turn";
}

// The security setting that does not fit the port: said as what happened and
// what to write, without a word of the encryption library's.
TEST_F(MailTest, ASecuritySettingThatDoesNotFitThePortSaysWhatToWrite)
{
    settings.SilenceSeconds = 2;
    SmtpSink tlsAtOnce(SinkTls::Implicit);
    struct Case {
        const char *what;
        int port;
        mail::Security security;
        std::vector<std::string> said;
    } cases[] = {
        {"security=tls at a port that speaks in clear", sink.port(), mail::Security::Tls,
         {"answered at port " + std::to_string(sink.port()) + " without encryption", "write security=starttls"}},
        {"security=starttls at a port that speaks TLS at once", tlsAtOnce.port(), mail::Security::StartTls,
         {"said nothing at port " + std::to_string(tlsAtOnce.port()) + " in 2 seconds",
          "if port " + std::to_string(tlsAtOnce.port()) + " is one, write security=tls"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mail::ServerSettings over = settings;
        over.Port = c.port;
        over.security = c.security;
        over.CaFile = tlsAtOnce.CertificateFile();
        const std::string said = Refusal(Write("a.zip", "zip"), over);
        EXPECT_EQ(said.rfind("The message was not sent: ", 0), 0u) << said;
        for (const std::string &part : c.said)
            EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
        for (const char *libraryWord : {"SSL", "ssl", "routines", "error:"})
            EXPECT_EQ(said.find(libraryWord), std::string::npos) << said;
    }
    sink.WaitIdle();
    tlsAtOnce.WaitIdle();
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_TRUE(tlsAtOnce.Messages().empty());
}

namespace {

std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// The message as a standard MIME parser reads it (python3's email package):
// "subject", "display", "address", "filename", "text", "attachment", each
// hex-encoded; empty when python3 is not there.
std::map<std::string, std::string> AsAStandardParserReadsIt(const fs::path &folder, const std::string &data)
{
    const fs::path message = folder / "message.eml", script = folder / "parse.py", out = folder / "parsed.txt";
    std::ofstream(message, std::ios::binary) << data;
    std::ofstream(script) << R"(import email, email.policy, sys
msg = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)
to = msg['to'].addresses[0]
text = next(p for p in msg.walk() if p.get_content_type() == 'text/plain')
part = next(p for p in msg.walk() if p.get_content_disposition() == 'attachment')
with open(sys.argv[2], 'w') as out:
    for key, value in [('subject', str(msg['subject']).encode()), ('display', to.display_name.encode()),
                       ('address', to.addr_spec.encode()), ('filename', part.get_filename().encode()),
                       ('text', text.get_content().replace('\r\n', '\n').encode()), ('attachment', part.get_content()),
                       ('defects', ' '.join(type(d).__name__ for p in msg.walk() for d in p.defects).encode())]:
        out.write(key + ' ' + value.hex() + '\n')
)";
    const std::string command = "python3 '" + script.string() + "' '" + message.string() + "' '" + out.string() + "'";
    std::map<std::string, std::string> parsed;
    if (std::system(command.c_str()) != 0)
        return parsed;
    std::ifstream in(out);
    for (std::string key, hex; in >> key;) {
        hex.clear();
        if (in.peek() == ' ')
            in.get();
        if (in.peek() != '\n')
            in >> hex;
        parsed[key] = hex;
    }
    return parsed;
}

} // namespace

// Letters beyond ASCII in the subject, the recipient's name and the
// attachment's name, and note text of any line length: the message goes out in
// ASCII alone, every line within 998 octets, and a standard parser reads back
// exactly what was composed.
TEST_F(MailTest, AStandardParserReadsBackEveryHeaderNameAndTextAsComposed)
{
    if (std::system("python3 -c 'import email' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 is not installed";
    std::string umlauts;
    for (int i = 0; i < 40; ++i)
        umlauts += "Müller-Straße ✓ ";
    struct Case {
        const char *what;
        std::string subject, display, attachmentName, text;
    } cases[] = {
        {"ASCII as it stands", "County Distribution #05 - District 13-0", "County \"Office\" \\ North",
         "County-130-05.zip", "County Distribution #05 - District 13-0\n.a line with a dot\n"},
        {"letters beyond ASCII, long", "Verteilung #05 – Bezirk " + umlauts, "Kreisbüro Nord – Übersicht",
         "Übersicht-" + umlauts + ".zip",
         "Grüße aus dem Büro\n" + std::string(5000, 'x') + "\n. dot first\ntrailing blanks   \nequals = sign\r\nend"},
        {"a long ASCII subject and a name with a quote", std::string(1200, 's'), "plain", "a\"b.zip",
         std::string(2000, '=') + "\n"},
    };
    const std::string bytes = Binary(3000);
    const fs::path attachment = Write("a.zip", bytes);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mail::Session s;
        s.SignOn(settings);
        s.Compose();
        s.SetSubject(c.subject);
        s.SetNoteText(c.text);
        s.SetAttachment(attachment, c.attachmentName);
        s.SetRecipientAddress("distributions@county.example");
        s.SetRecipientDisplayName(c.display);
        const std::size_t before = sink.Messages().size();
        ASSERT_NO_THROW(s.Send());
        sink.WaitIdle();
        ASSERT_EQ(sink.Messages().size(), before + 1);
        const std::string data = sink.Messages().back().data;
        for (std::size_t b = 0; b < data.size();) {
            const std::size_t e = data.find("\r\n", b);
            ASSERT_NE(e, std::string::npos);
            EXPECT_LE(e - b, 998u) << data.substr(b, 80);
            b = e + 2;
        }
        EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
            << "a byte beyond ASCII went out as it stands";

        std::string text = c.text;
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at, 1);
        // The line end before a part's boundary belongs to the boundary.
        if (text.back() == '\n')
            text.pop_back();
        auto parsed = AsAStandardParserReadsIt(folder, data);
        ASSERT_FALSE(parsed.empty()) << "the parser did not read it";
        EXPECT_EQ(parsed["subject"], Hex(c.subject));
        EXPECT_EQ(parsed["display"], Hex(c.display));
        EXPECT_EQ(parsed["address"], Hex("distributions@county.example"));
        EXPECT_EQ(parsed["filename"], Hex(c.attachmentName));
        EXPECT_EQ(parsed["text"], Hex(text));
        EXPECT_EQ(parsed["attachment"], Hex(bytes));
        EXPECT_EQ(parsed["defects"], "") << "the parser found the message at fault";
    }
}
