#pragma once
#include "host/base/HostAPI.h"
// Graphics in documents. A graphic is a page item, normally the one child
// of a graphic frame; its path is its picture's rectangle in its own
// coordinates (a point per pixel of an image), placed by its transform.
// - Embedded: an item of class 0x1702 (image), 0x2501 (PDF), 0x6601 (EPS) or
//   0x6603 (WMF) whose data the document keeps in an object of its own
//   (IEmbeddedGraphic, 0x8C13, names it; the data is IStoredData, 0x130).
// - Linked: an item of kLinkedGraphicItemBoss that names a file (ILinkedGraphic).
#include <memory>
#include <string>
#include <vector>

#include "host/core/IPMUnknown.h"
#include "host/document/IDataBase.h"
#include "host/files/StreamUtil.h"
#include "host/links/LinksIDs.h"
#include "host/strings/WideString.h"

// On an embedded graphic (0x8C13).
class IEmbeddedGraphic : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IEMBEDDEDGRAPHIC;
    // The object that holds the graphic's data (IStoredData); kInvalidUID for none.
    virtual UID GetStoredDataUID() const = 0;  // 6
    virtual void SetStoredDataUID(UID data) = 0;
};

// Data a document keeps as it came (0x130).
class IStoredData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTOREDDATA;
    virtual std::shared_ptr<const std::vector<uint8_t>> GetBytes() const = 0;
    virtual void SetBytes(std::vector<uint8_t> bytes) = 0;
    // Writes the data into the stream; 0, or 1 when the stream took less
    // than all of it. The option is for callers that pass one; none is read.
    virtual ErrorCode WriteTo(IByteStream* stream, int32_t option) const = 0;  // 6
};

// On a linked graphic.
class ILinkedGraphic : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKEDGRAPHIC;
    // The file's path as it was placed.
    virtual WideString GetLinkPath() const = 0;
    // The file's format: "png", "jpeg", "gif", "bmp", "tiff", "webp", "pdf", "eps" or "wmf".
    virtual std::string GetFormat() const = 0;
    virtual void Set(const WideString& path, const std::string& format) = 0;
};

namespace HOST_API StreamUtil {
// A stream that reads the data that the object of the database keeps
// (IStoredData); null when it keeps none.
std::unique_ptr<IByteStream> CreateDBStreamRead(IDataBase* db, UID uid);
}  // namespace StreamUtil
