// SPDX-License-Identifier: MIT

#include "engine/render/TerrainPolygonRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace bn {

// Turns a polygon into cached world-space triangles and submits them to the backend. Drawing first
// compares the inputs with a stored key. On a change, the points are moved to world space, put in
// counter-clockwise order and triangulated, and then the fill and edge vertex lists are built from
// them. Each draw projects those lists through the camera into one shared buffer, so camera motion
// or a new tint needs no rebuild. The edge strips rely on the counter-clockwise order to know
// which side is outside.
BN_REGISTER(TerrainPolygonRenderer) {
    c.field("points", &TerrainPolygonRenderer::points);
    c.field("fillSprite", &TerrainPolygonRenderer::fillSprite);
    c.field("edgeSprite", &TerrainPolygonRenderer::edgeSprite);
    c.field("edgeThickness", &TerrainPolygonRenderer::edgeThickness);
    c.field("color", &TerrainPolygonRenderer::color);
    c.field("sortingLayer", &TerrainPolygonRenderer::sortingLayer);
    c.field("sortingOrder", &TerrainPolygonRenderer::sortingOrder);
}

namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn with y up. For (0,0), (1,0),
// (0,1) it is 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for a counter-clockwise ring; the modulo closes the ring from the last
// point to the first. No points give 0.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// True when `p` lies inside or on triangle a, b, c (counter-clockwise).
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float eps) {
    // The negative tolerance also counts points on an edge, or a hair outside it, as inside, so an
    // ear that touches another vertex is not cut.
    return cross(a, b, p) >= -eps && cross(b, c, p) >= -eps && cross(c, a, p) >= -eps;
}

}  // namespace

