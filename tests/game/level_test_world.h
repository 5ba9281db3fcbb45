// SPDX-License-Identifier: MIT

// A tiny world of axis-aligned boxes standing in for the physics queries of the level's
// projectiles, corpse, floating texts and bomb, so their rules can be checked at exact points.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/level/LevelPhysics.h"

namespace gametest {

// The rect stays as given to add() and does not follow the object's transform; layer and active
// state are read from the object at each query.
struct Box {
    bn::GameObject* object;
    bn::Rect rect;  // x, y = bottom-left
    bool hasBody = false;
};

struct ForceRecord {
    bn::GameObject* object;
    bn::Vec2 force;
    bn::Vec2 point;
    bool atPoint;
};

// Construction installs this world as the level's physics and destruction installs null, whichever
// world was installed by then, so keep one alive at a time.
class BoxWorld : public game::LevelPhysics {
public:
    std::vector<Box> boxes;
    std::vector<ForceRecord> forces;
    std::vector<std::pair<bn::GameObject*, game::BodyConstraints>> constraints;

    BoxWorld() { game::LevelPhysics::install(this); }
    ~BoxWorld() override { game::LevelPhysics::install(nullptr); }

    void add(bn::GameObject* o, bn::Rect r, bool body = false) { boxes.push_back({o, r, body}); }

    // The unsigned cast keeps the shift well defined for a mask such as -1, which matches layers 0
    // to 31.
    static bool inMask(int mask, int layer) { return ((static_cast<unsigned>(mask) >> layer) & 1u) != 0; }
    static bool inside(const bn::Rect& r, bn::Vec2 p) {
        return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
    }

    // Clips the ray to each box's x and y spans and keeps the nearest entry; on a tie the box
    // added first wins. From (0, 0.5) along (1, 0) with length 5, a box spanning x 2 to 4 and y 0
    // to 1 gives t0 = 2 and a hit at (2, 0.5). Distances are in world units only if d has length
    // 1.
    bool raycast(bn::Vec2 o, bn::Vec2 d, float length, int mask, game::LevelRayHit& hit) override {
        float best = std::numeric_limits<float>::infinity();
        for (const Box& b : boxes) {
            // A ray starting inside a box, or on its edge, passes through that box.
            if (!b.object->activeInHierarchy() || !inMask(mask, b.object->layer()) || inside(b.rect, o)) continue;
            float t0 = 0, t1 = length;
            const float lo[2] = {b.rect.x, b.rect.y}, hi[2] = {b.rect.x + b.rect.w, b.rect.y + b.rect.h};
            const float os[2] = {o.x, o.y}, ds[2] = {d.x, d.y};
            bool miss = false;
            for (int a = 0; a < 2 && !miss; ++a) {
                // A ray parallel to this axis would divide by zero; it misses unless its origin
                // lies within the span.
                if (std::fabs(ds[a]) < 1e-9f) {
                    miss = os[a] < lo[a] || os[a] > hi[a];
                    continue;
                }
                float ta = (lo[a] - os[a]) / ds[a], tb = (hi[a] - os[a]) / ds[a];
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
                miss = t0 > t1;
            }
            if (!miss && t0 < best) {
                best = t0;
                hit.object = b.object;
                hit.point = o + d * t0;
                hit.distance = t0;
            }
        }
        return best <= length;
    }
    int overlapCircleAll(bn::Vec2 c, float r, int mask, std::vector<bn::GameObject*>& out) override {
        int n = 0;
        for (const Box& b : boxes) {
            if (!b.object->activeInHierarchy() || !inMask(mask, b.object->layer())) continue;
            // Clamping the centre gives the box's nearest point: for centre (5, 1), radius 1 and a
            // box from (0, 0) to (4, 2) that is (4, 1), and touching counts.
            const float cx = std::clamp(c.x, b.rect.x, b.rect.x + b.rect.w);
            const float cy = std::clamp(c.y, b.rect.y, b.rect.y + b.rect.h);
            if ((bn::Vec2{cx, cy} - c).sqrLength() <= r * r) {
                // Results are appended without clearing `out`, and an object with two matching
                // boxes appears twice.
                out.push_back(b.object);
                ++n;
            }
        }
        return n;
    }
    bool hasBody(bn::GameObject* o) const {
        return std::any_of(boxes.begin(), boxes.end(), [o](const Box& b) { return b.object == o && b.hasBody; });
    }
    // Nothing moves: the force is only recorded, and an object without a body leaves no record.
    bool addForceAtPosition(bn::GameObject* o, bn::Vec2 f, bn::Vec2 p) override {
        if (!hasBody(o)) return false;
        forces.push_back({o, f, p, true});
        return true;
    }
    bool addForce(bn::GameObject* o, bn::Vec2 f) override {
        if (!hasBody(o)) return false;
        forces.push_back({o, f, {}, false});
        return true;
    }
    void setConstraints(bn::GameObject* o, game::BodyConstraints c) override { constraints.emplace_back(o, c); }
};

}  // namespace gametest
