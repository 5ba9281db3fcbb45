// SPDX-License-Identifier: MIT

// The ninja controller: the contact-normal table, slopes through real Box2D contacts on a small
// Tiled map, jump choice after a walk-off, the wall-jump grace time, dash exemptions, death while
// transformed, the death shield after a revive, the finish gates, and a headless sandbox run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/CameraFollowTarget.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level/TiledMap.h"

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;
using game::ContactNormalKind;
using game::NinjaMovementScript;

namespace {

// Stands in for the level controller: the fields the ninja reads and the calls it makes.
class TestLevelController : public bn::Behaviour {
    BN_COMPONENT(TestLevelController, bn::Behaviour)
public:
    int Life = 3;
    bool enoughToCheck = true;
    float dashCoolDown = 0, transCoolDown = 0, timeBV = 8, transTime = 5;
    std::vector<int> finishes;
    std::vector<std::string> deaths;
    int removeControl = 0, hetMang = 0;
    void Finish(int k) { finishes.push_back(k); }
    void PlayerDied(const std::string& k) { deaths.push_back(k); }
    void RemoveControl() { ++removeControl; }
    void HetMang() { ++hetMang; }
};

}  // namespace

BN_REGISTER(TestLevelController) {
    c.field("Life", &TestLevelController::Life)
        .field("enoughToCheck", &TestLevelController::enoughToCheck)
        .field("dashCoolDown", &TestLevelController::dashCoolDown)
        .field("transCoolDown", &TestLevelController::transCoolDown)
        .field("timeBV", &TestLevelController::timeBV)
        .field("transTime", &TestLevelController::transTime);
    c.method("Finish", &TestLevelController::Finish)
        .method("PlayerDied", &TestLevelController::PlayerDied)
        .method("RemoveControl", &TestLevelController::RemoveControl)
        .method("HetMang", &TestLevelController::HetMang);
}

namespace {

class PlayerController : public ::testing::Test {
protected:
    void SetUp() override {
        bn::Engine::reset();
        bn::Input::reset();
        bn::Random::seed(7);
        auto& e = bn::Engine::get();
        GameObject* l = e.createObject("MainEventLog");
        l->setTag("MainEventLog");
        level = l->addComponent<TestLevelController>();
        GameObject* cam = e.createObject("Cam");
        cam->setTag("Cam");
        camera = cam->addComponent<game::CameraFollowTarget>();
        camera->FollowSpeed = 5;
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::Input::reset();
        bn::Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/content");
    }

    // A ninja with the template's tuning, its body and box, at p.
    NinjaMovementScript* makeNinja(Vec3 p, bool gravity = true) {
        auto& e = bn::Engine::get();
        GameObject* n = e.createObject("NinjaPlayer");
        n->setTag("Player");
        n->setLayer(8);
        n->transform()->setPosition(p);
        auto* rb = n->addComponent<bn::Rigidbody2D>();
        rb->mass = 1;
        rb->linearDrag = 1;
        rb->angularDrag = 5;
        rb->gravityScale = gravity ? 3.f : 0.f;
        auto* col = n->addComponent<bn::BoxCollider2D>();
        col->size = {0.6f, 1.0f};
        col->offset = {0, 0.5f};
        col->friction = 0;
        GameObject* sprite = e.createObject("Sprite", n);
        GameObject* dash = e.createObject("dashPos", sprite);
        dash->transform()->setLocalPosition({1, 0, 0});
        GameObject* cam = e.createObject("camTarget", n);
        cam->transform()->setLocalPosition({3, 1, 0});
        auto* s = n->addComponent<NinjaMovementScript>();
        s->MySpriteOBJ = sprite;
        s->dashPos = dash;
        s->camTarget = cam;
        s->MainEventsLog_script = level->gameObject();
        s->PlayerSpeed = 400;
        s->PlayerSpeedTrans = 300;
        s->maxVelocity = 8;
        s->dashSpeed = 12.5f;
        s->JumpForce = 11.2f;
        s->FiCoolDown = 0.5f;
        s->gravityScalef = gravity ? 3.f : 0.f;
        s->forceUp = 250;
        s->dashLayer = 1;
        camera->FollowTargetOBJ = cam;
        return s;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) bn::Engine::get().tick(0.02);
    }
    // Runs frames until `pred` holds (at most `limit`); returns whether it held.
    template <typename P>
    bool until(P pred, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }

