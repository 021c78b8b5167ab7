#pragma once

// The triangulation behind the Voronoi and Delaunay diagrams. Only the
// translation units that work on it include this header (and CGAL).
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_data_structure_2.h>
#include <CGAL/Triangulation_face_base_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cstdint>
#include <span>

#include "brindlemax/drawing/geometry/VoronoiDelaunay.h"

namespace geometry::cgal {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalPoint = Kernel::Point_2;

// A face with what the diagram keeps on it: which of its edges have a
// Voronoi edge of length zero and how far its circumcentre may be trusted
// (`flags`), its number while faces must be told apart, and its Voronoi
// vertex (the circumcentre). The flags and the number fill the padding that
// CGAL's face leaves after its own flag byte, so the face grows only by the
// centre.
template <class Gt, class Fb = CGAL::Triangulation_face_base_2<Gt>>
class DiagramFaceBase : public Fb {
public:
    template <class Tds2>
    struct Rebind_TDS {
        using Other = DiagramFaceBase<Gt, typename Fb::template Rebind_TDS<Tds2>::Other>;
    };
    using Fb::Fb;

    std::uint8_t flags = 0;
    std::uint32_t number = 0;
    Point2 centre;
};

// Vertices carry their site number.
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using Triangulation =
    CGAL::Delaunay_triangulation_2<Kernel, CGAL::Triangulation_data_structure_2<VertexBase, DiagramFaceBase<Kernel>>>;
static_assert(sizeof(Triangulation::Face) == sizeof(CGAL::Delaunay_triangulation_2<Kernel>::Face) + sizeof(Point2));

// The outline as one range (equal points merge), then the inner points one
// by one in their InsertionOrder, each located from the face of the one
// before.
void InsertSites(Triangulation& triangulation, std::span<const Point2> outline, std::span<const Point2> inner);

// The triangulation's sites and triangles into the diagram and, when asked
// for and the triangulation is two-dimensional, its cells: one per finite
// vertex, in the triangulation's vertex order, read straight from it. Each
// circumcentre is computed once, and each cell walks the faces around its
// vertex. The cells, their corners and their order are those of CGAL's
// Voronoi_diagram_2 adaptor with the caching degeneracy-removal policy
// (Voronoi vertices of faces on one circle merged); corners are clamped to
// the bounds.
void ReadDiagram(Triangulation& triangulation, const Rect2& bounds, bool withCells, VoronoiDelaunayDiagram& diagram);

}  // namespace geometry::cgal
