// SPDX-License-Identifier: MIT

// Dialog state machine, tween behaviour and the toast queue.
#include <gtest/gtest.h>

#include <any>

#include "boot_support.h"
#include "framework/core/Popup.h"
#include "framework/core/UIAnimation.h"
#include "framework/core/UiBridge.h"
#include "framework/core/UiUtilities.h"

using kesto::Popup;
using kesto::UIAnimation;

namespace {

// Runs dialogs, tweens, toasts, the UI block and the safe-area panel on a booted engine and checks
// what they look like after simulated time. Tests build their objects in code, then move frames
// with run() in seconds or with a single engine tick, and read component state between the steps.
// The two popup tests get their dialog from makePopup() and follow it through Show() and Hide(),
// where the stored callback reports the end. The time scale, screen size and safe area are static
// engine state, so a test that sets them does so before the step that reads them.
class UiUtilsTest : public boottest::BootFixture {
protected:
    // Scaling happens on the child "Body" while alpha is read from the root, so the two can be
    // checked apart. The fields are filled in before Initialize(), which leaves the dialog Hidden,
    // inactive and at alpha 0.
    Popup* makePopup(float duration) {
        bn::GameObject* g = bn::GameObject::create("Dialog");
        bn::GameObject* body = bn::GameObject::create("Body", g);
        auto* p = g->addComponent<Popup>();
        p->animDuration = duration;
        p->animContainer = body;
        p->animCurve = {{0, 0}, {1, 1}};
        p->Initialize();
        return p;
    }
    // An object with no alpha gives -1, which lies outside 0 to 1, so it cannot pass for a fully
    // transparent one.
    static float alphaOf(bn::GameObject& g) { return kesto::ui::alpha(g).value_or(-1); }
};

TEST_F(UiUtilsTest, PopupGoesHiddenShowingShownHiddingHiddenAndIsDestroyed) {
    Popup* p = makePopup(0.5f);
    bn::GameObject* g = p->gameObject();
    EXPECT_EQ(p->state, Popup::State::Hidden);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_FLOAT_EQ(alphaOf(*g), 0.f);

    int calls = 0, firstCalls = 0;
    // These start at the opposite of what the checks at the end expect, so a callback that never
    // ran cannot pass them.
    Popup::State stateAtCallback = Popup::State::Shown;
    bool activeAtCallback = true;
    bool lastCancelled = true;
    int lastOut = 0;
    ASSERT_TRUE(p->Show({}, [&](bool, const std::any&) { ++firstCalls; }));
    EXPECT_EQ(p->state, Popup::State::Showing);
    EXPECT_TRUE(g->activeSelf());
    EXPECT_FLOAT_EQ(g->findChild("Body")->transform()->localScale().x, 0.f) << "applied from the first frame";
    // Only a hidden dialog can be shown; a refused Show still replaces the stored callback.
    EXPECT_FALSE(p->Show({}, [&](bool cancelled, const std::any& out) {
        ++calls;
        stateAtCallback = p->state;
        activeAtCallback = g->activeSelf();
        lastCancelled = cancelled;
        // any_cast throws on an empty any, so a close without a result is read as 0.
        lastOut = out.has_value() ? std::any_cast<int>(out) : 0;
    }));
    EXPECT_EQ(p->state, Popup::State::Showing);

    // 0.6 s is past the 0.5 s animation and leaves 0.1 s for whole frames.
    run(0.6);
    EXPECT_EQ(p->state, Popup::State::Shown);
    EXPECT_FLOAT_EQ(g->findChild("Body")->transform()->localScale().y, 1.f);
    EXPECT_FLOAT_EQ(alphaOf(*g), 1.f);

    // The two calls differ in both arguments, so the callback's values tell which one was kept:
    // false and 42 from the first, true and 7 from the second.
    p->Hide(false, std::any(42));
    p->Hide(true, std::any(7));  // the second close is ignored
    EXPECT_EQ(p->state, Popup::State::Hidding);
    // Hiding takes 0.5 s as well: after 0.3 s the callback is still due, after 0.6 s it has run
    // once.
    run(0.3);
    EXPECT_EQ(calls, 0);
    run(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(lastCancelled);
    EXPECT_EQ(lastOut, 42);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(stateAtCallback, Popup::State::Hidden);
    EXPECT_FALSE(activeAtCallback);
    // The dialog is looked up by path because g and p no longer point at a live object once it is
    // destroyed.
    run(0.1);
    EXPECT_EQ(bn::Engine::get().findByPath("Dialog"), nullptr) << "the base OnHiding destroys the dialog";
}

TEST_F(UiUtilsTest, HideWhileShowingCutsTheShowAnimationShort) {
    Popup* p = makePopup(0.5f);
    bn::GameObject* body = p->gameObject()->findChild("Body");
    int calls = 0;
    p->Show({}, [&](bool, const std::any&) { ++calls; });
    // 0.1 s of 0.5 s on the straight curve leaves the scale near 0.2, clearly between both ends,
    // so a jump to either end would show.
    run(0.1);
    p->Hide(true);
    EXPECT_EQ(p->state, Popup::State::Hidding);
    EXPECT_EQ(UIAnimation::GetAnimation(*body, UIAnimation::Type::ScaleY), nullptr);
    const float scale = body->transform()->localScale().y;
    EXPECT_GT(scale, 0.f);
    EXPECT_LT(scale, 1.f);
    run(0.3);
    EXPECT_FLOAT_EQ(body->transform()->localScale().y, scale) << "the scale-in stopped where it was";
    // The hide keeps its full 0.5 s although the show ran for just 0.1 s. If it only undid the
    // time already shown, the callback would have come by now.
    EXPECT_EQ(calls, 0);
    run(0.3);
    EXPECT_EQ(calls, 1);
}

TEST_F(UiUtilsTest, AnimationEdgeCases) {
    bn::GameObject* g = bn::GameObject::create("Element");
    // Zero duration: the end value on the first update.
    UIAnimation* a = UIAnimation::ScaleX(*g, 0.f, 3.f, 0.f);
    int finished = 0;
    // Adds 1 only when the callback is given this element, so the count checks the argument too.
    a->OnAnimationFinished = [&](bn::GameObject* who) { finished += who == g; };
    a->Play();
    bn::Engine::get().tick(1.0 / 60.0);
    EXPECT_FLOAT_EQ(g->transform()->localScale().x, 3.f);
    EXPECT_EQ(finished, 1);

    // Two factory calls for one property reuse one component.
    UIAnimation* r1 = UIAnimation::RotationZ(*g, 90.f, 1.f);
    // The form with a start value clears useCurrentFrom and replaces the 1 s duration, so r1 now
    // describes the second animation as well.
    UIAnimation* r2 = UIAnimation::RotationZ(*g, 0.f, 45.f, 2.f);
    EXPECT_EQ(r1, r2);
    EXPECT_FALSE(r2->useCurrentFrom);
    EXPECT_FLOAT_EQ(r2->duration, 2.f);

    // Reverse: alternates forever and never reports an end.
    UIAnimation* rev = UIAnimation::ScaleY(*g, 1.f, 2.f, 0.5f);
    rev->loopType = UIAnimation::LoopType::Reverse;
    int revEnds = 0;
    rev->OnAnimationFinished = [&](bn::GameObject*) { ++revEnds; };
    rev->Play();
    // One leg takes 0.5 s: the scale is near 2 at 0.5 s and back near 1 at 1 s. The tolerance is
    // there because a frame need not land exactly on the turn.
    run(0.5);
    EXPECT_NEAR(g->transform()->localScale().y, 2.f, 0.05f);
    run(0.5);
    EXPECT_NEAR(g->transform()->localScale().y, 1.f, 0.05f);
    run(2.0);
    EXPECT_EQ(revEnds, 0);
    EXPECT_TRUE(rev->IsPlaying());

    // Time scale 0 (a blocked screen) freezes running animations.
    const float before = g->transform()->localScale().y;
    bn::Time::setTimeScale(0);
    run(1.0);
    EXPECT_FLOAT_EQ(g->transform()->localScale().y, before);
    // The time scale is static, so it is put back to 1 rather than left at 0 for whatever runs
    // next.
    bn::Time::setTimeScale(1);
}

TEST_F(UiUtilsTest, EasingAndMissingBindings) {
    // ease() needs only the style and the curve, so a component that sits on no object will do.
    UIAnimation a;
    struct Case {
        UIAnimation::Style style;
        float p, t;
    };
    // The eased values fit a cubic: 0.5 * 0.5 * 0.5 = 0.125 for EaseIn, and 1 - 0.125 = 0.875 for
    // EaseOut.
    const Case cases[] = {{UIAnimation::Style::Linear, 0.5f, 0.5f},
                          {UIAnimation::Style::EaseIn, 0.5f, 0.125f},
                          {UIAnimation::Style::EaseOut, 0.5f, 0.875f}};
    for (auto& c : cases) {
        a.style = c.style;
        EXPECT_FLOAT_EQ(a.ease(c.p), c.t);
    }
    a.style = UIAnimation::Style::Custom;
    // 0.25 lies halfway between the keys (0, 0) and (0.5, 1), which gives 0.5. The curve ends at
    // 0, so a custom style need not finish on the end value.
    a.animationCurve = {{0, 0}, {0.5f, 1}, {1, 0}};
    EXPECT_FLOAT_EQ(a.ease(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(a.ease(1.f), 0.f);

    bn::GameObject* g = bn::GameObject::create("Plain");
    bn::LogCapture log;
    // The factory still returns a component here; the missing RectTransform is noticed by Play(),
    // which returns false and logs it.
    UIAnimation* w = UIAnimation::Width(*g, 10.f, 1.f);
    EXPECT_FALSE(w->Play());
    EXPECT_FALSE(w->IsPlaying());
    EXPECT_TRUE(log.contains(
        "[UIAnimation] Cannot play Width animation on GameObject Plain: There is no RectTransform component."));
}

TEST_F(UiUtilsTest, ToastsQueuedTogetherShowOneAfterTheOther) {
    bn::GameObject* root = bn::GameObject::create("Toast");
    bn::GameObject* panel = bn::GameObject::create("Panel", root);
    // The panel has to exist before this line, because the toast hides its children as soon as it
    // is added.
    auto* toast = root->addComponent<kesto::KestoToast>();
    EXPECT_FALSE(panel->activeSelf()) << "children start hidden";
    toast->ShowMessage("first", 2.f);
    toast->ShowMessage("second", 2.f);
    EXPECT_EQ(toast->currentText(), "first");
    // The message on screen is not counted, so two calls leave one waiting.
    EXPECT_EQ(toast->queued(), 1u);
    EXPECT_TRUE(panel->activeSelf());
    run(2.9);  // shown 2 s, then hiding for 1 s
    EXPECT_EQ(toast->currentText(), "first");
    EXPECT_TRUE(toast->isShowing);
    run(0.2);
    EXPECT_EQ(toast->currentText(), "second");
    EXPECT_EQ(toast->queued(), 0u);
    // The second toast began about 3 s in and needs 3 s itself, so by 6.1 s both are over and the
    // panel is hidden again.
    run(3.0);
    EXPECT_FALSE(toast->isShowing);
    EXPECT_FALSE(panel->activeSelf());
    toast->TestMessage("third");
    run(2.9);
    EXPECT_EQ(toast->currentText(), "third");
    run(1.2);
    EXPECT_FALSE(toast->isShowing);
}

TEST_F(UiUtilsTest, BlockUiStopsTimeAndBlockingADialogNeedsItsTemplate) {
    kesto::KestoSettings s;
    bn::GameObject* g = bn::GameObject::create("Blocker");
    bn::GameObject* spinner = bn::GameObject::create("Spinner", g);
    spinner->setActive(false);
    auto* block = g->addComponent<kesto::UIBlock>();
    block->spinnerImage = spinner;
    block->settings = &s;
    bn::Engine::get().tick(1.0 / 60.0);
    EXPECT_EQ(kesto::UIBlock::Instance(), block);
    bn::LogCapture log;
    block->BlockUi();
    EXPECT_TRUE(spinner->activeSelf());
    EXPECT_FLOAT_EQ(bn::Time::timeScale(), 0.f);
    // The angle is kept so that one frame's turn can be measured. A turn scaled by game time would
    // be 0 here, since the time scale is 0.
    const float angle = spinner->transform()->localEulerAngles().z;
    bn::Engine::get().tick(1.0 / 60.0);
    EXPECT_FLOAT_EQ(spinner->transform()->localEulerAngles().z - angle, -2.5f)
        << "turns per frame, even with time stopped";
    block->UnblockUi();
    EXPECT_FLOAT_EQ(bn::Time::timeScale(), 1.f);
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_TRUE(log.contains("Kesto: UIBlock.Blocked"));
    EXPECT_TRUE(log.contains("Kesto: UIBlock.Unblocked"));

    bn::GameObject* dialog = bn::GameObject::create("Dialog");
    bn::GameObject::create("Content", dialog);
    block->blockUiPopup(dialog);
    EXPECT_TRUE(log.contains("Kesto: No se ha asignado un prefab de bloqueo de clicks"));
    // The block holds a pointer to s, so the next call sees this change. The earlier call added
    // nothing, which is why two children are expected below and not three.
    s.customBlockTouchPrefab = boottest::fixture("touch_blocker.json").string();
    block->blockUiPopup(dialog);
    ASSERT_EQ(dialog->children().size(), 2u);
    EXPECT_EQ(dialog->children()[0]->name(), "TouchBlocker") << "behind the dialog's content";
    EXPECT_EQ(dialog->children()[1]->name(), "Content");
}

TEST_F(UiUtilsTest, SafeAreaAnchorsThePanelToTheSafeRectangle) {
    bn::Application::setScreenSize(1000, 500);
    bn::Application::setSafeArea({50, 20, 900, 460});
    struct Case {
        bool bottom;
        bn::Vec2 min, max;
    };
    // The anchors are the safe rectangle divided by the screen: 50/1000 = 0.05, 20/500 = 0.04, (50
    // + 900)/1000 = 0.95 and (20 + 460)/500 = 0.96. A bottom panel differs only in its lower edge,
    // which goes down to 0.
    for (const Case& c : {Case{false, {0.05f, 0.04f}, {0.95f, 0.96f}}, Case{true, {0.05f, 0.f}, {0.95f, 0.96f}}}) {
        SCOPED_TRACE(c.bottom);
        bn::LogCapture log;
        bn::GameObject* g = bn::GameObject::create("Panel");
        g->setActive(false);
        auto* rt = g->addComponent<bn::RectTransform>();
        auto* sa = g->addComponent<kesto::SafeArea>();
        sa->isBottomPanel = c.bottom;
        g->setActive(true);  // awake runs with the designer's flag in place
        EXPECT_NEAR(rt->anchorMin.x, c.min.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMin.y, c.min.y, 1e-5f);
        EXPECT_NEAR(rt->anchorMax.x, c.max.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMax.y, c.max.y, 1e-5f);
        EXPECT_EQ(rt->sizeDelta.x, 0.f);
        EXPECT_TRUE(
            log.contains("New safe area applied to Panel: x=50, y=20, w=900, h=460 on full extents w=1000, h=500"));
        // Removed at once, so the next case does not find an older object that is also named
        // "Panel".
        bn::Engine::get().destroyImmediate(g);
    }
}

}  // namespace
