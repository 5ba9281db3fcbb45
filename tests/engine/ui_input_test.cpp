// SPDX-License-Identifier: MIT

// Touch routing: UI takes touches that begin on its graphics before world controls see them;
// buttons (handlers, scene-bound calls, pressed tint), sliders and canvas groups.
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "render_test_util.h"

using namespace bn;

namespace {

// Sends simulated touches through the engine and checks whether the UI or the world gets them, and
// what the widgets do in response. The fixture builds a canvas on a 1000 x 500 null backend plus
// an object called MainEventLog, whose probe component records calls bound by text. A touch event
// is followed by one tick, so its effects can be asserted straight away. Ownership is asked per
// finger, and clicks are seen both through handlers added in code and through the bound calls.
class UiProbe : public Behaviour {
    BN_COMPONENT(UiProbe, Behaviour)
public:
    int pauses = 0;
    // Starts outside the slider's 0 to 1 range, so a call that never arrives cannot pass for a
    // reported value.
    float volume = -1;
    int coins = 0;
    void Pause() { ++pauses; }
    void AudioChange(float v) { volume = v; }
    void AddCoins(int n) { coins += n; }
};
BN_REGISTER(UiProbe) {
    // Bound calls such as "MainEventLog.Pause" find methods by these strings. The three signatures
    // cover no argument, a float and an int.
    c.method("Pause", &UiProbe::Pause);
    c.method("AudioChange", &UiProbe::AudioChange);
    c.method("AddCoins", &UiProbe::AddCoins);
}

class UIInput : public bn::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RenderSystem::get().setBackend(makeNullBackend(1000, 500));
        canvas_ = GameObject::create("Canvas");
        canvas_->addComponent<Canvas>();
        receiver_ = GameObject::create("MainEventLog")->addComponent<UiProbe>();
    }
    // A 100 x 100 button with its bottom-left corner at (x, y) on the screen.
    Button* button(const char* name, float x, float y, GameObject* parent = nullptr) {
        auto* g = GameObject::create(name, parent ? parent : canvas_);
        auto* rt = g->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        // With anchors and pivot at the bottom-left, a button at (100, 100) covers 100 to 200 on
        // both axes; the touch points in the tests rely on that.
        rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {100, 100};
        g->addComponent<Image>();
        return g->addComponent<Button>();
    }
    void touch(int finger, TouchPhase phase, Vec2 p) {
        Input::touchEvent(finger, phase, p);
        Engine::get().tick(0.016);
    }
    GameObject* canvas_ = nullptr;
    UiProbe* receiver_ = nullptr;
};

