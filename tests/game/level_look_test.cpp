// What truc1 looks like in a rendered frame: read from the pixels of an offscreen frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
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
#include "game/level/NinjaMovementScript.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 1280, kH = 720;

class LevelLook : public ::testing::Test {
protected:
    fs::path data;
    void SetUp() override {
        bn::Engine::reset();
        data = fs::temp_directory_path() / ("bn-look-" + std::to_string(::getpid()));
        fs::remove_all(data);
        bn::Paths::setDataDir(data);
        bn::PlayerPrefs::reset();
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
        bn::Application::setScreenSize(kW, kH);
        bn::RenderSystem::get().setBackend(bn::makeOffscreenBackend(kW, kH));
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::PlayerPrefs::reset();
        fs::remove_all(data);
    }
    static void tick() { bn::Engine::get().tick(1.0 / 60); }
    // The frame as RGBA rows, top row first.
    static std::vector<std::uint32_t> frame() {
        auto& rs = bn::RenderSystem::get();
        rs.drawFrame(rs.backend());
        std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                std::uint8_t p[4];
                bn::readPixel(rs.backend(), x, y, p);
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
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (with[static_cast<std::size_t>(y) * kW + x] != without[static_cast<std::size_t>(y) * kW + x]) feetRow = y;
    ASSERT_GE(feetRow, 0) << "the ninja is not on screen";
    // The ground under it: the bottom of its body's box, as a pixel row.
    auto* box = ninja->getComponent<bn::BoxCollider2D>();
    ASSERT_TRUE(box);
    const bn::Vec3 p = ninja->transform()->position();
    const float bottom = p.y + box->offset.y - box->size.y * 0.5f;
    const bn::Vec2 s = bn::Camera::main()->worldToScreenPoint({p.x, bottom, 0});
    const int groundRow = kH - static_cast<int>(s.y);
    EXPECT_NEAR(feetRow, groundRow, 3) << "feet row " << feetRow << ", ground row " << groundRow;
}

}  // namespace
