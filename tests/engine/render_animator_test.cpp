// SPDX-License-Identifier: MIT

// Animator controllers: parsing, transitions on every parameter kind, any-state and exit-time
// transitions, frames, property tracks, events by name and the relay to the parent.
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "render_test_util.h"

using namespace bn;

namespace {

// Records every operation call as text in arrival order, so a test can compare both which events
// fired and how often. The methods are reached by their registered names, not called directly by
// the tests.
class AnimProbe : public Behaviour {
    BN_COMPONENT(AnimProbe, Behaviour)
public:
    std::vector<std::string> calls;
    void Blink(int n) { calls.push_back("Blink" + std::to_string(n)); }
    void Hit() { calls.push_back("Hit"); }
    void Dead() { calls.push_back("Dead"); }
};
// An event finds its target through these strings, so they must match the function names used by
// the controller's events. Blink takes an int and appends it, so an event carrying 7 is recorded
// as "Blink7".
BN_REGISTER(AnimProbe) {
    c.method("Blink", &AnimProbe::Blink);
    c.method("Hit", &AnimProbe::Hit);
    c.method("Dead", &AnimProbe::Dead);
}

// Gives each test a fresh object with a sprite renderer, a probe and an animator already running
// the parsed controller. Tests then move time forward by hand with step(), which keeps the timings
// exact.
class AnimatorTest : public bn::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        makeContent();
        std::ifstream in(std::string(BN_SOURCE_DIR) + "/tests/fixtures/render/animator_basic.json");
        std::stringstream ss;
        // A file that cannot be opened leaves ss empty, so the problem surfaces as a parse failure
        // at the assertion below, which also stops the test body from running.
        ss << in.rdbuf();
        std::string err;
        ctrl_ = AnimatorController::parse(ss.str(), "animator_basic.json", err);
        ASSERT_TRUE(ctrl_) << err;
        obj_ = GameObject::create("Ninja");
        sr_ = obj_->addComponent<SpriteRenderer>();
        probe_ = obj_->addComponent<AnimProbe>();
        anim_ = obj_->addComponent<Animator>();
        // Entering the default state happens here, without a step: the first test reads "Idle" and
        // a sprite straight after SetUp.
        anim_->setController(ctrl_.get());
    }
    // The animator is handed only the raw pointer, so this member keeps the controller alive for
    // the whole test.
    std::shared_ptr<AnimatorController> ctrl_;
    GameObject* obj_ = nullptr;
    SpriteRenderer* sr_ = nullptr;
    AnimProbe* probe_ = nullptr;
    Animator* anim_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndShowsItsFrames) {
    EXPECT_EQ(anim_->currentStateName(), "Idle");
    ASSERT_TRUE(sr_->getSprite());
    EXPECT_EQ(sr_->getSprite()->name, "red");
    // The second frame starts at 0.5 s, so 0.6 s is already inside it.
    anim_->step(0.6f);
    EXPECT_EQ(sr_->getSprite()->name, "blue");
    anim_->step(0.5f);  // 1.1 s: looped back to the first frame
    EXPECT_EQ(sr_->getSprite()->name, "red");
}

TEST_F(AnimatorTest, TransitionsOnFloatBoolIntAndTrigger) {
    // Each row sets one parameter to leave Idle for the named state, then puts it back so that the
    // state can return to Idle.
    struct Case {
        const char* what;
        std::function<void(Animator&)> set, unset;
        const char* to;
    } cases[] = {
        {"float greater", [](Animator& a) { a.setFloat("Speed", 1); }, [](Animator& a) { a.setFloat("Speed", 0); },
         "Run"},
        {"bool ifNot", [](Animator& a) { a.setBool("Grounded", false); },
         [](Animator& a) { a.setBool("Grounded", true); }, "Air"},
        {"int equals", [](Animator& a) { a.setInteger("Combo", 2); }, [](Animator& a) { a.setInteger("Combo", 0); },
         "Attack"},
    };
    for (auto& c : cases) {
        anim_->setController(ctrl_.get());
        // Nothing has been changed yet, so this step shows that the resting parameter values
        // trigger no transition.
        anim_->step(0.01f);
        EXPECT_EQ(anim_->currentStateName(), "Idle") << c.what;
        c.set(*anim_);
        anim_->step(0.01f);
        EXPECT_EQ(anim_->currentStateName(), c.to) << c.what;
        c.unset(*anim_);
        // Long enough for Attack, which returns by exit time and is still playing 0.3 s after it
        // was entered.
        anim_->step(0.6f);
        EXPECT_EQ(anim_->currentStateName(), "Idle") << c.what << " goes back";
    }
    // A trigger fires one transition and is used up by it.
    anim_->setTrigger("Die");
    // A pending trigger reads as true through getBool until a transition consumes it.
    EXPECT_TRUE(anim_->getBool("Die"));
    anim_->step(0.01f);
    EXPECT_EQ(anim_->currentStateName(), "Die");
    EXPECT_FALSE(anim_->getBool("Die"));
    anim_->step(0.5f);
    EXPECT_EQ(anim_->currentStateName(), "Die") << "any-state transitions do not re-enter without canTransitionToSelf";
}

