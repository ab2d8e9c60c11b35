/*
 * Tests whether an outline can serve as one Box2D polygon, and splits an outline into
 * counter-clockwise triangles. Both rest on the sign of a cross product, which tells the side of a
 * line a point lies on. The polygon test goes from cheap checks to spacing and area; the splitter
 * cleans the outline, makes it counter-clockwise and then cuts ears from a list of indices.
 * Nothing is kept between calls.
 */
#include "engine/physics/detail/PolygonShapes.h"

#include <cmath>

namespace Engine::Detail {

namespace {
// Positive when o, a, b turn left, negative when they turn right, zero when they lie on a line.
// (0,0), (1,0), (0,1) gives 1*1 - 0*0 = 1, twice the triangle's area.
float Cross(Vector2 o, Vector2 a, Vector2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c)
{
    // Counter-clockwise triangle; points on an edge count as inside (they block the ear).
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
} // namespace

// Shoelace sum over the edges, the last one wrapping to the first point. The unit square,
// counter-clockwise from the origin, gives 0 + 1 + 1 + 0 = 2. An empty list gives 0.
float SignedDoubleArea(const std::vector<Vector2>& points)
{
    float area = 0;
    for (size_t i = 0, n = points.size(); i < n; ++i) {
        Vector2 a = points[i];
        Vector2 b = points[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

std::vector<Vector2> CleanOutline(const std::vector<Vector2>& points)
{
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (Vector2 p : points) {
        // Measured from the last point kept, not the last one read, so a run of tiny steps still
        // advances: x = 0, 0.002, 0.004, 0.006 keeps 0 and 0.006.
        if (out.empty() || Vector2::Distance(out.back(), p) >= MinVertexDistance) {
            out.push_back(p);
        }
    }
    // A loop, since removing the last point can bring another one close to the first to the end.
    while (out.size() > 1 && Vector2::Distance(out.front(), out.back()) < MinVertexDistance) {
        out.pop_back();
    }
    return out;
}

bool IsConvex(const std::vector<Vector2>& points)
{
    size_t n = points.size();
    if (n < 3) {
        return false;
    }
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = Cross(points[i], points[(i + 1) % n], points[(i + 2) % n]);
        // A nearly straight corner has no say in the direction. If all corners are straight, sign
        // stays 0 and the outline is refused below.
        if (std::fabs(c) < 1e-9f) {
            continue;
        }
        int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    return sign != 0;
}

bool IsBox2DPolygon(const std::vector<Vector2>& points)
{
    size_t n = points.size();
    if (n < 3 || n > 8 || !IsConvex(points)) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!points[i].IsFinite()) {
            return false;
        }
        // Compares all pairs, not just neighbours.
        for (size_t j = i + 1; j < n; ++j) {
            if (Vector2::Distance(points[i], points[j]) < MinVertexDistance) {
                return false;
            }
        }
    }
    return std::fabs(SignedDoubleArea(points)) * 0.5f >= MinPolygonArea;
}

std::vector<std::array<Vector2, 3>> Triangulate(const std::vector<Vector2>& input)
{
    std::vector<Vector2> poly = CleanOutline(input);
    std::vector<std::array<Vector2, 3>> triangles;
    if (poly.size() < 3) {
        return triangles;
    }
    // The ear tests below take a positive turn as convex, which holds only for counter-clockwise
    // order.
    if (SignedDoubleArea(poly) < 0) {
        std::vector<Vector2> reversed(poly.rbegin(), poly.rend());
        poly.swap(reversed);
    }
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) {
        idx[i] = i;
    }
    size_t guard = 0;
    // Each pass removes one index or ends the loop, so n points need at most n - 3 passes.
    while (idx.size() > 3 && guard < 4 * poly.size() * poly.size()) {
        ++guard;
        bool clipped = false;
        size_t n = idx.size();
        for (size_t i = 0; i < n; ++i) {
            Vector2 a = poly[idx[(i + n - 1) % n]];
            Vector2 b = poly[idx[i]];
            Vector2 c = poly[idx[(i + 1) % n]];
            float turn = Cross(a, b, c);
            if (turn < 0) {
                continue; // reflex corner
            }
            if (turn == 0) {
                // A straight corner adds nothing: drop the middle point.
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                size_t k = idx[j];
                if (k == idx[(i + n - 1) % n] || k == idx[i] || k == idx[(i + 1) % n]) {
                    continue;
                }
                if (InTriangle(poly[k], a, b, c)) {
                    empty = false;
                }
            }
            if (!empty) {
                continue;
            }
            triangles.push_back({a, b, c});
            // Only the tip b goes; a and c become neighbours. The scan then starts over because n
            // and the positions are out of date.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            break; // self-crossing outline: keep what was clipped
        }
    }
    if (idx.size() == 3) {
        Vector2 a = poly[idx[0]], b = poly[idx[1]], c = poly[idx[2]];
        if (Cross(a, b, c) > 0) {
            triangles.push_back({a, b, c});
        }
    }
    return triangles;
}

} // namespace Engine::Detail
