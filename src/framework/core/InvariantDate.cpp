// SPDX-License-Identifier: MIT

#include "framework/core/InvariantDate.h"

#include <cctype>
#include <cstdio>
#include <vector>
#include "engine/core/Clock.h"

#include "engine/core/Application.h"

namespace kesto {
namespace {

// Reads "a/b/c h:m:s[ AM|PM]" into six numbers; nullopt on anything else.
struct Parts {
    // a and b stay in text order; the caller decides which one is the month.
    int a = 0, b = 0, year = 0, h = 0, m = 0, s = 0;
    int ampm = 0;  // 0 none, 1 AM, 2 PM
};

std::optional<Parts> split(std::string_view t) {
    Parts p;
    std::size_t i = 0;
    // Reads one to maxDigits digits at i and advances past them; false when there is none. The
    // limit of four digits keeps out from overflowing, and a longer field fails at the separator
    // that must follow.
    auto number = [&](int maxDigits, int& out) {
        std::size_t start = i;
        out = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) &&
               i - start < static_cast<std::size_t>(maxDigits))
            out = out * 10 + (t[i++] - '0');
        return i > start;
    };
    auto expect = [&](char c) {
        if (i < t.size() && t[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    while (i < t.size() && t[i] == ' ') ++i;
    if (!number(2, p.a) || !expect('/') || !number(2, p.b) || !expect('/') || !number(4, p.year)) return std::nullopt;
    if (!expect(' ')) return std::nullopt;
    if (!number(2, p.h) || !expect(':') || !number(2, p.m) || !expect(':') || !number(2, p.s)) return std::nullopt;
    // Text ending after the seconds is complete and leaves ampm at 0. Anything more must be one
    // space and an exact marker, so trailing characters reject the whole text.
    if (i < t.size()) {
        if (!expect(' ')) return std::nullopt;
        std::string_view rest = t.substr(i);
        if (rest == "AM" || rest == "am" || rest == "a. m.") p.ampm = 1;
        else if (rest == "PM" || rest == "pm" || rest == "p. m.") p.ampm = 2;
        else return std::nullopt;
    }
    return p;
}

std::optional<UtcTime> build(int year, int month, int day, int h, int m, int s, int ampm) {
    // Converts to a 24-hour clock: 12 AM becomes 0, 12 PM stays 12 and 9 PM becomes 21. Hours 0
    // and 13 are refused when a marker is present.
    if (ampm) {
        if (h < 1 || h > 12) return std::nullopt;
        if (ampm == 1 && h == 12) h = 0;
        if (ampm == 2 && h != 12) h += 12;
    }
    if (h > 23 || m > 59 || s > 59 || year < 1) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
    // Rejects dates the calendar lacks, such as month 13 or 02/29/2023, while 02/29/2024 passes.
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd} + std::chrono::hours{h} + std::chrono::minutes{m} + std::chrono::seconds{s};
}

}  // namespace

UtcTime utcNow() { return std::chrono::floor<std::chrono::seconds>(bn::Clock::now()); }

std::string toInvariantText(UtcTime t) {
    // floor rounds towards the past, so the time of day left over is not negative even before
    // 1970.
    auto days = std::chrono::floor<std::chrono::days>(t);
    std::chrono::year_month_day ymd{days};
    std::chrono::hh_mm_ss hms{t - days};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return buf;
}

std::optional<UtcTime> parseInvariant(std::string_view text) {
    auto p = split(text);
    if (!p) return std::nullopt;
    // The first field is the month: "3/7/2024 9:05:00 PM" gives 7 March 21:05:00, which
    // toInvariantText() writes as "03/07/2024 21:05:00".
    return build(p->year, p->a, p->b, p->h, p->m, p->s, p->ampm);
}

std::optional<UtcTime> parseCulture(std::string_view text, std::string_view language) {
    // An empty language counts as English.
    if (language == "English" || language.empty()) return parseInvariant(text);
    auto p = split(text);
    if (!p || p->ampm) return std::nullopt;
    // Fields swapped for day-first: "03/07/2024 10:00:00" is 3 July here but 7 March in
    // parseInvariant().
    return build(p->year, p->b, p->a, p->h, p->m, p->s, 0);
}

std::optional<UtcTime> parseCurrentCulture(std::string_view text) {
    return parseCulture(text, bn::Application::systemLanguage());
}

}  // namespace kesto
