// SPDX-License-Identifier: MIT

// 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or up the hierarchy;
// without one it is static (fixed where its transform puts it; writing the transform moves it).
// Shapes follow the object's world scale (absolute x/y scale; a negative x scale mirrors the
// offset and the points). The collider's object's layer (0..31) decides what it collides with
// (collision matrix in content/settings/physics.json); its tag is the surface tag.
//
// Enabling/disabling the component or its object adds/removes the shape at once (safe inside
// contact callbacks). After changing a shape field at run time call refresh().
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

class b2Fixture;
class b2Body;
class b2Shape;

namespace bn {

class Rigidbody2D;
class PhysicsWorld;

enum class ColliderKind2D : int { Box = 0, Circle = 1, Capsule = 2, Polygon = 3, Edge = 4, Chain = 5 };
enum class CapsuleDirection2D : int { Vertical = 0, Horizontal = 1 };

class Collider2D : public Behaviour {
    BN_COMPONENT(Collider2D, Behaviour)
public:
    Collider2D() = default;
    ~Collider2D() override;

    // ---- scene fields ----
    Vec2 offset{};
    bool isTrigger = false;  // a sensor: reports trigger enter/stay/exit, never pushes
    float friction = 0.4f;
    float bounciness = 0;  // restitution 0..1
    float density = 1;     // kg/m^2, used by bodies with useAutoMass

    virtual ColliderKind2D kind() const = 0;

    // The body this collider moves with (null for a static collider without a body).
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // True while the collider is part of the world (enabled, active, and its body simulated).
    bool inWorld() const { return !fixtures_.empty(); }
    // Whether this collider currently touches `other` (after the last step).
    bool isTouching(const Collider2D& other) const;
    // Whether it touches any collider on the layers of `layerMask`.
    bool isTouchingLayers(int layerMask = -1) const;
    bool overlapPoint(Vec2 worldPoint) const;
    // World-space bounding box of the shapes (empty rect when not in the world).
    Rect bounds() const;
    // Rebuilds the shapes from the fields (size, radius, points, offset, friction, ...).
    void refresh();
    // Stable number given at creation; orders contact delivery.
    std::uint32_t serial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    // Shape construction in the body's frame; `xf` maps collider-local points (scaled, offset
    // applied by the caller) into the body frame.
    struct ShapeFrame {
        float scaleX = 1, scaleY = 1;  // world scale of the collider's object (signed)
        Vec2 pos{};                    // collider object origin in the body frame
        float rot = 0;                 // radians, collider object rotation in the body frame
        Vec2 map(Vec2 local) const;    // collider-local point -> body frame
    };
    virtual void buildShapes(b2Body& body, const ShapeFrame& frame) = 0;
    b2Fixture* addFixture(b2Body& body, const b2Shape& shape);

    // Puts the shapes in the world on the nearest body (or an own static body), or takes them
    // out when the collider should not be simulated.
    void attach();
    void detach();
    // The transform changed: move the own static body / rebuild when the frame changed.
    void syncPose();
    bool computeFrame(ShapeFrame& out) const;
    bool enableCalledForPhysics() const { return wantsWorld_; }

