// SPDX-License-Identifier: MIT

#include "engine/input/InputNames.h"

#include <SDL2/SDL.h>

#include "engine/input/Input.h"

namespace bn {

// Turns the inputs that bindings hold into short texts for prompts. forAction scans the bindings
// of the asked device and passes its first match to key, button or axis, which are stateless
// lookups on SDL codes. A code without a name gives "?", while an action without a binding gives
// an empty string, so a caller can tell the two cases apart.
std::string InputNames::key(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_LEFT: return "←";
    case SDL_SCANCODE_RIGHT: return "→";
    case SDL_SCANCODE_UP: return "↑";
    case SDL_SCANCODE_DOWN: return "↓";
    case SDL_SCANCODE_ESCAPE: return "Esc";
    case SDL_SCANCODE_RETURN: return "Enter";
    default: break;
    }
    // Keeps a number that is no scancode, such as a negative one, away from the enum cast and the
    // SDL lookup.
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return "?";
    const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    // SDL answers an empty string for a scancode it has no name for, so the first character is
    // tested as well as the pointer.
    return n && *n ? n : "?";
}

std::string InputNames::button(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Home";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "L3";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "R3";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "D-pad ↑";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "D-pad ↓";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "D-pad ←";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "D-pad →";
    default: return "?";
    }
}

std::string InputNames::axis(int a, int sign) {
    // A sign of 0 counts as positive. SDL's stick Y axes grow downwards, so a negative Y is the up
    // arrow; triggers ignore the sign.
    const bool neg = sign < 0;
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return neg ? "Stick ←" : "Stick →";
    case SDL_CONTROLLER_AXIS_LEFTY: return neg ? "Stick ↑" : "Stick ↓";
    case SDL_CONTROLLER_AXIS_RIGHTX: return neg ? "R-stick ←" : "R-stick →";
    case SDL_CONTROLLER_AXIS_RIGHTY: return neg ? "R-stick ↑" : "R-stick ↓";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LT";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RT";
    default: return "?";
    }
}

std::string InputNames::forAction(const Bindings& b, std::string_view action, InputDevice device) {
    if (device == InputDevice::Keyboard) {
        for (const auto& k : b.keys)
            if (k.action == action) return key(k.scancode);
    } else if (device == InputDevice::Gamepad) {
        // Buttons before stick directions: a button reads better in a prompt.
        for (const auto& k : b.buttons)
            if (k.action == action) return button(k.button);
        // Reached only when no button holds the action: one bound to both A and the left stick
        // shows "A".
        for (const auto& k : b.axes)
            if (k.action == action) return axis(k.axis, k.sign);
    }
    return {};
}

}  // namespace bn
