// SPDX-License-Identifier: MIT

// Particle systems: emission, the fixed pool, lifetime, gravity, colour over life, restart at a
// new place, "alive" across child systems, and what weather layers use (a box to be born in,
// sideways sway, turning quads, fading in and out).
#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "render_test_util.h"

using namespace bn;

namespace {

// Drives ParticleSystem components through engine frames and checks how many particles live, where
// they are and what colour reaches the pixels. The fixture's system() builds a small, motionless,
// repeatable system; a test then changes the fields it needs, starts particles with emit() or
// play(), and moves time on with tick(). A change of maxParticles needs another awake() before it
// counts, while the other fields are simply set. Drawing tests also need an offscreen target and a
// camera before they count pixels.
class ParticleTest : public bn::test::RenderTest {
protected:
    // Both ends of each range are equal, so lifetime is exactly 1 s and speed exactly 0, and with
    // a rate of 0 nothing is born until a test emits or sets a burst. The fixed seed keeps random
    // values the same from run to run.
    ParticleSystem* system(const char* name, GameObject* parent = nullptr) {
        auto* g = GameObject::create(name, parent);
        auto* p = g->addComponent<ParticleSystem>();
        p->maxParticles = 10;
        p->rateOverTime = 0;
        p->startLifetime = {1, 1};
        p->startSpeed = {0, 0};
        p->seed = 3;
        p->awake();  // the pool is sized when the component wakes
        return p;
    }
    // One engine frame. Steps over 1/3 s are cut short by the engine, so longer spans need several
    // calls.
    void tick(double dt = 0.1) { Engine::get().tick(dt); }
};

TEST_F(ParticleTest, EmitIsBoundedByThePoolAndParticlesDieAtTheirLifetime) {
    auto* p = system("P");
    p->emit(4);
    EXPECT_EQ(p->particleCount(), 4);
    p->emit(100);
    EXPECT_EQ(p->particleCount(), 10) << "the pool is fixed";
    EXPECT_EQ(p->pool().size(), 10u);
    // Nine steps reach 0.9 s, just short of the 1 s lifetime; the next 0.15 s takes the age to
    // 1.05 s.
    for (int i = 0; i < 9; ++i) tick();
    EXPECT_EQ(p->particleCount(), 10);
    tick(0.15);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isAlive());
}

TEST_F(ParticleTest, RateBurstDurationAndLoop) {
    auto* p = system("P");
    p->maxParticles = 100;
    // Wakes the system again because system() already sized the pool for 10.
    p->awake();

    p->rateOverTime = 20;
    p->burstCount = 5;
    p->duration = 0.5f;
    p->startLifetime = {5, 5};
    p->play();
    EXPECT_EQ(p->particleCount(), 5);
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(p->particleCount(), 15) << "20 per second over the 0.5 s cycle";
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isAlive()) << "particles still live";
    tick();
    EXPECT_EQ(p->particleCount(), 15);
    p->loop = true;
    p->play();
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_TRUE(p->isEmitting());
    // The second play adds a burst of 5, and 1 s at 20 per second adds 20, so at least 40 are
    // expected; with a 5 s lifetime none have died yet.
    EXPECT_GT(p->particleCount(), 15 + 20);
}

TEST_F(ParticleTest, PlayingAgainRestartsWhereTheObjectNowIs) {
    auto* p = system("P");
    p->burstCount = 1;
    p->play();
    EXPECT_EQ(p->pool()[0].position, (Vec2{0, 0}));
    p->transform()->setPosition({5, -2, 0});
    tick();
    EXPECT_EQ(p->pool()[0].position, (Vec2{0, 0})) << "living particles stay in the world";
    // The first particle is only 0.1 s old, so a restart that keeps the living gives two, the new
    // one at index 1.
    p->play();
    ASSERT_EQ(p->particleCount(), 2);
    EXPECT_EQ(p->pool()[1].position, (Vec2{5, -2}));
    EXPECT_FLOAT_EQ(p->time(), 0);
}

TEST_F(ParticleTest, GravityAndSpeedMoveParticles) {
    auto* p = system("P");
    p->startSpeed = {2, 2};
    p->direction = {1, 0};
    p->spreadAngle = 0;
    p->gravityModifier = 1;
    p->emit(1);
    tick(0.1);
    const auto& q = p->pool()[0];
    EXPECT_NEAR(q.position.x, 0.2f, 1e-4f);
    EXPECT_LT(q.position.y, 0.f);
    EXPECT_LT(q.velocity.y, -0.9f);
}