    TestLevelController* level = nullptr;
    game::CameraFollowTarget* camera = nullptr;
};

// ---- contact-normal table ----

TEST(NinjaContactNormals, ClassificationTable) {
    struct Case {
        Vec2 n;
        ContactNormalKind kind;
        const char* what;
    };
    const Case cases[] = {
        {{0, 1}, ContactNormalKind::Ground, "flat ground"},
        {{-0.5f, 0.87f}, ContactNormalKind::Ground, "30 degree slope"},
        {{0.75f, 0.66f}, ContactNormalKind::Ground, "edge of the ground box in x"},
        {{-0.87f, 0.5f}, ContactNormalKind::Wall, "60 degree slope: x outside the ground box"},
        {{1, 0}, ContactNormalKind::Wall, "vertical wall on the left"},
        {{-1, 0}, ContactNormalKind::Wall, "vertical wall on the right"},
        {{0.9f, -0.44f}, ContactNormalKind::Wall, "overhang steep enough to be a wall"},
        {{0.8f, -0.6f}, ContactNormalKind::Ceiling, "overhang: x^2 below 0.7225"},
        {{0.5f, -0.87f}, ContactNormalKind::Ceiling, "sloped ceiling"},
        {{0, -1}, ContactNormalKind::Ceiling, "flat ceiling"},
        {{0.3f, 0.09f}, ContactNormalKind::Ceiling, "y just below 0.1 counts as ceiling"},
        {{0.3f, 0.45f}, ContactNormalKind::Wall, "y below the ground box"},
    };
    for (const Case& c : cases) EXPECT_EQ(NinjaMovementScript::classifyNormal(c.n), c.kind) << c.what;
}

TEST(NinjaContactNormals, AnglesAndNormalising) {
    EXPECT_FLOAT_EQ(game::angleBetween({1, 0}, {0, 1}), 90.f);
    EXPECT_FLOAT_EQ(game::angleBetween({1, 0}, {-1, 0}), 180.f);
    EXPECT_EQ(game::angleBetween({0, 0}, {0, 1}), 0.f);
    EXPECT_EQ(game::safeNormalize({0.000005f, 0}), Vec2(0, 0));
    EXPECT_NEAR(game::safeNormalize({3, 4}).x, 0.6f, 1e-6f);
}

// ---- slopes through real contacts on a Tiled map ----

TEST_F(PlayerController, SlopesOnATestMapThroughBox2D) {
    bn::Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/tests/fixtures/game");
    ASSERT_TRUE(bn::Engine::get().scenes().loadFileAdditive("slopes_scene.json"));
    struct Case {
        float x;
        bool grounded, walled;
        const char* what;
    };
    // Ground top is y = 2; the 30 degree slope spans x 5..10 (rising 3), the 60 degree one x 20..23 (rising 5).
    const Case cases[] = {
        {2.0f, true, false, "flat ground"},
        {7.5f, true, false, "30 degree slope counts as ground"},
        {21.5f, false, true, "60 degree slope counts as wall"},
    };
    for (const Case& c : cases) {
        NinjaMovementScript* n = makeNinja({c.x, 9, 0});
        n->Button_Right_release();
        frames(2);
        n->Btn_Right_bool = false;  // stand still: the start of a level runs right
        EXPECT_TRUE(until([&] { return n->IsGrounded || n->WallTouch; })) << c.what;
        EXPECT_EQ(n->IsGrounded, c.grounded) << c.what;
        EXPECT_EQ(n->WallTouch, c.walled) << c.what;
        if (c.grounded) {
            // Ground holds: the ninja settles along the slope instead of being thrown off it.
            for (int i = 0; i < 25; ++i) {
                frames(1);
                EXPECT_TRUE(n->IsGrounded) << c.what << " after " << i + 1 << " steps";
            }
            const float lean = n->transform()->eulerAngles().z;
            const float slope = c.x > 5 ? 31.f : 0.f;  // 3 over 5 rises about 31 degrees
            EXPECT_NEAR(std::remainder(lean - slope, 360.f), 0.f, 3.f) << c.what;
        } else {
            // A wall whose normal still points half upwards lets go of a ninja that does not push
            // into it; it never becomes ground on the way down.
            for (int i = 0; i < 25; ++i) {
                frames(1);
                EXPECT_FALSE(n->IsGrounded) << c.what << " after " << i + 1 << " steps";
            }
        }
        bn::Engine::get().destroy(n->gameObject());
        frames(1);
    }
}

