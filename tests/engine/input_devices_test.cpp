// SPDX-License-Identifier: MIT

// Devices -> named actions and touches: bindings files, keyboard, gamepad, fingers and the mouse,
// all through InputDevices::handleEvent with synthesized SDL events (no window).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"

using namespace bn;

namespace {

// Fills in the scancode but not the keycode, since bindings are matched by scancode. The braces
// zero every other field.
SDL_Event keyEvent(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// `pad` is the id that tells one controller's held buttons from another's. No controller has to be
// open, so the tests pick ids freely.
SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
// SDL stores the value in 16 bits, so pass -32768 to 32767; a larger number would be changed by
// the cast.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis a, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}
// SDL gives finger positions as fractions of the window, with y growing downwards from the top.
// The touch device matters too: SDL_MOUSE_TOUCHID marks a finger that SDL made from a mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Positions are in pixels from the top left. `which` is 0 for an ordinary mouse, and
// SDL_TOUCH_MOUSEID for an event that SDL made from a finger.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Tests call frame() after sending and before asking Input, because presses, releases and touch
// phases are reported frame by frame.
void send(const SDL_Event& e) { InputDevices::handleEvent(e); }

// Input and InputDevices keep static state, so the fixture resets both around each test. The 800 x
// 400 window set here is the base of the pixel values expected below: a finger at x 0.25 lands on
// 200.
class InputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        InputDevices::reset();
        InputDevices::setWindowSize(800, 400);
    }
    // Several tests end with keys or fingers still down, which would otherwise carry over into the
    // next test.
    void TearDown() override {
        Input::reset();
        InputDevices::reset();
    }
    static void frame() { Input::beginFrame(); }
};

// ---- bindings files ----

