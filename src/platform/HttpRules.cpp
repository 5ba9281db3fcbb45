// SPDX-License-Identifier: MIT

#include "platform/HttpRules.h"

#include "platform/HttpClient.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace platform {
namespace {

// Decides which addresses may be posted to, bounds the timeouts and encodes form fields. It works
// on an already parsed address and sends nothing itself.
constexpr long kMinimumTimeoutMs = 1;            // 0 would mean "no timeout"
constexpr double kMaximumTimeoutSeconds = 3600;  // an hour

// The characters a form value keeps as they are; every other byte becomes %XX (upper-case hex).
bool unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string escape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        // The loop works on bytes, not characters: a space becomes "%20" and a UTF-8 "é" becomes
        // "%C3%A9".
        if (unreserved(c)) out += static_cast<char>(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

}  // namespace

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

std::string checkPostAddressParts(std::string_view url, const UrlParts& parts, bool allowPlainHttpToLoopback) {
    if (!parts.error.empty()) return fmt::format("\"{}\" is not a valid address ({})", url, parts.error);
    if (parts.scheme == "https") return {};
    if (parts.scheme == "http") {
        // Tested before the setting, so plain http to another host is refused even when the
        // setting allows plain http.
        if (!isLoopbackHost(parts.host))
            return fmt::format("\"{}\" is plain http: only https addresses are allowed", url);
        if (!allowPlainHttpToLoopback)
            return fmt::format("\"{}\" is plain http: plain http to this machine is not allowed by the settings", url);
        return {};
    }
    return fmt::format("\"{}\" is not an https address", url);
}

long timeoutMs(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return kMinimumTimeoutMs;
    // 0.0004 s rounds to 0 ms and is raised to 1; 7200 s is cut to 3600 s, giving 3600000.
    return std::max(kMinimumTimeoutMs,
                    static_cast<long>(std::lround(std::min(seconds, kMaximumTimeoutSeconds) * 1000.0)));
}

std::string encodeForm(const Form& form) {
    std::string text;
    for (const auto& [name, value] : form) {
        // Each pair adds at least "=", so the text is empty only before the first one.
        if (!text.empty()) text += '&';
        text += escape(name);
        text += '=';
        text += escape(value);
    }
    return text;
}

}  // namespace platform
