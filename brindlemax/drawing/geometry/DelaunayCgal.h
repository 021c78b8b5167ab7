#pragma once

// The triangulation behind the Voronoi and Delaunay diagrams. Only the
// translation units that work on it include this header (and CGAL).
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_data_structure_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cstdint>
#include <span>

#include "brindlemax/drawing/geometry/VoronoiDelaunay.h"

namespace geometry::cgal {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalPoint = Kernel::Point_2;

// What the diagram keeps on each face, beside it in memory: its Voronoi
// vertex (the circumcentre), which of its edges have a Voronoi edge of
// length zero, and while those are sought its squared circumradius (a float:
// it only scales a tolerance), later a number when faces must be told apart.
struct FaceData {
    Point2 centre;
    union {
        float radius2 = 0;
        std::uint32_t number;
    };
    std::uint8_t flags = 0;
};

// Vertices carry their site number.
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<FaceData, Kernel>;
using Triangulation =
    CGAL::Delaunay_triangulation_2<Kernel, CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>>;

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
