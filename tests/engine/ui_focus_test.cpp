// SPDX-License-Identifier: MIT

// Keyboard and gamepad focus: moving between buttons by direction and Tab, Enter clicking the
// focused one, Esc running the panel's back calls, a dialog keeping the focus while it is open,
// and nothing at all while no panel asks for navigation.
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "render_test_util.h"

using namespace bn;

namespace {

// Checks focus navigation from simulated key actions to the focused button and its click. The
// fixture builds a canvas on a 1000 x 500 null backend; tests put panels with a FocusScope on it
// and fill them with buttons that append their names to a shared click list. A key press runs
// through two engine ticks, after which FocusNavigator tells which button has the focus. The probe
// component counts the calls that reach it by method name, for going back and for receiving the
// focus.
class FocusProbe : public Behaviour {
    BN_COMPONENT(FocusProbe, Behaviour)
public:
    int backs = 0, entered = 0;
    void Back() { ++backs; }
    void FocusEnter() { ++entered; }
};
// The strings are the names used for lookup: "Probe.Back" in a scope's cancel calls means the
// object Probe and the method registered here as Back.
BN_REGISTER(FocusProbe) { c.method("Back", &FocusProbe::Back).method("FocusEnter", &FocusProbe::FocusEnter); }

class UIFocus : public bn::test::RenderTest {
protected:
    void SetUp() override {
        // The base set-up resets the engine, so it has to run before the backend is chosen and the
        // objects are created.
        RenderTest::SetUp();
        Input::reset();
        RenderSystem::get().setBackend(makeNullBackend(1000, 500));
        canvas_ = GameObject::create("Canvas");
        canvas_->addComponent<Canvas>();
        probe_ = GameObject::create("Probe")->addComponent<FocusProbe>();
    }
    void TearDown() override {
        Input::reset();
        RenderTest::TearDown();
    }
    GameObject* panel(const char* name, GameObject* parent = nullptr) {
        auto* g = GameObject::create(name, parent ? parent : canvas_);
        // Stretching the panel over its parent makes its bottom-left corner the canvas corner, so
        // button positions inside it can be read as screen positions.
        g->addComponent<RectTransform>()->stretch();
        return g;
    }
    // A 100 x 60 button centred at (x, y) on the screen, counting its clicks.
    Button* button(const char* name, float x, float y, GameObject* parent) {
        auto* g = GameObject::create(name, parent);
        auto* rt = g->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {100, 60};
        g->addComponent<Image>();
        auto* b = g->addComponent<Button>();
        // Only the pointer to the name is captured, so callers must pass a string that outlives
        // the button, such as a literal.
        b->onClick.add([this, name] { clicked_.push_back(name); });
        return b;
    }
    void key(const char* action) {
        Input::pressAction(action);
        Engine::get().tick(0.016);
        // The release gets its own tick, so two calls in a row with the same action count as two
        // presses and not one long hold.
        Input::releaseAction(action);
        Engine::get().tick(0.016);
    }
    std::string focusedName() const {
        Selectable* s = FocusNavigator::focused();
        // No focus gives an empty string, which the tests compare against directly.
        return s ? s->gameObject()->name() : "";
    }
    GameObject* canvas_ = nullptr;
    FocusProbe* probe_ = nullptr;
    std::vector<std::string> clicked_;
};

// A 3 x 2 grid:   A(200,400) B(500,400) C(800,400)
//                 D(200,100) E(500,100) F(800,100)
TEST_F(UIFocus, ArrowsMoveToTheNearestButtonAheadAndStopAtTheEdge) {
    GameObject* p = panel("Menu");
    p->addComponent<FocusScope>();
    // Only the first entry spells out std::tuple; the element type is deduced from it and the
    // other braces convert to it.
    for (auto [n, x, y] : {std::tuple{"A", 200.f, 400.f},
                           {"B", 500.f, 400.f},
                           {"C", 800.f, 400.f},
                           {"D", 200.f, 100.f},
                           {"E", 500.f, 100.f},
                           {"F", 800.f, 100.f}})
        button(n, x, y, p);
    // This must follow the loop, because find needs the child to exist. Choosing B instead of the
    // first child A shows that the setting is used.
    p->getComponent<FocusScope>()->firstSelected = p->transform()->find("B")->gameObject();
    Engine::get().tick(0.016);
    EXPECT_EQ(focusedName(), "") << "no focus until a key is used";
    struct Step {
        const char* action;
        const char* focus;
    };
    // The steps depend on each other, as each starts where the last one left the focus. From B,
    // down reaches E straight below, right reaches F, up reaches C, and two lefts end on A. Next
    // then walks in creation order, so C is followed by D in the lower row.
    const Step steps[] = {{"ui_down", "B"},                     // the first key only shows the focus
                          {"ui_down", "E"},  {"ui_down", "E"},  // nothing further down
                          {"ui_right", "F"}, {"ui_right", "F"}, {"ui_up", "C"},   {"ui_left", "B"},
                          {"ui_left", "A"},  {"ui_next", "B"},  {"ui_next", "C"}, {"ui_next", "D"},
                          {"ui_next", "E"},  {"ui_next", "F"},  {"ui_next", "A"}};  // Tab wraps
    for (const Step& s : steps) {
        key(s.action);
        EXPECT_EQ(focusedName(), s.focus) << s.action;
    }
    auto* a = p->transform()->find("A")->gameObject()->getComponent<Button>();
    EXPECT_EQ(a->graphic()->stateTint, a->focusedColor);
    key("ui_submit");
    EXPECT_EQ(clicked_, std::vector<std::string>{"A"});
}

TEST_F(UIFocus, DialogKeepsTheFocusAndHandsItBackWhenItCloses) {
    GameObject* menu = panel("Menu");
    menu->addComponent<FocusScope>();
    button("Play", 200, 300, menu);
    button("Quit", 200, 100, menu);
    GameObject* dialog = panel("Dialog");
    // Switched off before it gets its scope and button, so the menu alone answers the first keys.
    dialog->setActive(false);
    auto* scope = dialog->addComponent<FocusScope>();
    scope->onCancelCalls = {"Probe.Back"};
    button("Ok", 600, 200, dialog);
    key("ui_down");
    key("ui_down");
    EXPECT_EQ(focusedName(), "Quit");
    dialog->setActive(true);
    key("ui_down");
    EXPECT_EQ(focusedName(), "Ok") << "the open dialog is in charge";
    // Play and Quit lie to the left of Ok (x 200 against 600), so a search across panels would
    // land on one of them.
    key("ui_left");
    EXPECT_EQ(focusedName(), "Ok") << "the menu's buttons behind it are out of reach";
    key("ui_cancel");
    EXPECT_EQ(probe_->backs, 1);
    dialog->setActive(false);
    Engine::get().tick(0.016);
    key("ui_up");
    EXPECT_EQ(focusedName(), "Play") << "back on the menu, the first key shows the focus again";
    key("ui_submit");
    EXPECT_EQ(clicked_, std::vector<std::string>{"Play"});
}

TEST_F(UIFocus, WithoutAScopeKeysLeaveButtonsAlone) {
    GameObject* hud = panel("HUD");
    button("Pause", 200, 300, hud);
    key("ui_down");
    key("ui_submit");
    EXPECT_EQ(focusedName(), "");
    EXPECT_TRUE(clicked_.empty()) << "a gamepad's A in a level must not press a HUD button";
}

TEST_F(UIFocus, BoardParkedOffScreenIsNotInCharge) {
    GameObject* menu = panel("Menu");
    menu->addComponent<FocusScope>();
    button("Play", 200, 300, menu);
    GameObject* board = panel("Board");
    board->addComponent<FocusScope>();
    button("Rate", 500, 200, board);
    auto* rt = board->getComponent<RectTransform>();
    // The board stays active but its button now sits at y = 200 - 2000 = -1800, far below the 500
    // high screen. Position alone has to rule it out.
    rt->anchoredPosition = {0, -2000};
    key("ui_down");
    EXPECT_EQ(focusedName(), "Play");
    rt->anchoredPosition = {0, 0};  // slid into view
    key("ui_down");
    EXPECT_EQ(focusedName(), "Rate");
}

TEST_F(UIFocus, TouchHidesTheFocusAndDisabledButtonsAreSkipped) {
    GameObject* menu = panel("Menu");
    menu->addComponent<FocusScope>();
    button("A", 200, 300, menu);
    Button* b = button("B", 500, 300, menu);
    button("C", 800, 300, menu);
    b->interactable = false;
    // The probe sits on B itself, since FocusEnter is expected on the object that gains the focus.
    b->gameObject()->addComponent<FocusProbe>();
    key("ui_right");
    key("ui_right");
    EXPECT_EQ(focusedName(), "C") << "a disabled button is not a stop";
    // The point (50, 50) misses the buttons, A being nearest with x from 150 to 250, so a touch on
    // empty space is enough to hide the focus.
    Input::touchEvent(0, TouchPhase::Began, {50, 50});
    Engine::get().tick(0.016);
    EXPECT_EQ(focusedName(), "");
    Input::touchEvent(0, TouchPhase::Ended, {50, 50});
    Engine::get().tick(0.016);
    b->interactable = true;
    key("ui_right");  // shows the focus on A
    key("ui_right");
    EXPECT_EQ(focusedName(), "B");
    // One call, from the last key: skipping B while it was disabled did not count as entering it.
    EXPECT_EQ(b->gameObject()->getComponent<FocusProbe>()->entered, 1) << "the focused object hears FocusEnter";
}

}  // namespace
