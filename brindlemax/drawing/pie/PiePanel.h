#pragma once
// The pie panel (8500): draws a pie, ring or rose chart of its rows' values
// as closed sector items centred on the front view, each styled with its
// row's object style; one value draws one ring. It remembers the items of
// its last drawing, with their document, so that Redraw can replace them.
#include <vector>

#include "brindlemax/drawing/geometry/Point2.h"
#include "host/base/K2Vector.h"
#include "host/base/UIDList.h"
#include "host/geometry/PMBezier.h"
#include "host/ui/CObserver.h"

class IPanelControlData;

// What a drawing draws: the rows taking part (a value above 1e-8), their
// styles in the front document, the sum, the radii (inner below outer) and
// each slice's outer radius, about the front view's centre.
struct PieChart {
    std::vector<double> values;
    std::vector<UID> styles;
    std::vector<double> radii;
    double sum = 0, inner = 0, outer = 0;
    geometry::Point2 centre;
};

// The chart the panel's rows and boxes describe; 0 when there is one. 1
// without a message when there are no rows, none above 1e-8 or the radii
// are equal; 1 after an alert for numbers the chart cannot be drawn with
// ("Invalid value": not finite, or a sum or radius that overflows) and for a
// row whose style the front document lacks.
int32_t ReadPieChart(IPanelControlData* panel, PieChart& chart);

class PiePanelObserver : public ActiveSelectionObserver {
public:
    explicit PiePanelObserver(IPMUnknown* boss);
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    // 0 when drawn; 1 when the rows, the radii, the layer or a style fail
    // (the caller rolls the drawing back). The last drawing is forgotten only
    // once the chart can be drawn.
    int32_t DrawPie(IPanelControlData* panel);
    // A closed spline through the pasteboard path points, styled; 0 or an error code.
    int32_t CreatePieItem(const K2Vector<PMPathPoint>& path, UID style);
    // One item of two paths (outer and hole, wound opposite ways), styled.
    int32_t CreateRingItem(const K2Vector<PMPathPoint>& outer, const K2Vector<PMPathPoint>& inner, UID style);

private:
    void LoadValues(IPanelControlData* panel);
    // A closed spline of the points in the drawing's layer, remembered; invalid when none could be made.
    UIDRef MakeClosedSpline(const K2Vector<PMPathPoint>& path);
    // Deletes the remembered items that still exist, one by one; then draws.
    int32_t Redraw(IPanelControlData* panel);
    int32_t Draw(const PieChart& chart);
    UIDList fDrawn;
};
