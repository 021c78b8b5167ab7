// Graphic page items, embedded and linked, the data embedded ones keep, and
// the frame data of graphic frames.
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/detail/PageItemHooks.h"
#include "host/links/IGraphics.h"
#include "host/text/ITextFrame.h"

namespace {

// Holds the bytes as a shared, immutable vector. SetBytes swaps in a new vector and leaves the old
// one unchanged, so a reader that already has the pointer goes on seeing the data it asked for.
class StoredData : public CPMPersist<IStoredData> {
public:
    using InterfaceType = IStoredData;
    using CPMPersist::CPMPersist;
    std::shared_ptr<const std::vector<uint8_t>> GetBytes() const override { return fBytes; }
    void SetBytes(std::vector<uint8_t> bytes) override {
        // PreDirty is called while the old value is still in place; the other setters in these
        // persistent classes keep the same order.
        PreDirty();
        fBytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    }
    ErrorCode WriteTo(IByteStream* stream, int32_t) const override {
        if (!stream) return kFailure;
        // Written in pieces: a stream counts in 32 bits.
        constexpr size_t kPiece = size_t(1) << 20;
        // Pieces are at most 1 MiB, so 2.5 MiB goes out as 1, 1 and 0.5. Empty data writes nothing
        // and succeeds. A short write ends the loop at once, and the pieces before it stay in the
        // stream.
        for (size_t at = 0; at < fBytes->size(); at += kPiece) {
            const int32_t n = int32_t(std::min(kPiece, fBytes->size() - at));
            if (stream->Write(fBytes->data() + at, n) != n) return kFailure;
        }
        return kSuccess;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        // One method serves both directions, and XferBytes needs a vector it may change, so
        // writing works on a copy of the shared data.
        std::vector<uint8_t> bytes = s->IsReading() ? std::vector<uint8_t>() : *fBytes;
        s->XferBytes(bytes);
        // The new bytes are taken over only after a read that did not fail; otherwise the object
        // keeps what it had.
        if (s->IsReading() && !s->Failed()) fBytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    }

private:
    // Starts as an empty vector rather than null and is only ever replaced by a new vector, so
    // GetBytes can be dereferenced without a check.
    std::shared_ptr<const std::vector<uint8_t>> fBytes = std::make_shared<const std::vector<uint8_t>>();
};

// Keeps just the UID of the data object. Setting another UID neither deletes the former object nor
// copies any bytes; the hooks below do that when items are copied or deleted.
class EmbeddedGraphic : public CPMPersist<IEmbeddedGraphic> {
public:
    using InterfaceType = IEmbeddedGraphic;
    using CPMPersist::CPMPersist;
    UID GetStoredDataUID() const override { return fData; }
    void SetStoredDataUID(UID data) override {
        PreDirty();
        fData = data;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferUID(fData); }

private:
    UID fData = kInvalidUID;
};

class LinkedGraphic : public CPMPersist<ILinkedGraphic> {
public:
    using InterfaceType = ILinkedGraphic;
    using CPMPersist::CPMPersist;
    WideString GetLinkPath() const override { return fPath; }
    std::string GetFormat() const override { return fFormat.ToUTF8(); }
    void Set(const WideString& path, const std::string& format) override {
        PreDirty();
        fPath = path;
        fFormat = WideString(format);
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        // Path and format are transferred in this order in both directions. Swapping them would
        // make stored documents read one as the other.
        s->XferString(fPath);
        s->XferString(fFormat);
    }

private:
    WideString fPath;
    WideString fFormat;
};

// A graphic frame's frame data: it holds graphics, never text.
class GraphicFrameNoText : public CPMUnknown<IGraphicFrameData> {
public:
    using InterfaceType = IGraphicFrameData;
    using CPMUnknown::CPMUnknown;
    UID GetTextContentUID() const override { return kInvalidUID; }
    void SetTextContentUID(UID) override {}
    // The null result is how StoryOf in the place command finds that a graphic frame has no story.
    ITextFrameColumn* QueryTextFrame() const override { return nullptr; }
};

HOST_IMPLEMENTATION(StoredData, kStoredDataImpl);
HOST_IMPLEMENTATION(EmbeddedGraphic, kEmbeddedGraphicImpl);
HOST_IMPLEMENTATION(LinkedGraphic, kLinkedGraphicImpl);
HOST_IMPLEMENTATION(GraphicFrameNoText, kGraphicFrameNoTextImpl);

// Builds the interface list of a graphic item: the common page item parts, then one interface that
// says where the picture comes from.
std::vector<InterfaceBinding> GraphicItem(PMIID own, ImplementationID implementation) {
    return {{IID_IPMPERSIST, kPMPersistImpl},
            {IID_IHIERARCHY, kHierarchyImpl},
            {IID_ITRANSFORM, kTransformImpl},
            {IID_IPATHGEOMETRY, kPathGeometryImpl},
            {IID_IGEOMETRY, kGeometryImpl},
            {IID_IPAGEITEMNAME, kPageItemNameImpl},
            {IID_IKEYEDDATA, kKeyedDataImpl},
            {IID_ILOCKPOSITION, kLockPositionImpl},
            {own, implementation}};
}

// The four embedded kinds have the same interfaces and differ only in class, so code that must
// tell an image from a PDF has to look at the class.
HostClassAddIn gImage(kImageItemBoss, "kImageItemBoss", GraphicItem(IID_IEMBEDDEDGRAPHIC, kEmbeddedGraphicImpl));
HostClassAddIn gPDF(kPDFItemBoss, "kPDFItemBoss", GraphicItem(IID_IEMBEDDEDGRAPHIC, kEmbeddedGraphicImpl));
HostClassAddIn gEPS(kEPSItemBoss, "kEPSItemBoss", GraphicItem(IID_IEMBEDDEDGRAPHIC, kEmbeddedGraphicImpl));
HostClassAddIn gWMF(kWMFItemBoss, "kWMFItemBoss", GraphicItem(IID_IEMBEDDEDGRAPHIC, kEmbeddedGraphicImpl));
// A linked item has ILinkedGraphic in place of IEmbeddedGraphic, so asking for one of the two
// tells the kinds apart.
HostClassAddIn gLinked(kLinkedGraphicItemBoss, "kLinkedGraphicItemBoss",
                       GraphicItem(IID_ILINKEDGRAPHIC, kLinkedGraphicImpl));
HostClassAddIn gStored(kStoredDataBoss, "kStoredDataBoss",
                       {{IID_IPMPERSIST, kPMPersistImpl}, {IID_ISTOREDDATA, kStoredDataImpl}});
HostClassAddIn gGraphicFrames(kSplineItemBoss, nullptr, {{IID_IGRAPHICFRAMEDATA, kGraphicFrameNoTextImpl}});

// An embedded graphic's data goes with it, and a copy keeps data of its own.
PageItemHookRecord gEmbeddedDataHooks(PageItemHooks{
    nullptr,
    [](const PageItemHooks::Copies& copies) {
        for (const auto& [source, copy] : copies) {
            InterfacePtr<IEmbeddedGraphic> from{Instantiate<IEmbeddedGraphic>(source)};
            InterfacePtr<IEmbeddedGraphic> to{Instantiate<IEmbeddedGraphic>(copy)};
            // A UID has meaning only within its own database, so the source's data is looked up in
            // the source's database, while the new object below is made in the copy's.
            InterfacePtr<IStoredData> data{
                from ? Instantiate<IStoredData>({source.GetDataBase(), from->GetStoredDataUID()}) : nullptr};
            // Items that are not embedded graphics also come through this hook and are passed over
            // here.
            if (!to) continue;
            IDataBase* db = copy.GetDataBase();
            const UID own = data ? db->NewUID(kStoredDataBoss) : kInvalidUID;
            // The vector itself is copied, not the shared pointer, so two copies of a 3 MB picture
            // store 3 MB each.
            if (InterfacePtr<IStoredData> ownData{Instantiate<IStoredData>({db, own})})
                ownData->SetBytes(*data->GetBytes());
            // Set even when there is no data: the copy then names kInvalidUID and cannot go on
            // naming the source's object, which would disappear when either item is deleted.
            to->SetStoredDataUID(own);
        }
    },
    [](const UIDRef& item) {
        InterfacePtr<IEmbeddedGraphic> graphic{Instantiate<IEmbeddedGraphic>(item)};
        const UID data = graphic ? graphic->GetStoredDataUID() : kInvalidUID;
        // The UID has been read by now, and the interface is released before the data object is
        // deleted.
        graphic.reset();
        // The class check keeps a UID that names some other kind of object from having that object
        // deleted along with the graphic.
        if (data != kInvalidUID && item.GetDataBase()->GetClass(data) == kStoredDataBoss)
            item.GetDataBase()->DeleteUID(data);
    },
    nullptr, nullptr});

}  // namespace

std::unique_ptr<IByteStream> StreamUtil::CreateDBStreamRead(IDataBase* db, UID uid) {
    // A null database gives null, and so does an object without IStoredData. The stream is handed
    // the shared pointer, so no bytes are copied here.
    InterfacePtr<IStoredData> data{db ? Instantiate<IStoredData>({db, uid}) : nullptr};
    return data ? CreateMemoryStreamRead(data->GetBytes()) : nullptr;
}
