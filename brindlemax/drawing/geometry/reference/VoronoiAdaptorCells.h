#pragma once

#include <span>

#include "brindlemax/drawing/geometry/VoronoiDelaunay.h"

// Voronoi cells through CGAL's Voronoi_diagram_2 adaptor (Delaunay
// adaptation traits, caching degeneracy-removal policy): the way the cells
// were first read, kept to check and measure the direct reading against.
// Tests and benchmarks link it; the plug-in does not.
namespace geometry::reference {

struct CellsBothWays {
    VoronoiDelaunayDiagram direct;  // ComputeVoronoiDelaunay's diagram, cells included
    CellList adaptor;               // the same triangulation's cells through the adaptor
};

// One triangulation of the sites, inserted as ComputeVoronoiDelaunay does;
// its cells read straight from it, then through the adaptor.
CellsBothWays ReadCellsBothWays(std::span<const Point2> outline, std::span<const Point2> inner, const Rect2& bounds);

// The triangulation and its cells through the adaptor alone.
CellList AdaptorCells(std::span<const Point2> outline, std::span<const Point2> inner, const Rect2& bounds);

}  // namespace geometry::reference
