/*
 * Fills the outline of a page item as a text adornment. Draw takes the item's reference from the
 * run's data object, sets the default swatch as the colour, starts a new path, lets
 * AppendItemPathToPort add the outline and fills it. AppendItemPathToPort neither starts nor
 * paints a path, so its caller must do both.
 */
#include "brindlemax/annotation/adornments/GraphicInText.h"

#include "brindlemax/annotation/adornments/AdornmentFamilies.h"
#include "brindlemax/annotation/adornments/RealToFixed.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/architecture/IPlainData.h"
#include "host/core/CPMUnknown.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IPathGeometry.h"
#include "host/graphics/GraphicsData.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/text/ITextAdornment.h"

void AppendItemPathToPort(const UIDRef& item, IGraphicsPort* port) {
    InterfacePtr<IPathGeometry> geometry{Instantiate<IPathGeometry>(item)};
    if (!geometry || !port) return;
    std::vector<std::vector<PMPathPoint>> paths;
    for (int32_t i = 0; i < geometry->GetNumPaths(); ++i) {
        std::vector<PMPathPoint>& points = paths.emplace_back();
        for (int32_t k = 0; k < geometry->GetNumPathPoints(i); ++k) points.push_back(geometry->GetPathPoint(i, k));
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::vector<PMPathPoint>& p = paths[i];
        if (p.empty()) continue;
        port->MoveTo(p[0].anchor);
        // Each segment leaves by the previous point's right handle and arrives by the next point's
        // left one. Three points give two curves when open and three when closed.
        for (size_t k = 1; k < p.size(); ++k) port->CurveTo(p[k - 1].right, p[k].left, p[k].anchor);
        if (geometry->IsPathClosed(int32_t(i))) {
            // The last segment is drawn as a curve before closing, since ClosePath by itself would
            // join the ends with a straight line and lose these two handles.
            port->CurveTo(p.back().right, p[0].left, p[0].anchor);
            port->ClosePath();
        }
    }
}

namespace {

class TestGGTAAdornment : public CPMUnknown<ITextAdornment> {
public:
    using InterfaceType = ITextAdornment;
    using CPMUnknown::CPMUnknown;
    int32_t GetDrawPriority() const override { return RealToFixed(kGraphicInTextFamily.priority); }
    void ResetState() override {}
    int32_t GetInkInset() const override { return 0; }

    // The path is drawn where the item's own coordinates put it: every run
    // with the attribute paints the same shape at the same place.
    void Draw(GraphicsData* graphics, int32_t, ITextRun*, PMReal, IRunGlyphs*, ITextAdornmentData* data) override {
        InterfacePtr<IUIDData> linked(data, IID_IUIDDATA);
        if (!linked) return;
        const UIDRef item = linked->GetRef();
        // Loaded here just as a test, so that an item without path geometry leaves the port
        // untouched; AppendItemPathToPort loads it again for the points.
        InterfacePtr<IPathGeometry> geometry{Instantiate<IPathGeometry>(item)};
        IGraphicsPort* port = graphics ? graphics->GetGraphicsPort() : nullptr;
        if (!geometry || !port) return;
        port->Save();
        SetPortColorFromSwatch(GetDefaultSwatchRef(), port);
        // Clears whatever path the port still holds, which the fill would otherwise paint as well.
        port->NewPath();
        AppendItemPathToPort(item, port);
        port->FillPath();
        port->Restore();
    }
};

HOST_IMPLEMENTATION(TestGGTAAdornment, kBrindlemaxTestGGTAAdornmentImpl);

}  // namespace
