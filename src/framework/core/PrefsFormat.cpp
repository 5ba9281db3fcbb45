// SPDX-License-Identifier: MIT

#include "framework/core/PrefsFormat.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include "engine/core/Clock.h"

#include "engine/core/Log.h"

namespace kesto {
namespace {
// Turns a preference table into one line of text and back, and that text into encrypted Base64 and
// back. On the way out, serialize takes each value's text and type name, escapes them and joins
// them, and encrypt takes the result with a key from buildKey. On the way in, decrypt must succeed
// before deserialize splits the text, unescapes the fields and has parseValue rebuild each value.
// The date helpers serve both the text form and DateTime's packed form. Nothing is kept between
// calls: results depend on the arguments alone, except for utcNow, which reads the clock.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01: 719162 days * 86400 s * 10,000,000.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// Keeps the low 62 bits. kMaxTicks is below 2^62, so a valid tick count never reaches the two kind
// bits.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day falls at the end of a year and month lengths need
    // no leap case.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, which keeps yoe
    // within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March = 0, and (153 * month + 2) / 5 is the number of days before that
    // month: April is 1 and gives 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era 4 and doe
    // 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
// Inverse of daysFromCivil. It uses the same March-based years and 400-year eras of 146097 days,
// so the constants of the two must change together.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era: doe 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the previous March-based year, so they move on to the
    // next civil year.
    y += m <= 2;
}

// The result points into the caller's buffer and must not outlive it.
std::string_view trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts the text only if the whole of it is one number that fits I: "12x", "" and, for 32 bits,
// "2147483648" all give nullopt.
template <typename I>
std::optional<I> parseInteger(std::string_view s) {
    s = trim(s);
    // from_chars does not take a leading plus sign, so it is dropped here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    I v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Counterpart of floatingText, whose words for NaN and the infinities are matched before the
// numeric parse. A number outside F's range gives nullopt, not infinity.
template <typename F>
std::optional<F> parseFloating(std::string_view s) {
    s = trim(s);
    if (s == "NaN" || s == "nan") return std::numeric_limits<F>::quiet_NaN();
    if (s == "Infinity" || s == "inf" || s == "\xE2\x88\x9E") return std::numeric_limits<F>::infinity();
    if (s == "-Infinity" || s == "-inf" || s == "-\xE2\x88\x9E") return -std::numeric_limits<F>::infinity();
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    F v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// F must be the stored type: the float 0.1 is written as "0.1", but widened to double first it
// would become "0.10000000149011612".
template <typename F>
std::string floatingText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
    (void)ec;
    return std::string(buf, p);
}

// Setting bit 0x20 folds ASCII case, so the "True" and "False" that valueText writes match. Other
// spellings such as "1" give nullopt.
std::optional<bool> parseBool(std::string_view s) {
    s = trim(s);
    auto eq = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
        return true;
    };
    if (eq(s, "true")) return true;
    if (eq(s, "false")) return false;
    return std::nullopt;
}

// Round-trip date text: "yyyy-MM-ddTHH:mm:ss.fffffff" with "Z" for UTC dates.
std::string dateText(const DateTime& d) {
    std::int64_t days = d.ticks / (86400 * kTicksPerSecond);
    std::int64_t rest = d.ticks % (86400 * kTicksPerSecond);
    std::int64_t y;
    unsigned m, dd;
    // The ticks count from 0001-01-01 but civilFromDays counts from 1970-01-01, so the (negative)
    // day number of year 1 is added.
    civilFromDays(days + daysFromCivil(1, 1, 1), y, m, dd);
    const long long secs = rest / kTicksPerSecond, frac = rest % kTicksPerSecond;
    char buf[48];
    // Seven fraction digits are exactly one tick: 15,000,000 ticks give
    // "0001-01-01T00:00:01.5000000".
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld%s", static_cast<long long>(y), m, dd,
                  secs / 3600, secs / 60 % 60, secs % 60, frac, d.kind == DateTime::Kind::Utc ? "Z" : "");
    return buf;
}

