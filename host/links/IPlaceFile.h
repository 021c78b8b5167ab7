#pragma once
// Placing a file into a frame with the import-and-place command (class
// 0x7312): its place data (0x2C02) names the frame, its import data (0x7307)
// the file by its URI (URI utilities 0x16204).
//
// The command reads the file and knows it by its signature: an image (PNG,
// JPEG, GIF, BMP, TIFF, WebP; its size from its header, a point per pixel),
// a PDF (the size of its first media box, else A4), an EPS (its bounding
// box, else US Letter), a placeable WMF (its bounding box), or, named with
// the extension "txt", a text file (UTF-8, or UTF-16 with a byte-order
// mark), or, named with the extension "xlsx", an Excel workbook: the sheet
// the Excel-import preferences name goes as one table into a new text frame
// inside the target, and the item list is that frame. A missing, unreadable
// or unknown file fails the command, and so
// does a target that is no frame (a graphic frame or a text frame; a group
// is none). What the frame held goes: a graphic becomes the frame's one
// child, linked to the file, its top-left corner at the place data's first
// point (a text frame keeps its story, emptied); a text replaces the text
// of a text frame's story. A graphic frame that takes a text is first
// replaced, in its place and with its name, path, transform and colours, by
// a text frame. The command's item list is then the frame, followed by the
// graphic when there is one.
#include "host/core/IPMUnknown.h"
#include "host/document/IDataBase.h"
#include "host/geometry/PMTypes.h"
#include "host/links/LinksIDs.h"
#include "host/strings/IDFile.h"

// A file's address: "file://" and its absolute path, with every byte that
// is not unreserved written as %XX.
class URI {
public:
    URI() = default;
    explicit URI(std::string text) : fText(std::move(text)) {}
    const std::string& GetURI() const { return fText; }
    bool IsEmpty() const { return fText.empty(); }

private:
    std::string fText;
};

// Where a placed file goes (0x2C02).
class IPlaceData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPLACEDATA;
    // The frame, the top-left and bottom-right corners (pasteboard) of the
    // place and two options the host keeps without reading them.
    virtual void Set(const UIDRef& target, const PMPoint& topLeft, const PMPoint& bottomRight, int32_t option1,
                     int32_t option2) = 0;  // 3
    virtual UIDRef GetTarget() const = 0;
    virtual PMPoint GetTopLeft() const = 0;
    virtual PMPoint GetBottomRight() const = 0;
};

// What is placed (0x7307).
class IImportData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMPORTDATA;
    // The database the file is placed into, the file's URI and four options
    // the host keeps without reading them.
    virtual void Set(IDataBase* db, const URI& uri, int32_t option1, int32_t option2, int32_t option3,
                     int32_t option4) = 0;  // 4
    virtual IDataBase* GetDataBase() const = 0;
    virtual const URI& GetURI() const = 0;
};

// Files and URIs (utilities 0x16204).
class IURIUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IURIUTILS;
    // False for an empty file or a relative path.
    virtual bool16 IDFileToURI(const IDFile& file, URI& uri) const = 0;  // 3
    // False for a URI that is not a file URI with an absolute path.
    virtual bool16 URIToIDFile(const URI& uri, IDFile& file) const = 0;  // 4
};
