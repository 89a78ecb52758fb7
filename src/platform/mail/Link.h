#pragma once
// The connection to the mail server: a TCP socket, encrypted by TLS where the
// conversation asks, watched for the server's silence, the whole send's time
// and the collector's Cancel.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>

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
    // While no connection is made yet there is nobody to be silent: each
    // address has a bound of its own instead (`silenceCounts` false).
    bool GoOn(bool silenceCounts = true);
};

// One address of the server's name.
struct Address {
    sockaddr_storage bytes{};
    socklen_t size = 0;
    std::string text; // "192.0.2.7", "2001:db8::7"
};
// The addresses of `host` at `port`, in the order to try them; false when the
// name is not known.
using NameLookup = std::function<bool(const std::string &host, int port, std::vector<Address> &found)>;
// How names are looked up from now on (empty: the system's resolver); the one
// before is returned. Tests give one name several addresses on loopback.
NameLookup ReplaceNameLookup(NameLookup lookup);

// An address the link tried and gave up on, and why ("refused it", "gave no
// answer in 60 seconds").
struct Tried {
    std::string address, why;
};

// Why the connection could not be made or encrypted.
enum class LinkFault {
    None,
    UnknownName,   // the server's name is not known
    Unreachable,   // no address of the name took the connection (`tried` says how each failed)
    CaFileUnusable,// the certificate authority file holds no certificate
    CheckNotSetUp, // the check of the certificate against the server's name could not be set up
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

    // A connection to the first address of `host` that takes one, tried as
    // RFC 8305 does: the next address is tried when one refuses, or has not
    // answered within a quarter of a second while it is still waited for; each
    // is given up after the silence limit, all within the whole send's time.
    // Called again after Drop, the addresses not yet tried. False with `fault`
    // (or the watch) saying why.
    bool Connect(const std::string &host, int port);
    bool Connected() const { return fd_ >= 0; }
    // Whether an address of the name is left to try.
    bool MoreAddresses() const { return next_ < addresses_.size(); }
    // Lets go of a connection that ended before the server said anything, for
    // the next address: noted in `tried`.
    void Drop();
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
    std::vector<Tried> tried; // the addresses given up on, in the order they were
    long certificateProblem = 0; // the check's own code, with LinkFault::Certificate

private:
    bool WaitFor(short events);
    bool LookUp(const std::string &host, int port);

    Watch &watch_;
    bool lookedUp_ = false;
    std::vector<Address> addresses_;
    std::size_t next_ = 0;      // the first address not yet tried
    std::string address_;       // the one connected to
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
