// SPDX-License-Identifier: MIT

#include "engine/physics/Collider2D.h"
#include "engine/core/InputCheck.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace bn {

// Keeps the Box2D fixtures of collider components in step with their fields, transform and enabled
// state. attach() is the centre: it drops the old fixtures, picks the nearest Rigidbody2D's body
// or creates a static one, computes the ShapeFrame and calls the subclass's buildShapes, which
// maps local points and passes shapes to addFixture. onEnable, refresh and a frame change found by
// syncPose lead there; detach undoes it. fixtures_, rigidbody_ and staticBody_ describe one
// attachment and must change together. Box2D asserts on degenerate input, so shapes are tested
// before they reach a body.
BN_REGISTER(Collider2D) {
    c.field("offset", &Collider2D::offset).bounded(kMaxFieldMagnitude);
    c.field("isTrigger", &Collider2D::isTrigger);
    c.field("friction", &Collider2D::friction).bounded(kMaxFieldMagnitude);
    c.field("bounciness", &Collider2D::bounciness).bounded(kMaxFieldMagnitude);
    c.field("density", &Collider2D::density).bounded(kMaxFieldMagnitude);
    c.method("Refresh", &Collider2D::refresh);
}
BN_REGISTER(BoxCollider2D) {
    c.field("size", &BoxCollider2D::size).bounded(kMaxFieldMagnitude);
    c.field("edgeRadius", &BoxCollider2D::edgeRadius).bounded(kMaxFieldMagnitude);
}
BN_REGISTER(CircleCollider2D) { c.field("radius", &CircleCollider2D::radius).bounded(kMaxFieldMagnitude); }
BN_REGISTER(CapsuleCollider2D) {
    c.field("size", &CapsuleCollider2D::size).bounded(kMaxFieldMagnitude);
    c.enumField("direction", &CapsuleCollider2D::direction, {"Vertical", "Horizontal"});
}
BN_REGISTER(PolygonCollider2D) { c.field("points", &PolygonCollider2D::points).bounded(kMaxFieldMagnitude); }
BN_REGISTER(EdgeCollider2D) { c.field("points", &EdgeCollider2D::points).bounded(kMaxFieldMagnitude); }
BN_REGISTER(ChainCollider2D) {
    c.field("points", &ChainCollider2D::points).bounded(kMaxFieldMagnitude);
    c.field("loopSizes", &ChainCollider2D::loopSizes);
}

namespace {
// With Box2D's default slop of 0.005 this is 0.0125 units. It has to stay above the slop itself,
// because chain creation asserts on neighbouring vertices closer than that.
constexpr float kWeld = 2.5f * b2_linearSlop;  // closer vertices are merged

// Positive when b points counter-clockwise from a (y up); the winding, convexity and ear tests
// below all rest on this sign.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float dist2(Vec2 a, Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Shoelace sum, positive for counter-clockwise points: the unit square (0,0), (1,0), (1,1), (0,1)
// adds 0 + 1 + 1 + 0 and gives 1.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) a += cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Drops repeated and near-duplicate consecutive vertices (closing edge included for loops).
void weld(std::vector<Vec2>& p, bool loop) {
    std::vector<Vec2> out;
    out.reserve(p.size());
    // Each point is measured against the last one kept, not its input neighbour, so a run of tiny
    // steps is thinned rather than lost: of x = 0, 0.01, 0.02 the middle one goes and 0.02 stays.
    for (Vec2 v : p)
        if (out.empty() || dist2(out.back(), v) > kWeld * kWeld) out.push_back(v);
    while (loop && out.size() > 1 && dist2(out.front(), out.back()) <= kWeld * kWeld) out.pop_back();
    p.swap(out);
}
}  // namespace

// Scales first, then rotates, then moves. With scale (2, 1), a quarter turn and pos (5, 0), the
// point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec2 Collider2D::ShapeFrame::map(Vec2 l) const {
    Vec2 s{l.x * scaleX, l.y * scaleY};
    float c = std::cos(rot), sn = std::sin(rot);
    return {pos.x + c * s.x - sn * s.y, pos.y + sn * s.x + c * s.y};
}

