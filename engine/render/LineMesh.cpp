/*
 * Turns a polyline into coloured, textured triangles appended to a Mesh2D. Build cleans the
 * points, measures the distance along the line to each one, then has LineBuilder add a strip for
 * each segment, a joint at each corner and, on open lines, the two round caps. Width, colour and
 * texture u all come from that distance, which is how separately built pieces agree where they
 * meet.
 */
#include "engine/render/LineMesh.h"

#include <cmath>
#include <vector>

namespace Engine {

namespace {

// A quarter turn anticlockwise with y up, so the result points to the left of the direction of
// travel.
Vector2 Perpendicular(Vector2 t)
{
    return {-t.y, t.x};
}

// Positive when b turns left from a, negative when it turns right.
float Cross(Vector2 a, Vector2 b)
{
    return a.x * b.y - a.y * b.x;
}

// Holds references to the style and mesh, so both must outlive it. The length must be above zero
// because distances are divided by it; Build checks this before making one.
class LineBuilder {
public:
    LineBuilder(const LineStyle& style, Mesh2D& out, float length) : style(style), out(out), length(length) {}

    float HalfWidthAt(float distance) const
    {
        // Halved because the line extends this far to each side of its centre.
        return 0.5f * Mathf::LerpUnclamped(style.startWidth, style.endWidth, distance / length);
    }
    Color ColorAt(float distance) const { return style.colors.Evaluate(distance / length); }
    // Texture u before wrapping into a tile.
    float RawU(float distance) const
    {
        if (!style.textured) {
            return 0;
        }
        return style.textureMode == LineTextureMode::Tile ? distance * style.tilesPerUnit : distance / length;
    }
    float WrappedU(float distance) const
    {
        float u = RawU(distance);
        if (style.textureMode != LineTextureMode::Tile) {
            return Mathf::Clamp01(u);
        }
        // Keeps only the part within the tile: 2.4 becomes 0.4, and a whole number becomes 0.
        return Mathf::Clamp01(u - std::floor(u));
    }

    void Segment(Vector2 from, Vector2 to, float d0, float d1)
    {
        Vector2 t = (to - from).Normalized();
        Vector2 n = Perpendicular(t);
        std::vector<float> cuts{d0};
        if (style.textured && style.textureMode == LineTextureMode::Tile && style.tilesPerUnit > 0) {
            float u0 = RawU(d0);
            float u1 = RawU(d1);
            // Cuts the segment wherever u reaches a whole number, so that no quad spans two tiles.
            // With 2 tiles a unit, a segment from 0.3 to 1.2 has u from 0.6 to 2.4 and is cut at
            // 0.5 and 1.0.
            for (float k = std::floor(u0) + 1; k < u1; k += 1) {
                cuts.push_back(k / style.tilesPerUnit);
            }
        }
        cuts.push_back(d1);
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            float a = cuts[i];
            float b = cuts[i + 1];
            // A cut can round onto an end of the segment; the empty piece is dropped.
            if (b - a <= 0) {
                continue;
            }
            float ua = RawU(a);
            float ub = RawU(b);
            if (style.textureMode == LineTextureMode::Tile) {
                // The tile is taken from the middle of the piece, since its ends may lie exactly
                // on a boundary. A piece with u from 1 to 2 has its middle at 1.5, so base is 1
                // and u runs from 0 to 1.
                float base = std::floor(0.5f * (ua + ub));
                ua = Mathf::Clamp01(ua - base);
                ub = Mathf::Clamp01(ub - base);
            }
            Vector2 pa = from + t * (a - d0);
            Vector2 pb = from + t * (b - d0);
            float ha = HalfWidthAt(a);
            float hb = HalfWidthAt(b);
            Color ca = ColorAt(a);
            Color cb = ColorAt(b);
            // Pieces share no vertices: at a tile boundary one piece ends at u 1 and the next
            // starts at u 0 in the same place. The left edge has v 0 and the right edge v 1.
            int i0 = out.Add({pa + n * ha, ca, {ua, 0}});
            int i1 = out.Add({pa - n * ha, ca, {ua, 1}});
            int i2 = out.Add({pb - n * hb, cb, {ub, 1}});
            int i3 = out.Add({pb + n * hb, cb, {ub, 0}});
            out.Quad(i0, i1, i2, i3);
        }
    }

    // A fan around `center` from angle a0 sweeping `sweep` radians in `pieces` steps.
    void Fan(Vector2 center, float radius, float a0, float sweep, int pieces, float distance)
    {
        // The whole fan lies at one distance along the line, so it has a single colour and u.
        Color c = ColorAt(distance);
        float u = WrappedU(distance);
        int mid = out.Add({center, c, {u, 0.5f}});
        int prev = -1;
        // Makes pieces + 1 rim points for that many triangles, so pieces must be at least 1; both
        // callers pass 2 or more.
        for (int k = 0; k <= pieces; ++k) {
            float a = a0 + sweep * static_cast<float>(k) / static_cast<float>(pieces);
            Vector2 p = center + Vector2{std::cos(a), std::sin(a)} * radius;
            int idx = out.Add({p, c, {u, std::sin(a) > 0 ? 0.0f : 1.0f}});
            if (prev >= 0) {
                out.Triangle(mid, prev, idx);
            }
            prev = idx;
        }
    }

