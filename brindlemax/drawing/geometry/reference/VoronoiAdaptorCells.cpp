/*
 * Reads Voronoi cells through CGAL's adaptor into the same flat arrays as the direct reading, so
 * that the two can be compared. Both entry points insert the sites with the shared InsertSites,
 * then walk each face of the adaptor once. Corners pile up in one array, and a running end offset
 * closes each cell.
 */
#include "brindlemax/drawing/geometry/reference/VoronoiAdaptorCells.h"

#include <CGAL/Delaunay_triangulation_adaptation_policies_2.h>
#include <CGAL/Delaunay_triangulation_adaptation_traits_2.h>
#include <CGAL/Voronoi_diagram_2.h>

#include <algorithm>

#include "brindlemax/drawing/geometry/DelaunayCgal.h"

namespace geometry::reference {

namespace {

using cgal::Triangulation;
using AdaptationTraits = CGAL::Delaunay_triangulation_adaptation_traits_2<Triangulation>;
using AdaptationPolicy = CGAL::Delaunay_triangulation_caching_degeneracy_removal_policy_2<Triangulation>;
using VoronoiDiagram = CGAL::Voronoi_diagram_2<Triangulation, AdaptationTraits, AdaptationPolicy>;

// Takes the triangulation over (its faces keep their addresses) and reads
// every face's boundary with its circulator.
void AppendAdaptorCells(Triangulation& triangulation, const Rect2& bounds, CellList& cells) {
    // Sites that are too few or all on one line leave the list with no cells, only its initial
    // offset 0.
    if (triangulation.dimension() < 2) return;
    // The second argument swaps the triangulation into the adaptor, so the caller's object no
    // longer holds the sites afterwards.
    const VoronoiDiagram diagram(triangulation, true);
    for (auto face = diagram.faces_begin(); face != diagram.faces_end(); ++face) {
        const VoronoiDiagram::Ccb_halfedge_circulator start = face->ccb();
        VoronoiDiagram::Ccb_halfedge_circulator edge = start;
        do {
            // A ray of an unbounded cell may have no end point, so only finite corners are stored.
            if (edge->has_target()) {
                const auto c = edge->target()->point();
                cells.corners.push_back(
                    {std::clamp(c.x(), bounds.left, bounds.right), std::clamp(c.y(), bounds.top, bounds.bottom)});
            }
        } while (++edge != start);
        // Pushed even when no corner was added, so each face keeps its entry: faces with 4 and 3
        // corners give 0, 4, 7.
        cells.starts.push_back(static_cast<std::uint32_t>(cells.corners.size()));
    }
}

}  // namespace

CellsBothWays ReadCellsBothWays(std::span<const Point2> outline, std::span<const Point2> inner, const Rect2& bounds) {
    CellsBothWays both;
    Triangulation triangulation;
    cgal::InsertSites(triangulation, outline, inner);
    cgal::ReadDiagram(triangulation, bounds, true, both.direct);
    // Must come after ReadDiagram, because it empties the triangulation.
    AppendAdaptorCells(triangulation, bounds, both.adaptor);
    return both;
}

CellList AdaptorCells(std::span<const Point2> outline, std::span<const Point2> inner, const Rect2& bounds) {
    Triangulation triangulation;
    cgal::InsertSites(triangulation, outline, inner);
    CellList cells;
    AppendAdaptorCells(triangulation, bounds, cells);
    return cells;
}

}  // namespace geometry::reference
