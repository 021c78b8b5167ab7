// The document module's utilities on the utilities boss.
#include <cmath>
#include <limits>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocumentList.h"
#include "host/document/IFrontDocumentUtils.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/ILayerUtils.h"
#include "host/document/IPageItemAdornments.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/IPasteboardUtils.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"

namespace {

// The front layout is represented by the front document itself: QueryFrontLayout returns that
// document, and GetActiveDocLayer asks its argument for the document interface.
class FrontDocumentUtils : public CPMUnknown<IFrontDocumentUtils> {
public:
    using InterfaceType = IFrontDocumentUtils;
    using CPMUnknown::CPMUnknown;
    IDocument* GetFrontDocument() const override {
        IDocumentList* list = GetDocumentList();
        return list ? list->GetFrontDocument() : nullptr;
    }
    IDocument* GetFrontLayoutDocument() const override { return GetFrontDocument(); }
    // When no document is open this returns false and leaves the caller's rectangle untouched.
    bool GetFrontViewArea(PMRect* area) const override {
        IDocument* doc = GetFrontDocument();
        if (!doc) return false;
        *area = GetDocumentList()->GetViewArea(doc);
        return true;
    }
    // All three arguments are ignored; the answer is the front document's chosen pages as the
    // document list keeps them.
    UIDList GetPagesPanelSelection(IPMUnknown*, IPMUnknown*, bool16) const override {
        IDocument* doc = GetFrontDocument();
        return doc ? GetDocumentList()->GetChosenPages(doc) : UIDList();
    }
    void InvalidateViews(const IDocument* document) const override {
        Utils<ILayoutUIUtils> layout;
        if (layout && document) layout->InvalidateViews(document);
    }
    IPMUnknown* QueryFrontLayout() const override {
        IDocument* doc = GetFrontDocument();
        // GetFrontDocument lends its pointer without a reference, but a Query call must hand one
        // over, so it is added here and the caller releases it.
        if (doc) doc->AddRef();
        return doc;
    }
    UIDRef GetActiveDocLayer(const IPMUnknown* layout) const override {
        InterfacePtr<IDocument> doc(layout, IID_IDOCUMENT);
        Utils<ILayerUtils> layers;
        return doc && layers ? layers->GetActiveLayer(doc.get()) : kInvalidUIDRef;
    }
};

// The tests compare the item's class for equality, so an item matches at most one of group, text
// frame and guide. A reference without a database matches none.
class PageItemTypeUtils : public CPMUnknown<IPageItemTypeUtils> {
public:
    using InterfaceType = IPageItemTypeUtils;
    using CPMUnknown::CPMUnknown;
    bool16 IsGroup(const UIDRef& item) const override { return Is(item, kGroupItemBoss); }
    bool16 IsTextFrame(const UIDRef& item) const override { return Is(item, kTextFrameBoss); }
    bool16 IsTextFrameItem(const UIDRef& item) const override { return IsTextFrame(item); }
    bool16 IsGuide(const UIDRef& item) const override { return Is(item, kGuideItemBoss); }
    // True only for a spline item with at least one child. A text frame is of another class and
    // gives false, whatever it holds.
    bool16 IsFrameWithContent(const UIDRef& item) const override {
        InterfacePtr<IHierarchy> h{Is(item, kSplineItemBoss) ? Instantiate<IHierarchy>(item) : nullptr};
        return h && h->GetChildCount() > 0;
    }

private:
    static bool16 Is(const UIDRef& item, ClassID cls) {
        return item.GetDataBase() && item.GetDataBase()->GetClass(item.GetUID()) == cls;
    }
};

class PasteboardUtils : public CPMUnknown<IPasteboardUtils> {
public:
    using InterfaceType = IPasteboardUtils;
    using CPMUnknown::CPMUnknown;
    // Measures from the point to each spread's box in pasteboard coordinates and returns the
    // nearest spread with a reference for the caller. The result is null if no spread has
    // geometry.
    IPMUnknown* QuerySpreadNearestPoint(IDocument* document, const PMPoint& p) const override {
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        IDataBase* db = GetDataBase(document);
        if (!spreads || !db) return nullptr;
        UID best = kInvalidUID;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (int32_t i = 0; i < spreads->GetSpreadCount(); ++i) {
            UIDRef s(db, spreads->GetNthSpreadUID(i));
            InterfacePtr<IGeometry> g{Instantiate<IGeometry>(s)};
            if (!g) continue;
            PMRect r = g->GetBoundingBox(InnerToPasteboardMatrix(s));
            // Each term is zero while the point lies within the box on that axis. For a box from 0
            // to 100 across and 0 to 50 down, the point (130, 90) gives dx 30 and dy 40, so the
            // distance is 50.
            double dx = std::max({r.Left() - p.X(), 0.0, p.X() - r.Right()});
            double dy = std::max({r.Top() - p.Y(), 0.0, p.Y() - r.Bottom()});
            double d = std::hypot(dx, dy);
            // Strictly less, so of two equally near spreads the earlier in the list wins, as does
            // the first one that contains the point.
            if (d < bestDistance) {
                bestDistance = d;
                best = s.GetUID();
            }
        }
        return best == kInvalidUID ? nullptr : db->Instantiate(best, IID_IUNKNOWN);
    }
    // Unlike the nearest search, this gives null when the point is outside every spread. The
    // caller owns the reference it gets.
    IPMUnknown* QuerySpreadAtPoint(IDocument* document, const PMPoint& p) const override {
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        IDataBase* db = GetDataBase(document);
        for (int32_t i = 0; spreads && db && i < spreads->GetSpreadCount(); ++i) {
            const UIDRef s(db, spreads->GetNthSpreadUID(i));
            if (Contains(s, p)) return db->Instantiate(s.GetUID(), IID_IUNKNOWN);
        }
        return nullptr;
    }
    UID GetPageAtPoint(const IPMUnknown* spread, const PMPoint& p, int32_t* index) const override {
        // Set first, so that every failing path leaves -1 in the caller's index. On success it is
        // the page's position within this spread, not within the document.
        if (index) *index = -1;
        InterfacePtr<ISpread> s(spread, IID_ISPREAD);
        IDataBase* db = spread ? GetDataBase(spread) : nullptr;
        for (int32_t i = 0; s && db && i < s->GetNumPages(); ++i)
            if (Contains({db, s->GetNthPageUID(i)}, p)) {
                if (index) *index = i;
                return s->GetNthPageUID(i);
            }
        return kInvalidUID;
    }