// Reads the round-trip form above and the invariant form "MM/dd/yyyy HH:mm:ss".
std::optional<DateTime> parseDate(std::string_view s) {
    s = trim(s);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, n = 0;
    std::int64_t frac = 0;
    DateTime out;
    // sscanf needs a terminated string, which a string_view does not promise.
    std::string str(s);
    const char* c = str.c_str();
    // %n stores how many characters were read and is not counted in the result, so six means that
    // all the numbers were found.
    if (std::sscanf(c, "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &n) == 6) {
        const char* p = c + n;
        if (*p == '.') {
            int digits = 0;
            // Scales the fraction to ticks: ".5" becomes 5 and is then padded to 5,000,000. Digits
            // after the seventh are skipped, not rounded.
            for (++p; *p >= '0' && *p <= '9'; ++p, ++digits)
                if (digits < 7) frac = frac * 10 + (*p - '0');
            for (; digits < 7; ++digits) frac *= 10;
        }
        if (*p == 'Z') {
            out.kind = DateTime::Kind::Utc;
            ++p;
        }
        // Anything left over, such as a "+02:00" offset, rejects the text instead of being
        // silently dropped.
        if (*p != '\0') return std::nullopt;
    } else if (std::sscanf(c, "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &sec, &n) == 6 && c[n] == '\0') {
    } else {
        return std::nullopt;
    }
    // The lower bounds are needed because %2d also reads a sign, as in "-5". A year of at least 1
    // keeps the ticks from going negative.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59 || h < 0 || mi < 0 ||
        sec < 0)
        return std::nullopt;
    std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - daysFromCivil(1, 1, 1);
    out.ticks = (days * 86400 + h * 3600 + mi * 60 + sec) * kTicksPerSecond + frac;
    return out;
}

// Gives the DES call the untyped context signature that nettle's CBC functions expect of a block
// cipher.
void desEncryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void desDecryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// Splits on sep; keepEmpty false drops empty pieces.
std::vector<std::string_view> split(std::string_view text, std::string_view sep, bool keepEmpty) {
    // sep must not be empty, or start would never advance. Empty text gives one empty piece with
    // keepEmpty and none without it. The pieces point into text.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (keepEmpty || !piece.empty()) out.push_back(piece);
        if (at == std::string_view::npos) break;
        start = at + sep.size();
    }
    return out;
}
}  // namespace

// One tick with kind Utc packs to 2^62 + 1. Kind Local sets the top bit, so its packed value is
// negative.
std::int64_t DateTime::toBinary() const {
    std::uint64_t packed = (static_cast<std::uint64_t>(ticks) & kTicksMask) | (static_cast<std::uint64_t>(kind) << 62);
    return static_cast<std::int64_t>(packed);
}
DateTime DateTime::fromBinary(std::int64_t packed) {
    const auto u = static_cast<std::uint64_t>(packed);
    DateTime d;
    d.ticks = static_cast<std::int64_t>(u & kTicksMask);
    unsigned k = static_cast<unsigned>(u >> 62);
    // Both patterns with the top bit set read as Local, though toBinary writes only 2 for it.
    d.kind = k == 1 ? Kind::Utc : k == 2 || k == 3 ? Kind::Local : Kind::Unspecified;
    // 62 bits can hold more than the last tick of year 9999. The clamp keeps the year that
    // dateText prints to four digits.
    if (d.ticks > kMaxTicks) d.ticks = kMaxTicks;
    return d;
}
DateTime DateTime::fromUnixSeconds(std::int64_t seconds, Kind kind) {
    return DateTime{kUnixEpochTicks + seconds * kTicksPerSecond, kind};
}
// The division drops the fraction towards zero, so half a second before 1970 gives 0. The kind
// plays no part.
std::int64_t DateTime::toUnixSeconds() const { return (ticks - kUnixEpochTicks) / kTicksPerSecond; }
DateTime DateTime::utcNow() {
    auto now = bn::Clock::now().time_since_epoch();
    auto t = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(now).count();
    return DateTime{kUnixEpochTicks + t, Kind::Utc};
}

namespace prefs {

// With a backslash before every ';' and ':', neither separator can occur inside a field: "a ; b"
// becomes "a \; b", which no longer contains " ; ".
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ':') out += '\\';
        out += c;
    }
    return out;
}

// Undoes escape. A backslash before any other character, or at the very end, stays as it is, so
// hand-written text such as "C\temp" survives.
std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == ';' || text[i + 1] == ':'))
            ++i;
        out += text[i];
    }
    return out;
}

