// SPDX-License-Identifier: MIT

#include "engine/audio/AudioSource.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace bn {

// The system may be gone or replaced by now, so `system_` is used only if it is still the current
// one.
AudioSource::~AudioSource() {
    releaseChannel();
    if (auto* s = AudioSystem::find(); s && s == system_) s->remove(this);
    system_ = nullptr;
}

// Until this has run, begin() refuses to start a sound.
void AudioSource::awake() {
    system_ = &AudioSystem::get();
    system_->add(this);
}

// Runs on each enabling, so a source that is switched off and on starts its clip from the
// beginning.
void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    // Must come before releaseChannel(), which forgets the channel number that stop() needs to
    // halt the voice.
    stop();
    releaseChannel();
    if (system_) system_->remove(this);
    system_ = nullptr;
}

void AudioSource::releaseChannel() {
    // A channel number counts only for the device generation it was acquired under; an outdated
    // one is just forgotten.
    if (channel_ >= 0 && channelGeneration_ == AudioSystem::deviceGeneration()) AudioSystem::releaseChannel(channel_);
    channel_ = -1;
}

// Sets up the sound as simulated first and hands it to the mixer only if device, channel, samples
// and playback all work out. Each early return after that point leaves a silent sound that
// advance() still times and ends.
void AudioSource::begin(const AudioClip* c, bool looping, float scale) {
    stop();  // one sound per source: the new one cuts the old
    if (!c || !system_ || destroyed()) return;
    sounding_ = c;
    // Holds the field's clip, not `c`: during a one-shot the two may differ, and advance() must
    // not take that for a clip change.
    fieldClip_ = clip.get();
    playing_ = true;
    paused_ = false;
    looping_ = looping;
    // The floor also catches zero, negative, NaN and infinite pitch. The rate scales the clock in
    // advance(): at pitch 2 a simulated 3 s clip ends after 1.5 s.
    rate_ = pitch > 0.01f && std::isfinite(pitch) ? pitch : 0.01f;
    scale_ = scale;
    elapsed_ = 0;
    simulated_ = true;
    if (!AudioSystem::deviceOpen()) return;
    if (channel_ >= 0 && channelGeneration_ != AudioSystem::deviceGeneration()) channel_ = -1;
    if (channel_ < 0) {
        channel_ = AudioSystem::acquireChannel();
        channelGeneration_ = AudioSystem::deviceGeneration();
    }
    Mix_Chunk* chunk = c->chunk();
    if (channel_ < 0 || !chunk) return;
    // Values outside the real ranges (0 to 128, -100 to 100) force applyOutput() to send both
    // settings before the first sample is heard.
    appliedVolume_ = -1;
    appliedPan_ = 1000;
    applyOutput();
    if (Mix_PlayChannel(channel_, chunk, looping ? -1 : 0) < 0) return;
    simulated_ = false;
    // `paused_` stays false, so applyListenerPause(false) will resume this voice.
    if (system_->paused) Mix_Pause(channel_);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    begin(clip.get(), loop, 1);
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    // A negative scale becomes 0 and a non-finite one 1. Scales above 1 are kept and can make up
    // for a low volume, up to the cap in applyOutput().
    begin(c, false, std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 1.f);
}

void AudioSource::setClip(const AudioClip* c) {
    if (c == clip.get()) return;
    stop();
    clip.asset = c;
    // Assigned in place (no temporary): keeps steady frames off the heap.
    if (c) clip.path = c->name;
    else clip.path.clear();
}

// Halts the voice only if this source has one on the current device. The channel is kept for the
// next sound.
void AudioSource::stop() {
    if (!simulated_ && channel_ >= 0 && channelGeneration_ == AudioSystem::deviceGeneration())
        Mix_HaltChannel(channel_);
    playing_ = paused_ = false;
    simulated_ = true;
    sounding_ = nullptr;
    elapsed_ = 0;
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (!simulated_) Mix_Pause(channel_);
}

