/*
 * Checks the HTTPS client that fetches a version text with GET and posts an issue comment with
 * POST, each against a TLS server on localhost that plays a scripted ServerPlan. A test builds the
 * plan, starts the server, points NetSettings at its port, runs one exchange and then compares the
 * client's result with what the server saw. The Try functions return the error as text, empty for
 * success, while PostIssueComment writes it to stderr, which CaptureStderr collects. Covered are
 * message framing, certificate checks, time and size limits, argument checks and keeping the
 * access token out of error output.
 */
#include "brindlemax/shell/net/HttpsClient.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <iostream>
#include <sstream>

#include "tests/brindlemax/shell/net/TlsTestServer.h"

namespace {

using namespace std::chrono_literals;

const std::string kToken = "0123456789abcdef0123456789abcdef";  // made up for the tests
const std::string kIssue = "I1AB2C";

// The host has to be the name in the server's certificate, and the trust store holds the test
// authority's file, so the default exchange passes verification. Tests that want a failure change
// one of these conditions.
NetSettings LocalSettings(uint16_t port) {
    NetSettings settings;
    settings.codeHost = "localhost";
    settings.port = port;
    settings.trustStore = GetTestPki().caFile;
    // Far above what an exchange takes on a busy machine: only a test that
    // sets its own limit meets one.
    settings.connectTimeout = 20000ms;
    settings.readTimeout = 20000ms;
    return settings;
}

// A plan with the valid localhost certificate. With cleanClose false the server drops the
// connection without the TLS closing message, which a client cannot tell from a connection cut by
// someone else.
ServerPlan Answering(std::string answer, bool cleanClose = true) {
    return {GetTestPki().localhost, std::move(answer), ServerPlan::Mode::Answer, cleanClose};
}

// The GET or the POST against a local server; the failure's message.
std::string ErrorOf(bool post, const NetSettings& settings) {
    // Lets one test body cover both exchanges. The arguments of the POST are valid, so a failure
    // comes from the connection or the server's answer.
    if (post) return TryPostIssueComment(settings, "Brindlemax", "brindlemax", kIssue, "1,2", kToken);
    return TryHttpsGet(settings, settings.codeHost, settings.versionPath).error;
}

const char* Kind(bool post) { return post ? "POST" : "GET"; }

// Collects what is written to std::cerr while the object lives. The destructor puts the old buffer
// back before text_ is destroyed; without that, std::cerr would go on writing into a dead buffer,
// also after a test that returned early from an ASSERT.
class CaptureStderr {
public:
    CaptureStderr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CaptureStderr() { std::cerr.rdbuf(old_); }
    std::string Text() const { return text_.str(); }

private:
    // Has to stay declared before old_: members are initialised in this order, and the initialiser
    // of old_ already uses text_'s buffer.
    std::ostringstream text_;
    std::streambuf* old_;
};

// --- GET ---------------------------------------------------------------------

TEST(HttpsGet, SendsThePlainRequestWithServerName) {
    // The body BM20240822 is exactly the 10 bytes announced.
    TlsTestServer server(Answering("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nBM20240822"));
    const NetSettings settings = LocalSettings(server.Port());
    EXPECT_EQ(FetchVersionText(settings), "BM20240822");
    // Compared as a whole, so an extra, missing or reordered header field fails the test. The port
    // is part of Host because it is not the default one, whereas the server name sent in the TLS
    // handshake below is the bare host.
    EXPECT_EQ(server.Request(),
              "GET /Brindlemax/brindlemax/raw/master/version.txt HTTP/1.1\r\n"
              "Host: localhost:" +
                  std::to_string(server.Port()) +
                  "\r\n"
                  "Accept: text/plain\r\n"
                  "Connection: close\r\n\r\n");
    EXPECT_EQ(server.ServerName(), "localhost");
}

struct GetCase {
    const char* name;
    std::string answer;
    bool cleanClose;
    std::string body;   // expected on success
    std::string error;  // part of the expected failure; empty for success
};

// googletest finds this by its name and uses it to print the parameter; otherwise it would print
// the raw bytes of the struct.
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

class HttpsGetAnswers : public testing::TestWithParam<GetCase> {};

TEST_P(HttpsGetAnswers, BodyOrFailure) {
    const GetCase& c = GetParam();
    TlsTestServer server(Answering(c.answer, c.cleanClose));
    const HttpsGetResult result = TryHttpsGet(LocalSettings(server.Port()), "localhost", "/version.txt");
    if (c.error.empty()) {
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.body, c.body);
    } else {
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        // A failed read hands out no partial body: in ChunkedCutShort the four bytes BM20 have
        // arrived, yet the body must be empty.
        EXPECT_EQ(result.body, "");
    }
}

