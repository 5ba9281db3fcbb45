// SPDX-License-Identifier: MIT

#include "engine/input/Input.h"

#include <algorithm>

namespace bn {
namespace {
// Gathers input requests between frames and turns them into one steady state per frame. Press,
// release and touch calls queue their requests in the shared State; beginFrame then works out
// held, down and up for the actions and fills the touch list that the getters read. The mouse uses
// the same touch path, as finger 0, while no other finger is active. An optional observer is told
// of each outermost press, release, touch or mouse call before it takes effect, and apply turns
// such a record back into the same call.
struct ActionState {
    std::string name;
    bool held = false;
    bool down = false;
    bool up = false;
    // Device requests since the last frame: the latest requested state and how many times it
    // changed. A press and release (or a release and press) between two frames still shows both
    // edges: the first on the next frame, the second on the frame after.
    bool want = false;
    int changes = 0;
};

// One slot per finger index. `last` is the position at the previous frame, from which the delta is
// taken. The begin and the end are queued in separate flags, so a tap that fits between two frames
// loses neither.
struct FingerState {
    bool active = false;
    Vec2 pos;
    Vec2 last;
    TouchPhase queued = TouchPhase::Began;
    bool hasQueued = false;
    bool endQueued = false;
    bool canceled = false;
};

// `names` holds the action names in the same order as `actions`. Both are only appended to, so an
// index into `names` stays valid once it is known.
struct State {
    std::vector<ActionState> actions;
    std::vector<std::string> names;
    std::array<FingerState, Input::kMaxTouches> fingers{};
    std::array<Touch, Input::kMaxTouches> touches{};
    int touchCount = 0;
    bool mouseDown = false;
    bool mouseDrivesTouch = false;
    InputDevice lastDevice = InputDevice::None;
    std::uint32_t devicePresses = 0;
    std::uint32_t padsLost = 0;
    bool touchScreen = false;
    Vec2 mouse;
    State() {
        actions.reserve(32);
        for (const char* n : {"left", "right", "jump", "shuriken", "dash", "transform", "check", "pause", "ui_up",
                              "ui_down", "ui_left", "ui_right", "ui_next", "ui_submit", "ui_cancel"}) {
            actions.push_back({n});
            names.emplace_back(n);
        }
    }
};
State& st() {
    static State s;
    return s;
}
// Points into a vector that defineAction may reallocate, so the result must not be kept across a
// definition.
ActionState* findAction(std::string_view name) {
    for (auto& a : st().actions)
        if (a.name == name) return &a;
    return nullptr;
}
}  // namespace

void Input::defineAction(std::string_view name) {
    if (findAction(name)) return;
    st().actions.push_back({std::string(name)});
    st().names.emplace_back(name);
}
bool Input::isAction(std::string_view name) { return findAction(name) != nullptr; }
const std::vector<std::string>& Input::actionNames() { return st().names; }

bool Input::getAction(std::string_view name) {
    auto* a = findAction(name);
    return a && a->held;
}
bool Input::getActionDown(std::string_view name) {
    auto* a = findAction(name);
    return a && a->down;
}
bool Input::getActionUp(std::string_view name) {
    auto* a = findAction(name);
    return a && a->up;
}
namespace {
Input::EventObserver gObserver;
int gNested = 0;  // device calls made from inside another device call are not events of their own

// Marks a device call; only the outermost one is reported to the observer.
struct Observed {
    // The increment stands left of && so that the depth is counted even with no observer set; the
    // destructor always takes it back.
    Observed() : report(gNested++ == 0 && gObserver) {}
    ~Observed() { --gNested; }
    Observed(const Observed&) = delete;
    Observed& operator=(const Observed&) = delete;
    const bool report;
};
InputEvent actionEvent(InputEvent::Kind kind, std::string_view action) {
    InputEvent e;
    e.kind = kind;
    e.action = action;
    return e;
}
}  // namespace

void Input::setEventObserver(EventObserver observer) { gObserver = std::move(observer); }

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::Press: pressAction(e.action); break;
    case InputEvent::Kind::Release: releaseAction(e.action); break;
    case InputEvent::Kind::Touch: touchEvent(e.index, e.phase, e.position); break;
    case InputEvent::Kind::Mouse: mouseEvent(e.down, e.position); break;
    }
}

void Input::pressAction(std::string_view name) {
    // The observer is told before the checks below, so unknown names and repeated presses are
    // reported as well.
    if (Observed obs; obs.report) gObserver(actionEvent(InputEvent::Kind::Press, name));
    auto* a = findAction(name);
    // A repeated press must not raise `changes`: beginFrame would take a count of 2 for a release
    // and a new press.
    if (!a || a->want) return;
    a->want = true;
    ++a->changes;
}
void Input::releaseAction(std::string_view name) {
    if (Observed obs; obs.report) gObserver(actionEvent(InputEvent::Kind::Release, name));
    auto* a = findAction(name);
    if (!a || !a->want) return;
    a->want = false;
    ++a->changes;
}

bool Input::touchActive(int index) {
    return index >= 0 && index < kMaxTouches && st().fingers[static_cast<std::size_t>(index)].active;
}

int Input::touchCount() { return st().touchCount; }
// Only entries below touchCount() belong to this frame; later ones keep what an earlier frame left
// there. The clamp keeps any index inside the array.
const Touch& Input::getTouch(int i) {
    return st().touches[static_cast<std::size_t>(std::clamp(i, 0, kMaxTouches - 1))];
}

