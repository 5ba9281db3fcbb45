// SPDX-License-Identifier: MIT

// The on-screen controls of truc1 follow the device in hand, driven through the real devices
// (SDL events into InputDevices): hidden at the start on a machine without a touch screen, back at
// once on a mouse press or a touch on the play field, faded out by a key or a pad press. Only the
// drawing changes: the hidden jump button still jumps.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level/TouchControls.h"
#include "game/level_start.h"

namespace fs = std::filesystem;

namespace {

SDL_Event key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}
SDL_Event padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 7;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
SDL_Event padStick(int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 7;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}
// Positions are fractions of the window, from its top-left corner (SDL's convention).
SDL_Event finger(bool down, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event mouse(bool down, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x * static_cast<float>(bn::Application::screenWidth()));
    e.button.y = static_cast<int>(y * static_cast<float>(bn::Application::screenHeight()));
    return e;
}

class TouchControlsViewTest : public ::testing::Test {
protected:
    fs::path data;
    game::TouchControlsView* view = nullptr;
    game::MainEventsLog* lvl = nullptr;

    void SetUp() override {
        data = gametest::startFreshRun("touchview");
        bn::InputDevices::reset();
        // Every lesson done: the controls are in place from the start.
        gametest::markGuideLessonsDone();
    }
    void load() {
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
        ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow("truc1"));
        lvl = bn::findObject("MainEventLog")->getComponent<game::MainEventsLog>();
        for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
        ASSERT_FALSE(lvl->BlackScene->activeSelf());
        tick();  // the controls' first frame
        view = bn::Engine::get().findByPath("Main Camera/TouchControls")->getComponent<game::TouchControlsView>();
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::Input::reset();
        bn::InputDevices::reset();
        bn::PlayerPrefs::reset();
        fs::remove_all(data);
    }
    static void tick() { bn::Engine::get().tick(1.0 / 60); }
    static void send(const SDL_Event& e) { bn::InputDevices::handleEvent(e); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    static float jumpFade() {
        return bn::Engine::get().findByPath("Main Camera/TouchControls/Jump")->getComponent<bn::SpriteRenderer>()->fade;
    }
    static float skillsAlpha() {
        return bn::CanvasGroup::alphaFor(*bn::Engine::get().findByPath("PlayCanvas/SafeArea/PlaySkillsCanvas/DashBtn"));
    }
    void expectDrawn(bool drawn, const char* when) {
        EXPECT_EQ(view->shown(), drawn) << when;
        EXPECT_FLOAT_EQ(jumpFade(), drawn ? 1.f : 0.f) << when;
        EXPECT_FLOAT_EQ(skillsAlpha(), drawn ? 1.f : 0.f) << when;
    }
};

TEST_F(TouchControlsViewTest, EachDeviceSwitchShowsOrHidesTheControls) {
    load();
    expectDrawn(false, "no touch screen: hidden from the first frame");

    send(mouse(true, 0.5f, 0.3f));  // the sky: no control there
    tick();
    send(mouse(false, 0.5f, 0.3f));
    expectDrawn(true, "a mouse press on the play field shows them at once");

    send(key(SDL_SCANCODE_J, true));
    tick();
    send(key(SDL_SCANCODE_J, false));
    EXPECT_LT(view->opacity(), 1.f) << "a key starts the fade";
    EXPECT_GT(view->opacity(), 0.f) << "a fade, not a cut";
    frames(30);
    expectDrawn(false, "faded out after a key");

    send(finger(true, 0.5f, 0.3f));
    tick();
    send(finger(false, 0.5f, 0.3f));
    expectDrawn(true, "a touch shows them");

    send(padButton(SDL_CONTROLLER_BUTTON_X, true));
    tick();
    send(padButton(SDL_CONTROLLER_BUTTON_X, false));
    frames(30);
    expectDrawn(false, "a pad button hides them");

    send(mouse(true, 0.5f, 0.3f));
    tick();
    send(mouse(false, 0.5f, 0.3f));
    send(padStick(30000));
    tick();
    send(padStick(0));
    frames(30);
    expectDrawn(false, "a stick push hides them too");
}

