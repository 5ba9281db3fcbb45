// SPDX-License-Identifier: MIT

// Keys and pads press truc1's controls only where a touch could: not during the fade-in, not
// while dead, and the checkpoint purchase only where the level offers its button. The touch pad
// itself goes away with the play canvas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level/TouchControls.h"

namespace fs = std::filesystem;

namespace {

class KeyboardGate : public ::testing::Test {
protected:
    fs::path data;
    game::NinjaMovementScript* ninja = nullptr;
    game::MainEventsLog* lvl = nullptr;
    void SetUp() override {
        bn::Engine::reset();
        bn::Input::reset();
        data = fs::temp_directory_path() / ("bn-keys-" + std::to_string(::getpid()));
        fs::remove_all(data);
        bn::Paths::setDataDir(data);
        bn::PlayerPrefs::reset();
        bn::PlayerPrefs::setInt("Coin", 500);  // enough for a checkpoint anywhere one is sold
        bn::PlayerPrefs::setInt("DM", 5);
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
        ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow("truc1"));
        ninja = bn::findWithTag("Player")->getComponent<game::NinjaMovementScript>();
        lvl = bn::findObject("MainEventLog")->getComponent<game::MainEventsLog>();
        tick();
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::Input::reset();
        bn::PlayerPrefs::reset();
        fs::remove_all(data);
    }
    static void tick() { bn::Engine::get().tick(1.0 / 60); }
    static void tap(const char* action) {
        bn::Input::pressAction(action);
        tick();
        bn::Input::releaseAction(action);
        tick();
    }
};

TEST_F(KeyboardGate, KeysMoveOnlyWhileThePlayerHasControl) {
    ASSERT_TRUE(lvl->BlackScene->activeSelf()) << "the level starts in its fade-in";
    bn::Input::pressAction("left");
    tick();
    EXPECT_FALSE(ninja->Btn_Left_bool) << "no control during the fade-in";
    bn::Input::releaseAction("left");
    for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
    ASSERT_FALSE(lvl->BlackScene->activeSelf());
    bn::Input::pressAction("left");
    tick();
    EXPECT_TRUE(ninja->Btn_Left_bool) << "with control the key moves";
    bn::Input::releaseAction("left");
    tick();
    EXPECT_FALSE(ninja->Btn_Left_bool) << "a release always counts";

    ninja->isDieing = true;
    bn::Input::pressAction("right");
    tick();
    EXPECT_FALSE(ninja->Btn_Right_bool) << "no control while dying";
    bn::Input::releaseAction("right");
}

TEST_F(KeyboardGate, TheCheckKeyBuysNothingWhereNoCheckpointIsSold) {
    for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
    ASSERT_FALSE(lvl->canCheck) << "the first level sells no checkpoint";
    ASSERT_TRUE(lvl->enoughToCheck);
    bn::Input::pressAction("check");
    for (int f = 0; f < 240; ++f) tick();  // held past the purchase time
    EXPECT_FALSE(ninja->Checking);
    EXPECT_EQ(lvl->coin, 500);
    EXPECT_EQ(lvl->dM, 5);
    bn::Input::releaseAction("check");
}

TEST_F(KeyboardGate, TheTouchPadAndJumpButtonGoAwayWithThePlayCanvas) {
    bn::GameObject* pad = bn::Engine::get().findByPath("Main Camera/TouchControls");
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->activeSelf()) << "hidden during the fade-in";
    for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
    ASSERT_TRUE(pad->activeSelf());
    // Held right when the ninja dies: the pad goes and lets go of the direction.
    auto* arrows = bn::Engine::get().findByPath("Main Camera/TouchControls/Arrows")->getComponent<game::Touch_BTN_Arrows>();
    ASSERT_TRUE(arrows);
    arrows->OnPress_IE(0);
    ASSERT_TRUE(ninja->Btn_Left_bool || ninja->Btn_Right_bool);
    ninja->NinjaDies();
    tick();
    EXPECT_FALSE(pad->activeSelf());
    EXPECT_FALSE(lvl->PlayCanvas->activeSelf());
    EXPECT_FALSE(ninja->Btn_Left_bool || ninja->Btn_Right_bool);
    EXPECT_FALSE(arrows->IsPressed);
}

TEST_F(KeyboardGate, TheSecondTransformButtonShowsOnlyWhileDisguised) {
    for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
    bn::GameObject* second = bn::Engine::get().findByPath("PlayCanvas/SafeArea/Trans2Btn");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->activeInHierarchy()) << "it would cover the coins";
    lvl->BienHinh(1);
    EXPECT_TRUE(second->activeInHierarchy());
    lvl->BienHinh(0);
    EXPECT_FALSE(second->activeInHierarchy());
}

}  // namespace
