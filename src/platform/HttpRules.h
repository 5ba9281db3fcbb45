// SPDX-License-Identifier: MIT

// The rules both HTTP clients (desktop libcurl, browser fetch) apply before a request: which
// addresses may be posted to and how a timeout in seconds becomes milliseconds. Each client reads
// the address its own way; the decision on what was read is made here, once.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Scheme and lower-case host of an address, or why it could not be read.
struct UrlParts {
    std::string scheme, host;
    std::string error;
};

// Only literal loopback addresses and "localhost" (which is never sent to a resolver): a name
// such as "127.0.0.1.example.com" is somebody else's machine.
bool isLoopbackHost(const std::string& host);

// Empty when `url`, read as `parts`, may be posted to; otherwise why not (names the address).
std::string checkPostAddressParts(std::string_view url, const UrlParts& parts, bool allowPlainHttpToLoopback);

// A timeout in milliseconds, at least 1 (both transports read 0 as "no timeout") and at most an
// hour; non-finite or non-positive seconds give the minimum.
long timeoutMs(double seconds);

}  // namespace platform
