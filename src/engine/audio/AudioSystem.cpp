// SPDX-License-Identifier: MIT

#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace bn {
namespace {

// Keeps one process-wide mixer device with a growing pool of channels, and advances the sources
// registered with an engine's audio system. openDevice() has to succeed before acquireChannel()
// can hand out a channel; before that, and after closeDevice(), it returns -1. The device state is
// a static that outlives any one AudioSystem, while the sources, listener, volumes and pause flag
// belong to the system object. The AudioListener methods at the end are a front to that object:
// they reach it through get(), but teardown goes through find(), which may return null.
struct Device {
    bool open = false;
    bool failureLogged = false;
    // True only when openDevice() itself started SDL's audio subsystem, so closing leaves alone
    // one that was already running.
    bool startedAudio = false;
    std::vector<bool> channelUsed;  // mixer channels handed to sources
    // A channel number is valid only for the generation it was acquired in; after a close and
    // reopen the same number may belong to another source.
    int generation = 0;
};
Device& device() {
    static Device d;
    return d;
}
constexpr int kInitialChannels = 32;

}  // namespace

bool AudioSystem::openDevice() {
    auto& d = device();
    if (d.open) return true;
    auto fail = [&d](const char* what) {
        if (!d.failureLogged) Log::warn("audio device unavailable ({}: {}); sound is silent", what, SDL_GetError());
        d.failureLogged = true;
        return false;
    };
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio");
        d.startedAudio = true;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing Ogg decoder only affects .ogg clips
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Reported before the cleanup, because SDL_GetError() returns the latest error and the
        // calls below could replace it.
        fail("mixer");
        Mix_Quit();
        if (d.startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.startedAudio = false;
        return false;
    }
    Mix_AllocateChannels(kInitialChannels);
    d.channelUsed.assign(kInitialChannels, false);
    d.open = true;
    d.failureLogged = false;  // a later failure is news again
    return true;
}

void AudioSystem::closeDevice() {
    auto& d = device();
    if (!d.open) return;
    // Playback stops first, then the steps of openDevice() are undone in reverse: mixer device,
    // decoders, SDL subsystem.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    if (d.startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.startedAudio = false;
    d.open = false;
    d.channelUsed.clear();
    ++d.generation;  // channels handed out before are void
}

bool AudioSystem::deviceOpen() { return device().open; }
int AudioSystem::deviceGeneration() { return device().generation; }

// Hands out the lowest free channel and doubles the pool when none is free: with all 32 in use the
// mixer grows to 64 and channel 32, the first new one, is returned.
int AudioSystem::acquireChannel() {
    auto& d = device();
    if (!d.open) return -1;
    for (std::size_t i = 0; i < d.channelUsed.size(); ++i)
        if (!d.channelUsed[i]) {
            d.channelUsed[i] = true;
            return static_cast<int>(i);
        }
    const int n = static_cast<int>(d.channelUsed.size());
    Mix_AllocateChannels(n * 2);
    d.channelUsed.resize(static_cast<std::size_t>(n) * 2, false);
    d.channelUsed[static_cast<std::size_t>(n)] = true;
    return n;
}

// Does nothing for -1, for a number outside the pool or with the device closed, so a source that
// got no channel can call it too.
void AudioSystem::releaseChannel(int ch) {
    auto& d = device();
    if (!d.open || ch < 0 || ch >= static_cast<int>(d.channelUsed.size())) return;
    Mix_HaltChannel(ch);
    // Full level on both sides removes the mixer's panning effect, so the next source on this
    // channel does not inherit it.
    Mix_SetPanning(ch, 255, 255);
    d.channelUsed[static_cast<std::size_t>(ch)] = false;
}

AudioSystem* AudioSystem::find() { return Engine::exists() ? Engine::get().system<AudioSystem>() : nullptr; }

AudioSystem& AudioSystem::get() {
    if (auto* s = Engine::get().system<AudioSystem>()) return *s;
    return *Engine::get().ownSystem<AudioSystem>();
}

AudioSystem::AudioSystem() { sources_.reserve(64); }

// The list holds plain pointers, so each source must still be alive here, and one that dies
// earlier must have called remove(). Detaching tells the survivors that this system is gone.
AudioSystem::~AudioSystem() {
    for (auto* s : sources_) {
        if (device().open) s->applyListenerPause(false);
        s->detachSystem();
    }
}

void AudioSystem::animate(float, float unscaledDt) {
    // Index loop: a source may stop (never add/remove) while advancing.
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->advance(unscaledDt, paused);
}

// Adding a source twice keeps one entry; otherwise it would advance twice per frame.
void AudioSystem::add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::remove(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::setListener(AudioListener* l) { listener_ = l; }
void AudioSystem::clearListener(AudioListener* l) {
    // Only the current listener can clear itself: if B was enabled after A, disabling A leaves B
    // in place.
    if (listener_ == l) listener_ = nullptr;
}

// Use this rather than writing the public flag, which would not call applyListenerPause() on the
// sources.
void AudioSystem::setPaused(bool p) {
    paused = p;
    for (auto* s : sources_) s->applyListenerPause(p);
}

// ---- AudioListener ----

float AudioListener::volume() { return AudioSystem::get().masterVolume; }
void AudioListener::setVolume(float v) {
    // std::clamp would let NaN through, so non-finite values become 0: 1.7 gives 1, but infinity
    // gives 0.
    AudioSystem::get().masterVolume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
// The group is a direct, unchecked index into two entries; a group value above 1 needs a larger
// array.
float AudioListener::groupVolume(AudioGroup g) { return AudioSystem::get().groupVolume[static_cast<std::size_t>(g)]; }
void AudioListener::setGroupVolume(AudioGroup g, float v) {
    AudioSystem::get().groupVolume[static_cast<std::size_t>(g)] = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
void AudioListener::setPaused(bool p) { AudioSystem::get().setPaused(p); }
bool AudioListener::paused() { return AudioSystem::get().paused; }
bool AudioListener::hasListener() { return AudioSystem::get().listener() != nullptr; }
// The default value also stands for "no listener"; hasListener() tells the two apart.
Vec2 AudioListener::listenerPosition() {
    auto* l = AudioSystem::get().listener();
    if (!l || !l->transform()) return {};
    Vec3 p = l->transform()->position();
    return {p.x, p.y};
}
void AudioListener::onEnable() { AudioSystem::get().setListener(this); }
void AudioListener::onDisable() {
    if (auto* s = AudioSystem::find()) s->clearListener(this);
}
void AudioListener::onDestroy() {
    if (auto* s = AudioSystem::find()) s->clearListener(this);
}
// Covers a listener destroyed without onDisable() or onDestroy(), which would leave the system
// with a dangling pointer.
AudioListener::~AudioListener() {
    if (auto* s = AudioSystem::find()) s->clearListener(this);
}

BN_REGISTER(AudioListener) {}

}  // namespace bn