TEST_F(TouchControlsViewTest, APressOnThePauseButtonIsNotAPressOnTheField) {
    load();
    bn::GameObject* pause = bn::Engine::get().findByPath("PlayCanvas/SafeArea/PauseBtn");
    ASSERT_TRUE(pause);
    const bn::Rect r = pause->getComponent<bn::RectTransform>()->screenRect();
    const float x = (r.x + r.w / 2) / static_cast<float>(bn::Application::screenWidth());
    const float y = 1.f - (r.y + r.h / 2) / static_cast<float>(bn::Application::screenHeight());
    send(mouse(true, x, y));
    tick();
    send(mouse(false, x, y));
    tick();
    EXPECT_FALSE(view->shown()) << "the pause board is a menu, not play";
}

TEST_F(TouchControlsViewTest, ATouchScreenStartsWithThemAndHiddenControlsStillWork) {
    bn::Input::setTouchScreen(true);
    load();
    expectDrawn(true, "a touch screen starts with them drawn");
    send(key(SDL_SCANCODE_A, true));
    tick();
    send(key(SDL_SCANCODE_A, false));
    frames(30);
    expectDrawn(false, "a key hides them on a touch machine too");

    // The hidden jump button still takes a finger: the finger both shows it and presses it.
    auto* ninja = bn::findWithTag("Player")->getComponent<game::NinjaMovementScript>();
    bn::GameObject* jump = bn::Engine::get().findByPath("Main Camera/TouchControls/Jump");
    const bn::Camera* cam = bn::Camera::main();
    const bn::Vec2 at = cam->worldToScreenPoint(jump->transform()->position());
    const float fx = at.x / static_cast<float>(bn::Application::screenWidth());
    const float fy = 1.f - at.y / static_cast<float>(bn::Application::screenHeight());
    send(finger(true, fx, fy));
    tick();
    EXPECT_TRUE(ninja->Btn_Jump_bool) << "the jump button works hidden";
    expectDrawn(true, "and the touch brings the controls back");
    send(finger(false, fx, fy));
    tick();
}

}  // namespace

namespace {

// The banner placement shrinks the HUD's panel off the banner band; the world-space controls sit
// in that panel's corners, so none reaches into the band. Without a banner they use the whole view.
TEST_F(TouchControlsViewTest, TheControlsStayOutOfTheBannerBand) {
    load();
    auto* panel = bn::Engine::get().findByPath("PlayCanvas/SafeArea")->getComponent<bn::RectTransform>();
    ASSERT_TRUE(panel);
    const bn::Camera* cam = bn::Camera::main();
    auto lowestControl = [] {
        float y = 1e9f;
        for (const char* path : {"Main Camera/TouchControls/Arrows", "Main Camera/TouchControls/Jump"}) {
            auto* area = bn::Engine::get().findByPath(path)->getComponent<game::TouchArea>();
            const float half = area->shape == game::TouchShape::Circle ? area->radius : area->size.y / 2;
            y = std::min(y, area->transform()->position().y - half);
        }
        return y;
    };
    tick();
    const float fullScreen = lowestControl();
    EXPECT_GE(fullScreen, cam->worldViewRect().y) << "no banner: inside the view, at its bottom";

    constexpr float kBand = 0.078f;  // a landscape banner's share of the screen height
    panel->anchorMin = {0, kBand};
    tick();
    const bn::Rect v = cam->worldViewRect();
    EXPECT_GE(lowestControl(), v.y + v.h * kBand - 1e-3f) << "clear of the band";
    EXPECT_NEAR(lowestControl() - fullScreen, v.h * kBand, 1e-3f) << "raised by the band, no more";
}

}  // namespace
