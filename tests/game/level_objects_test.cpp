// SPDX-License-Identifier: MIT

// Level objects: the moving platform's landing and flip, the pickup sensor's rewards, the control
// lesson's freeze and resume rules, the guide panel's memory, the portal and activation triggers,
// and the self-destroying timers.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/level/Bonus.h"
#include "game/level/Collectibles.h"
#include "game/level/ConPortal.h"
#include "game/level/GuideTrigger.h"
#include "game/level/HuongDan.h"
#include "game/level/LevelTriggers.h"
#include "game/level/MovingPlatform.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level/SelfDestroy.h"
#include "game/level/TouchControls.h"

using bn::GameObject;
using bn::Vec3;
namespace fs = std::filesystem;

namespace {

// Records the named messages it receives.
struct Received {
    // The handler's own name, which the tests compare as text.
    std::string op;
    Vec3 point;
    // Set by CongPortal alone; the other handlers leave it null. In the same way, point carries a
    // position just for the four pickup effects and stays at its default for BV, Active and
    // CongPortal.
    GameObject* object = nullptr;
};

// A receiver to put on any object that the code under test sends messages to. Each handler appends
// one entry to got, so the list shows both how often and in which order the messages came, and a
// test can clear it between cases.
class LevelObjectsProbe : public bn::Behaviour {
    BN_COMPONENT(LevelObjectsProbe, bn::Behaviour)
public:
    std::vector<Received> got;
    void AnTien(Vec3 p) { got.push_back({"AnTien", p, nullptr}); }
    void AnDM(Vec3 p) { got.push_back({"AnDM", p, nullptr}); }
    void AnScroll(Vec3 p) { got.push_back({"AnScroll", p, nullptr}); }
    void AnMau(Vec3 p) { got.push_back({"AnMau", p, nullptr}); }
    void BV(float) { got.push_back({"BV", {}, nullptr}); }
    void Active() { got.push_back({"Active", {}, nullptr}); }
    void CongPortal(GameObject* g) { got.push_back({"CongPortal", {}, g}); }
    // Reduces the log to its names, in order of arrival, so a whole sequence can be compared in
    // one check. A repeated message appears twice.
    std::vector<std::string> ops() const {
        std::vector<std::string> r;
        for (auto& g : got) r.push_back(g.op);
        return r;
    }
};
BN_REGISTER(LevelObjectsProbe) {
    // The handlers are bound to their message names here. A new handler needs its own entry as
    // well as the method, with the name spelled as the sender spells it.
    c.method("AnTien", &LevelObjectsProbe::AnTien)
        .method("AnDM", &LevelObjectsProbe::AnDM)
        .method("AnScroll", &LevelObjectsProbe::AnScroll)
        .method("AnMau", &LevelObjectsProbe::AnMau)
        .method("BV", &LevelObjectsProbe::BV)
        .method("Active", &LevelObjectsProbe::Active)
        .method("CongPortal", &LevelObjectsProbe::CongPortal);
}

class LevelObjects : public ::testing::Test {
protected:
    // The directory name joins the process id and the test name, so tests running side by side do
    // not share a preferences file.
    fs::path dir;
    void SetUp() override {
        // The order matters: the old world goes first, then the directory is emptied and made
        // current, and the preferences are reset last, so that they are next read from the empty
        // directory and not from an earlier test's values.
        bn::Engine::reset();
        dir = fs::temp_directory_path() / ("bn-levelobjects-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        bn::Paths::setDataDir(dir);
        bn::PlayerPrefs::reset();
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::PlayerPrefs::reset();
        fs::remove_all(dir);
    }
    // For each case of a table: a world built afresh (the fixture's own set-up included).
    void freshWorld() {
        // Both calls are virtual, so a derived fixture's own set-up runs too and its members point
        // to new objects. Pointers that a test took before this call must not be used after it.
        TearDown();
        SetUp();
    }
    static GameObject* make(const char* name, Vec3 pos = {}, const char* tag = nullptr) {
        // The object is active as soon as it is made. A component that reads its fields when it
        // starts therefore needs the longer way used in the tests below: create, deactivate, add,
        // fill in, activate.
        GameObject* g = GameObject::create(name);
        g->transform()->setPosition(pos);
        if (tag) g->setTag(tag);
        return g;
    }
    static void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) bn::Engine::get().tick(dt);
    }
    // Ticks until real time reaches `t` (frames of 0.05 s).
    static void runUntilReal(double t) {
        while (bn::Time::state().realtime + 1e-9 < t) bn::Engine::get().tick(0.05);
    }
    // The stored value as the file holds it (what a later play reads).
    static int savedInt(const std::string& key, int def) {
        // A second store is built from the same file, so a value that was set but not saved in the
        // live instance does not show here. This is how the tests tell setInt from save. An absent
        // key gives def.
        bn::PlayerPrefs fresh(bn::PlayerPrefs::instance().file());
        return fresh.intValue(key, def);
    }
};

// ---------------------------------------------------------------------------------------------
// Moving platform

