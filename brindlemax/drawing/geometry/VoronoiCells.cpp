// The diagram read straight from the Delaunay triangulation. The cell walk
// follows the one of CGAL's Voronoi_diagram_2 adaptor (caching
// degeneracy-removal policy) step by step, so that both give the same cells,
// corners and order, without building the adaptor's structure: each
// circumcentre is computed once and kept on its face, and each edge's degeneracy
// is tested once.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "brindlemax/drawing/geometry/DelaunayCgal.h"

namespace geometry::cgal {

namespace {

using Face = Triangulation::Face_handle;
using Vertex = Triangulation::Vertex_handle;

int Ccw(int i) { return Triangulation::ccw(i); }
int Cw(int i) { return Triangulation::cw(i); }

// FaceData::flags: bit i set when edge i is rejected; kInfinite for the
// faces around the infinite vertex; kThin for a face so flat that its
// computed circumcentre may be far from the true one.
constexpr std::uint8_t kRejectedBits = 7;
constexpr int kFetchAhead = 8;
constexpr std::uint8_t kInfinite = 8;
constexpr std::uint8_t kThin = 16;

// The adaptor's Voronoi point: the circumcentre of the face's vertices 0, 1,
// 2, in that order.
CgalPoint Circumcentre(Face f) {
    return Kernel().construct_circumcenter_2_object()(f->vertex(0)->point(), f->vertex(1)->point(),
                                                      f->vertex(2)->point());
}

void SetCentre(Face f) {
    const CgalPoint& a = f->vertex(0)->point();
    const CgalPoint& b = f->vertex(1)->point();
    const CgalPoint& c = f->vertex(2)->point();
    const CgalPoint centre = Circumcentre(f);
    FaceData& data = f->info();
    data.centre = {centre.x(), centre.y()};
    const double dx = centre.x() - a.x(), dy = centre.y() - a.y();
    data.radius = std::sqrt(dx * dx + dy * dy);
    // The error of a computed circumcentre grows as one over the sine of the
    // face's smallest angle; past a millionth, the filter below does not
    // trust it.
    const double ux = b.x() - a.x(), uy = b.y() - a.y(), vx = c.x() - a.x(), vy = c.y() - a.y();
    const double wx = c.x() - b.x(), wy = c.y() - b.y();
    const double longest = std::max({ux * ux + uy * uy, vx * vx + vy * vy, wx * wx + wy * wy});
    if (std::fabs(ux * vy - uy * vx) < 1e-6 * longest || !std::isfinite(data.radius)) data.flags |= kThin;
}

Point2 Clamped(Point2 p, const Rect2& bounds) {
    return {std::clamp(p.x, bounds.left, bounds.right), std::clamp(p.y, bounds.top, bounds.bottom)};
}

// The adaptor's edge rejector: an edge between two finite faces whose four
// vertices lie on one circle has a Voronoi edge of length zero.
bool EdgeOnOneCircle(const Triangulation& t, Face f, int i) {
    const Vertex mirror = t.mirror_vertex(f, i);
    return t.geom_traits().side_of_oriented_circle_2_object()(f->vertex(Ccw(i))->point(), f->vertex(Cw(i))->point(),
                                                              f->vertex(i)->point(),
                                                              mirror->point()) == CGAL::ON_ORIENTED_BOUNDARY;
}

// Edge i of f lies between two finite faces; a cheap test first: four
// points on one circle give both faces the same circumcentre, and computed
// circumcentres of faces that are not thin lie far closer together than a
// ten-millionth of the radius. Only then the exact test.
bool RejectedEdge(const Triangulation& t, Face f, int i, Face g) {
    const FaceData &a = f->info(), &b = g->info();
    const bool close = ((a.flags | b.flags) & kThin) ||
                       std::max(std::fabs(a.centre.x - b.centre.x), std::fabs(a.centre.y - b.centre.y)) <=
                           1e-7 * std::max(a.radius, b.radius);
    return close && EdgeOnOneCircle(t, f, i);
}

bool Rejected(Face f, int i) { return f->info().flags >> i & 1; }

// Every rejected edge, flagged on both its faces.
void FlagRejectedEdges(const Triangulation& t) {
    for (Face f : t.finite_face_handles()) {
        for (int i = 0; i < 3; ++i) {
            const Face g = f->neighbor(i);
            if (!(g->info().flags & kInfinite) && RejectedEdge(t, f, i, g)) f->info().flags |= 1 << i;
        }
    }
}

// Faces joined by rejected edges share one Voronoi vertex: the adaptor takes
// the circumcentre of the face at the lowest address among those with an
// edge that is not rejected.
void MergeRejected(Triangulation& t) {
    std::uint32_t faces = 0;
    for (Face f : t.finite_face_handles()) f->info().number = faces++;
    std::vector<std::uint32_t> parent(faces);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](std::uint32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    for (Face f : t.finite_face_handles()) {
        for (int i = 0; i < 3; ++i) {
            if (Rejected(f, i)) parent[find(f->info().number)] = find(f->neighbor(i)->info().number);
        }
    }
    std::vector<Face> best(faces);
    for (Face f : t.finite_face_handles()) {
        if ((f->info().flags & kRejectedBits) == kRejectedBits) continue;  // every edge rejected
        Face& b = best[find(f->info().number)];
        if (b == Face() || &*f < &*b) b = f;
    }
    for (Face f : t.finite_face_handles()) {
        const Face b = best[find(f->info().number)];
        if (b != Face() && b != f) {
            const CgalPoint c = Circumcentre(b);
            f->info().centre = {c.x(), c.y()};
        }
    }
}

// The cell of v is what the adaptor's face of v gives as it circulates its
// boundary: the faces around v counter-clockwise (y up), from the face across
// the first edge of v's edge circulator that is neither rejected nor
// infinite; a face gives its corner when it is finite and was not reached
// across a rejected edge (then it shares the corner before). Appends the
// cells of the vertices in order. With `checking`, no edge is flagged yet:
// answers false at the first edge crossed that is rejected after all.
template <bool checking, class VertexIterator>
bool AppendCells(const Triangulation& t, const Rect2& bounds, VertexIterator first, VertexIterator last,
                 CellList& cells) {
    PointList& out = cells.corners;
    for (; first != last; ++first) {
        const Vertex v = first;
        Face f = v->face();
        for (;;) {
            // Edge ccw(j) joins v and the vertex cw(j).
            const int j = f->index(v);
            const bool found = !Rejected(f, Ccw(j)) && !t.is_infinite(f->vertex(Cw(j)));
            f = f->neighbor(Ccw(j));
            if (found) break;
        }
        const Face start = f;
        bool merged = false;
        do {
            const int e = Ccw(f->index(v));
            const Face next = f->neighbor(e);
            const FaceData& data = f->info();
            if (!merged && !(data.flags & kInfinite)) out.push_back(Clamped(data.centre, bounds));
            merged = data.flags >> e & 1;
            // Every edge between finite faces is crossed from both sides (by
            // the walks of its two ends): tested from the face first in memory.
            if (checking && &*f < &*next && !((data.flags | next->info().flags) & kInfinite) &&
                RejectedEdge(t, f, e, next))
                return false;
            f = next;
        } while (f != start);
        cells.starts.push_back(static_cast<std::uint32_t>(out.size()));
    }
    return true;
}

}  // namespace

void ReadDiagram(Triangulation& t, const Rect2& bounds, bool withCells, VoronoiDelaunayDiagram& diagram) {
    std::uint32_t k = 0;
    diagram.sites.reserve(diagram.sites.size() + t.number_of_vertices());
    for (Vertex v : t.finite_vertex_handles()) {
        v->info() = k++;
        diagram.sites.push_back({v->point().x(), v->point().y()});
    }
    withCells = withCells && t.dimension() == 2;
    diagram.triangles.reserve(diagram.triangles.size() + t.number_of_faces());
    // One pass over the faces: its triangle and its Voronoi vertex. The
    // vertices of a face a few places on are fetched ahead, so that their
    // waits overlap.
    auto ahead = t.all_faces_begin();
    for (int i = 0; i < kFetchAhead && ahead != t.all_faces_end(); ++i) ++ahead;
    for (auto f = t.all_faces_begin(); f != t.all_faces_end(); ++f) {
        if (ahead != t.all_faces_end()) {
            for (int k = 0; k < 3; ++k) __builtin_prefetch(&*ahead->vertex(k));
            ++ahead;
        }
        FaceData& data = f->info();
        data.flags = 0;
        if (t.is_infinite(f)) {
            data.flags = kInfinite;
            continue;
        }
        diagram.triangles.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
        if (withCells) SetCentre(f);
    }
    if (!withCells) return;
    CellList& cells = diagram.cells;
    const std::size_t firstCell = cells.starts.size(), firstCorner = cells.corners.size();
    cells.starts.reserve(firstCell + t.number_of_vertices());
    cells.corners.reserve(firstCorner + 6 * t.number_of_vertices());
    // Walk as if no edge were rejected, checking each one crossed; points
    // in general position have none. At the first that is, flag them all,
    // merge their faces' Voronoi vertices and walk again.
    if (AppendCells<true>(t, bounds, t.finite_vertices_begin(), t.finite_vertices_end(), cells)) return;
    cells.starts.resize(firstCell);
    cells.corners.resize(firstCorner);
    FlagRejectedEdges(t);
    MergeRejected(t);
    AppendCells<false>(t, bounds, t.finite_vertices_begin(), t.finite_vertices_end(), cells);
}

}  // namespace geometry::cgal
