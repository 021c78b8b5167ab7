// Commands on whole documents: a new document (0xE04), its window (0x1D01C),
// the document set-up command (0xE0A, recorded), and ruler guides (0x3303).
#include <atomic>
#include <cmath>
#include <string>

#include "host/commands/Command.h"
#include "host/commands/IDocumentCmdData.h"
#include "host/commands/detail/DocumentCommandRecords.h"
#include "host/core/CPMUnknown.h"
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/ChangeJournal.h"
#include "host/document/detail/DocumentBuilder.h"

namespace {

// The list is built on first use and keeps its entries until Clear empties it.
std::vector<UIDRef>& SetupRecords() {
    static std::vector<UIDRef> records;
    return records;
}

// The open document whose root the list names alone; null otherwise.
IDocument* OpenDocumentOf(const UIDList& items) {
    IDocumentList* list = GetDocumentList();
    // A list of several items gives null even if one of them is a document root.
    if (!list || items.Length() != 1) return nullptr;
    for (int32_t i = 0; i < list->GetDocCount(); ++i) {
        IDocument* doc = list->GetNthDoc(i);
        if (GetUIDRef(doc) == items.GetRef(0)) return doc;
    }
    return nullptr;
}

class NewDocCmdData : public CPMUnknown<INewDocCmdData> {
public:
    using InterfaceType = INewDocCmdData;
    using CPMUnknown::CPMUnknown;
    // Only the page size and the page count are kept; the other arguments have no effect on the
    // new document.
    void Set(const PMPoint& size, int32_t pages, int32_t, int32_t, PMReal, PMReal, PMReal, PMReal, int32_t, PMReal,
             bool16, int32_t, const PMRect&, int32_t) override {
        fSize = size;
        fPages = pages;
    }
    PMPoint GetPageSize() const override { return fSize; }
    int32_t GetPageCount() const override { return fPages; }

private:
    // With Set never called, the command makes one page of the default size.
    PMPoint fSize{kDefaultPageWidth, kDefaultPageHeight};
    int32_t fPages = 1;
};

// The document list is no document: a new document stays open whatever
// becomes of the sequence around the command, as a document built fresh
// (what is later made in it is undone with that sequence).
class NewDocCmd : public Command {
public:
    explicit NewDocCmd(IPMUnknown* boss) : Command(boss, "New Document") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<INewDocCmdData> data{QueryData<INewDocCmdData>()};
        IDocumentList* list = GetDocumentList();
        if (!data || !list) return kFailure;
        const PMPoint size = data->GetPageSize();
        const int32_t pages = data->GetPageCount();
        // The comparisons are false for NaN, so the negated test refuses it; infinity passes them
        // and needs the finite check.
        if (!(size.X() > 0 && size.Y() > 0 && std::isfinite(size.X()) && std::isfinite(size.Y())) || pages < 1 ||
            pages > 9999)
            return kFailure;
        // Counted over the whole process and raised only after the checks: refused data uses up no
        // number, and a number is not given twice.
        static std::atomic<int> made{0};
        const WideString name(("Untitled-" + std::to_string(++made)).c_str());
        // Remembered before the new document is made, so that the document in front can be put
        // back below.
        IDocument* front = list->GetFrontDocument();
        const std::shared_ptr<ChangeJournal> journal = SessionJournal();
        // The earlier state is saved, not assumed, so a journal that was already off stays off
        // afterwards. While it is off, the building leaves no changes that an undo or a rollback
        // could take back.
        const bool recording = journal->IsRecording();
        journal->SetRecording(false);
        IDocument* doc = list->NewDocument(name, size.X(), size.Y());
        IDataBase* db = GetDataBase(doc);
        InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
        // Counting starts at 1 because the document begins with a page: for 3 pages, two are
        // added, both to the first spread.
        for (int32_t i = 1; spreads && i < pages; ++i) AddPage({db, spreads->GetNthSpreadUID(0)});
        // Cleared after the pages are added, so that building them does not make the fresh
        // document count as modified.
        db->SetModified(false);
        journal->SetRecording(recording);
        // Its window puts it in front.
        if (front) list->SetFrontDocument(front);
        // The caller finds the new document as the command's only item.
        fItems = UIDList(GetUIDRef(doc));
        return kSuccess;
    }
};

