// SPDX-License-Identifier: MIT

// Audio backend and the per-engine list of sources. The device is process-wide: the window run
// calls openDevice() once; without it (or when it fails) every source runs silent with the same
// state. Sources advance at the engine's animate phase in unscaled time.
#pragma once
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace bn {

class AudioSource;
class AudioListener;

class AudioSystem : public EngineSystem {
public:
    static AudioSystem& get();
    static AudioSystem* find();  // null when no engine or no audio system yet

    // Opens SDL audio and the mixer. False (logged once) when no device can be opened.
    static bool openDevice();
    static void closeDevice();
    static bool deviceOpen();
    static int deviceGeneration();  // changes when the device closes
    // Mixer channel pool (device open only); -1 when none.
    static int acquireChannel();
    static void releaseChannel(int ch);

    AudioSystem();
    ~AudioSystem() override;

    void animate(float dt, float unscaledDt) override;

    void add(AudioSource* s);
    void remove(AudioSource* s);
    void setListener(AudioListener* l);
    void clearListener(AudioListener* l);
    AudioListener* listener() const { return listener_; }

    float masterVolume = 1;
    std::array<float, 2> groupVolume{1, 1};  // by AudioGroup
    bool paused = false;
    void setPaused(bool p);

private:
    std::vector<AudioSource*> sources_;
    AudioListener* listener_ = nullptr;
};

}  // namespace bn
