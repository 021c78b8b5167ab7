#pragma once
#include <string>
#include <vector>

#include "host/core/IPMUnknown.h"
#include "host/files/IDFile.h"
#include "host/strings/PMString.h"

constexpr PMIID IID_IFONTMGR = 0x3E01;
constexpr PMIID IID_IPMFONT = 0xF43001;
constexpr ClassID kFontBoss = 0xF43001;

// One installed font of a family and a style.
class IPMFont : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPMFONT;
    virtual PMString GetFamilyName() const = 0;
    virtual PMString GetStyleName() const = 0;
    virtual PMString GetFullName() const = 0;
    // The files the font is installed from (a font of several files lists each).
    virtual std::vector<IDFile> GetFontFileList() const = 0;
};

// The session's font manager (0x3E01) over the fonts installed on this host,
// a list that a test or script sets.
class IFontMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFONTMGR;
    struct InstalledFont {
        std::string family, style, fullName;
        std::vector<std::string> files = {};  // paths of its font files
    };
    // The font of that family and style, with a reference, or null.
    virtual IPMFont* QueryFont(const PMString& family, const PMString& style) const = 0;
    virtual int32_t GetNumFonts() const = 0;
    virtual void SetInstalledFonts(const std::vector<InstalledFont>& fonts) = 0;
};