TEST_F(LevelObjects, PlatformLandsExactlyOnItsEndsAndFlipsInTheArrivalStep) {
    // One row is a full trace. With speed 2.4 a step reaches 0.6: from 0 the platform goes to 0.6,
    // then lands on 1 because just 0.4 is left, and turns back. It goes to 0.4, then lands on 0
    // and turns again. The positions and returning lists need the same length, since one index
    // reads both.
    struct Case {
        const char* name;
        Vec3 start, end;
        float speed;                  // reach per 0.02 s step = speed / 50
        std::vector<Vec3> positions;  // after each step
        std::vector<bool> returning;  // OnTheMove after each step
    };
    // Steps of 0.25 s, so that speed x step is exact and "within reach" has no rounding slack.
    const Case cases[] = {
        {"overshoot lands on the end, then on the start",
         {0, 0, 0},
         {1, 0, 0},
         2.4f,  // reach 0.6
         {{0.6f, 0, 0}, {1, 0, 0}, {0.4f, 0, 0}, {0, 0, 0}, {0.6f, 0, 0}},
         {false, true, true, false, false}},
        {"reach equal to the distance arrives in one step",
         {2, 1, 0},
         {2, 3, 0},
         8.f,  // reach 2
         {{2, 3, 0}, {2, 1, 0}, {2, 3, 0}},
         {true, false, true}},
        {"diagonal, with depth, arrives on all three axes",
         {0, 0, 0},
         {3, 4, 12},
         40.f,  // reach 10 of 13
         {{30.f / 13, 40.f / 13, 120.f / 13}, {3, 4, 12}, {3 - 30.f / 13, 4 - 40.f / 13, 12 - 120.f / 13}, {0, 0, 0}},
         {false, true, true, false}},
        {"a marker on the start point flips every step",
         {5, 5, 0},
         {5, 5, 0},
         40.f,
         {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}},
         {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        // Set again in each case, after the engine reset. It equals the tick length used below, so
        // each tick gives one physics step and one entry of the table.
        bn::Time::state().fixedDeltaTime = 0.25f;
        GameObject* marker = make("End", c.end);
        GameObject* g = GameObject::create("Platform");
        // Held inactive until speed and marker are set, because the component takes its two end
        // points on activation. The checks right after setActive(true), before any tick, confirm
        // that.
        g->setActive(false);
        g->transform()->setPosition(c.start);
        auto* mp = g->addComponent<game::MovingPlatform>();
        mp->speed = c.speed;
        mp->MovePosition = marker;
        g->setActive(true);
        EXPECT_EQ(mp->StartPosition, c.start);
        EXPECT_EQ(mp->EndPosition, c.end);
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            bn::Engine::get().tick(0.25);
            const Vec3 p = g->transform()->position();
            const Vec3 want = c.positions[i];
            // Points between the ends come from a division and are compared with a tolerance. In
            // the diagonal case the distance is 13 and the reach 10, so the first x is 3 * 10 /
            // 13, about 2.31. The ends must match to the last bit, otherwise small errors would
            // add up over many trips.
            if (want == c.start || want == c.end) {
                EXPECT_EQ(p, want);  // arrival is exact, not merely close
            } else {
                EXPECT_NEAR(p.x, want.x, 1e-4);
                EXPECT_NEAR(p.y, want.y, 1e-4);
                EXPECT_NEAR(p.z, want.z, 1e-4);
            }
            // OnTheMove is true while the platform heads back to its start. It changes in the same
            // step as the arrival, not in the following one.
            EXPECT_EQ(mp->OnTheMove, c.returning[i]);
        }
    }
}

TEST_F(LevelObjects, PlatformStandsStillWhileTheLevelIsFrozen) {
    GameObject* marker = make("End", {4, 0, 0});
    GameObject* g = GameObject::create("Platform");
    g->setActive(false);
    auto* mp = g->addComponent<game::MovingPlatform>();
    mp->speed = 10;
    mp->MovePosition = marker;
    g->setActive(true);
    // Ten ticks at scale 0 must leave no trace, neither movement nor stored-up time. The one tick
    // after it then moves the platform by 10 * 0.02 = 0.2 and not by the eleven steps' 2.2.
    bn::Time::setTimeScale(0);
    frames(10, 0.02);
    EXPECT_EQ(g->transform()->position(), Vec3(0, 0, 0));
    bn::Time::setTimeScale(1);
    frames(1, 0.02);
    EXPECT_NEAR(g->transform()->position().x, 0.2f, 1e-5);
}

// ---------------------------------------------------------------------------------------------
// Pickup sensor

class LevelPickupSensor : public LevelObjects {
protected:
    // The end of the chain under test: bonus passes a reward to the player controller, which
    // passes it to effectController, the object that carries this probe.
    LevelObjectsProbe* effects = nullptr;
    game::Bonus* bonus = nullptr;
    void SetUp() override {
        // The base set-up must run first, since it resets the engine and would remove objects made
        // before it.
        LevelObjects::SetUp();
        GameObject* fx = make("Effects", {}, "Effect");
        effects = fx->addComponent<LevelObjectsProbe>();
        // The player controller only relays each reward to the effects here; its object stays
        // inactive so no physics or level controller is needed.
        GameObject* ninja = GameObject::create("NinjaPlayer");
        ninja->setActive(false);
        ninja->setTag("Player");
        auto* script = ninja->addComponent<game::NinjaMovementScript>();
        script->effectController = fx;
        GameObject* sensor = make("PickupSensor");
        bonus = sensor->addComponent<game::Bonus>();
        bonus->mainScript = script;
    }
};

