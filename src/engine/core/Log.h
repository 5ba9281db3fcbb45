// SPDX-License-Identifier: MIT

// Engine log: one line per message on standard error (and an optional log file), with a level
// threshold and a capture hook for tests.
#pragma once
#include <fmt/format.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bn {

// Debug lines are for developers: written only when the threshold is Debug.
enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view text);
    // Replaces the output (nullptr restores standard error). Returns the previous sink.
    static Sink setSink(Sink sink);
    // Application services' "log output" switch: it silences development texts (info) only;
    // warnings and errors are always written.
    static void setEnabled(bool on);
    static bool enabled();
    // The command line's --verbose switch (--log-level debug): on lowers the threshold to Debug,
    // off raises a Debug threshold back to Info.
    static void setVerbose(bool on);
    static bool verbose();

    // Lines below the threshold are dropped (default: Info).
    static void setLevel(LogLevel level);
    static LogLevel level();
    // "error", "warn", "info", "debug" (the --log-level words); nothing for other words.
    static std::optional<LogLevel> parseLevel(std::string_view word);
    static const char* prefix(LogLevel level);  // "error: ", "warning: ", "debug: " or ""
    // Appends every written line to this file too (empty path: no file). Returns an error text or
    // empty; the folder is created.
    static std::string openFile(const std::filesystem::path& path);
    static void closeFile();

    template <typename... A>
    static void debug(fmt::format_string<A...> f, A&&... a) {
        if (enabled() && level() <= LogLevel::Debug) write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }

    template <typename... A>
    static void info(fmt::format_string<A...> f, A&&... a) {
        if (enabled()) write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void warn(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void error(fmt::format_string<A...> f, A&&... a) {
        write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
};

// Collects log lines while alive; used by tests to assert on what was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view needle) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

}  // namespace bn
