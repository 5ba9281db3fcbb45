// SPDX-License-Identifier: MIT

// Ground blocks meet without a seam in every level: the map's ground and raised blocks, each drawn
// as an opaque white rectangle of its own size by the software renderer the screenshots and
// windows without a GPU use, leave no one-pixel line of the backdrop between two of them, over the
// first views of each level with the camera between pixels, at both window sizes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ScriptedPlayer.h"
#include "game/shared/Progress.h"

namespace {

constexpr int kWhitePx = 512;             // side of the white picture standing in for any ground frame
constexpr float kStepOfView = 1.0f;       // camera step along a level, as a share of the view's width
constexpr int kPicturesPerLevel = 6;      // views from a level's start: its first ~120 units at 1280x720
constexpr int kScanStride = 8;            // pixels between the rows (and columns) searched for a seam
constexpr float kOffGridUnits = 0.0137f;  // added to each step, so the camera sits between pixels

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}};

std::shared_ptr<bn::Texture> whitePicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWhitePx, kWhitePx, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    return bn::Texture::fromSurface(s, "white");
}

bool white(const bn::RenderBackend& b, int x, int y) {
    std::uint8_t px[4];
    return bn::readPixel(b, x, y, px) && px[0] > 128;
}

// The first pixel of backdrop with ground on both sides of it (left and right, or above and
// below), on every kScanStride-th row and column (a seam runs along a block's whole edge); ""
// when there is none.
std::string firstSeam(const bn::RenderBackend& b) {
    auto at = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    for (int y = 1; y + 1 < b.height(); y += kScanStride)
        for (int x = 1; x + 1 < b.width(); ++x)
            if (!white(b, x, y) && white(b, x - 1, y) && white(b, x + 1, y)) return at(x, y);
    for (int x = 1; x + 1 < b.width(); x += kScanStride)
        for (int y = 1; y + 1 < b.height(); ++y)
            if (!white(b, x, y) && white(b, x, y - 1) && white(b, x, y + 1)) return at(x, y);
    return {};
}

class LevelSeams : public PlaythroughTest {};

TEST_F(LevelSeams, GroundBlocksMeetWithoutASeamInEveryLevelAtBothSizes) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    const auto picture = whitePicture();
    for (const std::string& level : game::LevelCatalogue::get().all()) {
        SCOPED_TRACE(level);
        freshWorld("seams", 1);
        bn::Application::setScreenSize(1280, 720);
        ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow(level));
        bn::Engine::get().tick(1.0 / 60);
        bn::Camera* cam = bn::Camera::main();
        bn::GameObject* map = bn::Engine::get().findByPath("Map");
        ASSERT_TRUE(cam && map);
        std::vector<bn::SpriteRenderer*> blocks;
        map->getComponentsInChildren(blocks);
        // Each block keeps its size, pivot and tiling; only its picture turns opaque white.
        std::vector<std::unique_ptr<bn::Sprite>> plain;
        float left = 1e9f, right = -1e9f;
        for (bn::SpriteRenderer* r : blocks) {
            const bn::Sprite* s = r->sprite.get();
            if (!s) continue;
            ASSERT_LE(s->rect.w, kWhitePx);
            ASSERT_LE(s->rect.h, kWhitePx);
            auto p = std::make_unique<bn::Sprite>(*s);
            p->texture = picture.get();
            p->rect = {0, 0, s->rect.w, s->rect.h};
            r->setSprite(p.get());
            plain.push_back(std::move(p));
            const bn::Rect bb = r->bounds();
            left = std::min(left, bb.x);
            right = std::max(right, bb.x + bb.w);
        }
        ASSERT_FALSE(plain.empty());
        for (const Size size : kSizes) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
            bn::Application::setScreenSize(size.w, size.h);
            auto backend = bn::makeOffscreenBackend(size.w, size.h);
            ASSERT_TRUE(backend);
            const float viewW = cam->worldViewRect().w;
            bn::Vec3 at = cam->transform()->position();
            for (int i = 0; i < kPicturesPerLevel; ++i) {
                const float x = left + viewW / 2 + static_cast<float>(i) * (viewW * kStepOfView + kOffGridUnits);
                if (x > right + viewW / 2) break;
                at.x = x;
                cam->transform()->setPosition(at);
                backend->beginFrame({0, 0, 0, 1});
                for (bn::SpriteRenderer* r : blocks)
                    if (r->sprite.get()) r->drawWorld(*backend, *cam);
                backend->endFrame();
                const std::string seam = firstSeam(*backend);
                ASSERT_EQ(seam, "") << "backdrop between ground blocks at " << seam << " with the camera at x " << x;
            }
        }
    }
}

}  // namespace
