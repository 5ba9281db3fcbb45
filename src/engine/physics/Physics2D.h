// SPDX-License-Identifier: MIT

// World settings and queries of the 2D physics.
//
// Layer masks: bit n = layer n (the collider's object's layer). Queries see triggers.
//
// Rays that start inside a collider: a collider whose shape contains the ray's origin (inside or
// exactly on its boundary) is NOT reported - the ray passes out of it and reports what lies
// beyond. This holds for every shape kind (boxes, polygons, circles, capsules; one-sided terrain
// chains are never hit from behind). So an enemy may cast from a point inside its own collider.
// A ray of length 0 reports nothing. Line casts follow the same rule for their start point.
// overlapCircle/overlapPoint, by contrast, do report colliders containing the point.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace bn {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // null: nothing hit
    Vec2 point{};
    Vec2 normal{};       // surface normal at the hit, facing the ray's origin side
    float distance = 0;  // from the origin to `point`
    float fraction = 0;  // distance / ray length
    Rigidbody2D* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast" (layer 2): the default mask of queries.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // (0, -9.81) unless content/settings/physics.json says otherwise.
    static Vec2 gravity();
    static void setGravity(Vec2 g);

    // First collider along the ray within `distance` (infinite allowed).
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                int layerMask = kDefaultRaycastLayers);
    // First collider on the segment start -> end.
    static RaycastHit2D linecast(Vec2 start, Vec2 end, int layerMask = kDefaultRaycastLayers);
    // Every collider along the ray, nearest first, one entry per collider (its nearest hit).
    // `out` is cleared first; returns its size. Reuse `out` to avoid allocations.
    static int raycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RaycastHit2D>& out,
                          int layerMask = kDefaultRaycastLayers);
    // Every collider overlapping the circle, one entry per collider, in collider creation order.
    // `out` is cleared first; returns its size.
    static int overlapCircleAll(Vec2 centre, float radius, std::vector<Collider2D*>& out,
                                int layerMask = kDefaultRaycastLayers);
    // The first collider (creation order) overlapping the circle, or null.
    static Collider2D* overlapCircle(Vec2 centre, float radius, int layerMask = kDefaultRaycastLayers);
    static Collider2D* overlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);

    // ---- layers and the collision matrix ----
    static bool getIgnoreLayerCollision(int a, int b);
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    // Mask of the layers that `layer` collides with.
    static int getLayerCollisionMask(int layer);
    static int nameToLayer(std::string_view name);     // -1 when unknown
    static const std::string& layerToName(int layer);  // "" when unnamed
    static int getMask(std::initializer_list<std::string_view> names);

    // Reloads gravity, layer names and the matrix from a settings file (JSON, format in
    // content/settings/physics.json). Returns false (and logs) when the file is missing or bad;
    // the current settings then stay.
    static bool loadSettings(const std::string& path);
};

}  // namespace bn