Collider2D::~Collider2D() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) {
        if (!fixtures_.empty() || staticBody_) detach();
        // Needed even when detach() was skipped: attach() registers a collider on a Rigidbody2D
        // although all its shapes may have been rejected, which leaves fixtures_ empty.
        w->removeCollider(*this);
    }
}

// The flag must be set before attach(), which gives up without it. The serial is drawn on the
// first enable and kept through later ones, so the order built on it stays stable.
void Collider2D::onEnable() {
    wantsWorld_ = true;
    if (!serial_) serial_ = PhysicsWorld::get().nextSerial();
    attach();
}

void Collider2D::onDisable() {
    wantsWorld_ = false;
    detach();
}

// Clearing the flag first means that a later refresh() cannot put the shapes back.
void Collider2D::onDestroy() {
    wantsWorld_ = false;
    detach();
}

// Does nothing while disabled; changed fields are then picked up by the attach() of the next
// onEnable.
void Collider2D::refresh() {
    if (wantsWorld_) attach();
}

// Gives the collider's pose relative to its body. Only a body on another object needs an offset
// and a rotation: a body on the same object, or the own static one, already sits at the transform.
// Box2D bodies have no scale, so the scale is carried here in every case.
bool Collider2D::computeFrame(ShapeFrame& f) const {
    Transform* t = transform();
    Vec3 s = t->lossyScale();
    f.scaleX = s.x;
    f.scaleY = s.y;
    if (rigidbody_ && rigidbody_->body_ && rigidbody_->gameObject() != gameObject()) {
        const b2Body* b = rigidbody_->body_;
        Vec3 wp = t->position();
        b2Vec2 local = b->GetLocalPoint({wp.x, wp.y});
        f.pos = {local.x, local.y};
        // rotationZ() is in degrees and the body's angle in radians. A child at 75 degrees under a
        // body turned by 30 gets 45 degrees, about 0.785.
        f.rot = t->rotationZ() * math::kDeg2Rad - b->GetAngle();
    } else {
        f.pos = {};
        f.rot = 0;
    }
    return true;
}

void Collider2D::detach() {
    PhysicsWorld* w = PhysicsWorld::existing();
    // Without a world there is nothing to destroy the fixtures through, so the pointers are only
    // forgotten.
    if (!w) {
        fixtures_.clear();
        staticBody_ = nullptr;
        return;
    }
    if (staticBody_) {
        w->destroyBody(staticBody_);  // takes its fixtures with it
        staticBody_ = nullptr;
        // Emptied here so that the branch below does not destroy fixtures that went with the body.
        fixtures_.clear();
    }
    Rigidbody2D* rb = rigidbody_;
    // When the Rigidbody2D no longer has a body, its fixtures went with it, and only the pointers
    // are left to drop.
    if (!fixtures_.empty() && rb && rb->body_) {
        for (b2Fixture* f : fixtures_) rb->body_->DestroyFixture(f);
        fixtures_.clear();
        // Runs after the fixtures are gone, so that the mass no longer counts them.
        rb->applyMass();
    }
    fixtures_.clear();
    rigidbody_ = nullptr;
    w->removeCollider(*this);
}

void Collider2D::attach() {
    PhysicsWorld& w = PhysicsWorld::get();
    // Every attach starts from nothing, so a rebuild cannot leave a second set of fixtures, and an
    // early return below leaves the collider out of the world.
    detach();
    ++attachGeneration_;
    GameObject* g = gameObject();
    if (!g || destroyed() || !wantsWorld_ || !g->activeInHierarchy()) return;
    Rigidbody2D* rb = Rigidbody2D::nearest(g);
    Transform* t = transform();
    b2Body* body = nullptr;
    if (rb) {
        if (!rb->body_) return;  // the body is not simulated (yet): it re-attaches us when it is
        // Must be set before computeFrame(), which reads rigidbody_ to decide whether the pose is
        // relative to a body.
        rigidbody_ = rb;
        body = rb->body_;
    } else {
        Vec3 p = t->position();
        staticBody_ = w.createBody(RigidbodyType2D::Static, {p.x, p.y}, t->rotationZ(), this);
        body = staticBody_;
    }
    // Wraps the layer into 0..31, so 33 would become 1.
    appliedLayer_ = g->layer() & 31;
    computeFrame(frame_);
    buildShapes(*body, frame_);
    poseVersion_ = t->version();
    w.addCollider(*this);
    // Comes after buildShapes, since the mass can only take in fixtures that exist.
    if (rb) rb->applyMass();
}