TEST_F(AnimatorTest, ExitTimeTransitionsWaitForTheEndOfTheState) {
    anim_->setInteger("Combo", 2);
    anim_->step(0.01f);
    // Cleared before the state ends, since a value still at 2 would satisfy the Idle to Attack
    // condition again.
    anim_->setInteger("Combo", 0);
    ASSERT_EQ(anim_->currentStateName(), "Attack");
    anim_->step(0.3f);
    EXPECT_EQ(anim_->currentStateName(), "Attack");
    anim_->step(0.3f);
    EXPECT_EQ(anim_->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, EventsCallNamedOperationsOnceWhenTheirFrameIsReached) {
    anim_->step(0.4f);
    EXPECT_TRUE(probe_->calls.empty());
    anim_->step(0.2f);  // frame 1 at 0.5 s
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"Blink7"}));
    // The clip is now at 0.8 s, past the event but still in the same loop, so nothing new may be
    // recorded.
    anim_->step(0.2f);
    EXPECT_EQ(probe_->calls.size(), 1u);
    // Time runs from 0.8 s to 2.8 s and passes the event at 1.5 s and 2.5 s, which brings the
    // count from one to three.
    anim_->step(2.0f);  // two more loops in one long step
    EXPECT_EQ(probe_->calls.size(), 3u);
    probe_->calls.clear();
    anim_->setInteger("Combo", 2);
    anim_->step(0.01f);
    anim_->setInteger("Combo", 0);
    anim_->step(0.3f);
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"Hit"}));
    probe_->calls.clear();
    anim_->setTrigger("Die");
    anim_->step(0.01f);
    EXPECT_EQ(probe_->calls, (std::vector<std::string>{"Dead"})) << "an event at time 0 fires on entry";
}

TEST_F(AnimatorTest, RelayForwardsEventsFromAVisualChildToItsParent) {
    // The probe sits only on the root while the animator sits on the child, so a recorded call
    // must have gone through the relay.
    auto* root = GameObject::create("Root");
    auto* rootProbe = root->addComponent<AnimProbe>();
    auto* visual = GameObject::create("Visual", root);
    visual->addComponent<SpriteRenderer>();
    auto* a = visual->addComponent<Animator>();
    visual->addComponent<AnimationEventRelay>();
    a->setController(ctrl_.get());
    a->step(0.6f);
    EXPECT_EQ(rootProbe->calls, (std::vector<std::string>{"Blink7"}));
}

