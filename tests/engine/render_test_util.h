// SPDX-License-Identifier: MIT

// Shared set-up of the drawing and UI tests: a clean engine, an offscreen target, a tiny sprite
// sheet written to a temporary content folder, and pixel counting.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace bn::test {

struct Px {
    std::uint8_t r, g, b, a;
};

// A w x h RGBA PNG: the left half opaque red, the right half opaque blue.
inline void writeRedBluePng(const std::filesystem::path& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = x < w / 2 ? 255 : 0;
            p[1] = 0;
            p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        Input::reset();
        savedRoot_ = Paths::contentRoot();
    }
    void TearDown() override {
        Engine::reset();
        Input::reset();
        Paths::setContentRoot(savedRoot_);
        if (!tmp_.empty()) std::filesystem::remove_all(tmp_);
    }

    RenderSystem& offscreen(int w, int h) {
        auto& rs = RenderSystem::get();
        rs.setBackend(makeOffscreenBackend(w, h));
        return rs;
    }

    // content/sprites/test.png: 4 x 2 pixels, left half red, right half blue, each half 2 x 2;
    // test.json: frames "red" (left half), "blue", "whole" (pivot at the bottom-left), 1 pixel per unit,
    // clip "walk" = [red, blue] at 2 fps.
    void makeContent() {
        tmp_ = std::filesystem::temp_directory_path() /
               ("bn-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(tmp_ / "sprites");
        writeRedBluePng(tmp_ / "sprites/test.png", 4, 2);
        std::ofstream(tmp_ / "sprites/test.json") << R"({"image": "test.png", "pixelsPerUnit": 1,
            "frames": {"red": {"rect": [0, 0, 2, 2]}, "blue": {"rect": [2, 0, 2, 2]},
                       "whole": {"rect": [0, 0, 4, 2], "pivot": [0, 0]}},
            "clips": {"walk": {"frames": ["red", "blue"], "fps": 2, "loop": true}}})";
        Paths::setContentRoot(tmp_);
    }
    void writeFile(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((tmp_ / rel).parent_path());
        std::ofstream(tmp_ / rel) << text;
    }

    // Draws a frame and counts pixels matching `pred`.
    int count(const std::function<bool(Px)>& pred, Rect area = {}) {
        auto& rs = RenderSystem::get();
        rs.drawFrame(rs.backend());
        return countNoDraw(pred, area);
    }
    int countNoDraw(const std::function<bool(Px)>& pred, Rect area = {}) {
        auto& b = RenderSystem::get().backend();
        int x0 = static_cast<int>(area.x), y0 = static_cast<int>(area.y);
        int x1 = area.w > 0 ? x0 + static_cast<int>(area.w) : b.width();
        int y1 = area.h > 0 ? y0 + static_cast<int>(area.h) : b.height();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t p[4];
                if (readPixel(b, x, y, p) && pred({p[0], p[1], p[2], p[3]})) ++n;
            }
        return n;
    }
    Px pixel(int x, int y) {
        std::uint8_t p[4] = {0, 0, 0, 0};
        readPixel(RenderSystem::get().backend(), x, y, p);
        return {p[0], p[1], p[2], p[3]};
    }
    static bool isRed(Px p) { return p.r > 200 && p.g < 60 && p.b < 60; }
    static bool isBlue(Px p) { return p.b > 200 && p.r < 60 && p.g < 60; }
    static bool isWhite(Px p) { return p.r > 200 && p.g > 200 && p.b > 200; }

    std::filesystem::path tmp_;
    std::filesystem::path savedRoot_;
};

}  // namespace bn::test
