#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the update check and the feedback comment talk to the code-hosting
// service, and with what limits. The access token is a secret: it has no value
// in the source, comes only from the settings file or the environment, and is
// never written into a message.
//
// Sources, later ones winning:
//   1. the defaults below;
//   2. an optional settings file, one "key = value" per line, '#' starts a
//      comment line, blank lines are ignored (a UTF-8 byte-order mark is
//      skipped);
//   3. environment variables named BRINDLEMAX_ and the key in upper case,
//      e.g. BRINDLEMAX_ACCESS_TOKEN, BRINDLEMAX_READ_TIMEOUT_MS.
//
// Keys: code_host, port, version_path, repo_owner, repo_name, feedback_issue,
// access_token, feedback_offset, trust_store, connect_timeout_ms,
// read_timeout_ms, build_tag, and the web pages of the tool palette (see
// kWebPageKeys: http or https addresses without blanks or control
// characters, or nothing). A bad value is reported and leaves the earlier
// value.
struct NetSettings {
    std::string codeHost;  // the maker's service; empty until configured, so nothing is fetched
    uint16_t port = 443;
    std::string versionPath = "/Brindlemax/brindlemax/raw/master/version.txt";
    std::string repoOwner = "Brindlemax";
    std::string repoName = "brindlemax";
    std::string feedbackIssue;   // 6 letters and digits; empty until configured
    std::string accessToken;     // 32 lowercase hex digits; empty until configured
    int32_t feedbackOffset = 0;  // shared with whoever decodes the feedback issue
    // A PEM file or a hashed certificate folder; empty: the system's trusted roots.
    std::string trustStore;
    // TCP connect plus TLS handshake together; then request write plus the whole
    // answer together. Name resolution keeps the system resolver's own limits.
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{10000};
    // The plug-in's own build: the update check compares the published version text with it.
    std::string buildTag = "BM20240822";
    // Web pages by key (kWebPageKeys); a page without an address opens nothing.
    std::map<std::string, std::string, std::less<>> webPages;
    const std::string& WebPage(std::string_view key) const;
};

// The web-page keys: the shop, donation, social and download pages, and a
// pair of help-video links (a Chinese user interface's and any other's) for
// each palette tool that has a help video (the palette's table,
// brindlemax/shell/palette/PaletteTools.def): video_<tool>_cn, video_<tool>_en.
extern const std::vector<std::string> kWebPageKeys;
// An http or https address without blanks or control characters.
bool IsWebAddress(std::string_view s);

struct NetSettingsLoad {
    NetSettings settings;
    std::vector<std::string> errors;  // never hold a setting's value
};

using EnvLookup = std::function<const char*(const char*)>;

// Defaults, then the settings file's text (none when there is no file),
// then the environment. Reading the file is the caller's: only a regular
// file of a few kilobytes is a settings file.
NetSettingsLoad LoadNetSettings(const std::optional<std::string>& fileText, const EnvLookup& env);

// Applies "key = value" lines; returns one message per rejected line.
std::vector<std::string> ApplyNetSettingsText(NetSettings& settings, std::string_view text);
// Applies the BRINDLEMAX_* variables that are set; returns one message per rejected one.
std::vector<std::string> ApplyNetSettingsEnvironment(NetSettings& settings, const EnvLookup& env);

// Text for a message: control characters (and the backslash) written as
// \xNN (and \\), so that a line break or terminal escape in a file name
// cannot forge or hide a message line.
std::string EscapeControlCharacters(std::string_view text);

// Forms that may go into a request line or header without changing its meaning.
bool IsHostName(std::string_view s);       // DNS name or IPv4 literal
bool IsPathSegment(std::string_view s);    // letters, digits, '.', '_', '-'; not "." or ".."
bool IsRequestTarget(std::string_view s);  // '/' then visible ASCII
bool IsAccessToken(std::string_view s);    // 32 lowercase hexadecimal digits
bool IsIssueId(std::string_view s);        // 6 ASCII letters and digits