TEST_F(PlayerController, MapErrorsNameTheFileAndTheTile) {
    bn::Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/tests/fixtures/game");
    game::TiledMapBuild m = game::describeTiledMap("levels/bad_gid.tmj");
    ASSERT_FALSE(m.errors.empty());
    EXPECT_NE(m.errors[0].find("levels/bad_gid.tmj"), std::string::npos) << m.errors[0];
    EXPECT_NE(m.errors[0].find("tile (39, 11)"), std::string::npos) << m.errors[0];
    EXPECT_NE(m.errors[0].find("gid 7"), std::string::npos) << m.errors[0];
}

TEST(TiledMapPieces, FlipFlagsAndRectangleMerge) {
    using game::tileOrientation;
    EXPECT_TRUE(tileOrientation(game::kTiledFlipH).flipX);
    EXPECT_TRUE(tileOrientation(game::kTiledFlipV).flipY);
    EXPECT_EQ(tileOrientation(game::kTiledFlipD | game::kTiledFlipV).rotation, 90.f);
    EXPECT_EQ(tileOrientation(game::kTiledFlipD | game::kTiledFlipH).rotation, -90.f);
    // An L of solid cells: the wide bottom row stays one box, the column above it another.
    const std::vector<int> cells = {1, 0, 0,  //
                                    1, 0, 0,  //
                                    1, 1, 1};
    const auto rects = game::mergeSolidCells(cells, 3, 3);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (game::CellRect{0, 0, 1, 2}));
    EXPECT_EQ(rects[1], (game::CellRect{0, 2, 3, 1}));
}

// ---- jumps ----

TEST_F(PlayerController, WalkOffThenFullJumpThenDoubleJump) {
    NinjaMovementScript* n = makeNinja({0, 10, 0}, false);
    GameObject* ground = bn::Engine::get().createObject("Ground");
    frames(1);
    const Vec2 up{0, 1};
    n->contactBegin(ground, &up, 1);
    ASSERT_TRUE(n->IsGrounded);
    n->contactEnd(ground, 1);  // walked off the ledge
    ASSERT_FALSE(n->IsGrounded);
    EXPECT_EQ(n->j2, 2);
    EXPECT_TRUE(n->DJ_available);

    n->Button_Jump_press();  // first press in the air: a full ground jump
    EXPECT_EQ(n->j2, 0);
    EXPECT_TRUE(n->DJ_available);
    EXPECT_FLOAT_EQ(n->body()->velocity().y, 11.2f);

    n->body()->setVelocity({0, -3});
    n->Button_Jump_press();  // second: the double jump
    EXPECT_FALSE(n->DJ_available);
    EXPECT_FLOAT_EQ(n->body()->velocity().y, 11.2f);

    n->body()->setVelocity({0, -3});
    n->Button_Jump_press();  // third: nothing left
    EXPECT_FLOAT_EQ(n->body()->velocity().y, -3.f);
}

// Walking off a block's edge at run speed must never tip the ninja over: it lands upright on the
// ground below and runs on. The step is one terrain loop (a chain, as the maps build it) and the
// ninja has the level template's rounded box.
TEST_F(PlayerController, WalkingOffAnEdgeLandsUprightAndRunsOn) {
    struct Case {
        float speed, height;
    };
    const Case cases[] = {{3, 1}, {5, 1}, {8, 1}, {8, 0.5f}, {8, 2}, {8, 4}, {10, 2}, {4, 3}, {1.5f, 2}};
    for (const Case& c : cases) {
        const std::string what = "speed " + std::to_string(c.speed) + ", drop " + std::to_string(c.height);
        GameObject* terrain = bn::Engine::get().createObject("Terrain");
        terrain->setActive(false);  // colliders take their shape when enabled
        terrain->addComponent<bn::ChainCollider2D>()->points = {{-10, -1}, {30, -1},      {30, 0},
                                                                {0, 0},    {0, c.height}, {-10, c.height}};
        terrain->setActive(true);
        NinjaMovementScript* n = makeNinja({-3, c.height + 0.05f, 0});
        auto* box = n->getComponent<bn::BoxCollider2D>();
        box->size = {0.4f, 0.8f};
        box->edgeRadius = 0.1f;
        box->refresh();
        n->maxVelocity = c.speed;
        n->PlayerSpeed = 400 * c.speed / 8;
        frames(1);
        n->Btn_Right_bool = true;  // held all the way
        float worstLean = 0;
        const bool ranOn = until(
            [&] {
                const float lean = std::fabs(std::remainder(n->transform()->eulerAngles().z, 360.f));
                if (n->transform()->position().y < c.height - 0.3f) worstLean = std::max(worstLean, lean);
                return n->transform()->position().x > 12;
            },
            1500);
        EXPECT_TRUE(ranOn) << what << ": stuck at x " << n->transform()->position().x;
        EXPECT_TRUE(n->IsGrounded) << what;
        EXPECT_LT(std::fabs(std::remainder(n->transform()->eulerAngles().z, 360.f)), 5.f) << what;
        EXPECT_LT(worstLean, 45.f) << what << ": tipped on the way down";
        bn::Engine::get().destroy(n->gameObject());
        bn::Engine::get().destroy(terrain);
        frames(1);
    }
}

