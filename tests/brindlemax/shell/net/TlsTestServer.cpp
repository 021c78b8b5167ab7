/*
 * Runs one TLS conversation on a background thread. The constructor binds and listens before
 * starting the thread, which goes through Serve (accept, clean up) and Converse (handshake, read
 * the request, follow the plan). The thread writes its findings to plain members without a lock;
 * the accessors for them join the thread first, so asking for a result also waits for the server
 * to end.
 */
#include "tests/brindlemax/shell/net/TlsTestServer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <memory>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// These limits apply to each single receive or send on the blocking socket, not to the
// conversation as a whole.
void SetTimeouts(int fd) {
    const timeval limit{kServerLifetime.count(), 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// Headers read, and as many body bytes as Content-Length announces.
bool RequestComplete(const std::string& request) {
    const size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    std::string head = request.substr(0, end);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The header block is lowercased first, so the client's spelling does not matter. The leading
    // line break stops a match inside a longer name such as x-content-length.
    const std::string field = "\r\ncontent-length:";
    const size_t at = head.find(field);
    // Without the field the request is complete at the blank line. A value that is not a number
    // makes stoul throw, which Serve catches.
    const size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + field.size()));
    // The 4 is the blank line's "\r\n\r\n". With headers ending at 50 and a length of 10, 64 bytes
    // are needed.
    return request.size() >= end + 4 + length;
}

using CtxPtr = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;

// The context takes its own references to certificate and key, so the local ones can be freed on
// return. The BIOs read straight from the identity's strings, which must stay alive during this
// call.
CtxPtr MakeServerContext(const TestIdentity& identity) {
    CtxPtr ctx(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> certBio(
        BIO_new_mem_buf(identity.certPem.data(), static_cast<int>(identity.certPem.size())), BIO_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(
        BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size())), BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr),
                                                     X509_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    if (!ctx || !cert || !key || SSL_CTX_use_certificate(ctx.get(), cert.get()) != 1 ||
        SSL_CTX_use_PrivateKey(ctx.get(), key.get()) != 1)
        throw std::runtime_error("test server: cannot load its identity");
    return ctx;
}

}  // namespace

TlsTestServer::TlsTestServer(ServerPlan plan) : plan_(std::move(plan)) {
    // A client that leaves mid-write must not kill the test process.
    static const bool pipeIgnored = (std::signal(SIGPIPE, SIG_IGN), true);
    (void)pipeIgnored;

    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 from the zeroed structure lets the system choose a free one; getsockname below reads
    // back which, so parallel tests do not collide.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener, 1) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed by hand.
        if (listener >= 0) close(listener);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    // Started once the socket is listening and port_ is set. A client may connect straight after
    // construction, as its connection queues until the thread accepts it.
    thread_ = std::thread([this, listener] { Serve(listener); });
}

TlsTestServer::~TlsTestServer() {
    if (thread_.joinable()) thread_.join();
}

// After the join nothing writes request_ any more, so the reference can be read freely. Later
// calls find the thread already joined and return at once.
const std::string& TlsTestServer::Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
}

const std::string& TlsTestServer::ServerName() {
    if (thread_.joinable()) thread_.join();
    return serverName_;
}

bool TlsTestServer::RepeatEndedByClient() {
    if (thread_.joinable()) thread_.join();
    return repeatEndedByClient_;
}

bool TlsTestServer::Handshaken() {
    if (thread_.joinable()) thread_.join();
    return handshaken_;
}

void TlsTestServer::Serve(int listener) {
    pollfd waiting{listener, POLLIN, 0};
    // Polling bounds the wait for a client that never connects. A timeout (0) or an error (-1)
    // leaves fd at -1, and Serve then ends without a conversation.
    const int fd = poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(kServerLifetime).count())) == 1
                       ? accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)
                       : -1;
    // Closed after the first client, so a second connection is not served.
    close(listener);
    if (fd < 0) return;
    SetTimeouts(fd);
    try {
        Converse(fd);
    } catch (const std::exception&) {
        // Nothing read: the test sees an empty request.
    }
    // Wait for the client to leave, so that closing sends no reset.
    char sink[4096];
    // Ends on a close, an error or the receive time limit. In SilentBeforeHandshake mode the
    // client's handshake bytes are swallowed here, unanswered.
    while (recv(fd, sink, sizeof sink, 0) > 0) {}
    close(fd);
}

void TlsTestServer::Converse(int fd) {
    // Returning leaves the connection open, because Serve goes on reading until the client gives
    // up.
    if (plan_.mode == ServerPlan::Mode::SilentBeforeHandshake) return;
    CtxPtr ctx = MakeServerContext(plan_.identity);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(ctx.get()), SSL_free);
    if (!ssl || SSL_set_fd(ssl.get(), fd) != 1 || SSL_accept(ssl.get()) != 1) return;
    handshaken_ = true;
    // Null when the client sent no name; serverName_ then stays empty.
    if (const char* name = SSL_get_servername(ssl.get(), TLSEXT_NAMETYPE_host_name)) serverName_ = name;

    char buffer[4096];
    // A request can arrive in several pieces. If the client stops early, what was read so far
    // stays in request_ and no answer is sent.
    while (!RequestComplete(request_)) {
        const int n = SSL_read(ssl.get(), buffer, sizeof buffer);
        if (n <= 0) return;
        request_.append(buffer, static_cast<size_t>(n));
    }
    if (plan_.mode == ServerPlan::Mode::SilentAfterRequest) {
        // Later bytes are dropped, so request_ holds only what came up to the complete request.
        while (SSL_read(ssl.get(), buffer, sizeof buffer) > 0) {}
        return;
    }
    if (!plan_.answer.empty()) SSL_write(ssl.get(), plan_.answer.data(), static_cast<int>(plan_.answer.size()));
    if (!plan_.repeat.empty()) {
        const auto end = std::chrono::steady_clock::now() + kServerLifetime;
        // Both limits are checked before each write, so the total can pass kMaxRepeatBytes by less
        // than one copy of repeat.
        for (size_t sent = 0; sent < kMaxRepeatBytes && std::chrono::steady_clock::now() < end;
             sent += plan_.repeat.size()) {
            if (SSL_write(ssl.get(), plan_.repeat.data(), static_cast<int>(plan_.repeat.size())) <= 0) {
                // Not the send time limit: the client closed its end.
                repeatEndedByClient_ = errno == EPIPE || errno == ECONNRESET;
                break;
            }
            if (plan_.pause.count() > 0) std::this_thread::sleep_for(plan_.pause);
        }
    }
    // Without this the client sees the TCP stream end with no TLS closing message, as with a
    // cut-off answer.
    if (plan_.cleanClose) SSL_shutdown(ssl.get());
    // Closes only the sending side, so Serve can still read until the client leaves.
    shutdown(fd, SHUT_WR);
}