// Ends after the status line, without the blank line that closes the header, so that each case can
// add its own fields.
const std::string kOk = "HTTP/1.1 200 OK\r\n";

// What marks the end of the body decides whether an unclean close matters. With Content-Length: 10
// the ten bytes are complete and the close is ignored; the HTTP/1.0 answer without a length ends
// only with the connection, so the same close means a truncated body. The chunks of 4 and 6 bytes
// join to the same ten. The refused body of 1048577 bytes is one more than 1024 * 1024. The case
// names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Framing, HttpsGetAnswers,
    testing::Values(
        GetCase{"ContentLength", kOk + "Content-Length: 10\r\n\r\nBM20240822", true, "BM20240822", ""},
        GetCase{"LineBreakKept", kOk + "Content-Length: 11\r\n\r\nBM20240822\n", true, "BM20240822\n", ""},
        GetCase{"ChunkedDecoded", kOk + "Transfer-Encoding: chunked\r\n\r\n4\r\nBM20\r\n6\r\n240822\r\n0\r\n\r\n", true,
                "BM20240822", ""},
        GetCase{"BytesPastContentLengthIgnored", kOk + "Content-Length: 10\r\n\r\nBM20240822\r\n", true, "BM20240822",
                ""},
        GetCase{"CompleteBodyThenUncleanClose", kOk + "Content-Length: 10\r\n\r\nBM20240822", false, "BM20240822", ""},
        GetCase{"Http10EndedByCleanClose", "HTTP/1.0 200 OK\r\n\r\nBM20240822", true, "BM20240822", ""},
        GetCase{"EmptyBody", kOk + "Content-Length: 0\r\n\r\n", true, "", ""},
        GetCase{"BodyOverManyReads", kOk + "Content-Length: 100000\r\n\r\n" + std::string(100000, 'v'), true,
                std::string(100000, 'v'), ""},
        GetCase{"BodyOverLimit", kOk + "Content-Length: 1048577\r\n\r\n" + std::string(1048577, 'v'), true, "",
                "read: body limit exceeded"},
        GetCase{"CloseDelimitedBodyTruncated", "HTTP/1.0 200 OK\r\n\r\nBM20240822", false, "", "stream truncated"},
        GetCase{"ChunkedCutShort", kOk + "Transfer-Encoding: chunked\r\n\r\n4\r\nBM20\r\n", true, "", "read: "},
        GetCase{"RedirectNotFollowed", "HTTP/1.1 301 Moved Permanently\r\nLocation: /v2\r\nContent-Length: 0\r\n\r\n",
                true, "", "Response returned with status code 301"},
        GetCase{"NotFound", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", true, "",
                "Response returned with status code 404"},
        GetCase{"ServerError", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", true, "",
                "Response returned with status code 500"},
        GetCase{"NotHttp", "FOO/1.1 200 OK\r\nContent-Length: 10\r\n\r\nBM20240822", true, "", "read: "}),
    [](const testing::TestParamInfo<GetCase>& info) { return info.param.name; });

// --- both exchanges ------------------------------------------------------------

TEST(HttpsExchange, RefusesServersItCannotVerifyBeforeSendingAnything) {
    // Each identity breaks one check: the first has an issuer that is not in the trust store, the
    // second is a certificate for a different host name.
    const struct {
        TestIdentity identity;
        std::string detail;
    } cases[] = {
        {GetTestPki().untrusted, "unable to get local issuer certificate"},
        {GetTestPki().otherHost, "hostname mismatch"},
    };
    for (const auto& c : cases) {
        for (const bool post : {false, true}) {
            SCOPED_TRACE(std::string(Kind(post)) + " " + c.detail);
            TlsTestServer server({c.identity, kOk + "Content-Length: 0\r\n\r\n"});
            const std::string error = ErrorOf(post, LocalSettings(server.Port()));
            EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
            EXPECT_NE(error.find(c.detail), std::string::npos) << error;
            // The client gives up inside the handshake, so no request has been sent, and with it
            // no token in the case of the POST.
            EXPECT_FALSE(server.Handshaken());
            EXPECT_EQ(server.Request(), "");
        }
    }
}

