/*
 * Answers script lines by matching their text, without interpreting a script language. A call is
 * routed by engine name, either to the path that writes a sheet name or index into the
 * application's Excel-import preferences, or to the path that reports modifier keys. Both paths
 * share one availability flag and one table of preset answers, and a preset answer wins over the
 * built-in handling. The outcome of either path, failures included, is appended to the record
 * list.
 */
#include <map>
#include <optional>

#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/links/detail/ExcelImport.h"
#include "host/scripting/IScriptUtils.h"
#include "host/strings/TextEncoding.h"

// An empty value and an empty text both give an empty string here; IsEmpty tells them apart.
std::string ScriptData::ToString() const {
    if (const bool* b = std::get_if<bool>(&fValue)) return *b ? "true" : "false";
    // std::to_string writes six decimals, so 2 reads as "2.000000".
    if (const double* n = std::get_if<double>(&fValue)) return std::to_string(*n);
    if (const std::string* s = std::get_if<std::string>(&fValue)) return *s;
    return "";
}

namespace {

constexpr ImplementationID kScriptUtilsImpl = 0xF41001;
constexpr const char* kEngineName = "BrindlemaxScript";
// The engine that sets the Excel-import preferences, and the one line it takes.
constexpr const char* kWorkbookEngineName = "myengine";
constexpr std::u16string_view kSheetNameHead = u"app.excelImportPreferences.sheetName = \"";
constexpr std::u16string_view kSheetNameTail = u"\";";
constexpr std::u16string_view kSheetIndexHead = u"app.excelImportPreferences.sheetIndex = ";

// Gives -1 for a character that is no hex digit, so the caller must test the result before adding
// it to a sum.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The name a line `app.excelImportPreferences.sheetName = "...";` assigns,
// its literal read by the script language's rules: the escapes \\, \", \n,
// \r, \t and \uXXXX, surrogate pairs joined; a line break written raw, any
// other escape or a lone surrogate refuse the line, as does any other text.
std::optional<std::u16string> SheetNameAssigned(std::u16string_view line) {
    // Head and tail both contain a quote, so a line that stops at `sheetName = ";` matches both
    // with the same quote. The length test refuses it; without it the subtraction below would wrap
    // around.
    if (!line.starts_with(kSheetNameHead) || !line.ends_with(kSheetNameTail) ||
        line.size() < kSheetNameHead.size() + kSheetNameTail.size())
        return std::nullopt;
    const std::u16string_view literal =
        line.substr(kSheetNameHead.size(), line.size() - kSheetNameHead.size() - kSheetNameTail.size());
    std::u16string name;
    for (size_t i = 0; i < literal.size(); ++i) {
        const char16_t c = literal[i];
        // A bare quote would end the literal early, so text smuggled in after it, as in `a"; b`,
        // is refused.
        if (c == u'"' || c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029) return std::nullopt;
        if (c != u'\\') {
            name += c;
            continue;
        }
        // A backslash at the end would escape the closing quote, leaving the literal open.
        if (++i == literal.size()) return std::nullopt;
        switch (literal[i]) {
        case u'\\': name += u'\\'; break;
        case u'"': name += u'"'; break;
        case u'n': name += u'\n'; break;
        case u'r': name += u'\r'; break;
        case u't': name += u'\t'; break;
        case u'u': {
            if (literal.size() - i < 5) return std::nullopt;
            int value = 0;
            for (size_t k = 1; k <= 4; ++k) {
                const int digit = HexValue(literal[i + k]);
                if (digit < 0) return std::nullopt;
                value = value * 16 + digit;
            }
            name += char16_t(value);
            // Stops on the last digit; the loop's own increment steps past it.
            i += 4;
            break;
        }
        default: return std::nullopt;
        }
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (IsHigh(name[i]) && i + 1 < name.size() && IsLow(name[i + 1]))
            ++i;
        else if (IsHigh(name[i]) || IsLow(name[i]))
            return std::nullopt;
    }
    return name;
}

// The place a line `app.excelImportPreferences.sheetIndex = N;` assigns: N
// written in decimal without a leading zero, from 1 to 2,147,483,647.
std::optional<int32_t> SheetIndexAssigned(std::u16string_view line) {
    // No length test is needed: the head ends in a space, so it cannot share the semicolon.
    if (!line.starts_with(kSheetIndexHead) || !line.ends_with(u";")) return std::nullopt;
    const std::u16string_view digits = line.substr(kSheetIndexHead.size(), line.size() - kSheetIndexHead.size() - 1);
    // Refusing a leading zero also refuses 0 itself. Ten digits at most keep the sum below well
    // inside 64 bits, so the range can be tested once at the end.
    if (digits.empty() || digits.size() > 10 || digits[0] == u'0') return std::nullopt;
    int64_t value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (value > INT32_MAX) return std::nullopt;
    return int32_t(value);
}

class ScriptUtils : public CPMUnknown<IScriptUtils> {
public:
    using InterfaceType = IScriptUtils;
    using CPMUnknown::CPMUnknown;

