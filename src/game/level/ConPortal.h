// SPDX-License-Identifier: MIT

// The portal gate: on the ninja's first touch it shows its entry effect, hands the ninja the gate
// ("CongPortal"), plays its finish sound, and 2 s later (game time) opens the portal with a
// second sound.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace bn {
class AudioSource;
}

namespace game {

class ConPortal : public bn::Behaviour {
    BN_COMPONENT(ConPortal, bn::Behaviour)
public:
    // ---- scene settings ----
    bn::Ref<bn::AudioSource> AudioFinish;    // plays its own clip at entry
    bn::AssetRef<bn::AudioClip> samsetClip;  // played on AudioFinish when the portal opens
    bn::Ref<bn::GameObject> samset;          // shown at entry
    bn::Ref<bn::GameObject> portal;          // shown 2 s later

    // ---- state ----
    bool sended = false;  // once

    static constexpr float kPortalDelay = 2.0f;

    // A trigger contact by `other` (the ninja, or anything else, which is ignored).
    void contact(bn::GameObject* other);
    void onTriggerEnter2D(bn::Collider2D& other) override;

private:
    bn::Routine openPortal();
};

}  // namespace game