// The server accepts the connection and then says nothing, either before the handshake or after it
// has the request. The prefix of the error tells at which step the limit struck.
TEST(HttpsExchange, SilentServerEndsAtTheTimeLimit) {
    const struct {
        ServerPlan::Mode mode;
        std::string step;
    } cases[] = {
        {ServerPlan::Mode::SilentBeforeHandshake, "TLS handshake: "},
        {ServerPlan::Mode::SilentAfterRequest, "read: "},
    };
    for (const auto& c : cases) {
        for (const bool post : {false, true}) {
            SCOPED_TRACE(std::string(Kind(post)) + " " + c.step);
            TlsTestServer server({GetTestPki().localhost, "", c.mode});
            NetSettings settings = LocalSettings(server.Port());
            // Both limits are shortened, so whichever governs the step ends it soon.
            settings.connectTimeout = 300ms;
            settings.readTimeout = 300ms;
            const std::string error = ErrorOf(post, settings);
            // rfind with position 0 can match only at the start, which makes this a test for the
            // prefix.
            EXPECT_EQ(error.rfind(c.step, 0), 0u) << error;
            EXPECT_NE(error.find("timed out"), std::string::npos) << error;
        }
    }
}

// Servers that never finish their answer: the whole answer is capped, and
// the time limit holds even when data never stops coming. Each case has one
// limit that must end it and leaves the other far off: the cap against a read
// limit that a busy machine does not reach, the time limit against a drip
// that never comes near the cap. That the client, not the server, ended the
// exchange is seen by the server: it was still writing when the client left.
TEST(HttpsExchange, EndlessOrSlowAnswersEndAtTheCapOrTheTimeLimit) {
    const std::string chunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";
    // After answer the server writes repeat over and over, with pause between the writes. The
    // first three grow in places that add nothing to the body, so a limit on the body alone would
    // not stop them. The drip sends 6 bytes every 20 ms, at most about 20 chunks or 120 bytes
    // within 400 ms. Data keeps arriving in time for each single read, so only a limit on the
    // whole answer can end it.
    const struct {
        const char* what;
        std::string answer, repeat;
        std::chrono::milliseconds pause, readTimeout;
        std::string error;
    } cases[] = {
        {"endless trailer", chunked + "4\r\nBM20\r\n0\r\nX-Trailer: ", std::string(16384, 'a'), 0ms, 20000ms,
         "read: answer too large"},
        {"endless chunk extension", chunked + "4;name=", std::string(16384, 'e'), 0ms, 20000ms,
         "read: answer too large"},
        {"endless header field", kOk + "X-Field: ", std::string(16384, 'h'), 0ms, 20000ms,
         "read: header limit exceeded"},
        {"slow drip of chunks", chunked, "1\r\nx\r\n", 20ms, 400ms, "read: Connection timed out"},
    };
    for (const auto& c : cases) {
        for (const bool post : {false, true}) {
            SCOPED_TRACE(std::string(Kind(post)) + " " + c.what);
            ServerPlan plan = Answering(c.answer);
            plan.repeat = c.repeat;
            plan.pause = c.pause;
            TlsTestServer server(plan);
            NetSettings settings = LocalSettings(server.Port());
            settings.readTimeout = c.readTimeout;
            const std::string error = ErrorOf(post, settings);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_TRUE(server.RepeatEndedByClient());
        }
    }
}

// The exact messages show that the arguments are checked first: a connection attempt to this port
// would give a different error.
TEST(HttpsExchange, BadArgumentsFailWithoutConnecting) {
    const NetSettings settings = LocalSettings(1);  // nothing listens there
    // A line break in the path or the host would end the header line early and let the rest pass
    // as a field of its own.
    EXPECT_EQ(TryHttpsGet(settings, "localhost", "/v.txt\r\nX-Injected: 1").error, "invalid request target");
    EXPECT_EQ(TryHttpsGet(settings, "localhost\r\nX: 1", "/v.txt").error, "invalid host name");

    // Owner, repository and issue become segments of the request path, so a slash or a .. in them
    // would lead to another address. The token is refused when empty and also with upper-case hex
    // digits, though its length is right.
    const struct {
        std::string owner, repository, issue, token, error;
    } posts[] = {
        {"Brindle/max", "brindlemax", kIssue, kToken, "invalid repository"},
        {"Brindlemax", "..", kIssue, kToken, "invalid repository"},
        {"Brindlemax", "brindlemax", "I1/../x", kToken, "invalid issue identifier"},
        {"Brindlemax", "brindlemax", kIssue, "", "access token missing or malformed"},
        {"Brindlemax", "brindlemax", kIssue, "0123456789ABCDEF0123456789abcdef", "access token missing or malformed"},
    };
    for (const auto& p : posts)
        EXPECT_EQ(TryPostIssueComment(settings, p.owner, p.repository, p.issue, "1,2", p.token), p.error);
}