TEST(BindingsTest, ShippedFileMatchesTheBuiltInDefaults) {
    // Goes through the content root, so this needs the root to be on the shipped content, not on a
    // test's fixtures.
    std::ifstream in(Paths::content("input/bindings.json"));
    ASSERT_TRUE(in) << "content/input/bindings.json is missing";
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto parsed = Bindings::parse(ss.str(), "bindings.json", error);
    ASSERT_TRUE(parsed) << error;
    const Bindings d = Bindings::defaults();
    // Sorting makes the comparison ignore the order of entries, which may differ between the file
    // and the code. Duplicates still count, as nothing is merged.
    auto keys = [](const Bindings& b) {
        std::vector<std::pair<int, std::string>> v;
        for (auto& k : b.keys) v.emplace_back(k.scancode, k.action);
        std::sort(v.begin(), v.end());
        return v;
    };
    // Buttons and axes go into one list. The leading 0 or 1 keeps them apart where their codes are
    // equal: button A and the left stick's x axis are both 0 in SDL. Buttons have no direction, so
    // their sign is 0.
    auto pads = [](const Bindings& b) {
        std::vector<std::tuple<int, int, int, std::string>> v;  // kind, code, sign, action
        for (auto& x : b.buttons) v.emplace_back(0, x.button, 0, x.action);
        for (auto& x : b.axes) v.emplace_back(1, x.axis, x.sign, x.action);
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(keys(*parsed), keys(d));
    EXPECT_EQ(pads(*parsed), pads(d));
}

// The boss's development keys (Y starts the golem, T the jump test) exist only in development
// builds; a shipped build binds neither.
TEST(BindingsTest, DevelopmentKeysOnlyInDevelopmentBuilds) {
    // The flag belongs to the whole process and is put back at the end. The loop uses EXPECT and
    // not ASSERT, so a failed check still reaches that line.
    const bool was = Application::isDevelopmentBuild();
    for (bool dev : {true, false}) {
        SCOPED_TRACE(dev ? "development build" : "shipped build");
        Application::setDevelopmentBuild(dev);
        // Fetched after the flag is set and again in each round, because the result depends on the
        // flag.
        const Bindings b = InputDevices::shippedBindings();
        // Looks for the exact pair of key and action, since one action may have several keys.
        auto bound = [&](SDL_Scancode sc, const char* action) {
            for (const auto& k : b.keys)
                if (k.scancode == sc && k.action == action) return true;
            return false;
        };
        // Comparing with `dev` checks both directions: bound in a development build, absent in a
        // shipped one.
        EXPECT_EQ(bound(SDL_SCANCODE_Y, "boss_golem"), dev);
        EXPECT_EQ(bound(SDL_SCANCODE_T, "boss_jump"), dev);
        EXPECT_TRUE(bound(SDL_SCANCODE_SPACE, "jump")) << "the game's own keys stay";
    }
    Application::setDevelopmentBuild(was);
}

TEST(BindingsTest, ParsesNamesAndDirections) {
    std::string error;
    auto b = Bindings::parse(R"({"keyboard": {"jump": ["Space", "W"]},
                                 "gamepad": {"left": ["dpleft", "leftx-", "righttrigger"]}})",
                             "b.json", error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(b->keys.size(), 2u);
    EXPECT_EQ(b->keys[0].scancode, SDL_SCANCODE_SPACE);
    EXPECT_EQ(b->keys[1].scancode, SDL_SCANCODE_W);
    // The mixed gamepad list is split by kind: "dpleft" becomes a button, while "leftx-" and
    // "righttrigger" become axes and keep their order.
    ASSERT_EQ(b->buttons.size(), 1u);
    EXPECT_EQ(b->buttons[0].button, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    ASSERT_EQ(b->axes.size(), 2u);
    EXPECT_EQ(b->axes[0].axis, SDL_CONTROLLER_AXIS_LEFTX);
    // The trailing minus selects the negative half of the axis, here the stick pushed left. A name
    // without a suffix, like the trigger, gets 1.
    EXPECT_EQ(b->axes[0].sign, -1);
    EXPECT_EQ(b->axes[1].axis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    EXPECT_EQ(b->axes[1].sign, 1);
}

// Each row breaks one rule: an unknown key, action or pad control, a value that is not a list, a
// list item that is not a string, an unknown section, and JSON that is cut off. The last can name
// only the file, as there is no entry to blame. In the first row a valid "Space" comes before the
// misspelt key, and the parse must still fail as a whole.
TEST(BindingsTest, ErrorsNameTheFileAndTheEntry) {
    struct Case {
        const char* text;
        std::vector<std::string> mentions;
    } cases[] = {
        {R"({"keyboard": {"jump": ["Space", "Spcae"]}})", {"my.json", "keyboard.jump", "\"Spcae\""}},
        {R"({"keyboard": {"jmup": ["Space"]}})", {"my.json", "keyboard.jmup", "unknown action"}},
        {R"({"gamepad": {"dash": ["bb"]}})", {"my.json", "gamepad.dash", "\"bb\""}},
        {R"({"gamepad": {"dash": "b"}})", {"my.json", "gamepad.dash"}},
        {R"({"keyboard": {"dash": [3]}})", {"my.json", "keyboard.dash"}},
        {R"({"mouse": {}})", {"my.json", "mouse"}},
        {R"({"keyboard": )", {"my.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Bindings::parse(c.text, "my.json", error));
        // All the fragments must appear, so a message that names the file but not the entry fails.
        for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

TEST(BindingsTest, BadFileLogsAndFallsBackToDefaults) {
    const std::string path = ::testing::TempDir() + "bn_bad_bindings.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // loadOrDefaults opens the file.
    std::ofstream(path) << R"({"keyboard": {"jump": ["NotAKey"]}})";
    LogCapture log;
    Bindings b = Bindings::loadOrDefaults(path);
    EXPECT_TRUE(log.contains("NotAKey"));
    EXPECT_TRUE(log.contains(path));
    // Compares the number of keys only, which is enough to tell the full default set from the
    // single entry in the file.
    EXPECT_EQ(b.keys.size(), Bindings::defaults().keys.size());
}

// ---- keyboard ----

TEST_F(InputDevicesTest, KeysPressAndReleaseTheirActions) {
    struct Case {
        SDL_Scancode key;
        const char* action;
    } cases[] = {
        {SDL_SCANCODE_LEFT, "left"},    {SDL_SCANCODE_A, "left"},     {SDL_SCANCODE_RIGHT, "right"},
        {SDL_SCANCODE_D, "right"},      {SDL_SCANCODE_SPACE, "jump"}, {SDL_SCANCODE_UP, "jump"},
        {SDL_SCANCODE_W, "jump"},       {SDL_SCANCODE_J, "shuriken"}, {SDL_SCANCODE_X, "shuriken"},
        {SDL_SCANCODE_K, "dash"},       {SDL_SCANCODE_C, "dash"},     {SDL_SCANCODE_L, "transform"},
        {SDL_SCANCODE_V, "transform"},  {SDL_SCANCODE_H, "check"},    {SDL_SCANCODE_B, "check"},
        {SDL_SCANCODE_ESCAPE, "pause"},
    };
    // Each key goes through three frames: press, repeat and release. Down and Up hold for the one
    // frame of the change, while getAction stays true in between.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        send(keyEvent(c.key, true));
        frame();
        EXPECT_TRUE(Input::getActionDown(c.action));
        EXPECT_TRUE(Input::getAction(c.action));
        send(keyEvent(c.key, true, /*repeat*/ true));
        frame();
        EXPECT_FALSE(Input::getActionDown(c.action)) << "key repeat is no new press";
        EXPECT_TRUE(Input::getAction(c.action));
        send(keyEvent(c.key, false));
        frame();
        EXPECT_TRUE(Input::getActionUp(c.action));
        EXPECT_FALSE(Input::getAction(c.action));
        // No action may remain held, so the next row starts from a clean state and a leftover
        // cannot pass for its press.
        for (const auto& n : Input::actionNames()) EXPECT_FALSE(Input::getAction(n)) << n;
    }
}

// Three sources hold jump at once: Space, W and button A of pad 3. The action must end only when
// the last of them lets go, and Up must be reported then and not earlier.
TEST_F(InputDevicesTest, ActionStaysHeldUntilEverySourceReleases) {
    send(keyEvent(SDL_SCANCODE_SPACE, true));
    send(keyEvent(SDL_SCANCODE_W, true));
    send(padButton(3, SDL_CONTROLLER_BUTTON_A, true));
    frame();
    EXPECT_TRUE(Input::getAction("jump"));
    send(keyEvent(SDL_SCANCODE_SPACE, false));
    frame();
    EXPECT_TRUE(Input::getAction("jump"));
    EXPECT_FALSE(Input::getActionUp("jump"));
    send(padButton(3, SDL_CONTROLLER_BUTTON_A, false));
    // W is now the only source left. A plain counter would go from 3 to 0 over the three releases
    // sent so far and end the jump while W is still down.
    send(keyEvent(SDL_SCANCODE_SPACE, false));  // a second release of the same key counts once
    frame();
    EXPECT_TRUE(Input::getAction("jump"));
    send(keyEvent(SDL_SCANCODE_W, false));
    frame();
    EXPECT_FALSE(Input::getAction("jump"));
    EXPECT_TRUE(Input::getActionUp("jump"));
}

TEST_F(InputDevicesTest, QuickReleaseAndPressBetweenFramesEndsHeld) {
    send(keyEvent(SDL_SCANCODE_RIGHT, true));
    frame();
    // Both events arrive before the same frame. The release is reported in the next frame and the
    // new press one frame later, so the game sees both changes and the key does not end up stuck
    // as released.
    send(keyEvent(SDL_SCANCODE_RIGHT, false));
    send(keyEvent(SDL_SCANCODE_RIGHT, true));
    frame();
    EXPECT_TRUE(Input::getActionUp("right"));
    frame();
    EXPECT_TRUE(Input::getActionDown("right"));
    EXPECT_TRUE(Input::getAction("right"));
    frame();
    EXPECT_TRUE(Input::getAction("right")) << "the key is still down";

    // A tap inside one frame still shows its press, then its release.
    send(keyEvent(SDL_SCANCODE_J, true));
    send(keyEvent(SDL_SCANCODE_J, false));
    frame();
    EXPECT_TRUE(Input::getActionDown("shuriken"));
    // The release was sent together with the press, but is held back one frame so that the press
    // can be seen first.
    frame();
    EXPECT_TRUE(Input::getActionUp("shuriken"));
    EXPECT_FALSE(Input::getAction("shuriken"));
}

// After the focus is lost, the key-up events may come late or not at all, so everything held by
// keys, pads and fingers has to be let go at that moment.
TEST_F(InputDevicesTest, FocusLossReleasesEverything) {
    send(keyEvent(SDL_SCANCODE_D, true));
    send(padButton(1, SDL_CONTROLLER_BUTTON_X, true));
    send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(e);
    frame();
    EXPECT_FALSE(Input::getAction("right"));
    EXPECT_FALSE(Input::getAction("shuriken"));
    // The touch is not dropped silently: it stays in the list for this frame as Canceled, so code
    // that follows it learns that it ended.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    send(keyEvent(SDL_SCANCODE_D, false));  // the late key-up changes nothing
    frame();
    EXPECT_FALSE(Input::getActionUp("right"));
}

TEST_F(InputDevicesTest, ReboundKeysFollowTheNewBindings) {
    std::string error;
    auto b = Bindings::parse(R"({"keyboard": {"jump": ["Z"]}})", "t.json", error);
    ASSERT_TRUE(b) << error;
    // Replaces the whole set instead of adding to it, so Z is now the only key bound to anything.
    InputDevices::setBindings(*b);
    send(keyEvent(SDL_SCANCODE_SPACE, true));
    send(keyEvent(SDL_SCANCODE_Z, true));
    frame();
    EXPECT_TRUE(Input::getAction("jump"));
    send(keyEvent(SDL_SCANCODE_Z, false));
    frame();
    // Space was pressed and never released. If it still counted, jump would remain held after Z
    // goes up.
    EXPECT_FALSE(Input::getAction("jump")) << "Space is no longer bound";
}

// ---- gamepad ----

TEST_F(InputDevicesTest, GamepadButtonsAndStickMapToActions) {
    struct Case {
        SDL_GameControllerButton button;
        const char* action;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
        {SDL_CONTROLLER_BUTTON_A, "jump"},
        {SDL_CONTROLLER_BUTTON_X, "shuriken"},
        {SDL_CONTROLLER_BUTTON_B, "dash"},
        {SDL_CONTROLLER_BUTTON_Y, "transform"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "check"},
        {SDL_CONTROLLER_BUTTON_START, "pause"},
    };
    // Each button is pressed and released in separate frames, with the same pad id for both; a
    // release under another id would not belong to this press.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        send(padButton(5, c.button, true));
        frame();
        EXPECT_TRUE(Input::getActionDown(c.action));
        send(padButton(5, c.button, false));
        frame();
        EXPECT_TRUE(Input::getActionUp(c.action));
    }

    // Stick: press past the threshold, hysteresis on the way back, direction switch.
    send(padAxis(5, SDL_CONTROLLER_AXIS_LEFTX, -30000));
    frame();
    EXPECT_TRUE(Input::getAction("left"));
    // Press and release have different limits, so a stick that trembles near one of them does not
    // flicker. At -13000 it is on its way back but has not yet passed the release limit.
    send(padAxis(5, SDL_CONTROLLER_AXIS_LEFTX, -13000));
    frame();
    EXPECT_TRUE(Input::getAction("left")) << "inside the hysteresis band";
    // The stick jumps from one side to the other without an event near the centre, so this single
    // event has to release left and press right.
    send(padAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 25000));
    frame();
    EXPECT_FALSE(Input::getAction("left"));
    EXPECT_TRUE(Input::getAction("right"));
    // Close enough to the centre to release, though not zero: a stick at rest seldom reads exactly
    // 0.
    send(padAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 2000));
    frame();
    EXPECT_FALSE(Input::getAction("right"));
    send(padAxis(5, SDL_CONTROLLER_AXIS_RIGHTY, 32767));  // unbound axis (the left stick's y moves menu focus)
    frame();
    for (const auto& n : Input::actionNames()) EXPECT_FALSE(Input::getAction(n)) << n;
}

TEST_F(InputDevicesTest, UnpluggedPadReleasesWhatItHeld) {
    send(padButton(9, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    send(padButton(2, SDL_CONTROLLER_BUTTON_A, true));
    frame();
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // Only what pad 9 held may be released. Pad 2 holds jump, which shows that held buttons are
    // kept per pad.
    e.cdevice.which = 9;
    send(e);
    frame();
    EXPECT_FALSE(Input::getAction("right"));
    EXPECT_TRUE(Input::getAction("jump")) << "the other pad is still held";
}

// ---- touches and mouse ----

TEST_F(InputDevicesTest, FingersBecomeTouchesInScreenPixelsFromBottomLeft) {
    send(finger(SDL_FINGERDOWN, 100, 0.25f, 0.25f));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // 0.25 of the 800 pixel width is 200.
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.x, 200.f);
    // SDL counts y from the top and Input from the bottom, so 0.25 becomes (1 - 0.25) * 400 = 300.
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.y, 300.f);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    send(finger(SDL_FINGERMOTION, 100, 1.5f, -0.2f));  // off the window: clamped to its edge
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // 1.5 is clamped to 1, which gives 800. The y of -0.2 is clamped to 0 at the top edge, and the
    // flip turns that into 400.
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.x, 800.f);
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.y, 400.f);
    // Measured from the clamped position: 800 - 200 = 600, not the 1000 that the raw 1.5 would
    // give.
    EXPECT_FLOAT_EQ(Input::getTouch(0).deltaPosition.x, 600.f);
    send(finger(SDL_FINGERUP, 100, 1.f, 0.f));
    frame();
    // An ended touch is still listed for the frame that reports it and is gone in the next, so the
    // count reaches 0 one frame later.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    send(finger(SDL_FINGERMOTION, 100, 0.5f, 0.5f));  // a finger that is up moves nothing
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputDevicesTest, TwentyTouchesAndTheTwentyFirstIgnored) {
    // Fingers 1000 to 1019 take the slots 0 to 19. Finger 1020 finds none free.
    for (int i = 0; i < 21; ++i) send(finger(SDL_FINGERDOWN, 1000 + i, 0.01f * static_cast<float>(i), 0.5f));
    frame();
    ASSERT_EQ(Input::touchCount(), 20);
    for (int i = 0; i < 20; ++i) {
        // fingerId is the slot number, not the id SDL gave: finger 1000 shows up as 0.
        EXPECT_EQ(Input::getTouch(i).fingerId, i);
        EXPECT_EQ(Input::getTouch(i).phase, TouchPhase::Began);
    }
    // Slots run from 0 to 19, so a direct call for slot 20 is refused as well.
    EXPECT_FALSE(Input::touchEvent(20, TouchPhase::Began, {1, 1}));

    // Phases per touch in one frame: moved, stationary, ended; the 21st finger's events go nowhere.
    send(finger(SDL_FINGERMOTION, 1000, 0.9f, 0.9f));
    // Finger 1005 sits in slot 5, which is why touch 5 is the one that ends below.
    send(finger(SDL_FINGERUP, 1005, 0.05f, 0.5f));
    send(finger(SDL_FINGERMOTION, 1020, 0.3f, 0.3f));
    send(finger(SDL_FINGERUP, 1020, 0.3f, 0.3f));
    frame();
    ASSERT_EQ(Input::touchCount(), 20);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(5).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 19);

    // The freed slot goes to the next new finger.
    send(finger(SDL_FINGERDOWN, 2000, 0.5f, 0.5f));
    frame();
    ASSERT_EQ(Input::touchCount(), 20);
    // The list is full again, so index and slot agree. The new finger took over slot 5 instead of
    // being added at the end.
    EXPECT_EQ(Input::getTouch(5).phase, TouchPhase::Began);
}

