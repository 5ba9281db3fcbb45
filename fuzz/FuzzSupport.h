// Shared set-up of the libFuzzer targets: a private content root (the real content folders linked
// in, plus an empty "fuzz" folder the inputs are written to), a private data folder, a quiet log.
#pragma once
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"

namespace fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The per-process scratch folder (content root with content/ linked in; "data" as the data folder).
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        fs::path d = fs::temp_directory_path() / ("bn-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "content" / "fuzz");
        fs::create_directories(d / "data");
        for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "content"))
            fs::create_directory_symlink(e.path(), d / "content" / e.path().filename());
        // Maps written to content/fuzz/ find the game's tilesets beside them.
        for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "content" / "levels"))
            if (e.path().extension() == ".tsj")
                fs::create_symlink(e.path(), d / "content" / "fuzz" / e.path().filename());
        bn::Paths::setContentRoot(d / "content");
        bn::Paths::setDataDir(d / "data");
        return d;
    }();
    return dir;
}

// Stops the run with the broken property named (libFuzzer then keeps the input).
[[noreturn]] inline void violated(const char* what) {
    std::fprintf(stderr, "fuzz property violated: %s\n", what);
    std::abort();
}

// Silences the log (errors are the expected answer to most inputs).
inline void quiet() {
    bn::Log::setSink([](bn::LogLevel, std::string_view) {});
    bn::Log::setEnabled(false);
}

// Frames a built scene or instance is played for: each runs one physics step, which reaches every
// body, collider and value Box2D would assert on.
inline constexpr int kPlayFrames = 3;

// Activates what `ctx` built cleanly, plays it for kPlayFrames, then removes it; a failed build is
// discarded unplayed.
inline void playBriefly(bn::SceneBuildContext& ctx) {
    auto& engine = bn::Engine::get();
    if (ctx.failed()) {
        ctx.discard();
    } else {
        engine.activateNew(ctx.roots());
        for (int i = 0; i < kPlayFrames; ++i) engine.tick(engine.time().fixedDeltaTime);
        engine.unloadSceneObjects();
    }
    engine.tick(0);
}

// Writes the input under content/fuzz/ and returns its content-relative path.
inline std::string writeContent(const std::string& name, std::string_view bytes) {
    std::ofstream(scratch() / "content" / "fuzz" / name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return "fuzz/" + name;
}

// Empties a folder (files moved aside by a reader pile up otherwise).
inline void clearFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
}

}  // namespace fuzz
