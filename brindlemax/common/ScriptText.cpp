/*
 * Builds script source by nesting one language's string literal inside another, and decides which
 * web addresses are accepted. An address is quoted for VBScript first, and the finished command is
 * then quoted for the outer script's literal. Each level needs its own escape, applied once,
 * innermost first.
 */
#include "brindlemax/common/ScriptText.h"

// A raw line break would end the literal early, so it becomes a two-character escape; it's becomes
// it\'s.
std::u16string EscapeForSingleQuotedScript(std::u16string_view code) {
    std::u16string out;
    out.reserve(code.size());
    for (char16_t c : code) {
        if (c == u'\\' || c == u'\'') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            out += u"\\r";
        } else if (c == u'\n') {
            out += u"\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string EscapeForDoubleQuotedScript(std::u16string_view text) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c >= 0x20 && c <= 0x7E && c != u'\\' && c != u'"') {
            out += c;
            continue;
        }
        out += u"\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    }
    return out;
}

// VBScript writes a quote inside a string as two, so a"b becomes a""b.
std::u16string EscapeForVBScriptString(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        out += c;
        if (c == u'"') out += u'"';
    }
    return out;
}

std::u16string BuildVBScriptWrapper(std::u16string_view code) {
    return u"app.doScript('" + EscapeForSingleQuotedScript(code) + u"',ScriptLanguage.VISUAL_BASIC);";
}

std::u16string BuildShellOpenSnippet(std::u16string_view address) {
    return u"CreateObject(\"WScript.Shell\").Run(\"" + EscapeForVBScriptString(address) + u"\")";
}

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsControlOrBlank(char16_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x85 || c == 0xA0 || c == 0x3000;
}

}  // namespace

bool IsSafeWebAddress(std::u16string_view address) {
    size_t scheme = StartsWithNoCase(address, u"https://") ? 8 : StartsWithNoCase(address, u"http://") ? 7 : 0;
    if (scheme == 0 || address.size() == scheme || address[scheme] == u'/') return false;
    for (char16_t c : address)
        if (IsControlOrBlank(c)) return false;
    return true;
}
