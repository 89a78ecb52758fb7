#pragma once
// The connection to the mail server: a TCP socket, encrypted by TLS where the
// conversation asks, watched for the server's silence, the whole send's time
// and the collector's Cancel.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace mail::detail {

// What moves on the connection, for the limit on the server's silence: its
// clock starts again whenever the server says something, the system takes
// more of the message from us, or the server acknowledges bytes the system was
// still holding for it. Time the system spends sending what it already has is
// not silence.
struct Watch {
    using Clock = std::chrono::steady_clock;
    Watch(long silence, Clock::duration most, const std::atomic<bool> &cancel)
        : limit(std::chrono::seconds(silence)), most(most), cancel(cancel)
    {
    }

    Clock::duration limit;
    Clock::duration most; // the whole send's time
    const std::atomic<bool> &cancel;
    Clock::time_point started = Clock::now();
    Clock::time_point lastMoved = started;
    int socket = -1;
    long held = 0;          // bytes the system holds unacknowledged, as last seen
    bool gaveUp = false;    // the server was silent for the whole limit
    bool ranOut = false;    // the whole send's time was spent
    bool cancelled = false; // the collector cancelled it

    void Moved() { lastMoved = Clock::now(); }
    // Whether to go on: false once cancelled, out of time or silent too long.
    bool GoOn();
};

// Why the connection could not be made or encrypted.
enum class LinkFault {
    None,
    UnknownName,   // the server's name is not known
    Unreachable,   // nothing takes connections at the port
    CaFileUnusable,// the certificate authority file holds no certificate
    NotTls,        // TLS was asked for and the server answered in clear text
    Certificate,   // the server's certificate is not one to trust
    TlsFailed,     // the encryption could not be agreed for another reason
};

class Link {
public:
    explicit Link(Watch &watch) : watch_(watch) {}
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    // False with `fault` (or the watch, or `hungUp`) saying why.
    bool Connect(const std::string &host, int port);
    // TLS over the connection, the server's certificate checked for `host`
    // against the system's authorities and those of `caFile` (when set).
    bool StartTls(const std::string &host, const std::filesystem::path &caFile);
    bool Encrypted() const { return ssl_ != nullptr; }
    // How this end of the connection names itself to the server: its address
    // as a literal ("[192.0.2.7]"), which needs no name of its own.
    std::string LocalName() const;

    enum class Got { Bytes, Nothing, Ended };
    // What the server sent, appended to `in`: at once (`wait` false: Nothing
    // when it sent none), or waiting until it sends some or the watch stops.
    Got Receive(std::string &in, bool wait);
    // Hands all of `bytes` to the connection; false when it ended first.
    bool Send(std::string_view bytes);
    // One try at handing `bytes` over, not waiting for room: the goodbye.
    void Offer(std::string_view bytes);

    bool hungUp = false; // the server closed or reset the connection
    LinkFault fault = LinkFault::None;
    long certificateProblem = 0; // the check's own code, with LinkFault::Certificate

private:
    bool WaitFor(short events);

    Watch &watch_;
    int fd_ = -1;
    SSL_CTX *ctx_ = nullptr;
    SSL *ssl_ = nullptr;
};

// While it lives, a write to a connection the server has closed fails instead
// of ending the program with SIGPIPE; on this thread only.
class PipeSignalHeld {
public:
    PipeSignalHeld();
    ~PipeSignalHeld();
    PipeSignalHeld(const PipeSignalHeld &) = delete;
    PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;

private:
    bool wasBlocked_ = false;
};

} // namespace mail::detail
