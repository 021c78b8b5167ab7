#include "host/core/detail/Boss.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/fonts/IFontMgr.h"

namespace {

constexpr ImplementationID kFontMgrImpl = 0xF43001;
constexpr ImplementationID kPMFontImpl = 0xF43002;

class PMFont : public CPMUnknown<IPMFont> {
public:
    using InterfaceType = IPMFont;
    using CPMUnknown::CPMUnknown;
    PMString GetFamilyName() const override { return Untranslated(fFont.family); }
    PMString GetStyleName() const override { return Untranslated(fFont.style); }
    PMString GetFullName() const override { return Untranslated(fFont.fullName); }
    std::vector<IDFile> GetFontFileList() const override {
        std::vector<IDFile> files;
        for (const std::string& f : fFont.files) files.emplace_back(std::filesystem::path(f));
        return files;
    }
    IFontMgr::InstalledFont fFont;

private:
    static PMString Untranslated(const std::string& s) {
        PMString p(s.c_str());
        p.SetTranslatable(false);
        return p;
    }
};

class FontMgr : public CPMUnknown<IFontMgr> {
public:
    using InterfaceType = IFontMgr;
    using CPMUnknown::CPMUnknown;
    IPMFont* QueryFont(const PMString& family, const PMString& style) const override {
        for (const InstalledFont& f : fFonts) {
            if (f.family != family.GetUTF8String() || f.style != style.GetUTF8String()) continue;
            IPMUnknown* boss = Boss::Of(this)->GetModel().CreateObject(kFontBoss);
            if (!boss) return nullptr;
            auto* font = static_cast<PMFont*>(static_cast<IPMFont*>(boss->QueryInterface(IID_IPMFONT)));
            boss->Release();
            if (font) font->fFont = f;
            return font;
        }
        return nullptr;
    }
    int32_t GetNumFonts() const override { return int32_t(fFonts.size()); }
    void SetInstalledFonts(const std::vector<InstalledFont>& fonts) override { fFonts = fonts; }

private:
    std::vector<InstalledFont> fFonts;
};

HOST_IMPLEMENTATION(FontMgr, kFontMgrImpl);
HOST_IMPLEMENTATION(PMFont, kPMFontImpl);
HostClassAddIn gFontClass(kFontBoss, "kFontBoss", {{IID_IPMFONT, kPMFontImpl}});
HostClassAddIn gSessionFonts(kSessionBoss, nullptr, {{IID_IFONTMGR, kFontMgrImpl}});

}  // namespace