// --- POST ----------------------------------------------------------------------

TEST(PostIssueComment, SendsTheBodyAsEscapedJson) {
    // Holds what JSON must escape, namely quotes, backslashes, line breaks, a tab and the control
    // character 1, and ends with a three-byte UTF-8 character that has to arrive unchanged.
    const std::string text = "say \"hi\" \\ C:\\dir\nsecond line\r\n\ttab \x01 \xE6\xB1\x89";
    TlsTestServer server(Answering("HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\n{}"));
    const NetSettings settings = LocalSettings(server.Port());
    CaptureStderr err;
    PostIssueComment(settings, "Brindlemax", "brindlemax", kIssue, text, kToken);
    EXPECT_EQ(err.Text(), "");

    const std::string& request = server.Request();
    const size_t split = request.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    // The + 2 keeps the line break of the last field, so that every field, the last one included,
    // stands between two line breaks. The body starts after the full four-byte separator.
    const std::string head = request.substr(0, split + 2);
    const std::string body = request.substr(split + 4);
    EXPECT_EQ(head.rfind("POST /api/v5/repos/Brindlemax/brindlemax/issues/I1AB2C/comments HTTP/1.1\r\n", 0), 0u);
    // Searching with the line breaks on both sides matches whole lines only: a Content-Length of
    // 12 would not be found in one of 123.
    for (const std::string& field :
         {"Host: localhost:" + std::to_string(server.Port()), std::string("User-Agent: Boost.Beast"),
          std::string("Content-Type: application/json"), "Content-Length: " + std::to_string(body.size())})
        EXPECT_NE(head.find("\r\n" + field + "\r\n"), std::string::npos) << field;
    EXPECT_EQ(server.ServerName(), "localhost");

    // Line breaks in the text must travel as escapes. Parsing then undoes the escaping, and the
    // comparison with the original text shows that nothing was lost or doubled.
    EXPECT_EQ(body.find('\n'), std::string::npos) << "raw line break in " << body;
    const boost::json::object json = boost::json::parse(body).as_object();
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json.begin()->key(), "body");
    EXPECT_EQ(json.at("body").as_string(), text);
    EXPECT_EQ(json.at("access_token").as_string(), kToken);
}

// The server repeats the token in its answer, as a careless one might. Comparing stderr as a whole
// shows that only the status code is reported and nothing of the answer's body gets through.
TEST(PostIssueComment, StatusOutside2xxIsReportedWithoutTheToken) {
    for (const int status : {401, 404, 500}) {
        SCOPED_TRACE(status);
        const std::string echo = "{\"message\":\"bad token " + kToken + "\"}";
        TlsTestServer server(Answering("HTTP/1.1 " + std::to_string(status) +
                                       " No\r\nContent-Length: " + std::to_string(echo.size()) + "\r\n\r\n" + echo));
        CaptureStderr err;
        PostIssueComment(LocalSettings(server.Port()), "Brindlemax", "brindlemax", kIssue, "1,2", kToken);
        EXPECT_EQ(err.Text(), "Error: Response returned with status code " + std::to_string(status) + "\n");
    }
}

// The two announced bytes have arrived, so the comment counts as sent. Reporting an error here
// could lead a user to post it twice.
TEST(PostIssueComment, CompleteAnswerThenUncleanCloseIsSent) {
    TlsTestServer server(Answering("HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\n{}", false));
    EXPECT_EQ(TryPostIssueComment(LocalSettings(server.Port()), "Brindlemax", "brindlemax", kIssue, "1,2", kToken), "");
}

// Here the connection ends before any status line, so it is unknown whether the comment was taken,
// and the read error is reported. PostIssueComment puts "Error: " in front of the text.
TEST(PostIssueComment, ServerGoneBeforeAnsweringIsAnError) {
    TlsTestServer server(Answering("", false));
    CaptureStderr err;
    PostIssueComment(LocalSettings(server.Port()), "Brindlemax", "brindlemax", kIssue, "1,2", kToken);
    EXPECT_EQ(err.Text().rfind("Error: read: ", 0), 0u) << err.Text();
}

// Default settings are stopped by the same host check as a malformed name, before any connection.
// FetchVersionText gives its caller just an empty text; the reason is seen only through
// TryHttpsGet.
TEST(HttpsClient, NothingIsFetchedUntilTheCodeHostIsSet) {
    NetSettings settings;
    EXPECT_EQ(FetchVersionText(settings), "");
    EXPECT_EQ(TryHttpsGet(settings, settings.codeHost, settings.versionPath).error, "invalid host name");
}

}  // namespace
