// SPDX-License-Identifier: MIT

// Relays on the soldiers' visual children: the animator there raises the strike and throw events
// at their frames, and each relay forwards its event to the soldier it belongs to (`mainScript`).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/opponents/LinhCamKiem.h"
#include "game/opponents/LinhNemBom.h"

namespace game {

class LinhCamKiemAnimation : public bn::Behaviour {
    BN_COMPONENT(LinhCamKiemAnimation, bn::Behaviour)
public:
    bn::Ref<LinhCamKiem> mainScript;
    void Chem();
};

class LinhDashAnimator : public bn::Behaviour {
    BN_COMPONENT(LinhDashAnimator, bn::Behaviour)
public:
    bn::Ref<LinhDash> mainScript;
    void Chem();
};

class LinhGacKGAnimator : public bn::Behaviour {
    BN_COMPONENT(LinhGacKGAnimator, bn::Behaviour)
public:
    bn::Ref<LinhGacKG> mainScript;
    void Xien();
};

class LinhGacSungAnimation : public bn::Behaviour {
    BN_COMPONENT(LinhGacSungAnimation, bn::Behaviour)
public:
    bn::Ref<LinhGacSung> mainScript;
    void Ban();
    void nap();
};

class LinhNemBomAnimator : public bn::Behaviour {
    BN_COMPONENT(LinhNemBomAnimator, bn::Behaviour)
public:
    bn::Ref<LinhNemBom> mainScript;
    void Nem();
    void NemBom() { Nem(); }
};

}  // namespace game
