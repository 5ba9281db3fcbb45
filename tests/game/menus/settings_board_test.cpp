// SPDX-License-Identifier: MIT

// The settings board of the menu, driven as a player drives it: buttons clicked, keys pressed
// through the real keyboard path (SDL events into InputDevices). A rebinding acts at once, is
// written to the player's bindings.json and read back at the next start; a key another action
// holds asks to swap; Esc cancels; reset brings the shipped keys back. The music and effects
// volumes are set apart and kept; the window choices go to the window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Widgets.h"
#include "game/menus/InputPrompts.h"
#include "game/menus/SettingsBoard.h"
#include "menu_fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test starts with the Select scene loaded and the settings board already opened through the
// menu's own button. The tests then click buttons by path or feed SDL key events to the input
// devices, run a frame so the board reacts, and check labels, focus, volumes, the bindings file or
// the pending window request. The configuration directory, input devices and group volumes are
// process-wide, so setup gives them known values and teardown puts them back for the tests that
// follow.
class SettingsBoardTest : public menutest::MenuWorld {
protected:
    fs::path config;
    std::string oldConfig;
    // Tells an unset XDG_CONFIG_HOME from one set to an empty string, so teardown restores exactly
    // what was there.
    bool hadConfig = false;
    game::SettingsBoard* board = nullptr;

    void SetUp() override {
        MenuWorld::SetUp();
        bn::InputDevices::reset();
        // The value is copied into a string because a later setenv may invalidate the pointer
        // getenv returned.
        if (const char* c = std::getenv("XDG_CONFIG_HOME")) {
            hadConfig = true;
            oldConfig = c;
        }
        // Redirected before the scene loads, so the bindings file is looked for and written under
        // the test's own data directory, not in the real user's configuration.
        config = data / "config";
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        bn::AudioListener::setGroupVolume(bn::AudioGroup::Music, 1);
        bn::AudioListener::setGroupVolume(bn::AudioGroup::Effects, 1);
        // Marks the first-visit guide as seen before Select loads, so it does not come up over the
        // menu.
        setInt("G11", 1);
        load("Select");
        comp<bn::Button>("CanvasMain/MainPanel/Settings")->click();
        frames(1);
        board = comp<game::SettingsBoard>("SettingsBoard");
        ASSERT_TRUE(board && board->isOpen()) << "the menu's Settings button opens the board";
    }
    void TearDown() override {
        if (hadConfig) ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        bn::InputDevices::reset();
        bn::AudioListener::setGroupVolume(bn::AudioGroup::Music, 1);
        bn::AudioListener::setGroupVolume(bn::AudioGroup::Effects, 1);
        MenuWorld::TearDown();
    }
    fs::path file() const { return config / "bamboo-ninja" / "bindings.json"; }
    // Press and release each get their own frame: the board sees the key go down, and the key is
    // up again before the next call, so pressing the same key twice counts as two presses. Only
    // the scancode is filled in.
    void key(SDL_Scancode sc) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        bn::InputDevices::handleEvent(e);
        frames(1);
        e.type = SDL_KEYUP;
        bn::InputDevices::handleEvent(e);
        frames(1);
    }
    // The path is relative to the board. A missing button fails the test but returns only from
    // this helper, so the calling test runs on.
    void click(const std::string& path) {
        auto* b = comp<bn::Button>("SettingsBoard/Board/" + path);
        ASSERT_TRUE(b) << path;
        b->click();
        frames(1);
    }
    // Reads the label the player sees rather than the bindings, so a rebinding that never
    // refreshed the page would show up here.
    static std::string keyText(const char* action) {
        return comp<bn::Text>(std::string("SettingsBoard/Board/ControlsPage/Key_") + action + "/Label")->text;
    }
    // Samples the action while the key is still held, after one tick has taken in the press. The
    // release and second tick keep a held key from making the next check true by mistake.
    static bool pressesJump(SDL_Scancode sc) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        bn::InputDevices::handleEvent(e);
        bn::Engine::get().tick(1.0 / 60);
        const bool down = bn::Input::getAction("jump");
        e.type = SDL_KEYUP;
        bn::InputDevices::handleEvent(e);
        bn::Engine::get().tick(1.0 / 60);
        return down;
    }
};

