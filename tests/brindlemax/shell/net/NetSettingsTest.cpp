/*
 * Checks how settings are layered and validated, feeding the loader literal text and a fake
 * variable lookup, so no real file or process environment matters. LoadNetSettings is run for the
 * whole order: built-in defaults, then file text, then variables. The two Apply functions are also
 * called directly on a settings object, which shows that a refused entry adds one message to the
 * returned list and leaves the field as it was.
 */
#include "brindlemax/shell/net/NetSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>

namespace {

using namespace std::chrono_literals;

// Exactly 32 lowercase hexadecimal digits, so it passes the access_token check. The bad cases
// below are built from it, for example by adding one digit to make 33.
const std::string kToken = "0123456789abcdef0123456789abcdef";  // made up for the tests

// The map is moved into the closure, so the pointers handed out stay valid only while that closure
// lives. An absent name gives null and not an empty string, as getenv does.
EnvLookup FakeEnvironment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// With no text and a lookup that finds nothing, what remains is the built-in values. Host, token,
// feedback issue and trust store must start empty.
TEST(NetSettings, DefaultsHaveNoSecret) {
    const NetSettingsLoad load = LoadNetSettings(std::nullopt, FakeEnvironment({}));
    EXPECT_TRUE(load.errors.empty());
    const NetSettings& s = load.settings;
    EXPECT_EQ(s.codeHost, "");
    EXPECT_EQ(s.port, 443);
    EXPECT_EQ(s.versionPath, "/Brindlemax/brindlemax/raw/master/version.txt");
    EXPECT_EQ(s.repoOwner, "Brindlemax");
    EXPECT_EQ(s.repoName, "brindlemax");
    EXPECT_EQ(s.accessToken, "");
    EXPECT_EQ(s.feedbackIssue, "");
    EXPECT_EQ(s.trustStore, "");
}

TEST(NetSettings, FileThenEnvironment) {
    // The text mixes the forms the parser has to accept: a byte-order mark before a comment, a
    // CRLF line end, a blank line, '=' with and without spaces around it, a negative number, and a
    // last line without a newline.
    const std::string file =
        "\xEF\xBB\xBF# feedback target\r\n"
        "code_host = code.example\r\n"
        "\n"
        "feedback_issue = I1AB2C\n"
        "access_token=" +
        kToken +
        "\n"
        "feedback_offset = -20\n"
        "read_timeout_ms = 300";
    const NetSettingsLoad load = LoadNetSettings(file, FakeEnvironment({{"BRINDLEMAX_CODE_HOST", "127.0.0.1"},
                                                                        {"BRINDLEMAX_PORT", "8443"},
                                                                        {"BRINDLEMAX_TRUST_STORE", "/tmp/ca.pem"}}));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    const NetSettings& s = load.settings;
    EXPECT_EQ(s.codeHost, "127.0.0.1");
    EXPECT_EQ(s.port, 8443);
    EXPECT_EQ(s.feedbackIssue, "I1AB2C");
    EXPECT_EQ(s.accessToken, kToken);
    EXPECT_EQ(s.feedbackOffset, -20);
    EXPECT_EQ(s.trustStore, "/tmp/ca.pem");
    EXPECT_EQ(s.readTimeout, 300ms);
    // Set in neither source, so it keeps its default; the 300 ms given for reading must not spill
    // over to it.
    EXPECT_EQ(s.connectTimeout, 5000ms);
}

TEST(NetSettings, BadValuesAreReportedWithoutTheirValueAndKeepTheEarlierOne) {
    const struct {
        std::string line, error;
    } cases[] = {
        {"access_token = 0123456789ABCDEF0123456789ABCDEF",
         "settings line 2: access_token: expected 32 lowercase hexadecimal digits"},
        {"access_token = " + kToken + "0", "settings line 2: access_token: expected 32 lowercase hexadecimal digits"},
        {"port = 0", "settings line 2: port: expected a port number 1..65535"},
        {"port = 443x", "settings line 2: port: expected a port number 1..65535"},
        {"code_host = evil\rHost", "settings line 2: code_host: expected a host name"},
        {"version_path = raw/version.txt", "settings line 2: version_path: expected a request path starting with '/'"},
        {"repo_owner = a/b", "settings line 2: repo_owner: expected a path segment"},
        {"feedback_issue = I1AB2", "settings line 2: feedback_issue: expected 6 letters and digits"},
        {"read_timeout_ms = 0", "settings line 2: read_timeout_ms: expected milliseconds 1..600000"},
        // Nothing of an unknown key is repeated, a name-like one included: a
        // token of the letters a-f looks like a name.
        {"accesstoken = x", "settings line 2: unknown setting (the text before '=' is not a setting name)"},
        {"abcdefabcdefabcdefabcdefabcdefab = x",
         "settings line 2: unknown setting (the text before '=' is not a setting name)"},
        // A key followed by more words, or a token where the key belongs: only a known key is named.
        {"access_token " + kToken + " = x",
         "settings line 2: access_token: expected key = value with nothing between the key and '='"},
        {"access_token\t" + kToken + "=" + kToken,
         "settings line 2: access_token: expected key = value with nothing between the key and '='"},
        {kToken + " = x", "settings line 2: unknown setting (the text before '=' is not a setting name)"},
        {"code\x1b[2Jhost = x", "settings line 2: unknown setting (the text before '=' is not a setting name)"},
        {"just words", "settings line 2: expected key = value"},
        {"shop_page = javascript:alert(1)", "settings line 2: shop_page: expected an http or https address"},
        {"video_ruby_cn = https://v.example/a b", "settings line 2: video_ruby_cn: expected an http or https address"},
        {"video_nothing_cn = https://v.example/",
         "settings line 2: unknown setting (the text before '=' is not a setting name)"},
        {"build_tag = BM2024", "settings line 2: build_tag: expected 10 visible ASCII characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh object for each case, so a value left by one case cannot hide a failure in the
        // next.
        NetSettings s;
        const auto errors = ApplyNetSettingsText(s, "access_token = " + kToken + "\n" + c.line + "\n");
        // Fatal on purpose: errors[0] is read next and needs an element.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.error);
        // Matters for the cases that contain the token, as value or in place of a key. The
        // 33-digit one begins with it, so a message that echoed the value would be found here.
        EXPECT_EQ(errors[0].find(kToken), std::string::npos);
        EXPECT_EQ(s.accessToken, kToken);
        EXPECT_EQ(s.port, 443);
        EXPECT_EQ(s.codeHost, "");
    }
    NetSettings s;
    // The environment route names the variable and the setting where the text route gives a line
    // number. The refused value "secret!" does not appear in the message.
    const auto errors = ApplyNetSettingsEnvironment(s, FakeEnvironment({{"BRINDLEMAX_ACCESS_TOKEN", "secret!"}}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "environment BRINDLEMAX_ACCESS_TOKEN: access_token: expected 32 lowercase hexadecimal digits");
}

TEST(NetSettings, WebPagesAndBuildTag) {
    NetSettings s;
    EXPECT_EQ(s.buildTag, "BM20240822");
    // A known page that has not been configured reads as an empty string.
    EXPECT_EQ(s.WebPage("shop_page"), "");
    // Both http and https are accepted, and the new tag has the required 10 characters.
    const auto errors =
        ApplyNetSettingsText(s,
                             "shop_page = https://shop.example/brindlemax\nvideo_find_change_en = http://v.example/fc\n"
                             "build_tag = BM20250101\n");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(s.WebPage("shop_page"), "https://shop.example/brindlemax");
    EXPECT_EQ(s.WebPage("video_find_change_en"), "http://v.example/fc");
    EXPECT_EQ(s.buildTag, "BM20250101");
    // Applied on top of the text settings in the same object. The variable is the key in capitals
    // behind BRINDLEMAX_, and the query part of the address is kept whole.
    EXPECT_TRUE(ApplyNetSettingsEnvironment(
                    s, FakeEnvironment({{"BRINDLEMAX_DOWNLOAD_SHARE_PAGE", "https://share.example/s/abc?pwd=x1y2"}}))
                    .empty());
    EXPECT_EQ(s.WebPage("download_share_page"), "https://share.example/s/abc?pwd=x1y2");
    // Checks only that the key is listed; no page is set for it.
    EXPECT_NE(std::find(kWebPageKeys.begin(), kWebPageKeys.end(), "video_math_gly_cn"), kWebPageKeys.end());
}

}  // namespace
