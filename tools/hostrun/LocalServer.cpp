/*
 * Answers HTTPS requests on a loopback port from one background thread. Start makes the
 * certificate, listens, writes the certificate out for clients to trust, sets the environment and
 * then launches Serve, which hands one connection at a time to Converse. Caller and thread share
 * one State: its mutex guards the version text and the request log while the thread runs, and the
 * stop flag is atomic. A successful Start must be followed by Stop before the next Start or the
 * end of the process, because a std::thread that is still joinable ends the program when it is
 * replaced or destroyed.
 */
#include "tools/hostrun/LocalServer.h"

#include <boost/json.hpp>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hostrun::LocalServer {

namespace {

struct State {
    std::mutex lock;
    std::string version;
    int commentStatus = 201;
    std::vector<std::string> log;
    // Atomic because Stop sets it while Serve reads it without the lock.
    std::atomic<bool> stop{false};
    std::thread thread;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx{nullptr, SSL_CTX_free};
    std::filesystem::path trustFile;
    int listener = -1;
    // The variables as they were before Start, put back by Stop, so that the
    // next script of the run finds the environment it was started with.
    std::vector<std::pair<const char*, std::optional<std::string>>> savedVariables;
};

// The state is built on first use and lasts until the process exits.
State& S() {
    static State state;
    return state;
}

// A self-signed certificate for localhost, made for this run; its PEM is the trust store.
bool MakeIdentity(SSL_CTX* ctx, std::string* pem) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) return false;
    X509* c = cert.get();
    X509_set_version(c, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
    // Valid from an hour ago until a day from now, so a clock slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 86400);
    X509_set_pubkey(c, key.get());
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Issuer equal to subject is what makes it self-signed; the subject must be filled in before
    // it is copied here.
    X509_set_issuer_name(c, X509_get_subject_name(c));
    // The CA flag lets the certificate serve as its own trust anchor, and the alternative name has
    // to match the host name that Start puts in the environment.
    for (auto [nid, value] :
         {std::pair{NID_basic_constraints, "critical,CA:TRUE"}, std::pair{NID_subject_alt_name, "DNS:localhost"}}) {
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, c, c, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        if (!ext) return false;
        // X509_add_ext stores a copy, so the extension is still ours to free.
        X509_add_ext(c, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // The signature covers every field and extension, so anything added to the certificate has to
    // come before this.
    if (X509_sign(c, key.get(), EVP_sha256()) <= 0) return false;
    // The context takes its own references to both, so the local owners may release theirs on
    // return.
    if (SSL_CTX_use_certificate(ctx, c) != 1 || SSL_CTX_use_PrivateKey(ctx, key.get()) != 1) return false;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || PEM_write_bio_X509(bio.get(), c) != 1) return false;
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The pointer leads into the BIO's own memory, so the text is copied out before the BIO is
    // freed.
    pem->assign(data, size_t(size));
    return true;
}

// Headers and as many body bytes as Content-Length says.
bool Complete(const std::string& request, size_t* bodyAt, size_t* length) {
    const size_t end = request.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    std::string head = request.substr(0, end);
    // Header names may come in any case; lowering a copy of the head lets one search find them and
    // leaves the request itself unchanged.
    for (char& ch : head) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // The leading line break ties the match to the start of a header line. The searched text is 17
    // characters long, hence the offset to the number. With the blank line found at 100 and a
    // length of 20, the body starts at 104 and the request is complete at 124 bytes; without the
    // header the length is 0.
    const size_t at = head.find("\r\ncontent-length:");
    *length = at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
    *bodyAt = end + 4;
    return request.size() >= *bodyAt + *length;
}

// Each connection carries one request: the reply announces the close, and the length counts the
// body's bytes.
void Answer(SSL* ssl, int status, const std::string& body) {
    const std::string reply = "HTTP/1.1 " + std::to_string(status) +
                              " Answer\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
    SSL_write(ssl, reply.data(), int(reply.size()));
    SSL_shutdown(ssl);
}

void Converse(int fd) {
    State& s = S();
    // Connections are served one after another, so a silent client would hold up the others and
    // the join in Stop; five seconds bound each wait on the socket.
    const timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(s.ctx.get()), SSL_free);
    if (!ssl || SSL_set_fd(ssl.get(), fd) != 1 || SSL_accept(ssl.get()) != 1) return;
    std::string request;
    size_t bodyAt = 0, length = 0;
    char buffer[4096];
    // The size is checked before each read, so a request stops growing at 1 MiB or less than one
    // buffer beyond it.
    while (!Complete(request, &bodyAt, &length) && request.size() < (1u << 20)) {
        const int n = SSL_read(ssl.get(), buffer, sizeof buffer);
        // A client that closes, fails or times out before its request is complete gets no reply
        // and leaves no log entry.
        if (n <= 0) return;
        request.append(buffer, size_t(n));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    const std::string method = line.substr(0, line.find(' '));
    // The target lies between the first and the last space: in "POST /issues/7 HTTP/1.1" it starts
    // at 5 and is 14 - 4 - 1 = 9 characters long.
    const std::string target = line.substr(method.size() + 1, line.rfind(' ') - method.size() - 1);
    // Held through the reply, and the entry is logged before the reply is sent, so a client that
    // has its answer can count on TakeLog returning the request.
    std::lock_guard<std::mutex> guard(s.lock);
    if (method == "GET") {
        s.log.push_back("GET " + target);
        Answer(ssl.get(), 200, s.version);
        return;
    }
    std::string comment;
    // Text that is not JSON, or JSON without a "body" key, throws here; the request is still
    // logged and answered with the comment status.
    try {
        comment = std::string(boost::json::parse(request.substr(bodyAt, length)).at("body").as_string());
    } catch (const std::exception&) {
        comment = "(not a comment)";
    }
    s.log.push_back(method + " " + target + ": " + comment);
    Answer(ssl.get(), s.commentStatus, "{}");
}

void Serve() {
    State& s = S();
    while (!s.stop) {
        pollfd waiting{s.listener, POLLIN, 0};
        // Waiting at most 100 ms at a time lets the loop notice the stop flag even when nobody
        // connects.
        if (poll(&waiting, 1, 100) != 1) continue;
        const int fd = accept4(s.listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Converse(fd);
        // Converse has freed its SSL object by now; that does not close the descriptor, which
        // belongs to this loop.
        close(fd);
    }
}

}  // namespace

bool Start(const std::string& version, int commentStatus, std::string* problem) {
    State& s = S();
    // Writing to a connection the client has already closed would otherwise kill the whole
    // process; ignored, it becomes a failed write. The setting is process-wide and Stop leaves it
    // in place.
    std::signal(SIGPIPE, SIG_IGN);
    s.version = version;
    s.commentStatus = commentStatus;
    s.ctx.reset(SSL_CTX_new(TLS_server_method()));
    std::string pem;
    if (!s.ctx || !MakeIdentity(s.ctx.get(), &pem)) {
        *problem = "the local server cannot make its certificate";
        return false;
    }
    s.listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one; getsockname then reads it back into addr
    // for the port variable.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (s.listener < 0 || bind(s.listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(s.listener, 4) != 0 || getsockname(s.listener, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
        *problem = "the local server cannot listen on 127.0.0.1";
        return false;
    }
    s.trustFile = std::filesystem::temp_directory_path() / ("hostrun-server-" + std::to_string(getpid()) + ".pem");
    // The temporary stream is flushed and closed at the end of this statement, before a variable
    // points to the file. It holds the certificate without the private key.
    std::ofstream(s.trustFile, std::ios::binary) << pem;
    const std::pair<const char*, std::string> variables[] = {
        {"BRINDLEMAX_CODE_HOST", "localhost"},
        {"BRINDLEMAX_PORT", std::to_string(ntohs(addr.sin_port))},
        {"BRINDLEMAX_TRUST_STORE", s.trustFile.string()},
        {"BRINDLEMAX_FEEDBACK_ISSUE", "LOCAL1"},
        // Only this run's own server sees it.
        {"BRINDLEMAX_ACCESS_TOKEN", "00000000000000000000000000000000"},
    };
    for (const auto& [name, value] : variables) {
        const char* before = std::getenv(name);
        // The old value is copied because setenv may invalidate what getenv returned; an empty
        // optional records that the variable was not set. The names are literals, so keeping their
        // pointers is enough.
        s.savedVariables.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }
    s.stop = false;
    // Started last, so the thread finds the context and listener ready and the environment is not
    // being changed beside it.
    s.thread = std::thread(Serve);
    return true;
}

void Stop() {
    State& s = S();
    // Makes Stop do nothing when no server was started or it has already been stopped.
    if (!s.thread.joinable()) return;
    s.stop = true;
    // The thread must end before its listener is closed and the environment is changed back.
    s.thread.join();
    close(s.listener);
    s.listener = -1;
    s.log.clear();
    std::error_code ignored;
    std::filesystem::remove(s.trustFile, ignored);
    for (const auto& [name, before] : s.savedVariables) {
        if (before)
            setenv(name, before->c_str(), 1);
        else
            unsetenv(name);
    }
    // Emptied so that the next Start records the environment afresh.
    s.savedVariables.clear();
}

// True from a successful Start until Stop has joined the thread.
bool Running() { return S().thread.joinable(); }

void SetVersionText(const std::string& text) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().version = text;
}

std::vector<std::string> TakeLog() {
    std::lock_guard<std::mutex> guard(S().lock);
    // Hands over the entries and leaves an empty log in one step under the lock, so no request is
    // lost or reported twice.
    return std::exchange(S().log, {});
}

}  // namespace hostrun::LocalServer
