#pragma once
// A loopback SMTP server for tests: one thread, one listening socket on
// 127.0.0.1, enough of the protocol for one client at a time (EHLO, AUTH PLAIN,
// MAIL, RCPT, DATA, RSET, QUIT), every message recorded. It can be told to refuse
// the sign-on or the recipient, or any one step of a conversation.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_smtp {

struct ReceivedMessage {
    std::string from, auth; // auth: the decoded "\0user\0password" of AUTH PLAIN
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
    SmtpSink()
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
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
    }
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
        stepRefused_ = false;
    }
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
                Serve(c);
                ::close(c);
            }
            serving_ = false;
        }
    }
    bool ReadLine(int c, std::string &buffer, std::string &line)
    {
        for (;;) {
            auto nl = buffer.find("\r\n");
            if (nl != std::string::npos) {
                line = buffer.substr(0, nl);
                buffer.erase(0, nl + 2);
                return true;
            }
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0 || stop_)
                return false;
            char chunk[4096];
            ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, std::size_t(n));
            std::lock_guard<std::mutex> lock(mutex_);
            transcript_.append(chunk, std::size_t(n));
        }
    }
    static void Say(int c, const std::string &s)
    {
        std::string t = s + "\r\n";
        ::send(c, t.data(), t.size(), MSG_NOSIGNAL);
    }
    static std::string Upper(std::string s)
    {
        for (char &ch : s)
            if (ch >= 'a' && ch <= 'z')
                ch = char(ch - 'a' + 'A');
        return s;
    }
    enum class Answer { Go, Refuse, HangUp };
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
        return hangUp_ ? Answer::HangUp : Answer::Refuse;
    }
    void Serve(int c)
    {
        std::string buffer, line;
        ReceivedMessage m;
        bool authed = false;
        bool counting = true, broken = false;
        steps_ = 0;
        switch (Step(counting, broken)) {
        case Answer::HangUp: return;
        case Answer::Refuse: Say(c, "554 5.3.2 No service"); return;
        case Answer::Go: break;
        }
        Say(c, "220 sink ESMTP");
        while (ReadLine(c, buffer, line)) {
            if (Upper(line.substr(0, 4)) == "QUIT" && broken) {
                Say(c, "221 Bye");
                return;
            }
            if (const Answer a = Step(counting, broken); a != Answer::Go) {
                if (a == Answer::HangUp)
                    return;
                Say(c, "554 5.7.1 Refused");
                continue;
            }
            std::string cmd = Upper(line.substr(0, 4));
            if (cmd == "EHLO") {
                Say(c, "250-sink\r\n250-AUTH " + offered_ + "\r\n250 8BITMIME");
            } else if (cmd == "HELO") {
                Say(c, "250 sink");
            } else if (cmd == "AUTH" && Upper(line).rfind("AUTH CRAM-MD5", 0) == 0) {
                Say(c, "334 PDEyMzQ1QHNpbms+"); // <12345@sink>
                std::string answer;
                if (!ReadLine(c, buffer, answer))
                    return;
                m.auth = "CRAM-MD5 " + DecodeBase64(answer);
                authed = !refuseAuth_;
                Say(c, refuseAuth_ ? "535 5.7.8 Authentication credentials invalid" : "235 2.7.0 Authentication successful");
            } else if (cmd == "AUTH") {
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
                while (ReadLine(c, buffer, line) && line != ".")
                    data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
                m.data = data;
                if (const Answer a = Step(counting, broken); a != Answer::Go) {
                    if (a == Answer::HangUp)
                        return;
                    Say(c, "554 5.6.0 Message refused");
                    continue;
                }
                counting = false;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    messages_.push_back(m);
                }
                Say(c, "250 OK queued");
            } else if (cmd == "RSET") {
                Say(c, "250 OK");
            } else if (cmd == "QUIT") {
                Say(c, "221 Bye");
                return;
            } else {
                Say(c, "502 Command not implemented");
            }
        }
    }

    int listen_ = -1;
    int port_ = 0;
    std::string offered_ = "PLAIN";
    std::atomic<bool> stop_{false};
    std::atomic<bool> refuseAuth_{false}, refuseRecipient_{false}, requireAuth_{false};
    std::atomic<int> refuseStep_{0}, steps_{0};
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
