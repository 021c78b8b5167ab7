/*
 * Checks helpers that reach the host by sending it script lines, together with the text escaping
 * they need. The fixture supplies a host whose script object can be given key states, canned
 * answers or no scripting at all; a helper is then called, and the test reads its result or the
 * last script recorded. The two workbook tests skip the helpers and run lines in an engine
 * directly, then read the import preferences. Interface language and installed fonts are set first
 * and queried after, and the last test calls the helpers with no fixture.
 */
#include <gtest/gtest.h>

#include "brindlemax/common/HostScripts.h"
#include "brindlemax/common/ScriptText.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/fonts/detail/IFontInstaller.h"
#include "host/links/detail/ExcelImport.h"
#include "host/scripting/IScriptUtils.h"
#include "host/ui/LocaleSetting.h"
#include "tests/brindlemax/common/UiTestHost.h"

using namespace uifixture;

namespace {

class HostScripts : public ::testing::Test {
protected:
    InterfacePtr<IScriptUtils> Scripts() {
        return InterfacePtr<IScriptUtils>(GetExecutionContextSession(), IID_ISCRIPTUTILS);
    }
    // Needs at least one recorded script, because back() on an empty list is undefined; call it
    // after a helper has run.
    std::string LastScript() { return Scripts()->GetRecords().back().script; }
    UiTestHost fixture;
};

TEST_F(HostScripts, KeyStatesComeFromTheirScriptLines) {
    Scripts()->SetKeyState(IScriptUtils::kAltKey, true);
    Scripts()->SetKeyState(IScriptUtils::kShiftKey, true);
    EXPECT_TRUE(IsAltKeyDown());
    EXPECT_EQ(LastScript(), "ScriptUI.environment.keyboardState.altKey");
    EXPECT_EQ(Scripts()->GetRecords().back().engine, "BrindlemaxScript");
    EXPECT_FALSE(IsCtrlKeyDown());
    EXPECT_EQ(LastScript(), "ScriptUI.environment.keyboardState.ctrlKey");
    EXPECT_TRUE(IsShiftKeyDown());
}

TEST_F(HostScripts, AFailedRunOrANonBooleanResultReadsAsKeyUp) {
    const std::string alt = "ScriptUI.environment.keyboardState.altKey";
    Scripts()->SetKeyState(IScriptUtils::kAltKey, true);
    // The failed status has to win over the value true that comes with it; the text and the number
    // below are likewise not converted to a boolean.
    Scripts()->SetScriptAnswer(alt, kFailure, ScriptData::Boolean(true));
    EXPECT_FALSE(IsAltKeyDown());
    Scripts()->SetScriptAnswer(alt, kSuccess, ScriptData::Text("true"));
    EXPECT_FALSE(IsAltKeyDown());
    Scripts()->SetScriptAnswer(alt, kSuccess, ScriptData::Number(1));
    EXPECT_FALSE(IsAltKeyDown());
    Scripts()->SetScriptAnswer(alt, kSuccess, ScriptData::Boolean(true));
    EXPECT_TRUE(IsAltKeyDown());
    // The canned answer is still true at this point, so the false can only come from scripting
    // being off.
    Scripts()->SetScriptingAvailable(false);
    EXPECT_FALSE(IsAltKeyDown());
}

// "myengine" takes one line, the sheet name of the Excel import, its
// literal read by the script language's rules; any other text changes nothing.
TEST_F(HostScripts, TheWorkbookEngineTakesOnlyTheSheetNameLine) {
    InterfacePtr<IExcelImportPreferences> preferences(GetExecutionContextApplication(), IID_IEXCELIMPORTPREFERENCES);
    auto run = [&](const char* engine, const std::u16string& line) {
        ScriptData result;
        PMString error;
        return Scripts()->RunScriptInEngine(PMString(engine), PMString(WideString(line)), {}, result, error, 1, 0,
                                            kUndoModeScriptRequest, PMString());
    };
    const std::u16string head = u"app.excelImportPreferences.sheetName = \"", tail = u"\";";
    struct Case {
        std::u16string line;
        std::optional<std::u16string> name;  // none: refused
    };
    // The escapes taken are backslash, double quote, n, r, t and u with four hex digits; D83D
    // followed by DE00 joins into U+1F600. A lone or reversed surrogate, an x or short u escape, a
    // raw line break (U+2028 included), an unclosed string or extra text around the line is
    // refused, while a raw tab is accepted.
    const Case cases[] = {
        {head + u"Sheet 1" + tail, u"Sheet 1"},
        {head + tail, u""},
        {head + u"\\\\\\\"\\n\\r\\t" + tail, u"\\\"\n\r\t"},
        {head + u"\\u4E2d\\uD83D\\uDE00" + tail, u"中\U0001F600"},
        {head + u"tab\there" + tail, u"tab\there"},
        {head + u"x\"; app.quit(); \"" + tail, std::nullopt},
        {head + u"a\nb" + tail, std::nullopt},
        {head + u"a\u2028b" + tail, std::nullopt},
        {head + u"\\x41" + tail, std::nullopt},
        {head + u"\\u12" + tail, std::nullopt},
        {head + u"\\uD800" + tail, std::nullopt},
        {head + u"\\uDC00\\uD800" + tail, std::nullopt},
        {head + std::u16string(1, char16_t(0xDC00)) + tail, std::nullopt},
        {head + u"a\\" + tail, std::nullopt},
        {head + u"a\"", std::nullopt},
        {u" " + head + u"a" + tail, std::nullopt},
        {u"app.quit();", std::nullopt},
    };
    for (const Case& c : cases) {
        // A marker value: a refused line must leave it in place, and an accepted one must replace
        // it, even with the empty name.
        preferences->SetSheetName(u"before");
        EXPECT_EQ(run("myengine", c.line), c.name ? kSuccess : kFailure) << WideString(c.line).ToUTF8();
        EXPECT_EQ(preferences->GetSheetName(), c.name ? *c.name : u"before") << WideString(c.line).ToUTF8();
    }
    // The plug-in's own engine still answers any other text with success.
    EXPECT_EQ(run("BrindlemaxScript", u"app.quit();"), kSuccess);
    EXPECT_EQ(preferences->GetSheetName(), u"before");
}

// A sheet by its place: a whole number from 1, written plainly; setting it
// clears the name and the name clears it.
TEST_F(HostScripts, TheWorkbookEngineTakesTheSheetIndexLine) {
    InterfacePtr<IExcelImportPreferences> preferences(GetExecutionContextApplication(), IID_IEXCELIMPORTPREFERENCES);
    auto run = [&](const std::string& line) {
        ScriptData result;
        PMString error;
        return Scripts()->RunScriptInEngine(PMString("myengine"), PMString(line.c_str()), {}, result, error, 1, 0,
                                            kUndoModeScriptRequest, PMString());
    };
    const std::string head = "app.excelImportPreferences.sheetIndex = ";
    // The second value is the expected index, with 0 for a refused line. 2147483647 is the largest
    // int32_t; one more is refused, not wrapped, and so are a leading zero, a minus sign, quotes
    // and a change in spacing.
    const std::pair<std::string, int32_t> cases[] = {
        {head + "1;", 1},     {head + "2147483647;", 2147483647},
        {head + "0;", 0},     {head + "01;", 0},
        {head + "-1;", 0},    {head + "2147483648;", 0},
        {head + "1 ;", 0},    {head + "1", 0},
        {head + "\"1\";", 0}, {"app.excelImportPreferences.sheetIndex=1;", 0},
        {head + "1;1;", 0},   {head + "99999999999;", 0},
    };
    for (const auto& [line, index] : cases) {
        // Setting the name also clears the index of the row before, so a refused line reads back 0
        // and keeps the name, and an accepted one reads back its index and no name.
        preferences->SetSheetName(u"before");
        EXPECT_EQ(run(line), index ? kSuccess : kFailure) << line;
        EXPECT_EQ(preferences->GetSheetIndex(), index) << line;
        EXPECT_EQ(preferences->GetSheetName().has_value(), index == 0) << line;
    }
    EXPECT_EQ(run("app.excelImportPreferences.sheetName = \"A\";"), kSuccess);
    EXPECT_EQ(preferences->GetSheetIndex(), 0);
}

TEST_F(HostScripts, RunVBScriptEscapesTheCodeForTheWrapper) {
    // The code ends up inside a single-quoted string in the wrapper: single quotes and backslashes
    // gain a backslash, and the real return and line feed become the two-character forms \r and
    // \n.
    EXPECT_EQ(RunVBScript(PMString("MsgBox 'it's \\ here'\r\nx")), kSuccess);
    EXPECT_EQ(LastScript(), "app.doScript('MsgBox \\'it\\'s \\\\ here\\'\\r\\nx',ScriptLanguage.VISUAL_BASIC);");
    Scripts()->SetScriptingAvailable(false);
    EXPECT_NE(RunVBScript(PMString("x")), kSuccess);
}

TEST_F(HostScripts, OpenURLPassesTheAddressIntactAndRefusesUnsafeOnes) {
    // Two layers of quoting: the double quotes around x are doubled for the VBScript string, and
    // the single quotes and the backslash are escaped for the wrapper's literal.
    OpenURL(PMString("https://example.com/a?q=\"x\"&p='y'\\z"));
    EXPECT_EQ(
        LastScript(),
        "app.doScript('CreateObject(\"WScript.Shell\").Run(\"https://example.com/a?q=\"\"x\"\"&p=\\'y\\'\\\\z\")',"
        "ScriptLanguage.VISUAL_BASIC);");
    // A refused address must not reach the host, so the count of records stays the same. The list
    // holds line breaks, a space, a control character, other schemes, and http addresses with no
    // host name.
    size_t before = Scripts()->GetRecords().size();
    for (const char* bad : {"https://a.com/\r\nx", "https://a.com/\nx", "file:///etc/passwd", "javascript:alert(1)",
                            "https://a.com/ calc", "http://", "cmd.exe", "https:///path", "https://a.com/\x7f"})
        OpenURL(PMString(bad));
    EXPECT_EQ(Scripts()->GetRecords().size(), before);
    // The scheme is matched without regard to case.
    OpenURL(PMString("HTTP://Example.com"));
    EXPECT_EQ(Scripts()->GetRecords().size(), before + 1);
}

TEST(ScriptText, EscapingTable) {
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
    for (int32_t id : {1, 39, 40, 0}) {
        WLocaleSetting::SetUserInterfaceLanguage(id);
        EXPECT_FALSE(IsChineseUI()) << id;
    }
    WLocaleSetting::SetUserInterfaceLanguage(33);
    EXPECT_TRUE(IsChineseUI());
}

TEST_F(HostScripts, AFontIsInstalledOnlyInTheStyleAsked) {
    InterfacePtr<IFontInstaller> fonts(GetExecutionContextSession(), IID_IFONTINSTALLER);
    // The brush family is installed in Bold alone, so asking for Regular fails although the family
    // is there.
    fonts->SetInstalledFonts({{"tracefont_serif_1", "Regular", "tracefontserif1-Regular"},
                              {"tracefont_brush_1", "Bold", "tracefontbrush1-Bold"}});
    EXPECT_TRUE(IsFontInstalled(WideString("tracefont_serif_1"), WideString("Regular")));
    EXPECT_FALSE(IsFontInstalled(WideString("tracefont_brush_1"), WideString("Regular")));
    EXPECT_FALSE(IsFontInstalled(WideString("tracefont_serif_2"), WideString("Regular")));
}

}  // namespace

namespace {

// A plain TEST, so the fixture creates no host. OpenURL gives no result to compare; the test
// passes if the call comes back.
TEST(HostScriptsWithoutHost, EverythingAnswersNo) {
    EXPECT_FALSE(IsAltKeyDown() || IsCtrlKeyDown() || IsShiftKeyDown());
    EXPECT_NE(RunVBScript(PMString("x")), kSuccess);
    EXPECT_FALSE(IsFontInstalled(WideString("a"), WideString("Regular")));
    OpenURL(PMString("https://example.com"));
}

}  // namespace
