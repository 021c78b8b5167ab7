/*
 * Stores a graphic's bytes as a data object of their own and makes a page item under the parent
 * that refers to it by UID, sized from the bytes and shifted to the parent's corner.
 */
#include "host/links/detail/GraphicBuilder.h"

#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ITransform.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/links/IGraphics.h"
#include "host/links/detail/GraphicFormats.h"

UIDRef EmbedGraphic(const UIDRef& parent, std::vector<uint8_t> bytes, ClassID cls) {
    const GraphicFormat format = IdentifyGraphic(bytes);
    // A class the caller gives is kept whatever the bytes hold; only a zero class is chosen by
    // format, with unknown bytes becoming an image item.
    if (cls == ClassID(0))
        cls = format.kind == GraphicFormat::kPDF   ? kPDFItemBoss
              : format.kind == GraphicFormat::kEPS ? kEPSItemBoss
              : format.kind == GraphicFormat::kWMF ? kWMFItemBoss
                                                   : kImageItemBoss;
    if (cls != kImageItemBoss && cls != kPDFItemBoss && cls != kEPSItemBoss && cls != kWMFItemBoss)
        return kInvalidUIDRef;
    // Tested before NewUID, so that a parent without a hierarchy is refused with nothing added to
    // the database.
    if (!InterfacePtr<IHierarchy>{Instantiate<IHierarchy>(parent)}) return kInvalidUIDRef;
    const double width = format.kind == GraphicFormat::kUnknown ? 100 : format.width;
    const double height = format.kind == GraphicFormat::kUnknown ? 100 : format.height;
    IDataBase* db = parent.GetDataBase();
    const UID data = db->NewUID(kStoredDataBoss);
    if (data == kInvalidUID) return kInvalidUIDRef;
    // Moves the bytes away, so the format has to be identified before this.
    InterfacePtr<IStoredData> { Instantiate<IStoredData>({db, data}) } -> SetBytes(std::move(bytes));
    UIDRef graphic = CreatePageItem(parent, cls, {RectanglePath({0, 0, width, height})});
    if (graphic.GetUID() == kInvalidUID) return kInvalidUIDRef;
    InterfacePtr<IEmbeddedGraphic> { Instantiate<IEmbeddedGraphic>(graphic) } -> SetStoredDataUID(data);
    PMPoint corner;
    if (InterfacePtr<IPathGeometry>{Instantiate<IPathGeometry>(parent)})
        if (InterfacePtr<IGeometry> g{Instantiate<IGeometry>(parent)})
            corner = g->GetBoundingBox().GetPoint(4);  // top left
    // The path starts at the item's own (0, 0), so a parent box with its top left at (36, 48)
    // needs just that shift; without path geometry on the parent, corner keeps its default.
    InterfacePtr<ITransform> {
        Instantiate<ITransform>(graphic)
        } -> SetInnerToParentMatrix(PMMatrix::Translation(corner.X(), corner.Y()));
    return graphic;
}
