/*
 * Carries bytes between the program and a mail server over TCP, in clear or under TLS, waiting in
 * slices of at most 200 ms so that the watch can end a send between them. Connect looks the name
 * up once and tries the addresses staggered; after Drop, another Connect goes on from the next
 * address. StartTls wraps the connected socket, and from then on Receive, Send and Offer go
 * through TLS. How things ended is left in hungUp, in fault and in the watch's own flags.
 */
#include "Link.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <csignal>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mail::detail {

// Tells whether the send may go on. The three flags latch: once one is set, each later call
// returns false. Only one is set per call, a cancel before the whole time, and that before
// silence. Callers pass false for silenceCounts while there is no connection whose silence could
// be measured.
bool Watch::GoOn(bool silenceCounts)
{
    if (gaveUp || ranOut || cancelled)
        return false;
    // Unacknowledged bytes in the system's send queue.
    int n = 0;
    const long nowHeld = socket >= 0 && ::ioctl(socket, SIOCOUTQ, &n) == 0 ? n : 0;
    // A shrinking queue means the server acknowledged bytes, which counts as life although nothing
    // was read or written: held 5000 and now 3000 restarts the silence. A growing queue does not.
    if (nowHeld < held)
        Moved();
    held = nowHeld;
    const auto now = Clock::now();
    if (cancel)
        cancelled = true;
    else if (now - started >= most)
        ranOut = true;
    else if (silenceCounts && now - lastMoved >= limit)
        gaveUp = true;
    return !(cancelled || ranOut || gaveUp);
}

namespace {

std::mutex lookupMutex;
// The lock is held just to copy or swap this, not while a lookup runs.
NameLookup replacedLookup; // under lookupMutex

std::string AddressText(const sockaddr *a)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (a->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(a)->sin_addr, text, sizeof text);
    else if (a->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(a)->sin6_addr, text, sizeof text);
    return text;
}

bool SystemLookup(const std::string &host, int port, std::vector<Address> &found)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // One socket type asked for, or the resolver would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0 || !list)
        return false;
    for (const addrinfo *a = list; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        Address address;
        std::memcpy(&address.bytes, a->ai_addr, a->ai_addrlen);
        address.size = a->ai_addrlen;
        address.text = AddressText(a->ai_addr);
        found.push_back(std::move(address));
    }
    ::freeaddrinfo(list);
    // Also false when each address was skipped as too large for the storage.
    return !found.empty();
}

// The order RFC 8305 tries them in: the resolver's first, then the families
// taking turns, so that a family whose route drops everything costs one wait.
std::vector<Address> Interleaved(std::vector<Address> found)
{
    if (found.empty())
        return found;
    // The resolver's first address decides which family leads. With A1 A2 A3 of one family and B1
    // of the other, the result is A1 B1 A2 A3: the longer list simply runs on.
    const sa_family_t first = found.front().bytes.ss_family;
    std::vector<Address> one, other, out;
    for (Address &a : found)
        (a.bytes.ss_family == first ? one : other).push_back(std::move(a));
    for (std::size_t i = 0; i < std::max(one.size(), other.size()); ++i) {
        if (i < one.size())
            out.push_back(std::move(one[i]));
        if (i < other.size())
            out.push_back(std::move(other[i]));
    }
    return out;
}

// The server's addresses, looked up beside this thread so that a name server
// that takes its time cannot hold up a Cancel: what it finds after the send
// gave up is let go by the lookup itself.
struct Lookup {
    // Guards the fields below, which the lookup's thread writes and the waiting thread reads.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool known = false;
    std::vector<Address> found;
};