// Handles two kinds of change. An own static body is moved in place and keeps its fixtures; a
// different ShapeFrame means the shapes themselves are out of date and forces a full attach(). For
// a static collider pos and rot in the frame are zero, so only a change of scale rebuilds it.
void Collider2D::syncPose() {
    Transform* t = transform();
    poseVersion_ = t->version();
    ShapeFrame f;
    computeFrame(f);
    if (staticBody_) {
        const Vec2 p = physics_bounds::point(Vec2(t->position()));
        const float rot = physics_bounds::angle(t->rotationZ() * math::kDeg2Rad);
        const b2Vec2& bp = staticBody_->GetPosition();
        // Compares with the bounded values that SetTransform receives, so calling again with an
        // unchanged transform leaves the body alone.
        if (bp.x != p.x || bp.y != p.y || staticBody_->GetAngle() != rot) staticBody_->SetTransform({p.x, p.y}, rot);
    }
    if (f.scaleX != frame_.scaleX || f.scaleY != frame_.scaleY || f.pos.x != frame_.pos.x || f.pos.y != frame_.pos.y ||
        f.rot != frame_.rot) {
        // Keep contacts' identity: same generation would hide the rebuild, so attach() bumps it.
        attach();
    }
}

namespace {
// True when every point of `shape` lies within the bounds Box2D's float maths can carry.
bool shapeWithinBounds(const b2Shape& shape) {
    const auto near = [](b2Vec2 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= physics_bounds::kMaxShapeExtent &&
               std::fabs(v.y) <= physics_bounds::kMaxShapeExtent;
    };
    if (!std::isfinite(shape.m_radius) || shape.m_radius > physics_bounds::kMaxShapeExtent) return false;
    switch (shape.GetType()) {
    case b2Shape::e_circle: return near(static_cast<const b2CircleShape&>(shape).m_p);
    case b2Shape::e_edge: {
        const auto& e = static_cast<const b2EdgeShape&>(shape);
        return near(e.m_vertex1) && near(e.m_vertex2);
    }
    case b2Shape::e_polygon: {
        const auto& p = static_cast<const b2PolygonShape&>(shape);
        for (int i = 0; i < p.m_count; ++i)
            if (!near(p.m_vertices[i])) return false;
        return true;
    }
    case b2Shape::e_chain: {
        const auto& c = static_cast<const b2ChainShape&>(shape);
        for (int i = 0; i < c.m_count; ++i)
            if (!near(c.m_vertices[i])) return false;
        return true;
    }
    // A shape type without a check above is refused rather than let through untested.
    default: return false;
    }
}

// True when `body` keeps an inertia about its centre of mass with the shape added: a small shape
// far from its body's origin loses it in rounding, and Box2D asserts on that.
bool inertiaSurvives(const b2Body& body, const b2Shape& shape, float density) {
    // Box2D works out rotational inertia only for dynamic bodies that may turn, and only from
    // fixtures with density, so other cases have nothing to lose.
    if (body.GetType() != b2_dynamicBody || density <= 0 || body.IsFixedRotation()) return true;
    b2MassData add;
    shape.ComputeMass(&add, density);
    // Sums mass, mass times centre, and inertia about the body's origin over the new shape and the
    // existing fixtures. Doubles keep the small difference taken at the end from vanishing in the
    // sums.
    double m = add.mass, cx = double(add.mass) * add.center.x, cy = double(add.mass) * add.center.y, I = add.I;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() <= 0) continue;
        b2MassData md;
        f->GetMassData(&md);
        m += md.mass;
        cx += double(md.mass) * md.center.x;
        cy += double(md.mass) * md.center.y;
        I += md.I;
    }
    if (!std::isfinite(m) || !std::isfinite(I) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
    if (m <= 0 || I <= 0) return true;  // Box2D skips the centring then
    // Parallel axis theorem: taking away mass times squared distance leaves the inertia about the
    // centre of mass, which must exceed a thousandth of the total. A lone 1x1 box of density 1
    // keeps 0.167. Centred 10 units out the limit is about 0.100 and it passes; at 20 units the
    // limit is about 0.400 and it is refused.
    return I - (cx * cx + cy * cy) / m > 1e-3 * I;
}
}  // namespace

