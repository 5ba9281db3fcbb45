// SPDX-License-Identifier: MIT

#include "engine/input/InputDevices.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"

namespace bn {
namespace {

// Translates SDL events into the named actions, touches and mouse calls of Input. handleEvent
// sends each event to a key, button, axis, finger or mouse routine, which drops duplicates and
// remembers what is physically down. Bindings are resolved to action indices in advance, and a
// count of holders per action decides when Input hears a press or a release. A rebinding can take
// the next press for itself before it reaches any action. Swapping the bindings rebuilds the
// counts from the remembered inputs, so the device state and the counts have to change together.
constexpr int kMaxPads = 8;
// Size of the holder table. An action whose index in Input::actionNames() is 64 or higher resolves
// to -1, and its bindings then do nothing.
constexpr int kMaxActions = 64;
// Stick thresholds with hysteresis, so a stick resting near the edge does not chatter.
constexpr int kAxisPress = 16000;
constexpr int kAxisRelease = 11000;

// A slot is claimed by the first event or by opening the controller, whichever comes first. The
// held buttons and directions are kept per pad, so that two pads holding the same action count as
// two holders.
struct Pad {
    bool used = false;
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;            // null for pads only known from their events
    std::uint32_t buttons = 0;                           // bit per SDL_GameControllerButton held
    std::array<int, SDL_CONTROLLER_AXIS_MAX> axisDir{};  // -1, 0, +1 per axis
    std::uint32_t capturedAxes = 0;                      // bit per axis held by a rebinding, holding nothing
};

struct Finger {
    bool used = false;
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
    Vec2 pos;
};

struct Resolved {
    int code = 0;
    int sign = 0;
    int action = -1;  // index into Input::actionNames(); -1 when not defined
};

// `holds` counts the inputs that hold each action, by action index. With Space and W both on jump,
// pressing both gives 2; letting go of one leaves 1 and jump stays held until the count reaches 0.
struct State {
    Bindings bindings = Bindings::defaults();
    std::vector<Resolved> keys, buttons, axes;
    bool resolved = false;
    std::array<int, kMaxActions> holds{};
    std::array<bool, SDL_NUM_SCANCODES> keyDown{};
    std::array<Pad, kMaxPads> pads{};
    std::array<Finger, Input::kMaxTouches> fingers{};
    bool mouseDown = false;
    Vec2 mouse;
    int width = 0, height = 0;
    bool logicalSize = false;  // width/height are the renderer's logical space
    bool subsystemStarted = false;
    std::uint32_t bindingsRevision = 0;
    SDL_JoystickID lastPad = -1;  // the pad of the latest pad press
    bool capturing = false;
    std::optional<Bindings::Bound> captured;
};

State& st() {
    static State s;
    return s;
}

// A press taken by a rebinding instead of its actions; true when it was.
bool captures(const Bindings::Bound& in) {
    auto& s = st();
    if (!s.capturing) return false;
    s.capturing = false;
    s.captured = in;
    return true;
}

int actionIndex(const std::string& name) {
    const auto& names = Input::actionNames();
    for (std::size_t i = 0; i < names.size() && i < kMaxActions; ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Looks up the action names once, so that events compare only numbers. An action defined after
// this keeps index -1 in the lists until resolve runs again, so new actions have to be defined
// before setBindings.
void resolve() {
    auto& s = st();
    s.keys.clear();
    s.buttons.clear();
    s.axes.clear();
    for (const auto& k : s.bindings.keys) s.keys.push_back({k.scancode, 0, actionIndex(k.action)});
    for (const auto& b : s.bindings.buttons) s.buttons.push_back({b.button, 0, actionIndex(b.action)});
    for (const auto& a : s.bindings.axes) s.axes.push_back({a.axis, a.sign, actionIndex(a.action)});
    s.resolved = true;
}

// Only the step from 0 to 1 holders presses the action; further inputs just raise the count.
// unhold mirrors this at the step from 1 to 0.
void hold(int action) {
    if (action < 0) return;
    if (st().holds[static_cast<std::size_t>(action)]++ == 0)
        Input::pressAction(Input::actionNames()[static_cast<std::size_t>(action)]);
}

void unhold(int action) {
    if (action < 0) return;
    int& h = st().holds[static_cast<std::size_t>(action)];
    if (h > 0 && --h == 0) Input::releaseAction(Input::actionNames()[static_cast<std::size_t>(action)]);
}

// Every binding in `list` matching (code, sign) gains or loses a holder.
void apply(const std::vector<Resolved>& list, int code, int sign, bool down) {
    // One input may hold several actions, so the loop does not stop at the first match. An action
    // listed twice for the same input gains two holders on the press and loses two on the release,
    // which keeps the count even.
    for (const auto& r : list)
        if (r.code == code && r.sign == sign) down ? hold(r.action) : unhold(r.action);
}

void ensureResolved() {
    if (!st().resolved) resolve();
}

void key(int scancode, bool down) {
    auto& s = st();
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return;
    bool& held = s.keyDown[static_cast<std::size_t>(scancode)];
    if (held == down) return;                            // repeats and duplicate edges
    // Taken before `held` is set and before notePress, so a captured key neither acts nor counts
    // as a press on the keyboard.
    if (down && captures({false, scancode, 0})) return;  // its release finds it not held
    held = down;
    if (down) Input::notePress(InputDevice::Keyboard);
    apply(s.keys, scancode, 0, down);
}

Pad* findPad(SDL_JoystickID id) {
    for (auto& p : st().pads)
        if (p.used && p.id == id) return &p;
    return nullptr;
}

// Finds the pad's slot or claims the first free one. Gives null once all kMaxPads slots are taken,
// and events of a further pad are then dropped by the callers.
Pad* padFor(SDL_JoystickID id) {
    if (Pad* p = findPad(id)) return p;
    for (auto& p : st().pads)
        if (!p.used) {
            p = Pad{};
            p.used = true;
            p.id = id;
            return &p;
        }
    return nullptr;
}

void padPressed(const Pad& p) {
    st().lastPad = p.id;
    Input::notePress(InputDevice::Gamepad);
}

void button(Pad& p, int b, bool down) {
    if (b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) return;
    const std::uint32_t bit = 1u << b;
    if (((p.buttons & bit) != 0) == down) return;
    // The bit stays clear for a captured press, so the matching release changes nothing and
    // returns above.
    if (down && captures({true, b, 0})) return;
    p.buttons = down ? (p.buttons | bit) : (p.buttons & ~bit);
    if (down) padPressed(p);
    apply(st().buttons, b, 0, down);
}

void axis(Pad& p, int a, int value) {
    if (a < 0 || a >= SDL_CONTROLLER_AXIS_MAX) return;
    // The direction in force decides which threshold applies. From rest, 12000 is below 16000 and
    // stays 0; after a push to 20000, the same 12000 is above 11000 and keeps direction 1, and
    // 10000 ends it. Multiplying by dir makes the test work for negative pushes too.
    int& dir = p.axisDir[static_cast<std::size_t>(a)];
    int next = 0;
    if (value >= kAxisPress) next = 1;
    else if (value <= -kAxisPress) next = -1;
    else if (dir != 0 && value * dir >= kAxisRelease) next = dir;
    if (next == dir) return;
    const std::uint32_t bit = 1u << a;
    // Only a push from rest can be captured. A stick already pushed when the capture begins has to
    // come back to the middle first.
    if (dir == 0 && captures({true, a, next})) {
        // Unlike a captured key, the direction is remembered, because a stick goes on sending
        // motion events. Otherwise the next one would look like a new push and reach the actions.
        dir = next;
        p.capturedAxes |= bit;
        return;
    }
    if (p.capturedAxes & bit) {  // the captured push ends (or turns): it held nothing
        p.capturedAxes &= ~bit;
        // Going back to 0 skips the release below, since the captured push never added a holder.
        // If the stick swung straight to the other side, next is not 0 and that side goes on as a
        // normal push.
        dir = 0;
        if (next == 0) return;
    }
    if (dir != 0) apply(st().axes, a, dir, false);
    dir = next;
    if (dir != 0) {
        padPressed(p);
        apply(st().axes, a, dir, true);
    }
}

// Goes through button and axis so that the holder counts fall in the usual way. Inputs that are
// not held return early there.
void releasePad(Pad& p) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) button(p, b, false);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) axis(p, a, 0);
}

// Takes a device index, which is only valid for the current device list, while pads are stored by
// their lasting instance id. A pad may be announced by an event after init has already opened it,
// hence the check for a known controller.
void openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (Pad* known = findPad(id); known && known->controller) return;  // already open
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::warn("game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    Pad* p = padFor(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)));
    if (!p) {
        Log::warn("game controller {} ignored: too many controllers", deviceIndex);
        SDL_GameControllerClose(gc);
        return;
    }
    p->controller = gc;
    const char* name = SDL_GameControllerName(gc);
    Log::info("game controller connected: {}", name ? name : "unnamed");
}

void removePad(SDL_JoystickID id) {
    Pad* p = findPad(id);
    if (!p) return;
    // The pad in hand going away mid-play is worth a pause: the player cannot carry on with it.
    if (id == st().lastPad && Input::lastDevice() == InputDevice::Gamepad) Input::notePadLost();
    // Has to run before the slot is cleared, because the held buttons and directions are read from
    // it.
    releasePad(*p);
    if (p->controller) SDL_GameControllerClose(p->controller);
    *p = Pad{};
    Log::info("game controller disconnected");
}

float screenW() {
    int w = st().width > 0 ? st().width : Application::screenWidth();
    return static_cast<float>(std::max(w, 1));
}
float screenH() {
    int h = st().height > 0 ? st().height : Application::screenHeight();
    return static_cast<float>(std::max(h, 1));
}

// NaN and infinity become 0, since clamp alone would let NaN through into the touch positions.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

// SDL's normalized finger coordinates (origin top-left) -> screen pixels, origin bottom-left.
Vec2 fingerPos(float x, float y) { return {unit(x) * screenW(), (1.f - unit(y)) * screenH()}; }

// SDL counts y from the top, Input from the bottom: in a window 720 high, y = 100 becomes 620. The
// clamp keeps a drag that leaves the window on its edge.
Vec2 mousePos(int x, int y) {
    const float w = screenW(), h = screenH();
    return {std::clamp(static_cast<float>(x), 0.f, w), std::clamp(h - static_cast<float>(y), 0.f, h)};
}

Finger* findFinger(SDL_TouchID t, SDL_FingerID f) {
    for (auto& x : st().fingers)
        if (x.used && x.touch == t && x.finger == f) return &x;
    return nullptr;
}

int slotOf(const Finger* f) { return static_cast<int>(f - st().fingers.data()); }

void fingerDown(SDL_TouchID t, SDL_FingerID id, Vec2 pos) {
    auto& s = st();
    if (Finger* f = findFinger(t, id)) {  // a repeated down: treat as a move
        f->pos = pos;
        Input::touchEvent(slotOf(f), TouchPhase::Moved, pos);
        return;
    }
    Input::setTouchScreen(true);
    Input::notePress(InputDevice::Touch);
    // Lowest free slot whose previous touch has been delivered; with all 20 in use the finger is
    // ignored for its whole life.
    for (int i = 0; i < Input::kMaxTouches; ++i) {
        Finger& f = s.fingers[static_cast<std::size_t>(i)];
        // A slot freed here may still have its end waiting in Input. Starting a new touch on it
        // would clear that end, and readers would see no Ended.
        if (f.used || Input::touchActive(i)) continue;
        f = Finger{true, t, id, pos};
        Input::touchEvent(i, TouchPhase::Began, pos);
        return;
    }
}

void fingerEnd(SDL_TouchID t, SDL_FingerID id, Vec2 pos, TouchPhase phase) {
    Finger* f = findFinger(t, id);
    if (!f) return;
    Input::touchEvent(slotOf(f), phase, pos);
    *f = Finger{};
}

// Lets go of everything through the normal release paths, so Input gets its releases and canceled
// touches. Pads stay open and keep their slots. A key still held down afterwards does nothing
// until a fresh down event, as repeats are dropped.
void releaseKeyboardPadsTouches() {
    auto& s = st();
    for (int k = 1; k < SDL_NUM_SCANCODES; ++k)
        if (s.keyDown[static_cast<std::size_t>(k)]) key(k, false);
    for (auto& p : s.pads)
        if (p.used) releasePad(p);
    for (auto& f : s.fingers)
        if (f.used) fingerEnd(f.touch, f.finger, f.pos, TouchPhase::Canceled);
    if (s.mouseDown) {
        s.mouseDown = false;
        Input::mouseEvent(false, s.mouse);
    }
}

}  // namespace

