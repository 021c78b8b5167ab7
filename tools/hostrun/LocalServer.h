#pragma once
// A local stand-in for the maker's code-hosting service: an HTTPS server on
// 127.0.0.1 with a certificate made for the run, answering the version text
// (GET) and taking issue comments (POST). A script asks for it with
// "local-server": {"version": "BM20240823", "comment-status": 201}; the
// runner starts it before the plug-ins start and points their settings at it
// through the BRINDLEMAX_* variables.
#include <string>
#include <vector>

namespace hostrun::LocalServer {

// Starts the server and sets the variables; false with the reason.
bool Start(const std::string& version, int commentStatus, std::string* problem);
void Stop();
bool Running();
void SetVersionText(const std::string& text);
// The requests since the last call: "GET <target>" or "POST <target>: <comment body>".
std::vector<std::string> TakeLog();

}  // namespace hostrun::LocalServer