TEST_F(SettingsBoardTest, AReboundKeyActsAtOnceIsSavedAndReadBackAtTheNextStart) {
    click("Main/Controls");
    EXPECT_EQ(keyText("jump"), "Space");
    click("ControlsPage/Key_jump");
    ASSERT_TRUE(board->waiting());
    key(SDL_SCANCODE_Z);
    EXPECT_FALSE(board->waiting());
    EXPECT_EQ(keyText("jump"), "Z");
    EXPECT_TRUE(pressesJump(SDL_SCANCODE_Z)) << "used at once";
    EXPECT_FALSE(pressesJump(SDL_SCANCODE_SPACE)) << "Z took Space's place";
    EXPECT_TRUE(pressesJump(SDL_SCANCODE_W)) << "the other jump keys stay";
    EXPECT_EQ(game::formatPrompt("{Press} {jump} to jump", bn::InputDevice::Keyboard), "Press Z to jump")
        << "the lessons name it";

    // The next start reads the player's file over the shipped one.
    ASSERT_TRUE(fs::exists(file()));
    // Layers the saved file over the defaults without touching the live bindings: jump must come
    // from the file as Z, while dash still comes from the defaults as K.
    const bn::Bindings next = bn::Bindings::withPlayerFile(bn::Bindings::defaults(), file().string());
    ASSERT_TRUE(next.first("jump", false));
    EXPECT_EQ(next.first("jump", false)->code, SDL_SCANCODE_Z);
    EXPECT_EQ(next.first("dash", false)->code, SDL_SCANCODE_K) << "the others as they were";

    click("ControlsPage/Reset");
    EXPECT_EQ(keyText("jump"), "Space");
    EXPECT_TRUE(pressesJump(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(fs::exists(file())) << "the shipped keys again, next start too";
}

TEST_F(SettingsBoardTest, AKeyAnotherActionHoldsAsksToSwapAndEscCancels) {
    click("Main/Controls");
    click("ControlsPage/Key_jump");
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(board->waiting()) << "Esc cancels the rebinding";
    EXPECT_EQ(keyText("jump"), "Space");
    EXPECT_TRUE(board->isOpen()) << "and only that";
    // A cancelled rebinding must leave nothing on disk either.
    EXPECT_FALSE(fs::exists(file()));

    click("ControlsPage/Key_jump");
    key(SDL_SCANCODE_K);  // the dash key
    ASSERT_TRUE(board->asking());
    EXPECT_NE(comp<bn::Text>("SettingsBoard/Board/ControlsPage/Ask/Text")->text.find("Dash"), std::string::npos);
    click("ControlsPage/Ask/Cancel");
    EXPECT_EQ(keyText("jump"), "Space");
    EXPECT_EQ(keyText("dash"), "K");

    // Cancelling the question ended the rebinding, so the key has to be chosen again before K can
    // raise the question a second time.
    click("ControlsPage/Key_jump");
    key(SDL_SCANCODE_K);
    ASSERT_TRUE(board->asking());
    click("ControlsPage/Ask/Swap");
    EXPECT_EQ(keyText("jump"), "K");
    EXPECT_EQ(keyText("dash"), "Space") << "the dash takes the key the jump gave up";
    EXPECT_TRUE(pressesJump(SDL_SCANCODE_K));
    EXPECT_FALSE(pressesJump(SDL_SCANCODE_SPACE));
}

TEST_F(SettingsBoardTest, MusicAndEffectsVolumesAreApartAndKept) {
    auto* music = comp<bn::Slider>("SettingsBoard/Board/Main/MusicVolume");
    auto* effects = comp<bn::Slider>("SettingsBoard/Board/Main/EffectsVolume");
    ASSERT_TRUE(music && effects);
    // Two different values, so a slider wired to the wrong group would be caught.
    music->setValue(0.25f);
    effects->setValue(0.75f);
    auto* theme = comp<bn::AudioSource>("Audio/Theme");
    auto* clickSound = comp<bn::AudioSource>("Audio/ClickNomal");
    EXPECT_NEAR(theme->effectiveVolume(), theme->volume * 0.25f * bn::AudioListener::volume(), 1e-5f);
    EXPECT_NEAR(clickSound->effectiveVolume(), clickSound->volume * 0.75f * bn::AudioListener::volume(), 1e-5f);
    click("Main/Back");
    EXPECT_FALSE(board->isOpen());

    // Another visit (a later start) applies what was kept.
    bn::AudioListener::setGroupVolume(bn::AudioGroup::Music, 1);
    bn::AudioListener::setGroupVolume(bn::AudioGroup::Effects, 1);
    // Both groups were just put back to 1, so 0.25 and 0.75 can only come from what the first
    // visit stored.
    load("Select");
    EXPECT_FLOAT_EQ(bn::AudioListener::groupVolume(bn::AudioGroup::Music), 0.25f);
    EXPECT_FLOAT_EQ(bn::AudioListener::groupVolume(bn::AudioGroup::Effects), 0.75f);
}

TEST_F(SettingsBoardTest, LeftAndRightOnAFocusedSliderSetTheVolumeAndKeepTheFocus) {
    auto* music = comp<bn::Slider>("SettingsBoard/Board/Main/MusicVolume");
    ASSERT_TRUE(music);
    key(SDL_SCANCODE_DOWN);
    ASSERT_EQ(bn::FocusNavigator::focused(), music) << "the first move shows the focus on the music slider";
    const float start = music->value();
    key(SDL_SCANCODE_LEFT);
    EXPECT_EQ(bn::FocusNavigator::focused(), music) << "Left turns the slider down, it does not leave it";
    EXPECT_NEAR(music->value(), start - game::SettingsBoard::kVolumeStep, 1e-5f);
    // One step down was already taken; another down and one up again give start - 2 steps + 1
    // step, the same value as before.
    key(SDL_SCANCODE_LEFT);
    key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(bn::FocusNavigator::focused(), music);
    EXPECT_NEAR(music->value(), start - game::SettingsBoard::kVolumeStep, 1e-5f);
    EXPECT_NEAR(bn::AudioListener::groupVolume(bn::AudioGroup::Music), music->value(), 1e-5f);
    key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(bn::FocusNavigator::focused(), comp<bn::Slider>("SettingsBoard/Board/Main/EffectsVolume"))
        << "Up and Down still move between the rows";
}

// From 1280 wide, the next choices, 1600 and 1920, exceed the 1280 x 720 desktop and are skipped,
// so the choice wraps to 960, then goes to 1280 and back to 960.
TEST_F(SettingsBoardTest, WindowSizesLargerThanTheDesktopAreNotOffered) {
    bn::Application::reportWindowMode({false, 1280, 720});
    bn::Application::reportDisplaySize({1280, 720});
    std::vector<int> widths;
    for (int i = 0; i < 3; ++i) {
        click("Main/WindowSize");
        // Taken after every click, so each width belongs to that click alone.
        auto request = bn::Application::takeWindowRequest();
        ASSERT_TRUE(request);
        widths.push_back(request->width);
    }
    EXPECT_EQ(widths, (std::vector<int>{960, 1280, 960})) << "1600 x 900 and 1920 x 1080 would hang off the desktop";
    bn::Application::reportDisplaySize({640, 480});
    click("Main/WindowSize");
    auto request = bn::Application::takeWindowRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->width, 960) << "the smallest size stays on offer on a smaller desktop";
    // The desktop size outlives the test; an empty size lifts the limit for those that need 1600 x
    // 900.
    bn::Application::reportDisplaySize({});
}

TEST_F(SettingsBoardTest, FullscreenAndWindowSizeGoToTheWindow) {
    bn::Application::reportWindowMode({false, 1280, 720});
    click("Main/WindowSize");
    auto request = bn::Application::takeWindowRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->width, 1600);
    EXPECT_EQ(request->height, 900);
    EXPECT_EQ(comp<bn::Text>("SettingsBoard/Board/Main/WindowSize/Label")->text, "1600 × 900");
    click("Main/Fullscreen");
    // The fullscreen click must raise a request of its own, still carrying the 1600 width chosen
    // before it.
    request = bn::Application::takeWindowRequest();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->fullscreen);
    EXPECT_EQ(request->width, 1600) << "the windowed size stays for later";
}

}  // namespace
