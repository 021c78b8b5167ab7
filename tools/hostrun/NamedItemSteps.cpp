// Steps for tools that work on page items by name and on lines: drawing a
// line, and printing every item of a name with where it lies and what it holds.
#include <cstdio>

#include "host/commands/ItemTargets.h"
#include "host/document/IGeometry.h"
#include "host/document/IGraphicStyle.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemName.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ISpreadList.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/text/ITextFrame.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {
namespace {

void AddLine(Step& step) {
    IDataBase* db = FrontDataBase();
    const std::vector<double> from = step.Numbers("from", 2), to = step.Numbers("to", 2);
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    const int32_t index = step.Int("spread", 0, 0, 9999);
    // Spreads count from 0: a document with two takes 0 and 1.
    if (!spreads || index >= spreads->GetSpreadCount())
        throw StepError("the document has no spread " + std::to_string(index));
    PMPath path;
    path.points = {PMPathPoint(PMPoint(from[0], from[1])), PMPathPoint(PMPoint(to[0], to[1]))};
    // Left open, the two points make one segment, with none leading back to the start.
    path.closed = false;
    const UIDRef line = CreatePageItem(GetContentLayer({db, spreads->GetNthSpreadUID(index)}), kSplineItemBoss, {path});
    InterfacePtr<IPageItemName> { Instantiate<IPageItemName>(line) } -> SetName(WideString(step.Text("name", "")));
    // The stroke is set only if the new item offers a graphic style; its weight is 1 unless the
    // step gives another.
    if (InterfacePtr<IGraphicStyle> s{Instantiate<IGraphicStyle>(line)}) {
        s->SetStrokeSwatch(FindSwatch(db, WideString("Black")));
        s->SetStrokeWeight(step.Number("stroke-weight", 1, 0, 1000));
    }
}
HOSTRUN_EDIT_STEP("add-line", AddLine, R"("from": [x, y], "to": [x, y], "spread": 0, "name": "l", "stroke-weight": 1
adds a straight line (an open path of two points) to a spread's first layer)");

std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

void PrintNamed(Step& step) {
    IDataBase* db = FrontDataBase();
    const WideString name(step.Text("name"));
    // Walks all the UIDs of the database instead of the page hierarchy, so items are found at any
    // nesting depth. Names need not be unique: each match gets its own line, and a name without a
    // match prints nothing.
    for (UID u : db->GetUIDs()) {
        const UIDRef item(db, u);
        InterfacePtr<IPageItemName> n{Instantiate<IPageItemName>(item)};
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
        // Objects that lack a name or a geometry are passed over, since UIDs also belong to things
        // that are not page items.
        if (!n || !g || n->GetName() != name) continue;
        // Bounds are taken through the item's matrix to the pasteboard, so items inside different
        // parents are printed in one coordinate system.
        const PMRect r = g->GetBoundingBox(InnerToPasteboardMatrix(item));
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
        // An item without a hierarchy asks for the invalid UID; if no parent comes back, the index
        // is left out of the line.
        InterfacePtr<IHierarchy> parent{Instantiate<IHierarchy>({db, h ? h->GetParentUID() : kInvalidUID})};
        step.out << "item " << u << " at [" << Number(r.Left()) << ", " << Number(r.Top()) << ", " << Number(r.Right())
                 << ", " << Number(r.Bottom()) << "]";
        if (parent) step.out << ", index " << parent->GetChildIndex(u);
        InterfacePtr<ITextFrameColumn> frame{Instantiate<ITextFrameColumn>({db, TextFrames::GetTextFrameUID(item)})};
        // An item that is not a text frame ends up with a null model and prints no text part.
        InterfacePtr<ITextModel> model(frame ? frame->QueryTextModel() : nullptr);
        if (model) {
            std::u16string text = model->GetText(0, model->TotalLength()).str();
            // Carriage returns, which end paragraphs in the story, become slashes to keep the item
            // on one line: "One" and "Two" in two paragraphs print as "One/Two".
            for (char16_t& c : text)
                if (c == u'\r') c = u'/';
            step.out << ", text \"" << WideString(text).ToUTF8() << "\"";
        }
        if (const auto tie = GetItemTarget(item)) step.out << ", target " << tie->target << " (" << tie->kind << ")";
        step.out << "\n";
    }
}
HOSTRUN_STEP("print-named", PrintNamed, R"("name": "N"
prints every page item of that name (by UID): its pasteboard bounds, its index in its parent, its story's text and the item it is tied to)");

}  // namespace
}  // namespace hostrun
