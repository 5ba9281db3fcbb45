// SPDX-License-Identifier: MIT

// What a collision callback receives. Delivered after each physics step to the components of the
// receiving collider's object and of its body's object (Component::onCollisionEnter2D/Stay/Exit).
// Data is a copy: it stays valid for the callback, the pointers until their objects are destroyed.
#pragma once
#include "engine/core/Math.h"

namespace bn {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vec2 point{};  // world position of the contact
    // Unit normal pointing from the other object towards the receiver, whichever shape Box2D
    // treats as the first of the pair. A receiver standing on flat ground sees (0, 1).
    Vec2 normal{};
    float separation = 0;  // negative when penetrating
    float normalImpulse = 0;
    float tangentImpulse = 0;
};

struct Collision2D {
    static constexpr int kMaxContacts = 8;

    // Unity-style naming: `collider` is the OTHER collider, `otherCollider` the receiver's own.
    Collider2D* collider = nullptr;       // the collider touched
    Collider2D* otherCollider = nullptr;  // the receiver's collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body (null when static)
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // its transform
    Vec2 relativeVelocity{};           // other's velocity minus the receiver's, at the step end
    // Contacts. On exit these are the points of the last step in which the pair touched (so a
    // receiver can undo what it did per point on enter).
    int contactCount = 0;
    ContactPoint2D contacts[kMaxContacts];

    const ContactPoint2D& getContact(int i) const { return contacts[i]; }
};

}  // namespace bn
