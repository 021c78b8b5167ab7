#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "tests/brindlemax/shell/net/TestPki.h"

// A one-connection TLS server on 127.0.0.1 for the client tests. It accepts a
// single connection, follows its plan and stops by itself within its
// lifetime, whatever the client does. The lifetime only guards against a
// client that hangs: every exchange a test expects ends long before it, so a
// busy machine never reaches it.
struct ServerPlan {
    enum class Mode {
        Answer,                 // read the request, write the answer
        SilentBeforeHandshake,  // accept TCP, then say nothing
        SilentAfterRequest,     // read the request, then say nothing
    };
    TestIdentity identity;
    std::string answer;  // raw bytes of the HTTP answer
    Mode mode = Mode::Answer;
    bool cleanClose = true;  // close_notify after the answer; else only a TCP close
    // A hostile peer: after the answer, `repeat` is written again and again,
    // with `pause` between writes, until the client leaves, kMaxRepeatBytes are
    // sent or the server's lifetime ends (RepeatEndedByClient tells which).
    std::string repeat{};
    std::chrono::milliseconds pause{0};
};

inline constexpr size_t kMaxRepeatBytes = size_t{64} << 20;
inline constexpr std::chrono::seconds kServerLifetime{30};

class TlsTestServer {
public:
    explicit TlsTestServer(ServerPlan plan);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    uint16_t Port() const { return port_; }
    // Waits for the server to stop; the request bytes it read (empty when the
    // handshake failed or nothing was sent).
    const std::string& Request();
    bool Handshaken();
    const std::string& ServerName();  // the name the client sent (SNI)
    // Waits for the server to stop; true when it was still writing `repeat`
    // as the client left, before the server's own limits.
    bool RepeatEndedByClient();

private:
    void Serve(int listener);
    void Converse(int fd);

    ServerPlan plan_;
    uint16_t port_ = 0;
    std::string request_;
    std::string serverName_;
    bool handshaken_ = false;
    bool repeatEndedByClient_ = false;
    std::thread thread_;
};
