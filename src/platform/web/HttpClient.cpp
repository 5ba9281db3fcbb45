// SPDX-License-Identifier: MIT

// The HTTP client of the browser build: the browser's own request machinery (emscripten's fetch,
// over XMLHttpRequest) behind the desktop client's interface and rules. Calls block their thread as
// on the desktop, so they are made from a worker thread (the framework's pool); the page's main
// thread cannot wait for an answer and is refused. The browser follows same-scheme redirects
// itself (a request cannot refuse them) and refuses plain http from an https page.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/HttpClient.h"
#include "platform/HttpRules.h"

namespace platform {
namespace {

// Scheme and lower-case host of an absolute address, read as the browser reads it.
UrlParts parseUrl(std::string_view url) {
    UrlParts parts;
    const auto colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) {
        parts.error = "no scheme";
        return parts;
    }
    for (char c : url.substr(0, colon)) parts.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = url.substr(colon + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) {
            parts.error = "bad IPv6 address";
            return parts;
        }
        rest = rest.substr(0, close + 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    if (rest.empty()) {
        parts.error = "no host name";
        return parts;
    }
    for (char c : rest) {
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) {
            parts.error = "bad character in the host name";
            return parts;
        }
        parts.host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return parts;
}

// The transport failure of a finished request, or empty when an answer arrived.
std::string transportError(const emscripten_fetch_t& f, std::string_view url) {
    if (f.status == 0) return fmt::format("no answer from \"{}\" (network failure, timeout or refused by CORS)", url);
    if (f.numBytes > kMaxBodyBytes) return fmt::format("the answer is longer than {} bytes", kMaxBodyBytes);
    return {};
}

}  // namespace

void initHttp() {}

std::string checkPostAddress(std::string_view url, bool allowPlainHttpToLoopback) {
    return checkPostAddressParts(url, parseUrl(url), allowPlainHttpToLoopback);
}

HttpResponse postForm(std::string_view url, const Form& form, const HttpPostOptions& options) {
    HttpResponse r;
    if (std::string why = checkPostAddress(url, options.allowPlainHttpToLoopback); !why.empty()) {
        r.error = "refused: " + why;
        return r;
    }
    if (emscripten_is_main_browser_thread()) {
        r.error = "refused: the page's main thread cannot wait for an answer";
        return r;
    }
    const std::string address(url);
    const std::string body = encodeForm(form);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    // The browser has no separate connect timeout: the whole request gets the longer of the two.
    attr.timeoutMSecs =
        static_cast<unsigned long>(timeoutMs(std::max(options.totalTimeoutSeconds, options.connectTimeoutSeconds)));
    const char* headers[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    attr.requestHeaders = headers;
    attr.requestData = body.data();
    attr.requestDataSize = body.size();
    emscripten_fetch_t* f = emscripten_fetch(&attr, address.c_str());
    if (!f) {
        r.error = "could not start a request";
        return r;
    }
    r.status = f->status;
    r.error = transportError(*f, url);
    if (r.error.empty()) r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    emscripten_fetch_close(f);
    return r;
}

}  // namespace platform
