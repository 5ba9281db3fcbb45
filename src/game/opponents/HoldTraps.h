// SPDX-License-Identifier: MIT

// Traps that hold the ninja: the bear trap `TrapBayGau` (snaps shut, holds for `timeHold`, breaks)
// and the cage trap `TrapLong` (springs once, drops its cage `CaiLong` with a spearman inside and
// holds until the ninja dies). The shield or a dash at the dash skill's top level breaks either.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace bn {
class Animator;
class Collider2D;
}  // namespace bn

namespace game {

class NinjaMovementScript;

// ---- tuning (seconds) ----
inline constexpr float kTrapRemoveDelay = 3.0f;  // a broken trap stays this long
inline constexpr float kCageBreakDelay = 0.5f;   // after the held ninja dies, TrapBreak runs
inline constexpr float kSpearClangDelay = 0.3f;  // the spearman's clang after it appears

// What a player stepping in does to a holding trap.
enum class HoldOutcome : int { Hold, BreakAtOnce, Inert };
// No controller: the bear trap breaks, the cage stays inert; the shield or a top-level dash
// breaks both; otherwise the trap holds.
HoldOutcome holdOutcome(const NinjaMovementScript* ninja, bool cage);

class TrapBayGau : public bn::Behaviour {
    BN_COMPONENT(TrapBayGau, bn::Behaviour)
public:
    float timeHold = 0;
    bn::Ref<bn::Animator> anim;
    bool actived = false;
    bn::Ref<bn::Transform> player;
    bn::Ref<NinjaMovementScript> ninjaScript;
    bool br = false;

    void awake() override;
    void update() override;
    void onTriggerEnter2D(bn::Collider2D& other) override;

    // A player object stepping in (tests call it directly).
    virtual void stepIn(bn::GameObject* p);
    // Breaks if not broken yet: "Break", the snap sound, `br`, not holding.
    void breakTrap();
    void TrapBreak();

protected:
    bool following();  // keeps the trap on the held ninja; false once the ninja is dying
    void trigger(const char* name);
    void snapSound();
    // Breaks at once; moved to the player when the shield or the dash broke it.
    void breakOnTheSpot(bool moveToPlayer);

private:
    bn::Routine holdRoutine();
};

class TrapLong : public TrapBayGau {
    BN_COMPONENT(TrapLong, TrapBayGau)
public:
    bn::Ref<bn::GameObject> CaiLong;  // the falling cage (hidden until sprung)
    bool used = false;

    void awake() override;
    void update() override;
    void stepIn(bn::GameObject* p) override;

private:
    bool breakScheduled_ = false;
};

// The cage's own body: the first collision clangs.
class TrapLongCaiLong : public bn::Behaviour {
    BN_COMPONENT(TrapLongCaiLong, bn::Behaviour)
public:
    bool sended = false;
    void onCollisionEnter2D(const bn::Collision2D& c) override;
    void land();
};

// The spearman in the cage: clangs shortly after it appears and stabs on its animation's "Xien".
class TrapLongLinh : public bn::Behaviour {
    BN_COMPONENT(TrapLongLinh, bn::Behaviour)
public:
    bn::Ref<bn::Transform> dauGiao;  // spear head
    bn::Ref<NinjaMovementScript> playerScript;

    void awake() override;
    void start() override;
    void Xien();
    void Clang();
};

}  // namespace game
