// SPDX-License-Identifier: MIT

// A sound clip: content/audio/<name>.wav or .ogg, referenced by its name without extension
// ("sfx/coin_1"). The header (length, rate, channels) is read at load; the sample data is decoded
// by the mixer only while an audio device is open.
#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;

namespace bn {

struct AudioClip {
    static constexpr const char* kAssetType = "AudioClip";

    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    std::string name;  // "sfx/coin_1"
    std::string file;  // the file it came from (empty for generated clips)
    float length = 0;  // seconds
    int frequency = 0;
    int channels = 0;

    // Mixer samples, decoded on first use while the device is open; null without a device or
    // when decoding failed (logged once per clip).
    Mix_Chunk* chunk() const;

    // Reads `name` from content/audio/. Null with `error` set when no readable file exists.
    static std::shared_ptr<AudioClip> load(const std::string& name, std::string& error);
    // A clip of silence with the given length, with no file (tests and generated sounds).
    static std::shared_ptr<AudioClip> makeSilent(std::string name, float seconds, int frequency = 22050);

private:
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable bool chunkFailed_ = false;
};

}  // namespace bn
