// SPDX-License-Identifier: MIT

// Keyboard and gamepad navigation of UI widgets.
//
// A FocusScope marks a panel whose buttons can be driven without a pointer. The scope enabled
// last (and still active) is the one in charge: only the interactable Selectables below it take
// the focus, so a dialog opened over a menu keeps the focus to itself and the menu gets it back
// when the dialog closes. Without any active scope nothing changes (a level's HUD stays
// pointer-only, so the jump button of a gamepad never presses a focused HUD button).
//
// Input actions (content/input/bindings.json): "ui_up" "ui_down" "ui_left" "ui_right" move the
// focus to the nearest widget in that direction, "ui_next" (Tab) to the next one in scene order
// (wrapping), "ui_submit" (Enter, gamepad A) clicks the focused button, "ui_cancel" (Esc, gamepad
// B) runs the scope's onCancel calls. The first navigation key focuses `firstSelected` (or the
// first widget) without moving. A touch or click hides the focus until the next key.
// The newly focused object receives the named message "FocusEnter" (no receiver needed), so a
// scrolling strip can bring it into view.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace bn {

class Selectable;

class FocusScope : public Behaviour {
    BN_COMPONENT(FocusScope, Behaviour)
public:
    Ref<GameObject> firstSelected;           // focused first (default: the first widget below)
    std::vector<std::string> onCancelCalls;  // field "onCancel": what the back key does here

    void onEnable() override;
    void onDisable() override;
    std::uint64_t enabledSequence() const { return sequence_; }

    // The scope in charge (nullptr when none).
    static FocusScope* top();
    // Interactable widgets below this scope, in scene order.
    void collect(std::vector<Selectable*>& out) const;

private:
    std::uint64_t sequence_ = 0;
};

// The navigation pass, run by the UI system each frame after the touch routing.
class FocusNavigator {
public:
    enum class Move : int { None, Up, Down, Left, Right, Next };
    static void step(bool touchBegan);
    static Selectable* focused();
    // Moves the focus as a key would (tests, automation).
    static void move(Move m);
    static void submit();
    static void cancel();
    static void clear();
};

}  // namespace bn
