#pragma once
// A loopback SMTP server for tests: one thread, one listening socket on
// 127.0.0.1, enough of the protocol for one client at a time (EHLO, STARTTLS,
// AUTH PLAIN, MAIL, RCPT, DATA, RSET, QUIT), every message recorded. It can be
// told to refuse the sign-on or the recipient, to refuse, hang up on or fall
// silent at any one step of a conversation, or to answer slowly. With TLS it
// speaks it as a real server does (STARTTLS, or from the first byte) with a
// certificate it makes for itself, which a client trusts only when told to.
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_smtp {

// How a server ends a conversation it does not finish.
enum class SinkEnd {
    Close,       // hangs up
    Reset,       // resets the connection (RST), as a crashed server or a firewall does
    Silence,     // reads on and answers nothing
    StopReading, // reads nothing more and answers nothing; reads again after a while, to see what came
    TalkOn,      // continues its reply without end ("250-..."), never finishing it
    Flood,       // the same as fast as the client takes it
    EndlessLine, // a reply line that never ends, as fast as the client takes it
    ManyLines,   // a reply of 1000 lines, then its last
    Trickle,     // a reply line that never ends, a byte every 20 ms
};

enum class SinkTls {
    None,     // plain SMTP, no STARTTLS offered
    StartTls, // STARTTLS offered; AUTH offered only once the connection is encrypted
    Implicit, // TLS from the first byte
};

struct ReceivedMessage {
    std::string from, auth; // auth: the decoded "\0user\0password" of AUTH PLAIN
    bool encrypted = false; // the message came over TLS
    std::vector<std::string> recipients;
    std::string data;       // as sent, dot-stuffing undone, without the final "."
};

inline std::string DecodeBase64(const std::string &in)
{
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -8;
    for (char c : in) {
        auto p = chars.find(c);
        if (p == std::string::npos)
            continue;
        val = (val << 6) + int(p);
        bits += 6;
        if (bits >= 0) {
            out += char((val >> bits) & 0xFF);
            bits -= 8;
        }
    }
    return out;
}

class SmtpSink {
public:
    explicit SmtpSink(SinkTls tls = SinkTls::None) : tls_(tls)
    {
        // A client that hangs up in the middle of a TLS record must not end the
        // test: the sink's writes to it fail instead.
        std::signal(SIGPIPE, SIG_IGN);
        if (tls_ != SinkTls::None)
            MakeCertificate();
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Segments of an Ethernet link rather than loopback's 64 kB, so that a
        // slowly read conversation flows steadily instead of in bursts.
        int segment = 1460;
        ::setsockopt(listen_, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(listen_, 4);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~SmtpSink()
    {
        stop_ = true;
        thread_.join();
        ::close(listen_);
        if (ctx_)
            SSL_CTX_free(ctx_);
        if (!certFile_.empty())
            std::filesystem::remove(certFile_);
    }
    // The PEM file of the sink's own certificate, for a client that is to trust it.
    const std::string &CertificateFile() const { return certFile_; }
    // How many AUTH commands came before the connection was encrypted.
    int PlainAuths() const { return plainAuths_; }
    int port() const { return port_; }
    void RefuseAuth(bool v) { refuseAuth_ = v; }
    void RefuseRecipient(bool v) { refuseRecipient_ = v; }
    void RequireAuth(bool v) { requireAuth_ = v; }
    // The mechanisms the greeting offers ("PLAIN" unless told), of which the sink
    // takes PLAIN and CRAM-MD5 (any answer to its challenge signs on).
    void OfferAuth(const std::string &mechanisms) { offered_ = mechanisms; }

    // The steps of a conversation up to the message taken: the greeting, each
    // command and the end of the message's data. From step n (1-based) of the
    // next conversations on, every step but QUIT is refused for good, or step n
    // is met by hanging up unanswered; 0 refuses none. The count starts again
    // with each conversation.
    void RefuseStep(int n, bool hangUp = false)
    {
        refuseStep_ = n;
        hangUp_ = hangUp;
        silent_ = false;
        talkMs_ = 0;
        reset_ = false;
        stopReading_ = false;
        stepRefused_ = false;
        flood_ = SinkEnd::Silence;
    }
    // The greeting as these bytes, in place of "220 sink ESMTP\r\n"; then the
    // sink waits for the client to go.
    void GreetWith(const std::string &bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        greeting_ = bytes;
    }
    // After its "220" to STARTTLS the sink writes these bytes in clear text, as
    // something between the client and the server would, before the handshake.
    void InjectAfterStartTls(const std::string &bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        injected_ = bytes;
    }
    // From step n on the sink reads on and answers nothing, as a server that
    // hangs does, until the client gives up.
    void FallSilentAt(int n)
    {
        RefuseStep(n);
        silent_ = true;
    }
    // From step n on the sink answers with a line that continues its reply
    // ("250-...") every `milliseconds`, never the line that ends it, as a server
    // that keeps talking without saying anything, until the client goes.
    void TalkOnAt(int n, int milliseconds)
    {
        RefuseStep(n);
        silent_ = true;
        talkMs_ = milliseconds;
    }
    // From step n on the conversation ends as told (`TalkOn` every 300 ms;
    // `StopReading` reads again after `stopMs`, until the client goes).
    void EndAt(int n, SinkEnd how, int stopMs = 3000)
    {
        RefuseStep(n, how == SinkEnd::Close);
        flood_ = how;
        silent_ = how != SinkEnd::Close && how != SinkEnd::Reset && how != SinkEnd::StopReading;
        talkMs_ = how == SinkEnd::TalkOn ? 300 : 0;
        reset_ = how == SinkEnd::Reset;
        stopReading_ = how == SinkEnd::StopReading;
        stopMs_ = stopMs;
    }
    // Once this many bytes of the message's text are read, the conversation
    // ends as told; 0 reads it all.
    void EndInText(std::size_t bytes, SinkEnd how, int stopMs = 3000)
    {
        endInText_ = bytes;
        textEnd_ = how;
        stopMs_ = stopMs;
    }
    // Once this many bytes of the message's text are read, the sink says the
    // message is too large (552) and hangs up, as a server that checks its
    // size as it reads; 0 reads it all.
    void RefuseInText(std::size_t bytes) { refuseInText_ = bytes; }
    // Whether the message's final "." reached the sink: read, seen waiting to be
    // read when it ended, or read once it read again.
    bool SawFinalDot() const { return sawDot_; }
    // Each connection's receive buffer this small (bytes), so that the client's
    // system holds what the sink has not read; 0: the system's own.
    void ReceiveBuffer(int bytes) { receiveBuffer_ = bytes; }
    // Once this many bytes of the message's text are read, the sink hangs up in
    // the middle of it; 0 reads it all.
    void HangUpInData(std::size_t bytes) { hangUpInData_ = bytes; }
    // The message taken and answered 250, the sink hangs up without its goodbye.
    void HangUpAfterTaken(bool v) { hangUpAfterTaken_ = v; }
    // The same, resetting the connection.
    void ResetAfterTaken(bool v) { resetAfterTaken_ = v; }
    // A message of more bytes than this is refused as too large (552).
    void LimitSize(std::size_t bytes) { sizeLimit_ = bytes; }
    // Every answer goes out this many milliseconds late.
    void AnswerLate(int milliseconds) { lateMs_ = milliseconds; }
    // The next conversations are read at about this many bytes a second through a
    // receive buffer of a few kilobytes, as over a slow link: what the client
    // has handed to its system waits there, unacknowledged, until the sink reads
    // it. 0 reads as fast as it comes.
    void ReadAt(int bytesPerSecond) { readRate_ = bytesPerSecond; }
    // From this many bytes of the message's text on, the sink reads nothing
    // for `milliseconds`, as a server that hangs in the middle of a message,
    // then reads what is left to its end and answers nothing; 0 reads it all.
    void StallAfter(std::size_t bytes, int milliseconds)
    {
        stallAfter_ = bytes;
        stallMs_ = milliseconds;
    }
    // At step n of the next conversations (as RefuseStep counts them) the sink
    // says `line` as well, out of turn: in the same write as its first answer to
    // the step, after that answer or before it; 0 says none.
    void SayOutOfTurnAt(int n, const std::string &line, bool beforeTheAnswer)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        strayStep_ = n;
        stray_ = line;
        strayBefore_ = beforeTheAnswer;
    }
    // QUIT is answered this many milliseconds late, unless the client has gone
    // by then; also in silence.
    void HoldGoodbye(int milliseconds) { goodbyeMs_ = milliseconds; }
    // Of the goodbyes held, how many the client stayed for.
    int GoodbyesWaitedFor() const { return goodbyesWaitedFor_; }
    int GoodbyesHeld() const { return goodbyesHeld_; }
    bool StepRefused() const { return stepRefused_; }
    int StepsSeen() const { return steps_; }
    // Until no conversation is under way or waiting to be taken (at most 5 s):
    // once the client is done, what the sink saw is final.
    void WaitIdle()
    {
        for (int i = 0; i < 1000; ++i) {
            pollfd p{listen_, POLLIN, 0};
            if (!serving_ && ::poll(&p, 1, 0) == 0)
                return;
            ::usleep(5000);
        }
    }

    std::vector<ReceivedMessage> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    // Every byte the clients sent, for checks that something never went over the wire.
    std::string Transcript()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return transcript_;
    }

private:
    void Run()
    {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            serving_ = true;
            int c = ::accept(listen_, nullptr, nullptr);
            if (c >= 0) {
                if (receiveBuffer_ > 0) {
                    int small = receiveBuffer_;
                    ::setsockopt(c, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
                } else if (readRate_ > 0) {
                    // Small enough that the client's system holds what the
                    // sink has not read, large enough for a steady flow.
                    int small = 8192;
                    ::setsockopt(c, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
                }
                {
                    Conn conn;
                    conn.fd = c;
                    if (tls_ != SinkTls::Implicit || StartTls(conn))
                        Serve(conn);
                }
                ::close(c);
            }
            serving_ = false;
        }
    }
    struct Conn {
        int fd = -1;
        SSL *ssl = nullptr;
        bool abrupt = false; // no goodbye of TLS either: the connection is reset
        ~Conn()
        {
            if (ssl) {
                if (!abrupt)
                    SSL_shutdown(ssl);
                SSL_free(ssl);
            }
        }
    };
    bool StartTls(Conn &c)
    {
        c.ssl = SSL_new(ctx_);
        SSL_set_fd(c.ssl, c.fd);
        if (SSL_accept(c.ssl) != 1) {
            SSL_free(c.ssl);
            c.ssl = nullptr;
            return false;
        }
        return true;
    }
    // One key and certificate for every sink of the process (making a key takes
    // a while), each sink with a file of its own.
    void MakeCertificate()
    {
        static std::once_flag once;
        static EVP_PKEY *key = nullptr;
        static X509 *cert = nullptr;
        std::call_once(once, [] { MakeKeyAndCertificate(key, cert); });
        char pattern[] = "/tmp/quarvel-sink-cert-XXXXXX";
        int fd = ::mkstemp(pattern);
        FILE *out = ::fdopen(fd, "w");
        PEM_write_X509(out, cert);
        std::fclose(out);
        certFile_ = pattern;
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, cert);
        SSL_CTX_use_PrivateKey(ctx_, key);
    }
    static void MakeKeyAndCertificate(EVP_PKEY *&key, X509 *&cert)
    {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME *name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
        for (const char *ext : {"subjectAltName=IP:127.0.0.1,DNS:localhost", "basicConstraints=critical,CA:TRUE"}) {
            std::string text = ext;
            std::size_t eq = text.find('=');
            X509_EXTENSION *e =
                X509V3_EXT_conf(nullptr, &v3, text.substr(0, eq).c_str(), text.substr(eq + 1).c_str());
            X509_add_ext(cert, e, -1);
            X509_EXTENSION_free(e);
        }
        X509_sign(cert, key, EVP_sha256());
    }
    bool ReadLine(Conn &c, std::string &buffer, std::string &line)
    {
        for (;;) {
            auto nl = buffer.find("\r\n");
            if (nl != std::string::npos) {
                line = buffer.substr(0, nl);
                buffer.erase(0, nl + 2);
                return true;
            }
            pollfd p{c.fd, POLLIN, 0};
            if (!(c.ssl && SSL_pending(c.ssl) > 0) && (::poll(&p, 1, 5000) <= 0 || stop_))
                return false;
            char chunk[4096];
            // A slow link: a tenth of a second's worth at a time, every tenth of a second.
            const int rate = readRate_;
            const std::size_t want = rate > 0 ? std::min<std::size_t>(sizeof chunk, std::max(rate / 10, 1)) : sizeof chunk;
            if (rate > 0)
                ::usleep(useconds_t(want) * 1000000 / useconds_t(rate));
            ssize_t n = c.ssl ? SSL_read(c.ssl, chunk, int(want)) : ::recv(c.fd, chunk, want, 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, std::size_t(n));
            std::lock_guard<std::mutex> lock(mutex_);
            transcript_.append(chunk, std::size_t(n));
        }
    }
    void Say(Conn &c, const std::string &s)
    {
        if (lateMs_ > 0)
            ::usleep(useconds_t(lateMs_) * 1000);
        std::string t = s + "\r\n";
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (strayStep_ > 0 && steps_ == strayStep_ && !strayDone_) {
                strayDone_ = true;
                t = strayBefore_ ? stray_ + "\r\n" + t : t + stray_ + "\r\n";
            }
        }
        if (c.ssl)
            SSL_write(c.ssl, t.data(), int(t.size()));
        else
            ::send(c.fd, t.data(), t.size(), MSG_NOSIGNAL);
    }
    // Until the client hangs up (true) or `milliseconds` pass, reading nothing.
    bool ClientGoes(Conn &c, int milliseconds)
    {
        for (int waited = 0; !stop_ && (milliseconds < 0 || waited < milliseconds); waited += 20) {
            pollfd p{c.fd, POLLRDHUP, 0};
            if (::poll(&p, 1, 20) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
                return true;
        }
        return false;
    }
    // QUIT: answered, after the hold if one is set and the client stays for it.
    void Goodbye(Conn &c, bool answer)
    {
        if (goodbyeMs_ > 0) {
            ++goodbyesHeld_;
            if (ClientGoes(c, goodbyeMs_))
                return;
            ++goodbyesWaitedFor_;
        }
        if (answer)
            Say(c, "221 Bye");
    }
    // The connection reset rather than closed once the sink lets it go.
    static void Reset(Conn &c)
    {
        linger l{1, 0};
        ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        c.abrupt = true;
    }
    // Whether the final "." stands in what the sink has not read yet.
    static bool DotIn(const std::string &unread) { return unread.rfind(".\r\n", 0) == 0 || unread.find("\r\n.\r\n") != std::string::npos; }
    void NoteDotWaiting(Conn &c, const std::string &buffer)
    {
        std::string unread = buffer;
        if (!c.ssl) {
            std::string queued(1 << 22, '\0');
            ssize_t n = ::recv(c.fd, queued.data(), queued.size(), MSG_PEEK | MSG_DONTWAIT);
            if (n > 0)
                unread.append(queued.data(), std::size_t(n));
        }
        if (DotIn(unread))
            sawDot_ = true;
    }
    // Stops reading for the while, then reads whatever comes until the client goes.
    void StopReading(Conn &c, std::string &buffer, bool inData)
    {
        ClientGoes(c, stopMs_);
        const int was = talkMs_;
        talkMs_ = 0;
        Silence(c, buffer, inData);
        talkMs_ = was;
    }
    // Whether all of `bytes` went to the client.
    static bool Write(Conn &c, const std::string &bytes)
    {
        return c.ssl ? SSL_write(c.ssl, bytes.data(), int(bytes.size())) == int(bytes.size())
                     : ::send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // A reply past every bound a client may set, until the client goes.
    void Flood(Conn &c, SinkEnd how)
    {
        std::string piece;
        if (how == SinkEnd::ManyLines) {
            for (int i = 0; i < 1000; ++i)
                piece += "250-line " + std::to_string(i) + " of many\r\n";
            Write(c, piece + "250 OK\r\n");
            ClientGoes(c, -1);
            return;
        }
        if (how == SinkEnd::Flood)
            for (int i = 0; i < 300; ++i)
                piece += "250-still working on it\r\n";
        else
            piece = std::string(8192, 'x');
        if (!Write(c, how == SinkEnd::Flood ? piece : how == SinkEnd::Trickle ? "250 " : "250 " + piece))
            return;
        while (!stop_) {
            if (how == SinkEnd::Trickle) {
                if (ClientGoes(c, 20) || !Write(c, "x"))
                    return;
                continue;
            }
            pollfd p{c.fd, POLLOUT | POLLRDHUP, 0};
            if (::poll(&p, 1, 50) > 0) {
                if (p.revents & (POLLRDHUP | POLLHUP | POLLERR))
                    return;
                if ((p.revents & POLLOUT) && !Write(c, piece))
                    return;
            }
        }
    }
    // Continues a reply without end, until the client goes.
    void TalkOn(Conn &c)
    {
        while (!stop_ && !ClientGoes(c, talkMs_))
            Say(c, "250-still working on it");
    }
    // Reads whatever comes and answers nothing, until the client goes; in the
    // message's text, notes its final ".".
    void Silence(Conn &c, std::string &buffer, bool inData = false)
    {
        if (talkMs_ > 0)
            return TalkOn(c);
        if (const SinkEnd how = flood_; how == SinkEnd::Flood || how == SinkEnd::EndlessLine ||
                                         how == SinkEnd::ManyLines || how == SinkEnd::Trickle)
            return Flood(c, how);
        std::string line;
        while (!stop_) {
            if (ReadLine(c, buffer, line)) {
                if (inData && line == ".") {
                    sawDot_ = true;
                    inData = false;
                } else if (!inData && Upper(line.substr(0, 4)) == "QUIT") {
                    Goodbye(c, false);
                    return;
                }
            } else {
                pollfd p{c.fd, POLLIN, 0};
                if (::poll(&p, 1, 0) > 0) {
                    char probe;
                    if (::recv(c.fd, &probe, 1, MSG_PEEK) <= 0)
                        return;
                }
            }
        }
    }
    static std::string Upper(std::string s)
    {
        for (char &ch : s)
            if (ch >= 'a' && ch <= 'z')
                ch = char(ch - 'a' + 'A');
        return s;
    }
    enum class Answer { Go, Refuse, HangUp, Silent, Reset, StopReading };
    // Counts a step until the message is taken; from the refused one on, the
    // conversation is met as told.
    Answer Step(bool &counting, bool &broken)
    {
        if (broken)
            return Answer::Refuse;
        if (!counting)
            return Answer::Go;
        const int n = ++steps_;
        if (n != refuseStep_)
            return Answer::Go;
        stepRefused_ = true;
        counting = false;
        broken = true;
        return silent_         ? Answer::Silent
               : reset_        ? Answer::Reset
               : stopReading_  ? Answer::StopReading
               : hangUp_       ? Answer::HangUp
                               : Answer::Refuse;
    }
    void Serve(Conn &c)
    {
        std::string buffer, line;
        ReceivedMessage m;
        bool authed = false;
        bool counting = true, broken = false;
        steps_ = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            strayDone_ = false;
        }
        switch (Step(counting, broken)) {
        case Answer::HangUp: return;
        case Answer::Reset: return Reset(c);
        case Answer::StopReading: return StopReading(c, buffer, false);
        case Answer::Refuse: Say(c, "554 5.3.2 No service"); return;
        case Answer::Go: break;
        case Answer::Silent: return Silence(c, buffer);
        }
        std::string greeting, injected;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            greeting = greeting_;
            injected = injected_;
        }
        if (!greeting.empty()) {
            Write(c, greeting);
            ClientGoes(c, -1);
            return;
        }
        Say(c, "220 sink ESMTP");
        while (ReadLine(c, buffer, line)) {
            if (Upper(line.substr(0, 4)) == "QUIT" && broken) {
                Goodbye(c, true);
                return;
            }
            if (const Answer a = Step(counting, broken); a != Answer::Go) {
                if (a == Answer::HangUp)
                    return;
                if (a == Answer::Reset)
                    return Reset(c);
                if (a == Answer::StopReading)
                    return StopReading(c, buffer, false);
                if (a == Answer::Silent)
                    return Silence(c, buffer);
                Say(c, "554 5.7.1 Refused");
                continue;
            }
            std::string cmd = Upper(line.substr(0, 4));
            const bool plain = c.ssl == nullptr;
            if (cmd == "EHLO") {
                // As real servers do: no sign-on offered before the connection is encrypted.
                if (tls_ == SinkTls::StartTls && plain)
                    Say(c, "250-sink\r\n250-STARTTLS\r\n250 8BITMIME");
                else
                    Say(c, "250-sink\r\n250-AUTH " + offered_ + "\r\n250 8BITMIME");
            } else if (Upper(line) == "STARTTLS" && tls_ == SinkTls::StartTls && plain) {
                Say(c, "220 2.0.0 Ready to start TLS");
                if (!injected.empty()) {
                    // Apart from the 220, as a separate segment would come.
                    ::usleep(100000);
                    Write(c, injected);
                }
                buffer.clear();
                if (!StartTls(c))
                    return;
            } else if (cmd == "AUTH" && plain && tls_ == SinkTls::StartTls) {
                ++plainAuths_;
                Say(c, "538 5.7.11 Encryption required");
            } else if (cmd == "HELO") {
                Say(c, "250 sink");
            } else if (cmd == "AUTH" && Upper(line).rfind("AUTH CRAM-MD5", 0) == 0) {
                if (plain)
                    ++plainAuths_;
                Say(c, "334 PDEyMzQ1QHNpbms+"); // <12345@sink>
                std::string answer;
                if (!ReadLine(c, buffer, answer))
                    return;
                m.auth = "CRAM-MD5 " + DecodeBase64(answer);
                authed = !refuseAuth_;
                Say(c, refuseAuth_ ? "535 5.7.8 Authentication credentials invalid" : "235 2.7.0 Authentication successful");
            } else if (cmd == "AUTH") {
                if (plain)
                    ++plainAuths_;
                std::string arg = line.size() > 11 ? line.substr(11) : "";
                if (arg.empty()) {
                    Say(c, "334 ");
                    if (!ReadLine(c, buffer, arg))
                        return;
                }
                m.auth = DecodeBase64(arg);
                if (refuseAuth_) {
                    Say(c, "535 5.7.8 Authentication credentials invalid");
                } else {
                    authed = true;
                    Say(c, "235 2.7.0 Authentication successful");
                }
            } else if (cmd == "MAIL") {
                if (requireAuth_ && !authed) {
                    Say(c, "530 5.7.0 Authentication required");
                    continue;
                }
                m.from = line.substr(10);
                Say(c, "250 OK");
            } else if (cmd == "RCPT") {
                if (refuseRecipient_) {
                    Say(c, "550 5.1.1 No such mailbox");
                    continue;
                }
                m.recipients.push_back(line.substr(8));
                Say(c, "250 OK");
            } else if (cmd == "DATA") {
                Say(c, "354 End data with <CR><LF>.<CR><LF>");
                std::string data;
                bool ended = false; // the final "." read
                while (ReadLine(c, buffer, line) && !(ended = line == ".")) {
                    data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
                    if (hangUpInData_ > 0 && data.size() >= hangUpInData_)
                        return;
                    if (refuseInText_ > 0 && data.size() >= refuseInText_) {
                        Say(c, "552 5.3.4 Message size exceeds fixed maximum message size");
                        return;
                    }
                    if (endInText_ > 0 && data.size() >= endInText_) {
                        switch (textEnd_.load()) {
                        case SinkEnd::Close: return NoteDotWaiting(c, buffer);
                        case SinkEnd::Reset: NoteDotWaiting(c, buffer); return Reset(c);
                        case SinkEnd::Silence: return Silence(c, buffer, true);
                        case SinkEnd::StopReading: return StopReading(c, buffer, true);
                        case SinkEnd::TalkOn: NoteDotWaiting(c, buffer); return TalkOn(c);
                        case SinkEnd::Flood:
                        case SinkEnd::EndlessLine:
                        case SinkEnd::ManyLines:
                        case SinkEnd::Trickle: NoteDotWaiting(c, buffer); return Flood(c, textEnd_);
                        }
                    }
                    if (stallAfter_ > 0 && data.size() >= stallAfter_) {
                        // The client's system may still hold bytes for the sink, and sends
                        // its end only after them: read them once the stall is over.
                        if (!ClientGoes(c, stallMs_))
                            Silence(c, buffer);
                        return;
                    }
                }
                // A client that went before the final "." sent no message.
                if (!ended)
                    return;
                m.data = data;
                sawDot_ = true;
                if (const Answer a = Step(counting, broken); a != Answer::Go) {
                    if (a == Answer::HangUp)
                        return;
                    if (a == Answer::Reset)
                        return Reset(c);
                    if (a == Answer::StopReading)
                        return StopReading(c, buffer, false);
                    if (a == Answer::Silent)
                        return Silence(c, buffer);
                    Say(c, "554 5.6.0 Message refused");
                    continue;
                }
                if (sizeLimit_ > 0 && data.size() > sizeLimit_) {
                    Say(c, "552 5.3.4 Message size exceeds fixed maximum message size");
                    continue;
                }
                counting = false;
                m.encrypted = !plain;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    messages_.push_back(m);
                }
                Say(c, "250 OK queued");
                if (resetAfterTaken_)
                    return Reset(c);
                if (hangUpAfterTaken_)
                    return;
            } else if (cmd == "RSET") {
                Say(c, "250 OK");
            } else if (cmd == "QUIT") {
                Goodbye(c, true);
                return;
            } else {
                Say(c, "502 Command not implemented");
            }
        }
    }

    SinkTls tls_;
    SSL_CTX *ctx_ = nullptr;
    std::string certFile_;
    std::atomic<int> plainAuths_{0}, lateMs_{0}, readRate_{0}, goodbyeMs_{0};
    std::atomic<int> goodbyesWaitedFor_{0}, goodbyesHeld_{0};
    std::atomic<std::size_t> stallAfter_{0};
    std::atomic<int> stallMs_{0};
    std::atomic<bool> silent_{false};
    std::atomic<int> talkMs_{0};
    std::atomic<std::size_t> hangUpInData_{0};
    std::atomic<bool> hangUpAfterTaken_{false}, resetAfterTaken_{false};
    std::atomic<bool> reset_{false}, stopReading_{false}, sawDot_{false};
    std::atomic<int> stopMs_{3000}, receiveBuffer_{0};
    std::atomic<std::size_t> endInText_{0}, refuseInText_{0};
    std::atomic<SinkEnd> textEnd_{SinkEnd::Close};
    std::atomic<SinkEnd> flood_{SinkEnd::Silence}; // the way of a silent step that talks
    std::string greeting_, injected_;              // under mutex_
    std::atomic<std::size_t> sizeLimit_{0};
    int listen_ = -1;
    int port_ = 0;
    std::string offered_ = "PLAIN";
    std::atomic<bool> stop_{false};
    std::atomic<bool> refuseAuth_{false}, refuseRecipient_{false}, requireAuth_{false};
    std::atomic<int> refuseStep_{0}, steps_{0};
    int strayStep_ = 0; // under mutex_, with the three below
    std::string stray_;
    bool strayBefore_ = false, strayDone_ = false;
    std::atomic<bool> hangUp_{false}, stepRefused_{false}, serving_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<ReceivedMessage> messages_;
    std::string transcript_;
};

// The decoded body of the MIME part whose headers mention `filename`.
inline std::string AttachmentNamed(const std::string &data, const std::string &filename)
{
    auto at = data.find("filename=\"" + filename + "\"");
    if (at == std::string::npos)
        return {};
    auto body = data.find("\r\n\r\n", at);
    if (body == std::string::npos)
        return {};
    body += 4;
    auto end = data.find("\r\n--", body);
    return DecodeBase64(data.substr(body, end == std::string::npos ? std::string::npos : end - body));
}

inline std::string Header(const std::string &data, const std::string &name)
{
    std::string key = "\r\n" + name + ": ";
    std::string text = "\r\n" + data;
    auto at = text.find(key);
    if (at == std::string::npos)
        return {};
    at += key.size();
    return text.substr(at, text.find("\r\n", at) - at);
}

} // namespace testing_smtp
