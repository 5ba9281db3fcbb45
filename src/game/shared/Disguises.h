// SPDX-License-Identifier: MIT

// The disguise sprites: a disguise is stored by name ("TransInUse", the shop's item keys) and
// drawn from the frame of that name in the disguise sheet.
#pragma once
#include <string>
#include <string_view>

namespace game {

constexpr std::string_view kDisguiseSheet = "disguises";
constexpr std::string_view kDefaultDisguise = "bienhinh_goccay";

// The sprite reference of a disguise: "disguises/<name>".
inline std::string disguiseSprite(std::string_view name) {
    std::string s(kDisguiseSheet);
    s += '/';
    s += name;
    return s;
}

}  // namespace game