// The merged terrain is one collider: a floor, a wall face and a slope of it touch the ninja in one
// collision. Each point counts by its own normal; the ground press is one push along the average
// ground normal, whatever the number of points.
TEST_F(PlayerController, OneColliderFloorAndWallPointsCountByTheirOwnNormals) {
    const Vec2 floorN{0, 1}, wallN{-1, 0}, slopeN{-0.5f, 0.866f};
    struct Case {
        const char* what;
        std::vector<Vec2> normals;  // the ongoing collision's points, after standing on flat floor
        bool grounded, walled;
        Vec2 dv;  // velocity change the controller's forces give in the next step
    };
    const Case cases[] = {
        {"floor only: pressed down once", {floorN, floorN}, true, false, {0, -6}},
        {"running into a face of the floor's collider: not thrown back", {wallN, floorN, floorN}, true, false, {0, -6}},
        {"foot of a slope: the average ground normal, one press", {slopeN, floorN, floorN}, true, false, {1.f, -5.8f}},
        {"only the face still touches: off the ground, gripping the face", {wallN}, false, true, {0, 0}},
    };
    for (const Case& c : cases) {
        NinjaMovementScript* n = makeNinja({0, 10, 0}, false);
        GameObject* terrain = bn::Engine::get().createObject("Terrain");
        frames(1);
        n->Btn_Right_bool = false;
        n->body()->setVelocity({0, -1});
        n->contactBegin(terrain, &floorN, 1);
        ASSERT_TRUE(n->IsGrounded) << c.what;
        frames(1);  // the landing press acts
        n->body()->setVelocity({0, -1});
        n->contactStay(terrain, c.normals.data(), static_cast<int>(c.normals.size()));
        EXPECT_EQ(n->IsGrounded, c.grounded) << c.what;
        EXPECT_EQ(n->WallTouch, c.walled) << c.what;
        if (c.grounded) {
            const Vec2 before = n->body()->velocity();
            frames(1);
            const Vec2 dv = n->body()->velocity() - before;
            EXPECT_NEAR(dv.x, c.dv.x, 0.3f) << c.what;
            EXPECT_NEAR(dv.y, c.dv.y, 0.3f) << c.what;
        }
        bn::Engine::get().destroy(n->gameObject());
        bn::Engine::get().destroy(terrain);
        frames(1);
    }
}

TEST_F(PlayerController, WallJumpGraceTimeAndItsSuppression) {
    NinjaMovementScript* n = makeNinja({0, 10, 0}, false);
    GameObject* wall = bn::Engine::get().createObject("Wall");
    frames(1);
    n->Btn_Right_bool = false;
    const Vec2 fromLeftWall{1, 0};
    auto grip = [&] {
        n->body()->setVelocity({0, -1});
        n->contactBegin(wall, &fromLeftWall, 1);
        ASSERT_TRUE(n->WallTouch);
        EXPECT_TRUE(n->PlayerLooksRight);  // faces away from the wall
    };

    // Sliding off the wall leaves 0.16 s in which a press is still a wall jump.
    grip();
    n->contactEnd(wall, 1);
    EXPECT_FLOAT_EQ(n->walljump_count, 0.16f);
    frames(5);  // 0.1 s
    n->j2 = 0;
    n->DJ_available = false;
    n->Button_Jump_press();
    EXPECT_TRUE(n->DJ_available) << "a wall jump inside the grace time";

    // Past the grace time the press is nothing.
    grip();
    n->contactEnd(wall, 1);
    frames(9);  // 0.18 s
    n->DJ_available = false;
    n->body()->setVelocity({0, -2});
    n->Button_Jump_press();
    EXPECT_FALSE(n->DJ_available);
    EXPECT_FLOAT_EQ(n->body()->velocity().y, -2.f);

    // A jump straight off the wall gives no grace time on the exit that follows.
    grip();
    n->Button_Jump_press();
    EXPECT_TRUE(n->NoNeedForSafeJump_bool);
    n->contactEnd(wall, 1);
    EXPECT_LE(n->walljump_count, 0.f);
    EXPECT_FALSE(n->NoNeedForSafeJump_bool);
    // ... and the exit after that has its grace time again.
    grip();
    n->contactEnd(wall, 1);
    EXPECT_FLOAT_EQ(n->walljump_count, 0.16f);
}