b2Fixture* Collider2D::addFixture(b2Body& body, const b2Shape& shape) {
    // A refused shape is reported and skipped with a null result; the collider's other pieces are
    // still added.
    if (!shapeWithinBounds(shape) || !std::isfinite(density) || !inertiaSurvives(body, shape, density)) {
        physics_bounds::reportClamped("a collider's shape", gameObject()->path());
        return nullptr;
    }
    b2FixtureDef def;
    // CreateFixture clones the shape, which is why callers can pass one from their stack.
    def.shape = &shape;
    def.friction = friction;
    def.restitution = bounciness;
    def.density = density;
    def.isSensor = isTrigger;
    // Leads from a Box2D fixture back to its collider, so the collider must destroy its fixtures
    // before it goes away.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2Fixture* f = body.CreateFixture(&def);
    fixtures_.push_back(f);
    return f;
}

bool Collider2D::isTouching(const Collider2D& other) const {
    PhysicsWorld* w = PhysicsWorld::existing();
    return w && w->touching(*this, &other, 0);
}

bool Collider2D::isTouchingLayers(int layerMask) const {
    PhysicsWorld* w = PhysicsWorld::existing();
    return w && w->touching(*this, nullptr, layerMask);
}

// Box2D's point test is false for edges and chains, so edge and chain colliders contain no point,
// not even inside a closed loop.
bool Collider2D::overlapPoint(Vec2 p) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

Rect Collider2D::bounds() const {
    if (fixtures_.empty()) return {};
    b2AABB box;
    box.lowerBound = box.upperBound = {0, 0};
    bool first = true;
    for (b2Fixture* f : fixtures_)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
            if (first) box = a;
            else box.Combine(a);
            first = false;
        }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

// ---- shapes ----

