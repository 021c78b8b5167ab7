#pragma once
// The session's font manager (0x3E01) over the fonts installed on this host,
// and the font utilities (0x2B5). A test or the runner installs fonts
// (detail/IFontInstaller.h); a new session has none installed.
#include <vector>

#include "host/core/IPMUnknown.h"
#include "host/geometry/PMMatrix.h"
#include "host/files/IDFile.h"
#include "host/strings/PMString.h"
#include "host/strings/UTF32TextChar.h"

constexpr PMIID IID_IFONTMGR = 0x3E01;
constexpr PMIID IID_IFONTUTILS = 0x2B5;
constexpr PMIID IID_IPMFONT = 0xF43001;
constexpr PMIID IID_IFONTFAMILY = 0xF43002;
constexpr PMIID IID_IFONTINSTANCE = 0xF43003;
constexpr ClassID kFontBoss = 0xF43001;
constexpr ClassID kFontFamilyBoss = 0xF43002;
constexpr ClassID kFontInstanceBoss = 0xF43003;

// One installed font of a family and a style. Names are never translated.
class IPMFont : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPMFONT;
    virtual PMString GetFamilyName() const = 0;
    virtual PMString GetStyleName() const = 0;
    virtual PMString GetFullName() const = 0;
    // The files the font is installed from (a font of several files lists each).
    virtual std::vector<IDFile> GetFontFileList() const = 0;
    // Glyph IDs run from 0 (the missing glyph) to the count less one.
    virtual int32_t GetGlyphCount() const = 0;
};

// The installed fonts of one family, in the order they were installed.
class IFontFamily : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFONTFAMILY;
    virtual PMString GetFamilyName() const = 0;
    virtual int32_t GetNumFonts() const = 0;
    virtual PMString GetNthFontStyleName(int32_t n) const = 0;  // empty out of range
    // With a reference; null out of range.
    virtual IPMFont* QueryNthFont(int32_t n) const = 0;
};

// A font at a matrix (its size, scales, skew and rotation): glyphs and their
// metrics in the matrix's space. The identity matrix gives a font of one
// point.
class IFontInstance : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFONTINSTANCE;
    // The font's glyph of the code point; 0 when it has none.
    virtual int32_t GetGlyphID(UTF32TextChar c) const = 0;
    // The glyph's advance, through the matrix; (0, 0) for the missing glyph.
    virtual PMPoint GetGlyphAdvance(int32_t glyph) const = 0;
    // The bounding box of the glyph's box through the matrix (y down); empty for the missing glyph.
    virtual PMRect GetGlyphBounds(int32_t glyph) const = 0;
    virtual PMMatrix GetMatrix() const = 0;
    virtual PMString GetFontFullName() const = 0;
};

class IFontMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFONTMGR;
    // The font of that family and style, with a reference, or null. An empty
    // style asks for a font by its full name.
    virtual IPMFont* QueryFont(const PMString& family, const PMString& style) const = 0;
    // The installed font of that full name, with a reference, or null.
    virtual IPMFont* QueryFontByName(const PMString& fullName) const = 0;
    // The full name of the host's default font (installed or not).
    virtual PMString GetDefaultFontName() const = 0;
    // Families, in the order their first font was installed; with a
    // reference, or null for a family with no installed font.
    virtual IFontFamily* QueryFontFamily(const PMString& family) const = 0;
    virtual int32_t GetNumFontFamilies() const = 0;
    virtual IFontFamily* QueryNthFontFamily(int32_t n) const = 0;
    // The font at the matrix, with a reference; null for a null font.
    virtual IFontInstance* QueryFontInstance(const IPMFont* font, const PMMatrix& matrix) const = 0;
    virtual int32_t GetNumFonts() const = 0;
};

// The font utilities (0x2B5 on the utilities boss): a font's map from code
// points to glyphs and back.
class IFontUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFONTUTILS;
    // 0 when the font maps the code point to nothing (or the font is null).
    virtual int32_t GetGlyphID(const IPMFont* font, UTF32TextChar c) const = 0;
    // The first code point that the font maps to the glyph; 0 for none.
    virtual UTF32TextChar GetCharacterOfGlyph(const IPMFont* font, int32_t glyph) const = 0;
};