// Cuts off one ear at a time: a convex corner whose triangle holds no other ring vertex. Indices
// in `out` refer to the order of `pts`, even when the ring walks it backwards.
bool triangulatePolygon(const std::vector<Vec2>& pts, std::vector<int>& out) {
    out.clear();
    const int n = static_cast<int>(pts.size());
    if (n < 3) return false;
    const float area = signedArea(pts);
    if (std::fabs(area) < 1e-9f) return false;
    // Working ring of indices, counter-clockwise.
    thread_local std::vector<int> ring;
    // The ring keeps its capacity between calls on a thread; each entry is rewritten here, so
    // nothing carries over.
    ring.resize(static_cast<std::size_t>(n));
    // Clockwise input is walked backwards: 4 points give 3, 2, 1, 0.
    for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = area > 0 ? i : n - 1 - i;
    // Tolerances scaled to the polygon's size.
    float extent = 0;
    for (auto& p : pts) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    // Cross products grow with the square of the coordinates, so the tolerance does too: a largest
    // coordinate of 100 gives 0.01. It never drops below 1e-6.
    const float eps = 1e-6f * std::max(1.f, extent * extent);
    std::size_t guard = 0;
    // A successful pass removes exactly one ring entry and then restarts the scan, because erasing
    // shifts the positions.
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m; ++i) {
            const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            const Vec2 a = pts[static_cast<std::size_t>(ia)], b = pts[static_cast<std::size_t>(ib)],
                       c = pts[static_cast<std::size_t>(ic)];
            const float turn = cross(a, b, c);
            if (std::fabs(turn) <= eps) {
                // Collinear (or repeated) point: drop it, it adds no area.
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0) continue;  // reflex
            bool empty = true;
            for (std::size_t k = 0; k < m && empty; ++k) {
                const int ik = ring[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                const Vec2 p = pts[static_cast<std::size_t>(ik)];
                // A repeated point at a corner's position has another index but would lie on the
                // triangle and block a valid ear.
                if (p == a || p == b || p == c) continue;
                if (inTriangle(p, a, b, c, eps)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // Triangles cut before the failure are thrown away, so callers never see a partly filled
        // polygon.
        if (!clipped || ++guard > static_cast<std::size_t>(4 * n)) {
            out.clear();
            return false;  // self-intersecting: no ear left
        }
    }
    const Vec2 a = pts[static_cast<std::size_t>(ring[0])], b = pts[static_cast<std::size_t>(ring[1])],
               c = pts[static_cast<std::size_t>(ring[2])];
    // The last three points may be collinear within the tolerance: they then add nothing and the
    // earlier triangles stand. A clockwise remainder rejects the whole polygon.
    if (cross(a, b, c) > eps) out.insert(out.end(), {ring[0], ring[1], ring[2]});
    else if (cross(a, b, c) < -eps) {
        out.clear();
        return false;
    }
    return !out.empty();
}

void TerrainPolygonRenderer::onEnable() { RenderSystem::get().addWorld(this); }
void TerrainPolygonRenderer::onDisable() {
    if (auto* rs = RenderSystem::find()) rs->removeWorld(this);
}

int TerrainPolygonRenderer::drawSortingLayer() const {
    return cachedLayerIndex(sortingLayer, layerIndex_, layerName_, layerGen_);
}

// The indices refer to world_, which runs opposite to `points` if the transformed polygon was
// clockwise.
const std::vector<int>& TerrainPolygonRenderer::triangles() {
    rebuildIfNeeded();
    return tris_;
}

void TerrainPolygonRenderer::rebuildIfNeeded() {
    const Transform* t = transform();
    const Vec3 pos = t->position(), sc = t->lossyScale();
    const float rot = t->rotationZ();
    // Sprites are compared by pointer and numbers exactly. The colour is left out because emit
    // applies it on each draw.
    if (built_ && keyPoints_ == points && keyFill_ == fillSprite.get() && keyEdge_ == edgeSprite.get() &&
        keyThickness_ == edgeThickness && keyPos_ == pos && keyScale_ == sc && keyRot_ == rot)
        return;
    // The key is stored before building, so a polygon that fails is not triangulated again until
    // an input changes.
    built_ = true;
    keyPoints_ = points;
    keyFill_ = fillSprite.get();
    keyEdge_ = edgeSprite.get();
    keyThickness_ = edgeThickness;
    keyPos_ = pos;
    keyScale_ = sc;
    keyRot_ = rot;
    rebuild();
}

void TerrainPolygonRenderer::rebuild() {
    world_.clear();
    tris_.clear();
    fill_.clear();
    edge_.clear();
    for (auto& p : points) world_.push_back(transform()->transformPoint({p.x, p.y, 0}));
    // Winding is tested after the transform because a mirroring scale reverses it.
    if (signedArea(world_) < 0) std::reverse(world_.begin(), world_.end());
    if (!triangulatePolygon(world_, tris_)) {
        if (!warned_ && !points.empty())
            Log::warn("TerrainPolygonRenderer on {}: the points are not a simple polygon; nothing is drawn",
                      gameObject() ? gameObject()->path() : "?");
        warned_ = true;
        return;
    }
    buildFill(fillSprite.get());
    buildEdges(edgeSprite.get());
    // emit fills out_ with one list at a time, so room for the larger one is enough.
    out_.reserve(std::max(fill_.size(), edge_.size()));
}

void TerrainPolygonRenderer::buildFill(const Sprite* s) {
    if (!s || !s->texture || s->rect.w <= 0 || s->rect.h <= 0) {
        for (int i : tris_) fill_.push_back({world_[static_cast<std::size_t>(i)], 0, 0});
        return;
    }
    const Vec2 cell = s->size();
    const float tw = static_cast<float>(s->texture->width), th = static_cast<float>(s->texture->height);
    // Each triangle clipped against the cells of a world-space grid of the sprite's size; each
    // piece maps to the whole frame (a sub-rectangle of a sheet cannot wrap on its own).
    Vec2 poly[16], tmp[16];
    for (std::size_t t = 0; t + 2 < tris_.size(); t += 3) {
        const Vec2 a = world_[static_cast<std::size_t>(tris_[t])], b = world_[static_cast<std::size_t>(tris_[t + 1])],
                   c = world_[static_cast<std::size_t>(tris_[t + 2])];
        // Cells are counted from the world origin, and floor keeps negative positions right: with
        // cells 1 wide, x from -0.5 to 1.2 covers columns -1, 0 and 1.
        const int cx0 = static_cast<int>(std::floor(std::min({a.x, b.x, c.x}) / cell.x));
        const int cx1 = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}) / cell.x));
        const int cy0 = static_cast<int>(std::floor(std::min({a.y, b.y, c.y}) / cell.y));
        const int cy1 = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}) / cell.y));
        for (int cy = cy0; cy < cy1; ++cy)
            for (int cx = cx0; cx < cx1; ++cx) {
                const float left = static_cast<float>(cx) * cell.x, right = left + cell.x;
                const float bottom = static_cast<float>(cy) * cell.y, top = bottom + cell.y;
                int n = 3;
                poly[0] = a;
                poly[1] = b;
                poly[2] = c;
                // Sutherland-Hodgman against the four sides: inside when side(p) >= 0.
                auto clip = [&](auto side, auto cut) {
                    // Cutting a convex shape by one side adds at most one corner, so a triangle
                    // reaches at most 7 after four sides, within the 16 slots.
                    int m = 0;
                    for (int i = 0; i < n; ++i) {
                        const Vec2 p = poly[i], q = poly[(i + 1) % n];
                        const float sp = side(p), sq = side(q);
                        if (sp >= 0) tmp[m++] = p;
                        // The edge crosses the side at this fraction of the way from p: distances
                        // 1 and -3 give 0.25. The signs differ here, so the divisor is not zero.
                        if ((sp >= 0) != (sq >= 0)) tmp[m++] = cut(p, q, sp / (sp - sq));
                    }
                    n = m;
                    std::copy(tmp, tmp + m, poly);
                };
                auto lerp = [](Vec2 p, Vec2 q, float f) { return p + (q - p) * f; };
                clip([&](Vec2 p) { return p.x - left; }, lerp);
                if (n >= 3) clip([&](Vec2 p) { return right - p.x; }, lerp);
                if (n >= 3) clip([&](Vec2 p) { return p.y - bottom; }, lerp);
                if (n >= 3) clip([&](Vec2 p) { return top - p.y; }, lerp);
                if (n < 3) continue;
                auto vert = [&](Vec2 p) {
                    // Clamping keeps rounding at a cell border from sampling outside the frame,
                    // where a sheet may hold another image.
                    const float fu = std::clamp((p.x - left) / cell.x, 0.f, 1.f);
                    // Measured from the top because image rows run downwards while world y runs
                    // up.
                    const float fv = std::clamp((top - p.y) / cell.y, 0.f, 1.f);
                    return WorldVertex{p, (s->rect.x + fu * s->rect.w) / tw, (s->rect.y + fv * s->rect.h) / th};
                };
                // A clipped piece is convex, so a fan from its first corner covers it; slivers
                // with almost no area are skipped.
                for (int i = 1; i + 1 < n; ++i) {
                    if (std::fabs(cross(poly[0], poly[i], poly[i + 1])) < 1e-9f) continue;
                    fill_.push_back(vert(poly[0]));
                    fill_.push_back(vert(poly[i]));
                    fill_.push_back(vert(poly[i + 1]));
                }
            }
    }
}

