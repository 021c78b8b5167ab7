#include <map>

#include "host/core/CPMUnknown.h"
#include "host/core/detail/ObjectModel.h"
#include "host/scripting/IScriptUtils.h"

std::string ScriptData::ToString() const {
    if (const bool* b = std::get_if<bool>(&fValue)) return *b ? "true" : "false";
    if (const double* n = std::get_if<double>(&fValue)) return std::to_string(*n);
    if (const std::string* s = std::get_if<std::string>(&fValue)) return *s;
    return "";
}

namespace {

constexpr ImplementationID kScriptUtilsImpl = 0xF41001;
constexpr const char* kEngineName = "BrindlemaxScript";

class ScriptUtils : public CPMUnknown<IScriptUtils> {
public:
    using InterfaceType = IScriptUtils;
    using CPMUnknown::CPMUnknown;

    ErrorCode RunScriptInEngine(const PMString& engine, const PMString& script, const ScriptListData&,
                                ScriptData& result, PMString& errorText, bool16, bool16, uint32_t,
                                const PMString&) override {
        std::string text = script.GetUTF8String();
        ErrorCode error = Run(engine.GetUTF8String(), text, result, errorText);
        fRecords.push_back({engine.GetUTF8String(), text, error});
        return error;
    }
    void SetKeyState(Key key, bool down) override { fKeys[key] = down; }
    void SetScriptingAvailable(bool available) override { fAvailable = available; }
    void SetScriptAnswer(const std::string& script, ErrorCode error, const ScriptData& result) override {
        fAnswers[script] = {error, result};
    }
    const std::vector<Record>& GetRecords() const override { return fRecords; }

private:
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