// Loads a file of SDL_GameControllerDB lines when it exists; returns the number added (-1: refused).
int InputDevices::addControllerMappings(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code form does not throw, so a path that is missing or cannot be checked simply
    // counts as no mappings.
    if (!std::filesystem::is_regular_file(file, ec)) return 0;
    int n = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (n < 0) Log::warn("controller mappings {} not loaded: {}", file.string(), SDL_GetError());
    else Log::info("controller mappings loaded: {} from {}", n, file.string());
    return n;
}

// Mappings are loaded before any pad is opened, because SDL_IsGameController depends on them.
// Returns false when the controller subsystem cannot start; bindings and touch detection are still
// set up then. subsystemStarted is set only if the subsystem was started here, so shutdown leaves
// one started elsewhere running.
bool InputDevices::init() {
    auto& s = st();
    bool ok = true;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::warn("game controllers unavailable: {}", SDL_GetError());
            ok = false;
        } else {
            s.subsystemStarted = true;
        }
    }
    if (ok) {
        // The shipped mappings, then the player's own (later lines win for the same pad).
        addControllerMappings(Paths::content("input/gamecontrollerdb.txt"));
        addControllerMappings(Paths::configDir() / "gamecontrollerdb.txt");
        for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() > 0) Input::setTouchScreen(true);
    setBindings(Bindings::withPlayerFile(shippedBindings(), (Paths::configDir() / "bindings.json").string()));
    return ok;
}

