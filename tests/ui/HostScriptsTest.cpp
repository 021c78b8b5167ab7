/*
 * Tests the helpers that reach the host by running script text, along with the language and font
 * queries beside them. A test sets what the host's script service will answer, calls a helper, and
 * compares its result, the script text the service recorded, or both. The two escaping functions
 * are also tried on their own against a table. With scripting switched off or no host at all, the
 * helpers must answer no or an error code.
 */
#include <gtest/gtest.h>

#include "brindlemax/common/HostScripts.h"
#include "brindlemax/common/ScriptText.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/fonts/IFontMgr.h"
#include "host/scripting/IScriptUtils.h"
#include "host/scripting/LocaleSetting.h"
#include "tests/ui/UiTestHost.h"

using namespace uifixture;

namespace {

class HostScripts : public ::testing::Test {
protected:
    InterfacePtr<IScriptUtils> Scripts() {
        return InterfacePtr<IScriptUtils>(GetExecutionContextSession(), IID_ISCRIPTUTILS);
    }
    // Needs at least one script to have run, since it reads the newest record.
    std::string LastScript() { return Scripts()->GetRecords().back().script; }
    UiTestHost fixture;
};

TEST_F(HostScripts, KeyStatesComeFromTheirScriptLines) {
    Scripts()->SetKeyState(IScriptUtils::kAltKey, true);
    Scripts()->SetKeyState(IScriptUtils::kShiftKey, true);
    EXPECT_TRUE(IsAltKeyDown());
    EXPECT_EQ(LastScript(), "ScriptUI.environment.keyboardState.altKey");
    EXPECT_EQ(Scripts()->GetRecords().back().engine, "BrindlemaxScript");
    // Ctrl was not set above, so this also shows that an untouched key reads as up.
    EXPECT_FALSE(IsCtrlKeyDown());
    EXPECT_EQ(LastScript(), "ScriptUI.environment.keyboardState.ctrlKey");
    EXPECT_TRUE(IsShiftKeyDown());
}

TEST_F(HostScripts, AFailedRunOrANonBooleanResultReadsAsKeyUp) {
    const std::string alt = "ScriptUI.environment.keyboardState.altKey";
    Scripts()->SetKeyState(IScriptUtils::kAltKey, true);
    // The answer is true but the run failed: the error code outranks the result.
    Scripts()->SetScriptAnswer(alt, kFailure, ScriptData::Boolean(true));
    EXPECT_FALSE(IsAltKeyDown());
    // Only a Boolean counts as key down; neither the text "true" nor the number 1 is converted.
    Scripts()->SetScriptAnswer(alt, kSuccess, ScriptData::Text("true"));
    EXPECT_FALSE(IsAltKeyDown());
    Scripts()->SetScriptAnswer(alt, kSuccess, ScriptData::Number(1));
    EXPECT_FALSE(IsAltKeyDown());
    // The counter-check: the same line with a Boolean reads as down, so the earlier refusals came
    // from the code and the types.
    Scripts()->SetScriptAnswer(alt, kSuccess, ScriptData::Boolean(true));
    EXPECT_TRUE(IsAltKeyDown());
    Scripts()->SetScriptingAvailable(false);
    EXPECT_FALSE(IsAltKeyDown());
}

TEST_F(HostScripts, RunVBScriptEscapesTheCodeForTheWrapper) {
    // The code travels inside a single-quoted script literal. So a quote becomes \', a backslash
    // becomes \\, and the line break becomes the typed characters \r\n. Unescaped, the quote in
    // "it's" would end the literal early.
    EXPECT_EQ(RunVBScript(PMString("MsgBox 'it's \\ here'\r\nx")), kSuccess);
    EXPECT_EQ(LastScript(), "app.doScript('MsgBox \\'it\\'s \\\\ here\\'\\r\\nx',ScriptLanguage.VISUAL_BASIC);");
    Scripts()->SetScriptingAvailable(false);
    EXPECT_NE(RunVBScript(PMString("x")), kSuccess);
}

TEST_F(HostScripts, OpenURLPassesTheAddressIntactAndRefusesUnsafeOnes) {
    // The address passes through two layers of quoting: its double quotes are doubled for the
    // VBScript string, and its single quotes and backslash are escaped for the script literal
    // around that.
    OpenURL(PMString("https://example.com/a?q=\"x\"&p='y'\\z"));
    EXPECT_EQ(LastScript(),
              "app.doScript('CreateObject(\"WScript.Shell\").Run(\"https://example.com/a?q=\"\"x\"\"&p=\\'y\\'\\\\z\")',"
              "ScriptLanguage.VISUAL_BASIC);");
    // A refusal shows only as a record that is not added, so the count is taken before the loop.
    // The refused addresses cover line breaks, a space, a control character, other schemes, no
    // scheme and an empty host.
    size_t before = Scripts()->GetRecords().size();
    for (const char* bad : {"https://a.com/\r\nx", "https://a.com/\nx", "file:///etc/passwd", "javascript:alert(1)",
                            "https://a.com/ calc", "http://", "cmd.exe", "https:///path", "https://a.com/\x7f"})
        OpenURL(PMString(bad));
    EXPECT_EQ(Scripts()->GetRecords().size(), before);
    // Upper case in the scheme is accepted.
    OpenURL(PMString("HTTP://Example.com"));
    EXPECT_EQ(Scripts()->GetRecords().size(), before + 1);
}

TEST(ScriptText, EscapingTable) {
    // Each input goes through both functions. The single-quote one changes single quotes,
    // backslashes and line breaks; the VBScript one changes double quotes alone, so the line
    // breaks of the last row come out of it unchanged.
    struct Case {
        std::u16string in, single, vb;
    } cases[] = {
        {u"", u"", u""},
        {u"a'b", u"a\\'b", u"a'b"},
        {u"a\\b", u"a\\\\b", u"a\\b"},
        {u"\"q\"", u"\"q\"", u"\"\"q\"\""},
        {u"l1\r\nl2\n", u"l1\\r\\nl2\\n", u"l1\r\nl2\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeForSingleQuotedScript(c.in), c.single);
        EXPECT_EQ(EscapeForVBScriptString(c.in), c.vb);
    }
}

TEST_F(HostScripts, ChineseUIOnlyForLanguage33) {
    // The id streamed into the check names the number that failed.
    for (int32_t id : {1, 39, 40, 0}) {
        WLocaleSetting::SetUserInterfaceLanguage(id);
        EXPECT_FALSE(IsChineseUI()) << id;
    }
    WLocaleSetting::SetUserInterfaceLanguage(33);
    EXPECT_TRUE(IsChineseUI());
}

TEST_F(HostScripts, AFontIsInstalledOnlyInTheStyleAsked) {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    // The brush font is there in Bold only, so asking for Regular shows that a matching family is
    // not enough.
    fonts->SetInstalledFonts({{"tracefont_serif_1", "Regular", "tracefontserif1-Regular"},
                              {"tracefont_brush_1", "Bold", "tracefontbrush1-Bold"}});
    EXPECT_TRUE(IsFontInstalled(WideString("tracefont_serif_1"), WideString("Regular")));
    EXPECT_FALSE(IsFontInstalled(WideString("tracefont_brush_1"), WideString("Regular")));
    EXPECT_FALSE(IsFontInstalled(WideString("tracefont_serif_2"), WideString("Regular")));
}

}  // namespace

namespace {

// Without the fixture there is no session to ask for a script service or a font manager.
TEST(HostScriptsWithoutHost, EverythingAnswersNo) {
    EXPECT_FALSE(IsAltKeyDown() || IsCtrlKeyDown() || IsShiftKeyDown());
    EXPECT_NE(RunVBScript(PMString("x")), kSuccess);
    EXPECT_FALSE(IsFontInstalled(WideString("a"), WideString("Regular")));
    // There is no value to compare: the call passes by returning.
    OpenURL(PMString("https://example.com"));
}

}  // namespace