// These names are the tags that parseValue compares, so both lists must change together. For an
// unsupported value the view points into v and must not outlive it.
std::string_view typeName(const PrefsValue& v) {
    struct V {
        std::string_view operator()(const std::string&) const { return "System.String"; }
        std::string_view operator()(std::int32_t) const { return "System.Int32"; }
        std::string_view operator()(bool) const { return "System.Boolean"; }
        std::string_view operator()(float) const { return "System.Single"; }
        std::string_view operator()(std::int64_t) const { return "System.Int64"; }
        std::string_view operator()(const Decimal&) const { return "System.Decimal"; }
        std::string_view operator()(const DateTime&) const { return "System.DateTime"; }
        std::string_view operator()(const UnsupportedValue& u) const { return u.typeName; }
    };
    return std::visit(V{}, v);
}

// Each text must be readable by the matching branch of parseValue, or the entry is reported as a
// fault on the next load.
std::string valueText(const PrefsValue& v) {
    struct V {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(float f) const { return floatingText(f); }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(const Decimal& d) const { return floatingText(d.value); }
        std::string operator()(const DateTime& d) const { return dateText(d); }
        std::string operator()(const UnsupportedValue& u) const { return u.text; }
    };
    return std::visit(V{}, v);
}

std::optional<PrefsValue> parseValue(std::string_view type, std::string_view text, bool* unsupported) {
    if (unsupported) *unsupported = false;
    // Lifts an optional of one alternative to an optional of the variant. The exact type is kept,
    // so an Int32 stays distinct from an Int64.
    auto wrap = [](auto opt) -> std::optional<PrefsValue> {
        if (!opt) return std::nullopt;
        return PrefsValue(*opt);
    };
    // Strings are taken without trimming because their outer spaces are data. The other known
    // types trim before parsing.
    if (type == "System.String") return PrefsValue(std::string(text));
    if (type == "System.Int32") return wrap(parseInteger<std::int32_t>(text));
    if (type == "System.Boolean") return wrap(parseBool(text));
    if (type == "System.Single") return wrap(parseFloating<float>(text));
    if (type == "System.Int64") return wrap(parseInteger<std::int64_t>(text));
    if (type == "System.Decimal") {
        auto d = parseFloating<double>(text);
        if (!d) return std::nullopt;
        return PrefsValue(Decimal{*d});
    }
    if (type == "System.DateTime") return wrap(parseDate(text));
    // An unknown type counts as a success with the flag set. Returning nullopt would make
    // deserialize drop the entry and lose it at the next write.
    if (unsupported) *unsupported = true;
    return PrefsValue(UnsupportedValue{std::string(text), std::string(type)});
}

// The map is ordered by key, so equal tables give identical text. A key "a" holding the integer 5
// gives "a : 5 : System.Int32", and an empty table gives an empty string.
std::string serialize(const PrefsTable& table) {
    std::string out;
    bool first = true;
    for (const auto& [key, value] : table) {
        if (!first) out += kEntrySeparator;
        first = false;
        out += escape(key);
        out += kFieldSeparator;
        out += escape(valueText(value));
        out += kFieldSeparator;
        // Type names never hold separators, but one kept from an unknown writer may: escaped, it
        // reads back as it was instead of breaking the entries around it.
        out += escape(typeName(value));
    }
    return out;
}

// Adds to table without clearing it first. A bad entry is noted in the result and skipped, so the
// entries after it are still read.
std::string deserialize(std::string_view text, PrefsTable& table) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::string fault;
    auto addFault = [&](std::string what) { fault += (fault.empty() ? "" : "; ") + what; };
    std::size_t index = 0;
    for (std::string_view piece : split(text, kEntrySeparator, false)) {
        ++index;
        // Empty fields are kept because an empty string value is legal. Dropping it would leave
        // two fields and turn a good entry into a fault.
        auto fields = split(piece, kFieldSeparator, true);
        if (fields.size() < 3) {
            addFault("entry " + std::to_string(index) + " has " + std::to_string(fields.size()) +
                     " fields instead of 3");
            continue;
        }
        // Extra fields only cause a warning: the first three are used and the rest ignored.
        if (fields.size() >= 4)
            bn::Log::warn("PlayerPrefs::Deserialize() parameterContent has {} elements", fields.size());
        // Unescaping has to wait until after the split, or an escaped separator inside a value
        // would cut the entry apart.
        std::string key = unescape(fields[0]);
        bool unsupported = false;
        // Type names hold no spaces: one with a line break around it (a file's last line ending, a hand
        // edit) is read as the bare name, so what is written back never depends on where the entry stood.
        const std::string type(trim(unescape(fields[2])));
        auto value = parseValue(type, unescape(fields[1]), &unsupported);
        if (unsupported) bn::Log::warn("Unsupported type: {}", type);
        if (!value) {
            addFault("entry \"" + key + "\" has a value that is not a " + type);
            continue;
        }
        // On a duplicate key the later entry wins, also over one that was in the table before the
        // call.
        table.insert_or_assign(std::move(key), std::move(*value));
    }
    return fault;
}