TEST_F(LevelPickupSensor, EachPickupTagGivesItsRewardAndIsDestroyedAtTheEndOfTheFrame) {
    struct Case {
        const char* tag;
        game::BonusReward reward;
        const char* effect;  // what the player controller shows; empty: nothing
        bool destroyed;
    };
    // Money and TienTo show the same effect, so just the returned reward tells them apart. The
    // last three rows are contacts that must be left alone: the player itself, an object with no
    // pickup tag, and a tag that differs in case.
    const Case cases[] = {
        {"Money", game::BonusReward::Tien, "AnTien", true}, {"TienTo", game::BonusReward::TienTo, "AnTien", true},
        {"BV", game::BonusReward::BV, "BV", true},          {"Soul", game::BonusReward::Mau, "AnMau", true},
        {"DM", game::BonusReward::DM, "AnDM", true},        {"Scroll", game::BonusReward::Scroll, "AnScroll", true},
        {"Player", game::BonusReward::None, "", false},     {"Untagged", game::BonusReward::None, "", false},
        {"money", game::BonusReward::None, "", false},  // tags are exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        effects->got.clear();
        GameObject* pickup = make("Pickup", {3, 2, 0}, c.tag);
        // The Ref turns false once its object is destroyed, so the test can ask about the pickup
        // after the tick, when the plain pointer may no longer be used.
        bn::Ref<GameObject> ref(pickup);
        EXPECT_EQ(bonus->contact(pickup), c.reward);
        if (*c.effect) {
            ASSERT_EQ(effects->ops(), std::vector<std::string>{c.effect});
        } else {
            EXPECT_TRUE(effects->got.empty());
        }
        EXPECT_TRUE(ref) << "removed only at the end of the frame";
        frames(1, 0.02);
        EXPECT_EQ(!ref, c.destroyed);
        // Objects that were not pickups are still there and are removed by hand, so that the next
        // case starts without them.
        if (ref) bn::destroy(ref.get());
        frames(1, 0.02);
    }
    // A coin's effect appears where the coin was.
    effects->got.clear();
    // The point must be the coin's own position. The sensor stands at the origin, so a mix-up of
    // the two would show.
    bonus->contact(make("Coin", {7, -1, 0}, "Money"));
    ASSERT_EQ(effects->got.size(), 1u);
    EXPECT_EQ(effects->got[0].point, Vec3(7, -1, 0));
}

TEST_F(LevelPickupSensor, ScrollTouchedTwiceBeforeItsDestructionCountsOnceACoinPaysTwice) {
    GameObject* scroll = make("Scroll1", {1, 1, 0}, "Scroll");
    GameObject* coin = make("Coin", {2, 1, 0}, "Money");
    GameObject* second = make("Scroll2", {4, 1, 0}, "Scroll");

    // The sensor is called directly, without physics, which allows several contacts within one
    // frame. ScrollCounter remembers scrolls already counted and refuses a second touch. Coins
    // have no such memory, so each contact pays until the coin is gone.
    EXPECT_EQ(bonus->contact(scroll), game::BonusReward::Scroll);
    EXPECT_EQ(bonus->contact(coin), game::BonusReward::Tien);
    EXPECT_EQ(bonus->contact(scroll), game::BonusReward::None);  // same frame, not yet destroyed
    EXPECT_EQ(bonus->contact(coin), game::BonusReward::Tien);
    EXPECT_EQ(bonus->contact(second), game::BonusReward::Scroll);  // another scroll still counts
    EXPECT_EQ(effects->ops(), (std::vector<std::string>{"AnScroll", "AnTien", "AnTien", "AnScroll"}));
    // Two entries for three scroll contacts: the refused touch of the first scroll added none.
    EXPECT_EQ(bonus->ScrollCounter.size(), 2u);

    // After the destruction the counted entries go stale; a new scroll that may reuse the freed
    // slot is still counted.
    frames(1, 0.02);
    effects->got.clear();
    GameObject* third = make("Scroll3", {5, 1, 0}, "Scroll");
    EXPECT_EQ(bonus->contact(third), game::BonusReward::Scroll);
    EXPECT_EQ(effects->ops(), std::vector<std::string>{"AnScroll"});
}

TEST_F(LevelPickupSensor, WithoutAPlayerControllerNothingIsTakenOrDestroyed) {
    // With no controller to receive the reward, the sensor must also leave the coin in the world;
    // otherwise the pickup would vanish with nothing given for it.
    bonus->mainScript.reset();
    GameObject* coin = make("Coin", {}, "Money");
    bn::Ref<GameObject> ref(coin);
    EXPECT_EQ(bonus->contact(coin), game::BonusReward::None);
    EXPECT_EQ(bonus->contact(nullptr), game::BonusReward::None);
    frames(1, 0.02);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(effects->got.empty());
}

// ---------------------------------------------------------------------------------------------
// Control lesson

class ControlLesson : public LevelObjects {
protected:
    GameObject* player = nullptr;
    GameObject* shown = nullptr;
    GameObject* hidden = nullptr;
    GameObject* pause = nullptr;
    GameObject* btnObj = nullptr;
    bn::Button* button = nullptr;
    game::GuideTrigger* lesson = nullptr;
    // Counts calls of the button's own listener, the one added in SetUp. It shows that the lesson
    // adds its handler beside the existing one and later takes away no more than its own.
    int ownClicks = 0;

    void SetUp() override {
        LevelObjects::SetUp();
        // freshWorld() runs this set-up again on the same fixture object, so the counter has to be
        // cleared here and not just by its initialiser.
        ownClicks = 0;
        player = make("NinjaPlayer", {}, "Player");
        shown = make("LessonHint");
        shown->setActive(false);
        hidden = make("LessonArrow");
        pause = make("PauseButton");
        btnObj = make("JumpButton");
        button = btnObj->addComponent<bn::Button>();
        button->onClick.add([this] { ++ownClicks; });
    }
    void build(float timeFreeze, const char* key = "GuideJump") {
        GameObject* g = GameObject::create("Lesson");
        // The lesson acts on activation: it reads or stores its key and hides the taught button if
        // the lesson is not done. Everything it needs must therefore be in place before
        // setActive(true).
        g->setActive(false);
        lesson = g->addComponent<game::GuideTrigger>();
        lesson->G = key;
        lesson->ShowObj = {shown, nullptr};  // a missing entry is skipped
        lesson->HideObj = {nullptr, hidden};
        lesson->pauseButton = pause;
        lesson->mainBtn = btnObj;
        lesson->timeFreeze = timeFreeze;
        g->setActive(true);
    }
    // Compares with exactly 0, so a slowed game, such as the scale 0.5 used below, does not count
    // as frozen.
    bool frozen() const { return bn::Time::timeScale() == 0.f; }
};