TEST_F(ParticleTest, AliveCountsChildSystemsAndStopClears) {
    auto* parent = system("Parent");
    auto* child = system("Child", parent->gameObject());
    child->burstCount = 3;
    parent->play();
    EXPECT_EQ(child->particleCount(), 3) << "play reaches the children";
    parent->stop();
    tick();
    // The plain stop() leaves the child's three particles to live out their time. The parent has
    // none of its own, so only the answer that includes children is true.
    EXPECT_TRUE(parent->isAlive(true));
    EXPECT_FALSE(parent->isAlive(false));
    parent->stop(true, true);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(parent->isAlive(true));
    // Hiding the object takes its particles away.
    child->emit(2);
    child->gameObject()->setActive(false);
    EXPECT_EQ(child->particleCount(), 0);
    child->emit(2);
    EXPECT_EQ(child->particleCount(), 0) << "an inactive system emits nothing";
}

TEST_F(ParticleTest, ColourOverLifeIsDrawn) {
    offscreen(100, 100);
    auto* cam = GameObject::create("Cam")->addComponent<Camera>();
    cam->backgroundColor = Color::black();
    auto* p = system("P");
    p->startSize = {4, 4};  // 40 pixels
    p->startColor = {1, 0, 0, 1};
    p->endColor = {0, 0, 1, 1};
    p->emit(1);
    EXPECT_GT(count(isRed), 1000);
    // Three steps of 0.32 s bring the age to 0.96 s: an even blend is then about 4% red and 96%
    // blue, and the particle still lives.
    for (int i = 0; i < 3; ++i) tick(0.32);  // frames are capped at 1/3 s
    EXPECT_GT(count(isBlue), 1000);
    EXPECT_EQ(countNoDraw(isRed), 0);
}

TEST_F(ParticleTest, WeatherIsBornAcrossItsBoxAndSwaysSideways) {
    auto* p = system("P");
    p->maxParticles = 200;
    p->awake();  // a pool of the new size
    p->shapeBox = {10, 2};
    p->swayAmplitude = 1;
    p->swayFrequency = 0.5f;
    p->startLifetime = {10, 10};
    p->emit(200);
    float lo = 0, hi = 0;
    for (const auto& q : p->pool()) {
        EXPECT_LE(std::abs(q.position.x), 5.f);
        EXPECT_LE(std::abs(q.position.y), 1.f);
        lo = std::min(lo, q.position.x);
        hi = std::max(hi, q.position.x);
    }
    EXPECT_LT(lo, -4.f) << "the whole width is used, not a point";
    EXPECT_GT(hi, 4.f);
    // Positions before the ticks, matched by index afterwards; with a 10 s lifetime no particle
    // dies in half a second.
    const auto before = p->pool();
    for (int i = 0; i < 5; ++i) tick(0.1);
    int swayed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const float dx = p->pool()[i].position.x - before[i].position.x;
        EXPECT_LE(std::abs(dx), 0.5f + 1e-4f) << "at most the amplitude for half a second";
        EXPECT_FLOAT_EQ(p->pool()[i].position.y, before[i].position.y) << "no speed, no gravity: only sideways";
        swayed += std::abs(dx) > 0.05f;
    }
    EXPECT_GT(swayed, 150);
}

TEST_F(ParticleTest, FadesInAndOutAndTurnsItsQuad) {
    offscreen(100, 100);
    auto* cam = GameObject::create("Cam")->addComponent<Camera>();
    cam->backgroundColor = Color::black();
    auto* p = system("P");
    p->startSize = {4, 4};  // 40 pixels
    p->startColor = p->endColor = {1, 0, 0, 1};
    p->fadeIn = 0.3f;
    p->fadeOut = 0.3f;
    p->emit(1);
    EXPECT_EQ(count(isRed), 0) << "born invisible";
    tick(0.32);
    tick(0.18);  // half way through its life: fully shown
    const int square = count(isRed);
    EXPECT_GT(square, 1400);
    tick(0.32);
    // The fade out covers the last 0.3 s, so 0.08 s before the end about 0.08 / 0.3 = 27% of the
    // red is left.
    tick(0.1);  // 0.92 s of 1: nearly faded out
    EXPECT_EQ(count(isRed), 0);

    // A turning quad covers about the same area and keeps turning at its own speed.
    auto* spun = system("Spun");
    spun->startSize = {4, 4};
    spun->startColor = spun->endColor = {1, 0, 0, 1};
    spun->spinSpeed = {90, 90};
    spun->emit(1);
    ASSERT_NE(spun->pool()[0].angle, 0.f);
    const float a = spun->pool()[0].angle;
    spun->gameObject()->setActive(true);
    tick(0.1);
    // 90 degrees per second for 0.1 s is 9 degrees.
    EXPECT_NEAR(spun->pool()[0].angle, a + 9, 1e-3f);
    p->gameObject()->setActive(false);
    const int turned = count(isRed);
    EXPECT_NEAR(turned, square, square / 10);
}

}  // namespace
