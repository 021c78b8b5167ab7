#pragma once
// Building the texts of the host scripts that open web pages: escaping for the
// string literals they are put into, and the check of an address.
#include <string>

// For a single-quoted literal of a host script: a backslash before every
// backslash and single quote; CR and LF written as \r and \n.
std::u16string EscapeForSingleQuotedScript(std::u16string_view code);
// For a double-quoted literal of a host script, in its safe form: the
// backslash, the double quote and every code unit outside printable ASCII
// (control characters, line and paragraph separators, surrogates, CJK) as
// \uXXXX, so that the literal reads back as the text itself, whatever it holds.
std::u16string EscapeForDoubleQuotedScript(std::u16string_view text);
// For a VBScript string literal: every double quote doubled.
std::u16string EscapeForVBScriptString(std::u16string_view text);
// "app.doScript('<escaped code>',ScriptLanguage.VISUAL_BASIC);"
std::u16string BuildVBScriptWrapper(std::u16string_view code);
// CreateObject("WScript.Shell").Run("<escaped address>")
std::u16string BuildShellOpenSnippet(std::u16string_view address);
// Only an http or https address with a host part, and without control
// characters or blanks, may reach the shell's command line.
bool IsSafeWebAddress(std::u16string_view address);
