// SPDX-License-Identifier: MIT

#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "platform/HttpRules.h"

namespace platform {
namespace {

// Posts a form with libcurl and turns every outcome into a status, a body or an error text. The
// address is parsed by libcurl's own URL parser and judged by the shared rules before a transfer
// is set up, so a refused address causes no network traffic. The answer is collected in a
// size-limited sink that lives on the stack of the posting call, so calls on different threads
// share only the one-time library start.
UrlParts parseUrl(std::string_view url) {
    initHttp();
    UrlParts parts;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    if (!u) {
        parts.error = "out of memory";
        return parts;
    }
    const std::string text(url);
    if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK) {
        parts.error = curl_url_strerror(rc);
        return parts;
    }
    auto get = [&](CURLUPart what, std::string& out) {
        char* v = nullptr;
        if (curl_url_get(u.get(), what, &v, 0) == CURLUE_OK && v) out = v;
        // The text belongs to libcurl and has to be released with its own function, which accepts
        // null.
        curl_free(v);
    };
    get(CURLUPART_SCHEME, parts.scheme);
    get(CURLUPART_HOST, parts.host);
    // The host rules compare with lower-case names, so "LOCALHOST" must become "localhost" here.
    std::transform(parts.host.begin(), parts.host.end(), parts.host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return parts;
}

struct Sink {
    std::string body;
    bool overflow = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never exceeds the limit. With 60000 bytes held, a
    // piece of 5536 just fits in 65536 and one of 5537 ends the transfer.
    if (sink->body.size() + n > kMaxBodyBytes) {
        sink->overflow = true;
        return 0;  // ends the transfer with a write error
    }
    sink->body.append(data, n);
    return n;
}

}  // namespace

void initHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string checkPostAddress(std::string_view url, bool allowPlainHttpToLoopback) {
    return checkPostAddressParts(url, parseUrl(url), allowPlainHttpToLoopback);
}

HttpResponse postForm(std::string_view url, const Form& form, const HttpPostOptions& options) {
    HttpResponse r;
    if (std::string why = checkPostAddress(url, options.allowPlainHttpToLoopback); !why.empty()) {
        r.error = "refused: " + why;
        return r;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        r.error = "could not start a request";
        return r;
    }
    // The address has passed the check above, so "http" here means a loopback host.
    const bool plainAllowed = options.allowPlainHttpToLoopback && parseUrl(url).scheme == "http";
    const std::string address(url);
    // libcurl keeps only a pointer to the posted text, so this string, the sink and the error
    // buffer must outlive the transfer.
    const std::string body = encodeForm(form);
    Sink sink;
    char errbuf[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http,https" : "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect comes back as an ordinary answer with its 3xx status, for which statusOk() is
    // false.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (plainAllowed) curl_easy_setopt(c, CURLOPT_NOPROXY, "*");  // this machine, never through a proxy
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);                    // worker threads: no SIGALRM
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs(options.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs(options.totalTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

    const CURLcode rc = curl_easy_perform(c);
    // Read even after a failure: an answer that grew too long can have status 200 together with an
    // error, so check transportOk() as well.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    if (rc != CURLE_OK) {
        // An overflow is named first because libcurl would report it only as a write error. The
        // buffer starts zeroed, so an empty one means that libcurl left no detail.
        r.error = sink.overflow ? fmt::format("the answer is longer than {} bytes", kMaxBodyBytes)
                  : errbuf[0]   ? std::string(errbuf)
                                : std::string(curl_easy_strerror(rc));
        r.body.clear();
        return r;
    }
    r.body = std::move(sink.body);
    return r;
}

}  // namespace platform