TEST_F(ControlLesson, ResumesByPressOnlyAfterTimeFreezeAndAnEarlyPressCancelsTheAutomaticResume) {
    // frozenAt and resumedBy enclose the expected moment. With timeFreeze 2 and no press the
    // resume is due at 2 * 5 = 10 seconds, so the game must still be frozen at 9.9 and running at
    // 10.1.
    struct Case {
        const char* name;
        std::vector<double> presses;  // real seconds after the contact
        double frozenAt;              // still frozen at this time
        double resumedBy;             // resumed at this time (< 0: still frozen at the end, 30 s)
    };
    const Case cases[] = {
        {"no press: resumes by itself after timeFreeze x 5", {}, 9.9, 10.1},
        {"press after timeFreeze resumes at once", {2.5}, 2.4, 2.6},
        {"early press cancels the automatic resume", {1.0}, 29.0, -1},
        {"early press, then a press after timeFreeze", {1.0, 12.0}, 11.9, 12.1},
        {"two early presses, then a late one", {0.5, 1.5, 3.0}, 2.9, 3.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        build(2.0f);
        ASSERT_FALSE(btnObj->activeSelf()) << "the taught control hides until the lesson";
        // The contact comes one second into the play, so a lesson that measured from the start of
        // the play and not from the contact would resume too soon and fail.
        runUntilReal(1.0);
        const double t0 = bn::Time::state().realtime;
        lesson->contact(player);
        ASSERT_TRUE(frozen());
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_TRUE(btnObj->activeSelf());
        EXPECT_FALSE(pause->activeSelf());

        std::size_t next = 0;
        bool checkedFrozen = false;
        const double end = c.resumedBy < 0 ? 30.0 : c.resumedBy;
        // The game is frozen, so the loop runs on real time. The 1e-9 absorbs rounding from adding
        // up many steps of 0.05; without it a press or a check could slip by one tick.
        while (bn::Time::state().realtime - t0 + 1e-9 < end) {
            bn::Engine::get().tick(0.05);
            const double t = bn::Time::state().realtime - t0;
            // A press happens on the first tick at or after its time, at most one per tick. In the
            // second case it falls on tick 50, between the frozen check on tick 48 and the end on
            // tick 52.
            if (next < c.presses.size() && t + 1e-9 >= c.presses[next]) {
                button->click();
                ++next;
            }
            // Runs once, after any press of the same tick. A case's frozenAt must therefore lie
            // before the press that resumes the game, as 2.4 lies before 2.5.
            if (!checkedFrozen && t + 1e-9 >= c.frozenAt) {
                EXPECT_TRUE(frozen()) << "at " << t;
                EXPECT_FALSE(lesson->imdone);
                EXPECT_EQ(savedInt("GuideJump", -1), 0);
                checkedFrozen = true;
            }
        }
        EXPECT_TRUE(checkedFrozen);
        EXPECT_EQ(ownClicks, static_cast<int>(c.presses.size())) << "the button's own function stays";
        // A negative resumedBy marks the case where the early press cancelled the automatic resume
        // and no later press came. After 30 seconds the game is still frozen with no resume
        // waiting, and the checks for a finished lesson do not apply.
        if (c.resumedBy < 0) {
            EXPECT_TRUE(frozen());
            EXPECT_FALSE(lesson->resumePending());
            continue;
        }
        EXPECT_FALSE(frozen());
        EXPECT_TRUE(lesson->imdone);
        EXPECT_FALSE(hidden->activeSelf());
        EXPECT_TRUE(pause->activeSelf());
        EXPECT_EQ(savedInt("GuideJump", -1), 1);
        EXPECT_EQ(lesson->buttonAction, 0u);
        // The handler is gone: later presses of the control change nothing.
        bn::Time::setTimeScale(0.5f);
        // A scale of 0.5 is neither frozen nor normal speed, so a handler left behind that set the
        // time scale to either would be noticed.
        button->click();
        EXPECT_EQ(bn::Time::timeScale(), 0.5f);
        bn::Time::setTimeScale(1);
    }
}

TEST_F(ControlLesson, StoresTheKeyAsNotDoneAndADoneLessonNeverFreezes) {
    build(1.0f);
    EXPECT_EQ(savedInt("GuideJump", -1), 0) << "an absent key is stored as 0 and saved";
    EXPECT_FALSE(btnObj->activeSelf());

    freshWorld();
    // Must come after freshWorld(), which empties the stored preferences, and before build(),
    // because the lesson reads its key on activation.
    bn::PlayerPrefs::setInt("GuideJump", 1);
    build(1.0f);
    EXPECT_TRUE(lesson->action);
    EXPECT_TRUE(lesson->imdone);
    EXPECT_TRUE(btnObj->activeSelf()) << "shown from the start";
    lesson->contact(player);
    // Ten seconds are twice the 1 * 5 seconds after which a waiting lesson would resume, so
    // neither a freeze nor a late resume can go unseen.
    frames(200, 0.05);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(shown->activeSelf());
    button->click();
    EXPECT_EQ(ownClicks, 1);
    EXPECT_FALSE(frozen());
}

TEST_F(ControlLesson, OnlyTheNinjaStartsItAndADestroyedLessonLeavesNoHandlerBehind) {
    build(1.0f);
    GameObject* enemy = make("Enemy", {}, "Enemy");
    // An object with another tag and a null contact must both leave the lesson unused, so the
    // ninja could still start it afterwards.
    lesson->contact(enemy);
    lesson->contact(nullptr);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(lesson->action);

    bn::destroy(lesson->gameObject());
    // Destruction takes effect at the end of a frame, so one tick is needed before the lesson is
    // really gone.
    frames(1, 0.05);
    // The lesson hid the button when it started and was destroyed without showing it again, so the
    // test has to do that before it can press it.
    btnObj->setActive(true);
    button->click();  // must not reach the destroyed lesson
    EXPECT_EQ(ownClicks, 1);
    // The one listener left is the fixture's own from SetUp.
    EXPECT_EQ(button->onClick.count(), 1);
}

// The taught control is also a world-space touch control and an input action: a touch on its area
// and the action from a keyboard or gamepad are presses of the control, with the same rules as a
// click (an early one cancels the automatic resume and does not resume).
class ControlLessonControls : public ControlLesson {
protected:
    bn::Camera* cam = nullptr;
    game::TouchArea* area = nullptr;

    void SetUp() override {
        ControlLesson::SetUp();
        // Input is reset on its own in both set-up and tear-down, so a finger or an action still
        // held in one case cannot act as a press in the next.
        bn::Input::reset();
        GameObject* c = make("Main Camera", {0, 0, -10});
        cam = c->addComponent<bn::Camera>();
        cam->overrideWidth = 1280;
        cam->overrideHeight = 720;
        c->addComponent<game::CameraTouchControl>();
        // The touch area is put on the taught button, which stands at the origin. That is the
        // point tap() converts to screen coordinates, so each tap lands in the middle of the 2 by
        // 2 area.
        area = btnObj->addComponent<game::TouchArea>();
        area->size = {2, 2};
    }
    void TearDown() override {
        bn::Input::reset();
        ControlLesson::TearDown();
    }
    void tap() {
        // The touch needs a tick after it begins and another after it ends, so a tap takes 0.1
        // seconds of real time. Without the release the next tap would not be a new press. key()
        // follows the same pattern.
        bn::Input::touchEvent(0, bn::TouchPhase::Began, cam->worldToScreenPoint({0, 0, 0}));
        bn::Engine::get().tick(0.05);
        bn::Input::touchEvent(0, bn::TouchPhase::Ended, cam->worldToScreenPoint({0, 0, 0}));
        bn::Engine::get().tick(0.05);
    }
    void key(const char* action) {
        bn::Input::pressAction(action);
        bn::Engine::get().tick(0.05);
        bn::Input::releaseAction(action);
        bn::Engine::get().tick(0.05);
    }
};

TEST_F(ControlLessonControls, TouchAndTaughtActionPressTheControlWithTheLessonRules) {
    enum class Via { Touch, Action, OtherAction };
    struct Case {
        const char* name;
        Via via;
        std::vector<double> presses;  // real seconds after the contact
        bool resumed;                 // resumed right after the last press
    };
    const Case cases[] = {
        {"touch after timeFreeze resumes", Via::Touch, {2.5}, true},
        {"early touch does not resume", Via::Touch, {1.0}, false},
        {"early touch, then a touch after timeFreeze", Via::Touch, {1.0, 3.0}, true},
        {"taught action after timeFreeze resumes", Via::Action, {2.5}, true},
        {"early taught action does not resume", Via::Action, {1.0}, false},
        {"early taught action, then one after timeFreeze", Via::Action, {1.0, 3.0}, true},
        {"another action is not a press of the control", Via::OtherAction, {1.0, 2.5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        build(2.0f);
        // The action name is set after activation but before the contact, so the lesson has to use
        // the field's value at the time of the contact or later.
        lesson->mainAction = "jump";
        lesson->contact(player);
        ASSERT_TRUE(frozen());
        const double t0 = bn::Time::state().realtime;
        // The times count from the contact and must ascend, since runUntilReal() cannot go back.
        // In the last case the second press ends near 2.6 seconds, well before the automatic
        // resume at 10, so the game is still frozen when checked.
        for (double at : c.presses) {
            runUntilReal(t0 + at);
            if (c.via == Via::Touch) tap();
            else key(c.via == Via::Action ? "jump" : "left");
        }
        EXPECT_EQ(!frozen(), c.resumed);
        EXPECT_EQ(lesson->imdone, c.resumed);
        if (c.resumed) {
            EXPECT_TRUE(pause->activeSelf());
            EXPECT_EQ(savedInt("GuideJump", -1), 1);
            EXPECT_EQ(area->onPress.count(), 0) << "the press handler goes with the click handler";
            bn::Time::setTimeScale(0.5f);
            tap();
            key("jump");
            EXPECT_EQ(bn::Time::timeScale(), 0.5f) << "a done lesson ignores the control";
            bn::Time::setTimeScale(1);
            continue;
        }
        // An early press cancelled the automatic resume (only another action leaves it pending).
        EXPECT_EQ(lesson->resumePending(), c.via == Via::OtherAction);
        // Twenty seconds are well past the automatic resume at 10. A lesson that saw just the
        // unrelated action has resumed by then, while one whose resume was cancelled by an early
        // press stays frozen.
        runUntilReal(t0 + 20.0);
        EXPECT_EQ(frozen(), c.via != Via::OtherAction);
    }
}

// ---------------------------------------------------------------------------------------------
// Guide panel

TEST_F(LevelObjects, GuidePanelIsShownOnceAndGoneInLaterPlays) {
    // A stored 1 means the panel has not been seen, 2 that it has. In the last row the key is
    // absent and the scene holds 2: the store receives 1, yet the guide still goes in this load
    // because the scene's value decides.
    struct Case {
        const char* name;
        int stored;         // -1: key absent
        int sceneIsActive;  // isActive as set in the scene
        bool survivesLoad;
        int storedAfterLoad;
    };
    const Case cases[] = {
        {"first play stores 1", -1, 1, true, 1},
        {"unseen", 1, 1, true, 1},
        {"seen is removed at load", 2, 1, false, 2},
        {"absent key keeps the scene's value", -1, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        bn::PlayerPrefs::deleteAll();
        if (c.stored >= 0) bn::PlayerPrefs::setInt("HuongDanDash", c.stored);
        // Writes the prepared state to the file, so that savedInt() afterwards compares with a
        // known start and not with the value from the previous case.
        bn::PlayerPrefs::save();
        GameObject* panel = make("Panel");
        panel->setActive(false);
        GameObject* g = GameObject::create("Guide");
        g->setActive(false);
        auto* hd = g->addComponent<game::HuongDan>();
        hd->guid = panel;
        hd->nameGuild = "HuongDanDash";
        hd->isActive = c.sceneIsActive;
        g->setActive(true);
        bn::Ref<GameObject> ref(g);
        // One tick lets the removal take effect; before it the Ref would still be true even for a
        // guide that is on its way out.
        frames(1, 0.02);
        EXPECT_EQ(static_cast<bool>(ref), c.survivesLoad);
        EXPECT_EQ(savedInt("HuongDanDash", -1), c.storedAfterLoad);
    }

    // A play that reaches the guide: the panel shows, the trigger goes, and once the store is
    // saved the next play of the level has no guide.
    bn::Engine::reset();
    bn::PlayerPrefs::deleteAll();
    // The first pass opens the panel and saves, the second loads the same file. The data directory
    // is deliberately kept between them, so freshWorld(), which empties it, would break this test.
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play == 0 ? "first play" : "later play");
        GameObject* panel = make("Panel");
        panel->setActive(false);
        GameObject* g = GameObject::create("Guide");
        g->setActive(false);
        auto* hd = g->addComponent<game::HuongDan>();
        hd->guid = panel;
        hd->nameGuild = "HuongDanDash";
        g->setActive(true);
        bn::Ref<GameObject> ref(g);
        frames(1, 0.02);
        if (play == 0) {
            ASSERT_TRUE(ref);
            hd->contact(make("Crate", {}, "ThungGo"));
            EXPECT_FALSE(panel->activeSelf()) << "only the ninja opens it";
            hd->contact(make("NinjaPlayer", {}, "Player"));
            EXPECT_TRUE(panel->activeSelf());
            // The live store already says 2 while the file still says 1. If the play ended here
            // without a save, the guide would appear again next time.
            EXPECT_EQ(bn::PlayerPrefs::getInt("HuongDanDash"), 2);
            EXPECT_EQ(savedInt("HuongDanDash", -1), 1) << "not saved by the guide itself";
            frames(1, 0.02);
            EXPECT_FALSE(ref);
            bn::PlayerPrefs::save();  // the level's next save
        } else {
            EXPECT_FALSE(ref);
            EXPECT_FALSE(panel->activeSelf());
        }
        bn::Engine::reset();
        // Drops the values held in memory, so the second pass gets the stored 2 from disk and not
        // from the first pass.
        bn::PlayerPrefs::reset();  // a later play reads the file again
    }
}

// ---------------------------------------------------------------------------------------------
// Portal gate, activation and dragon triggers, soul collectible

TEST_F(LevelObjects, PortalActsOnceAndOpensTwoGameSecondsLater) {
    GameObject* ninja = make("NinjaPlayer", {}, "Player");
    // The portal sends its message to the object that touched it, so the probe sits on the ninja.
    auto* ninjaProbe = ninja->addComponent<LevelObjectsProbe>();
    GameObject* samset = make("Samset");
    samset->setActive(false);
    GameObject* portalObj = make("PortalFx");
    portalObj->setActive(false);
    GameObject* gate = make("Gate");
    auto* portal = gate->addComponent<game::ConPortal>();
    portal->samset = samset;
    portal->portal = portalObj;

    portal->contact(make("Enemy", {}, "Enemy"));
    EXPECT_FALSE(portal->sended);
    portal->contact(ninja);
    portal->contact(ninja);
    EXPECT_TRUE(portal->sended);
    EXPECT_TRUE(samset->activeSelf());
    ASSERT_EQ(ninjaProbe->ops(), std::vector<std::string>{"CongPortal"});
    // The message carries the gate that was touched, not the effect object that opens later.
    EXPECT_EQ(ninjaProbe->got[0].object, gate);

    bn::Time::setTimeScale(0);  // game time: a pause holds the portal back
    frames(100, 0.05);
    EXPECT_FALSE(portalObj->activeSelf());
    bn::Time::setTimeScale(1);
    // The two seconds are enclosed: 38 ticks make 1.9 seconds with the portal still closed, and 4
    // more make 2.1 with it open. The 100 ticks at scale 0 must not count towards them.
    frames(38, 0.05);  // 1.9 s
    EXPECT_FALSE(portalObj->activeSelf());
    frames(4, 0.05);
    EXPECT_TRUE(portalObj->activeSelf());
}

TEST_F(LevelObjects, ActivationAndDragonTriggersReactToTheNinjaOnly) {
    GameObject* gateObj = make("CongBoss");
    auto* gateProbe = gateObj->addComponent<LevelObjectsProbe>();
    GameObject* plain = make("Rock");  // no handler: ignored
    GameObject* dragon = make("Dragon");
    dragon->setActive(false);

    GameObject* t = make("ArenaTrigger");
    auto* ta = t->addComponent<game::TriggerActive>();
    // The list mixes a receiver with an object that has no handler and an empty entry. Neither of
    // the last two may cause an error when the ninja arrives.
    ta->activeOBJ = {gateObj, plain, nullptr};
    GameObject* h = make("DragonTrigger");
    auto* hp = h->addComponent<game::HPFly>();
    hp->Dragon = dragon;

    GameObject* enemy = make("Enemy", {}, "Enemy");
    ta->contact(enemy);
    hp->contact(enemy);
    EXPECT_TRUE(gateProbe->got.empty());
    EXPECT_FALSE(dragon->activeSelf());

    GameObject* ninja = make("NinjaPlayer", {}, "Player");
    ta->contact(ninja);
    hp->contact(ninja);
    EXPECT_EQ(gateProbe->ops(), std::vector<std::string>{"Active"});
    EXPECT_TRUE(dragon->activeSelf());
}

TEST_F(LevelObjects, SoulBurstsOnceAndGoesOneSecondLater) {
    GameObject* soul = make("Soul");
    GameObject* sprites = GameObject::create("Sprites", soul);
    GameObject* fx = GameObject::create("Burst", soul);
    auto* ps = fx->addComponent<bn::ParticleSystem>();
    ps->maxParticles = 20;
    auto* nc = soul->addComponent<game::NinjaCollectible>();
    nc->SoulSprites = sprites;
    nc->SoulParticles = ps;
    bn::Ref<GameObject> ref(soul);

    nc->contact(make("Crate", {}, "ThungGo"));
    EXPECT_TRUE(sprites->activeSelf());
    nc->contact(make("NinjaPlayer", {}, "Player"));
    nc->contact(make("NinjaPlayer", {}, "Player"));
    EXPECT_FALSE(sprites->activeSelf());
    // After two contacts the count is still that of a single burst, so the second contact added
    // none.
    EXPECT_EQ(ps->particleCount(), game::NinjaCollectible::kBurst);
    // 18 ticks are 0.9 seconds and 4 more make 1.1, which encloses the one second between the
    // burst and the removal of the soul.
    frames(18, 0.05);
    EXPECT_TRUE(ref);
    frames(4, 0.05);
    EXPECT_FALSE(ref);
}

TEST_F(LevelObjects, LifeDownRemovesTheIconForItsIndex) {
    struct Case {
        int i;
        int removed;  // 1..3
    };
    // Index 1 removes the second icon and index 2 the third. The remaining inputs, 0, 3 and -4,
    // all remove the first, so an index out of range still costs a life icon.
    for (const Case c : {Case{1, 2}, Case{2, 3}, Case{0, 1}, Case{3, 1}, Case{-4, 1}}) {
        SCOPED_TRACE(c.i);
        bn::Engine::reset();
        GameObject* icons[3] = {make("L1"), make("L2"), make("L3")};
        bn::Ref<GameObject> refs[3] = {icons[0], icons[1], icons[2]};
        auto* life = make("Lives")->addComponent<game::Life>();
        life->Life1 = icons[0];
        life->Life2 = icons[1];
        life->Life3 = icons[2];
        life->LifeDown(c.i);
        frames(1, 0.02);
        // Both sides are compared for each icon, so the test fails if the wrong one goes and also
        // if more than one does.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(!refs[k], k + 1 == c.removed) << "icon " << k + 1;
        life->LifeDown(c.i);  // again, on the destroyed icon: nothing happens
        frames(1, 0.02);
    }
}

// ---------------------------------------------------------------------------------------------
// Self-destroying timers

TEST_F(LevelObjects, TimersDestroyTheirObjectsOnGameTime) {
    GameObject* a = GameObject::create("Fx");
    a->setActive(false);
    // The lifetime is set while the object is inactive, so the timer cannot start with its default
    // value.
    a->addComponent<game::Destroy>()->lifetime = 0.5f;
    a->setActive(true);
    GameObject* b = make("Default");
    b->addComponent<game::Destroy>();  // 2.0 s
    GameObject* c = make("Once");
    c->addComponent<game::AutoDestruc>();  // 1.0 s after first enabled
    bn::Ref<GameObject> ra(a), rb(b), rc(c);

    bn::Time::setTimeScale(0);
    // Five seconds of frozen frames are longer than the longest of the three lifetimes, so a timer
    // that ran on real time would have fired by now.
    frames(100, 0.05);
    EXPECT_TRUE(ra && rb && rc) << "frozen time holds every timer";
    bn::Time::setTimeScale(1);
    frames(9, 0.05);  // 0.45 s
    EXPECT_TRUE(ra);
    // From here the ticks add up since the unfreeze: 11 make 0.55 seconds, 19 make 0.95, 22 make
    // 1.1, 38 make 1.9 and 41 make 2.05. Each lifetime lies between two neighbouring checks, so
    // changing one count shifts all the later ones.
    frames(2, 0.05);  // 0.55 s
    EXPECT_FALSE(ra);
    frames(8, 0.05);  // 0.95 s (AutoDestruc starts a frame late)
    EXPECT_TRUE(rc);
    frames(3, 0.05);  // 1.1 s
    EXPECT_FALSE(rc);
    EXPECT_TRUE(rb);
    frames(16, 0.05);  // 1.9 s
    EXPECT_TRUE(rb);
    frames(3, 0.05);
    EXPECT_FALSE(rb);
}

TEST_F(LevelObjects, AutoDestructWaitsForItsParticlesThenDeactivatesOrDestroys) {
    struct Case {
        const char* name;
        bool hasParticles;
        bool deactive;
    };
    for (const Case c :
         {Case{"destroy", true, false}, Case{"deactivate", true, true}, Case{"no particles", false, false}}) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        GameObject* g = GameObject::create("Effect");
        g->setActive(false);
        bn::ParticleSystem* ps = nullptr;
        if (c.hasParticles) {
            ps = g->addComponent<bn::ParticleSystem>();
            // A looping system with a rate of 0 emits nothing and still counts as alive, so it
            // lasts until the test stops it and not until some particle expires.
            ps->loop = true;
            ps->rateOverTime = 0;
        }
        auto* ad = g->addComponent<game::AutoDestruct>();
        ad->Deactive = c.deactive;
        g->setActive(true);
        bn::Ref<GameObject> ref(g);
        if (ps) ps->play();
        // Without a particle system there is nothing to wait for: no checking starts, and the
        // object stays as it is, which the last case confirms.
        EXPECT_EQ(ad->checking(), c.hasParticles);
        frames(40, 0.05);  // 2 s of a living system
        ASSERT_TRUE(ref);
        EXPECT_TRUE(g->activeSelf());
        if (ps) ps->stop(true, true);
        // 11 ticks are 0.55 seconds, just over the interval, so at least one check falls after the
        // stop wherever the stop landed between two checks.
        frames(11, 0.05);  // the next 0.5 s check finds it dead
        if (!c.hasParticles) {
            EXPECT_TRUE(ref);
            EXPECT_TRUE(g->activeSelf());
            continue;
        }
        if (c.deactive) {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(g->activeSelf());
            // Enabled again (a pooled effect): it checks again from the start.
            g->setActive(true);
            ps->play();
            EXPECT_TRUE(ad->checking());
            // One second covers about two checks. It shows that the dead state found before does
            // not carry over and switch off the effect that was started again.
            frames(20, 0.05);
            EXPECT_TRUE(g->activeSelf());
            ps->stop(true, true);
            frames(11, 0.05);
            EXPECT_FALSE(g->activeSelf());
        } else {
            EXPECT_FALSE(ref);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Prefabs, placed the way the map loader places them (prefab instance plus field overrides)

TEST_F(LevelObjects, PrefabsBuildWithTheirTagsTriggersAndInnerReferences) {
    bn::Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/content");
    struct Case {
        const char* prefab;
        const char* tag;
        game::BonusReward reward;
    };
    const Case pickups[] = {
        {"prefabs/coin.json", "Money", game::BonusReward::Tien},
        {"prefabs/big_coin.json", "TienTo", game::BonusReward::TienTo},
        {"prefabs/gem.json", "DM", game::BonusReward::DM},
        {"prefabs/scroll.json", "Scroll", game::BonusReward::Scroll},
        {"prefabs/heart.json", "Soul", game::BonusReward::Mau},
        {"prefabs/shield_pickup.json", "BV", game::BonusReward::BV},
    };
    // The order of this array matters: the pickups come first, so roots[i] belongs to pickups[i],
    // and the four objects after them are read further down as k to k + 3.
    nlohmann::json objects = nlohmann::json::array();
    for (const Case& c : pickups) objects.push_back({{"prefab", c.prefab}, {"position", {1, 2, 0}}});
    objects.push_back({{"prefab", "prefabs/moving_platform.json"},
                       {"name", "Lift"},
                       {"position", {10, 3, 0}},
                       {"overrides", {{"", {{"MovingPlatform", {{"speed", 3.5}}}}}}}});
    objects.push_back({{"prefab", "prefabs/portal.json"}, {"name", "Gate"}, {"position", {40, 0, 0}}});
    objects.push_back({{"prefab", "prefabs/guide_trigger.json"},
                       {"name", "LessonDash"},
                       {"overrides", {{"", {{"GuideTrigger", {{"G", "GuideDash"}, {"timeFreeze", 0.5}}}}}}}});
    objects.push_back({{"prefab", "prefabs/activation_trigger.json"}, {"name", "Arena"}});

    bn::SceneBuildContext ctx("level_objects_test");
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (GameObject* g = ctx.buildObject(objects[i], nullptr, "object " + std::to_string(i))) {
            // An object that could not be built is left out, which would shift the later indices.
            // The size check below stops the test before a shifted index is used.
            ctx.addRoot(g);
            roots.push_back(g);
        }
    // The deferred work waits until every object has been built, and is skipped after a failure.
    // The errors are reported one by one first, so that a broken prefab is named before the
    // assertion ends the test.
    if (!ctx.failed()) ctx.applyDeferred();
    for (const auto& e : ctx.errors()) ADD_FAILURE() << e;
    ASSERT_FALSE(ctx.failed());
    ASSERT_EQ(roots.size(), objects.size());
    // Activation comes last, after the deferred step. Components such as the platform and the
    // lesson read their fields when they start, so they have to find overrides and references
    // already in place.
    for (GameObject* r : roots) bn::Engine::get().activateNew(*r);

    for (std::size_t i = 0; i < std::size(pickups); ++i) {
        SCOPED_TRACE(pickups[i].prefab);
        GameObject* g = roots[i];
        EXPECT_EQ(g->tag(), pickups[i].tag);
        // Checks the rule against the tag on the built object, so a prefab whose tag no longer
        // matches a reward would fail here.
        EXPECT_EQ(game::bonusRewardFor(g->tag()), pickups[i].reward);
        auto* col = g->getComponent<bn::Collider2D>();
        ASSERT_NE(col, nullptr);
        EXPECT_TRUE(col->isTrigger);
        auto* sr = g->getComponent<bn::SpriteRenderer>();
        ASSERT_NE(sr, nullptr);
        EXPECT_NE(sr->getSprite(), nullptr);
    }
    std::size_t k = std::size(pickups);
    auto* lift = roots[k]->getComponent<game::MovingPlatform>();
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->speed, 3.5f);
    EXPECT_EQ(lift->StartPosition, Vec3(10, 3, 0));
    // The marker ends up 4 units to the right of this platform's start, 10 + 4 = 14. The end point
    // has therefore moved with the placed object.
    EXPECT_EQ(lift->EndPosition, Vec3(14, 3, 0)) << "the end marker is the instance's own";
    EXPECT_FALSE(roots[k]->getComponent<bn::Collider2D>()->isTrigger) << "a platform is stood on";

    auto* gate = roots[k + 1]->getComponent<game::ConPortal>();
    ASSERT_NE(gate, nullptr);
    // The references must point to this gate's own children. If they led to objects of another
    // instance, touching one gate would open a different one.
    EXPECT_EQ(gate->samset.get(), roots[k + 1]->findChild("Samset"));
    EXPECT_EQ(gate->portal.get(), roots[k + 1]->findChild("Swirl"));
    EXPECT_NE(gate->AudioFinish.get(), nullptr);
    EXPECT_FALSE(gate->samset->activeSelf());
    EXPECT_FALSE(gate->portal->activeSelf());

    auto* lesson = roots[k + 2]->getComponent<game::GuideTrigger>();
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->G, "GuideDash");
    EXPECT_EQ(lesson->timeFreeze, 0.5f);
    // The default -1 separates a key that is absent from a stored 0. Finding 0 under GuideDash
    // shows that the lesson used its overridden key when it started.
    EXPECT_EQ(bn::PlayerPrefs::getInt("GuideDash", -1), 0);
    EXPECT_NE(roots[k + 3]->getComponent<game::TriggerActive>(), nullptr);
}

}  // namespace
