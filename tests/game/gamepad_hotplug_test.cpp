// SPDX-License-Identifier: MIT

// A pad plugged in mid-level plays at once and, when it is the pad in hand, unplugging it opens the
// pause board. Driven by an SDL virtual joystick, so the whole path runs: SDL's device events,
// the controller mapping, InputDevices, the actions, the level.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level_start.h"

namespace fs = std::filesystem;

namespace {

// Plugs a virtual pad into a running level. A pad change or button press goes into SDL's queue
// first, and the game sees it only when the next tick pumps that queue, so a test must tick
// between acting and checking.
class GamepadHotplug : public ::testing::Test {
protected:
    fs::path data;
    game::MainEventsLog* lvl = nullptr;
    game::NinjaMovementScript* ninja = nullptr;
    // SDL device index of the attached pad, or -1 while there is none; TearDown detaches only when
    // it is 0 or more.
    int device = -1;

    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controllers: " << SDL_GetError();
        data = gametest::startFreshRun("hotplug");
        bn::InputDevices::reset();
        // Has to come before the scene loads, so the level starts with its controls in place.
        gametest::markGuideLessonsDone();
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
        ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow("truc1"));
        lvl = bn::findObject("MainEventLog")->getComponent<game::MainEventsLog>();
        ninja = bn::findWithTag("Player")->getComponent<game::NinjaMovementScript>();
        // Waits out the fade-in, at most 900 frames (15 s at 60 per second), so a fade that never
        // ends fails the assert below instead of hanging.
        for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
        ASSERT_FALSE(lvl->BlackScene->activeSelf());
    }
    void TearDown() override {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        // Delivers the removal event of a pad just detached before the input state is reset.
        pump();
        bn::Engine::reset();
        bn::InputDevices::reset();
        bn::Input::reset();
        bn::PlayerPrefs::reset();
        fs::remove_all(data);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // SDL's queued device events go to the devices, as the window loop hands them over.
    static void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) bn::InputDevices::handleEvent(e);
    }
    // Pumps before the engine steps, so input queued since the last frame counts in this one.
    static void tick() {
        pump();
        bn::Engine::get().tick(1.0 / 60);
    }
    // SDL finds only opened joysticks by instance id, so the attach event must have been pumped
    // before this is used.
    SDL_Joystick* joystick() const { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device)); }
    void setButton(SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick(), b, down ? 1 : 0), 0) << SDL_GetError();
        // Setting the button only stores its state on the virtual pad; the update turns the change
        // into queued events.
        SDL_JoystickUpdate();
    }
};

TEST_F(GamepadHotplug, APadPluggedMidLevelPlaysAndUnpluggingItPauses) {
    ASSERT_EQ(bn::InputDevices::connectedControllers(), 0);
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    tick();
    ASSERT_EQ(bn::InputDevices::connectedControllers(), 1) << "plugged in mid-level";

    setButton(SDL_CONTROLLER_BUTTON_A, true);
    tick();
    EXPECT_TRUE(ninja->Btn_Jump_bool) << "its A jumps at once";
    EXPECT_EQ(bn::Input::lastDevice(), bn::InputDevice::Gamepad);
    setButton(SDL_CONTROLLER_BUTTON_A, false);
    for (int f = 0; f < 30; ++f) tick();
    // Rules out that the A press or half a second of play opened the board, so the unplugging must
    // be what opens it.
    ASSERT_FALSE(lvl->PauseCanvas->activeSelf());

    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    // Keeps TearDown from detaching again by an index that is no longer ours.
    device = -1;
    tick();
    tick();
    EXPECT_EQ(bn::InputDevices::connectedControllers(), 0);
    EXPECT_TRUE(lvl->PauseCanvas->activeSelf()) << "the pad in hand went away: the board waits";
    EXPECT_EQ(bn::Time::timeScale(), 0.f);
}

TEST_F(GamepadHotplug, UnpluggingAPadNotInHandLeavesPlayAlone) {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    tick();
    setButton(SDL_CONTROLLER_BUTTON_A, true);
    tick();
    setButton(SDL_CONTROLLER_BUTTON_A, false);
    tick();
    // The A press had made the pad the last device used; this press takes that over, which is the
    // only difference from the test above.
    bn::Input::notePress(bn::InputDevice::Keyboard);  // the player went back to the keyboard
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    device = -1;
    tick();
    tick();
    EXPECT_FALSE(lvl->PauseCanvas->activeSelf()) << "the keyboard is in hand";
}

}  // namespace
