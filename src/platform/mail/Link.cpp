#include "Link.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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

bool Watch::GoOn()
{
    if (gaveUp || ranOut || cancelled)
        return false;
    // Unacknowledged bytes in the system's send queue.
    int n = 0;
    const long nowHeld = socket >= 0 && ::ioctl(socket, SIOCOUTQ, &n) == 0 ? n : 0;
    if (nowHeld < held)
        Moved();
    held = nowHeld;
    const auto now = Clock::now();
    if (cancel)
        cancelled = true;
    else if (now - started >= most)
        ranOut = true;
    else if (now - lastMoved >= limit)
        gaveUp = true;
    return !(cancelled || ranOut || gaveUp);
}

namespace {

// The server's addresses, looked up beside this thread so that a name server
// that takes its time cannot hold up a Cancel: what it finds after the send
// gave up is let go by the lookup itself.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int rc = 0;
    addrinfo *found = nullptr;
    ~Lookup()
    {
        if (found)
            ::freeaddrinfo(found);
    }
};

std::shared_ptr<Lookup> StartLookup(const std::string &host, int port)
{
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo *found = nullptr;
        const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
        std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->rc = rc;
        lookup->found = found;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    return lookup;
}

// The reasons of a handshake that met a server speaking no TLS at all.
constexpr int kNotTlsReasons[] = {SSL_R_WRONG_VERSION_NUMBER, SSL_R_PACKET_LENGTH_TOO_LONG, SSL_R_UNKNOWN_PROTOCOL,
                                  SSL_R_RECORD_LENGTH_MISMATCH};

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
    if (ssl_)
        SSL_free(ssl_);
    if (ctx_)
        SSL_CTX_free(ctx_);
    if (fd_ >= 0)
        ::close(fd_);
}

bool Link::WaitFor(short events)
{
    pollfd p{fd_, events, 0};
    if (::poll(&p, 1, 200) < 0 && errno != EINTR) {
        hungUp = true;
        return false;
    }
    return watch_.GoOn();
}

bool Link::Connect(const std::string &host, int port)
{
    const std::shared_ptr<Lookup> lookup = StartLookup(host, port);
    {
        std::unique_lock<std::mutex> lock(lookup->mutex);
        while (!lookup->done.wait_for(lock, std::chrono::milliseconds(200), [&] { return lookup->finished; }))
            if (!watch_.GoOn())
                return false;
    }
    if (lookup->rc != 0 || !lookup->found) {
        fault = LinkFault::UnknownName;
        return false;
    }
    for (const addrinfo *a = lookup->found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        fd_ = fd;
        bool made = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!made && errno == EINPROGRESS) {
            for (;;) {
                pollfd p{fd, POLLOUT, 0};
                const int ready = ::poll(&p, 1, 200);
                if (ready > 0) {
                    int error = 0;
                    socklen_t len = sizeof error;
                    made = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
                    break;
                }
                if (!watch_.GoOn())
                    return false;
            }
        }
        if (made) {
            watch_.socket = fd;
            watch_.Moved();
            return true;
        }
        ::close(fd);
        fd_ = -1;
    }
    fault = LinkFault::Unreachable;
    return false;
}

bool Link::StartTls(const std::string &host, const std::filesystem::path &caFile)
{
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (!ctx_) {
        fault = LinkFault::TlsFailed;
        return false;
    }
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(ctx_);
    ERR_clear_error();
    if (!caFile.empty() && SSL_CTX_load_verify_locations(ctx_, caFile.c_str(), nullptr) != 1) {
        ERR_clear_error();
        fault = LinkFault::CaFileUnusable;
        return false;
    }
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_mode(ctx_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    ssl_ = SSL_new(ctx_);
    if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) {
        fault = LinkFault::TlsFailed;
        return false;
    }
    // The certificate must be made out to the server as the settings name it.
    if (IpAddress(host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str());
    } else {
        SSL_set1_host(ssl_, host.c_str());
        SSL_ctrl(ssl_, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, const_cast<char *>(host.c_str()));
    }
    // The handshake's bytes are the server's and ours: they are no silence.
    BIO *wire = SSL_get_rbio(ssl_);
    uint64_t moved = BIO_number_read(wire) + BIO_number_written(wire);
    for (;;) {
        ERR_clear_error();
        const int r = SSL_connect(ssl_);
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
        const int reason = ERR_GET_REASON(ERR_peek_error());
        if (SSL_get_verify_result(ssl_) != X509_V_OK) {
            fault = LinkFault::Certificate;
            certificateProblem = SSL_get_verify_result(ssl_);
        } else if (std::find(std::begin(kNotTlsReasons), std::end(kNotTlsReasons), reason) != std::end(kNotTlsReasons)) {
            fault = LinkFault::NotTls;
        } else if (error == SSL_ERROR_SYSCALL || error == SSL_ERROR_ZERO_RETURN ||
                   reason == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
            hungUp = true;
        } else {
            fault = LinkFault::TlsFailed;
        }
        ERR_clear_error();
        return false;
    }
}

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

Link::Got Link::Receive(std::string &in, bool wait)
{
    for (;;) {
        char piece[16384];
        short event = POLLIN;
        if (ssl_) {
            ERR_clear_error();
            const int n = SSL_read(ssl_, piece, int(sizeof piece));
            if (n > 0) {
                in.append(piece, std::size_t(n));
                watch_.Moved();
                return Got::Bytes;
            }
            const int error = SSL_get_error(ssl_, n);
            ERR_clear_error();
            if (error == SSL_ERROR_WANT_WRITE)
                event = POLLOUT;
            else if (error != SSL_ERROR_WANT_READ) {
                hungUp = true;
                return Got::Ended;
            }
        } else {
            const ssize_t n = ::recv(fd_, piece, sizeof piece, MSG_DONTWAIT);
            if (n > 0) {
                in.append(piece, std::size_t(n));
                watch_.Moved();
                return Got::Bytes;
            }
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

bool Link::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (!watch_.GoOn())
            return false;
        short event = POLLOUT;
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
    if (wasBlocked_)
        return;
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // A signal the TLS layer's writes raised meanwhile is taken here, unseen.
    const timespec none{};
    while (sigtimedwait(&pipe, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
}

} // namespace mail::detail