// Each part fills exactly four of the eight bytes, whatever its length. Files already written
// depend on this mapping, so changing it makes them unreadable.
DesKey buildKey(std::string_view prefix, std::string_view stamp) {
    DesKey key{};
    std::size_t n = 0;
    auto put = [&](std::string_view text) {
        std::size_t chars = 0;
        for (std::size_t i = 0; i < text.size() && chars < 4; ++chars) {
            auto c = static_cast<unsigned char>(text[i]);
            // Takes the UTF-8 length from the lead byte, so a multi-byte character becomes a
            // single '?'. A stamp of "é1" gives "?100".
            std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
            key[n++] = c < 0x80 ? c : static_cast<std::uint8_t>('?');
            i += len;
        }
        for (; chars < 4; ++chars) key[n++] = '0';  // a short stamp is padded so the key stays the same
    };
    put(prefix);
    put(stamp);
    return key;
}

std::string encrypt(const DesKey& key, std::string_view plain) {
    des_ctx ctx;
    des_set_key(&ctx, key.data());  // a weak key is still a usable key schedule
    // The pad is 1 to 8 bytes, each holding the pad length: 5 bytes of text get three 3s, and 8
    // bytes get a whole block of 8s. There is thus always a pad for decrypt to remove.
    const std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    std::vector<std::uint8_t> buf(plain.begin(), plain.end());
    buf.insert(buf.end(), pad, static_cast<std::uint8_t>(pad));
    // cbc_encrypt overwrites the IV as it goes, so it works on a copy and leaves key alone.
    std::uint8_t iv[DES_BLOCK_SIZE];
    std::copy(key.begin(), key.end(), iv);
    cbc_encrypt(&ctx, desEncryptBlocks, DES_BLOCK_SIZE, iv, buf.size(), buf.data(), buf.data());
    std::string out(BASE64_ENCODE_RAW_LENGTH(buf.size()), '\0');
    base64_encode_raw(out.data(), buf.size(), buf.data());
    return out;
}

// plain is written only on success and error only on failure, so the caller must look at the
// result before using either.
bool decrypt(const DesKey& key, std::string_view base64, std::string& plain, std::string& error) {
    base64_decode_ctx b64;
    base64_decode_init(&b64);
    // The extra byte keeps the buffer non-empty even for empty input.
    std::vector<std::uint8_t> buf(BASE64_DECODE_LENGTH(base64.size()) + 1);
    std::size_t len = buf.size();
    // The update step rejects invalid characters, and the final step rejects text that stops in
    // the middle of a group.
    if (!base64_decode_update(&b64, &len, buf.data(), base64.size(), base64.data()) || !base64_decode_final(&b64)) {
        error = "the text is not valid Base64";
        return false;
    }
    // Must come before decryption: CBC needs whole blocks, and the pad is read from buf[len - 1],
    // which does not exist when len is 0.
    if (len == 0 || len % DES_BLOCK_SIZE != 0) {
        error = "the data length " + std::to_string(len) + " is not a whole number of cipher blocks";
        return false;
    }
    des_ctx ctx;
    des_set_key(&ctx, key.data());
    std::uint8_t iv[DES_BLOCK_SIZE];
    std::copy(key.begin(), key.end(), iv);
    cbc_decrypt(&ctx, desDecryptBlocks, DES_BLOCK_SIZE, iv, len, buf.data(), buf.data());
    const std::uint8_t pad = buf[len - 1];
    bool ok = pad >= 1 && pad <= DES_BLOCK_SIZE;
    // Every pad byte must hold the pad length. len is at least 8 here and pad at most 8, so the
    // index stays within the buffer. A wrong key usually shows up at this point.
    for (std::size_t i = 0; ok && i < pad; ++i) ok = buf[len - 1 - i] == pad;
    if (!ok) {
        error = "padding is invalid and cannot be removed";
        return false;
    }
    // When the pad fills the only block, the result is an empty string, which is what encrypting
    // empty text leads back to.
    plain.assign(reinterpret_cast<const char*>(buf.data()), len - pad);
    return true;
}

}  // namespace prefs
}  // namespace kesto
