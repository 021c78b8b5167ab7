#include "brindlemax/shell/net/HttpsClient.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

// GCC 12 sees a maybe-uninitialized optional inside Beast's parser once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#pragma GCC diagnostic pop
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// The version text is a few bytes and a comment answer a few KiB.
constexpr std::uint64_t kMaxBodyBytes = 1 << 20;
constexpr std::uint32_t kMaxHeaderBytes = 64 * 1024;
// Everything the answer may take on the wire: header, chunk sizes and their
// extensions, trailers and body. The parser bounds the header and the body;
// this bounds the rest, which it would otherwise buffer without end.
constexpr std::uint64_t kMaxAnswerBytes = 2 * kMaxBodyBytes + kMaxHeaderBytes;
constexpr std::size_t kReadChunk = 16 * 1024;
// The answer is in by then; the close is a courtesy and must not hold the host.
constexpr std::chrono::milliseconds kShutdownLimit{1000};

struct NetFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& step, const beast::error_code& ec) {
    throw NetFailure(step + ": " + ec.message());
}

std::string StatusMessage(unsigned status) { return "Response returned with status code " + std::to_string(status); }

std::string HostField(const std::string& host, uint16_t port) {
    return port == 443 ? host : host + ":" + std::to_string(port);
}

ssl::context MakeTlsContext(const NetSettings& settings) {
    ssl::context tls(ssl::context::tls_client);
    tls.set_options(ssl::context::default_workarounds | ssl::context::no_compression);
    SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION);
    tls.set_verify_mode(ssl::verify_peer);
    beast::error_code ec;
    std::error_code fsError;
    if (settings.trustStore.empty())
        tls.set_default_verify_paths(ec);
    else if (std::filesystem::is_directory(settings.trustStore, fsError))
        tls.add_verify_path(settings.trustStore, ec);
    else
        tls.load_verify_file(settings.trustStore, ec);
    if (ec) Fail("trust store", ec);
    return tls;
}

// One TLS connection on its own I/O context. Every step runs asynchronously
// against a deadline whose timer closes the socket, so a silent peer ends in
// a timeout.
class TlsConnection {
public:
    TlsConnection(const NetSettings& settings, const std::string& host)
        : readTimeout_(settings.readTimeout), tls_(MakeTlsContext(settings)), stream_(ioc_, tls_), timer_(ioc_) {
        if (!IsHostName(host)) throw NetFailure("invalid host name");
        ExpectPeer(host);

        beast::error_code ec;
        tcp::resolver resolver(ioc_);
        const auto endpoints = resolver.resolve(host, std::to_string(settings.port), ec);
        if (ec) Fail("resolve", ec);

        // One limit for connecting and the handshake together.
        deadline_ = Clock::now() + settings.connectTimeout;
        ec = Run([&](Completion done) { asio::async_connect(stream_.next_layer(), endpoints, done); });
        if (ec) Fail("connect", ec);
        ec = Run([&](Completion done) { stream_.async_handshake(ssl::stream_base::client, done); });
        if (ec) FailHandshake(ec);
    }

    // Writes the request and reads one whole answer, both within the read limit.
    http::response<http::string_body> Exchange(const http::request<http::string_body>& request) {
        deadline_ = Clock::now() + readTimeout_;
        std::ostringstream wire;
        wire << request;
        const std::string bytes = wire.str();
        beast::error_code ec = Run([&](Completion done) { asio::async_write(stream_, asio::buffer(bytes), done); });
        if (ec) Fail("write", ec);

        // The parser frames the body by Content-Length, chunked coding or a clean
        // close; a close without close_notify before the end is a truncation.
        http::response_parser<http::string_body> parser;
        parser.header_limit(kMaxHeaderBytes);
        parser.body_limit(kMaxBodyBytes);
        beast::flat_buffer buffer;
        std::uint64_t received = 0;
        while (!parser.is_done()) {
            if (buffer.size() == 0 || ec == http::error::need_more) {
                if (received >= kMaxAnswerBytes) throw NetFailure("read: answer too large");
                std::size_t got = 0;
                const auto space = buffer.prepare(kReadChunk);
                ec = Run([&](Completion done) { stream_.async_read_some(space, done); }, &got);
                if (ec == asio::error::eof) {
                    if (!parser.got_some()) Fail("read", http::error::end_of_stream);
                    parser.put_eof(ec);
                    if (ec) Fail("read", ec);
                    break;
                }
                if (ec) Fail("read", ec);
                buffer.commit(got);
                received += got;
            }
            ec = {};
            buffer.consume(parser.put(buffer.data(), ec));
            if (ec && ec != http::error::need_more) Fail("read", ec);
        }
        return parser.release();
    }

    // After a complete answer, how the peer ends TLS does not matter.
    void Close() {
        deadline_ = Clock::now() + std::min(readTimeout_, kShutdownLimit);
        Run([&](Completion done) { stream_.async_shutdown(done); });
    }

private:
    using Clock = std::chrono::steady_clock;

