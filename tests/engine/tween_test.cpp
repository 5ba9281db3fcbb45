// SPDX-License-Identifier: MIT

// Tweens: easing, game time (time scale 0 freezes), delays, completion and cancel by owner.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

using namespace bn;

namespace {

// Drives tweens by ticking the engine by hand with a fixed step, so the asserted values follow
// from the frame count and not from the clock. A tween starts from the object's state, advances
// inside the engine's tick and calls its completion callback from there. Both the engine and the
// time scale are shared between tests, so the fixture resets the first around each test and
// restores the second afterwards.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::reset(); }
    void TearDown() override {
        // A test may end with the scale at 0, and in a following test scaled tweens would then
        // stand still.
        Time::setTimeScale(1);
        Engine::reset();
    }
    static void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) Engine::get().tick(dt);
    }
};

TEST_F(TweenTest, EveryEaseStartsAtZeroEndsAtOneAndOutQuadIsRight) {
    // The loop casts integers back to Ease, so it covers only values from Linear to InOutBounce;
    // an ease declared after InOutBounce would go unchecked.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(evaluateEase(Ease(e), 0), 0.f) << e;
        EXPECT_FLOAT_EQ(evaluateEase(Ease(e), 1), 1.f) << e;
        EXPECT_FLOAT_EQ(evaluateEase(Ease(e), 2), 1.f) << e;  // clamped
    }
    EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndTheTweenFinishesExactlyOnce) {
    GameObject* g = GameObject::create("g");
    int done = 0;
    Tween t = Tween::move(g, {10, 0, 0}, 1.f).setEase(Ease::Linear).onComplete([&] { ++done; });
    frames(5);  // half way
    EXPECT_NEAR(g->transform()->position().x, 5.f, 1e-3f);
    Time::setTimeScale(0);
    frames(50);
    EXPECT_NEAR(g->transform()->position().x, 5.f, 1e-3f);
    EXPECT_TRUE(t.isActive());
    Time::setTimeScale(1);
    // Half of the 1 s is left, which is five frames; the sixth overshoots, yet x must be exactly
    // 10.
    frames(6);
    EXPECT_FLOAT_EQ(g->transform()->position().x, 10.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.isActive());
    frames(5);
    EXPECT_EQ(done, 1);
    // Unscaled tweens run during a pause.
    Time::setTimeScale(0);
    Tween::scale(g, {2, 2, 2}, 0.5f).setIgnoreTimeScale(true);
    frames(6);
    EXPECT_FLOAT_EQ(g->transform()->localScale().x, 2.f);
}

TEST_F(TweenTest, ValueTweenWithDelayAndEaseReportsEachFrame) {
    GameObject* owner = GameObject::create("hud");
    std::vector<float> seen;
    bool finished = false;
    Tween::value(owner, 1.f, 0.f, 0.4f, [&](float v) { seen.push_back(v); })
        .setDelay(0.15f)
        .setEase(Ease::OutQuad)
        .onComplete([&] { finished = true; });
    frames(1);  // still in the delay
    EXPECT_TRUE(seen.empty());
    frames(5);  // the delay ends 0.05 s into the second frame
    ASSERT_EQ(seen.size(), 5u);
    // Frame 2 ends at 0.2 s, 0.05 s past the delay: 0.05 / 0.4 = 0.125, eased to about 0.234, so
    // 0.766 is reported. Frame 3 gives 0.15 / 0.4 = 0.375.
    EXPECT_NEAR(seen[0], 1 - evaluateEase(Ease::OutQuad, 0.125f), 1e-4f);
    EXPECT_NEAR(seen[1], 1 - evaluateEase(Ease::OutQuad, 0.375f), 1e-4f);
    EXPECT_EQ(seen.back(), 0.f);
    EXPECT_TRUE(finished);
}

TEST_F(TweenTest, CancelByOwnerAndOwnerDestructionStopTweens) {
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    bool aDone = false;
    Tween::move(a, {1, 0, 0}, 1.f).onComplete([&] { aDone = true; });
    Tween::rotateZ(a, 90, 1.f);
    Tween::moveLocalY(b, 3, 1.f);
    // Counts the move and the rotation of a; the tween on b is not included.
    EXPECT_EQ(Tween::cancel(a), 2);
    EXPECT_FALSE(Tween::isTweening(a));
    Engine::get().destroyImmediate(b);
    frames(15);
    EXPECT_FALSE(aDone);
    EXPECT_EQ(a->transform()->position().x, 0.f);
    EXPECT_EQ(Tween::activeCount(), 0);
    // A completion callback may chain the next tween on the same object (the lob: up, then down).
    GameObject* c = GameObject::create("c");
    Tween::moveY(c, 2, 0.2f).onComplete([c] { Tween::moveY(c, 0, 0.2f).setEase(Ease::OutQuad); });
    frames(2);
    // Exactly 2 here also shows that the chained tween has not moved the object yet in the tick
    // that started it.
    EXPECT_FLOAT_EQ(c->transform()->position().y, 2.f);
    frames(2);
    EXPECT_FLOAT_EQ(c->transform()->position().y, 0.f);
}

}  // namespace