void TerrainPolygonRenderer::buildEdges(const Sprite* s) {
    if (!s || !s->texture || s->rect.w <= 0 || s->rect.h <= 0 || edgeThickness <= 0) return;
    const float tw = static_cast<float>(s->texture->width), th = static_cast<float>(s->texture->height);
    const Vec2 size = s->size();
    // One repeat keeps the frame's aspect at the strip's thickness.
    const float seg = size.x * edgeThickness / size.y;
    const float u0 = s->rect.x / tw, du = s->rect.w / tw;
    const float v0 = s->rect.y / th, v1 = (s->rect.y + s->rect.h) / th;
    const std::size_t n = world_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = world_[i], b = world_[(i + 1) % n];
        const Vec2 d = b - a;
        const float len = d.length();
        if (len < 1e-6f) continue;
        const Vec2 dir = d / len;
        const Vec2 outward{dir.y, -dir.x};  // counter-clockwise ring: the outside is to the right
        // outward.y is the cosine of the edge's slope, so walls, undersides and slopes steeper
        // than about 72 degrees get no strip.
        if (outward.y <= 0.3f) continue;
        const Vec2 down = outward * -edgeThickness;
        // The small allowance stops rounding from adding a sliver: length 3.00001 with seg 1 gives
        // 3 pieces, while 2.5 also gives 3, the last one half as long.
        const int pieces = std::max(1, static_cast<int>(std::ceil(len / seg - 1e-4f)));
        for (int k = 0; k < pieces; ++k) {
            const float t0 = static_cast<float>(k) * seg, t1 = std::min(len, t0 + seg);
            // A shortened last piece takes only the matching part of the frame, so the image is
            // cut rather than squeezed.
            const float u1 = u0 + du * (t1 - t0) / seg;
            const Vec2 p0 = a + dir * t0, p1 = a + dir * t1;
            const WorldVertex tl{p0, u0, v0}, tr{p1, u1, v0}, br{p1 + down, u1, v1}, bl{p0 + down, u0, v1};
            edge_.insert(edge_.end(), {tl, tr, br, tl, br, bl});
        }
    }
}

void TerrainPolygonRenderer::emit(RenderBackend& b, const Camera& cam, const Texture* tex,
                                  const std::vector<WorldVertex>& verts) {
    if (verts.empty()) return;
    out_.resize(verts.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const Vec2 p = cam.worldToTarget(verts[i].p);
        out_[i] = RenderVertex{p.x, p.y, verts[i].u, verts[i].v, color};
    }
    b.drawTriangles(tex, out_.data(), static_cast<int>(out_.size()));
}

void TerrainPolygonRenderer::drawWorld(RenderBackend& b, const Camera& cam) {
    if (color.a <= 0) return;
    rebuildIfNeeded();
    const Sprite* f = fillSprite.get();
    // An empty frame rectangle passes no texture, matching the zero texture coordinates buildFill
    // wrote for that case. The fill goes first so the edge strips cover it.
    emit(b, cam, f && f->rect.w > 0 && f->rect.h > 0 ? f->texture : nullptr, fill_);
    if (const Sprite* e = edgeSprite.get()) emit(b, cam, e->texture, edge_);
}

}  // namespace bn