class Window : public CPMUnknown<IWindow> {
public:
    using InterfaceType = IWindow;
    using CPMUnknown::CPMUnknown;
    UIDRef GetDocument() const override { return fDocument; }
    void SetDocument(const UIDRef& document) { fDocument = document; }

private:
    UIDRef fDocument;
};

class OpenWindowCmdData : public CPMUnknown<IOpenWindowCmdData> {
public:
    using InterfaceType = IOpenWindowCmdData;
    using CPMUnknown::CPMUnknown;
    // The caller gets a reference of its own and must release it; before SetWindow the result is
    // null.
    IWindow* QueryWindow() const override {
        if (fWindow) fWindow->AddRef();
        return fWindow.get();
    }
    void SetWindow(IWindow* window) override {
        // The new reference is taken before the old one is dropped, so setting the same window
        // again cannot destroy it in between.
        if (window) window->AddRef();
        fWindow.reset(window);
    }

private:
    InterfacePtr<IWindow> fWindow;
};

// Every document has one view here: its window is that view, brought to front.
class OpenWindowCmd : public Command {
public:
    explicit OpenWindowCmd(IPMUnknown* boss) : Command(boss, "Open Window") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IOpenWindowCmdData> data{QueryData<IOpenWindowCmdData>()};
        IDocument* doc = OpenDocumentOf(fItems);
        if (!data || !doc) return kFailure;
        InterfacePtr<IWindow> window{CreateObject<IWindow>(kLayoutWindowBoss)};
        if (!window) return kFailure;
        // The cast holds because the window boss is registered below with Window as its IWindow;
        // another implementation there would break it.
        static_cast<Window*>(window.get())->SetDocument(GetUIDRef(doc));
        GetDocumentList()->SetFrontDocument(doc);
        // The data takes its own reference, which keeps the window alive after the local pointer
        // lets go.
        data->SetWindow(window.get());
        return kSuccess;
    }
};

// Changes nothing of the document; recorded for the tests and the runner.
class DocumentSetupCmd : public Command {
public:
    explicit DocumentSetupCmd(IPMUnknown* boss) : Command(boss, "Document Setup") {}

protected:
    ErrorCode Do() override {
        if (!OpenDocumentOf(fItems)) return kFailure;
        // The record lies outside the journal, so undoing or rolling back leaves it in place.
        SetupRecords().push_back(fItems.GetRef(0));
        return kSuccess;
    }
};

class NewGuideCmdData : public CPMUnknown<INewGuideCmdData> {
public:
    using InterfaceType = INewGuideCmdData;
    using CPMUnknown::CPMUnknown;
    // The unnamed arguments are ignored: a guide is described by its layer, direction, position
    // and spread alone.
    void Set(const UIDRef& layer, bool16 horizontal, PMReal position, UID spread, bool16, PMReal, int32_t,
             int32_t) override {
        fLayer = layer;
        fHorizontal = horizontal;
        fPosition = position;
        fSpread = spread;
    }
    UIDRef GetSpreadLayer() const override { return fLayer; }
    bool16 IsHorizontal() const override { return fHorizontal; }
    PMReal GetPosition() const override { return fPosition; }
    UID GetSpread() const override { return fSpread; }

private:
    UIDRef fLayer;
    bool16 fHorizontal = false;
    PMReal fPosition = 0;
    UID fSpread = kInvalidUID;
};

// The pasteboard bounds of the spread's pages together.
bool PagesBounds(const UIDRef& spread, PMRect* out) {
    // Returns false, with the output untouched, when the spread has no page with geometry; the
    // caller must not use the rectangle then.
    InterfacePtr<ISpread> s{Instantiate<ISpread>(spread)};
    bool any = false;
    for (int32_t i = 0; s && i < s->GetNumPages(); ++i) {
        const UIDRef page(spread.GetDataBase(), s->GetNthPageUID(i));
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(page)};
        if (!g) continue;
        // Each box is taken to pasteboard coordinates first, since pages have their own inner
        // coordinates and could not be joined otherwise.
        const PMRect r = g->GetBoundingBox(InnerToPasteboardMatrix(page));
        *out = any ? PMRect(std::min(out->Left(), r.Left()), std::min(out->Top(), r.Top()),
                            std::max(out->Right(), r.Right()), std::max(out->Bottom(), r.Bottom()))
                   : r;
        any = true;
    }
    return any;
}

