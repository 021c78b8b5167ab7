#pragma once

#include <string>

#include "brindlemax/shell/net/NetSettings.h"

// Blocking HTTPS exchanges with the code-hosting service, run on the caller's
// thread. Every exchange opens and closes its own connection; the server's
// certificate must chain to the trust store and name the host, and the host
// name is sent in the handshake (SNI). Connect and read are bounded by the
// settings' time limits. Nothing here throws, and no message ever holds the
// access token or a response body.

struct HttpsGetResult {
    std::string body;
    std::string error;  // empty on success
};

// GET of target on host (port, trust store and limits from settings): the body
// of a 200 answer, framed by Content-Length, chunked coding or a clean close.
HttpsGetResult TryHttpsGet(const NetSettings& settings, const std::string& host, const std::string& target);

// The body of a 200 answer, or the empty string on any failure.
std::string HttpsGetText(const NetSettings& settings, const std::string& host, const std::string& target);

// The published version text: HttpsGetText with the code host and version path.
std::string FetchVersionText(const NetSettings& settings);

// Posts bodyText as a comment on the issue; the answer must have a 2xx status.
// Returns the empty string on success, otherwise the failure's message.
std::string TryPostIssueComment(const NetSettings& settings, const std::string& owner, const std::string& repository,
                                const std::string& issue, const std::string& bodyText, const std::string& accessToken);

// TryPostIssueComment, reporting a failure as one line "Error: <message>" on
// standard error; the caller is not told.
void PostIssueComment(const NetSettings& settings, const std::string& owner, const std::string& repository,
                      const std::string& issue, const std::string& bodyText, const std::string& accessToken);
