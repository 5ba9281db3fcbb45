// SPDX-License-Identifier: MIT

// Keys and pads press truc1's controls only where a touch could: not during the fade-in, not
// while dead, and the checkpoint purchase only where the level offers its button. The touch pad
// itself goes away with the play canvas. Also what the level shows around its controls: the first
// level's intro, the skill buttons the disguise swaps, the dash after-images.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/level/CameraFollowTarget.h"
#include "game/level/GuideTrigger.h"
#include "game/level/MainEventsLog.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level/TouchControls.h"
#include "game/level_start.h"

namespace fs = std::filesystem;

namespace {

class KeyboardGate : public ::testing::Test {
protected:
    fs::path data;
    game::NinjaMovementScript* ninja = nullptr;
    game::MainEventsLog* lvl = nullptr;
    void SetUp() override {
        data = gametest::startFreshRun("keys");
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
    // Coins picked up near the start during the intro count too: compare with the purse at the press.
    const int coins = lvl->coin, gems = lvl->dM;
    bn::Input::pressAction("check");
    for (int f = 0; f < 240; ++f) tick();  // held past the purchase time
    EXPECT_FALSE(ninja->Checking);
    EXPECT_EQ(lvl->coin, coins);
    EXPECT_EQ(lvl->dM, gems);
    bn::Input::releaseAction("check");
}

TEST_F(KeyboardGate, TheTouchPadAndJumpButtonGoAwayWithThePlayCanvas) {
    bn::GameObject* pad = bn::Engine::get().findByPath("Main Camera/TouchControls");
    ASSERT_TRUE(pad);
    EXPECT_FALSE(pad->activeSelf()) << "hidden during the fade-in";
    for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
    ASSERT_TRUE(pad->activeSelf());
    // Held right when the ninja dies: the pad goes and lets go of the direction.
    auto* arrows =
        bn::Engine::get().findByPath("Main Camera/TouchControls/Arrows")->getComponent<game::Touch_BTN_Arrows>();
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

// The touch check button buys by being held, as the check key does where the level sells one.
TEST_F(KeyboardGate, HoldingTheCheckButtonBuysACheckpointWhereOneIsSold) {
    for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
    bn::GameObject* btnObj = bn::Engine::get().findByPath("PlayCanvas/SafeArea/CheckBtn");
    ASSERT_TRUE(btnObj);
    EXPECT_FALSE(btnObj->activeInHierarchy()) << "truc1 sells no checkpoint";
    // As in a level that sells them.
    lvl->canCheck = true;
    btnObj->setActive(true);
    auto* button = btnObj->getComponent<bn::Button>();
    ASSERT_TRUE(button);

    const int coins = lvl->coin, gems = lvl->dM;
    ASSERT_GE(coins, lvl->checkCoin);
    ASSERT_GE(gems, lvl->checkDm);
    ASSERT_LT(coins, 2 * lvl->checkCoin) << "one purchase must leave too little for a second";
    // Let go early: nothing bought, the bar goes away.
    button->pointerDown(0, {0, 0});
    tick();
    EXPECT_TRUE(ninja->Checking);
    EXPECT_TRUE(lvl->fiGSlideBorder->gameObject()->activeSelf()) << "the hold shows its bar";
    button->pointerUp(0, {0, 0}, false);
    tick();
    EXPECT_FALSE(ninja->Checking) << "a release outside the button ends the hold too";
    EXPECT_FALSE(lvl->fiGSlideBorder->gameObject()->activeSelf());
    EXPECT_EQ(lvl->coin, coins);

    // Held to the end: bought once.
    button->pointerDown(0, {0, 0});
    for (int f = 0; f < 240; ++f) tick();
    button->pointerUp(0, {0, 0}, true);
    tick();
    EXPECT_FALSE(ninja->Checking);
    EXPECT_EQ(lvl->coin, coins - lvl->checkCoin);
    EXPECT_EQ(lvl->dM, gems - lvl->checkDm);

    // Not enough left: the press does nothing; a button hidden while held lets go.
    button->pointerDown(0, {0, 0});
    tick();
    EXPECT_FALSE(ninja->Checking) << "no money, no purchase";
    button->pointerUp(0, {0, 0}, true);
    lvl->coin = 600;
    lvl->dM = 6;
    lvl->CheckEnough();
    button->pointerDown(0, {0, 0});
    tick();
    ASSERT_TRUE(ninja->Checking);
    btnObj->setActive(false);
    tick();
    EXPECT_FALSE(ninja->Checking) << "the hold ends with the button";
}

// The disguise swaps the skill buttons for the button that ends it: they live in the skills
// group, which itself goes and comes with the play canvas.
TEST_F(KeyboardGate, TheDisguiseSwapsTheSkillButtons) {
    for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
    const auto& e = bn::Engine::get();
    const char* skills[] = {"PlayCanvas/SafeArea/PlaySkillsCanvas/DashBtn",
                            "PlayCanvas/SafeArea/PlaySkillsCanvas/FiBtn",
                            "PlayCanvas/SafeArea/PlaySkillsCanvas/TransBtn"};
    bn::GameObject* second = e.findByPath("PlayCanvas/SafeArea/Trans2Btn");
    ASSERT_TRUE(second);
    for (const char* path : skills) {
        bn::GameObject* b = e.findByPath(path);
        ASSERT_TRUE(b) << path;
        b->setActive(true);  // as after their lessons
        EXPECT_TRUE(b->activeInHierarchy()) << path;
    }
    lvl->BienHinh(1);
    for (const char* path : skills) EXPECT_FALSE(e.findByPath(path)->activeInHierarchy()) << path << " while disguised";
    EXPECT_TRUE(second->activeInHierarchy());
    lvl->BienHinh(0);
    for (const char* path : skills) EXPECT_TRUE(e.findByPath(path)->activeInHierarchy()) << path;
    EXPECT_FALSE(second->activeInHierarchy());
    // Death shows the skills again, but not before the play canvas comes back.
    lvl->BienHinh(1);
    ninja->NinjaDies();
    tick();
    EXPECT_FALSE(e.findByPath(skills[0])->activeInHierarchy()) << "shown while dead";
}

// Every lesson of the first level names a control that exists in the level.
TEST_F(KeyboardGate, EveryLessonNamesAControlOfTheLevel) {
    std::vector<bn::GameObject*> roots;
    bn::Engine::get().roots(roots);
    std::vector<game::GuideTrigger*> lessons;
    for (bn::GameObject* r : roots) r->getComponentsInChildren(lessons, true);
    EXPECT_GE(lessons.size(), 3u);
    for (auto* guide : lessons) {
        EXPECT_TRUE(guide->mainBtn.get()) << guide->gameObject()->path() << ": its control is missing";
        EXPECT_TRUE(guide->pauseButton.get()) << guide->gameObject()->path() << ": its pause button is missing";
    }
}

// The first level opens with its own intro: the camera speeds up again halfway through the fade
// (the ninja runs in by itself meanwhile), the controls come when the overlay has gone.
TEST_F(KeyboardGate, TheFirstLevelPlaysItsOwnIntro) {
    bn::GameObject* overlay = lvl->BlackScene.get();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->getComponent<game::BlackScreen>()) << "the overlay reports the end of its fade";
    auto* anim = overlay->getComponent<bn::Animator>();
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->controller.path, "animators/Black Scene lv1.json");
    game::CameraFollowTarget* cam = lvl->cameraScript.get();
    ASSERT_TRUE(cam);
    const float slowed = cam->FollowSpeed;
    EXPECT_FALSE(lvl->PlayCanvas->activeSelf());
    // 0.75 s of the level's time: halfway gone (the first lesson stops the time a while meanwhile).
    const double until = bn::Time::time() + 0.75;
    for (int f = 0; f < 900 && bn::Time::time() < until; ++f) tick();
    EXPECT_TRUE(overlay->activeSelf()) << "still in the fade";
    EXPECT_FALSE(lvl->PlayCanvas->activeSelf());
    EXPECT_FLOAT_EQ(cam->FollowSpeed, slowed + 2.0f) << "the camera speeds up halfway";
    for (int f = 0; f < 600 && overlay->activeSelf(); ++f) tick();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(lvl->PlayCanvas->activeSelf());
    EXPECT_FLOAT_EQ(cam->FollowSpeed, slowed + 2.0f) << "the end of the intro leaves the camera alone";
}

// A dash leaves after-images where the ninja was, facing its way.
TEST_F(KeyboardGate, ADashLeavesAfterImagesBehind) {
    for (int f = 0; f < 900 && lvl->BlackScene->activeSelf(); ++f) tick();
    bn::GameObject* ghosts = bn::Engine::get().findByPath("DashGhosts");
    ASSERT_TRUE(ghosts);
    ASSERT_EQ(ghosts->children().size(), 3u);
    for (bn::GameObject* g : ghosts->children()) EXPECT_EQ(g->getComponent<bn::SpriteRenderer>()->color.a, 0.f);
    ninja->Button_Left_press();  // turn left
    for (int f = 0; f < 6; ++f) tick();
    ninja->Button_Left_release();
    tick();
    ASSERT_FALSE(ninja->PlayerLooksRight);
    const float startX = ninja->transform()->position().x;
    ninja->Button_Dash_press();
    int shown = 0;
    for (int f = 0; f < 30; ++f) {
        tick();
        shown = 0;
        for (bn::GameObject* g : ghosts->children())
            if (g->getComponent<bn::SpriteRenderer>()->color.a > 0) ++shown;
        if (shown == 3) break;
    }
    EXPECT_EQ(shown, 3) << "every after-image shows during the dash";
    const float endX = ninja->transform()->position().x;
    for (bn::GameObject* g : ghosts->children()) {
        EXPECT_EQ(g->transform()->localScale().x, -1.f) << g->name() << " faces the way the ninja looks";
        const float x = g->transform()->position().x;
        EXPECT_LE(x, startX + 0.01f) << g->name();
        EXPECT_GE(x, endX - 0.01f) << g->name() << " left on the dash's path";
    }
    for (int f = 0; f < 60; ++f) tick();
    for (bn::GameObject* g : ghosts->children())
        EXPECT_EQ(g->getComponent<bn::SpriteRenderer>()->color.a, 0.f) << "faded";
}

}  // namespace
