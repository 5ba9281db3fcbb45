// SPDX-License-Identifier: MIT

// Reading and writing registered fields as JSON values (scene files, prefab overrides and the
// automation driver share this).
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Registry.h"

namespace bn {

class GameObject;

// Resolves an object path from a scene or prefab file; nullptr when nothing has that path.
using PathResolver = std::function<GameObject*(const std::string& path)>;

// Sets `field` of `c` from `value`. Returns an empty string, or what was wrong with the value.
std::string setField(Component& c, const FieldInfo& field, const nlohmann::json& value, const PathResolver& resolve);
// The field's current value; references as object paths (null when unset).
nlohmann::json getField(Component& c, const FieldInfo& field);

}  // namespace bn
