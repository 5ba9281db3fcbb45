// SPDX-License-Identifier: MIT

// A sound source on a scene object. It plays one clip at a time on its own channel: playing
// (a new clip or the same) cuts what it was playing. Fields are set by scenes and code; volume,
// mute and position apply live, `loop` and `pitch` are read when a clip starts.
//
// With no open audio device (headless runs, tests, no sound card) the source keeps the same
// state and ends a non-looping clip after its length (divided by pitch) of unscaled time.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace bn {

class AudioSystem;

// What a source plays, for the player's separate music and effects volumes.
enum class AudioGroup : int { Effects, Music };

class AudioSource : public Behaviour {
    BN_COMPONENT(AudioSource, Behaviour)
public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float pitch = 1;
    // 0 = plain stereo (no pan); 1 = panned fully by the source's x relative to the listener.
    float spatialBlend = 0;
    float panDistance = 10;  // world units from the listener to a full left/right pan
    AudioGroup group = AudioGroup::Effects;

    AudioSource() = default;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    void play();
    void stop();
    void pause();
    void unPause();
    // Plays `c` once on this source (cutting the current sound) without changing `clip`.
    void playOneShot(const AudioClip* c, float volumeScale = 1);
    // Puts a clip on the source; a playing source stops (call play() to hear it).
    void setClip(const AudioClip* c);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // The clip sounding now (the one-shot clip during a one-shot), or null.
    const AudioClip* playingClip() const { return playing_ ? sounding_ : nullptr; }
    float time() const { return elapsed_; }  // seconds into the sounding clip
    // Output level after mute, one-shot scale, the group's and the master volume.
    float effectiveVolume() const;
    // -1 (left) .. 1 (right), from the world x relative to the listener and spatialBlend.
    float pan() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Audio system side.
    void advance(float realDt, bool listenerPaused);
    void applyListenerPause(bool paused);
    void detachSystem() {
        system_ = nullptr;
        channel_ = -1;
    }

private:
    void begin(const AudioClip* c, bool looping, float scale);
    void applyOutput();
    void releaseChannel();

    AudioSystem* system_ = nullptr;
    const AudioClip* sounding_ = nullptr;
    const AudioClip* fieldClip_ = nullptr;  // `clip` when the sound started (a change cuts it)
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
    float rate_ = 1;
    float scale_ = 1;
    float elapsed_ = 0;
    int channel_ = -1;
    int channelGeneration_ = 0;
    bool simulated_ = true;  // no mixer voice: the end comes from the clip's length
    int appliedVolume_ = -1;
    int appliedPan_ = 1000;
};

}  // namespace bn
