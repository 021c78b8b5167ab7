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
// Vertices carry their site number, faces their number among all faces.
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<std::uint32_t, Kernel>;
using Triangulation =
    CGAL::Delaunay_triangulation_2<Kernel, CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>>;

// The outline as one range (equal points merge), then the inner points one
// by one in spatial order, each located from the face of the one before.
void InsertSites(Triangulation& triangulation, std::span<const Point2> outline, std::span<const Point2> inner);

// Numbers the finite vertices (the sites, in the triangulation's order) and
// all faces.
void NumberVerticesAndFaces(Triangulation& triangulation);

// One cell per finite vertex, in the triangulation's vertex order, read
// straight from the triangulation (numbered first): each circumcentre is
// computed once, and each cell walks the faces around its vertex. The cells,
// their corners and their order are those of CGAL's Voronoi_diagram_2
// adaptor with the caching degeneracy-removal policy (Voronoi vertices of
// faces on one circle merged); corners are clamped to the bounds. Nothing
// for a triangulation that is not two-dimensional.
void AppendCells(const Triangulation& triangulation, const Rect2& bounds, CellList& cells);

}  // namespace geometry::cgal
