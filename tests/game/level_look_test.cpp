// SPDX-License-Identifier: MIT

// What truc1 looks like in a rendered frame: read from the pixels of an offscreen frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"

namespace fs = std::filesystem;

namespace {

// The same size goes to the logical screen and to the offscreen target, so a point from
// worldToScreenPoint lands on a pixel of the captured frame, apart from the flipped vertical axis.
constexpr int kW = 1280, kH = 720;

class LevelLook : public ::testing::Test {
protected:
    fs::path data;
    std::unique_ptr<bn::RenderBackend> off;
    void SetUp() override {
        // The engine starts from nothing, and the preferences are reset after the data directory
        // has been emptied and set, so values left by an earlier run cannot change how the level
        // looks.
        bn::Engine::reset();
        data = fs::temp_directory_path() / ("bn-look-" + std::to_string(::getpid()));
        fs::remove_all(data);
        bn::Paths::setDataDir(data);
        bn::PlayerPrefs::reset();
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
        bn::Application::setScreenSize(kW, kH);
        // The frames run on the null backend; only the checked pictures are drawn offscreen.
        off = bn::makeOffscreenBackend(kW, kH);
        ASSERT_TRUE(off);
    }
    void TearDown() override {
        off.reset();
        bn::Engine::reset();
        bn::PlayerPrefs::reset();
        fs::remove_all(data);
    }
    static void tick() { bn::Engine::get().tick(1.0 / 60); }
    // The frame as RGBA rows, top row first.
    std::vector<std::uint32_t> frame() {
        // Drawing does not advance the game. Two calls with no tick between them therefore differ
        // just by what the test switched on or off, which is what both tests below depend on.
        bn::RenderSystem::get().drawFrame(*off);
        std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                std::uint8_t p[4];
                bn::readPixel(*off, x, y, p);
                // Red sits in the low byte, then green, then blue, and alpha is dropped. A pixel
                // of red 255, green 128, blue 0 becomes 0x000080FF. luminance() and median() rely
                // on this order.
                px[static_cast<std::size_t>(y) * kW + x] =
                    std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
            }
        return px;
    }
};

TEST_F(LevelLook, TheGroundedNinjaStandsOnTheGround) {
    ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow("truc1"));
    bn::GameObject* ninja = bn::findWithTag("Player");
    ASSERT_TRUE(ninja);
    auto* mov = ninja->getComponent<game::NinjaMovementScript>();
    int grounded = 0;
    // A single airborne frame sets the count back to 0, so a bounce does not pass for standing.
    // Thirty frames in a row are half a second, and the search gives up after 600 frames, ten
    // seconds.
    for (int f = 0; f < 600 && grounded < 30; ++f) {
        tick();
        grounded = mov->IsGrounded ? grounded + 1 : 0;
    }
    ASSERT_GE(grounded, 30) << "the ninja never settled on the ground";
    bn::GameObject* root = mov->ninjaroot.get();
    ASSERT_TRUE(root);
    auto* sprite = root->getComponent<bn::SpriteRenderer>();
    // The ninja's pixels: what changes when its sprite is not drawn.
    const auto with = frame();
    sprite->setEnabled(false);
    const auto without = frame();
    sprite->setEnabled(true);
    int feetRow = -1;
    // Rows run from top to bottom, so the last row written is the lowest one where the two
    // pictures differ. If the sprite changed no pixel, feetRow keeps its -1 and the check below
    // stops the test.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (with[static_cast<std::size_t>(y) * kW + x] != without[static_cast<std::size_t>(y) * kW + x])
                feetRow = y;
    ASSERT_GE(feetRow, 0) << "the ninja is not on screen";
    // The ground under it: the bottom of its body's box, as a pixel row.
    auto* box = ninja->getComponent<bn::BoxCollider2D>();
    ASSERT_TRUE(box);
    const bn::Vec3 p = ninja->transform()->position();
    const float bottom = p.y + box->offset.y - box->size.y * 0.5f;
    const bn::Vec2 s = bn::Camera::main()->worldToScreenPoint({p.x, bottom, 0});
    // Screen y grows upwards while rows count downwards. With s.y = 100.7 the cast gives 100 and
    // the row is 720 - 100 = 620.
    const int groundRow = kH - static_cast<int>(s.y);
    EXPECT_NEAR(feetRow, groundRow, 3) << "feet row " << feetRow << ", ground row " << groundRow;
}

