// SPDX-License-Identifier: MIT

// Checks at the door for every value that comes from outside (automation lines, the command line,
// content files, saves): JSON of bounded nesting with line and column in its errors, finite numbers
// within a range, integers that fit 32 bits. Each reader takes a byte buffer, so a fuzzer can call
// it directly.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace bn {

// Deepest nesting of arrays and objects any file or line may have. Our deepest content (a scene
// with nested children and component lists) stays far below it.
inline constexpr int kMaxJsonDepth = 64;

// Where a parse failed and why. An empty message means the parse succeeded.
struct JsonError {
    std::size_t line = 0;    // 1-based
    std::size_t column = 0;  // 1-based, in bytes
    std::string message;     // never quotes bytes of the input
    explicit operator bool() const { return !message.empty(); }
    // "line L, column C: message"
    std::string text() const;
};

// Parses one JSON document. A nesting deeper than maxDepth is refused before any value is built
// (deep values would overflow the stack when copied, printed or freed).
JsonError parseJson(std::string_view text, nlohmann::json& out, int maxDepth = kMaxJsonDepth);

// Most bytes of an outside text (a key, a name) that an error message repeats.
inline constexpr std::size_t kMaxEchoBytes = 80;

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isUtf8(std::string_view text);

// `text` as an error message may quote it: control bytes and bytes that are not UTF-8 become '?',
// and past maxBytes it is cut ("abc... (10485760 bytes)").
std::string printable(std::string_view text, std::size_t maxBytes = kMaxEchoBytes);

// Readable text of a number: "1e+39", "nan", "0.25".
std::string numberText(double v);

// Empty when v is finite and within [lo, hi], else why not ("must be between 0 and 100, got 1e+39").
std::string checkRange(double v, double lo, double hi);

// A JSON number as a float field can hold it: finite and within the float range.
bool jsonToFloat(const nlohmann::json& v, float& out);
// Largest magnitude a content file or an automation command may give a position, a rotation
// (degrees), a scale or a physics field (sizes, masses, velocities): far beyond any level (a few
// hundred metres wide), small enough that the physics world keeps its precision and its sums stay
// finite. Other float fields (times, counters) take the whole float range.
inline constexpr double kMaxFieldMagnitude = 1e6;
// jsonToFloat() within [-kMaxFieldMagnitude, kMaxFieldMagnitude].
bool jsonToFieldFloat(const nlohmann::json& v, float& out);
// A JSON integer that fits 32 bits (larger ones would wrap).
bool jsonToInt32(const nlohmann::json& v, std::int32_t& out);

// An optional member of a JSON object read into `out`: `fallback` when the member (or the object) is
// absent; false when it is there with the wrong kind (a float also outside the float range), so the
// reader can name it instead of throwing.
bool optionalFloat(const nlohmann::json& obj, const char* key, float fallback, float& out);
bool optionalBool(const nlohmann::json& obj, const char* key, bool fallback, bool& out);
bool optionalString(const nlohmann::json& obj, const char* key, const std::string& fallback, std::string& out);

}  // namespace bn
