// SPDX-License-Identifier: MIT

// Level zones the ninja runs into: the checkpoint, the kill zone and the finish zone.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace bn {
class Animator;
class SpriteRenderer;
}  // namespace bn

namespace game {

class NinjaMovementScript;

// Makes its own position the ninja's active checkpoint, once. A lesson's checkpoint (freeRetry)
// stands before a gap a new player is taught to cross: a death until the next checkpoint costs
// no life, only the way back from here.
class Checkpoint : public bn::Behaviour {
    BN_COMPONENT(Checkpoint, bn::Behaviour)
public:
    bn::Ref<bn::Animator> anim;
    bool action = false;
    bool freeRetry = false;

    void awake() override;
    void onTriggerEnter2D(bn::Collider2D& other) override;
};

// Kills the ninja at every collision begin (the ninja ignores it while already dying).
class KillZone : public bn::Behaviour {
    BN_COMPONENT(KillZone, bn::Behaviour)
public:
    bn::Ref<bn::SpriteRenderer> MyMeshrenderer;  // the zone's own drawing, hidden when created
    bn::Ref<NinjaMovementScript> NinjaScript;    // found on demand by the tag "Player"

    void awake() override;
    void onCollisionEnter2D(const bn::Collision2D& c) override;
};

// Finishes the level through gate kind 0 at the first collision with the ninja.
class Finish : public bn::Behaviour {
    BN_COMPONENT(Finish, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> mainEventLogScript;  // the level controller's object (tag "MainEventLog")
    bool tg = false;

    void awake() override;
    void onCollisionEnter2D(const bn::Collision2D& c) override;
};

}  // namespace game
