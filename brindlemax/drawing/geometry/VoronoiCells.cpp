// Voronoi cells read straight from the Delaunay triangulation. The walk
// follows the one of CGAL's Voronoi_diagram_2 adaptor (caching
// degeneracy-removal policy) step by step, so that both give the same cells,
// corners and order, without building the adaptor's structure: each
// circumcentre is computed once into a flat array and each edge's degeneracy
// is tested once.
#include <algorithm>
#include <numeric>
#include <vector>

#include "brindlemax/drawing/geometry/DelaunayCgal.h"

namespace geometry::cgal {

namespace {

using Face = Triangulation::Face_handle;
using Vertex = Triangulation::Vertex_handle;

int Ccw(int i) { return Triangulation::ccw(i); }
int Cw(int i) { return Triangulation::cw(i); }

// A Voronoi halfedge: the one dual to the Delaunay edge (face, index).
struct Halfedge {
    Face face;
    int index = 0;
    friend bool operator==(const Halfedge&, const Halfedge&) = default;
};

class CellWalker {
public:
    CellWalker(const Triangulation& t, const Rect2& bounds) : fT(t), fBounds(bounds) {
        const std::size_t faces = std::distance(t.all_faces_begin(), t.all_faces_end());
        fCircumcentre.resize(faces);
        fCorner.resize(faces);
        fDegenerate.assign(faces, 0);
        bool anyDegenerate = false;
        for (Face f : t.finite_face_handles()) {
            // The adaptor's Voronoi point: the circumcentre of the face's
            // vertices 0, 1, 2, in that order.
            const CgalPoint c = Kernel().construct_circumcenter_2_object()(f->vertex(0)->point(), f->vertex(1)->point(),
                                                                           f->vertex(2)->point());
            fCircumcentre[f->info()] = c;
            for (int i = 0; i < 3; ++i) {
                const Face g = f->neighbor(i);
                // Each edge between two finite faces once.
                if (t.is_infinite(g) || g->info() < f->info()) continue;
                if (EdgeOnOneCircle(f, i)) {
                    fDegenerate[f->info()] |= 1 << i;
                    fDegenerate[g->info()] |= 1 << t.mirror_index(f, i);
                    anyDegenerate = true;
                }
            }
        }
        std::vector<std::uint32_t> representative(faces);
        std::iota(representative.begin(), representative.end(), 0);
        if (anyDegenerate) representative = Representatives();
        for (Face f : t.finite_face_handles()) {
            const CgalPoint& c = fCircumcentre[representative[f->info()]];
            fCorner[f->info()] = {std::clamp(c.x(), bounds.left, bounds.right),
                                  std::clamp(c.y(), bounds.top, bounds.bottom)};
        }
    }

    // The cell of v, as the adaptor's face of v circulates its boundary.
    void AppendCell(Vertex v, CellList& cells) const {
        const Halfedge start = FirstHalfedge(v);
        Halfedge h = start;
        do {
            if (!fT.is_infinite(h.face)) cells.corners.push_back(fCorner[h.face->info()]);
            h = Next(h);
        } while (!(h == start));
        cells.starts.push_back(static_cast<std::uint32_t>(cells.corners.size()));
    }

private:
    // The adaptor's edge rejector: an edge between two finite faces whose
    // four vertices lie on one circle has a Voronoi edge of length zero.
    bool EdgeOnOneCircle(Face f, int i) const {
        const Vertex mirror = fT.mirror_vertex(f, i);
        return fT.geom_traits().side_of_oriented_circle_2_object()(f->vertex(Ccw(i))->point(),
                                                                   f->vertex(Cw(i))->point(), f->vertex(i)->point(),
                                                                   mirror->point()) == CGAL::ON_ORIENTED_BOUNDARY;
    }

    bool Rejected(Face f, int i) const { return !fT.is_infinite(f) && (fDegenerate[f->info()] >> i & 1); }
    bool InfiniteEdge(Face f, int i) const {
        return fT.is_infinite(f->vertex(Ccw(i))) || fT.is_infinite(f->vertex(Cw(i)));
    }

    // Faces joined by rejected edges share one Voronoi vertex: the adaptor
    // takes the circumcentre of the face at the lowest address among those
    // with an edge that is not rejected.
    std::vector<std::uint32_t> Representatives() const {
        const std::size_t faces = fCircumcentre.size();
        std::vector<std::uint32_t> parent(faces);
        std::iota(parent.begin(), parent.end(), 0);
        auto find = [&](std::uint32_t x) {
            while (parent[x] != x) x = parent[x] = parent[parent[x]];
            return x;
        };
        std::vector<Face> handle(faces);
        for (Face f : fT.finite_face_handles()) {
            handle[f->info()] = f;
            for (int i = 0; i < 3; ++i) {
                if (fDegenerate[f->info()] >> i & 1) parent[find(f->info())] = find(f->neighbor(i)->info());
            }
        }
        std::vector<std::uint32_t> best(faces, UINT32_MAX);
        for (Face f : fT.finite_face_handles()) {
            if (fDegenerate[f->info()] == 7) continue;  // every edge rejected
            const std::uint32_t root = find(f->info());
            if (best[root] == UINT32_MAX || &*f < &*handle[best[root]]) best[root] = f->info();
        }
        std::vector<std::uint32_t> representative(faces);
        for (Face f : fT.finite_face_handles()) {
            const std::uint32_t b = best[find(f->info())];
            representative[f->info()] = b == UINT32_MAX ? f->info() : b;
        }
        return representative;
    }

    // The adaptor's Face::halfedge(): from the vertex's incident-edge
    // circulator, the first edge neither rejected nor infinite, seen from
    // the other side.
    Halfedge FirstHalfedge(Vertex v) const {
        Face f = v->face();
        int i = Ccw(f->index(v));
        while (Rejected(f, i) || InfiniteEdge(f, i)) {
            f = f->neighbor(Ccw(f->index(v)));
            i = Ccw(f->index(v));
        }
        return {f->neighbor(i), fT.mirror_index(f, i)};
    }

    // Halfedge::next(): turn about the cell's site past rejected edges, and
    // past infinite edges.
    Halfedge Next(Halfedge h) const {
        do {
            do {
                const int cwi = Cw(h.index);
                const Face next = h.face->neighbor(cwi);
                h.index = fT.mirror_index(h.face, cwi);
                h.face = next;
            } while (Rejected(h.face, h.index));
        } while (InfiniteEdge(h.face, h.index));
        return h;
    }

    const Triangulation& fT;
    Rect2 fBounds;
    std::vector<CgalPoint> fCircumcentre;
    std::vector<Point2> fCorner;
    std::vector<std::uint8_t> fDegenerate;  // bit i: edge i of the face is rejected
};

}  // namespace

void AppendCells(const Triangulation& triangulation, const Rect2& bounds, CellList& cells) {
    if (triangulation.dimension() < 2) return;
    const CellWalker walker(triangulation, bounds);
    cells.starts.reserve(cells.starts.size() + triangulation.number_of_vertices());
    cells.corners.reserve(cells.corners.size() + 6 * triangulation.number_of_vertices());
    for (Vertex v : triangulation.finite_vertex_handles()) walker.AppendCell(v, cells);
}

}  // namespace geometry::cgal