    std::vector<b2Fixture*> fixtures_;
    ShapeFrame frame_;
    std::uint32_t attachGeneration_ = 0;
    bool wantsWorld_ = false;  // between onEnable and onDisable
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* staticBody_ = nullptr;  // own body when there is no Rigidbody2D
    std::uint32_t serial_ = 0;
    std::uint32_t poseVersion_ = 0;  // transform version when the shapes were last placed
    int appliedLayer_ = -1;
    int worldIndex_ = -1;
};

class BoxCollider2D : public Collider2D {
    BN_COMPONENT(BoxCollider2D, Collider2D)
public:
    Vec2 size{1, 1};
    float edgeRadius = 0;  // rounded corners; the box grows by this radius
    ColliderKind2D kind() const override { return ColliderKind2D::Box; }

protected:
    void buildShapes(b2Body& body, const ShapeFrame& frame) override;
};

class CircleCollider2D : public Collider2D {
    BN_COMPONENT(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;  // scaled by the larger of |scale.x|, |scale.y|
    ColliderKind2D kind() const override { return ColliderKind2D::Circle; }

protected:
    void buildShapes(b2Body& body, const ShapeFrame& frame) override;
};

// A stadium: size is the full width and height; the round ends lie along `direction`.
class CapsuleCollider2D : public Collider2D {
    BN_COMPONENT(CapsuleCollider2D, Collider2D)
public:
    Vec2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    ColliderKind2D kind() const override { return ColliderKind2D::Capsule; }

protected:
    void buildShapes(b2Body& body, const ShapeFrame& frame) override;
};

// A simple polygon (convex or not, either winding) in local coordinates; split into convex
// pieces of at most 8 vertices internally.
class PolygonCollider2D : public Collider2D {
    BN_COMPONENT(PolygonCollider2D, Collider2D)
public:
    std::vector<Vec2> points;
    ColliderKind2D kind() const override { return ColliderKind2D::Polygon; }

protected:
    void buildShapes(b2Body& body, const ShapeFrame& frame) override;
};

// An open, two-sided line strip (at least 2 points): thin platforms, ropes, one-off lines.
class EdgeCollider2D : public Collider2D {
    BN_COMPONENT(EdgeCollider2D, Collider2D)
public:
    std::vector<Vec2> points;
    ColliderKind2D kind() const override { return ColliderKind2D::Edge; }

protected:
    void buildShapes(b2Body& body, const ShapeFrame& frame) override;
};

// Terrain: closed one-sided chain loops (Box2D chains, so a body sliding along them never snags
// on a seam). `points` holds the loops one after another; `loopSizes` their vertex counts (empty:
// one loop of all points). A loop must wind counter-clockwise in world (y-up) space around solid
// ground (clockwise around a hole) so its normals face out; buildTileChains produces exactly that.
class ChainCollider2D : public Collider2D {
    BN_COMPONENT(ChainCollider2D, Collider2D)
public:
    std::vector<Vec2> points;
    std::vector<int> loopSizes;
    ColliderKind2D kind() const override { return ColliderKind2D::Chain; }

    // Replaces the loops (and rebuilds the shapes when in the world).
    void setLoops(const std::vector<std::vector<Vec2>>& loops);

protected:
    void buildShapes(b2Body& body, const ShapeFrame& frame) override;
};

// ---- tile terrain ----

// Shape of one map cell. Slopes are right triangles filling the cell's lower (or upper) half
// along a diagonal: "UpRight" rises to the right (solid below the diagonal, bottom-right corner).
enum class TileShape : std::uint8_t {
    Empty = 0,
    Solid = 1,
    SlopeUpRight = 2,      // solid corners: bottom-left, bottom-right, top-right
    SlopeUpLeft = 3,       // solid corners: bottom-left, bottom-right, top-left
    CeilingDownRight = 4,  // solid corners: top-left, top-right, bottom-right
    CeilingDownLeft = 5,   // solid corners: top-left, top-right, bottom-left
};

// A grid of tiles as a map stores it. With yDown (Tiled and most editors) row 0 is the top row
// and rows grow downwards; "bottom"/"top" in TileShape always mean world (y-up) directions.
struct TileGrid {
    int width = 0;
    int height = 0;
    float tileWidth = 1;
    float tileHeight = 1;
    Vec2 origin{};  // world position of the grid's top-left corner (yDown) or bottom-left (y-up)
    bool yDown = true;
    std::vector<TileShape> cells;  // width * height, row-major
    TileShape at(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height)
                   ? TileShape::Empty
                   : cells[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// Merges the solid cells (and `extraPolygons`, given in the same map coordinates as the grid
// cells - cell units, flipped like the grid when yDown - each a simple polygon in any winding,
// with vertices on cell corners so they can weld to neighbouring tiles) into closed chain loops in
// world space: shared edges between solids vanish, collinear runs become one edge, every loop
// winds counter-clockwise around solid (clockwise around holes) so edge normals face out of the
// solid. Cells touching only at a corner give separate loops. Loops are ordered by their lowest
// vertex (y, then x), so the result is the same on every run.
std::vector<std::vector<Vec2>> buildTileChains(const TileGrid& grid,
                                               const std::vector<std::vector<Vec2>>& extraPolygons = {});

}  // namespace bn
