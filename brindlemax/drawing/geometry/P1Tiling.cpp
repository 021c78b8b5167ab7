#include "brindlemax/drawing/geometry/P1Tiling.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "brindlemax/drawing/geometry/InputLimits.h"
#include "brindlemax/drawing/geometry/PlanePrimitives.h"
#include "brindlemax/drawing/geometry/PointKey.h"
#include "brindlemax/drawing/geometry/PolygonOverlap.h"

namespace geometry {

namespace {

enum class Kind : std::int16_t { kPentagon = 0, kStar = 1, kBoat = 2, kRhombus = 3 };
enum class Variant { kPentagonCentred, kStarCentred };

struct Tile {
    Point2 centre;
    PointList vertices;
    double rotation = 0;  // the angle with which a growth step placed the tile
    Kind kind = Kind::kPentagon;
};

// An angle of a full turn or more loses one turn.
double Wrapped(double degrees) { return degrees >= 359.99999999 ? degrees - 360 : degrees; }

Point2 Offset(Point2 p, double length, double degrees) {
    const double a = DegreesToRadians(degrees);
    return {p.x + length * std::cos(a), p.y + length * std::sin(a)};
}

PointList MakeOutline(Kind kind, Point2 c, double e) {
    switch (kind) {
    case Kind::kPentagon: return MakeRegularPolygon(c, e, 5);
    case Kind::kStar: return MakePentagram(c, e);
    case Kind::kBoat: {
        const PointList s = MakePentagram(c, e);
        return {s[0], s[1], s[2], s[3], s[4], s[5], s[9]};
    }
    case Kind::kRhombus: break;
    }
    return MakeRhomb(c, e, 36, true);
}

void CheckInputs(const Rect2& bounds, double edge) {
    CheckTileEdge(edge);
    CheckBounds(bounds);
    const std::size_t estimate = EstimateP1TileCount(bounds, edge);
    if (estimate > kMaxTiles) {
        throw GeometryInputError("an edge of " + std::to_string(edge) + " points would grow about " +
                                 std::to_string(estimate) + " tiles over these bounds, more than a tiling may hold (" +
                                 std::to_string(kMaxTiles) + "); choose a longer edge");
    }
}

// Growth stopped at the bounds themselves leaves holes along them, where the
// only tiles that could fill a gap belong to a star or boat that does not
// meet the bounds. Growing over a margin of this many edges fills them; the
// tiles in the margin are left out of the result.
constexpr double kGrowthMargin = 6;

Rect2 Widened(const Rect2& r, double by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// One run of the growth over the widened bounds: the queue of tiles still to
// grow, the vertices of every star, boat and rhombus placed so far, and the
// tiles in growth order.
class Grower {
public:
    Grower(const Rect2& bounds, double edge, Variant variant)
        : fBounds(Widened(bounds, kGrowthMargin * edge)),
          fEdge(edge),
          fVariant(variant),
          fCentre(bounds.Center()),
          fLimit(2 * EstimateP1TileCount(bounds, edge) + 1000) {}

    std::vector<Tile> Run() {
        Tile root = Make(fVariant == Variant::kStarCentred ? Kind::kStar : Kind::kPentagon, fCentre);
        if (fVariant == Variant::kStarCentred) {
            SeedStar(root);
        } else {
            SeedPentagon(root);
        }
        fAll.push_back(std::move(root));
        while (!fQueue.empty()) {
            fAll.push_back(std::move(fQueue.front()));
            fQueue.pop_front();
            Grow(fAll.back());
        }
        return std::move(fAll);
    }

private:
    Tile Make(Kind kind, Point2 c) const { return {c, MakeOutline(kind, c, fEdge), 0, kind}; }

    // Built at c, turned by -angle and moved so that its vertex `vertex` lies
    // on `onto`.
    Tile Place(Kind kind, Point2 c, double angle, int vertex, Point2 onto) const {
        Tile t = Make(kind, c);
        RotatePoints(t.vertices, t.centre, -angle);
        t.rotation = angle;
        const Point2 from = t.vertices[vertex];
        TranslatePoints(t.vertices, from, onto);
        t.centre = {t.centre.x + onto.x - from.x, t.centre.y + onto.y - from.y};
        return t;
    }

    bool InBounds(const Tile& t) const { return PolygonMeetsRect(t.vertices, fBounds); }

    bool IsNew(const Tile& t) const {
        if (t.kind == Kind::kPentagon) return true;
        for (Point2 p : t.vertices) {
            if (fPlaced.Contains(p)) return false;
        }
        return true;
    }

    void Record(const Tile& t) {
        for (Point2 p : t.vertices) fPlaced.Insert(p);
    }

    void Push(Tile t) {
        if (fAll.size() + fQueue.size() >= fLimit) {
            throw GeometryInputError("the tiling grew past " + std::to_string(fLimit) + " tiles over these bounds");
        }
        fQueue.push_back(std::move(t));
    }

    // Pushes a new star, boat or rhombus that meets the bounds and records it.
    bool PushIfNew(Tile t) {
        if (!InBounds(t) || !IsNew(t)) return false;
        Record(t);
        Push(std::move(t));
        return true;
    }

    void PushPentagonIfInBounds(Tile t) {
        if (!InBounds(t)) return;
        // The root pentagon is not placed a second time.
        if (fVariant == Variant::kPentagonCentred && PointKeyEqual(t.centre, fCentre)) return;
        Push(std::move(t));
    }

    void SeedPentagon(const Tile& root) {
        if (!InBounds(root)) return;
        for (int i = 0; i < 5; ++i) {
            const Tile helper = Place(Kind::kPentagon, root.centre, 72 * i - 36, 4, root.vertices[i]);
            PushIfNew(Place(Kind::kBoat, root.centre, 72 * i + 144, 2, helper.vertices[1]));
        }
    }

    void SeedStar(const Tile& root) {
        if (!InBounds(root) || !IsNew(root)) return;
        Record(root);
        for (int i = 0; i < 10; ++i) {
            Tile p = Place(Kind::kPentagon, root.centre, Wrapped(36 * i + 108), 1, root.vertices[i]);
            if (!InBounds(p)) continue;
            const Point2 corner = p.vertices[4];
            Push(std::move(p));
            if (i % 2 == 1) PushIfNew(Place(Kind::kBoat, root.centre, Wrapped(36 * i - 72), 5, corner));
        }
    }

    void Grow(const Tile& t) {
        if (t.kind == Kind::kStar) GrowStar(t);
        if (t.kind == Kind::kBoat) GrowBoat(t);
    }

    void GrowStar(const Tile& s) {
        const bool pentagonCentred = fVariant == Variant::kPentagonCentred;
        for (int i = 0; i < 10; ++i) {
            double angle = s.rotation + 108 + 36 * i;
            if (angle >= 359.99999999) angle = std::fmod(std::trunc(angle), 360.0);
            Tile p = Place(Kind::kPentagon, s.centre, angle, 1, s.vertices[i]);
            if (!InBounds(p)) continue;
            const Point2 corner = pentagonCentred ? p.vertices[3] : p.vertices[4];
            Push(std::move(p));
            const bool boat = pentagonCentred ? i % 2 == 1 : (i == 1 || i == 7 || i == 9);
            if (!boat) continue;
            const int vertex = pentagonCentred ? 6 : 5;
            PushIfNew(Place(Kind::kBoat, s.centre, Wrapped(36 * i - 72 + s.rotation), vertex, corner));
        }
    }

    void GrowBoat(const Tile& b) {
        const double t = b.rotation;
        const Point2 c = b.centre;
        for (int k = 0; k < 3; ++k) {
            Tile p = Place(Kind::kPentagon, c, Wrapped(t + 36 * k), 3, b.vertices[k + 1]);
            if (!InBounds(p)) continue;
            const Point2 p0 = p.vertices[0], p1 = p.vertices[1];
            Push(std::move(p));
            if (fVariant == Variant::kPentagonCentred) {
                PushIfNew(Place(Kind::kStar, c, t + 36, 2, Offset(b.vertices[5], fEdge, 108 - t)));
            }
            if (k == 0) {
                Tile h = Place(Kind::kRhombus, c, t + 36, 2, p1);
                if (!InBounds(h)) continue;
                if (IsNew(h)) {
                    const Point2 h0 = h.vertices[0];
                    Record(h);
                    Push(std::move(h));
                    PushIfNew(Place(Kind::kStar, c, t + 72, 2, Offset(h0, fEdge, -(t + 36))));
                } else {
                    ReplaceRhombus(h, c);
                }
            } else if (k == 2) {
                Tile h = Place(Kind::kRhombus, c, t - 36, 0, p0);
                if (!InBounds(h)) continue;
                if (IsNew(h)) {
                    Record(h);
                    Push(std::move(h));
                } else {
                    ReplaceRhombus(h, c);
                }
            }
        }
    }

    // A rhombus that was placed already is replaced by its two pentagons.
    void ReplaceRhombus(const Tile& h, Point2 c) {
        Tile first = Place(Kind::kPentagon, c, h.rotation + 36, 3, h.vertices[3]);
        Tile second = Place(Kind::kPentagon, c, h.rotation, 1, h.vertices[1]);
        PushPentagonIfInBounds(std::move(first));
        PushPentagonIfInBounds(std::move(second));
    }

    Rect2 fBounds;
    double fEdge;
    Variant fVariant;
    Point2 fCentre;
    std::size_t fLimit;
    PointSet fPlaced;
    std::deque<Tile> fQueue;
    std::vector<Tile> fAll;
};

PolygonList Grow(const Rect2& bounds, double edge, Variant variant, PolygonList* stars, PolygonList* pentagons,
                 PolygonList* boats, PolygonList* rhombi) {
    CheckInputs(bounds, edge);
    std::vector<Tile> tiles = Grower(bounds, edge, variant).Run();
    PolygonList* const classes[] = {pentagons, stars, boats, rhombi};  // by kind code
    PolygonList result;
    result.reserve(tiles.size());
    for (Tile& t : tiles) {
        if (&t != &tiles.front() && !PolygonMeetsRect(t.vertices, bounds)) continue;  // in the margin
        if (PolygonList* list = classes[static_cast<int>(t.kind)]) list->push_back(t.vertices);
        result.push_back(std::move(t.vertices));
    }
    return result;
}

}  // namespace

std::size_t EstimateP1TileCount(const Rect2& bounds, double edge) {
    // About 0.66 tiles per squared edge, over the bounds widened by the growth
    // margin and the reach of the tiles that meet it from outside.
    const double reach = 2 * (kGrowthMargin + 3) * edge;
    const double w = bounds.Width() + reach, h = bounds.Height() + reach;
    const double estimate = 0.7 * (w / edge) * (h / edge) + 50;
    return estimate < 1e15 ? static_cast<std::size_t>(estimate) : static_cast<std::size_t>(1e15);
}

PolygonList GrowPentagonCentredTiling(const Rect2& bounds, double edge, PolygonList* stars, PolygonList* pentagons,
                                      PolygonList* boats, PolygonList* rhombi) {
    return Grow(bounds, edge, Variant::kPentagonCentred, stars, pentagons, boats, rhombi);
}

PolygonList GrowStarCentredTiling(const Rect2& bounds, double edge, PolygonList* stars, PolygonList* pentagons,
                                  PolygonList* boats, PolygonList* rhombi) {
    return Grow(bounds, edge, Variant::kStarCentred, stars, pentagons, boats, rhombi);
}

}  // namespace geometry
