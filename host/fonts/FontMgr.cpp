// The font manager, its fonts, families and instances, and the font utilities.
#include <algorithm>
#include <memory>

#include "host/core/CPMUnknown.h"
#include "host/core/HostIDs.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/ObjectModel.h"
#include "host/fonts/IFontMgr.h"
#include "host/fonts/detail/FontFixture.h"
#include "host/fonts/detail/IFontInstaller.h"

namespace {

// These numbers are separate from the boss and interface IDs of IFontMgr.h, which use some of the
// same values: 0xF43001 is also kFontBoss and IID_IPMFONT.
constexpr ImplementationID kFontMgrImpl = 0xF43001;
constexpr ImplementationID kPMFontImpl = 0xF43002;
constexpr ImplementationID kFontFamilyImpl = 0xF43003;
constexpr ImplementationID kFontInstanceImpl = 0xF43004;
constexpr ImplementationID kFontUtilsImpl = 0xF43005;
constexpr ImplementationID kFontInstallerImpl = 0xF43006;

// The text goes through c_str(), so a name ends at its first null character.
PMString Untranslated(const std::string& s) {
    PMString p(s.c_str());
    p.SetTranslatable(false);
    return p;
}

// An installed font: its names and, for a fixture font, its glyphs.
struct Installed {
    std::string family, style, fullName;
    // Borrowed from the fixture and never freed here; copies of the record share the pointer.
    const FixtureFont* glyphs = nullptr;
    std::vector<std::string> files = {};
};

// The fixture data of a font object; null for a font that maps nothing.
const FixtureFont* GlyphsOf(const IPMFont* font);

// Creates an object of the class in the same object model as near and returns its interface with
// one reference, which the caller must release. Null when the object cannot be created or lacks
// the interface.
template <class Impl, class Interface>
Impl* Make(const IPMUnknown* near, ClassID cls, PMIID iid) {
    IPMUnknown* boss = Boss::Of(near)->GetModel().CreateObject(cls);
    if (!boss) return nullptr;
    // Both casts are unchecked. They hold because the HostClassAddIn tables at the end of the file
    // pair each iid with the Impl that the callers name; change the two together.
    auto* made = static_cast<Interface*>(boss->QueryInterface(iid));
    // Drops the reference from creation only after QueryInterface has taken its own; released
    // earlier, the object could be gone before the query.
    boss->Release();
    return static_cast<Impl*>(made);
}

class PMFont : public CPMUnknown<IPMFont> {
public:
    using InterfaceType = IPMFont;
    using CPMUnknown::CPMUnknown;
    PMString GetFamilyName() const override { return Untranslated(fFont.family); }
    PMString GetStyleName() const override { return Untranslated(fFont.style); }
    PMString GetFullName() const override { return Untranslated(fFont.fullName); }
    // A font without fixture data still counts glyph 0, the missing glyph, as
    // FixtureFont::GlyphCount does for a font of no glyphs.
    int32_t GetGlyphCount() const override { return fFont.glyphs ? fFont.glyphs->GlyphCount() : 1; }
    std::vector<IDFile> GetFontFileList() const override {
        std::vector<IDFile> files;
        for (const std::string& f : fFont.files) files.emplace_back(std::filesystem::path(f));
        return files;
    }
    // Filled in by NewFont after creation, since the object model makes the object without names.
    // It is a copy, so a font already handed out keeps its data when the installed list changes.
    Installed fFont;
};

// The cast gives null both for a null font and for an IPMFont of another class, so callers need no
// null check of their own.
const FixtureFont* GlyphsOf(const IPMFont* font) {
    const auto* f = dynamic_cast<const PMFont*>(font);
    return f ? f->fFont.glyphs : nullptr;
}

// The caller owns the returned reference. Until fFont is assigned, the new font has empty names
// and no glyphs.
IPMFont* NewFont(const IPMUnknown* near, const Installed& installed) {
    PMFont* font = Make<PMFont, IPMFont>(near, kFontBoss, IID_IPMFONT);
    if (font) font->fFont = installed;
    return font;
}

class FontFamily : public CPMUnknown<IFontFamily> {
public:
    using InterfaceType = IFontFamily;
    using CPMUnknown::CPMUnknown;
    PMString GetFamilyName() const override { return Untranslated(fName); }
    int32_t GetNumFonts() const override { return int32_t(fFonts.size()); }
    PMString GetNthFontStyleName(int32_t n) const override {
        // The range is tested before the cast to size_t, which would turn -1 into a huge index.
        return n >= 0 && n < GetNumFonts() ? Untranslated(fFonts[size_t(n)].style) : PMString();
    }
    IPMFont* QueryNthFont(int32_t n) const override {
        return n >= 0 && n < GetNumFonts() ? NewFont(this, fFonts[size_t(n)]) : nullptr;
    }
    std::string fName;
    // A snapshot taken by FontMgr::NewFamily, in installed order; later installs and removals do
    // not reach it.
    std::vector<Installed> fFonts;
};

// Turns font units into the matrix's space: a value is divided by the units per em, then mapped.
// FontMgr::QueryFontInstance fills the fields after creation, and no reference to the font is
// kept.
class FontInstance : public CPMUnknown<IFontInstance> {
public:
    using InterfaceType = IFontInstance;
    using CPMUnknown::CPMUnknown;
    int32_t GetGlyphID(UTF32TextChar c) const override { return fGlyphs ? fGlyphs->GlyphOf(c) : 0; }
    PMPoint GetGlyphAdvance(int32_t glyph) const override {
        const FixtureGlyphRange* r = Range(glyph);
        if (!r) return {};
        // An advance of 500 in a font of 1000 units is 0.5 before the matrix; a scale of 12 makes
        // it 6.
        const PMPoint end = fMatrix.Transform(PMPoint(r->advance / fGlyphs->units, 0));
        // Subtracting the mapped origin removes the translation, as an advance is a distance. With
        // a scale of 12 and a translation of 100 along x, 106 - 100 leaves 6.
        return end - fMatrix.Transform(PMPoint(0, 0));
    }
    PMRect GetGlyphBounds(int32_t glyph) const override {
        const FixtureGlyphRange* r = Range(glyph);
        if (!r) return {};
        const double u = fGlyphs->units;
        // The translation is left out so that the box is relative to the glyph's own origin. At a
        // scale of 12 and 1000 units, the box [40, -720, 460, 12] becomes [0.48, -8.64, 5.52,
        // 0.144].
        PMMatrix m(fMatrix.A(), fMatrix.B(), fMatrix.C(), fMatrix.D(), 0, 0);
        return m.Transform(PMRect(r->box.Left() / u, r->box.Top() / u, r->box.Right() / u, r->box.Bottom() / u));
    }
    PMMatrix GetMatrix() const override { return fMatrix; }
    PMString GetFontFullName() const override { return Untranslated(fFullName); }