class NewGuideCmd : public Command {
public:
    explicit NewGuideCmd(IPMUnknown* boss) : Command(boss, "New Guide") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<INewGuideCmdData> data{QueryData<INewGuideCmdData>()};
        if (!data || !std::isfinite(data->GetPosition())) return kFailure;
        const UIDRef layer = data->GetSpreadLayer();
        // The data gives the spread as a bare UID, which is looked up in the layer's database.
        const UIDRef spread(layer.GetDataBase(), data->GetSpread());
        InterfacePtr<ISpread> s{Instantiate<ISpread>(spread)};
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(layer)};
        PMRect pages;
        // The layer must be a direct child of the named spread and not the one holding its pages.
        if (!s || !h || h->GetParentUID() != spread.GetUID() || layer.GetUID() == s->GetPagesLayer() ||
            !PagesBounds(spread, &pages))
            return kFailure;
        const PMPoint c = pages.GetCenter();
        const double at = data->GetPosition();
        // The position counts from the centre of all the pages together, and the guide spans their
        // full extent. For pages covering 0 to 600 across and 0 to 800 down, a horizontal guide at
        // 100 runs from (0, 500) to (600, 500), and a vertical one at -100 from (200, 0) to (200,
        // 800).
        const PMPoint a = data->IsHorizontal() ? PMPoint(pages.Left(), c.Y() + at) : PMPoint(c.X() + at, pages.Top());
        const PMPoint b =
            data->IsHorizontal() ? PMPoint(pages.Right(), c.Y() + at) : PMPoint(c.X() + at, pages.Bottom());
        PMMatrix toLayer;
        // The end points are in pasteboard coordinates but the path is stored in the layer's, so a
        // layer whose matrix has no inverse cannot take a guide.
        if (!InnerToPasteboardMatrix(layer).Invert(toLayer)) return kFailure;
        const UIDRef guide =
            CreatePageItem(layer, kGuideItemBoss,
                           {PMPath{{PMPathPoint(toLayer.Transform(a)), PMPathPoint(toLayer.Transform(b))}, false}});
        if (!guide.ExistsInDB()) return kFailure;
        // The new guide replaces whatever items the command was given, so the caller can pick it
        // up there.
        fItems = UIDList(guide);
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(NewDocCmdData, kNewDocCmdDataImpl);
HOST_IMPLEMENTATION(NewDocCmd, kNewDocCmdImpl);
HOST_IMPLEMENTATION(Window, kWindowImpl);
HOST_IMPLEMENTATION(OpenWindowCmdData, kOpenWindowCmdDataImpl);
HOST_IMPLEMENTATION(OpenWindowCmd, kOpenWindowCmdImpl);
HOST_IMPLEMENTATION(DocumentSetupCmd, kDocumentSetupCmdImpl);
HOST_IMPLEMENTATION(NewGuideCmdData, kNewGuideCmdDataImpl);
HOST_IMPLEMENTATION(NewGuideCmd, kNewGuideCmdImpl);
// Command and data share one boss, so every command object carries its own parameters.
HostClassAddIn gNewDoc(kNewDocCmdBoss, "kNewDocCmdBoss",
                       {{IID_ICOMMAND, kNewDocCmdImpl}, {IID_INEWDOCCMDDATA, kNewDocCmdDataImpl}});
HostClassAddIn gOpenWindow(kOpenLayoutWinCmdBoss, "kOpenLayoutWinCmdBoss",
                           {{IID_ICOMMAND, kOpenWindowCmdImpl}, {IID_IOPENWINDOWCMDDATA, kOpenWindowCmdDataImpl}});
HostClassAddIn gWindow(kLayoutWindowBoss, "kLayoutWindowBoss", {{IID_IWINDOW, kWindowImpl}});
HostClassAddIn gDocumentSetup(kDocumentSetupCmdBoss, "kDocumentSetupCmdBoss", {{IID_ICOMMAND, kDocumentSetupCmdImpl}});
HostClassAddIn gNewGuide(kNewGuideCmdBoss, "kNewGuideCmdBoss",
                         {{IID_ICOMMAND, kNewGuideCmdImpl}, {IID_INEWGUIDECMDDATA, kNewGuideCmdDataImpl}});

}  // namespace

namespace DocumentCommandRecords {
// Returns a copy, which a later Clear or another set-up command does not change.
std::vector<UIDRef> SetupCommands() { return SetupRecords(); }
void Clear() { SetupRecords().clear(); }
}  // namespace DocumentCommandRecords