bool Input::touchEvent(int index, TouchPhase phase, Vec2 pos) {
    Observed obs;
    if (obs.report) gObserver(InputEvent{InputEvent::Kind::Touch, {}, index, phase, false, pos});
    if (index < 0 || index >= kMaxTouches) return false;
    auto& f = st().fingers[static_cast<std::size_t>(index)];
    // mouseEvent also comes through here and sets the flag again after each call. Any other call
    // for touch 0 takes the index away from the mouse.
    if (index == 0) st().mouseDrivesTouch = false;
    if (phase == TouchPhase::Began) {
        f.active = true;
        // Setting both makes the first delta count from the point of contact: down at x = 100 and
        // moved to 130 before the frame gives Began with a delta of 30.
        f.pos = f.last = pos;
        f.queued = TouchPhase::Began;
        f.hasQueued = true;
        f.endQueued = false;
    } else if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        if (!f.active) return true;
        f.pos = pos;
        // A Began that no frame has delivered yet must not be overwritten, or readers would never
        // see the touch start.
        if (!f.hasQueued) {
            f.queued = TouchPhase::Moved;
            f.hasQueued = true;
        }
    } else {
        if (!f.active) return true;
        f.pos = pos;
        f.endQueued = true;
        f.canceled = phase == TouchPhase::Canceled;
    }
    return true;
}

void Input::mouseEvent(bool down, Vec2 pos) {
    Observed obs;  // the touch calls below are part of this event
    if (obs.report) gObserver(InputEvent{InputEvent::Kind::Mouse, {}, 0, TouchPhase::Began, down, pos});
    auto& s = st();
    s.mouse = pos;
    bool fingerDown = false;
    for (int i = 0; i < kMaxTouches; ++i)
        if (s.fingers[static_cast<std::size_t>(i)].active && !(i == 0 && s.mouseDrivesTouch)) fingerDown = true;
    if (fingerDown) {
        s.mouseDown = down;
        return;
    }
    if (down && !s.mouseDown) {
        touchEvent(0, TouchPhase::Began, pos);
        s.mouseDrivesTouch = true;
    } else if (down && s.mouseDown) {
        // A press made while a finger was down is recorded in mouseDown but starts no touch, so
        // dragging it does nothing until the button is pressed anew.
        if (s.mouseDrivesTouch) {
            touchEvent(0, TouchPhase::Moved, pos);
            s.mouseDrivesTouch = true;
        }
    } else if (!down && s.mouseDown && s.mouseDrivesTouch) {
        touchEvent(0, TouchPhase::Ended, pos);
        // Touch 0 stays active until a frame delivers its end. With the flag off, the next mouse
        // event would count it as a finger and refuse a quick second click.
        s.mouseDrivesTouch = true;
    }
    s.mouseDown = down;
}
InputDevice Input::lastDevice() { return st().lastDevice; }
std::uint32_t Input::devicePresses() { return st().devicePresses; }
void Input::notePress(InputDevice d) {
    st().lastDevice = d;
    ++st().devicePresses;
}
std::uint32_t Input::padsLost() { return st().padsLost; }
void Input::notePadLost() { ++st().padsLost; }
bool Input::hasTouchScreen() { return st().touchScreen; }
void Input::setTouchScreen(bool present) { st().touchScreen = present; }

Vec2 Input::mousePosition() { return st().mouse; }
bool Input::mouseButton() { return st().mouseDown; }

void Input::beginFrame() {
    auto& s = st();
    for (auto& a : s.actions) {
        a.down = a.up = false;
        // The requested state differs, or it went away and came back: one edge this frame (a
        // round trip returns on the next frame, when `want` differs from `held`).
        if (a.want != a.held || a.changes >= 2) {
            a.held = !a.held;
            a.down = a.held;
            a.up = !a.held;
        }
        // After a press and release between frames, changes is 2 and this frame shows down. With
        // the count back at 0, the next frame sees want false against held true and shows up,
        // once.
        a.changes = 0;
    }
    s.touchCount = 0;
    for (int i = 0; i < kMaxTouches; ++i) {
        auto& f = s.fingers[static_cast<std::size_t>(i)];
        if (!f.active) continue;
        Touch& t = s.touches[static_cast<std::size_t>(s.touchCount++)];
        t.fingerId = i;
        t.deltaPosition = f.pos - f.last;
        t.position = f.pos;
        f.last = f.pos;
        // Began goes first even when the end is already queued. A tap within one frame gives Began
        // now and Ended on the next frame, when hasQueued is false.
        if (f.hasQueued && f.queued == TouchPhase::Began) {
            t.phase = TouchPhase::Began;
        } else if (f.endQueued) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.active = false;
            f.endQueued = false;
        } else {
            t.phase = t.deltaPosition.sqrLength() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        f.hasQueued = false;
    }
}

// Drops held state without showing an up edge. Defined actions, the press and lost-pad counts, the
// mouse position and the observer are kept.
void Input::reset() {
    auto& s = st();
    for (auto& a : s.actions) {
        a.held = a.down = a.up = a.want = false;
        a.changes = 0;
    }
    s.fingers = {};
    s.touchCount = 0;
    s.mouseDown = s.mouseDrivesTouch = false;
    s.lastDevice = InputDevice::None;
    s.touchScreen = false;
}

}  // namespace bn
