#pragma once
// Modifier keys, web pages, the user-interface language and installed fonts,
// all reached through the host.
#include "host/strings/PMString.h"
#include "host/strings/WideString.h"

// The host's script engine in which every script of the plug-in runs.
constexpr const char* kBrindlemaxScriptEngine = "BrindlemaxScript";
constexpr int32_t kChineseUILanguageID = 33;

// Runs VBScript code through the host; the host's error code, 0 for success.
ErrorCode RunVBScript(const PMString& code);
// True while the key is held; false when the script cannot run or gives no boolean.
bool16 IsAltKeyDown();
bool16 IsCtrlKeyDown();
bool16 IsShiftKeyDown();
bool16 IsChineseUI();
// Asks the system shell to open a web address. Anything but an http or https
// address without control characters or blanks is refused, and nothing runs.
void OpenURL(const PMString& address);
bool16 IsFontInstalled(const WideString& family, const WideString& style);