    // Verification checks the name (or address) in the certificate; a name is
    // also sent in the handshake.
    void ExpectPeer(const std::string& host) {
        SSL* ssl = stream_.native_handle();
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        beast::error_code notAddress;
        asio::ip::make_address(host, notAddress);
        bool ok = false;
        if (!notAddress) {
            ok = X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1;
        } else {
            X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            ok = X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) == 1 &&
                 SSL_set_tlsext_host_name(ssl, host.c_str()) == 1;
        }
        if (!ok) throw NetFailure("cannot set the expected server name");
    }

    [[noreturn]] void FailHandshake(const beast::error_code& ec) {
        std::string message = "TLS handshake: " + ec.message();
        const long verify = SSL_get_verify_result(stream_.native_handle());
        if (verify != X509_V_OK) message += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
        throw NetFailure(message);
    }

    // One handler type for every operation keeps the instantiations few.
    struct Completion {
        beast::error_code* result;
        std::size_t* bytes;
        bool* finished;
        asio::steady_timer* timer;
        void operator()(beast::error_code ec) const {
            *result = ec;
            *finished = true;
            timer->cancel();
        }
        void operator()(beast::error_code ec, std::size_t n) const {
            *bytes = n;
            (*this)(ec);
        }
        void operator()(beast::error_code ec, const tcp::endpoint&) const { (*this)(ec); }
    };

    struct Expiry {
        ssl::stream<tcp::socket>* stream;
        const bool* finished;
        bool* expired;
        void operator()(beast::error_code ec) const {
            if (ec || *finished) return;
            *expired = true;
            beast::error_code ignored;
            stream->next_layer().close(ignored);  // aborts the pending operation
        }
    };

    // Starts one operation and runs the context until it and its timer are done.
    template <class Start>
    beast::error_code Run(Start&& start, std::size_t* bytes = nullptr) {
        // A peer that keeps data coming never lets an operation wait for the
        // timer, so the deadline is also checked before each one starts.
        if (Clock::now() >= deadline_) return asio::error::timed_out;
        beast::error_code result = asio::error::operation_aborted;
        std::size_t unused = 0;
        bool finished = false;
        bool expired = false;
        timer_.expires_at(deadline_);
        timer_.async_wait(Expiry{&stream_, &finished, &expired});
        start(Completion{&result, bytes ? bytes : &unused, &finished, &timer_});
        ioc_.restart();
        ioc_.run();
        return expired ? beast::error_code(asio::error::timed_out) : result;
    }

    std::chrono::milliseconds readTimeout_;
    Clock::time_point deadline_;
    asio::io_context ioc_;
    ssl::context tls_;
    ssl::stream<tcp::socket> stream_;
    asio::steady_timer timer_;
};

std::string CurrentExceptionMessage() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

HttpsGetResult TryHttpsGet(const NetSettings& settings, const std::string& host, const std::string& target) {
    HttpsGetResult result;
    try {
        if (!IsRequestTarget(target)) throw NetFailure("invalid request target");
        TlsConnection connection(settings, host);
        http::request<http::string_body> request{http::verb::get, target, 11};
        request.set(http::field::host, HostField(host, settings.port));
        request.set(http::field::accept, "text/plain");
        request.set(http::field::connection, "close");
        auto response = connection.Exchange(request);
        if (response.result_int() != 200) throw NetFailure(StatusMessage(response.result_int()));
        result.body = std::move(response.body());
    } catch (...) {
        result.error = CurrentExceptionMessage();
    }
    return result;
}

std::string HttpsGetText(const NetSettings& settings, const std::string& host, const std::string& target) {
    return TryHttpsGet(settings, host, target).body;
}

std::string FetchVersionText(const NetSettings& settings) {
    return HttpsGetText(settings, settings.codeHost, settings.versionPath);
}

std::string TryPostIssueComment(const NetSettings& settings, const std::string& owner, const std::string& repository,
                                const std::string& issue, const std::string& bodyText, const std::string& accessToken) {
    try {
        if (!IsPathSegment(owner) || !IsPathSegment(repository)) throw NetFailure("invalid repository");
        if (!IsPathSegment(issue)) throw NetFailure("invalid issue identifier");
        if (!IsAccessToken(accessToken)) throw NetFailure("access token missing or malformed");

        boost::json::object comment;
        comment["body"] = boost::json::string_view(bodyText);
        comment["access_token"] = boost::json::string_view(accessToken);

        TlsConnection connection(settings, settings.codeHost);
        http::request<http::string_body> request{
            http::verb::post, "/api/v5/repos/" + owner + "/" + repository + "/issues/" + issue + "/comments", 11};
        request.set(http::field::host, HostField(settings.codeHost, settings.port));
        request.set(http::field::user_agent, "Boost.Beast");
        request.set(http::field::content_type, "application/json");
        request.body() = boost::json::serialize(comment);
        request.prepare_payload();

        const auto response = connection.Exchange(request);
        const unsigned status = response.result_int();
        if (status < 200 || status > 299) throw NetFailure(StatusMessage(status));
        connection.Close();
        return {};
    } catch (...) {
        return CurrentExceptionMessage();
    }
}

void PostIssueComment(const NetSettings& settings, const std::string& owner, const std::string& repository,
                      const std::string& issue, const std::string& bodyText, const std::string& accessToken) {
    const std::string error = TryPostIssueComment(settings, owner, repository, issue, bodyText, accessToken);
    if (!error.empty()) std::cerr << "Error: " << error << std::endl;
}
