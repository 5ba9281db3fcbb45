// SPDX-License-Identifier: MIT

// The few 2D physics services the shurikens, the corpse, the floating texts and the bomb use,
// behind one seam: a short ray cast, a circle query that reports every collider, forces on an
// object's body and its position constraints. The default implementation talks to the engine's
// physics world; tests may install their own world of shapes.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace bn {
class GameObject;
}

namespace game {

struct LevelRayHit {
    bn::GameObject* object = nullptr;  // the object of the struck collider
    bn::Vec2 point;
    float distance = 0;
};

enum class BodyConstraints : int { None, FreezePositionX };

class LevelPhysics {
public:
    virtual ~LevelPhysics() = default;

    // First collider on a layer of `mask` along the ray (dir normalised), within `length`.
    virtual bool raycast(bn::Vec2 origin, bn::Vec2 dir, float length, int mask, LevelRayHit& hit) = 0;
    // Appends the object of every collider within `radius` of `center` on a layer of `mask`, one
    // entry per collider (an object with two colliders appears twice). Returns the count added.
    virtual int overlapCircleAll(bn::Vec2 center, float radius, int mask, std::vector<bn::GameObject*>& out) = 0;
    // Force on the object's 2D body at a world point; false (nothing done) when it has no body.
    virtual bool addForceAtPosition(bn::GameObject* o, bn::Vec2 force, bn::Vec2 point) = 0;
    // Force through the body's centre of mass; false when it has no body.
    virtual bool addForce(bn::GameObject* o, bn::Vec2 force) = 0;
    virtual void setConstraints(bn::GameObject* o, BodyConstraints c) = 0;

    // The services in use: the installed ones, else the engine's physics.
    static LevelPhysics& get();
    // Installs `p` (not owned); nullptr goes back to the engine's physics.
    static void install(LevelPhysics* p);
};

// Every layer.
inline constexpr int kAllLayers = ~0;

}  // namespace game
