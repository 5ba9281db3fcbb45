// SPDX-License-Identifier: MIT

// Pickups and trigger zones (coins, gems, hearts, shields, scrolls, checkpoints, lessons, gates,
// activation zones) stand in the way of the three rays that aim at bodies: a shuriken's flight,
// a soldier's sight and the dash's look-ahead. They must let all three through, while a barrel
// (a breakable container) still stops them. Real prefabs, masks and Box2D rays throughout.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Paths.h"
#include "engine/physics/Collider2D.h"
#include "game/level/FiTieu.h"
#include "game/opponents/LinhCamKiem.h"
#include "game/opponents/opponent_world.h"

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;
using game::LinhCamKiem;

namespace {

struct Zone {
    const char* prefab;
    Vec2 centre;  // of its collider, from the object's origin
    bool stops;   // what the rays are meant to hit
    bool holds;   // its touch holds the ninja (a hint pauses play, a gate ends the level)
};
// Every prefab a level places that only waits for the ninja's touch, and one container.
const Zone kZones[] = {
    {"coin", {0, 0}, false, false},
    {"big_coin", {0, 0}, false, false},
    {"gem", {0, 0}, false, false},
    {"heart", {0, 0}, false, false},
    {"shield_pickup", {0, 0}, false, false},
    {"scroll", {0, 0}, false, false},
    {"CucMau", {0, -0.55f}, false, false},
    {"Checkpoint", {0.5f, 1.f}, false, false},
    {"guide_lesson", {0, 0}, false, true},
    {"guide_trigger", {0, 0}, false, true},
    {"activation_trigger", {0, 0}, false, false},
    {"portal", {0, 1.5f}, false, true},
    {"CongChao", {0, 1.5f}, false, true},
    {"ThungGo", {0, 0.45f}, true, false},
};

// The level template's setting `name` (the first object that carries it).
int templateSetting(const nlohmann::json& j, const std::string& name) {
    if (j.is_object()) {
        if (auto it = j.find(name); it != j.end() && it->is_number_integer()) return it->get<int>();
        for (const auto& [k, v] : j.items())
            if (int r = templateSetting(v, name); r != -1) return r;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (int r = templateSetting(v, name); r != -1) return r;
    }
    return -1;
}

class PassThroughZones : public opptest::OpponentWorld {
protected:
    // The zone's collider centred on the point p of a ray.
    GameObject* zoneAt(const Zone& z, Vec2 p) { return spawn(z.prefab, p.x - z.centre.x, p.y - z.centre.y); }

    LinhCamKiem* standingSoldier(float ninjaX) {
        makeNinja(ninjaX);
        auto* s = spawnAs<LinhCamKiem>("LinhCamKiem", 0.f);
        s->speed = 0;
        s->speedFollow = 0;
        frames(2);
        return s;
    }
    Vec2 eye(const LinhCamKiem* s) const { return Vec2(s->startPoint->transform()->position()); }

    // A shuriken from the real prefab, thrown right from p.
    void throwShuriken(Vec3 p) {
        const bn::Prefab* pf = bn::Assets::load<bn::Prefab>("prefabs/shuriken.json");
        ASSERT_TRUE(pf && pf->root);
        GameObject* fi = bn::instantiate(*pf->root, p);
        fi->getComponent<game::FiTieu>()->dirF = game::DirFly::Right;
        fi->setActive(true);
    }

    // The dash the level template gives the ninja: its target one unit ahead, its layers.
    void equipDash() {
        GameObject* target = bn::Engine::get().createObject("dashPos", ninja->MySpriteOBJ.get());
        target->transform()->setLocalPosition({1, 0, 0});
        ninja->dashPos = target;
        ninja->dashSpeed = 12.5f;
        std::ifstream in(bn::Paths::content("scenes/level_template.json"));
        ninja->dashLayer = templateSetting(nlohmann::json::parse(in, nullptr, false), "dashLayer");
        ASSERT_NE(ninja->dashLayer, -1);
    }
};

TEST_F(PassThroughZones, ShurikenFliesOnToTheSoldierBehind) {
    for (const Zone& z : kZones) {
        freshWorld();
        auto* s = standingSoldier(-4.f);
        s->hp = 1;
        s->crit = -1;
        const Vec3 from{-3.f, 0.62f, 0};
        zoneAt(z, {-1.5f, from.y});
        throwShuriken(from);
        EXPECT_EQ(until([&] { return s->EnemyDead; }, 60), !z.stops) << z.prefab;
    }
}

TEST_F(PassThroughZones, SoldierSeesTheNinjaBehind) {
    for (const Zone& z : kZones) {
        freshWorld();
        auto* s = standingSoldier(30.f);
        placeNinja(-4.f);
        zoneAt(z, {-2.f, eye(s).y});
        frames(3);
        EXPECT_EQ(s->canSeePlayer, !z.stops) << z.prefab;
    }
}

TEST_F(PassThroughZones, DashRunsItsFullLengthAcross) {
    for (const Zone& z : kZones) {
        if (z.holds || z.stops) continue;  // the dash breaks the barrel it meets
        freshWorld();
        makeNinja(0.f);
        equipDash();
        frames(2);
        const Vec3 start = ninjaObj()->transform()->position();
        zoneAt(z, {start.x + 1.5f, start.y});
        frames(1);
        ninja->Button_Dash_press();
        ASSERT_TRUE(until([&] { return !ninja->dashing; }, 60)) << z.prefab;
        const float travelled = ninjaObj()->transform()->position().x - start.x;
        EXPECT_NEAR(travelled, 5.f, 0.3f) << z.prefab;
    }
}

}  // namespace