    const FixtureFont* fGlyphs = nullptr;
    std::string fFullName;
    PMMatrix fMatrix;

private:
    const FixtureGlyphRange* Range(int32_t glyph) const {
        // Glyph 0 and negative IDs stop here, which gives the missing glyph its zero advance and
        // empty box.
        return fGlyphs && glyph > 0 ? fGlyphs->RangeOfGlyph(glyph) : nullptr;
    }
};

// fFonts is the one list behind every query, and its order decides the order of families and of
// fonts in a family. Queries scan it and hand out copies. FontInstaller changes it through the
// three methods below, and each calls FontsChanged after a change so that FontFixture::Generation
// can reveal stale compositions.
class FontMgr : public CPMUnknown<IFontMgr> {
public:
    using InterfaceType = IFontMgr;
    using CPMUnknown::CPMUnknown;
    IPMFont* QueryFont(const PMString& family, const PMString& style) const override {
        // With an empty style the family argument is read as a full name, so a font whose own
        // style is empty is not found by its family here.
        if (style.IsEmpty()) return QueryFontByName(family);
        // The first match in installed order wins; SetInstalledFonts does not refuse duplicates.
        for (const Installed& f : fFonts)
            if (f.family == family.GetUTF8String() && f.style == style.GetUTF8String()) return NewFont(this, f);
        return nullptr;
    }
    IPMFont* QueryFontByName(const PMString& fullName) const override {
        for (const Installed& f : fFonts)
            if (f.fullName == fullName.GetUTF8String()) return NewFont(this, f);
        return nullptr;
    }
    PMString GetDefaultFontName() const override { return Untranslated(FontFixture::DefaultFontName()); }
    IFontFamily* QueryFontFamily(const PMString& family) const override { return NewFamily(family.GetUTF8String()); }
    int32_t GetNumFontFamilies() const override { return int32_t(Families().size()); }
    IFontFamily* QueryNthFontFamily(int32_t n) const override {
        // The index counts distinct families: fonts of families A, B, A give the names A, B, so 1
        // means B. Removing a font can shift later indices.
        const std::vector<std::string> names = Families();
        return n >= 0 && size_t(n) < names.size() ? NewFamily(names[size_t(n)]) : nullptr;
    }
    IFontInstance* QueryFontInstance(const IPMFont* font, const PMMatrix& matrix) const override {
        if (!font) return nullptr;
        FontInstance* instance = Make<FontInstance, IFontInstance>(this, kFontInstanceBoss, IID_IFONTINSTANCE);
        if (!instance) return nullptr;
        // Null for a font that maps nothing; the instance then answers glyph 0 and empty metrics
        // but still has its name and matrix.
        instance->fGlyphs = GlyphsOf(font);
        instance->fFullName = font->GetFullName().GetUTF8String();
        instance->fMatrix = matrix;
        return instance;
    }
    int32_t GetNumFonts() const override { return int32_t(fFonts.size()); }

