// SPDX-License-Identifier: MIT

// Date texts of the framework's stored dates. The invariant form is "MM/dd/yyyy HH:mm:ss" (UTC);
// older files may hold dates written in the device's culture, which the boot converts once.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kesto {

using UtcTime = std::chrono::sys_seconds;

UtcTime utcNow();
std::string toInvariantText(UtcTime t);
// Month-first: "MM/dd/yyyy HH:mm:ss", also single-digit fields and an optional " AM"/" PM".
std::optional<UtcTime> parseInvariant(std::string_view text);
// The device culture's general date form: month-first for English, day-first ("dd/MM/yyyy H:mm:ss")
// for the other languages (Spanish, French, German, ...). The language is bn::Application's.
std::optional<UtcTime> parseCurrentCulture(std::string_view text);
std::optional<UtcTime> parseCulture(std::string_view text, std::string_view language);

}  // namespace kesto
