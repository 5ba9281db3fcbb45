// SPDX-License-Identifier: MIT

// Form posts over HTTPS with libcurl: the HTTP client the framework's backend client runs on.
//
// Every call blocks its thread until the answer, a transport failure or a timeout; callers run it
// off the main thread. Certificates and host names are always verified, redirects are not followed,
// and plain http is refused unless the caller allows it and the host is this machine (tests).
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One form field; fields are sent in the order given.
using FormField = std::pair<std::string, std::string>;
using Form = std::vector<FormField>;

struct HttpPostOptions {
    double connectTimeoutSeconds = 10;  // until the connection (and TLS handshake) is up
    double totalTimeoutSeconds = 30;    // for the whole request, answer included
    bool allowPlainHttpToLoopback = false;
};

struct HttpResponse {
    long status = 0;    // HTTP status; 0 when no answer arrived
    std::string body;   // the answer's body (at most kMaxBodyBytes)
    std::string error;  // transport failure or refusal; empty when an answer arrived
    bool transportOk() const { return error.empty(); }
    bool statusOk() const { return status >= 200 && status < 300; }
};

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;  // longer answers are a failure

// Starts the HTTP and TLS libraries. Call it on the main thread before the first request (later
// calls do nothing): their exit handlers must be registered before the worker threads that post
// start, so that they run after those threads have ended. postForm calls it too.
void initHttp();

// Empty when `url` may be posted to; otherwise why not (names the address).
std::string checkPostAddress(std::string_view url, bool allowPlainHttpToLoopback);

// application/x-www-form-urlencoded text of the form: names and values percent-encoded as UTF-8
// bytes, "name=value" pairs joined by "&".
std::string encodeForm(const Form& form);

// Posts the form to `url`. Never throws.
HttpResponse postForm(std::string_view url, const Form& form, const HttpPostOptions& options);

}  // namespace platform