// The shipped file, with the development file laid over it in development builds. init puts the
// player's file on top, so for an action named in several of them the player's inputs win, section
// by section.
Bindings InputDevices::shippedBindings() {
    Bindings b = Bindings::loadOrDefaults(Paths::content("input/bindings.json").string());
    if (!Application::isDevelopmentBuild()) return b;
    // The development file names actions of its own (tools only these builds have): they exist
    // from here on, so the file binds them like any other.
    const std::filesystem::path dev = Paths::content("input/bindings_dev.json");
    std::ifstream in(dev);
    if (!in) return b;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    if (!parseJson(text.str(), doc) && doc.is_object())
        for (const auto& [section, body] : doc.items())
            if (body.is_object())
                for (const auto& entry : body.items()) Input::defineAction(entry.key());
    // Reads the same file again, now that its action names are defined.
    return Bindings::withPlayerFile(std::move(b), dev.string());
}

void InputDevices::shutdown() {
    auto& s = st();
    releaseKeyboardPadsTouches();
    // Closed while the controller subsystem is still up, so this comes before SDL_QuitSubSystem.
    for (auto& p : s.pads) {
        if (p.controller) SDL_GameControllerClose(p.controller);
        p = Pad{};
    }
    if (s.subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        s.subsystemStarted = false;
    }
}

