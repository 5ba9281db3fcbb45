// SPDX-License-Identifier: MIT
// Ground tiles drawn side by side show no seam: a tile drawn from the shared tile sheet must look
// like the same tile drawn from a picture of its own, at the window's scales, with the smoothing
// the window uses. Drawn by SDL's GPU renderer on its offscreen video driver (the software
// renderer never samples outside a frame, so it cannot show the fault).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLogicalW = 1280, kLogicalH = 720;
constexpr int kGridCols = 6, kGridRows = 4;
// Largest difference of one colour channel between the two drawings that is not a seam (rounding).
constexpr int kChannelTolerance = 6;

// The ground of a level: grass tops over dirt, with a stone column beside it.
const char* tileAt(int col, int row) {
    if (col == kGridCols - 1) return "tiles/stone_wall";
    if (row == 0) return col == 0 ? "tiles/ground_top_left" : "tiles/ground_top_mid";
    return "tiles/dirt_fill";
}

struct Scale {
    const char* name;
    int windowW, windowH;
};

// A copy of a sheet frame as an image of its own: its edges clamp to its own pixels.
std::shared_ptr<bn::Texture> ownPicture(const bn::Sprite& s) {
    SDL_Surface* sheet = s.texture->surface();
    const int w = static_cast<int>(s.rect.w), h = static_cast<int>(s.rect.h);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch,
                    static_cast<const std::uint8_t*>(sheet->pixels) + (static_cast<int>(s.rect.y) + y) * sheet->pitch +
                        static_cast<int>(s.rect.x) * 4,
                    static_cast<std::size_t>(w) * 4);
    return bn::Texture::fromSurface(out, s.name + " alone");
}

// Draws the tile grid from the sheet and from the tiles' own pictures in a window of the given
// size and writes both frames as PNGs. Runs in a child process: the GL driver's own allocations
// live until the process ends and are not this program's leaks. Returns "" or what failed.
std::string drawBoth(const Scale& sc, const fs::path& sheetPng, const fs::path& alonePng) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video: ") + SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("seams", 0, 0, sc.windowW, sc.windowH, SDL_WINDOW_HIDDEN);
    if (!window) return std::string("no window: ") + SDL_GetError();
    auto backend = bn::makeWindowBackend(window, kLogicalW, kLogicalH, false);
    if (!backend) return "no renderer";
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(window), &info);
    if (info.flags & SDL_RENDERER_SOFTWARE) return "skip: only the software renderer";

    bn::Engine::reset();
    bn::Application::setScreenSize(kLogicalW, kLogicalH);
    auto& rs = bn::RenderSystem::get();
    rs.setBackend(std::move(backend));
    auto* camObj = bn::GameObject::create("Cam");
    // Off the pixel grid, as a following camera mostly is.
    camObj->transform()->setPosition({2.37f, 1.61f, -10});
    camObj->addComponent<bn::Camera>()->orthographicSize = 6;

    std::vector<std::shared_ptr<bn::Texture>> pictures;
    std::vector<std::unique_ptr<bn::Sprite>> alone;
    std::vector<std::pair<bn::SpriteRenderer*, const bn::Sprite*>> tiles;
    for (int row = 0; row < kGridRows; ++row)
        for (int col = 0; col < kGridCols; ++col) {
            std::string err;
            const bn::Sprite* fromSheet = bn::Assets::load<bn::Sprite>(tileAt(col, row), err);
            if (!fromSheet) return err;
            if (!fromSheet->texture->surface()) return "the tile sheet does not decode";
            pictures.push_back(ownPicture(*fromSheet));
            auto own = std::make_unique<bn::Sprite>(*fromSheet);
            own->texture = pictures.back().get();
            own->rect = {0, 0, fromSheet->rect.w, fromSheet->rect.h};
            alone.push_back(std::move(own));
            auto* g = bn::GameObject::create("t");
            g->transform()->setPosition({static_cast<float>(col), static_cast<float>(kGridRows - 1 - row), 0});
            auto* r = g->addComponent<bn::SpriteRenderer>();
            r->setSprite(fromSheet);
            tiles.emplace_back(r, alone.back().get());
        }
    rs.drawFrame(rs.backend());
    if (auto e = rs.backend().savePng(sheetPng.string()); !e.empty()) return e;
    for (auto& [r, own] : tiles) r->setSprite(own);
    rs.drawFrame(rs.backend());
    if (auto e = rs.backend().savePng(alonePng.string()); !e.empty()) return e;
    return {};
}

