// SPDX-License-Identifier: MIT

// The corpse the ninja leaves behind, in five styles (poison, stab, shot, burning, electric). It
// waits hidden at its parking place and is shown at the point of death; the burning one runs on in
// the player's facing direction with a force that decays towards zero.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace bn {
class Animator;
class ParticleSystem;
}  // namespace bn

namespace game {

class NinjaMovementScript;

class XacChetChay : public bn::Behaviour {
    BN_COMPONENT(XacChetChay, bn::Behaviour)
public:
    XacChetChay() = default;

    // ---- scene settings ----
    bn::Ref<bn::GameObject> MySpriteOBJ;  // carries the animator
    bn::Ref<bn::ParticleSystem> MauXanh, MauDo, SetGiat, Lua;
    float timeToMove = 0;  // decay rate of the run force
    float ForceMove = 0;   // current run force
    bn::Ref<NinjaMovementScript> playerScript;

    // ---- state ----
    bool startRun = false;
    bn::Ref<bn::Animator> anim;
    bn::Vec2 startPos;
    float forc = 0;

    void awake() override;   // remembers the parking place and the run force, then hides itself
    void update() override;  // the burning run

    void DocAction(bn::Vec2 p);
    void XienAction(bn::Vec2 p);
    void BanAction(bn::Vec2 p);
    void ChayAction(bn::Vec2 p);
    void GiatAction(bn::Vec2 p);
    void HideNow();

    // The stab and shot corpses' trigger for a draw in [0, 99].
    static const char* stabTrigger(int draw) { return draw <= 49 ? "Die" : "Doc"; }

private:
    bool playerLooksRight() const;
    void show(bn::Vec2 p, float scaleX, const char* trigger, bn::ParticleSystem* ps);
};

}  // namespace game
