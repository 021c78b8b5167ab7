// Page items' adornment lists and the layout utilities' redraw record.
#include <algorithm>
#include <map>

#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocument.h"
#include "host/document/IPageItemAdornments.h"
#include "host/graphics/GraphicsData.h"

namespace {

// Holds adornments in the order they were added. AddAdornment refuses a class already present, and
// RemoveAdornment therefore looks for one entry only.
class PageItemAdornmentList : public CPMPersist<IPageItemAdornmentList> {
public:
    using InterfaceType = IPageItemAdornmentList;
    using CPMPersist::CPMPersist;
    int32_t GetAdornmentCount(int32_t flags) const override { return int32_t(Matching(flags).size()); }
    // The index counts matching entries only, so the same n can name different adornments under
    // different flags. Out of range gives ClassID 0, which QueryNthAdornment turns into null
    // instead of trying to create an object.
    ClassID GetNthAdornmentClass(int32_t flags, int32_t n) const override {
        const auto m = Matching(flags);
        return n >= 0 && size_t(n) < m.size() ? m[size_t(n)].cls : ClassID(0);
    }
    IPMUnknown* QueryNthAdornment(int32_t flags, int32_t n) const override {
        const ClassID cls = GetNthAdornmentClass(flags, n);
        return cls.Get() ? CreateObject<IPMUnknown>(cls, IID_IUNKNOWN) : nullptr;
    }
    void AddAdornment(ClassID adornment, int32_t flags) override {
        // A class already listed keeps its old flags: adding it again with others changes nothing
        // and does not dirty the object. To change the flags, remove it first.
        if (std::any_of(fEntries.begin(), fEntries.end(), [&](const Entry& e) { return e.cls == adornment; })) return;
        PreDirty();
        fEntries.push_back({adornment, flags});
    }
    void RemoveAdornment(ClassID adornment) override {
        auto it = std::find_if(fEntries.begin(), fEntries.end(), [&](const Entry& e) { return e.cls == adornment; });
        if (it == fEntries.end()) return;
        PreDirty();
        fEntries.erase(it);
    }
    // Unlike Matching, this leaves no entry out, not even one with flags 0. It is a copy, so
    // drawing can filter and sort it without touching the stored order.
    std::vector<std::pair<ClassID, int32_t>> Entries() const {
        std::vector<std::pair<ClassID, int32_t>> out;
        for (const Entry& e : fEntries) out.emplace_back(e.cls, e.flags);
        return out;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override {
        int32_t n = int32_t(fEntries.size());
        XferCount(s, n, 2);
        // On reading, the list is first sized to the count from the stream, and the loop below
        // then fills the blank entries in place. A negative count gives an empty list.
        if (!s->IsWriting()) fEntries.assign(size_t(std::max(n, 0)), Entry{});
        for (Entry& e : fEntries) {
            // The ID passes through a local number in both directions; on writing, the entry just
            // gets its own value back.
            uint32_t cls = e.cls.Get();
            s->XferID(cls);
            s->XferInt32(e.flags);
            e.cls = ClassID(cls);
        }
    }

private:
    struct Entry {
        ClassID cls{0};
        int32_t flags = 0;
    };
    // One shared bit is enough for a match. With entries flagged 1, 2 and 3, asking for 2 yields
    // the second and third; asking for 0 yields none.
    std::vector<Entry> Matching(int32_t flags) const {
        std::vector<Entry> out;
        for (const Entry& e : fEntries)
            if (e.flags & flags) out.push_back(e);
        return out;
    }
    std::vector<Entry> fEntries;
};

class LayoutUIUtils : public CPMUnknown<ILayoutUIUtils> {
public:
    using InterfaceType = ILayoutUIUtils;
    using CPMUnknown::CPMUnknown;
    void InvalidateViews(const IDocument* document) override {
        if (document) ++Counts()[document];
    }
    int32_t GetInvalidationCount(const IDocument* document) const override {
        // Looks up with find, since operator[] would add a record for a document that was merely
        // asked about.
        auto it = Counts().find(document);
        return it == Counts().end() ? 0 : it->second;
    }

private:
    // Utilities are made per call: the record lives beside them.
    static std::map<const IDocument*, int32_t>& Counts() {
        static std::map<const IDocument*, int32_t> counts;
        return counts;
    }
};

HOST_IMPLEMENTATION(PageItemAdornmentList, kPageItemAdornmentListImpl);
HOST_IMPLEMENTATION(LayoutUIUtils, kLayoutUIUtilsImpl);
// Must stand before the three add-ins that use it: globals of one file are initialized in the
// order they are written.
const std::vector<InterfaceBinding> kAdornments{{IID_IPAGEITEMADORNMENTLIST, kPageItemAdornmentListImpl}};
HostClassAddIn gSplineAdornments(kSplineItemBoss, nullptr, kAdornments);
HostClassAddIn gTextFrameAdornments(kTextFrameBoss, nullptr, kAdornments);
HostClassAddIn gGroupAdornments(kGroupItemBoss, nullptr, kAdornments);
HostClassAddIn gLayoutUtils(kUtilsBoss, nullptr, {{IID_ILAYOUTUIUTILS, kLayoutUIUtilsImpl}});
HostResourceSymbol gAdornmentShapeIID("IID_IADORNMENTSHAPE", IID_IADORNMENTSHAPE);
// Plug-ins add interfaces to spline items.
HostResourceSymbol gSplineItemBoss("kSplineItemBoss", kSplineItemBoss);

}  // namespace

// Draws one of two passes: the entries with the kBeforeShape bit, or those without it. A caller
// that wants them all calls twice, once on each side of drawing the shape.
void DrawPageItemAdornments(const UIDRef& item, IGraphicsPort* port, bool beforeShape) {
    InterfacePtr<IPageItemAdornmentList> list{Instantiate<IPageItemAdornmentList>(item)};
    InterfacePtr<IPMUnknown> boss{Instantiate<IPMUnknown>(item, IID_IUNKNOWN)};
    if (!list || !boss || !port) return;
    // The cast is unchecked and holds only while PageItemAdornmentList is what implements this
    // interface, as kAdornments binds it.
    std::vector<std::pair<ClassID, int32_t>> entries = static_cast<PageItemAdornmentList*>(list.get())->Entries();
    std::erase_if(entries, [&](const auto& e) { return bool(e.second & kBeforeShape) != beforeShape; });
    // Lower flag values draw first and so lie underneath. The sort is stable, so equal flags keep
    // the order of adding: flags 4, 1, 4 draw as second, first, third.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    GraphicsData data(port);
    for (const auto& [cls, flags] : entries) {
        InterfacePtr<IAdornmentShape> shape{CreateObject<IAdornmentShape>(cls, IID_IADORNMENTSHAPE)};
        // An adornment without a shape interface, or one that does not draw on screen, is passed
        // over and the rest still draw.
        if (shape && shape->DrawsOnScreen()) shape->Draw(boss, &data, flags);
    }
}
