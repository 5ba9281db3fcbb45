// SPDX-License-Identifier: MIT

#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace bn {

namespace {
// Answers ray, overlap and layer queries against the Box2D world that PhysicsWorld owns. Single
// rays go through castSegment, which normalises the direction, caps the length and lets a
// RayCollector keep the nearest hit; raycastAll gathers hits with the same collector, then sorts
// them and drops repeats. Overlap queries collect candidate fixtures by bounding box first and run
// the exact shape test afterwards. Collider serials settle ties and order, so results do not hang
// on Box2D's tree order. The layer functions work on the world's live settings, and a change to
// the matrix must be followed by a refilter.
constexpr float kMaxRay = 100000.f;  // "infinite" rays stop here (Box2D needs a finite segment)

inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
// The mask is shifted as unsigned so that -1 (all layers) brings in zeros rather than sign bits.
// With the default mask, bit 2 is clear and a collider on layer 2 is refused.
inline bool inMask(const Collider2D* c, int mask) {
    return (std::uint32_t(mask) >> (c->gameObject()->layer() & 31)) & 1u;
}

// Collects ray hits, skipping shapes that contain the origin and colliders outside the mask.
struct RayCollector : b2RayCastCallback {
    b2Vec2 origin;
    int mask = -1;
    bool all = false;
    bool hitTriggers = true;
    RaycastHit2D best;
    // Above the largest fraction Box2D reports (1), so the first hit is taken before the tie test
    // could read the still null best.collider.
    float bestFraction = 2;
    std::vector<RaycastHit2D>* out = nullptr;
    float length = 0;

    // The return value steers Box2D: -1 ignores this fixture, 1 goes on with the full ray, and a
    // fraction cuts the ray at this hit so that farther shapes are dropped early.
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        Collider2D* c = colliderOf(f);
        if (!c || !inMask(c, mask)) return -1;
        if (!hitTriggers && f->IsSensor()) return -1;
        if (f->TestPoint(origin)) return -1;  // the ray starts inside this shape
        RaycastHit2D h;
        h.collider = c;
        h.point = {p.x, p.y};
        h.normal = {n.x, n.y};
        h.fraction = fraction;
        h.distance = fraction * length;
        if (all) {
            out->push_back(h);
            return 1;
        }
        // Box2D reports in tree order: keep the nearest (ties: the earliest-created collider).
        if (fraction < bestFraction || (fraction == bestFraction && c->serial() < best.collider->serial())) {
            best = h;
            bestFraction = fraction;
        }
        return fraction;
    }
};

RaycastHit2D castSegment(Vec2 a, Vec2 dir, float len, int mask, bool hitTriggers) {
    // Written as a negation so that a NaN length is refused too.
    if (!(len > 0) || (dir.x == 0 && dir.y == 0)) return {};
    float dl = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // The squares can underflow or overflow: a direction of (1e-30, 0) is not zero, yet its
    // computed length is, and dividing by it would give a useless end point.
    if (!(dl > 0) || !std::isfinite(dl)) return {};
    // From here on fractions refer to the capped length: on an infinite ray a hit at fraction
    // 0.0001 lies at distance 10.
    len = std::min(len, kMaxRay);
    Vec2 d{dir.x / dl, dir.y / dl};
    Vec2 b{a.x + d.x * len, a.y + d.y * len};
    RayCollector rc;
    rc.origin = {a.x, a.y};
    rc.mask = mask;
    rc.hitTriggers = hitTriggers;
    rc.length = len;
    PhysicsWorld::get().box2d().RayCast(&rc, {a.x, a.y}, {b.x, b.y});
    return rc.best;
}

struct AabbCollector : b2QueryCallback {
    std::vector<b2Fixture*>* out;
    bool ReportFixture(b2Fixture* f) override {
        out->push_back(f);
        // True keeps the query going. Box2D's tree holds enlarged boxes, so what is gathered is
        // only a candidate until its shape is tested.
        return true;
    }
};
}  // namespace

RaycastHit2D raycastInternal(Vec2 origin, Vec2 dir, float distance, int mask, bool hitTriggers) {
    return castSegment(origin, dir, distance, mask, hitTriggers);
}

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

Vec2 Physics2D::gravity() { return PhysicsWorld::get().settings().gravity; }
void Physics2D::setGravity(Vec2 g) { PhysicsWorld::get().setGravity(g); }

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return castSegment(origin, direction, distance, layerMask, true);
}

RaycastHit2D Physics2D::linecast(Vec2 start, Vec2 end, int layerMask) {
    Vec2 d = end - start;
    // The unnormalised difference serves as direction and its length as distance, so equal end
    // points give length 0 and no hit.
    return castSegment(start, d, std::sqrt(d.x * d.x + d.y * d.y), layerMask, true);
}

