// SPDX-License-Identifier: MIT

// What to call the input that holds an action, for texts telling the player what to press: the
// first key or gamepad input the active bindings give the action ("J", "Space", "→"; "A", "RB",
// "Start"). Follows every rebinding (InputDevices::setBindings bumps the revision).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/Bindings.h"

namespace bn {

enum class InputDevice;

class InputNames {
public:
    // A key's name as printed on it: letters and digits as they are, arrows as arrows, SDL's
    // name otherwise ("Space", "Return").
    static std::string key(int scancode);
    // A pad button's glyph text ("A", "B", "X", "Y", "LB", "RB", "Start", "Back", "L3", "D-pad ↑").
    static std::string button(int button);
    // A stick or trigger direction ("Stick →", "RT").
    static std::string axis(int axis, int sign);
    // The first input of `action` in `b` on the keyboard or the pad ("" when none is bound or for
    // another device).
    static std::string forAction(const Bindings& b, std::string_view action, InputDevice device);
};

}  // namespace bn
