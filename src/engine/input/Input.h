// SPDX-License-Identifier: MIT

// Input state of the frame: named actions (keyboard, gamepad and the automation driver all feed
// these), up to 20 touches, and the mouse as a pointer. Devices write events between frames;
// the engine's input phase turns them into this frame's state.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace bn {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The kind of device a player last pressed something on (drawing and prompts follow it).
enum class InputDevice { None, Keyboard, Gamepad, Touch, Mouse };

// One device-side call, as a recorder sees it and a replay hands it back.
struct InputEvent {
    enum class Kind { Press, Release, Touch, Mouse };
    Kind kind = Kind::Press;
    std::string action;                    // Press, Release
    int index = 0;                         // Touch
    TouchPhase phase = TouchPhase::Began;  // Touch
    bool down = false;                     // Mouse
    Vec2 position;                         // Touch, Mouse (screen pixels)
};

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom-left
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMaxTouches = 20;

    // ---- actions ----
    static bool getAction(std::string_view name);      // held
    static bool getActionDown(std::string_view name);  // pressed this frame
    static bool getActionUp(std::string_view name);    // released this frame
    // Device side: an action went down or up (applied at the next input phase).
    static void pressAction(std::string_view name);
    static void releaseAction(std::string_view name);
    static const std::vector<std::string>& actionNames();
    static void defineAction(std::string_view name);  // unknown names are refused by the driver
    static bool isAction(std::string_view name);

    // ---- touches ----
    static int touchCount();
    static const Touch& getTouch(int i);
    // Device side: one touch event for finger `index` (0..19; others are ignored). Returns false
    // when the index is out of range.
    static bool touchEvent(int index, TouchPhase phase, Vec2 screenPos);
    // True while touch `index` is down or its end has not been delivered by a frame yet (a device
    // must not hand that index to a new finger before then).
    static bool touchActive(int index);
    // The mouse drives touch 0 while no finger is down.
    static void mouseEvent(bool down, Vec2 screenPos);
    static Vec2 mousePosition();
    static bool mouseButton();

    // ---- the device in hand ----
    // The device of the latest press (a key, a pad button or stick push, a finger, the mouse
    // button), and a count of such presses: a reader that kept the count sees whether any came.
    static InputDevice lastDevice();
    static std::uint32_t devicePresses();
    // Device side: a press on `d`.
    static void notePress(InputDevice d);
    // Counts unplugged pads that were the device in hand (the last press was theirs).
    static std::uint32_t padsLost();
    static void notePadLost();
    // Whether the machine has a touch screen (devices say so at start and at a first finger).
    static bool hasTouchScreen();
    static void setTouchScreen(bool present);

    // Every device-side call above (not the calls they make of each other) goes to the observer
    // (nullptr: none). Replays hand recorded events back through apply().
    using EventObserver = std::function<void(const InputEvent&)>;
    static void setEventObserver(EventObserver observer);
    static void apply(const InputEvent& e);

    // Engine side: called once at the start of each frame.
    static void beginFrame();
    static void reset();
};

}  // namespace bn
