/*
 * Fills the network settings from a text of "key = value" lines and from environment variables,
 * checking each value before it is stored. Both sources pass through Apply, which knows two
 * families of keys: the kFields table and the web page keys. A refused value leaves the setting as
 * it was and adds a message, and reading goes on with the next entry. The environment is applied
 * after the text, so it wins where both give a valid value. The predicates are also usable by
 * themselves, as the HTTPS client does before it builds a request.
 */
#include "brindlemax/shell/net/NetSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

namespace {

// Compares plain ranges, so the answer does not depend on the locale as std::isalnum's would.
bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Returns a view into the argument without copying, so the text behind it must outlive the result.
// Text that is all blanks gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

template <typename Int>
bool ParseInt(std::string_view s, Int low, Int high, Int& out) {
    // Parsing into the wider type lets the range test see the real number: 70000 for a port is
    // refused here, where a direct cast to 16 bits would give 4464.
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole text, so "80x", "+80" and the empty string all fail, and out
    // then keeps its old value.
    if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return false;
    out = static_cast<Int>(v);
    return true;
}

bool SetMilliseconds(std::chrono::milliseconds& field, std::string_view v) {
    long long ms = 0;
    // Zero is refused, since a limit of no time would make every exchange expire at once.
    if (!ParseInt<long long>(v, 1, 600000, ms)) return false;
    field = std::chrono::milliseconds(ms);
    return true;
}

// One row per setting: supporting a new one takes a row here, and both the text and the
// environment then accept it. apply returns false for a bad value and must then leave the settings
// untouched.
struct Field {
    const char* key;
    const char* form;  // what a valid value looks like, for the error message
    bool (*apply)(NetSettings&, std::string_view);
};

// In each "check && (assign, true)" the assignment runs only after the check has passed, and the
// comma makes the whole expression true. An empty issue or token is accepted and clears the field,
// and trust_store takes any text.
const Field kFields[] = {
    {"code_host", "a host name",
     [](NetSettings& s, std::string_view v) { return IsHostName(v) && (s.codeHost = v, true); }},
    {"port", "a port number 1..65535",
     [](NetSettings& s, std::string_view v) { return ParseInt<uint16_t>(v, 1, 65535, s.port); }},
    {"version_path", "a request path starting with '/'",
     [](NetSettings& s, std::string_view v) { return IsRequestTarget(v) && (s.versionPath = v, true); }},
    {"repo_owner", "a path segment",
     [](NetSettings& s, std::string_view v) { return IsPathSegment(v) && (s.repoOwner = v, true); }},
    {"repo_name", "a path segment",
     [](NetSettings& s, std::string_view v) { return IsPathSegment(v) && (s.repoName = v, true); }},
    {"feedback_issue", "6 letters and digits",
     [](NetSettings& s, std::string_view v) { return (v.empty() || IsIssueId(v)) && (s.feedbackIssue = v, true); }},
    {"access_token", "32 lowercase hexadecimal digits",
     [](NetSettings& s, std::string_view v) { return (v.empty() || IsAccessToken(v)) && (s.accessToken = v, true); }},
    {"feedback_offset", "an integer -1114111..1114111",
     [](NetSettings& s, std::string_view v) { return ParseInt<int32_t>(v, -0x10FFFF, 0x10FFFF, s.feedbackOffset); }},
    {"trust_store", "a path, or nothing for the system's roots",
     [](NetSettings& s, std::string_view v) { return (s.trustStore = v, true); }},
    {"connect_timeout_ms", "milliseconds 1..600000",
     [](NetSettings& s, std::string_view v) { return SetMilliseconds(s.connectTimeout, v); }},
    {"read_timeout_ms", "milliseconds 1..600000",
     [](NetSettings& s, std::string_view v) { return SetMilliseconds(s.readTimeout, v); }},
    {"build_tag", "10 visible ASCII characters",
     [](NetSettings& s, std::string_view v) {
         // The two comparisons also shut out bytes above 0x7F: they are negative where char is
         // signed and too large where it is not.
         return v.size() == 10 && std::all_of(v.begin(), v.end(), [](char c) { return c > ' ' && c < 0x7F; }) &&
                (s.buildTag = v, true);
     }},
};

// The palette tools' help-video keys (null for a tool without a video).
const char* const kVideoTools[] = {
#define PALETTE_TOOL(widget, opener, tip, video) video,
#include "brindlemax/shell/palette/PaletteTools.def"
#undef PALETTE_TOOL
};

// Builds the fixed page keys followed by a _cn and _en pair for each distinct video.
std::vector<std::string> WebPageKeys() {
    std::vector<std::string> keys{"shop_page",      "donation_page",       "social_page_cn",
                                  "social_page_en", "download_share_page", "download_project_page"};
    for (const char* tool : kVideoTools) {
        if (!tool) continue;
        std::string cn = std::string("video_") + tool + "_cn";
        // The two keys of a pair are added together, so finding the _cn key proves that the _en
        // key is there too.
        if (std::find(keys.begin(), keys.end(), cn) != keys.end()) continue;  // two tools share one video
        keys.push_back(std::move(cn));
        keys.push_back(std::string("video_") + tool + "_en");
    }
    return keys;
}

bool IsWebPageKey(std::string_view key) {
    return std::find(kWebPageKeys.begin(), kWebPageKeys.end(), key) != kWebPageKeys.end();
}

// Null means an unknown key; otherwise the pointer leads into the static table and stays valid.
const Field* FindField(std::string_view key) {
    const auto* field =
        std::find_if(std::begin(kFields), std::end(kFields), [&](const Field& f) { return key == f.key; });
    return field == std::end(kFields) ? nullptr : field;
}

// The message names the key and the expected form, never the value.
std::string Apply(NetSettings& settings, std::string_view key, std::string_view value, const std::string& where) {
    // Web page keys are not in kFields, so they are tried first.
    if (IsWebPageKey(key)) {
        // An empty address is allowed and stored, so an empty environment variable can blank a
        // page that the text had set.
        if (!value.empty() && !IsWebAddress(value))
            return where + ": " + std::string(key) + ": expected an http or https address";
        settings.webPages[std::string(key)] = std::string(value);
        return {};
    }
    const Field* field = FindField(key);
    if (!field) {
        // "access_token <value> = x": the first word is the key, the rest is not repeated.
        const std::string_view first = key.substr(0, key.find_first_of(" \t"));
        // The key arrives trimmed, so a shorter first word means something stood between it and
        // '='. For "port 80 = 1" the message names only port.
        if (first.size() < key.size() && (FindField(first) || IsWebPageKey(first)))
            return where + ": " + std::string(first) + ": expected key = value with nothing between the key and '='";
        // Nothing else of the line is repeated: what stands there may be a
        // secret written in the wrong place, whatever it looks like.
        return where + ": unknown setting (the text before '=' is not a setting name)";
    }
    // The message is built from the table's own key and form, which keeps the refused value out of
    // it.
    if (!field->apply(settings, value)) return where + ": " + field->key + ": expected " + field->form;
    return {};
}

}  // namespace