    PMRect GetPasteboardBounds(IDocument* document) const override {
        InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
        IDataBase* db = GetDataBase(document);
        // Pages only: what is drawn beside them does not widen the pasteboard.
        PMRect all;
        for (int32_t i = 0; spreads && db && i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<ISpread> spread{Instantiate<ISpread>({db, spreads->GetNthSpreadUID(i)})};
            for (int32_t k = 0; spread && k < spread->GetNumPages(); ++k) {
                const UIDRef page(db, spread->GetNthPageUID(k));
                InterfacePtr<IGeometry> g{Instantiate<IGeometry>(page)};
                if (!g) continue;
                const PMRect r = g->GetBoundingBox(InnerToPasteboardMatrix(page));
                // An empty rectangle means that no page has been counted yet, so the first page
                // replaces it rather than being joined with it.
                all = all.IsEmpty() ? r : all.Union(r);
            }
        }
        if (all.IsEmpty()) return all;
        // The pasteboard extends by the full width of all pages on either side and not at all
        // above or below. Pages spanning 0 to 1200 across give -1200 to 2400.
        return {all.Left() - all.Width(), all.Top(), all.Right() + all.Width(), all.Bottom()};
    }

private:
    // Tests the object's upright box in pasteboard coordinates, so a rotated object also matches
    // in the corners around it. All four edges count as inside; a point on the edge shared by two
    // pages therefore goes to the one that is tested first.
    static bool Contains(const UIDRef& object, const PMPoint& p) {
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(object)};
        if (!g) return false;
        const PMRect r = g->GetBoundingBox(InnerToPasteboardMatrix(object));
        return p.X() >= r.Left() && p.X() <= r.Right() && p.Y() >= r.Top() && p.Y() <= r.Bottom();
    }
};

HOST_IMPLEMENTATION(FrontDocumentUtils, kFrontDocumentUtilsImpl);
HOST_IMPLEMENTATION(PageItemTypeUtils, kPageItemTypeUtilsImpl);
HOST_IMPLEMENTATION(PasteboardUtils, kPasteboardUtilsImpl);
HostClassAddIn gUtils(kUtilsBoss, "kUtilsBoss",
                      {{IID_IFRONTDOCUMENTUTILS, kFrontDocumentUtilsImpl},
                       {IID_IPAGEITEMTYPEUTILS, kPageItemTypeUtilsImpl},
                       {IID_IPASTEBOARDUTILS, kPasteboardUtilsImpl}});

}  // namespace
