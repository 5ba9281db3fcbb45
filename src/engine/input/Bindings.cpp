// SPDX-License-Identifier: MIT

#include "engine/input/Bindings.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace bn {
namespace {

// Maps keys, gamepad buttons and stick directions to named actions, and reads, merges, edits and
// writes those maps. A file goes through parse, which yields a full set of bindings or one error
// that names the file, section and action. The shipped file stands alone through loadOrDefaults;
// the player's file is laid over it by withPlayerFile and overlay. The order of entries matters
// throughout, because first() reports an action's earliest input, and replace() and toJson() keep
// to that order.
std::string where(std::string_view file, std::string_view section, std::string_view action) {
    std::string s(file);
    s += ": ";
    s += printable(section);  // names from the file are cut: a player's file may hold anything
    if (!action.empty()) {
        s += '.';
        s += printable(action);
    }
    return s;
}

// "leftx-", "lefty+", "righttrigger" (+ implied). False when the name is no axis.
bool parseAxis(const std::string& name, int& axis, int& sign) {
    // "leftx-" is split into "leftx" and -1, while "righttrigger" has no suffix and keeps the sign
    // 1. `axis` is set only on success.
    std::string base = name;
    sign = 1;
    if (!base.empty() && (base.back() == '+' || base.back() == '-')) {
        sign = base.back() == '-' ? -1 : 1;
        base.pop_back();
    }
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(base.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID) return false;
    axis = static_cast<int>(a);
    return true;
}

}  // namespace