// Filled during static initialisation, so initialisers in other source files must not rely on it.
const std::vector<std::string> kWebPageKeys = WebPageKeys();

// Returns a reference, so an unset page needs a static empty string to refer to. A page set to
// nothing looks the same to the caller as one never set.
const std::string& NetSettings::WebPage(std::string_view key) const {
    static const std::string none;
    const auto it = webPages.find(key);
    return it == webPages.end() ? none : it->second;
}

bool IsWebAddress(std::string_view s) {
    const bool scheme = s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
    return scheme && s.size() <= 2000 && std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// Makes text printable on one line: a newline becomes \x0a. The backslash is doubled so that a
// literal \x0a in the input can be told from an escaped newline.
std::string EscapeControlCharacters(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up could be negative and pass for control characters.
        // As it is they are copied unchanged, so UTF-8 text survives.
        const auto u = static_cast<unsigned char>(c);
        if (u == '\\') {
            out += "\\\\";
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            // The high four bits give the first digit and the low four the second: 0x1B becomes 1
            // and b.
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// A colon is not accepted, so neither a port nor an IPv6 address can be written here; a dotted
// IPv4 address passes.
bool IsHostName(std::string_view s) {
    if (s.empty() || s.size() > 253 || s.front() == '.' || s.front() == '-') return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return IsAsciiAlnum(c) || c == '.' || c == '-'; });
}

// Segments are joined into a request path as they stand. A slash would add a level, and "." or
// ".." would be read as a step within the path.
bool IsPathSegment(std::string_view s) {
    if (s.empty() || s.size() > 100 || s == "." || s == "..") return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-'; });
}

// A space or line break would end the target early in the request line, so such characters must
// already be percent-encoded.
bool IsRequestTarget(std::string_view s) {
    if (s.empty() || s.front() != '/' || s.size() > 2000) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// Uppercase digits are refused, so the token must be given in lowercase.
bool IsAccessToken(std::string_view s) {
    return s.size() == 32 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsIssueId(std::string_view s) { return s.size() == 6 && std::all_of(s.begin(), s.end(), IsAsciiAlnum); }

std::vector<std::string> ApplyNetSettingsText(NetSettings& settings, std::string_view text) {
    // A UTF-8 byte order mark would otherwise become part of the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> errors;
    // The count includes blank and comment lines, so messages match what an editor shows.
    for (size_t lineNo = 1; !text.empty(); ++lineNo) {
        const size_t eol = text.find('\n');
        const std::string_view line = Trim(text.substr(0, eol));
        // The last line may lack a newline; the whole rest is then consumed and the loop ends. The
        // carriage return of a CRLF ending is taken off by Trim.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        // A '#' counts as a comment only at the start of a line; later on it belongs to the value.
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "settings line " + std::to_string(lineNo);
        // The first '=' divides the line, so a value may contain more of them: "version_path =
        // /v?a=b" gives "/v?a=b".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            errors.push_back(where + ": expected key = value");
            continue;
        }
        std::string error = Apply(settings, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), where);
        if (!error.empty()) errors.push_back(std::move(error));
    }
    return errors;
}

std::vector<std::string> ApplyNetSettingsEnvironment(NetSettings& settings, const EnvLookup& env) {
    std::vector<std::string> errors;
    std::vector<std::string> keys;
    for (const Field& field : kFields) keys.push_back(field.key);
    keys.insert(keys.end(), kWebPageKeys.begin(), kWebPageKeys.end());
    for (const std::string& key : keys) {
        std::string name = "BRINDLEMAX_";
        // The name is the key in capitals after the prefix, as in BRINDLEMAX_PORT. The cast is
        // needed because toupper is undefined for negative values.
        for (const char k : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(k)));
        const char* value = env(name.c_str());
        // Null means the variable is not set. One that is set but empty is still applied: it
        // clears trust_store but is an error for port.
        if (!value) continue;
        std::string error = Apply(settings, key, Trim(value), "environment " + name);
        if (!error.empty()) errors.push_back(std::move(error));
    }
    return errors;
}

// Without a file text, the defaults and the environment alone decide. An error in the text is
// reported even when the environment then supplies a valid value for the same key.
NetSettingsLoad LoadNetSettings(const std::optional<std::string>& fileText, const EnvLookup& env) {
    NetSettingsLoad result;
    if (fileText) result.errors = ApplyNetSettingsText(result.settings, *fileText);
    for (std::string& e : ApplyNetSettingsEnvironment(result.settings, env)) result.errors.push_back(std::move(e));
    return result;
}