void InputDevices::handleEvent(const SDL_Event& e) {
    // Events that arrive before init work through the default bindings.
    ensureResolved();
    auto& s = st();
    switch (e.type) {
    case SDL_KEYDOWN:
        if (!e.key.repeat) key(static_cast<int>(e.key.keysym.scancode), true);
        break;
    case SDL_KEYUP: key(static_cast<int>(e.key.keysym.scancode), false); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* p = padFor(e.cbutton.which)) button(*p, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* p = padFor(e.caxis.which)) axis(*p, e.caxis.axis, e.caxis.value);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        openController(e.cdevice.which);  // a device index
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        removePad(e.cdevice.which);  // an instance id
        break;
    case SDL_FINGERDOWN:
        // SDL can report mouse clicks as touches too. Those are skipped, since the mouse events
        // below already drive the pointer.
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
            fingerDown(e.tfinger.touchId, e.tfinger.fingerId, fingerPos(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (Finger* f = findFinger(e.tfinger.touchId, e.tfinger.fingerId)) {
            f->pos = fingerPos(e.tfinger.x, e.tfinger.y);
            Input::touchEvent(slotOf(f), TouchPhase::Moved, f->pos);
        }
        break;
    case SDL_FINGERUP:
        fingerEnd(e.tfinger.touchId, e.tfinger.fingerId, fingerPos(e.tfinger.x, e.tfinger.y), TouchPhase::Ended);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches already arrive as fingers; their synthetic mouse copies are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        s.mouse = mousePos(e.button.x, e.button.y);
        s.mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        if (s.mouseDown) Input::notePress(InputDevice::Mouse);
        Input::mouseEvent(s.mouseDown, s.mouse);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        s.mouse = mousePos(e.motion.x, e.motion.y);
        // Sent with the button up as well, so that Input::mousePosition follows a pointer that
        // only hovers.
        Input::mouseEvent(s.mouseDown, s.mouse);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseKeyboardPadsTouches();
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !s.logicalSize)
            setWindowSize(e.window.data1, e.window.data2);
        break;
    case SDL_APP_WILLENTERBACKGROUND: releaseKeyboardPadsTouches(); break;
    default: break;
    }
}

