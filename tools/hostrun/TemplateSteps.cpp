// Session-script steps for the drawing dialog's containers and templates:
// polygons to pick template points on, the open documents (the template
// documents come in front one after the other) and bringing one to front.
#include <cmath>

#include "host/commands/detail/DocumentCommandRecords.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGeometry.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IPageItemName.h"
#include "host/document/IPathUtils.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

// These steps work on the open documents: one draws a named polygon in the front document, one
// lists the documents, and one changes which of them is in front. The index that PrintDocuments
// prints before each name is the one ShowDocument takes, as both count through the same document
// list. Bringing a document to front matters to later steps, since AddPolygon draws into whatever
// FrontDataBase returns at that moment.
void AddPolygon(Step& step) {
    IDataBase* db = FrontDataBase();
    const std::vector<double> xy = step.Numbers("points");
    // Three corners take six numbers, and an odd count would leave the last x without its y.
    if (xy.size() < 6 || xy.size() % 2 != 0) throw StepError("\"points\" needs x, y pairs of three corners or more");
    K2Vector<PMPathPoint> corners;
    // Steps through the list two numbers at a time: 0, 0, 10, 0, 10, 5 becomes the corners (0, 0),
    // (10, 0) and (10, 5).
    for (size_t i = 0; i < xy.size(); i += 2) {
        if (!std::isfinite(xy[i]) || !std::isfinite(xy[i + 1])) throw StepError("a corner is not a number");
        corners.emplace_back(PMPoint(xy[i], xy[i + 1]));
    }
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    // Made as the drawing tools make theirs, so that responders hear of it.
    const UIDRef item = Utils<IPathUtils>()->CreateSpline(GetContentLayer({db, spreads->GetNthSpreadUID(0)}), corners,
                                                          IPathUtils::kDrawnPath, true, true, PMMatrix());
    if (!item.ExistsInDB()) throw StepError("the polygon could not be made");
    InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(item) } -> SetName(WideString(step.Text("name").c_str()));
    // An item without a graphic style interface simply keeps the stroke it was made with.
    if (InterfacePtr<IGraphicStyle> s{Instantiate<IGraphicStyle>(item)})
        s->SetStrokeSwatch(FindSwatch(db, WideString("Black")));
}
HOSTRUN_EDIT_STEP("add-polygon", AddPolygon, R"("points": [x0, y0, x1, y1, x2, y2], "name": "thin"
adds a closed polygon of those corners (pasteboard) to the first spread's first layer, stroked black)");

// Reads each document through its own database and not the front one, so documents further back
// are described just as fully.
void PrintDocuments(Step& step) {
    IDocumentList* list = GetDocumentList();
    // Fetched once for the whole print. A document appears in it once for each run of the set-up
    // command, which is what the count below relies on.
    const std::vector<UIDRef> setUp = DocumentCommandRecords::SetupCommands();
    for (int32_t i = 0; list && i < list->GetDocCount(); ++i) {
        IDocument* doc = list->GetNthDoc(i);
        IDataBase* db = GetDataBase(doc);
        step.out << i << ": \"" << doc->GetName().ToUTF8() << "\""
                 << (doc == list->GetFrontDocument() ? " (front)" : "");
        InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
        InterfacePtr<ISpread> spread{spreads ? Instantiate<ISpread>({db, spreads->GetNthSpreadUID(0)}) : nullptr};
        // The size is left out for a document without a spread list or whose first spread has no
        // pages; the rest of its line still prints.
        if (spread && spread->GetNumPages() > 0) {
            const UIDRef page(db, spread->GetNthPageUID(0));
            const PMRect r = InterfacePtr<IGeometry> {
                Instantiate<IGeometry>(page)
                } -> GetBoundingBox(InnerToPasteboardMatrix(page));
            step.out << ", page " << r.Width() << " x " << r.Height();
        }
        size_t times = 0;
        // Each comparison adds 1 or 0, so three matching entries print as "set up 3x", while a
        // count of zero prints nothing.
        for (const UIDRef& d : setUp) times += d == GetUIDRef(doc);
        if (times) step.out << ", set up " << times << "x";
        step.out << "\n";
    }
}
HOSTRUN_STEP("print-documents", PrintDocuments, R"(
prints the open documents in order: name, the front one, the first page's size and how often the set-up command ran on it)");

void ShowDocument(Step& step) {
    IDocumentList* list = GetDocumentList();
    // A missing document list is treated like an empty one, so the check below covers both.
    const int32_t n = list ? list->GetDocCount() : 0;
    // Must come before the index is read: with no documents, the highest index n - 1 would be -1
    // and no value could fit the range.
    if (n == 0) throw StepError("no document is open");
    list->SetFrontDocument(list->GetNthDoc(step.Int("index", 0, n - 1)));
}
HOSTRUN_STEP("show-document", ShowDocument, R"("index": 0
brings the open document of that index (from 0, in opening order) to front)");

}  // namespace

}  // namespace hostrun
