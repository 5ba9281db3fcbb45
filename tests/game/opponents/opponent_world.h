// SPDX-License-Identifier: MIT

// A small level for the opponents' tests: a flat ground box, the ninja (real body, collider and
// controller), a stand-in level controller that counts kills and deaths, an effects object whose
// particle systems show where a splash or sparks went, and the real enemy prefabs dropped in.
// Everything runs through real Box2D contacts and rays, one fixed step per frame.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/EffectController.h"
#include "game/level/NinjaMovementScript.h"

namespace opptest {

// Stands in for the level controller: the fields the ninja reads and the calls it makes.
class StubLevel : public bn::Behaviour {
    BN_COMPONENT(StubLevel, bn::Behaviour)
public:
    int Life = 3;
    bool enoughToCheck = true;
    float dashCoolDown = 0, transCoolDown = 0, timeBV = 8, transTime = 5;
    std::vector<std::string> deaths;
    int kills = 0;
    void PlayerDied(const std::string& k) { deaths.push_back(k); }
    void EnemyDeath() { ++kills; }
};

class OpponentWorld : public ::testing::Test {
protected:
    static constexpr float kGroundTop = 0.f;

    void SetUp() override {
        bn::Engine::reset();
        bn::Input::reset();
        bn::Time::setTimeScale(1);
        bn::Random::seed(5);
        auto& e = bn::Engine::get();
        bn::GameObject* l = e.createObject("MainEventLog");
        l->setTag("MainEventLog");
        level = l->addComponent<StubLevel>();
        bn::GameObject* g = e.createObject("Ground");
        g->setActive(false);  // colliders take their shape when enabled: set it first
        g->setTag("Wall");
        g->setLayer(10);
        g->transform()->setPosition({0, kGroundTop - 0.5f, 0});
        g->addComponent<bn::Rigidbody2D>()->bodyType = bn::RigidbodyType2D::Static;
        auto* box = g->addComponent<bn::BoxCollider2D>();
        box->size = {400, 1};
        g->setActive(true);
        makeEffects();
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::Input::reset();
    }
    // For each case of a table: the level built afresh (the fixture's own set-up included).
    void freshWorld() {
        TearDown();
        SetUp();
    }

    void makeEffects() {
        auto& e = bn::Engine::get();
        bn::GameObject* fxo = e.createObject("Effects");
        fxo->setTag("Effect");
        fx = fxo->addComponent<game::EffectController>();
        for (auto [name, slot] : {std::pair{"MauFiteu", &fx->MauFiteu}, std::pair{"TiaLua", &fx->TiaLua},
                                  std::pair{"MauXanh", &fx->MauXanh}, std::pair{"BulletSmoke", &fx->BulletSmoke},
                                  std::pair{"BoomNoParticle", &fx->BoomNoParticle}}) {
            bn::GameObject* p = e.createObject(name, fxo);
            p->transform()->setPosition(kParked);
            *slot = p->addComponent<bn::ParticleSystem>();
        }
    }
    // Where an effect last played (kParked when never).
    bn::Vec3 blood() const { return fx->MauFiteu->transform()->position(); }
    bn::Vec3 sparks() const { return fx->TiaLua->transform()->position(); }
    bool bloodShown() const { return blood().x != kParked.x; }
    bool sparksShown() const { return sparks().x != kParked.x; }

    // The ninja standing at x on the ground, with the template's tuning.
    game::NinjaMovementScript* makeNinja(float x) {
        auto& e = bn::Engine::get();
        bn::GameObject* n = e.createObject("NinjaPlayer");
        n->setActive(false);
        n->setTag("Player");
        n->setLayer(8);
        n->transform()->setPosition({x, kGroundTop + 0.02f, 0});
        auto* rb = n->addComponent<bn::Rigidbody2D>();
        rb->mass = 1;
        rb->linearDrag = 1;
        rb->angularDrag = 5;
        rb->gravityScale = 3;
        rb->constraints = bn::FreezeRotation;
        auto* col = n->addComponent<bn::BoxCollider2D>();
        col->size = {0.4f, 0.8f};
        col->offset = {0, 0.5f};
        col->edgeRadius = 0.1f;
        col->friction = 0;
        bn::GameObject* sprite = e.createObject("Sprite", n);
        bn::GameObject* cam = e.createObject("camTarget", n);
        auto* s = n->addComponent<game::NinjaMovementScript>();
        s->MySpriteOBJ = sprite;
        s->camTarget = cam;
        s->MainEventsLog_script = level->gameObject();
        s->maxVelocity = 0;  // stands where it is put (the level's intro run would move it)
        s->JumpForce = 11.2f;
        s->gravityScalef = 3;
        n->setActive(true);
        ninja = s;
        return s;
    }
    bn::GameObject* ninjaObj() const { return ninja->gameObject(); }
    void placeNinja(float x, float y = kGroundTop + 0.02f) {
        ninjaObj()->transform()->setPosition({x, y, 0});
        if (auto* rb = ninjaObj()->getComponent<bn::Rigidbody2D>()) {
            rb->setPosition({x, y});
            rb->setVelocity({0, 0});
        }
    }

    // A real prefab instance standing at x (its origin at its feet).
    bn::GameObject* spawn(const std::string& prefab, float x, float y = kGroundTop) {
        const bn::Prefab* pf = bn::Assets::load<bn::Prefab>("prefabs/" + prefab + ".json");
        EXPECT_TRUE(pf && pf->root) << prefab;
        if (!pf || !pf->root) return nullptr;
        return bn::instantiate(*pf->root, {x, y, 0});
    }
    template <typename T>
    T* spawnAs(const std::string& prefab, float x, float y = kGroundTop) {
        bn::GameObject* g = spawn(prefab, x, y);
        return g ? g->getComponent<T>() : nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) bn::Engine::get().tick(0.02);
    }
    template <typename P>
    bool until(P pred, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }

    static constexpr bn::Vec3 kParked{-500, -500, 0};
    StubLevel* level = nullptr;
    game::EffectController* fx = nullptr;
    game::NinjaMovementScript* ninja = nullptr;
};

}  // namespace opptest