// ---- dash, death and revive ----

TEST_F(PlayerController, DashExemptions) {
    struct Case {
        const char* op;
        bool dies;
    };
    const Case cases[] = {{"NinjaBiXien", false},
                          {"NinjaBiBan", false},
                          {"NinjaDiesKillZone", true},
                          {"NinjaBiTrapDam", true},
                          {"NinjaBiChay", true}};
    for (const Case& c : cases) {
        NinjaMovementScript* n = makeNinja({0, 10, 0}, false);
        frames(1);
        n->Button_Dash_press();
        ASSERT_TRUE(n->dashing) << c.op;
        n->gameObject()->sendMessage(c.op);
        EXPECT_EQ(n->isDieing, c.dies) << c.op;
        bn::Engine::get().destroy(n->gameObject());
        frames(1);
    }
}

TEST_F(PlayerController, DashMovesFiveUnitsAndClearsTheJumpFlag) {
    NinjaMovementScript* n = makeNinja({0, 10, 0}, false);
    frames(1);
    n->Btn_Right_bool = false;
    n->Btn_Jump_bool = true;
    // A set mass the shapes do not give, so a recomputation from them shows.
    n->body()->setMass(2);
    const float x0 = n->transform()->position().x;
    n->Button_Dash_press();
    EXPECT_FALSE(n->Btn_Jump_bool);
    frames(2);
    // The dash locks the rotation; the body keeps its set mass through the lock and after it
    // (Box2D recomputes the mass from the shapes' density on that switch).
    EXPECT_FLOAT_EQ(n->body()->currentMass(), n->body()->mass);
    EXPECT_TRUE(until([&] { return !n->dashing; }, 60));
    EXPECT_NEAR(n->transform()->position().x - x0, 5.0f, 0.3f);
    EXPECT_FLOAT_EQ(n->body()->currentMass(), n->body()->mass);
}

TEST_F(PlayerController, DeathWhileTransformedThenReviveMakesSkillsReady) {
    level->transCoolDown = 10;
    level->dashCoolDown = 12;
    NinjaMovementScript* n = makeNinja({0, 10, 0}, false);
    frames(1);
    n->Button_Trans_press();
    ASSERT_TRUE(n->isTransing);
    EXPECT_EQ(n->gameObject()->layer(), 17);
    n->Button_Dash_press();
    frames(25);

    n->NinjaDies();
    EXPECT_TRUE(n->isDieing);
    EXPECT_TRUE(n->isTransing) << "the transformation ends at the next physics step";
    EXPECT_EQ(level->deaths, std::vector<std::string>{""});
    frames(1);
    EXPECT_FALSE(n->isTransing);
    EXPECT_EQ(n->gameObject()->layer(), 8);
    EXPECT_GT(n->timeToTrans, bn::Time::time()) << "the revert started the cooldown";

    frames(150);  // 3 s: back at the checkpoint, revived
    EXPECT_FALSE(n->isDieing);
    EXPECT_LE(n->timeToTrans, bn::Time::time());
    EXPECT_LE(n->timeToDash, bn::Time::time());
}