struct Frame {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;  // RGBA rows
    const std::uint8_t* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Frame readPng(const fs::path& p) {
    Frame f;
    SDL_Surface* raw = IMG_Load(p.c_str());
    if (!raw) return f;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    f.w = s->w;
    f.h = s->h;
    f.px.resize(static_cast<std::size_t>(f.w) * f.h * 4);
    for (int y = 0; y < f.h; ++y)
        std::memcpy(&f.px[static_cast<std::size_t>(y) * f.w * 4], static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<std::size_t>(f.w) * 4);
    SDL_FreeSurface(s);
    return f;
}

int channelDiff(const std::uint8_t* a, const std::uint8_t* b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[c]) - int(b[c])));
    return d;
}

class TileSeams : public ::testing::TestWithParam<Scale> {};

TEST_P(TileSeams, TilesSideBySideLookAsIfEachWereDrawnAlone) {
    const Scale sc = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("bn-seams-" + std::to_string(::getpid()) + "-" + sc.name);
    fs::create_directories(dir);
    const fs::path sheetPng = dir / "sheet.png", alonePng = dir / "alone.png", why = dir / "why.txt";

    const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = oldDriver ? oldDriver : "";
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string err = drawBoth(sc, sheetPng, alonePng);
        if (FILE* f = std::fopen(why.c_str(), "w")) {
            std::fputs(err.c_str(), f);
            std::fclose(f);
        }
        ::_exit(err.empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (oldDriver) ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    else ::unsetenv("SDL_VIDEODRIVER");
    std::string err;
    if (FILE* f = std::fopen(why.c_str(), "r")) {
        char buf[512] = {};
        err = std::fgets(buf, sizeof buf, f) ? buf : "";
        std::fclose(f);
    }
    if (err.rfind("skip", 0) == 0 || err.rfind("no video", 0) == 0 || err.rfind("no window", 0) == 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << err;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "drawing failed: " << err;

    const Frame sheet = readPng(sheetPng), own = readPng(alonePng);
    ASSERT_EQ(sheet.w, sc.windowW);
    ASSERT_EQ(own.w, sheet.w);
    ASSERT_EQ(own.h, sheet.h);
    // Window pixels of a world point (the frame fills the window: same aspect ratio).
    const float k = static_cast<float>(sc.windowH) / kLogicalH, ppu = kLogicalH / 12.f;
    auto winX = [&](float wx) { return static_cast<int>(((wx - 2.37f) * ppu + kLogicalW / 2.f) * k); };
    auto winY = [&](float wy) { return static_cast<int>((kLogicalH - ((wy - 1.61f) * ppu + kLogicalH / 2.f)) * k); };

    // Rows through the middle of each tile row cross every vertical tile boundary; columns through
    // the middle of each tile column cross every horizontal one.
    int seams = 0, worst = 0;
    std::string first;
    auto check = [&](int x, int y) {
        const int d = channelDiff(sheet.at(x, y), own.at(x, y));
        worst = std::max(worst, d);
        if (d > kChannelTolerance && seams++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    };
    for (int row = 0; row < kGridRows; ++row) {
        const int y = winY(static_cast<float>(kGridRows - 1 - row) + 0.4f);
        for (int x = winX(0) + 2; x < winX(kGridCols) - 2; ++x) check(x, y);
    }
    for (int col = 0; col < kGridCols; ++col) {
        const int x = winX(static_cast<float>(col) + 0.6f);
        for (int y = winY(kGridRows) + 2; y < winY(0) - 2; ++y) check(x, y);
    }
    EXPECT_EQ(seams, 0) << sc.name << ": " << seams << " pixels differ by more than " << kChannelTolerance << " (worst "
                        << worst << "), the first at " << first << "; frames in " << dir;
    if (seams == 0) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(WindowScales, TileSeams,
                         ::testing::Values(Scale{"Window1280x720", 1280, 720}, Scale{"Window1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