TEST_F(AnimatorTest, PlayByNameTracksAndEnabling) {
    anim_->setFloat("Speed", 1);  // or Run goes straight back to Idle
    EXPECT_TRUE(anim_->play("Run"));
    EXPECT_EQ(anim_->currentStateName(), "Run");
    EXPECT_EQ(sr_->getSprite()->name, "red");
    anim_->step(0.3f);  // state speed 2: 0.6 s into a 2 fps clip
    EXPECT_EQ(sr_->getSprite()->name, "blue");
    {
        LogCapture log;
        EXPECT_FALSE(anim_->play("Nope"));
        anim_->setTrigger("Nope");
        EXPECT_TRUE(log.contains("Nope"));
    }
    anim_->setTrigger("Show");
    // The step that takes the transition also advances the new state by its full 0.5 s, which is
    // why the tracks are already halfway through the fade.
    anim_->step(0.5f);
    EXPECT_EQ(anim_->currentStateName(), "Pop");
    EXPECT_NEAR(sr_->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(obj_->transform()->localPosition().y, 1.f, 1e-4f);
    anim_->setTrigger("Show");  // restarts itself
    // Alpha 0.9 proves the restart: without it the state would be at 0.6 s and alpha would be
    // below 0.5.
    anim_->step(0.1f);
    EXPECT_NEAR(sr_->color.a, 0.9f, 1e-4f);
    // The engine advances enabled animators only; enabling restarts in the default state.
    Engine::get().tick(0.1);
    float a1 = sr_->color.a;
    // Only the direction of the change is checked here, not the exact amount one engine tick adds.
    EXPECT_LT(a1, 0.9f);
    anim_->setEnabled(false);
    Engine::get().tick(0.1);
    EXPECT_FLOAT_EQ(sr_->color.a, a1);
    anim_->setEnabled(true);
    // Read with no tick in between, so enabling itself must enter the default state.
    EXPECT_EQ(anim_->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, BadControllersAreRefusedWithTheReason) {
    // Pairs a faulty controller with a fragment its error text must contain. For "[1, 2" the
    // reported column 6 lies just past the five characters given.
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"states": {}})", "at least one state"},
        {R"({"states": {"A": {"transitions": [{"to": "B"}]}}})", "existing state"},
        {R"({"states": {"A": {"transitions": [{"to": "A", "conditions": [{"param": "x"}]}]}}})", "unknown parameter"},
        {R"({"parameters": {"x": {"type": "vector"}}, "states": {"A": {}}})", "unknown type"},
        {R"({"parameters": {"x": {"type": "bool"}}, "states": {"A": {"transitions": [{"to": "A", "conditions": [{"param": "x", "op": "maybe"}]}]}}})",
         "op"},
        {R"({"states": {"A": {"frames": ["test/none"]}}})", "no frame"},
        {R"({"states": {"A": {"events": [{"function": "F"}]}}})", "\"frame\" or a \"time\""},
        {R"({"states": {"A": {"tracks": [{"property": "size", "keys": [[0, 1]]}]}}})", "track property"},
        {R"({"states": {"A": {}}, "defaultState": "B"})", "defaultState"},
        // Values of the wrong kind are named, never thrown.
        {R"({"states": {"A": {"fps": "fast"}}})", "\"fps\""},
        {R"({"states": {"A": {"loop": "yes"}}})", "\"loop\""},
        {R"({"states": {"A": {"speed": null}}})", "\"speed\""},
        {R"({"parameters": {"x": {"type": 3}}, "states": {"A": {}}})", "unknown type"},
        {R"({"parameters": {"x": {"default": 1e300}}, "states": {"A": {}}})", "bad default"},
        {R"({"states": {"A": {"transitions": [{"to": "A", "canTransitionToSelf": 1}]}}})", "canTransitionToSelf"},
        {R"({"parameters": {"x": "bool"}, "states": {"A": {"transitions": [{"to": "A", "conditions": [{"param": "x", "op": 1}]}]}}})",
         "op"},
        {R"({"states": {"A": {"tracks": [{"property": 5, "keys": [[0, 1]]}]}}})", "track property"},
        {R"({"states": {"A": {"events": [{"function": "F", "time": 0, "arg": [1, "a", 2]}]}}})", "\"arg\""},
        {"[1, 2", "not valid JSON: line 1, column 6"},
        {"[1, 2]", "not a JSON object"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_EQ(AnimatorController::parse(c.json, "bad.json", err), nullptr) << c.json;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.json << " -> " << err;
        // Searching backwards from position 0 can match only at the very start, so this demands
        // that the message begin with the source name passed to parse.
        EXPECT_EQ(err.rfind("bad.json", 0), 0u) << err;
    }
}

// Runs without the fixture, so it resets the engine itself, before loading and again afterwards,
// to carry no state in or out.
TEST(AnimatorContent, ShippedControllersLoad) {
    Engine::reset();
    for (const char* name : {"ninja", "floating_text", "black_scene"}) {
        EXPECT_TRUE(AnimatorController::load(name)) << name;
    }
    Engine::reset();
}

}  // namespace
