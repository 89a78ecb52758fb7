// The link under the conversation: every shape a server's name can have (one
// address, several whose first refuses, never answers or hangs up, none that
// takes a connection), under each security setting; and every step of the
// conversation met by a reply past the standard's bounds, or by bytes that keep
// coming without a line's end. Each ends in a bounded time and memory, sent or
// not as the table says, and a Cancel ends it whatever the server sends.
#include "mail/Link.h"
#include "mail/Mail.h"
#include "SmtpSink.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using testing_smtp::SinkEnd;
using testing_smtp::SinkTls;
using testing_smtp::SmtpSink;

namespace {

enum Outcome { Sent, NotSent, MayHaveArrived };

struct Result {
    Outcome outcome = Sent;
    std::string text;
};

// A server on a loopback address of its own that takes connections and then
// resets them, or says nothing; or one whose queue is full, so that a new
// connection is never answered (its SYN is dropped), as a dead route's.
class Listener {
public:
    enum Way { Reset, Mute, NeverAnswers };
    Listener(const char *address, Way way) : way_(way)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &a.sin_addr);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a), 0) << address;
        ::listen(fd_, 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (way == NeverAnswers) {
            // The queue filled and never taken from.
            for (int i = 0; i < 4; ++i) {
                const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                ::connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
                fillers_.push_back(c);
            }
            ::usleep(50000);
            return;
        }
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0)
                    continue;
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0)
                    continue;
                if (way_ == Reset) {
                    linger l{1, 0};
                    ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                    ::close(c);
                } else {
                    held_.push_back(c);
                }
            }
        });
    }
    ~Listener()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (int c : fillers_)
            ::close(c);
        for (int c : held_)
            ::close(c);
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    Way way_;
    int fd_ = -1, port_ = 0;
    std::vector<int> fillers_, held_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

mail::detail::Address At(const char *text, int port)
{
    mail::detail::Address a;
    if (std::strchr(text, ':')) {
        auto *six = reinterpret_cast<sockaddr_in6 *>(&a.bytes);
        six->sin6_family = AF_INET6;
        six->sin6_port = htons(uint16_t(port));
        ::inet_pton(AF_INET6, text, &six->sin6_addr);
        a.size = sizeof(sockaddr_in6);
    } else {
        auto *four = reinterpret_cast<sockaddr_in *>(&a.bytes);
        four->sin_family = AF_INET;
        four->sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, text, &four->sin_addr);
        a.size = sizeof(sockaddr_in);
    }
    a.text = text;
    return a;
}

// While it lives, `name` has the addresses given (none: an unknown name);
// every other name is the system's.
class Names {
public:
    Names(std::string name, std::optional<std::vector<mail::detail::Address>> addresses)
    {
        was_ = mail::detail::ReplaceNameLookup(
            [name, addresses](const std::string &host, int port, std::vector<mail::detail::Address> &found) {
                if (host != name) {
                    addrinfo hints{};
                    hints.ai_socktype = SOCK_STREAM;
                    addrinfo *list = nullptr;
                    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0)
                        return false;
                    for (const addrinfo *a = list; a; a = a->ai_next) {
                        mail::detail::Address one;
                        std::memcpy(&one.bytes, a->ai_addr, a->ai_addrlen);
                        one.size = a->ai_addrlen;
                        found.push_back(one);
                    }
                    ::freeaddrinfo(list);
                    return true;
                }
                if (!addresses)
                    return false;
                found = *addresses;
                return true;
            });
    }
    ~Names() { mail::detail::ReplaceNameLookup(std::move(was_)); }

private:
    mail::detail::NameLookup was_;
};

long PeakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class MailLinkTest : public ::testing::Test {
protected:
    MailLinkTest()
    {
        folder = fs::temp_directory_path() /
                 ("quarvel-mail-link-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        password = Write("mail.pw", "s3cret-Pass\n");
        zip = Write("a.zip", std::string(3000, 'z'));
    }
    ~MailLinkTest() override { fs::remove_all(folder); }

    fs::path Write(const std::string &name, const std::string &bytes)
    {
        const fs::path p = folder / name;
        std::ofstream(p, std::ios::binary) << bytes;
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
        return p;
    }

    // The settings for `sink` under `security`: with an account unless the
    // connection may stay clear; limits long enough that none ends a point
    // unless the point is about it.
    mail::ServerSettings For(const SmtpSink &sink, SinkTls tls, std::string server = "127.0.0.1") const
    {
        mail::ServerSettings s;
        s.Server = std::move(server);
        s.Port = sink.port();
        s.Sender = "collector@office.example";
        s.CaFile = sink.CertificateFile();
        s.SilenceSeconds = 30;
        s.WholeBaseSeconds = 120;
        if (tls == SinkTls::Implicit)
            s.security = mail::Security::Tls;
        if (tls != SinkTls::None) {
            s.Account = "collector";
            s.PasswordFile = password;
        }
        return s;
    }

    // One send; `during` runs beside it with the session, for a Cancel.
    Result Send(const mail::ServerSettings &settings, std::function<void(mail::Session &)> during = {})
    {
        Result r;
        mail::Session s;
        s.SignOn(settings);
        s.Compose();
        s.SetSubject("County Distribution #05 - District 13-0");
        s.SetNoteText("County Distribution #05 - District 13-0");
        s.SetAttachment(zip, "County-130-05.zip");
        s.SetRecipientAddress("smtp:distributions@county.example");
        std::future<void> beside;
        if (during)
            beside = std::async(std::launch::async, [&] { during(s); });
        try {
            s.Send();
        } catch (const mail::OutcomeUnknown &e) {
            r = {MayHaveArrived, e.what()};
        } catch (const mail::MailError &e) {
            r = {NotSent, e.what()};
        }
        if (beside.valid())
            beside.get();
        return r;
    }

    fs::path folder, password, zip;
};

struct Server {
    const char *name;
    SinkTls tls;
    std::vector<const char *> steps; // as the sink counts them, the final "." last
};
const Server kServers[] = {
    {"clear text", SinkTls::None, {"greeting", "EHLO", "MAIL", "RCPT", "DATA", "final ."}},
    {"STARTTLS with an account",
     SinkTls::StartTls,
     {"greeting", "EHLO", "STARTTLS", "EHLO over TLS", "AUTH", "MAIL", "RCPT", "DATA", "final ."}},
    {"TLS from the first byte with an account", SinkTls::Implicit,
     {"greeting", "EHLO", "AUTH", "MAIL", "RCPT", "DATA", "final ."}},
};

} // namespace

// Every shape of the server's name under every security setting: the first
// address that takes a connection carries the message, whichever failed before
// it and however; none that does is said as no connection, naming each address
// tried and what to check; a server that took the connection and then said
// nothing is that, not a connection never made. The shapes from the link's
// ways an address can fail: refused, no answer, hung up before its greeting,
// of the other family; and the name unknown.
TEST_F(MailLinkTest, EveryAddressShapeOfTheServersNameUnderEverySecuritySetting)
{
    struct Security {
        const char *name;
        SinkTls tls;
        std::optional<mail::Security> setting;
    } securities[] = {
        {"not written", SinkTls::StartTls, std::nullopt},
        {"none", SinkTls::None, mail::Security::None},
        {"starttls", SinkTls::StartTls, mail::Security::StartTls},
        {"tls", SinkTls::Implicit, mail::Security::Tls},
    };
    // 127.0.0.2 and ::1 at the sink's port: nothing listens there.
    Listener neverAnswers("127.0.0.3", Listener::NeverAnswers);
    Listener resets("127.0.0.4", Listener::Reset);
    Listener mute("127.0.0.5", Listener::Mute);
    enum Expect { SentThere, NoConnection, UnknownName, SaidNothing };
    struct Shape {
        const char *name;
        std::vector<std::pair<const char *, int>> before; // addresses before the sink's, each with its port (0: the sink's)
        bool sinkLast;                                    // the sink's own address comes last
        bool known;
        Expect expect;
        std::vector<std::string> said; // parts of what a message not sent says
    } shapes[] = {
        {"one address", {}, true, true, SentThere, {}},
        {"the first refuses", {{"127.0.0.2", 0}}, true, true, SentThere, {}},
        {"the first of the other family refuses", {{"::1", 0}}, true, true, SentThere, {}},
        {"the first never answers", {{"127.0.0.3", neverAnswers.port()}}, true, true, SentThere, {}},
        {"the first hangs up before its greeting", {{"127.0.0.4", resets.port()}}, true, true, SentThere, {}},
        {"three, the first two failing", {{"127.0.0.3", neverAnswers.port()}, {"127.0.0.2", 0}}, true, true,
         SentThere, {}},
        {"none takes a connection",
         {{"127.0.0.2", 0}, {"127.0.0.3", neverAnswers.port()}},
         false,
         true,
         NoConnection,
         {"no connection could be made to localhost at port ", "127.0.0.2 refused the connection",
          "127.0.0.3 gave no answer in 2 seconds", "Check the server's name and its port in the mail settings, and "
                                                   "this machine's network."}},
        {"the name is not known", {}, false, false, UnknownName, {"no such name is known here"}},
        {"the first takes the connection and says nothing", {{"127.0.0.5", mute.port()}}, true, true, SaidNothing,
         {"said nothing at port"}},
    };
    for (const Security &security : securities) {
        for (const Shape &shape : shapes) {
            SCOPED_TRACE(std::string("security ") + security.name + ", " + shape.name);
            SmtpSink sink(security.tls);
            if (security.tls != SinkTls::None)
                sink.RequireAuth(true);
            std::vector<mail::detail::Address> addresses;
            for (const auto &[address, port] : shape.before)
                addresses.push_back(At(address, port ? port : sink.port()));
            if (shape.sinkLast)
                addresses.push_back(At("127.0.0.1", sink.port()));
            Names names("localhost", shape.known ? std::optional(addresses) : std::nullopt);
            mail::ServerSettings settings = For(sink, security.tls, "localhost");
            settings.security = security.setting;
            settings.SilenceSeconds = 2;
            const Result r = Send(settings);
            sink.WaitIdle();
            EXPECT_EQ(r.outcome, shape.expect == SentThere ? Sent : NotSent) << r.text;
            EXPECT_EQ(sink.Messages().size(), shape.expect == SentThere ? 1u : 0u);
            for (const std::string &part : shape.said)
                EXPECT_NE(r.text.find(part), std::string::npos) << part << " in " << r.text;
            if (shape.expect != SaidNothing) {
                EXPECT_EQ(r.text.find("said nothing"), std::string::npos) << r.text;
            }
        }
    }
}