// One finger lifts and another lands before the same frame. Had the second been given slot 0 at
// once, its Began would have replaced the Ended of the first, and a button held by that finger
// would never hear of the release.
TEST_F(InputDevicesTest, SlotFreedThisFrameIsNotReusedBeforeItsEndIsSeen) {
    send(finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f));
    frame();
    send(finger(SDL_FINGERUP, 1, 0.1f, 0.5f));
    send(finger(SDL_FINGERDOWN, 2, 0.9f, 0.5f));
    frame();
    // The lifted finger still counts in this frame, next to the new one in slot 1.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended) << "the lifted finger's end is delivered";
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::getTouch(1).position.x, 720.f);
}

TEST_F(InputDevicesTest, MouseDrivesTouchZeroAndTouchCopiesAreIgnored) {
    send(mouseButton(true, 100, 50));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.x, 100.f);
    // The mouse uses pixels from the top, so y 50 in a window 400 high becomes 400 - 50 = 350.
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.y, 350.f);
    EXPECT_TRUE(Input::mouseButton());
    send(mouseMotion(300, 100));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 300.f);
    send(mouseButton(false, 300, 100));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A finger arrives once as a finger; SDL's synthetic mouse copy of it is dropped.
    send(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    send(mouseButton(true, 400, 200, SDL_TOUCH_MOUSEID));
    send(mouseMotion(10, 10, SDL_TOUCH_MOUSEID));
    frame();
    // Counting the synthetic copy as well would give two touches, or a pressed mouse button, for
    // one finger.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::mouseButton());
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 300.f) << "unchanged by the synthetic motion";
    send(finger(SDL_FINGERUP, 4, 0.5f, 0.5f));
    send(mouseButton(false, 400, 200, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);

    // And a mouse turned into a finger by SDL is not counted twice either.
    send(finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    frame();
    frame();
    // An accepted finger would still be down here, as no finger-up was sent, so a count of 0 shows
    // that the event was ignored.
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputDevicesTest, InitLoadsTheShippedBindingsWithoutDevices) {
    // Passing 0 starts no SDL subsystem, so the test needs neither a display nor a controller.
    ASSERT_EQ(SDL_Init(0), 0);
    InputDevices::init();  // no controllers in the test environment: must not fail or crash
    EXPECT_EQ(InputDevices::bindings().keys.size(), InputDevices::shippedBindings().keys.size());
    send(keyEvent(SDL_SCANCODE_ESCAPE, true));
    frame();
    EXPECT_TRUE(Input::getAction("pause"));
    // Escape is still down at this point. The release shows in the frame after shutdown.
    InputDevices::shutdown();
    frame();
    EXPECT_FALSE(Input::getAction("pause")) << "shutdown releases held keys";
}

}  // namespace

