/*
 * Answers questions about keys, language and fonts and opens web pages through host services. Key
 * queries and VBScript both travel as script text through RunHostScript, which runs them in one
 * named engine, while the font and language lookups ask the host directly. The yes-or-no questions
 * turn a failure they detect into 0, so callers cannot tell it from a plain no.
 */
#include "brindlemax/common/HostScripts.h"

#include "brindlemax/common/ScriptText.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/fonts/IFontMgr.h"
#include "host/scripting/IScriptUtils.h"
#include "host/ui/LocaleSetting.h"

namespace {

// Script source and font names must reach the host exactly as written, so the string is marked as
// not to be translated.
PMString Untranslated(const WideString& text) {
    PMString s(text);
    s.SetTranslatable(false);
    return s;
}

ErrorCode RunHostScript(const PMString& script, ScriptData& result) {
    InterfacePtr<IScriptUtils> utils(GetExecutionContextSession(), IID_ISCRIPTUTILS);
    if (!utils) return kFailure;
    ScriptListData args;
    PMString errorText;
    return utils->RunScriptInEngine(Untranslated(WideString(kBrindlemaxScriptEngine)), script, args, result, errorText,
                                    0, 0, kUndoModeScriptRequest, PMString());
}

bool16 KeyState(const char* script) {
    ScriptData result;
    if (RunHostScript(Untranslated(WideString(script)), result) != kSuccess) return 0;
    bool16 down = 0;
    return result.GetBoolean(&down) == kSuccess ? down : 0;
}

}  // namespace

ErrorCode RunVBScript(const PMString& code) {
    ScriptData result;
    return RunHostScript(Untranslated(WideString(BuildVBScriptWrapper(code.GetWideString().view()))), result);
}

bool16 IsAltKeyDown() { return KeyState("ScriptUI.environment.keyboardState.altKey"); }
bool16 IsCtrlKeyDown() { return KeyState("ScriptUI.environment.keyboardState.ctrlKey"); }
bool16 IsShiftKeyDown() { return KeyState("ScriptUI.environment.keyboardState.shiftKey"); }

bool16 IsChineseUI() { return WLocaleSetting::GetLocale().GetUserInterfaceId() == kChineseUILanguageID; }

void OpenURL(const PMString& address) {
    std::u16string_view text = address.GetWideString().view();
    // The check has to come before the snippet is built, because the address becomes part of a
    // shell command. The caller gets no sign of a refusal or of a failed run.
    if (!IsSafeWebAddress(text)) return;
    RunVBScript(Untranslated(WideString(BuildShellOpenSnippet(text))));
}

bool16 IsFontInstalled(const WideString& family, const WideString& style) {
    InterfacePtr<IFontMgr> fonts(GetExecutionContextSession(), IID_IFONTMGR);
    if (!fonts) return 0;
    InterfacePtr<IPMFont> font(fonts->QueryFont(Untranslated(family), Untranslated(style)));
    return font ? 1 : 0;
}