TEST_F(PlayerController, DeathShieldEndsTwoSecondsAfterTheRevive) {
    NinjaMovementScript* n = makeNinja({0, 10, 0}, false);
    frames(1);
    n->NinjaDiesKillZone();
    const float died = bn::Time::time();
    ASSERT_TRUE(until([&] { return !n->isDieing; }, 200));
    const float revived = bn::Time::time();
    EXPECT_NEAR(revived - died, 3.0f, 0.03f);
    ASSERT_TRUE(until([&] { return bn::Time::time() >= revived + 1.9f; }));
    EXPECT_TRUE(n->BVed);
    n->NinjaBiXien();
    EXPECT_FALSE(n->isDieing) << "shielded";
    ASSERT_TRUE(until([&] { return bn::Time::time() >= revived + 2.05f; }));
    EXPECT_FALSE(n->BVed);
    n->NinjaBiXien();
    EXPECT_TRUE(n->isDieing);
}

TEST_F(PlayerController, LastLifeGoesToTheOutOfLivesFlow) {
    level->Life = 0;
    NinjaMovementScript* n = makeNinja({0, 10, 0}, false);
    frames(1);
    n->NinjaBiChay();
    frames(49);
    EXPECT_EQ(level->hetMang, 0);
    frames(2);
    EXPECT_EQ(level->hetMang, 1);
    frames(150);
    EXPECT_TRUE(n->isDieing) << "no revive without a life";
}

// ---- finish gates, by message ----

TEST_F(PlayerController, FinishThroughEachGateKind) {
    struct Case {
        const char* message;
        int kind;
        bool runsOn;
    };
    const Case cases[] = {{"CongFinish", 0, true}, {"CongBai1", 1, true}, {"CongPortal", 2, false}};
    for (const Case& c : cases) {
        level->finishes.clear();
        NinjaMovementScript* n = makeNinja({0, 10, 0}, false);
        GameObject* gate = bn::Engine::get().createObject(std::string("Gate_") + c.message);
        frames(1);
        n->Button_Left_press();
        EXPECT_EQ(n->gameObject()->sendMessage(c.message, gate), 1) << c.message;
        EXPECT_EQ(level->finishes, std::vector<int>{c.kind}) << c.message;
        EXPECT_EQ(camera->FollowTargetOBJ.get(), gate) << c.message;
        EXPECT_FALSE(n->Btn_Left_bool);
        EXPECT_EQ(n->Btn_Right_bool, c.runsOn) << c.message;
        bn::Engine::get().destroy(n->gameObject());
        frames(1);
    }
}

// ---- the sandbox, driven like the automation driver does ----

struct SandboxTrace {
    std::vector<float> xs, ys;
    bool grounded = false;
};

SandboxTrace runSandbox(std::uint64_t seed) {
    bn::Engine::reset();
    bn::Input::reset();
    bn::Random::seed(seed);
    auto& e = bn::Engine::get();
    SandboxTrace t;
    if (!e.scenes().loadBuildList().empty() || !e.scenes().loadSceneNow("sandbox")) return t;
    GameObject* p = e.find("NinjaPlayer");
    if (!p) return t;
    auto* n = p->getComponent<NinjaMovementScript>();
    auto frame = [&] {
        e.tick(0.02);
        t.xs.push_back(p->transform()->position().x);
        t.ys.push_back(p->transform()->position().y);
    };
    for (int i = 0; i < 60; ++i) frame();  // settle on the ground (runs right during the fade-in)
    n->Button_Right_release();
    bn::Input::pressAction("right");
    for (int i = 0; i < 50; ++i) frame();
    bn::Input::pressAction("jump");
    frame();
    bn::Input::releaseAction("jump");
    for (int i = 0; i < 40; ++i) frame();
    bn::Input::releaseAction("right");
    for (int i = 0; i < 60; ++i) frame();
    t.grounded = n->IsGrounded;
    return t;
}

TEST_F(PlayerController, SandboxRunIsReproducibleWithTheSameSeed) {
    const SandboxTrace a = runSandbox(42);
    ASSERT_FALSE(a.xs.empty()) << "the sandbox scene did not load";
    const SandboxTrace b = runSandbox(42);
    EXPECT_EQ(a.xs, b.xs);
    EXPECT_EQ(a.ys, b.ys);
    EXPECT_TRUE(a.grounded);
    // It ran right, at about the run speed, and jumped on the way.
    EXPECT_GT(a.xs[109] - a.xs[60], 4.0f);
    float peak = -1e9f;
    for (std::size_t i = 110; i < 150; ++i) peak = std::max(peak, a.ys[i] - a.ys[109]);
    EXPECT_GT(peak, 2.5f);
    EXPECT_LT(peak, 4.5f);
}

}  // namespace