// At every step of the conversation, a reply past the standard's bounds (one
// that never ends, one line that never ends, a reply of 1000 lines) ends the
// conversation as out of turn with nothing more read: not sent before the
// final ".", may have arrived after it, never "sent" and never a failure of
// memory, within a memory the bounds set.
TEST_F(MailLinkTest, AReplyPastItsBoundsAtAnyStepEndsTheConversationWithNothingMoreRead)
{
    const SinkEnd ways[] = {SinkEnd::Flood, SinkEnd::EndlessLine, SinkEnd::ManyLines};
    const char *wayNames[] = {"a reply without end", "a line without end", "a reply of 1000 lines"};
    const long before = PeakKilobytes();
    for (const Server &server : kServers) {
        const int end = int(server.steps.size());
        for (int step = 1; step <= end; ++step) {
            for (std::size_t w = 0; w < std::size(ways); ++w) {
                SCOPED_TRACE(std::string(server.name) + ", " + server.steps[step - 1] + ", " + wayNames[w]);
                SmtpSink sink(server.tls);
                if (server.tls != SinkTls::None)
                    sink.RequireAuth(true);
                sink.EndAt(step, ways[w]);
                const Result r = Send(For(sink, server.tls));
                sink.WaitIdle();
                EXPECT_TRUE(sink.StepRefused());
                EXPECT_EQ(r.outcome, step == end ? MayHaveArrived : NotSent) << r.text;
                // Ended by the bound, not by a limit of time.
                EXPECT_NE(r.text.find("the program read no more of it"), std::string::npos) << r.text;
                EXPECT_EQ(r.text.find("bad_alloc"), std::string::npos) << r.text;
                // The sink keeps a message only once it answered its final ".".
                EXPECT_TRUE(sink.Messages().empty());
                if (server.tls != SinkTls::None && step < end - 3) {
                    EXPECT_EQ(sink.Transcript().find("MAIL FROM"), std::string::npos);
                }
            }
        }
    }
    // A reply is read to its bounds, some 64 kB, not to what the server sends.
    EXPECT_LT(PeakKilobytes() - before, 100 * 1024);
}

