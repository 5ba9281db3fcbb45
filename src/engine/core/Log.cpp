// SPDX-License-Identifier: MIT

#include "engine/core/Log.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <system_error>
#include <vector>

namespace bn {
namespace {
// Sends each message that meets the level threshold to the log file, if one is open, and then to
// either the installed sink or standard error. One mutex guards the file handle and the sink, and
// is held for the whole write so lines from different threads do not mix.
std::mutex gLogMutex;
Log::Sink gSink;
bool gEnabled = true;
LogLevel gLevel = LogLevel::Info;
std::FILE* gFile = nullptr;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    if (level < gLevel) return;
    std::lock_guard lock(gLogMutex);
    if (gFile) {
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        // The explicit length is needed because a string_view need not end in a null byte.
        std::fprintf(gFile, "%s %s%.*s\n", stamp, prefix(level), static_cast<int>(text.size()), text.data());
        // Flushed after each line, so lines already logged survive a crash of the process.
        std::fflush(gFile);
    }
    if (gSink) {
        // Runs with the mutex held, so a sink must not log or call setSink(): the mutex is not
        // recursive.
        gSink(level, text);
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

const char* Log::prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Error: return "error: ";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Debug: return "debug: ";
    case LogLevel::Info: break;
    }
    return "";
}

void Log::setLevel(LogLevel level) { gLevel = level; }
LogLevel Log::level() { return gLevel; }

std::optional<LogLevel> Log::parseLevel(std::string_view word) {
    if (word == "error") return LogLevel::Error;
    if (word == "warn" || word == "warning") return LogLevel::Warning;
    if (word == "info") return LogLevel::Info;
    if (word == "debug") return LogLevel::Debug;
    return std::nullopt;
}

std::string Log::openFile(const std::filesystem::path& path) {
    // Must run before the lock below, as closeFile() takes the same mutex. An empty path therefore
    // just ends file logging.
    closeFile();
    if (path.empty()) return {};
    std::error_code ec;
    // The error code only keeps this from throwing; a folder that could not be made shows up as a
    // failed fopen().
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return "cannot open the log file " + path.string();
    std::lock_guard lock(gLogMutex);
    gFile = f;
    return {};
}

void Log::closeFile() {
    std::lock_guard lock(gLogMutex);
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(gLogMutex);
    Sink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

void Log::setEnabled(bool on) { gEnabled = on; }
bool Log::enabled() { return gEnabled; }
void Log::setVerbose(bool on) {
    if (on) gLevel = LogLevel::Debug;
    else if (gLevel == LogLevel::Debug) gLevel = LogLevel::Info;
}
bool Log::verbose() { return gLevel <= LogLevel::Debug; }

LogCapture::LogCapture() {
    previous_ = Log::setSink([this](LogLevel, std::string_view t) { lines_.emplace_back(t); });
}
// Puts back the sink found at construction, so nested captures must end in reverse order.
LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace bn