// A size of 0 or less makes the position helpers fall back to the Application's screen size.
void InputDevices::setWindowSize(int width, int height) {
    st().width = width;
    st().height = height;
}

// Until reset, window size events are ignored: their pixel size would replace the logical one that
// positions are scaled to.
void InputDevices::setLogicalSize(int width, int height) {
    setWindowSize(width, height);
    st().logicalSize = true;
}

void InputDevices::releaseAll() { releaseKeyboardPadsTouches(); }

// Swaps the bindings while inputs may be down. An action held by the same input before and after
// is released and pressed again between two frames, so it shows an up edge and, one frame later, a
// down edge.
void InputDevices::setBindings(Bindings b) {
    ensureResolved();
    auto& s = st();
    // Drop what the old bindings hold, then re-apply the held inputs through the new ones.
    for (std::size_t i = 0; i < s.holds.size(); ++i) {
        // `holds` has kMaxActions entries but fewer names may be defined, so the index is checked
        // against both.
        if (s.holds[i] > 0 && i < Input::actionNames().size()) Input::releaseAction(Input::actionNames()[i]);
        s.holds[i] = 0;
    }
    s.bindings = std::move(b);
    ++s.bindingsRevision;
    resolve();
    // Keys still down act through their new bindings at once. A key taken by a capture was never
    // marked as down, so it does not trigger the action it was just bound to.
    for (int k = 1; k < SDL_NUM_SCANCODES; ++k)
        if (s.keyDown[static_cast<std::size_t>(k)]) apply(s.keys, k, 0, true);
    for (auto& p : s.pads) {
        if (!p.used) continue;
        for (int btn = 0; btn < SDL_CONTROLLER_BUTTON_MAX; ++btn)
            if (p.buttons & (1u << btn)) apply(s.buttons, btn, 0, true);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
            if (p.axisDir[static_cast<std::size_t>(a)] != 0)
                apply(s.axes, a, p.axisDir[static_cast<std::size_t>(a)], true);
    }
}

const Bindings& InputDevices::bindings() { return st().bindings; }
std::uint32_t InputDevices::bindingsRevision() { return st().bindingsRevision; }

// Starts a rebinding and forgets an earlier result. The next key, button or fresh stick push ends
// the capture and is stored; fingers and the mouse do not end it. The caller then polls
// takeCaptured.
void InputDevices::beginCapture() {
    st().capturing = true;
    st().captured.reset();
}
void InputDevices::cancelCapture() {
    st().capturing = false;
    st().captured.reset();
}
bool InputDevices::capturing() { return st().capturing; }
// Hands the captured input out once; a second call gives nothing until another capture succeeds.
std::optional<Bindings::Bound> InputDevices::takeCaptured() {
    auto c = st().captured;
    st().captured.reset();
    return c;
}

// Counts opened controllers only, not slots claimed by events alone.
int InputDevices::connectedControllers() {
    int n = 0;
    for (auto& p : st().pads) n += p.controller ? 1 : 0;
    return n;
}

// Clears the device state directly and, unlike releaseAll, sends no releases to Input. Controllers
// are closed first, as clearing the slots loses their handles. The controller subsystem keeps
// running.
void InputDevices::reset() {
    auto& s = st();
    for (auto& p : s.pads)
        if (p.controller) SDL_GameControllerClose(p.controller);
    s.pads = {};
    s.keyDown = {};
    s.holds = {};
    s.fingers = {};
    s.mouseDown = false;
    s.lastPad = -1;
    s.capturing = false;
    s.captured.reset();
    s.width = s.height = 0;
    s.logicalSize = false;
    s.bindings = Bindings::defaults();
    resolve();
}

}  // namespace bn