namespace {
// True when the points are finite and within the physics bounds of their body's origin.
bool withinExtent(const Vec2* v, std::size_t n) {
    // Written as a negated <= because comparisons with NaN are false: a NaN coordinate fails the
    // test just as an infinite one does.
    for (std::size_t i = 0; i < n; ++i)
        if (!(std::fabs(v[i].x) <= physics_bounds::kMaxShapeExtent &&
              std::fabs(v[i].y) <= physics_bounds::kMaxShapeExtent))
            return false;
    return true;
}

// A convex polygon piece (the points of a triangle or a box). Skips degenerate pieces instead
// of handing them to Box2D, which would assert.
bool convexPiece(const Vec2* v, int n, b2PolygonShape& out) {
    if (n < 3 || n > b2_maxPolygonVertices || !withinExtent(v, std::size_t(n))) return false;
    b2Vec2 pts[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) pts[i] = {v[i].x, v[i].y};
    // The area about the first vertex, as Box2D measures it: far from the origin a small piece's
    // area is lost in rounding, and Box2D asserts on that.
    float area = 0;
    for (int i = 1; i + 1 < n; ++i) area += cross(v[i] - v[0], v[i + 1] - v[0]);
    // With the default slop the limit is 0.0001 square units, so a 0.005 by 0.01 sliver is
    // dropped. The absolute value accepts clockwise points, as a mirrored scale gives; Set builds
    // the hull itself.
    if (std::fabs(area) * 0.5f < 4 * b2_linearSlop * b2_linearSlop) return false;
    // Compares all pairs, not only neighbours, because Set merges close vertices and asserts when
    // fewer than three remain.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (dist2(v[i], v[j]) <= kWeld * kWeld) return false;
    out.Set(pts, n);
    return true;
}

// Ear clipping of a simple polygon (counter-clockwise) into triangles.
void triangulate(std::vector<Vec2> poly, std::vector<Vec2>& tris) {
    // The ear tests below take a left turn as convex, which holds only for counter-clockwise
    // order.
    if (signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    std::size_t guard = 0;
    // Each pass cuts one ear and removes one vertex, so a pentagon takes two passes and ends as
    // three triangles. The guard bounds the number of passes.
    while (poly.size() > 3 && guard++ < 10000) {
        std::size_t n = poly.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            if (cross(b - a, c - b) <= 0) continue;  // reflex or straight
            bool inside = false;
            for (std::size_t k = 0; k < n && !inside; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                Vec2 p = poly[k];
                // Points on the triangle's border count as inside, so an ear that touches another
                // vertex is not cut.
                inside = cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
            }
            if (inside) continue;
            tris.insert(tris.end(), {a, b, c});
            poly.erase(poly.begin() + std::ptrdiff_t(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: give up on the rest
    }
    // Adds the last triangle. If clipping stopped early, more than three points remain and that
    // rest is left out.
    if (poly.size() == 3) tris.insert(tris.end(), poly.begin(), poly.end());
}
}  // namespace

void BoxCollider2D::buildShapes(b2Body& body, const ShapeFrame& f) {
    Vec2 h = size * 0.5f;
    Vec2 c[4] = {f.map(offset + Vec2{-h.x, -h.y}), f.map(offset + Vec2{h.x, -h.y}), f.map(offset + Vec2{h.x, h.y}),
                 f.map(offset + Vec2{-h.x, h.y})};
    b2PolygonShape s;
    if (!convexPiece(c, 4, s)) return;
    // Set after the shape is built, replacing Box2D's default polygon skin. The radius is not
    // multiplied by the object's scale.
    s.m_radius = std::max(0.f, edgeRadius);
    addFixture(body, s);
}

void CircleCollider2D::buildShapes(b2Body& body, const ShapeFrame& f) {
    b2CircleShape s;
    Vec2 p = f.map(offset);
    s.m_p = {p.x, p.y};
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, -3)
    // gives 1.5.
    s.m_radius = radius * std::max(std::fabs(f.scaleX), std::fabs(f.scaleY));
    if (s.m_radius <= b2_linearSlop) return;
    addFixture(body, s);
}

void CapsuleCollider2D::buildShapes(b2Body& body, const ShapeFrame& f) {
    bool vertical = direction == CapsuleDirection2D::Vertical;
    float w = std::fabs(size.x * f.scaleX), h = std::fabs(size.y * f.scaleY);
    float r = (vertical ? w : h) * 0.5f;
    // The default 0.5 by 1 vertical capsule has r = 0.25 and half = 0.25. A vertical one of 2 by 1
    // gets r = 1 and half = -0.5, and ends as a circle of radius 1 below.
    float half = (vertical ? h : w) * 0.5f - r;  // half length of the straight part
    if (r <= b2_linearSlop) return;
    Vec2 centre = f.map(offset);
    Vec2 axis = vertical ? Vec2{-std::sin(f.rot), std::cos(f.rot)} : Vec2{std::cos(f.rot), std::sin(f.rot)};
    if (half <= b2_linearSlop) {
        b2CircleShape s;
        s.m_p = {centre.x, centre.y};
        s.m_radius = r;
        addFixture(body, s);
        return;
    }
    // A box for the straight part with the radius as skin would round the corners wrongly;
    // use the exact stadium: a box plus two end circles.
    b2PolygonShape box;
    box.SetAsBox(vertical ? r : half, vertical ? half : r, {centre.x, centre.y}, f.rot);
    addFixture(body, box);
    for (float sgn : {-1.f, 1.f}) {
        b2CircleShape s;
        s.m_p = {centre.x + axis.x * half * sgn, centre.y + axis.y * half * sgn};
        s.m_radius = r;
        addFixture(body, s);
    }
}

void PolygonCollider2D::buildShapes(b2Body& body, const ShapeFrame& f) {
    std::vector<Vec2> p;
    p.reserve(points.size());
    for (Vec2 v : points) p.push_back(f.map(v + offset));
    // Must come before weld(), whose distance test is false for NaN and could drop a bad point
    // while the rest went on as a valid outline.
    if (!withinExtent(p.data(), p.size())) return;
    weld(p, true);
    if (p.size() < 3) return;
    b2PolygonShape s;
    // Convex polygons of up to 8 vertices stay one piece; anything else is triangulated.
    bool convex = p.size() <= std::size_t(b2_maxPolygonVertices);
    if (convex) {
        // Multiplying by the winding's sign lets one test serve both directions. The strict > 0
        // also rejects straight corners, so a square with an extra point midway along a side is
        // triangulated.
        float sign = signedArea(p) >= 0 ? 1.f : -1.f;
        for (std::size_t i = 0, n = p.size(); i < n && convex; ++i)
            convex = cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) * sign > 0;
    }
    if (convex && convexPiece(p.data(), int(p.size()), s)) {
        addFixture(body, s);
        return;
    }
    std::vector<Vec2> tris;
    triangulate(p, tris);
    // Three entries make one triangle; slivers fail convexPiece and are left out while the others
    // are added.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
        if (convexPiece(&tris[i], 3, s)) addFixture(body, s);
}

void EdgeCollider2D::buildShapes(b2Body& body, const ShapeFrame& f) {
    std::vector<Vec2> p;
    for (Vec2 v : points) p.push_back(f.map(v + offset));
    if (!withinExtent(p.data(), p.size())) return;
    weld(p, false);
    // n points give n - 1 separate edges; with fewer than two left after welding the collider has
    // no shape.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        b2EdgeShape s;
        s.SetTwoSided({p[i].x, p[i].y}, {p[i + 1].x, p[i + 1].y});
        addFixture(body, s);
    }
}

