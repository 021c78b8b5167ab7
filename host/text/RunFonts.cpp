/*
 * Picks a font for a character of a text and returns it as an integer key. FontAt tries the font
 * named by the text's attributes first, then goes by which installed font has the glyph. Keys come
 * from one name table shared by the whole process, so they agree between RunFonts objects.
 */
#include "host/text/detail/RunFonts.h"

#include <map>

#include "host/fonts/IDocFontMgr.h"
#include "host/fonts/detail/FontFixture.h"
#include "host/text/ITextModel.h"

namespace {

// A key is an index into names; entries are only ever added, so a key handed out keeps its
// meaning.
struct Names {
    std::vector<std::string> names;
    std::map<std::string, int32_t> keys;
};

Names& TheNames() {
    static Names names;
    return names;
}

}  // namespace

RunFonts::RunFonts() : fDefault(Key(FontFixture::DefaultFontName())) {
    for (const FixtureFont* f : FontFixture::Installed()) {
        fInstalled.push_back({Key(f->fullName), f});
        if (fInstalled.back().first == fDefault) fDefaultFont = f;
    }
}

// The default font goes first, then the others in installed order; with no glyph anywhere the
// default's key still comes back.
int32_t RunFonts::FontFor(uint32_t c) const {
    if (fDefaultFont && fDefaultFont->GlyphOf(c)) return fDefault;
    for (const auto& [key, font] : fInstalled)
        if (font->GlyphOf(c)) return key;
    return fDefault;
}

int32_t RunFonts::AttributeFont(const ITextScanner* scanner, IDataBase* db, int32_t index) const {
    if (!scanner) return -1;
    const auto family = scanner->GetAttributeAt(kTextAttrFontUIDBoss, index);
    if (!family || !std::holds_alternative<UID>(*family) || std::get<UID>(*family) == kInvalidUID) return -1;
    const std::string name = GetDocFontFamilyName(db, std::get<UID>(*family)).GetUTF8String();
    const auto style = scanner->GetAttributeAt(kTextAttrFontStyleBoss, index);
    const std::string styleName =
        style && std::holds_alternative<WideString>(*style) ? std::get<WideString>(*style).ToUTF8() : std::string();
    for (const auto& [key, font] : fInstalled)
        if (font->family == name && font->style == styleName) return key;
    return -1;
}

int32_t RunFonts::FontAt(const ITextScanner* scanner, IDataBase* db, int32_t index, uint32_t c) const {
    const int32_t named = AttributeFont(scanner, db, index);
    // Keys start at 0, so -1 can only mean no match; a named font is kept without checking its
    // glyphs for c.
    return named >= 0 ? named : FontFor(c);
}

const FixtureFont* RunFonts::Installed(int32_t key) const {
    for (const auto& [k, font] : fInstalled)
        if (k == key) return font;
    return nullptr;
}

int32_t RunFonts::Key(const std::string& fullName) {
    Names& n = TheNames();
    auto it = n.keys.find(fullName);
    if (it != n.keys.end()) return it->second;
    n.names.push_back(fullName);
    // The name is already in, hence the less one: the first name gets 0.
    return n.keys[fullName] = int32_t(n.names.size() - 1);
}

std::string RunFonts::Name(int32_t key) {
    const Names& n = TheNames();
    return key >= 0 && size_t(key) < n.names.size() ? n.names[size_t(key)] : std::string();
}