std::shared_ptr<Lookup> StartLookup(const std::string &host, int port)
{
    // Shared by the waiting thread and the lookup's own, so it lives until the later of them lets
    // go.
    auto lookup = std::make_shared<Lookup>();
    NameLookup how;
    {
        std::lock_guard<std::mutex> lock(lookupMutex);
        how = replacedLookup;
    }
    // Everything is captured by value, since the thread is detached and may outlast the caller and
    // its strings.
    std::thread([lookup, host, port, how] {
        std::vector<Address> found;
        const bool known = how ? how(host, port, found) : SystemLookup(host, port, found);
        std::lock_guard<std::mutex> lock(lookup->mutex);
        // A lookup that succeeds with no addresses counts as an unknown name.
        lookup->known = known && !found.empty();
        lookup->found = std::move(found);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    return lookup;
}

// How a connection that was not made failed, as the collector is told.
std::string RefusedWhy(int error)
{
    static const std::pair<int, const char *> words[] = {
        {ECONNREFUSED, "refused the connection"},
        {ECONNRESET, "reset the connection"},
        {ENETUNREACH, "is on a network this machine cannot reach"},
        {EHOSTUNREACH, "could not be reached"},
        {ETIMEDOUT, "gave no answer"},
        {EADDRNOTAVAIL, "is no address this machine can connect to"},
        {EAFNOSUPPORT, "is of a kind of address this machine does not use"},
    };
    for (const auto &[code, said] : words)
        if (code == error)
            return said;
    return std::string("could not be connected to (") + std::strerror(error) + ")";
}

// The reasons of a handshake that met a server speaking no TLS at all.
constexpr int kNotTlsReasons[] = {SSL_R_WRONG_VERSION_NUMBER, SSL_R_PACKET_LENGTH_TOO_LONG, SSL_R_UNKNOWN_PROTOCOL,
                                  SSL_R_RECORD_LENGTH_MISMATCH};

// Tells an address from a name, as the certificate is checked differently for each. The buffer has
// the size of the larger, IPv6 form.
bool IpAddress(const std::string &host)
{
    unsigned char address[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

} // namespace

Link::~Link()
{
    // Cut, not closed in turn: a goodbye of TLS would wait for the server's.
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
    // The SSL object goes before its context, and the descriptor last: SSL_set_fd does not make
    // SSL_free close it.
    if (ssl_)
        SSL_free(ssl_);
    if (ctx_)
        SSL_CTX_free(ctx_);
    if (fd_ >= 0)
        ::close(fd_);
}

// Waits up to 200 ms, then asks the watch. True means only "try again", not that the socket is
// ready: a timeout or an interrupted poll returns it as well, so callers loop.
bool Link::WaitFor(short events)
{
    pollfd p{fd_, events, 0};
    if (::poll(&p, 1, 200) < 0 && errno != EINTR) {
        hungUp = true;
        return false;
    }
    return watch_.GoOn();
}

// Hands back the lookup it replaces, so a caller can put that one in place again.
NameLookup ReplaceNameLookup(NameLookup lookup)
{
    std::lock_guard<std::mutex> lock(lookupMutex);
    return std::exchange(replacedLookup, std::move(lookup));
}

bool Link::LookUp(const std::string &host, int port)
{
    const std::shared_ptr<Lookup> lookup = StartLookup(host, port);
    std::unique_lock<std::mutex> lock(lookup->mutex);
    // The wait gives up the lock while it sleeps, so the lookup's thread can store its result.
    // When the watch ends the wait, that thread runs on with its own share of the state.
    while (!lookup->done.wait_for(lock, std::chrono::milliseconds(200), [&] { return lookup->finished; }))
        if (!watch_.GoOn(false))
            return false;
    // Set for an unknown name too, so a finished lookup is not repeated.
    lookedUp_ = true;
    if (!lookup->known) {
        fault = LinkFault::UnknownName;
        return false;
    }
    addresses_ = Interleaved(std::move(lookup->found));
    return true;
}

// Starts one address, and another beside it whenever 250 ms pass without an outcome; the first to
// connect wins and the rest are closed. With two silent addresses the first starts at 0 ms and the
// second at about 250 ms. next_ outlives the call, so a later Connect does not begin again at the
// first address.
bool Link::Connect(const std::string &host, int port)
{
    if (!lookedUp_ && !LookUp(host, port))
        return false;
    using Clock = Watch::Clock;
    // RFC 8305's delay before the next address is tried beside one still waited for.
    constexpr auto kNextAfter = std::chrono::milliseconds(250);
    struct Attempt {
        int fd;
        std::size_t index;
        Clock::time_point began;
    };
    std::vector<Attempt> trying;
    const auto letGo = [&] {
        for (const Attempt &a : trying)
            ::close(a.fd);
        trying.clear();
    };
    const auto failed = [&](std::size_t index, std::string why) {
        tried.push_back({addresses_[index].text, std::move(why)});
    };
    Clock::time_point nextAt = Clock::now();
    for (;;) {
        Clock::time_point now = Clock::now();
        // With nothing pending there is nothing to wait beside, so the next address starts without
        // the delay.
        if (next_ < addresses_.size() && (trying.empty() || now >= nextAt)) {
            const Address &a = addresses_[next_];
            const std::size_t index = next_++;
            // Non-blocking, so that connect returns at once and several attempts can be polled
            // together.
            const int fd = ::socket(a.bytes.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                failed(index, RefusedWhy(errno));
                continue;
            }
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&a.bytes), a.size) == 0) {
                // Connected at once; the poll below reports it writable, and it is taken by the
                // same path as the others.
                trying.push_back({fd, index, now});
            } else if (errno == EINPROGRESS) {
                trying.push_back({fd, index, now});
                nextAt = now + kNextAfter;
                continue;
            } else {
                failed(index, RefusedWhy(errno));
                ::close(fd);
                continue;
            }
        }
        // Reached with nothing pending only when the addresses are used up, as otherwise another
        // would just have been started.
        if (trying.empty()) {
            fault = LinkFault::Unreachable;
            return false;
        }
        std::vector<pollfd> polled;
        for (const Attempt &a : trying)
            polled.push_back({a.fd, POLLOUT, 0});
        int wait = 200;
        // Sleeps no longer than until the next address is due: 80 ms before it the wait is 80, and
        // past it 0.
        if (next_ < addresses_.size())
            wait = int(std::clamp<long>(
                long(std::chrono::duration_cast<std::chrono::milliseconds>(nextAt - now).count()), 0, 200));
        ::poll(polled.data(), polled.size(), wait);
        now = Clock::now();
        // Backwards, so that erasing entry i leaves the lower entries of trying in step with
        // polled.
        for (std::size_t i = polled.size(); i-- > 0;) {
            const Attempt a = trying[i];
            std::string why;
            if (polled[i].revents != 0) {
                // An event says only that the attempt is over; SO_ERROR says how, and 0 means
                // connected.
                int error = 0;
                socklen_t len = sizeof error;
                if (::getsockopt(a.fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
                    error = errno;
                if (error == 0) {
                    // Taken out before letGo, which closes each descriptor still in the list.
                    trying.erase(trying.begin() + std::ptrdiff_t(i));
                    letGo();
                    // What was still being tried is tried again should this one hang up unheard.
                    next_ = a.index + 1;
                    fd_ = a.fd;
                    address_ = addresses_[a.index].text;
                    watch_.socket = a.fd;
                    watch_.Moved();
                    return true;
                }
                why = RefusedWhy(error);
            } else if (now - a.began >= watch_.limit) {
                why = "gave no answer in " +
                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(watch_.limit).count()) +
                      " seconds";
            } else {
                continue;
            }
            failed(a.index, why);
            ::close(a.fd);
            trying.erase(trying.begin() + std::ptrdiff_t(i));
            nextAt = now; // the next at once
        }
        // Silence does not count here, as each attempt is held to the limit by its own start time
        // above.
        if (!watch_.GoOn(false)) {
            letGo();
            return false;
        }
    }
}

// Gives up the current connection and puts the link back as it was before it, except that
// addresses_ and next_ stay, so that Connect can go on to the next address. Without a connection
// it does nothing.
void Link::Drop()
{
    if (fd_ < 0)
        return;
    tried.push_back({address_, "hung up before it said anything"});
    ::shutdown(fd_, SHUT_RDWR);
    if (ssl_)
        SSL_free(ssl_);
    ssl_ = nullptr;
    ::close(fd_);
    fd_ = -1;
    watch_.socket = -1;
    // Otherwise the next socket's empty queue would look like bytes acknowledged.
    watch_.held = 0;
    hungUp = false;
    fault = LinkFault::None;
}

bool Link::StartTls(const std::string &host, const std::filesystem::path &caFile)
{
    // Left from an earlier address: Drop frees the SSL object but not the context.
    if (ctx_)
        SSL_CTX_free(ctx_);
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (!ctx_) {
        fault = LinkFault::TlsFailed;
        return false;
    }
    ERR_clear_error();
    // Each step of the check's set-up must hold: one that did not would let a
    // certificate through unchecked, or for another name.
    if (SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION) != 1 || SSL_CTX_set_default_verify_paths(ctx_) != 1) {
        ERR_clear_error();
        fault = LinkFault::CheckNotSetUp;
        return false;
    }
    // The file's certificates are added to the system's own, and an empty path leaves those alone.
    if (!caFile.empty() && SSL_CTX_load_verify_locations(ctx_, caFile.c_str(), nullptr) != 1) {
        ERR_clear_error();
        fault = LinkFault::CaFileUnusable;
        return false;
    }
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    // Partial writes let Send count progress piece by piece; the moving buffer lets a repeated
    // write pass another pointer to the same bytes.
    SSL_CTX_set_mode(ctx_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    ssl_ = SSL_new(ctx_);
    if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) {
        fault = LinkFault::TlsFailed;
        return false;
    }
    // The certificate must be made out to the server as the settings name it.
    X509_VERIFY_PARAM *check = SSL_get0_param(ssl_);
    // An address is matched against the certificate's IP entries. A name is matched as a host and
    // also sent in the handshake, which lets a server with several certificates choose; that
    // extension carries names, not addresses.
    const bool setUp =
        check && SSL_get_verify_mode(ssl_) == SSL_VERIFY_PEER &&
        (IpAddress(host) ? X509_VERIFY_PARAM_set1_ip_asc(check, host.c_str()) == 1
                         : SSL_set1_host(ssl_, host.c_str()) == 1 &&
                               SSL_set_tlsext_host_name(ssl_, const_cast<char *>(host.c_str())) == 1);
    if (!setUp) {
        ERR_clear_error();
        fault = LinkFault::CheckNotSetUp;
        return false;
    }
    // The handshake's bytes are the server's and ours: they are no silence.
    BIO *wire = SSL_get_rbio(ssl_);
    uint64_t moved = BIO_number_read(wire) + BIO_number_written(wire);
    for (;;) {
        ERR_clear_error();
        const int r = SSL_connect(ssl_);
        // Compared with the last turn's sum, so a slow handshake whose bytes still trickle is not
        // taken for silence.
        if (const uint64_t now = BIO_number_read(wire) + BIO_number_written(wire); now != moved) {
            moved = now;
            watch_.Moved();
        }
        if (r == 1) {
            watch_.Moved();
            return true;
        }
        const int error = SSL_get_error(ssl_, r);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
            if (!WaitFor(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT))
                return false;
            continue;
        }
        // Peeked before the error queue is cleared below, which would lose the reason.
        const int reason = ERR_GET_REASON(ERR_peek_error());
        // Asked first, because a rejected certificate also fails the handshake with an ordinary
        // TLS error and would otherwise be told as TlsFailed.
        if (SSL_get_verify_result(ssl_) != X509_V_OK) {
            fault = LinkFault::Certificate;
            certificateProblem = SSL_get_verify_result(ssl_);
        } else if (std::find(std::begin(kNotTlsReasons), std::end(kNotTlsReasons), reason) != std::end(kNotTlsReasons)) {
            fault = LinkFault::NotTls;
        } else if (error == SSL_ERROR_SYSCALL || error == SSL_ERROR_ZERO_RETURN ||
                   reason == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
            // A hang-up sets no fault; OpenConversation may then try the next address if nothing
            // was heard.
            hungUp = true;
        } else {
            fault = LinkFault::TlsFailed;
        }
        ERR_clear_error();
        return false;
    }
}

