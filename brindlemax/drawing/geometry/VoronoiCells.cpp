// The diagram read straight from the Delaunay triangulation. The cell walk
// follows the one of CGAL's Voronoi_diagram_2 adaptor (caching
// degeneracy-removal policy) step by step, so that both give the same cells,
// corners and order, without building the adaptor's structure: each
// circumcentre is computed once and kept on its face, and only the edges
// whose two circumcentres nearly meet are tested exactly.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "brindlemax/drawing/geometry/DelaunayCgal.h"

namespace geometry::cgal {

namespace {

using Face = Triangulation::Face_handle;
using Vertex = Triangulation::Vertex_handle;

int Ccw(int i) { return Triangulation::ccw(i); }
int Cw(int i) { return Triangulation::cw(i); }

// ccw(f->index(v)): the edge of f after v counter-clockwise, which leads to
// the next face around v. Without a branch: which of three places holds v
// is a coin toss for the predictor on every step of a walk.
int EdgeAfter(Face f, Vertex v) {
    return static_cast<int>(f->vertex(0) == v) | static_cast<int>(f->vertex(1) == v) << 1;
}

// Maps the pages of a large output buffer's free room in one call, rather
// than one fault per page as it is first written (on a virtual machine
// several microseconds each, a third of the time the cells take beside the
// triangulation). Whole pages inside the room only; where the kernel does
// not know the advice, nothing happens.
template <class T>
void Prefault(const std::vector<T>& v) {
#ifdef MADV_POPULATE_WRITE
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if ((v.capacity() - v.size()) * sizeof(T) < (std::size_t{1} << 20)) return;
    const auto from = (reinterpret_cast<std::uintptr_t>(v.data() + v.size()) + page - 1) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(v.data() + v.capacity()) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

// Face flags: bit i set when edge i is rejected; kInfinite for the
// faces around the infinite vertex; kThin for a face so flat that its
// computed circumcentre may be far from the true one.
constexpr std::uint8_t kRejectedBits = 7;
constexpr int kFetchAhead = 8;
constexpr std::uint8_t kInfinite = 8;
constexpr std::uint8_t kThin = 16;

// The adaptor's Voronoi point: the circumcentre of the face's vertices 0, 1,
// 2, in that order, computed as CGAL's kernel computes it, operation for
// operation, so that both give the same bits. With `thin`, whether the face is
// so flat that the computed point may be far from the true one: its error
// grows as one over the sine of the face's smallest angle, and past a
// millionth the edge filter below does not trust it.
Point2 Circumcentre(Face f, bool* thin = nullptr) {
    const CgalPoint& p = f->vertex(0)->point();
    const CgalPoint& q = f->vertex(1)->point();
    const CgalPoint& r = f->vertex(2)->point();
    const double dqx = q.x() - p.x(), dqy = q.y() - p.y(), drx = r.x() - p.x(), dry = r.y() - p.y();
    const double r2 = drx * drx + dry * dry, q2 = dqx * dqx + dqy * dqy;
    const double cross = dqx * dry - drx * dqy;
    const double den = 2 * cross;
    const double dcx = (dry * q2 - r2 * dqy) / den;
    const double dcy = -(drx * q2 - r2 * dqx) / den;
    if (thin) {
        const double wx = r.x() - q.x(), wy = r.y() - q.y();
        const double longest = std::max({q2, r2, wx * wx + wy * wy});
        // Also where the squared radius (about the longest side's) leaves
        // the range in which the edge filter's tolerance means something.
        *thin = !(std::fabs(cross) >= 1e-6 * longest) || !(longest > 1e-280 && longest < 1e280);
    }
    return {dcx + p.x(), dcy + p.y()};
}

void SetCentre(Face f) {
    bool thin = false;
    f->centre = Circumcentre(f, &thin);
    if (thin) f->flags |= kThin;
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

double Distance2(Point2 a, const CgalPoint& b) {
    const double dx = a.x - b.x(), dy = a.y - b.y();
    return dx * dx + dy * dy;
}

// Whether two faces with the common vertex p may share their circumcircle,
// cheaply and without a branch: four points on one circle give both faces
// the same circumcentre, and computed circumcentres of faces that are not
// thin lie far closer together than a ten-millionth of the radius. False
// when either face is infinite (its centre is not a number).
bool MayShareCircle(Face a, Face b, const CgalPoint& p) {
    const double tolerance2 = 1e-14 * std::max(Distance2(a->centre, p), Distance2(b->centre, p));
    const double dx = a->centre.x - b->centre.x, dy = a->centre.y - b->centre.y;
    const bool near = (dx * dx <= tolerance2) & (dy * dy <= tolerance2);
    return near | (((a->flags | b->flags) & (kThin | kInfinite)) == kThin);
}

// Edge i of f, between f and its neighbour g, has a Voronoi edge of length
// zero: the cheap test first, then the exact one.
bool RejectedEdge(const Triangulation& t, Face f, int i, Face g) {
    return MayShareCircle(f, g, f->vertex(Ccw(i))->point()) && EdgeOnOneCircle(t, f, i);
}

bool Rejected(Face f, int i) { return f->flags >> i & 1; }

// Every rejected edge, flagged on both its faces.
void FlagRejectedEdges(const Triangulation& t) {
    for (Face f : t.finite_face_handles()) {
        for (int i = 0; i < 3; ++i) {
            if (RejectedEdge(t, f, i, f->neighbor(i))) f->flags |= 1 << i;
        }
    }
}

// Faces joined by rejected edges share one Voronoi vertex: the adaptor takes
// the circumcentre of the face at the lowest address among those with an
// edge that is not rejected.
void MergeRejected(Triangulation& t) {
    std::uint32_t faces = 0;
    for (Face f : t.finite_face_handles()) f->number = faces++;
    std::vector<std::uint32_t> parent(faces);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](std::uint32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    for (Face f : t.finite_face_handles()) {
        for (int i = 0; i < 3; ++i) {
            if (Rejected(f, i)) parent[find(f->number)] = find(f->neighbor(i)->number);
        }
    }
    std::vector<Face> best(faces);
    for (Face f : t.finite_face_handles()) {
        if ((f->flags & kRejectedBits) == kRejectedBits) continue;  // every edge rejected
        Face& b = best[find(f->number)];
        if (b == Face() || &*f < &*b) b = f;
    }
    for (Face f : t.finite_face_handles()) {
        const Face b = best[find(f->number)];
        if (b != Face() && b != f) f->centre = Circumcentre(b);
    }
}

// The cell of v is what the adaptor's face of v gives as it circulates its
// boundary: the faces around v counter-clockwise (y up), from the face across
// the first edge of v's edge circulator that is neither rejected nor
// infinite; a face gives its corner when it is finite and was not reached
// across a rejected edge (then it shares the corner before).
Face CellStart(const Triangulation& t, Vertex v) {
    Face f = v->face();
    for (;;) {
        // Edge e joins v and the vertex ccw(e).
        const int e = EdgeAfter(f, v);
        const bool found = !Rejected(f, e) && !t.is_infinite(f->vertex(Ccw(e)));
        f = f->neighbor(e);
        if (found) return f;
    }
}

// Edges whose faces may share their circumcircle, for the exact test.
using Suspects = std::vector<std::pair<Face, int>>;

// Appends the cells of every vertex in order. Before any edge is flagged,
// every finite face around a vertex gives its corner, and the edges crossed
// whose faces may share their circumcircle are gathered in `suspects`.
template <bool flagged>
void AppendCells(const Triangulation& t, const Rect2& bounds, CellList& cells, Suspects& suspects) {
    PointList& out = cells.corners;
    for (Vertex v : t.finite_vertex_handles()) {
        const Face start = CellStart(t, v);
        Face f = start;
        bool merged = false;
        do {
            const int e = EdgeAfter(f, v);
            const Face next = f->neighbor(e);
            if (!merged && !(f->flags & kInfinite)) out.push_back(Clamped(f->centre, bounds));
            if constexpr (flagged) {
                merged = f->flags >> e & 1;
            } else if (MayShareCircle(f, next, v->point())) [[unlikely]] {
                suspects.emplace_back(f, e);
            }
            f = next;
        } while (f != start);
        cells.starts.push_back(static_cast<std::uint32_t>(out.size()));
    }
}

}  // namespace

void ReadDiagram(Triangulation& t, const Rect2& bounds, bool withCells, VoronoiDelaunayDiagram& diagram) {
    std::uint32_t k = 0;
    diagram.sites.reserve(diagram.sites.size() + t.number_of_vertices());
    Prefault(diagram.sites);
    for (Vertex v : t.finite_vertex_handles()) {
        v->info() = k++;
        diagram.sites.push_back({v->point().x(), v->point().y()});
    }
    withCells = withCells && t.dimension() == 2;
    diagram.triangles.reserve(diagram.triangles.size() + t.number_of_faces());
    Prefault(diagram.triangles);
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
        f->flags = 0;
        if (t.is_infinite(f)) {
            f->flags = kInfinite;
            f->centre = {std::nan(""), std::nan("")};
            continue;
        }
        diagram.triangles.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
        if (withCells) SetCentre(f);
    }
    if (!withCells) return;
    CellList& cells = diagram.cells;
    const std::size_t firstCell = cells.starts.size(), firstCorner = cells.corners.size();
    cells.starts.reserve(firstCell + t.number_of_vertices());
    // Each finite face gives at most one corner to each of its vertices.
    cells.corners.reserve(firstCorner + 3 * t.number_of_faces());
    Prefault(cells.corners);
    // Points in general position have no rejected edge. Where two faces may
    // share their circumcircle, the exact test decides; when it rejects an
    // edge, all are flagged, the Voronoi vertices of faces joined by them
    // merge and the cells are walked again.
    Suspects suspects;
    AppendCells<false>(t, bounds, cells, suspects);
    if (std::none_of(suspects.begin(), suspects.end(),
                     [&](const auto& s) { return EdgeOnOneCircle(t, s.first, s.second); }))
        return;
    cells.starts.resize(firstCell);
    cells.corners.resize(firstCorner);
    FlagRejectedEdges(t);
    MergeRejected(t);
    AppendCells<true>(t, bounds, cells, suspects);
}

}  // namespace geometry::cgal
