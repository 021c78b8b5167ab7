// Session-script steps on drawing: what the text drawing draws, as a log of
// port operations beside the SVG, a story's vertical-text flag, the part of
// the pasteboard the front view shows and selected path points.
#include <cmath>

#include "host/architecture/IPlainData.h"
#include "host/document/IDocumentList.h"
#include "host/document/IPathGeometry.h"
#include "host/document/ISpreadList.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/files/FileContents.h"
#include "host/graphics/detail/PortSvg.h"
#include "host/render/detail/SvgWriter.h"
#include "host/selection/ISelection.h"
#include "tools/hostrun/DocumentSteps.h"
#include "tools/hostrun/Step.h"

namespace hostrun {

namespace {

void PortLog(Step& step) {
    IDataBase* db = FrontDataBase();
    const std::filesystem::path prefix = OutputFile(step.Text("file", "document"));
    InterfacePtr<ISpreadList> spreads{Instantiate<ISpreadList>(GetDocumentRef(db))};
    const int32_t count = spreads ? spreads->GetSpreadCount() : 0;
    // Spreads count from 0 here, and -1, the default, stands for all of them. With 3 spreads the
    // range is -1 to 2; with none it shrinks to -1 alone and the loop writes nothing.
    const int32_t only = step.Int("spread", -1, -1, count - 1);
    const bool print = step.Bool("print", false);
    for (int32_t i = 0; i < count; ++i) {
        if (only >= 0 && i != only) continue;
        // Each spread gets a new port because the log takes every operation the port holds; a
        // shared one would carry earlier spreads' operations into later files.
        InterfacePtr<IGraphicsPort> port(NewGraphicsPort());
        DrawSpreadText({db, spreads->GetNthSpreadUID(i)}, port);
        std::filesystem::path file = prefix;
        // This extends the file name itself and adds no path component: prefix demo and i = 0 give
        // demo-1.port.txt, so file numbers start at 1 although the spread argument starts at 0.
        file += "-" + std::to_string(i + 1) + ".port.txt";
        std::string log, error;
        for (const PortOperation& op : port->GetOperations()) {
            log += DescribePortOperation(op) + "\n";
            if (print) step.out << DescribePortOperation(op) << "\n";
        }
        if (!ReplaceFileContents(file, log, &error)) throw StepError(error);
        step.out << "Logged " << file.string() << "\n";
    }
}
HOSTRUN_STEP("port-log", PortLog, R"("file": "demo", "spread": 0, "print": false
writes what the text drawing and the page items' adornments draw on each spread (or on the one given, from 0), one port operation a line:
demo-1.port.txt beside demo-1.svg; "print" also prints them)");

void SetVertical(Step& step) {
    UIDRef story;
    // Called only for the story reference it fills in; the flag is then looked up on the story, so
    // it applies to the whole story and not just to this frame.
    NamedStory(step.Text("item"), &story);
    InterfacePtr<IBoolData> vertical{Instantiate<IBoolData>(story, IID_IVERTICALSTORY)};
    if (!vertical) throw StepError("the story has no vertical-text flag");
    vertical->Set(step.Bool("vertical"));
}
HOSTRUN_EDIT_STEP("set-vertical", SetVertical, R"("item": "a", "vertical": true
sets the vertical-text flag of the frame's story: its text composes down columns from the right)");

void SetView(Step& step) {
    const std::vector<double> b = step.Numbers("bounds", 4);
    IDocumentList* documents = GetDocumentList();
    IDocument* front = documents ? documents->GetFrontDocument() : nullptr;
    if (!front) throw StepError("no document is open");
    // The order is left, top, right, bottom. Both comparisons are strict, so [0, 0, 0, 100] is
    // refused for having no width.
    if (!(b[0] < b[2] && b[1] < b[3])) throw StepError("the view bounds must have left < right and top < bottom");
    documents->SetViewArea(front, PMRect(b[0], b[1], b[2], b[3]));
}
HOSTRUN_STEP("set-view", SetView, R"("bounds": [l, t, r, b]
makes the front view show that part of the pasteboard (the drawing tools draw at its centre))");

void SelectPoints(Step& step) {
    const UIDRef item = NamedItem(step.Text("item"));
    InterfacePtr<IPathGeometry> geometry{Instantiate<IPathGeometry>(item)};
    if (!geometry) throw StepError("the item has no path");
    const int32_t path = step.Int("path", 0, 0, geometry->GetNumPaths() - 1);
    // The selection holds one list of components per item. The single empty list made here is what
    // lets the loop push into components[0].
    PathSelectionList list{UIDList(item), {{}}};
    for (double p : step.Numbers("points")) {
        // Script numbers arrive as doubles, so 1.5 is refused as well as a negative index or one
        // past the end. The test comes before the cast to int32_t, which is undefined for a value
        // out of range.
        if (p != std::floor(p) || p < 0 || p >= geometry->GetNumPathPoints(path))
            throw StepError("the path has no point " + std::to_string(p));
        list.components[0].push_back({PathSelectionComponent::kPathPointComponent, path, int32_t(p)});
    }
    // Reached only when every point has passed, so a refused point leaves the current selection as
    // it was.
    GetSelectionState()->SelectPathPoints(list);
}
HOSTRUN_STEP("select-points", SelectPoints, R"("item": "a", "path": 0, "points": [0, 2]
selects path points of the named item, as the direct-selection tool does)");

}  // namespace

}  // namespace hostrun