TEST_F(UIInput, TapOnAButtonClicksItAndTheTouchBelongsToTheUI) {
    auto* b = button("Pause", 100, 100);
    int clicks = 0;
    b->onClick.add([&] { ++clicks; });
    b->onClickCalls = {"MainEventLog.Pause"};
    touch(0, TouchPhase::Began, {150, 150});
    EXPECT_TRUE(UI::consumesTouch(0));
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->graphic()->stateTint, b->pressedColor);
    EXPECT_EQ(clicks, 0) << "a click completes on release";
    // The finger has moved 10 pixels but is still inside the button, so the release counts as a
    // click.
    touch(0, TouchPhase::Ended, {160, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(receiver_->pauses, 1);
    EXPECT_TRUE(UI::consumesTouch(0)) << "still the UI's in the frame it ends";
    EXPECT_EQ(b->graphic()->stateTint, b->normalColor);
    // Ownership lasts through the frame of the release and is dropped by the next tick.
    Engine::get().tick(0.016);
    EXPECT_FALSE(UI::consumesTouch(0));
}

TEST_F(UIInput, TouchesOutsideTheUIAreLeftToTheWorld) {
    button("B", 100, 100);
    touch(3, TouchPhase::Began, {500, 400});
    EXPECT_FALSE(UI::consumesTouch(3));
    EXPECT_FALSE(UI::isPointerOverUI({500, 400}));
    // One pixel inside the left and top edges of the button, which spans 100 to 200.
    EXPECT_TRUE(UI::isPointerOverUI({101, 199}));
    // A second finger on the button while the first stays in the world.
    touch(4, TouchPhase::Began, {120, 120});
    EXPECT_TRUE(UI::consumesTouch(4));
    EXPECT_FALSE(UI::consumesTouch(3));
}

TEST_F(UIInput, ReleaseOutsideOrAfterRemovingTheHandlerDoesNotClick) {
    auto* b = button("B", 100, 100);
    int clicks = 0;
    auto id = b->onClick.add([&] { ++clicks; });
    touch(0, TouchPhase::Began, {150, 150});
    touch(0, TouchPhase::Moved, {600, 400});
    touch(0, TouchPhase::Ended, {600, 400});
    EXPECT_EQ(clicks, 0) << "dragged off the button";
    // The id works once: removing it again finds nothing and returns false.
    EXPECT_TRUE(b->onClick.remove(id));
    EXPECT_FALSE(b->onClick.remove(id));
    touch(0, TouchPhase::Began, {150, 150});
    touch(0, TouchPhase::Ended, {150, 150});
    EXPECT_EQ(clicks, 0);
    // A handler removing itself while the event runs is safe, and runs once.
    UIEvent<>::Id self = 0;
    self = b->onClick.add([&] {
        ++clicks;
        b->onClick.remove(self);
    });
    b->click();
    b->click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInput, TopmostGraphicTakesTheTouchAndCanvasGroupsDecide) {
    auto* under = button("Under", 100, 100);
    auto* over = button("Over", 150, 150);  // created later: drawn on top
    int u = 0, o = 0;
    under->onClick.add([&] { ++u; });
    over->onClick.add([&] { ++o; });
    // The buttons overlap from 150 to 200 on both axes, so (175, 175) hits both and only the
    // stacking order decides.
    touch(0, TouchPhase::Began, {175, 175});
    touch(0, TouchPhase::Ended, {175, 175});
    EXPECT_EQ(o, 1);
    EXPECT_EQ(u, 0);
    // A group that lets touches through: the button below gets it.
    auto* cg = over->gameObject()->addComponent<CanvasGroup>();
    cg->blocksRaycasts = false;
    touch(0, TouchPhase::Began, {175, 175});
    touch(0, TouchPhase::Ended, {175, 175});
    EXPECT_EQ(u, 1);
    // Not interactable but blocking: the touch is swallowed, nothing clicks.
    cg->blocksRaycasts = true;
    cg->interactable = false;
    touch(0, TouchPhase::Began, {175, 175});
    EXPECT_TRUE(UI::consumesTouch(0));
    touch(0, TouchPhase::Ended, {175, 175});
    EXPECT_EQ(o, 1);
    EXPECT_EQ(u, 1);
    over->updateTint();
    // The button's own interactable flag was never changed; the group's flag alone gives it the
    // disabled colour.
    EXPECT_EQ(over->graphic()->stateTint, over->disabledColor);
    // Hidden canvases take nothing.
    canvas_->setActive(false);
    // This point lies on Under alone, which would take the touch if its canvas were active.
    touch(0, TouchPhase::Began, {120, 120});
    EXPECT_FALSE(UI::consumesTouch(0));
    touch(0, TouchPhase::Ended, {120, 120});
}

TEST_F(UIInput, HigherCanvasSortingOrderIsOnTop) {
    auto* low = button("Low", 100, 100);
    auto* topCanvas = GameObject::create("Popup");
    topCanvas->addComponent<Canvas>()->sortingOrder = 5;
    auto* high = button("High", 100, 100, topCanvas);
    // Both buttons cover the same square. Order 10 against 5 puts the older canvas in front,
    // although Popup was created later.
    canvas_->getComponent<Canvas>()->sortingOrder = 10;  // now the first canvas is above
    int l = 0, h = 0;
    low->onClick.add([&] { ++l; });
    high->onClick.add([&] { ++h; });
    touch(0, TouchPhase::Began, {150, 150});
    touch(0, TouchPhase::Ended, {150, 150});
    EXPECT_EQ(l, 1);
    EXPECT_EQ(h, 0);
}

TEST_F(UIInput, SliderFollowsTheDragAndReportsChanges) {
    auto* g = GameObject::create("Slider", canvas_);
    auto* rt = g->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {100, 100};
    rt->sizeDelta = {200, 20};
    g->addComponent<Image>();
    auto* fill = GameObject::create("Fill", g);
    fill->addComponent<RectTransform>()->stretch();
    auto* s = g->addComponent<Slider>();
    // The fill shows the value through its right anchor: at value 1 its anchorMax.x is 1.
    s->fillRect = fill;
    s->onValueChangedCalls = {"MainEventLog.AudioChange"};
    std::vector<float> seen;
    s->onValueChanged.add([&](float v) { seen.push_back(v); });
    // The track starts at x = 100 and is 200 wide, so x = 150 gives (150 - 100) / 200 = 0.25 and x
    // = 250 gives 0.75. At x = 900 the result would be 4, which is held at 1.
    touch(0, TouchPhase::Began, {150, 110});
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    touch(0, TouchPhase::Moved, {250, 110});
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
    touch(0, TouchPhase::Moved, {900, 110});
    EXPECT_FLOAT_EQ(s->value(), 1.f) << "clamped";
    touch(0, TouchPhase::Ended, {900, 110});
    // Three entries for four touch events: the release at the same place changes nothing and is
    // not reported.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.f}));
    EXPECT_FLOAT_EQ(receiver_->volume, 1.f) << "the bound call gets the value";
    EXPECT_FLOAT_EQ(fill->getComponent<RectTransform>()->anchorMax.x, 1.f);
    // Moves the value from 1 to 0.5 silently, so the setValue that follows finds it already there.
    s->setValueWithoutNotify(0.5f);
    s->setValue(0.5f);
    EXPECT_EQ(seen.size(), 3u) << "no change, no report";
    s->wholeNumbers = true;
    // The limit must be raised before setting 3.4; with the old maximum of 1 the value would be
    // clamped instead of rounded to 3.
    s->maxValue = 10;
    s->setValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.f);
}