TEST_F(InputDevicesTest, ALogicalPointerSpaceSurvivesWindowResizes) {
    // SDL reports the mouse and the fingers in the renderer's logical 800 x 400 at every window
    // size: a press on a button drawn at (600, 100) from the top-left must land there.
    InputDevices::setLogicalSize(800, 400);
    // A larger window, a portrait one and one of exactly the logical size. Scaling by the window
    // would show in the first round, where x 600 would become 600 * 800 / 1920 = 250.
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{640, 900}, std::pair{800, 400}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_Event resize{};
        resize.type = SDL_WINDOWEVENT;
        resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        // For this event SDL puts the new width in data1 and the height in data2.
        resize.window.data1 = w;
        resize.window.data2 = h;
        InputDevices::handleEvent(resize);
        InputDevices::handleEvent(mouseButton(true, 600, 100));
        frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_FLOAT_EQ(Input::getTouch(0).position.x, 600.f);
        EXPECT_FLOAT_EQ(Input::getTouch(0).position.y, 300.f);
        InputDevices::handleEvent(mouseButton(false, 600, 100));
        frame();
        // The same point as the mouse press, given as fractions: 0.75 * 800 = 600 and (1 - 0.25) *
        // 400 = 300. The ended mouse touch leaves the list in the next frame, so the count is 1
        // again.
        InputDevices::handleEvent(finger(SDL_FINGERDOWN, 7, 0.75f, 0.25f));
        frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_FLOAT_EQ(Input::getTouch(0).position.x, 600.f);
        EXPECT_FLOAT_EQ(Input::getTouch(0).position.y, 300.f);
        InputDevices::handleEvent(finger(SDL_FINGERUP, 7, 0.75f, 0.25f));
        // The first frame reports the end of the touch and the second removes it, so the next
        // window size starts with no touches.
        frame();
        frame();
    }
}