// The built-in set, used when the shipped file cannot be read. One input may serve several
// actions: Up is both "jump" and "ui_up", Escape both "pause" and "ui_cancel". An action's first
// entry here is the one first() reports.
Bindings Bindings::defaults() {
    Bindings b;
    auto key = [&](SDL_Scancode s, const char* a) { b.keys.push_back({static_cast<int>(s), a}); };
    auto btn = [&](SDL_GameControllerButton s, const char* a) { b.buttons.push_back({static_cast<int>(s), a}); };
    key(SDL_SCANCODE_LEFT, "left");
    key(SDL_SCANCODE_A, "left");
    key(SDL_SCANCODE_RIGHT, "right");
    key(SDL_SCANCODE_D, "right");
    key(SDL_SCANCODE_SPACE, "jump");
    key(SDL_SCANCODE_UP, "jump");
    key(SDL_SCANCODE_W, "jump");
    key(SDL_SCANCODE_J, "shuriken");
    key(SDL_SCANCODE_X, "shuriken");
    key(SDL_SCANCODE_K, "dash");
    key(SDL_SCANCODE_C, "dash");
    key(SDL_SCANCODE_L, "transform");
    key(SDL_SCANCODE_V, "transform");
    key(SDL_SCANCODE_H, "check");
    key(SDL_SCANCODE_B, "check");
    key(SDL_SCANCODE_ESCAPE, "pause");
    // Menu navigation (engine/ui/Focus.h).
    key(SDL_SCANCODE_UP, "ui_up");
    key(SDL_SCANCODE_DOWN, "ui_down");
    key(SDL_SCANCODE_LEFT, "ui_left");
    key(SDL_SCANCODE_RIGHT, "ui_right");
    key(SDL_SCANCODE_TAB, "ui_next");
    key(SDL_SCANCODE_RETURN, "ui_submit");
    key(SDL_SCANCODE_KP_ENTER, "ui_submit");
    key(SDL_SCANCODE_ESCAPE, "ui_cancel");
    btn(SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left");
    btn(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right");
    btn(SDL_CONTROLLER_BUTTON_A, "jump");
    btn(SDL_CONTROLLER_BUTTON_X, "shuriken");
    btn(SDL_CONTROLLER_BUTTON_B, "dash");
    btn(SDL_CONTROLLER_BUTTON_Y, "transform");
    btn(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "check");
    btn(SDL_CONTROLLER_BUTTON_START, "pause");
    btn(SDL_CONTROLLER_BUTTON_DPAD_UP, "ui_up");
    btn(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "ui_down");
    btn(SDL_CONTROLLER_BUTTON_DPAD_LEFT, "ui_left");
    btn(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "ui_right");
    btn(SDL_CONTROLLER_BUTTON_A, "ui_submit");
    btn(SDL_CONTROLLER_BUTTON_B, "ui_cancel");
    // Each stick axis is bound twice, once per direction. SDL's vertical axis grows downwards, so
    // up is -1.
    b.axes.push_back({SDL_CONTROLLER_AXIS_LEFTX, -1, "left"});
    b.axes.push_back({SDL_CONTROLLER_AXIS_LEFTX, 1, "right"});
    b.axes.push_back({SDL_CONTROLLER_AXIS_LEFTX, -1, "ui_left"});
    b.axes.push_back({SDL_CONTROLLER_AXIS_LEFTX, 1, "ui_right"});
    b.axes.push_back({SDL_CONTROLLER_AXIS_LEFTY, -1, "ui_up"});
    b.axes.push_back({SDL_CONTROLLER_AXIS_LEFTY, 1, "ui_down"});
    return b;
}

// All or nothing: the first problem sets `error` and returns nullopt, so a caller never gets half
// a file. A section that is left out is no error and adds no entries.
std::optional<Bindings> Bindings::parse(std::string_view text, std::string_view file, std::string& error) {
    nlohmann::json doc;
    if (auto e = parseJson(text, doc)) {
        error = std::string(file) + ": not valid JSON: " + e.text();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = std::string(file) + ": not a JSON object";
        return std::nullopt;
    }
    Bindings out;
    for (const auto& [section, body] : doc.items()) {
        const bool keyboard = section == "keyboard";
        if (!keyboard && section != "gamepad") {
            error = where(file, section, "") + ": unknown section (expected \"keyboard\" or \"gamepad\")";
            return std::nullopt;
        }
        if (!body.is_object()) {
            error = where(file, section, "") + ": expected an object of action -> list of inputs";
            return std::nullopt;
        }
        for (const auto& [action, list] : body.items()) {
            const std::string at = where(file, section, action);
            // A misspelt action is rejected here instead of becoming a binding that nothing reads.
            if (!Input::isAction(action)) {
                error = at + ": unknown action";
                return std::nullopt;
            }
            (keyboard ? out.keyboardActions : out.gamepadActions).push_back(action);
            // The action has been noted as named before its list is looked at. An empty list
            // therefore still counts in overlay: {"keyboard": {"dash": []}} takes all keys away
            // from "dash".
            if (!list.is_array()) {
                error = at + ": expected a list of names";
                return std::nullopt;
            }
            for (const auto& item : list) {
                if (!item.is_string()) {
                    error = at + ": entries must be names (strings)";
                    return std::nullopt;
                }
                const std::string name = item.get<std::string>();
                if (keyboard) {
                    // Keys go by SDL's scancode names, the same ones toJson writes.
                    SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
                    if (sc == SDL_SCANCODE_UNKNOWN) {
                        error = at + ": unknown key \"" + printable(name) + "\"";
                        return std::nullopt;
                    }
                    out.keys.push_back({static_cast<int>(sc), action});
                    continue;
                }
                // Gamepad names are tried as buttons first, then as axes with an optional sign.
                // Only a name that is neither is an error.
                SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
                int axis = 0, sign = 1;
                if (b != SDL_CONTROLLER_BUTTON_INVALID) {
                    out.buttons.push_back({static_cast<int>(b), action});
                } else if (parseAxis(name, axis, sign)) {
                    out.axes.push_back({axis, sign, action});
                } else {
                    error = at + ": unknown gamepad button or axis \"" + printable(name) + "\"";
                    return std::nullopt;
                }
            }
        }
    }
    return out;
}

namespace {
bool names(const std::vector<std::string>& actions, const std::string& a) {
    return std::find(actions.begin(), actions.end(), a) != actions.end();
}
// base's entries whose action `top` does not name, then top's own.
template <typename T>
std::vector<T> merged(const std::vector<T>& base, const std::vector<T>& top, const std::vector<std::string>& named) {
    std::vector<T> out;
    // Whole actions are replaced, not single inputs. If base has Space and Up for "jump" and the
    // top file lists only F, "jump" ends up with F alone.
    for (const auto& e : base)
        if (!names(named, e.action)) out.push_back(e);
    out.insert(out.end(), top.begin(), top.end());
    return out;
}
}  // namespace

// Keyboard and gamepad are judged apart: a top file that names "jump" under "gamepad" replaces its
// buttons and its axes, while base's keys for it stay. The result's own lists of named actions are
// left empty, so it is meant as a base for further use; given as `top` it would only add entries.
Bindings Bindings::overlay(const Bindings& base, const Bindings& top) {
    Bindings out;
    out.keys = merged(base.keys, top.keys, top.keyboardActions);
    out.buttons = merged(base.buttons, top.buttons, top.gamepadActions);
    out.axes = merged(base.axes, top.axes, top.gamepadActions);
    return out;
}

// For the pad, buttons come before axes whatever the order in the file. A sign of 0 in the result
// marks a button or key, while -1 or 1 marks an axis direction.
std::optional<Bindings::Bound> Bindings::first(std::string_view action, bool pad) const {
    if (!pad) {
        for (const auto& k : keys)
            if (k.action == action) return Bound{false, k.scancode, 0};
        return std::nullopt;
    }
    for (const auto& b : buttons)
        if (b.action == action) return Bound{true, b.button, 0};
    for (const auto& a : axes)
        if (a.action == action) return Bound{true, a.axis, a.sign};
    return std::nullopt;
}

// The reverse lookup, for finding which actions share an input. The sign picks the list, so button
// 0 and axis 0 are not confused, and the two directions of a stick count as different inputs.
std::vector<std::string> Bindings::actionsOf(const Bound& in) const {
    std::vector<std::string> out;
    if (!in.pad) {
        for (const auto& k : keys)
            if (k.scancode == in.code) out.push_back(k.action);
    } else if (in.sign == 0) {
        for (const auto& b : buttons)
            if (b.button == in.code) out.push_back(b.action);
    } else {
        for (const auto& a : axes)
            if (a.axis == in.code && a.sign == in.sign) out.push_back(a.action);
    }
    return out;
}

void Bindings::replace(std::string_view action, const std::optional<Bound>& from, const Bound& to) {
    const std::string a(action);
    // Take `from` out of the action's inputs (its place is where `to` goes), then drop any copy of
    // `to` the action already had, so an input is listed once.
    std::size_t at = 0;
    // With keys Space, Up, W for "jump", replacing Up by W goes: Up is found at 1 and erased, W is
    // inserted at 1 to give Space, W, W, and the loop drops the copy at 2. The result is Space, W.
    if (!to.pad) {
        auto& list = keys;
        auto it = std::find_if(list.begin(), list.end(), [&](const Key& k) {
            return from && !from->pad && k.action == a && k.scancode == from->code;
        });
        // Without a matching `from`, the new key goes ahead of the action's first key, or to the
        // end of the list when the action has none. Nothing is erased in that case.
        if (it == list.end()) it = std::find_if(list.begin(), list.end(), [&](const Key& k) { return k.action == a; });
        at = static_cast<std::size_t>(it - list.begin());
        if (it != list.end() && from && !from->pad && it->scancode == from->code) list.erase(it);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), Key{to.code, a});
        // Walks from the back so that an erase does not move entries still to be checked. Copies
        // behind `at` leave it valid; once a copy before it goes, the new entry has already been
        // passed.
        for (std::size_t i = list.size(); i-- > 0;)
            if (i != at && list[i].action == a && list[i].scancode == to.code)
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    // The pad: buttons and stick directions are separate lists.
    if (from && from->pad) {
        if (from->sign == 0)
            std::erase_if(buttons, [&](const Button& b) { return b.action == a && b.button == from->code; });
        else
            std::erase_if(axes,
                          [&](const Axis& x) { return x.action == a && x.axis == from->code && x.sign == from->sign; });
    }
    // Any copy of the new button goes first, since erasing would invalidate the position found
    // next. The button then lands ahead of the action's other buttons, so first() reports it; with
    // none left it goes to the end.
    if (to.sign == 0) {
        std::erase_if(buttons, [&](const Button& b) { return b.action == a && b.button == to.code; });
        auto it = std::find_if(buttons.begin(), buttons.end(), [&](const Button& b) { return b.action == a; });
        buttons.insert(it, Button{to.code, a});
    } else {
        std::erase_if(axes, [&](const Axis& x) { return x.action == a && x.axis == to.code && x.sign == to.sign; });
        // The same for a stick direction, though first() reports it only while the action has no
        // button.
        auto it = std::find_if(axes.begin(), axes.end(), [&](const Axis& x) { return x.action == a; });
        axes.insert(it, Axis{to.code, to.sign, a});
    }
}

// Only this action loses the input; others bound to it keep theirs. An input that is not bound is
// ignored.
void Bindings::remove(std::string_view action, const Bound& in) {
    if (!in.pad) std::erase_if(keys, [&](const Key& k) { return k.action == action && k.scancode == in.code; });
    else if (in.sign == 0)
        std::erase_if(buttons, [&](const Button& b) { return b.action == action && b.button == in.code; });
    else
        std::erase_if(axes,
                      [&](const Axis& x) { return x.action == action && x.axis == in.code && x.sign == in.sign; });
}

// Every action in `actions` is written for both devices, with an empty list where nothing is
// bound. Reading the file back as a player's file therefore replaces these actions fully, removed
// inputs included. The ordered JSON type keeps the actions in the order given.
std::string Bindings::toJson(const std::vector<std::string>& actions) const {
    nlohmann::ordered_json doc;
    doc["keyboard"] = nlohmann::ordered_json::object();
    doc["gamepad"] = nlohmann::ordered_json::object();
    for (const auto& a : actions) {
        auto& kb = doc["keyboard"][a] = nlohmann::ordered_json::array();
        for (const auto& k : keys)
            if (k.action == a) kb.push_back(SDL_GetScancodeName(static_cast<SDL_Scancode>(k.scancode)));
        auto& gp = doc["gamepad"][a] = nlohmann::ordered_json::array();
        for (const auto& b : buttons)
            if (b.action == a)
                gp.push_back(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b.button)));
        for (const auto& x : axes)
            if (x.action == a) {
                const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(x.axis));
                // The sign is always written out, and parseAxis reads it back. The "?" stands in
                // for a null name, from which a std::string must not be built.
                gp.push_back(std::string(n ? n : "?") + (x.sign < 0 ? "-" : "+"));
            }
    }
    return doc.dump(2) + "\n";
}

Bindings Bindings::withPlayerFile(Bindings base, const std::string& path) {
    std::string text;
    if (auto read = readFile(path, text, kMaxSaveBytes); !read) {
        // Having no player file is normal and stays silent; other read faults are logged. Either
        // way the shipped bindings stay in force, and so they do when the text fails to parse.
        if (read.fault != ReadFault::Missing) Log::error("input bindings: {}; using the shipped bindings", read.error);
        return base;
    }
    std::string error;
    auto top = parse(text, path, error);
    if (!top) {
        Log::error("input bindings: {}; using the shipped bindings", error);
        return base;
    }
    Log::info("input bindings: {} applied", path);
    // Only the actions the player's file names change; the rest come from `base`.
    return overlay(base, *top);
}

Bindings Bindings::loadOrDefaults(const std::string& path) {
    std::string text;
    if (auto read = readFile(path, text); !read) {
        Log::warn("input bindings: {}; using the default bindings", read.error);
        return defaults();
    }
    std::string error;
    // The file replaces the defaults and is not laid over them, so an action it leaves out has no
    // input at all.
    if (auto b = parse(text, path, error)) return std::move(*b);
    Log::error("input bindings: {}; using the default bindings", error);
    return defaults();
}

}  // namespace bn