    // The installer's work (IFontInstaller).
    void SetInstalledFonts(const std::vector<IFontInstaller::InstalledFont>& fonts) {
        fFonts.clear();
        // A full name the fixture lacks gets null glyphs, yet the font stays listed and can be
        // queried by name.
        for (const auto& f : fonts)
            fFonts.push_back({f.family, f.style, f.fullName, FontFixture::Find(f.fullName), f.files});
        FontFixture::FontsChanged();
    }
    bool16 InstallFont(const PMString& fullName) {
        const FixtureFont* f = FontFixture::Find(fullName.GetUTF8String());
        // Refuses a second copy before anything changes, so a failed install does not call
        // FontsChanged.
        if (!f || Has(f->fullName)) return 0;
        // The names come from the fixture, and the file list stays empty.
        fFonts.push_back({f->family, f->style, f->fullName, f});
        FontFixture::FontsChanged();
        return 1;
    }
    bool16 RemoveFont(const PMString& fullName) {
        const std::string name = fullName.GetUTF8String();
        // remove_if keeps the order of the remaining fonts and drops every entry with this name,
        // duplicates included.
        const auto end =
            std::remove_if(fFonts.begin(), fFonts.end(), [&](const Installed& f) { return f.fullName == name; });
        if (end == fFonts.end()) return 0;
        fFonts.erase(end, fFonts.end());
        FontFixture::FontsChanged();
        return 1;
    }

    // Feeds FontFixture::Installed; fonts without fixture data are left out, so this can be
    // shorter than GetNumFonts.
    std::vector<const FixtureFont*> Glyphs() const {
        std::vector<const FixtureFont*> out;
        for (const Installed& f : fFonts)
            if (f.glyphs) out.push_back(f.glyphs);
        return out;
    }

private:
    bool Has(const std::string& fullName) const {
        return std::any_of(fFonts.begin(), fFonts.end(), [&](const Installed& f) { return f.fullName == fullName; });
    }
    std::vector<std::string> Families() const {
        std::vector<std::string> names;
        for (const Installed& f : fFonts)
            if (std::find(names.begin(), names.end(), f.family) == names.end()) names.push_back(f.family);
        return names;
    }
    IFontFamily* NewFamily(const std::string& name) const {
        std::vector<Installed> members;
        for (const Installed& f : fFonts)
            if (f.family == name) members.push_back(f);
        // A family exists only through its fonts, so an unknown name gives null rather than an
        // empty family.
        if (members.empty()) return nullptr;
        FontFamily* family = Make<FontFamily, IFontFamily>(this, kFontFamilyBoss, IID_IFONTFAMILY);
        if (!family) return nullptr;
        family->fName = name;
        family->fFonts = std::move(members);
        return family;
    }