    void Joint(Vector2 p, Vector2 tIn, Vector2 tOut, float distance)
    {
        float cross = Cross(tIn, tOut);
        float dot = Vector2::Dot(tIn, tOut);
        if (std::fabs(cross) < 1e-6f && dot > 0) {
            return; // straight on
        }
        float hw = HalfWidthAt(distance);
        // A left turn opens its gap on the right, hence -1; the inner side needs no filling
        // because the two strips overlap there.
        float side = cross > 0 ? -1.0f : 1.0f; // the outer side of the turn
        Vector2 nIn = Perpendicular(tIn) * side;
        Vector2 nOut = Perpendicular(tOut) * side;
        Vector2 oIn = p + nIn * hw;
        Vector2 oOut = p + nOut * hw;
        if (style.cornerVertices > 0) {
            float a0 = std::atan2(nIn.y, nIn.x);
            float sweep = std::atan2(Cross(nIn, nOut), Vector2::Dot(nIn, nOut));
            if (std::fabs(cross) < 1e-6f) {
                sweep = Mathf::Pi * (side > 0 ? 1.0f : -1.0f); // a U-turn: half a circle
            }
            // One more step than cornerVertices, which puts that many points between the two strip
            // edges.
            Fan(p, hw, a0, sweep, style.cornerVertices + 1, distance);
            return;
        }
        Color c = ColorAt(distance);
        float u = WrappedU(distance);
        int ic = out.Add({p, c, {u, 0.5f}});
        int ia = out.Add({oIn, c, {u, side > 0 ? 0.0f : 1.0f}});
        int ib = out.Add({oOut, c, {u, side > 0 ? 0.0f : 1.0f}});
        // Bevels the corner first; the mitre tip below only extends this triangle outwards.
        out.Triangle(ic, ia, ib);
        Vector2 miter = (nIn + nOut).Normalized();
        float cosHalf = Vector2::Dot(miter, nIn);
        // The tip lies hw / cosHalf from the corner: about 1.41 half widths for a right-angle
        // turn. Sharper turns that would reach four or more keep the plain bevel.
        if (cosHalf > 0.25f) { // mitre no longer than four half widths
            int tip = out.Add({p + miter * (hw / cosHalf), c, {u, side > 0 ? 0.0f : 1.0f}});
            out.Triangle(ia, tip, ib);
        }
    }

private:
    const LineStyle& style;
    Mesh2D& out;
    float length;
};

std::vector<Vector2> Distinct(std::span<const Vector2> points, bool loop)
{
    std::vector<Vector2> pts;
    pts.reserve(points.size());
    for (Vector2 p : points) {
        if (!p.IsFinite()) {
            continue;
        }
        // Points within a millionth of a unit of the last one kept are dropped, as they give a
        // segment no usable direction. Only neighbours are compared, so a line may still cross or
        // revisit an earlier point.
        if (pts.empty() || (p - pts.back()).SqrMagnitude() > 1e-12f) {
            pts.push_back(p);
        }
    }
    // A loop given as A, B, C, A becomes A, B, C, because Build adds the closing segment itself.
    if (loop && pts.size() > 2 && (pts.front() - pts.back()).SqrMagnitude() <= 1e-12f) {
        pts.pop_back();
    }
    return pts;
}

} // namespace

float LineMesh::Length(std::span<const Vector2> points, bool loop)
{
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        total += Vector2::Distance(points[i - 1], points[i]);
    }
    // Two points have no separate closing side, so they are measured as an open line.
    if (loop && points.size() > 2) {
        total += Vector2::Distance(points.back(), points.front());
    }
    return total;
}

void LineMesh::Build(std::span<const Vector2> points, const LineStyle& style, Mesh2D& out)
{
    std::vector<Vector2> pts = Distinct(points, style.loop);
    const size_t n = pts.size();
    if (n < 2) {
        return;
    }
    // A loop left with two distinct points is drawn as an open line, caps included.
    const bool loop = style.loop && n > 2;
    const size_t segments = loop ? n : n - 1;
    // Entry s is the distance to the start of segment s, and the last entry is the total. A unit
    // square gives 0, 1, 2, 3, 4 as a loop and 0, 1, 2, 3 when open.
    std::vector<float> distance(segments + 1, 0.0f);
    for (size_t s = 0; s < segments; ++s) {
        distance[s + 1] = distance[s] + Vector2::Distance(pts[s], pts[(s + 1) % n]);
    }
    const float length = distance[segments];
    // Written this way round so that a NaN length is rejected too.
    if (!(length > 0)) {
        return;
    }
    LineBuilder builder(style, out, length);
    auto dir = [&](size_t s) { return (pts[(s + 1) % n] - pts[s]).Normalized(); };

    for (size_t s = 0; s < segments; ++s) {
        builder.Segment(pts[s], pts[(s + 1) % n], distance[s], distance[s + 1]);
    }
    // A loop has a joint at each point, with point 0 joining the last segment to the first. An
    // open line has them only at its inner points.
    for (size_t j = loop ? 0 : 1; j < (loop ? n : n - 1); ++j) {
        size_t in = j == 0 ? segments - 1 : j - 1;
        builder.Joint(pts[j], dir(in), dir(j), distance[j]);
    }
    if (!loop && style.capVertices > 0) {
        Vector2 t0 = dir(0);
        Vector2 n0 = Perpendicular(t0);
        builder.Fan(pts[0], builder.HalfWidthAt(0), std::atan2(n0.y, n0.x), Mathf::Pi, style.capVertices + 1, 0);
        Vector2 t1 = dir(segments - 1);
        // Both caps sweep half a turn anticlockwise, so this one starts from the right edge to
        // bulge forwards, while the first starts from the left edge to bulge backwards.
        Vector2 n1 = -Perpendicular(t1);
        builder.Fan(pts[n - 1], builder.HalfWidthAt(length), std::atan2(n1.y, n1.x), Mathf::Pi, style.capVertices + 1,
                    length);
    }
}

} // namespace Engine