// Relative luminance and contrast ratio of two sRGB colours packed as 0x00BBGGRR.
double luminance(std::uint32_t c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = lin((c & 0xff) / 255.0), g = lin((c >> 8 & 0xff) / 255.0), b = lin((c >> 16 & 0xff) / 255.0);
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
double contrast(std::uint32_t a, std::uint32_t b) {
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, and white on black gives (1 + 0.05) / (0 + 0.05) = 21.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Per channel.
std::uint32_t median(const std::vector<std::uint32_t>& v) {
    std::uint32_t out = 0;
    for (int sh : {0, 8, 16}) {
        std::vector<std::uint32_t> ch;
        ch.reserve(v.size());
        for (auto c : v) ch.push_back(c >> sh & 0xff);
        // Puts the element at index size / 2 in its sorted place; for 10, 20, 30, 40 that is 30.
        // The vector must not be empty, which the caller ensures by checking the glyph count
        // first. Since the channels are handled apart, the result may be a colour that no pixel
        // has.
        std::nth_element(ch.begin(), ch.begin() + static_cast<long>(ch.size() / 2), ch.end());
        out |= ch[ch.size() / 2] << sh;
    }
    return out;
}

TEST_F(LevelLook, EveryBoardTextStandsOutFromWhatIsBehindIt) {
    // The boards' texts are large: readable large text has a contrast of at least 3 : 1.
    constexpr double kMinContrast = 3.0;
    ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow("truc1"));
    auto* lvl = bn::findObject("MainEventLog")->getComponent<game::MainEventsLog>();
    ASSERT_TRUE(lvl);
    tick();
    // At most 900 frames, 15 seconds, are allowed for the fade; the assertion after the loop tells
    // a finished fade from a timeout.
    for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();  // past the fade
    ASSERT_FALSE(lvl->BlackScene->activeSelf());
    struct Board {
        const char* name;
        bn::GameObject* canvas;
    } boards[] = {{"pause", lvl->PauseCanvas.get()},       {"settings", lvl->SettingCanvas.get()},
                  {"revive", lvl->HoiSinhCanvas.get()},    {"no money", lvl->NoMoneyCanvas.get()},
                  {"no video", lvl->NoVideosCanvas.get()}, {"game over", lvl->GameOverCamvas.get()},
                  {"finish", lvl->FinishCavas.get()}};
    for (const Board& b : boards) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(b.canvas);
        b.canvas->setActive(true);
        for (int f = 0; f < 60; ++f) tick();  // the board's own animation
        if (const char* dir = std::getenv("BN_LOOK_SHOTS")) {
            // The ticks do not draw into the offscreen target, so the board is drawn here before
            // the picture is saved.
            frame();
            off->savePng(std::string(dir) + "/" + b.name + ".png");
        }
        std::vector<bn::Text*> texts;
        b.canvas->getComponentsInChildren(texts);
        for (bn::Text* t : texts) {
            if (!t->isActiveAndEnabled() || t->text.empty()) continue;
            SCOPED_TRACE(t->text);
            const auto with = frame();
            t->setEnabled(false);
            const auto without = frame();
            t->setEnabled(true);
            std::vector<std::uint32_t> glyph, behind;
            // The pixels that change when the text is hidden are the glyphs, and the same
            // positions in the second picture are their background. Blended edge pixels are
            // included, and the medians keep a minority of them from deciding the colours.
            for (std::size_t i = 0; i < with.size(); ++i)
                if (with[i] != without[i]) {
                    glyph.push_back(with[i]);
                    behind.push_back(without[i]);
                }
            ASSERT_GT(glyph.size(), 20u) << "the text is not drawn";
            const double ratio = contrast(median(glyph), median(behind));
            EXPECT_GE(ratio, kMinContrast) << std::hex << "text " << median(glyph) << " on " << median(behind);
        }
        // Each board is closed before the next opens, so it cannot become the background of the
        // next one's texts.
        b.canvas->setActive(false);
    }
}

}  // namespace
