// SPDX-License-Identifier: MIT

#include "engine/audio/AudioClip.h"

#include <SDL2/SDL_mixer.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace bn {
namespace {

// Assembles the value byte by byte, independent of the host's byte order and alignment: 44 AC 00
// 00 (hex) gives 68 + 172 * 256 = 44100. The casts come before the shifts so the top byte never
// lands in a signed int's sign bit.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// RIFF/WAVE header: rate, channels and the data chunk's length.
bool readWavInfo(std::ifstream& in, AudioClip& c) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    // Zero means no usable "fmt " chunk has been seen yet; a "data" chunk met in that state is
    // refused, which also avoids dividing by zero.
    std::uint32_t byteRate = 0;
    // Chunks may come in any number before "data"; the limit ends the walk through a file that
    // never reaches it.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char h[8];
        if (!in.read(reinterpret_cast<char*>(h), 8)) return false;
        const std::uint32_t size = le32(h + 4);
        if (std::memcmp(h, "fmt ", 4) == 0) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return false;
            c.channels = le16(f + 2);
            c.frequency = static_cast<int>(le32(f + 4));
            byteRate = le32(f + 8);
            // Skips the format extension plus the pad byte that follows odd-sized RIFF chunks:
            // size 18 skips 2 bytes, size 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (byteRate == 0 || c.frequency <= 0) return false;
            // Bytes divided by bytes per second: 88200 bytes at 176400 a second last 0.5 s. The
            // samples themselves are not read.
            c.length = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        if (!in) return false;
    }
    return false;
}

// Ogg Vorbis: the rate from the identification header, the length from the last page's
// granule position.
bool readOggInfo(std::ifstream& in, AudioClip& c) {
    unsigned char page[27 + 255];
    if (!in.read(reinterpret_cast<char*>(page), 27) || std::memcmp(page, "OggS", 4) != 0) return false;
    // Byte 26 counts the entries of the one-byte-per-segment table that follows; skipping it lands
    // on the first packet.
    const int segs = page[26];
    unsigned char id[30];
    if (!in.seekg(segs, std::ios::cur) || !in.read(reinterpret_cast<char*>(id), 30)) return false;
    // Refuses Ogg files whose first packet belongs to another codec.
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return false;
    c.channels = id[11];
    c.frequency = static_cast<int>(le32(id + 12));
    if (c.frequency <= 0) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An Ogg page is at most 27 + 255 + 255 * 255 = 65307 bytes, so this tail is long enough to
    // hold a whole final page; shorter files are read completely.
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<char> buf(static_cast<std::size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(buf.data(), tail)) return false;
    // Searching backwards makes the first match the last page. The start leaves room for the 8
    // granule bytes at offsets 6 to 13.
    for (std::streamoff i = tail - 14; i >= 0; --i) {
        if (std::memcmp(buf.data() + i, "OggS", 4) != 0) continue;
        std::uint64_t granule = 0;
        for (int b = 7; b >= 0; --b)
            granule = granule << 8 | static_cast<unsigned char>(buf[static_cast<std::size_t>(i + 6 + b)]);
        // For Vorbis the granule position counts samples per channel: 88200 at 44100 Hz is 2 s.
        c.length = static_cast<float>(static_cast<double>(granule) / c.frequency);
        return true;
    }
    return false;
}

// Registers the loader as a side effect of static initialization. A failed load passes on as a
// null pointer with `error` filled.
const bool kLoaderRegistered = [] {
    Assets::registerLoader(AudioClip::kAssetType, [](const std::string& path, std::string& error) {
        return std::shared_ptr<const void>(AudioClip::load(path, error));
    });
    return true;
}();

}  // namespace

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

// Without a device nothing is recorded as failed, so a later call can still decode once one opens.
// The clip owns the result and frees it in its destructor.
Mix_Chunk* AudioClip::chunk() const {
    if (chunk_ || chunkFailed_ || file.empty() || !AudioSystem::deviceOpen()) return chunk_;
    chunk_ = Mix_LoadWAV(file.c_str());
    if (!chunk_) {
        // Remembered so that later plays neither retry the file nor log again.
        chunkFailed_ = true;
        Log::error("audio clip {} could not be decoded: {}", name, Mix_GetError());
    }
    return chunk_;
}

// Tries .wav before .ogg. A file that opens but has a bad header ends the search with an error;
// the other extension is not tried.
std::shared_ptr<AudioClip> AudioClip::load(const std::string& name, std::string& error) {
    (void)kLoaderRegistered;
    for (const char* ext : {".wav", ".ogg"}) {
        const std::filesystem::path p = Paths::content("audio/" + name + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;  // a pipe or device would block the open
        std::ifstream in(p, std::ios::binary);
        if (!in) continue;
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->file = p.string();
        // The character after the dot tells the two extensions apart.
        const bool ok = ext[1] == 'w' ? readWavInfo(in, *c) : readOggInfo(in, *c);
        if (!ok) {
            error = "audio clip " + name + ": " + p.string() + " is not a readable " + (ext + 1) + " file";
            return nullptr;
        }
        if (AudioSystem::deviceOpen()) c->chunk();  // decode now rather than on the first play
        return c;
    }
    error = "audio clip " + name + " not found (content/audio/" + name + ".wav or .ogg)";
    return nullptr;
}

// The empty `file` makes chunk() return null, so a source playing this clip is timed by `length`
// alone.
std::shared_ptr<AudioClip> AudioClip::makeSilent(std::string name, float seconds, int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = seconds;
    c->frequency = frequency;
    c->channels = 1;
    return c;
}

}  // namespace bn
