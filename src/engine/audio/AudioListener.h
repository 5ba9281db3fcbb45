// SPDX-License-Identifier: MIT

// The ear of the scene (usually on the camera) and the global audio controls: master volume and
// pause / resume of every source.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bn {

enum class AudioGroup : int;

class AudioListener : public Behaviour {
    BN_COMPONENT(AudioListener, Behaviour)
public:
    // Master volume 0..1 applied on top of every source's own volume.
    static float volume();
    static void setVolume(float v);
    // The volume 0..1 of one group of sources (music, effects), under the master volume.
    static float groupVolume(AudioGroup g);
    static void setGroupVolume(AudioGroup g, float v);
    // Pauses (true) or resumes (false) every source; sources started while paused start paused.
    static void setPaused(bool paused);
    static bool paused();

    // World x/y of the enabled listener (the origin when there is none); sources pan from it.
    static Vec2 listenerPosition();
    static bool hasListener();

    AudioListener() = default;
    ~AudioListener() override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace bn