    // The arguments, the alert and debugger flags and the undo settings have no effect. The
    // workbook path gets the UTF-16 text, as its parser checks surrogates; records and preset
    // answers use UTF-8.
    ErrorCode RunScriptInEngine(const PMString& engine, const PMString& script, const ScriptListData&,
                                ScriptData& result, PMString& errorText, bool16, bool16, uint32_t,
                                const PMString&) override {
        std::string text = script.GetUTF8String();
        ErrorCode error = engine.GetUTF8String() == kWorkbookEngineName
                              ? RunWorkbookLine(script.GetWideString().view(), result, errorText)
                              : Run(engine.GetUTF8String(), text, result, errorText);
        fRecords.push_back({engine.GetUTF8String(), text, error});
        return error;
    }
    void SetKeyState(Key key, bool down) override { fKeys[key] = down; }
    void SetScriptingAvailable(bool available) override { fAvailable = available; }
    void SetScriptAnswer(const std::string& script, ErrorCode error, const ScriptData& result) override {
        // Keyed by the exact script text, whatever the engine; a second answer for the same text
        // replaces the first.
        fAnswers[script] = {error, result};
    }
    const std::vector<Record>& GetRecords() const override { return fRecords; }

private:
    ErrorCode RunWorkbookLine(std::u16string_view line, ScriptData& result, PMString& errorText) {
        // Cleared first, so a refused line never leaves an earlier result behind.
        result = ScriptData();
        // Comes before parsing, so a preset answer works even for a line the parsers would refuse,
        // and leaves the preferences untouched.
        if (auto answer = fAnswers.find(textencoding::ToUTF8(line)); fAvailable && answer != fAnswers.end()) {
            result = answer->second.second;
            return answer->second.first;
        }
        const std::optional<std::u16string> name = fAvailable ? SheetNameAssigned(line) : std::nullopt;
        // Tried only when the line set no name, so at most one of the two is present below.
        const std::optional<int32_t> index = fAvailable && !name ? SheetIndexAssigned(line) : std::nullopt;
        InterfacePtr<IExcelImportPreferences> preferences(GetExecutionContextApplication(),
                                                          IID_IEXCELIMPORTPREFERENCES);
        if ((!name && !index) || !preferences) {
            errorText = PMString(fAvailable ? "myengine takes only the Excel-import sheet name or index"
                                            : "scripting is not available");
            return kFailure;
        }
        if (name)
            preferences->SetSheetName(*name);
        else
            preferences->SetSheetIndex(*index);
        return kSuccess;
    }

    // Availability is tested before the engine name, so an unknown engine gets the "not available"
    // message while scripting is off.
    ErrorCode Run(const std::string& engine, const std::string& text, ScriptData& result, PMString& errorText) {
        result = ScriptData();
        if (!fAvailable) {
            errorText = PMString("scripting is not available");
            return kFailure;
        }
        if (engine != kEngineName) {
            errorText = PMString(("no script engine named " + engine).c_str());
            return kFailure;
        }
        auto answer = fAnswers.find(text);
        if (answer != fAnswers.end()) {
            result = answer->second.second;
            return answer->second.first;
        }
        static const std::map<std::string, Key> kKeyLines = {
            {"ScriptUI.environment.keyboardState.altKey", kAltKey},
            {"ScriptUI.environment.keyboardState.ctrlKey", kCtrlKey},
            {"ScriptUI.environment.keyboardState.shiftKey", kShiftKey}};
        auto key = kKeyLines.find(text);
        // A key whose state was never set reads as up, since the map creates it as false. Text
        // that matches no line still succeeds, with an empty result.
        if (key != kKeyLines.end()) result = ScriptData::Boolean(fKeys[key->second]);
        return kSuccess;
    }

    bool fAvailable = true;
    std::map<Key, bool> fKeys;
    std::map<std::string, std::pair<ErrorCode, ScriptData>> fAnswers;
    std::vector<Record> fRecords;
};

HOST_IMPLEMENTATION(ScriptUtils, kScriptUtilsImpl);
HostClassAddIn gSessionScripts(kSessionBoss, nullptr, {{IID_ISCRIPTUTILS, kScriptUtilsImpl}});

}  // namespace