void ChainCollider2D::setLoops(const std::vector<std::vector<Vec2>>& loops) {
    points.clear();
    loopSizes.clear();
    for (auto& l : loops) {
        points.insert(points.end(), l.begin(), l.end());
        loopSizes.push_back(int(l.size()));
    }
    // Rebuilds only while enabled; otherwise the new loops wait for the next attach().
    refresh();
}

void ChainCollider2D::buildShapes(b2Body& body, const ShapeFrame& f) {
    std::size_t at = 0;
    auto one = [&](std::size_t n) {
        std::vector<Vec2> p;
        for (std::size_t i = 0; i < n && at + i < points.size(); ++i) p.push_back(f.map(points[at + i] + offset));
        // Moves on before any early return, so a rejected loop does not shift the ones after it:
        // sizes {4, 3} read points 0..3 and 4..6 whatever becomes of the first.
        at += n;
        // A mirror (one negative scale axis) reverses the winding: restore it so normals face out.
        if (f.scaleX * f.scaleY < 0) std::reverse(p.begin(), p.end());
        if (!withinExtent(p.data(), p.size())) return;
        weld(p, true);
        if (p.size() < 3) return;
        std::vector<b2Vec2> v(p.size());
        for (std::size_t i = 0; i < p.size(); ++i) v[i] = {p[i].x, p[i].y};
        b2ChainShape s;
        // CreateLoop adds the closing edge itself, so the first point must not be repeated at the
        // end; weld() with loop set has removed such a repeat.
        s.CreateLoop(v.data(), int(v.size()));
        addFixture(body, s);
    };
    // Without sizes all points form one loop. Counts of zero or less are skipped and use up no
    // points.
    if (loopSizes.empty()) one(points.size());
    else
        for (int n : loopSizes)
            if (n > 0) one(std::size_t(n));
}

}  // namespace bn
