#pragma once
// Installing fonts on this host (0xF43004 on the session, beside the font
// manager), for tests and the runner: from the fonts fixture
// (host/fonts/FontsFixture.json) by full name, whose fonts map code points to
// glyphs, or as a bare list of names (fonts that map nothing).
#include <string>
#include <vector>

#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"

constexpr PMIID IID_IFONTINSTALLER = 0xF43004;

class IFontInstaller : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFONTINSTALLER;
    struct InstalledFont {
        std::string family, style, fullName;
        std::vector<std::string> files = {};  // paths of its font files
    };
    // Replaces the installed list: a name that is a fixture font's full name
    // gets that font's glyphs.
    virtual void SetInstalledFonts(const std::vector<InstalledFont>& fonts) = 0;
    // Installs the fixture font of that full name (at the end of the list);
    // false for a name the fixture lacks or a font already installed.
    virtual bool16 InstallFont(const PMString& fullName) = 0;
    // False when no installed font has that full name.
    virtual bool16 RemoveFont(const PMString& fullName) = 0;
};
