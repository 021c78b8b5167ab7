#pragma once
#include <string>
#include <variant>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"

constexpr PMIID IID_ISCRIPTUTILS = 0x15F06;
constexpr uint32_t kUndoModeScriptRequest = 0x65537255;

// A value that a script gives back: nothing, a boolean, a number or a text.
class HOST_API ScriptData {
public:
    ScriptData() = default;
    static ScriptData Boolean(bool b) {
        ScriptData d;
        d.fValue = b;
        return d;
    }
    static ScriptData Number(double n) {
        ScriptData d;
        d.fValue = n;
        return d;
    }
    static ScriptData Text(const std::string& utf8) {
        ScriptData d;
        d.fValue = utf8;
        return d;
    }
    bool IsEmpty() const { return fValue.index() == 0; }
    // kSuccess and the boolean, or kFailure when the value is not a boolean.
    ErrorCode GetBoolean(bool16* out) const {
        if (const bool* b = std::get_if<bool>(&fValue)) {
            *out = *b;
            return kSuccess;
        }
        return kFailure;
    }
    std::string ToString() const;

private:
    std::variant<std::monostate, bool, double, std::string> fValue;
};

using ScriptListData = std::vector<ScriptData>;

// The host's script utility (0x15F06 on the session). Scripts run in a named
// engine; this host has one, "BrindlemaxScript". It answers the ScriptUI
// keyboard-state lines from the key states that a test or script sets, and
// records every script it is given.
class IScriptUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISCRIPTUTILS;
    enum Key { kAltKey, kCtrlKey, kShiftKey };
    struct Record {
        std::string engine;
        std::string script;
        ErrorCode result;
    };

    virtual ErrorCode RunScriptInEngine(const PMString& engine, const PMString& script, const ScriptListData& args,
                                        ScriptData& result, PMString& errorText, bool16 showErrorAlert,
                                        bool16 invokeDebugger, uint32_t undoMode, const PMString& undoName) = 0;

    // The stand-in's controls.
    virtual void SetKeyState(Key key, bool down) = 0;
    // Makes every script fail, as a host whose scripting is unavailable.
    virtual void SetScriptingAvailable(bool available) = 0;
    // The answer to one script text, instead of the built-in one.
    virtual void SetScriptAnswer(const std::string& script, ErrorCode error, const ScriptData& result) = 0;
    virtual const std::vector<Record>& GetRecords() const = 0;
};
