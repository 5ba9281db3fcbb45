// SPDX-License-Identifier: MIT

// The chargers of the soldier family. Both run back and forth between the outer borders while
// they see the ninja and wound it by contact along a short ray, with no strike animation and no
// cooldown; a raised shield stops the contact without sparks.
//   LinhGacKK      charging spearman; a hit turns it toward the ninja instead of reversing
//   LinhGai        spiked-shield soldier: lowers its shield to charge and raises it again; its
//                  shield (LinhGaiShield, tag "Trap2") kills the ninja on touch; the corpse stays
#pragma once
#include <vector>

#include "game/opponents/LinhCamKiem.h"

namespace game {

class LinhGacKK : public LinhCamKiem {
    BN_COMPONENT(LinhGacKK, LinhCamKiem)
public:
    bool speak = true;
    LinhGacKK() { playsGoBack_ = false; }
    void DiXien(float dt) override;

protected:
    // Run between the outer borders at speedFollow and wound on contact.
    void charge(float dt);
    void afterHit() override;
};

class LinhGai : public LinhGacKK {
    BN_COMPONENT(LinhGai, LinhGacKK)
public:
    // How far the shield child sinks when lowered (units), so shurikens pass over it.
    static constexpr float kShieldLoweredDrop = 0.7f;
    static constexpr float kLowerStand = 1.0f;  // seconds standing after lowering
    static constexpr float kRaiseDelay = 1.0f;  // "NangKhien" to raising
    static constexpr float kRaiseStand = 1.2f;  // seconds standing after raising
    static constexpr float kStopAniDelay = 2.5f;

    float speedtg = 0, speedFollowtg = 0;
    std::vector<bn::Ref<bn::GameObject>> bodyDestroy;
    bool up = true;
    bn::Ref<bn::GameObject> shield;  // the shield child (moved down while lowered)

    void awake() override;
    void step(float dt) override;
    void DiXien(float dt) override;

    void HaKhien();
    void NangKhien();
    void NangSauTime();
    void DiTiep();
    void StopAni();

protected:
    void afterHit() override;
    void deathSequence() override;
    void activeChanged(bool on) override;

private:
    void setUp(bool on);
    bn::Vec3 shieldUpPos_{};
    bool shieldPosKnown_ = false;
};

// On the shield child: the ninja died on it, so the soldier raises its shield again.
class LinhGaiShield : public bn::Behaviour {
    BN_COMPONENT(LinhGaiShield, bn::Behaviour)
public:
    bn::Ref<LinhGai> mainEnemyScript;
    void KilledPlayer();
};

}  // namespace game
