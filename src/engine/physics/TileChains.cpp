// SPDX-License-Identifier: MIT

// Merging tile grids into chain loops: every solid piece contributes its boundary edges wound
// counter-clockwise (y-up); an edge met by its reverse (a seam between two solids) cancels; what
// remains is linked into loops and straightened.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/physics/Collider2D.h"

namespace bn {

namespace {
// Lattice points in half-cell units... cells corners are integers; all edges live on the lattice.
struct P {
    long long x, y;
    bool operator<(const P& o) const { return std::tie(x, y) < std::tie(o.x, o.y); }
    bool operator==(const P& o) const = default;
};
struct E {
    P a, b;
    bool operator<(const E& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
};

long long gcdll(long long a, long long b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b) {
        long long t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Adds a directed edge, split into unit lattice steps so that partial overlaps still cancel.
void addEdge(std::map<E, int>& edges, P a, P b) {
    long long dx = b.x - a.x, dy = b.y - a.y;
    long long g = gcdll(dx, dy);
    if (g == 0) return;
    long long sx = dx / g, sy = dy / g;
    for (long long i = 0; i < g; ++i) {
        P p{a.x + sx * i, a.y + sy * i}, q{a.x + sx * (i + 1), a.y + sy * (i + 1)};
        auto rev = edges.find(E{q, p});
        if (rev != edges.end()) {
            if (--rev->second == 0) edges.erase(rev);
        } else {
            ++edges[E{p, q}];
        }
    }
}

void addPolygon(std::map<E, int>& edges, std::vector<P> poly) {
    if (poly.size() < 3) return;
    long long area2 = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const P& a = poly[i];
        const P& b = poly[(i + 1) % poly.size()];
        area2 += a.x * b.y - a.y * b.x;
    }
    if (area2 == 0) return;
    if (area2 < 0) std::reverse(poly.begin(), poly.end());  // solid must be on the left
    for (std::size_t i = 0; i < poly.size(); ++i) addEdge(edges, poly[i], poly[(i + 1) % poly.size()]);
}

// Turn from direction u to v: larger = more to the left (counter-clockwise).
double turn(P u, P v) { return std::atan2(double(u.x * v.y - u.y * v.x), double(u.x * v.x + u.y * v.y)); }
}  // namespace

std::vector<std::vector<Vec2>> buildTileChains(const TileGrid& g, const std::vector<std::vector<Vec2>>& extra) {
    std::map<E, int> edges;
    // Cell (x, y) in y-up lattice terms: with yDown, map row r becomes lattice row (height-1-r).
    auto cellRow = [&](int r) { return g.yDown ? (g.height - 1 - r) : r; };
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c) {
            TileShape s = g.at(c, r);
            if (s == TileShape::Empty) continue;
            long long x0 = c, y0 = cellRow(r), x1 = c + 1, y1 = y0 + 1;
            P bl{x0, y0}, br{x1, y0}, tr{x1, y1}, tl{x0, y1};
            switch (s) {
            case TileShape::Solid: addPolygon(edges, {bl, br, tr, tl}); break;
            case TileShape::SlopeUpRight: addPolygon(edges, {bl, br, tr}); break;
            case TileShape::SlopeUpLeft: addPolygon(edges, {bl, br, tl}); break;
            case TileShape::CeilingDownRight: addPolygon(edges, {tl, br, tr}); break;
            case TileShape::CeilingDownLeft: addPolygon(edges, {tl, bl, tr}); break;
            default: break;
            }
        }
    for (auto& poly : extra) {
        std::vector<P> ps;
        for (Vec2 v : poly) {
            long long x = std::llround(v.x);
            long long y = std::llround(v.y);
            if (g.yDown) y = g.height - y;  // map y grows down from the top edge
            ps.push_back({x, y});
        }
        addPolygon(edges, ps);  // winding fixed after the flip, inside addPolygon
    }

    // Link the remaining edges into loops. At a vertex with several ways out (solids touching at a
    // corner) take the sharpest left turn, which keeps each loop tight around its own solid.
    std::multimap<P, P> out;
    for (auto& [e, n] : edges)
        for (int i = 0; i < n; ++i) out.emplace(e.a, e.b);
    std::vector<std::vector<P>> loops;
    while (!out.empty()) {
        auto first = out.begin();
        P start = first->first, prev = start, cur = first->second;
        out.erase(first);
        std::vector<P> loop{start};
        std::size_t guard = 0;
        while (!(cur == start) && guard++ < 1000000) {
            loop.push_back(cur);
            auto [lo, hi] = out.equal_range(cur);
            if (lo == hi) break;  // open chain (cannot happen for closed polygons)
            auto pick = lo;
            double best = -10;
            P din{cur.x - prev.x, cur.y - prev.y};
            for (auto it = lo; it != hi; ++it) {
                double t = turn(din, P{it->second.x - cur.x, it->second.y - cur.y});
                if (t > best) {
                    best = t;
                    pick = it;
                }
            }
            prev = cur;
            cur = pick->second;
            out.erase(pick);
        }
        // Straighten: drop vertices between collinear edges.
        std::vector<P> clean;
        std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            P a = loop[(i + n - 1) % n], b = loop[i], c = loop[(i + 1) % n];
            long long cr = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            if (cr != 0) clean.push_back(b);
        }
        if (clean.size() >= 3) loops.push_back(std::move(clean));
    }
    // Each loop starts at its lowest vertex (y, then x); loops are ordered the same way.
    for (auto& l : loops) {
        auto lowest = std::min_element(l.begin(), l.end(),
                                       [](const P& a, const P& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
        std::rotate(l.begin(), lowest, l.end());
    }
    std::sort(loops.begin(), loops.end(),
              [](const auto& a, const auto& b) { return std::tie(a[0].y, a[0].x) < std::tie(b[0].y, b[0].x); });

    std::vector<std::vector<Vec2>> result;
    Vec2 base = g.origin;
    if (g.yDown) base.y -= float(g.height) * g.tileHeight;  // origin names the top-left corner
    for (auto& l : loops) {
        std::vector<Vec2> w;
        w.reserve(l.size());
        for (const P& p : l) w.push_back({base.x + float(p.x) * g.tileWidth, base.y + float(p.y) * g.tileHeight});
        result.push_back(std::move(w));
    }
    return result;
}

}  // namespace bn