int Physics2D::raycastAll(Vec2 origin, Vec2 dir, float distance, std::vector<RaycastHit2D>& out, int layerMask) {
    out.clear();
    if (!(distance > 0) || (dir.x == 0 && dir.y == 0)) return 0;
    float dl = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    float len = std::min(distance, kMaxRay);
    Vec2 d{dir.x / dl, dir.y / dl};
    RayCollector rc;
    rc.origin = {origin.x, origin.y};
    rc.mask = layerMask;
    rc.all = true;
    rc.out = &out;
    rc.length = len;
    PhysicsWorld::get().box2d().RayCast(&rc, {origin.x, origin.y}, {origin.x + d.x * len, origin.y + d.y * len});
    // Nearest first; one entry per collider (a collider of several shapes keeps its nearest hit).
    std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial() < b.collider->serial();
    });
    // Compacts in place behind the sort: w counts the entries kept. Hits A 0.2, B 0.3, A 0.5
    // become A 0.2, B 0.3, because a collider's first entry is its nearest.
    std::size_t w = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        bool seen = false;
        for (std::size_t k = 0; k < w && !seen; ++k) seen = out[k].collider == out[i].collider;
        if (!seen) out[w++] = out[i];
    }
    out.resize(w);
    return int(w);
}

int Physics2D::overlapCircleAll(Vec2 centre, float radius, std::vector<Collider2D*>& out, int layerMask) {
    out.clear();
    if (!(radius >= 0)) return 0;
    // Kept between calls so that its capacity is reused; one per thread.
    static thread_local std::vector<b2Fixture*> candidates;
    candidates.clear();
    AabbCollector q;
    q.out = &candidates;
    b2AABB box;
    box.lowerBound = {centre.x - radius, centre.y - radius};
    box.upperBound = {centre.x + radius, centre.y + radius};
    PhysicsWorld::get().box2d().QueryAABB(&q, box);
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 1e-6f);
    circle.m_p = {0, 0};
    b2Transform at;
    at.Set({centre.x, centre.y}, 0);
    for (b2Fixture* f : candidates) {
        Collider2D* c = colliderOf(f);
        if (!c || !inMask(c, layerMask)) continue;
        // A collider of several fixtures turns up once per fixture; after one has hit, the others
        // need no test.
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        const b2Shape* s = f->GetShape();
        bool hit = false;
        // Chain shapes have one child per edge, and b2TestOverlap compares a single child at a
        // time.
        for (int i = 0; i < s->GetChildCount() && !hit; ++i)
            hit = b2TestOverlap(&circle, 0, s, i, at, f->GetBody()->GetTransform());
        if (hit) out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
    return int(out.size());
}

Collider2D* Physics2D::overlapCircle(Vec2 centre, float radius, int layerMask) {
    static thread_local std::vector<Collider2D*> tmp;
    overlapCircleAll(centre, radius, tmp, layerMask);
    return tmp.empty() ? nullptr : tmp.front();
}

Collider2D* Physics2D::overlapPoint(Vec2 point, int layerMask) {
    static thread_local std::vector<b2Fixture*> candidates;
    candidates.clear();
    AabbCollector q;
    q.out = &candidates;
    b2AABB box;
    // The small margin only gives the tree query some area; TestPoint below decides. Box2D's chain
    // and edge shapes contain no points, so they are not found here.
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    PhysicsWorld::get().box2d().QueryAABB(&q, box);
    Collider2D* best = nullptr;
    for (b2Fixture* f : candidates) {
        Collider2D* c = colliderOf(f);
        if (!c || !inMask(c, layerMask) || !f->TestPoint({point.x, point.y})) continue;
        if (!best || c->serial() < best->serial()) best = c;
    }
    return best;
}

bool Physics2D::getIgnoreLayerCollision(int a, int b) {
    return !((PhysicsWorld::get().settings().collides[a & 31] >> (b & 31)) & 1u);
}

void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) {
    auto& s = PhysicsWorld::get().settings();
    a &= 31;
    b &= 31;
    if (ignore) {
        // Both rows change, which keeps the matrix symmetric: for layers 3 and 5, bit 5 of row 3
        // and bit 3 of row 5. The contact filter reads one row only and relies on this.
        s.collides[a] &= ~(1u << b);
        s.collides[b] &= ~(1u << a);
    } else {
        s.collides[a] |= 1u << b;
        s.collides[b] |= 1u << a;
    }
    // Contacts that exist already were accepted under the old matrix; without this they would go
    // on as before.
    PhysicsWorld::get().refilterAll();
}

int Physics2D::getLayerCollisionMask(int layer) { return int(PhysicsWorld::get().settings().collides[layer & 31]); }

int Physics2D::nameToLayer(std::string_view name) {
    auto& s = PhysicsWorld::get().settings();
    for (int i = 0; i < 32; ++i)
        if (!s.layerNames[i].empty() && s.layerNames[i] == name) return i;
    return -1;
}

const std::string& Physics2D::layerToName(int layer) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    if (layer < 0 || layer > 31) return empty;
    return PhysicsWorld::get().settings().layerNames[layer];
}

int Physics2D::getMask(std::initializer_list<std::string_view> names) {
    int m = 0;
    for (auto n : names)
        if (int l = nameToLayer(n); l >= 0) m |= 1 << l;
    return m;
}

bool Physics2D::loadSettings(const std::string& path) { return PhysicsWorld::get().loadSettings(path); }

}  // namespace bn