TEST_F(UIInput, BoundCallsParseTargetsMethodsAndArguments) {
    // The last three fields are compared only when ok is true; for rejected texts they are just
    // fillers.
    struct Case {
        const char* text;
        bool ok;
        const char* target;
        const char* method;
        Arg arg;
    } cases[] = {
        {"MainEventLog.Pause", true, "MainEventLog", "Pause", {}},
        {"Canvas/Pause/Resume.Click", true, "Canvas/Pause/Resume", "Click", {}},
        {"MainEventLog.AddCoins(50)", true, "MainEventLog", "AddCoins", 50},
        {"Obj.Set(0.5)", true, "Obj", "Set", 0.5f},
        {"Obj.Say(\"hi there\")", true, "Obj", "Say", std::string("hi there")},
        {"Obj.Say(word)", true, "Obj", "Say", std::string("word")},
        {"Black Scene lv1.FadeIn", true, "Black Scene lv1", "FadeIn", {}},
        {"NoMethod", false, "", "", {}},
        {"Obj.", false, "", "", {}},
        {"Obj.M(1", false, "", "", {}},
    };
    for (auto& c : cases) {
        PersistentCall pc;
        std::string err;
        EXPECT_EQ(PersistentCall::parse(c.text, pc, err), c.ok) << c.text;
        if (!c.ok) {
            // A rejected text must also leave a message behind, not just return false.
            EXPECT_FALSE(err.empty());
            continue;
        }
        EXPECT_EQ(pc.target, c.target);
        EXPECT_EQ(pc.method, c.method);
        EXPECT_EQ(pc.arg, c.arg) << c.text;
    }
    auto* b = button("B", 0, 0);
    b->onClickCalls = {"MainEventLog.AddCoins(50)", "Nobody.Pause"};
    // Has to exist before the click, so that it captures the message about the missing target.
    LogCapture log;
    b->click();
    EXPECT_EQ(receiver_->coins, 50);
    EXPECT_TRUE(log.contains("Nobody")) << "a missing target is reported, the other calls still run";
}

}  // namespace
