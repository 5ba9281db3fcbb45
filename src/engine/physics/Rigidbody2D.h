// SPDX-License-Identifier: MIT

// A 2D rigid body: the simulated part of an object. Colliders on the same object and on child
// objects (down to the next body) belong to it. Units: metres, seconds, kilograms; angles and
// angular velocity in degrees (like the transform), torque in newton-metres.
//
// Scene fields are public and may be written at any time: the physics system applies changed
// values before the next step. The set* functions apply at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Engine.h"

class b2Body;

namespace bn {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bit flags for Rigidbody2D::constraints.
enum RigidbodyConstraints2D : int {
    ConstraintsNone = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePositionX | FreezePositionY | FreezeRotation,
};

enum class ForceMode2D : int {
    Force = 0,    // applied over the next step (N)
    Impulse = 1,  // immediate change of momentum (N*s)
};

class Rigidbody2D : public Behaviour {
    BN_COMPONENT(Rigidbody2D, Behaviour)
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    // ---- scene fields ----
    // (bodyType to isBullet stay together and in this order: they are compared as one block
    // with the values Box2D has, see Settings.)
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    float linearDrag = 0;               // linear damping: v *= 1 / (1 + dt * linearDrag) per step
    float angularDrag = 0.05f;          // angular damping, same form
    float mass = 1;                     // used when useAutoMass is false (dynamic bodies only)
    int constraints = ConstraintsNone;  // RigidbodyConstraints2D flags
    bool useAutoMass = false;           // true: mass from the colliders' density and area
    bool isBullet = false;              // continuous collision against other dynamic bodies
    bool startAwake = true;

    // ---- state (read and write) ----
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise positive
    void setAngularVelocity(float degPerSec);
    Vec2 position() const;   // the body's world position (the object's transform after a step)
    float rotation() const;  // degrees
    // Teleports the body (the same as writing the transform's position/rotation).
    void setPosition(Vec2 p);
    void setRotation(float degrees);
    // Kinematic bodies: reaches `p` / `degrees` by the end of the next step, moving (and pushing
    // dynamic bodies) rather than teleporting. On dynamic bodies this is a teleport.
    void movePosition(Vec2 p);
    void moveRotation(float degrees);

    // ---- forces ----
    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void addRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);  // in the body's axes
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // ---- settings applied now ----
    RigidbodyType2D type() const { return bodyType; }
    void setBodyType(RigidbodyType2D t);  // dynamic <-> kinematic at run time keeps the velocity
    void setGravityScale(float g);
    void setLinearDrag(float d);
    void setAngularDrag(float d);
    void setConstraints(int flags);
    bool freezeRotation() const { return (constraints & FreezeRotation) != 0; }
    void setFreezeRotation(bool on);
    void setMass(float m);      // also turns useAutoMass off
    float currentMass() const;  // the simulated mass (0 for kinematic and static bodies)
    Vec2 worldCenterOfMass() const;
    void setUseAutoMass(bool on);

    bool isAwake() const;
    void wakeUp();
    void sleep();
    // False when the component is disabled or its object inactive: the body is out of the world.
    bool isSimulated() const { return body_ != nullptr; }

    // Every collider attached to this body (own object and children), in attach order.
    int attachedColliderCount() const;
    Collider2D* attachedCollider(int i) const;

    // The Box2D body, for advanced use (null while not simulated). Do not destroy it.
    b2Body* box2dBody() const { return body_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The body a collider on `g` belongs to: the first live Rigidbody2D on g or up its parents.
    static Rigidbody2D* nearest(GameObject* g);

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    bool dying_ = false;
    // Pushes the scene fields that differ from what Box2D has (`all`: every one, for a new body).
    void applySettings(bool all = false);
    // The scene fields from bodyType to isBullet as last pushed to Box2D: fields that differ are
    // applied before the next step. Same members in the same order, so the same layout.
    struct Settings {
        RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
        float gravityScale = 1, linearDrag = 0, angularDrag = 0, mass = 1;
        int constraints = ConstraintsNone;
        bool useAutoMass = false, isBullet = false;
    };
    static constexpr std::size_t kSettingsBytes = offsetof(Settings, isBullet) + sizeof(bool);
    Settings applied_;
    // Every scene field is what Box2D has. Asked of every body before each step, so the block is
    // compared by its bytes (a few wide loads, no float compares): a value written again with the
    // same bits is no change, and a NaN or a -0 written over its other form is applied once.
    bool settingsApplied() const { return std::memcmp(&bodyType, &applied_, kSettingsBytes) == 0; }
    void applyMass();
    b2Body* body_ = nullptr;
    std::uint32_t poseVersion_ = 0;  // transform version after the last pose write
    Vec2 frozenAt_{};                // position held by the position constraints
    int worldIndex_ = -1;            // slot in the world's body list
    bool hasKinematicTarget_ = false;
    Vec2 kinematicTarget_{};
    float kinematicTargetRot_ = 0;
    bool hasKinematicRotTarget_ = false;
};

}  // namespace bn