// The name for EHLO: this end's address in brackets, with an IPv6 tag where needed, the form SMTP
// takes from a client without a host name. Without a usable socket address it is "localhost".
std::string Link::LocalName() const
{
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    char text[INET6_ADDRSTRLEN] = {};
    if (fd_ >= 0 && ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len) == 0) {
        if (a.ss_family == AF_INET &&
            ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&a)->sin_addr, text, sizeof text))
            return "[" + std::string(text) + "]";
        if (a.ss_family == AF_INET6 &&
            ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&a)->sin6_addr, text, sizeof text))
            return "[IPv6:" + std::string(text) + "]";
    }
    return "localhost";
}

// Appends at most one piece to `in`, so the beginning of a line from an earlier call is kept.
// Without `wait` it returns Nothing when no bytes are there; with it, it stays until bytes come,
// the server hangs up or the watch ends it.
Link::Got Link::Receive(std::string &in, bool wait)
{
    // A server that keeps sending is watched as one that sends nothing: the
    // Cancel and the whole time are looked at before each piece.
    if (!watch_.GoOn())
        return Got::Ended;
    // Only a whole line is the server saying something: bytes without a line's
    // end, however many, leave its silence running.
    const auto took = [&](const char *piece, std::size_t n) {
        in.append(piece, n);
        if (std::memchr(piece, '\n', n))
            watch_.Moved();
    };
    for (;;) {
        char piece[16384];
        short event = POLLIN;
        if (ssl_) {
            ERR_clear_error();
            // Read before any poll, since TLS may already hold decrypted bytes that the socket no
            // longer shows.
            const int n = SSL_read(ssl_, piece, int(sizeof piece));
            if (n > 0) {
                took(piece, std::size_t(n));
                return Got::Bytes;
            }
            const int error = SSL_get_error(ssl_, n);
            ERR_clear_error();
            // TLS may have to write before it can read on, so the wait is then for room to write.
            if (error == SSL_ERROR_WANT_WRITE)
                event = POLLOUT;
            else if (error != SSL_ERROR_WANT_READ) {
                hungUp = true;
                return Got::Ended;
            }
        } else {
            const ssize_t n = ::recv(fd_, piece, sizeof piece, MSG_DONTWAIT);
            if (n > 0) {
                took(piece, std::size_t(n));
                return Got::Bytes;
            }
            // Zero is the server's orderly close; the three errors listed mean only that nothing
            // could be read yet.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                hungUp = true;
                return Got::Ended;
            }
        }
        if (!wait)
            return Got::Nothing;
        if (!WaitFor(event))
            return Got::Ended;
    }
}