    std::vector<Installed> fFonts;
};

// Installs into the font manager on the same session.
class FontInstaller : public CPMUnknown<IFontInstaller> {
public:
    using InterfaceType = IFontInstaller;
    using CPMUnknown::CPMUnknown;
    void SetInstalledFonts(const std::vector<InstalledFont>& fonts) override {
        if (FontMgr* mgr = Manager()) mgr->SetInstalledFonts(fonts);
    }
    bool16 InstallFont(const PMString& fullName) override {
        FontMgr* mgr = Manager();
        return mgr ? mgr->InstallFont(fullName) : 0;
    }
    bool16 RemoveFont(const PMString& fullName) override {
        FontMgr* mgr = Manager();
        return mgr ? mgr->RemoveFont(fullName) : 0;
    }

private:
    // Queries its own object, which works because the manager and the installer are registered on
    // the same session boss. Null when the manager there is not this FontMgr; the callers then do
    // nothing or return 0.
    FontMgr* Manager() {
        InterfacePtr<IFontMgr> mgr(this, IID_IFONTMGR);
        return dynamic_cast<FontMgr*>(mgr.get());  // the session keeps it
    }
};

class FontUtils : public CPMUnknown<IFontUtils> {
public:
    using InterfaceType = IFontUtils;
    using CPMUnknown::CPMUnknown;
    int32_t GetGlyphID(const IPMFont* font, UTF32TextChar c) const override {
        const FixtureFont* f = GlyphsOf(font);
        return f ? f->GlyphOf(c) : 0;
    }
    UTF32TextChar GetCharacterOfGlyph(const IPMFont* font, int32_t glyph) const override {
        const FixtureFont* f = GlyphsOf(font);
        return f ? f->CharacterOf(glyph) : 0;
    }
};

}  // namespace

// Defined here because it needs the concrete FontMgr, which only this file can see. Empty when the
// session's manager is not one.
std::vector<const FixtureFont*> FontFixture::Installed() {
    InterfacePtr<IFontMgr> mgr(GetExecutionContextSession(), IID_IFONTMGR);
    const auto* fonts = dynamic_cast<const FontMgr*>(mgr.get());
    return fonts ? fonts->Glyphs() : std::vector<const FixtureFont*>();
}

namespace {

HOST_IMPLEMENTATION(FontMgr, kFontMgrImpl);
HOST_IMPLEMENTATION(PMFont, kPMFontImpl);
HOST_IMPLEMENTATION(FontFamily, kFontFamilyImpl);
HOST_IMPLEMENTATION(FontInstance, kFontInstanceImpl);
HOST_IMPLEMENTATION(FontUtils, kFontUtilsImpl);
HOST_IMPLEMENTATION(FontInstaller, kFontInstallerImpl);
HostClassAddIn gFontClass(kFontBoss, "kFontBoss", {{IID_IPMFONT, kPMFontImpl}});
HostClassAddIn gFontFamilyClass(kFontFamilyBoss, "kFontFamilyBoss", {{IID_IFONTFAMILY, kFontFamilyImpl}});
HostClassAddIn gFontInstanceClass(kFontInstanceBoss, "kFontInstanceBoss", {{IID_IFONTINSTANCE, kFontInstanceImpl}});
// Both must stay on the session boss, or FontInstaller::Manager finds no manager.
HostClassAddIn gSessionFonts(kSessionBoss, nullptr,
                             {{IID_IFONTMGR, kFontMgrImpl}, {IID_IFONTINSTALLER, kFontInstallerImpl}});
HostClassAddIn gFontUtils(kUtilsBoss, nullptr, {{IID_IFONTUTILS, kFontUtilsImpl}});

}  // namespace