// Bytes that keep coming without a line's end (a byte every 20 ms, so that the
// line's bound lies 20 s away): the Cancel ends the send at any step, and the
// silence limit runs on, for no line is said. After the final "." both are
// "may have arrived".
TEST_F(MailLinkTest, WhileBytesKeepComingCancelAndTheSilenceLimitEndTheSend)
{
    for (const Server &server : kServers) {
        const int end = int(server.steps.size());
        for (int step : {1, 2, end - 1, end}) {
            for (bool cancel : {true, false}) {
                SCOPED_TRACE(std::string(server.name) + ", " + server.steps[step - 1] +
                             (cancel ? ", cancelled" : ", the silence limit"));
                SmtpSink sink(server.tls);
                if (server.tls != SinkTls::None)
                    sink.RequireAuth(true);
                sink.EndAt(step, SinkEnd::Trickle);
                mail::ServerSettings settings = For(sink, server.tls);
                settings.SilenceSeconds = cancel ? 60 : 1;
                const Result r = Send(settings, [&](mail::Session &s) {
                    if (!cancel)
                        return;
                    while (!sink.StepRefused())
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // bytes are coming by now
                    s.Cancel();
                });
                sink.WaitIdle();
                EXPECT_EQ(r.outcome, step == end ? MayHaveArrived : NotSent) << r.text;
                EXPECT_EQ(r.text.find("the program read no more of it"), std::string::npos) << r.text;
                if (cancel) {
                    EXPECT_NE(r.text.find("cancelled"), std::string::npos) << r.text;
                }
            }
        }
    }
}

// The link's own words: a greeting ended by a carriage return alone is no
// silence; bytes put in after STARTTLS's 220 are said as that, not as a
// setting to change; a name the certificate's check cannot be set up for
// ends the send before a byte of the conversation goes to the server. Of the
// check's set-up only the name sent with the handshake can fail for a name
// the settings can hold (at most 255 octets); the other steps fail only when
// the library cannot allocate, which no server can bring about.
TEST_F(MailLinkTest, WhatTheLinkMetIsSaidAsItWas)
{
    {
        SCOPED_TRACE("a greeting ended by CR alone");
        SmtpSink sink;
        sink.GreetWith("220 sink ESMTP\r");
        mail::ServerSettings settings = For(sink, SinkTls::None);
        settings.SilenceSeconds = 1;
        const Result r = Send(settings);
        EXPECT_EQ(r.outcome, NotSent);
        EXPECT_NE(r.text.find("began its greeting (\"220 sink ESMTP?\") and ended its line with a carriage return "
                              "alone"),
                  std::string::npos)
            << r.text;
        EXPECT_EQ(r.text.find("said nothing"), std::string::npos) << r.text;
    }
    {
        SCOPED_TRACE("bytes put in after STARTTLS");
        SmtpSink sink(SinkTls::StartTls);
        sink.RequireAuth(true);
        sink.InjectAfterStartTls("250-sink\r\n250 AUTH PLAIN\r\n");
        const Result r = Send(For(sink, SinkTls::StartTls));
        sink.WaitIdle();
        EXPECT_EQ(r.outcome, NotSent) << r.text;
        EXPECT_EQ(r.text.find("security=tls"), std::string::npos) << r.text;
        // Read with the 220, they are out of turn; after it, where the encryption was to begin.
        EXPECT_TRUE(r.text.find("sent bytes in clear text where the encryption was to begin") != std::string::npos ||
                    r.text.find("out of turn") != std::string::npos)
            << r.text;
        EXPECT_EQ(sink.Transcript().find("AUTH"), std::string::npos);
        EXPECT_TRUE(sink.Messages().empty());
    }
    for (SinkTls tls : {SinkTls::StartTls, SinkTls::Implicit}) {
        SCOPED_TRACE(tls == SinkTls::Implicit ? "no check for the name, TLS at once" : "no check for the name, STARTTLS");
        SmtpSink sink(tls);
        const std::string name = std::string(300, 'a') + ".example";
        Names names(name, std::vector{At("127.0.0.1", sink.port())});
        const Result r = Send(For(sink, tls, name));
        sink.WaitIdle();
        EXPECT_EQ(r.outcome, NotSent) << r.text;
        EXPECT_NE(r.text.find("could not be set up for that name"), std::string::npos) << r.text;
        EXPECT_EQ(sink.Transcript().find("AUTH"), std::string::npos);
        EXPECT_EQ(sink.Transcript().find("MAIL"), std::string::npos);
    }
}