// Returns true once the system has taken all the bytes, which does not mean the server has them.
// On false, a part may already have gone out.
bool Link::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (!watch_.GoOn())
            return false;
        short event = POLLOUT;
        // SSL_write counts in int, so a larger piece is cut and the loop sends the rest.
        const std::size_t want = std::min<std::size_t>(bytes.size(), INT_MAX);
        if (ssl_) {
            ERR_clear_error();
            const int n = SSL_write(ssl_, bytes.data(), int(want));
            if (n > 0) {
                bytes.remove_prefix(std::size_t(n));
                watch_.Moved();
                continue;
            }
            const int error = SSL_get_error(ssl_, n);
            ERR_clear_error();
            if (error == SSL_ERROR_WANT_READ)
                event = POLLIN;
            else if (error != SSL_ERROR_WANT_WRITE) {
                hungUp = true;
                return false;
            }
        } else {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of SIGPIPE.
            const ssize_t n = ::send(fd_, bytes.data(), want, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                bytes.remove_prefix(std::size_t(n));
                watch_.Moved();
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                hungUp = true;
                return false;
            }
        }
        if (!WaitFor(event))
            return false;
    }
    return true;
}

// One attempt without waiting, its outcome ignored, so a goodbye cannot hold up the end of a send.
void Link::Offer(std::string_view bytes)
{
    if (ssl_) {
        ERR_clear_error();
        SSL_write(ssl_, bytes.data(), int(bytes.size()));
        ERR_clear_error();
    } else if (fd_ >= 0) {
        [[maybe_unused]] const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
}

// Blocks SIGPIPE in this thread, because the TLS layer writes without MSG_NOSIGNAL. What the mask
// was before is kept for the destructor.
PipeSignalHeld::PipeSignalHeld()
{
    sigset_t pipe, was;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &was);
    wasBlocked_ = sigismember(&was, SIGPIPE) == 1;
}

PipeSignalHeld::~PipeSignalHeld()
{
    // Blocked before this object came, so the mask and any pending signal are left to whoever
    // blocked it.
    if (wasBlocked_)
        return;
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // A signal the TLS layer's writes raised meanwhile is taken here, unseen.
    const timespec none{};
    // The zero timeout makes this return at once when none is pending. Unblocking with one still
    // pending would deliver it, and by default SIGPIPE ends the process.
    while (sigtimedwait(&pipe, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
}

} // namespace mail::detail
