// SPDX-License-Identifier: MIT

#include "engine/core/InputCheck.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>

namespace bn {
using nlohmann::json;

namespace {

// Turns outside text and JSON values into checked results. Text passes a depth scan before the
// JSON library parses it, and library failures come back as a position and message rather than an
// exception. The numeric readers build on one another, the optional-member readers share one
// lookup, and the UTF-8 check and the quoting of text share one sequence decoder.
void locate(std::string_view text, std::size_t offset, JsonError& e) {
    e.line = 1;
    e.column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++e.line;
            e.column = 1;
        } else {
            ++e.column;
        }
    }
}

// Finds the first bracket that opens a level beyond maxDepth, outside strings. Returns its offset or npos.
std::size_t tooDeepAt(std::string_view text, int maxDepth) {
    // Bracket kinds are not matched here; a mismatch is left to the parser. With maxDepth 2, the
    // text "[[[" returns offset 2.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character too, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Depth stops at 0, so stray closing brackets cannot earn extra nesting for what
            // follows them.
            --depth;
        }
    }
    return std::string_view::npos;
}

// The library's text without its prefix, position and the echo of the bytes last read.
std::string cleanMessage(const char* what) {
    std::string_view w(what);
    if (auto close = w.find("] "); close != std::string_view::npos && w.front() == '[') w.remove_prefix(close + 2);
    // Cuts through the first ": ", which drops the library's own position; JsonError::text() adds
    // the one from locate().
    if (w.rfind("parse error", 0) == 0)
        if (auto colon = w.find(": "); colon != std::string_view::npos) w.remove_prefix(colon + 2);
    if (auto last = w.find("; last read"); last != std::string_view::npos) w = w.substr(0, last);
    std::string out;
    for (char c : w) out += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) ? '?' : c;
    return out;
}

}  // namespace

std::string JsonError::text() const { return fmt::format("line {}, column {}: {}", line, column, message); }

JsonError parseJson(std::string_view text, json& out, int maxDepth) {
    JsonError e;
    if (auto at = tooDeepAt(text, maxDepth); at != std::string_view::npos) {
        locate(text, at, e);
        e.message = fmt::format("nested deeper than {} levels", maxDepth);
        return e;
    }
    try {
        out = json::parse(text);
    } catch (const json::parse_error& pe) {
        // The library counts bytes from 1, so byte 5 is offset 4, which locate() reports as column
        // 5 on a first line. A byte of 0 stays at offset 0 instead of wrapping.
        locate(text, pe.byte > 0 ? pe.byte - 1 : 0, e);
        e.message = cleanMessage(pe.what());
    } catch (const json::exception& ex) {
        locate(text, 0, e);
        e.message = cleanMessage(ex.what());
    }
    // A failed parse leaves null in `out`. The depth refusal returns earlier and does not touch
    // `out`.
    if (e) out = json();
    return e;
}

namespace {
// Length of the UTF-8 sequence at the start of `s`, or 0 when it is not one.
std::size_t utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Reads the first byte without a size test, so `s` must not be empty; both callers loop only
    // while bytes remain.
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // Lead bytes 0xc0 and 0xc1 are left out because they could only start overlong two-byte forms,
    // so the later overlong test needs only lengths 3 and 4.
    if (c >= 0xc2 && c <= 0xdf) n = 2, cp = c & 0x1fu;
    else if (c >= 0xe0 && c <= 0xef) n = 3, cp = c & 0x0fu;
    else if (c >= 0xf0 && c <= 0xf4) n = 4, cp = c & 0x07u;
    else return 0;
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xc0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac.
        cp = (cp << 6) | (b(i) & 0x3fu);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return 0;
    return n;
}
}  // namespace

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8Length(text.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    std::size_t i = 0;
    // The limit is tested before a sequence is added whole, so the kept text can pass maxBytes by
    // up to three bytes but never ends inside a character.
    while (i < text.size() && out.size() < maxBytes) {
        const std::size_t n = utf8Length(text.substr(i));
        if (n == 0 || static_cast<unsigned char>(text[i]) < 0x20 || text[i] == 0x7f) {
            out += '?';
            // Skips a single byte, so a valid character right after a bad one is still kept.
            i += 1;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    if (i < text.size()) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

std::string numberText(double v) { return fmt::format("{}", v); }

std::string checkRange(double v, double lo, double hi) {
    // Infinite bounds still refuse an infinite `v`, because finiteness is tested separately.
    if (std::isfinite(v) && v >= lo && v <= hi) return {};
    return fmt::format("must be a number from {} to {}, got {}", numberText(lo), numberText(hi), numberText(v));
}

bool jsonToFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Tested as a double before the cast, since converting a value outside the float range is
    // undefined. 1e39 is refused here, and `out` keeps its old value.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool jsonToFieldFloat(const json& v, float& out) {
    // Reads into a local first, so a value that is a valid float but too large for a field leaves
    // `out` unchanged.
    float f = 0;
    if (!jsonToFloat(v, f) || std::fabs(f) > kMaxFieldMagnitude) return false;
    out = f;
    return true;
}

bool jsonToInt32(const json& v, std::int32_t& out) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (v.is_number_unsigned()) {
        // Compared as unsigned: read as a signed 64-bit value, a huge number could turn negative
        // and slip under the upper limit.
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return false;
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return false;
    } else {
        // Floating-point numbers are refused even when whole, such as 3.0.
        return false;
    }
    out = static_cast<std::int32_t>(v.get<std::int64_t>());
    return true;
}

namespace {
// The member `key` of `obj`, or nullptr when `obj` is not an object or lacks it.
const json* member(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
}  // namespace

bool optionalFloat(const json& obj, const char* key, float fallback, float& out) {
    // A member holding JSON null counts as present, so it is refused instead of taking the
    // fallback.
    const json* v = member(obj, key);
    if (!v) {
        out = fallback;
        return true;
    }
    return jsonToFloat(*v, out);
}

bool optionalBool(const json& obj, const char* key, bool fallback, bool& out) {
    const json* v = member(obj, key);
    if (v && !v->is_boolean()) return false;
    out = v ? v->get<bool>() : fallback;
    return true;
}

bool optionalString(const json& obj, const char* key, const std::string& fallback, std::string& out) {
    const json* v = member(obj, key);
    if (v && !v->is_string()) return false;
    out = v ? v->get<std::string>() : fallback;
    return true;
}

}  // namespace bn