void AudioSource::unPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // While the listener is paused the voice stays paused; applyListenerPause(false) resumes it
    // later.
    if (!simulated_ && !(system_ && system_->paused)) Mix_Resume(channel_);
}

void AudioSource::applyListenerPause(bool p) {
    // A source paused by its own pause() is skipped, so resuming the listener does not wake it.
    if (!playing_ || paused_ || simulated_) return;
    if (p) Mix_Pause(channel_);
    else Mix_Resume(channel_);
}

// Multiplies the levels: volume 0.5, master 0.8 and group 0.5 give 0.2. A one-shot scale can lift
// the result above 1.
float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    const float master = system_ ? system_->masterVolume * system_->groupVolume[static_cast<std::size_t>(group)] : 1.f;
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    return v * master * (playing_ ? scale_ : 1.f);
}

float AudioSource::pan() const {
    if (spatialBlend <= 0 || !transform() || !system_ || !system_->listener()) return 0;
    const float dx = transform()->position().x - AudioListener::listenerPosition().x;
    const float range = panDistance > 0.001f ? panDistance : 0.001f;
    const float p = std::clamp(dx / range, -1.f, 1.f) * std::min(spatialBlend, 1.f);
    return std::isfinite(p) ? p : 0.f;
}

// Rounds to the mixer's own steps and calls it only when a step changes, so this can run on every
// advance().
void AudioSource::applyOutput() {
    if (channel_ < 0) return;
    const int vol = static_cast<int>(std::lround(std::min(effectiveVolume(), 1.f) * MIX_MAX_VOLUME));
    if (vol != appliedVolume_) {
        Mix_Volume(channel_, vol);
        appliedVolume_ = vol;
    }
    const int p = static_cast<int>(std::lround(pan() * 100));
    if (p != appliedPan_) {
        const float f = static_cast<float>(p) / 100.f;
        // The nearer side stays at full level and the other fades: pan 0.25 gives left 191, right
        // 255.
        const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - f)));
        const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + f)));
        Mix_SetPanning(channel_, left, right);
        appliedPan_ = p;
    }
}

void AudioSource::advance(float realDt, bool listenerPaused) {
    if (!playing_) return;
    if (clip.get() != fieldClip_) {  // a new clip on a playing source cuts the old one
        stop();
        return;
    }
    if (!simulated_) {
        // Runs before the pause checks, so volume and pan changes reach a paused voice too.
        applyOutput();
        // A real voice ends when the mixer says so, not by the clip's length.
        if (!paused_ && !listenerPaused && !Mix_Playing(channel_)) {
            stop();
            return;
        }
    }
    if (paused_ || listenerPaused) return;
    elapsed_ += realDt * rate_;
    const float len = sounding_ ? sounding_->length : 0.f;
    if (looping_) {
        // Wraps the position: 3.2 s into a 3 s loop becomes 0.2. Zero length is left out because
        // fmod would give NaN.
        if (len > 0) elapsed_ = std::fmod(elapsed_, len);
    } else if (simulated_ && elapsed_ >= len) {
        stop();
    }
}

BN_REGISTER(AudioSource) {
    c.field("clip", &AudioSource::clip);
    c.field("volume", &AudioSource::volume);
    c.field("loop", &AudioSource::loop);
    c.field("playOnAwake", &AudioSource::playOnAwake);
    c.field("mute", &AudioSource::mute);
    c.field("pitch", &AudioSource::pitch);
    c.field("spatialBlend", &AudioSource::spatialBlend);
    c.field("panDistance", &AudioSource::panDistance);
    // The names follow the order of AudioGroup's values: Effects is 0, Music is 1.
    c.enumField("group", &AudioSource::group, {"Effects", "Music"});
    c.method("Play", &AudioSource::play);
    c.method("Stop", &AudioSource::stop);
    c.method("Pause", &AudioSource::pause);
    c.method("UnPause", &AudioSource::unPause);
}

}  // namespace bn
