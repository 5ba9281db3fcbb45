// SPDX-License-Identifier: MIT

// Which physical keys, gamepad buttons and stick directions hold which named action.
// File format (content/input/bindings.json):
//   {
//     "keyboard": { "jump": ["Space", "Up", "W"], ... },        // SDL scancode names (key positions)
//     "gamepad":  { "jump": ["a"], "left": ["dpleft", "leftx-"], ... }
//   }
// Gamepad entries are SDL game-controller button names ("a", "start", "rightshoulder", ...) or an
// axis name with a direction ("leftx-", "lefty+", "righttrigger+"; a trigger without a sign means +).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bn {

struct Bindings {
    struct Key {
        int scancode = 0;  // SDL_Scancode
        std::string action;
    };
    struct Button {
        int button = 0;  // SDL_GameControllerButton
        std::string action;
    };
    struct Axis {
        int axis = 0;  // SDL_GameControllerAxis
        int sign = 1;  // +1 or -1: the stick direction that holds the action
        std::string action;
    };
    std::vector<Key> keys;
    std::vector<Button> buttons;
    std::vector<Axis> axes;
    // The actions a parsed document names per section (also those given an empty list).
    std::vector<std::string> keyboardActions;
    std::vector<std::string> gamepadActions;

    // One input: a key (scancode), a pad button, or a stick/trigger direction (sign != 0).
    struct Bound {
        bool pad = false;
        int code = 0;
        int sign = 0;
        bool operator==(const Bound&) const = default;
    };
    // The action's first input on the keyboard (pad = false) or the pad.
    std::optional<Bound> first(std::string_view action, bool pad) const;
    // Every action the input holds, in binding order.
    std::vector<std::string> actionsOf(const Bound& in) const;
    // The action takes `to` in place of `from` (at the front when `from` is none or not its own).
    void replace(std::string_view action, const std::optional<Bound>& from, const Bound& to);
    // The action lets go of `in`.
    void remove(std::string_view action, const Bound& in);
    // A document in the file format holding the keyboard and pad inputs of `actions`.
    std::string toJson(const std::vector<std::string>& actions) const;

    // The shipped defaults (the same as content/input/bindings.json).
    static Bindings defaults();
    // Parses a bindings document. `fileName` only labels errors: on failure returns nothing and
    // sets `error` to "<file>: <section>.<action>: <problem>".
    static std::optional<Bindings> parse(std::string_view text, std::string_view fileName, std::string& error);
    // Reads a file; a missing or bad file logs the error and gives the defaults.
    static Bindings loadOrDefaults(const std::string& path);
    // `top` over `base`: every action `top` names in a section takes `top`'s inputs of that
    // section (an empty list unbinds it); the other actions keep `base`'s.
    static Bindings overlay(const Bindings& base, const Bindings& top);
    // The player's own file over `base`. A missing file changes nothing; a bad one logs the same
    // error as the shipped file and keeps `base`.
    static Bindings withPlayerFile(Bindings base, const std::string& path);
};

}  // namespace bn
