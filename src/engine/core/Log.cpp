#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace bn {
namespace {
std::mutex gLogMutex;
Log::Sink gSink;
bool gEnabled = true;
bool gVerbose = false;
}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(gLogMutex);
    if (gSink) {
        gSink(level, text);
        return;
    }
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                         : level == LogLevel::Debug   ? "debug: "
                                                      : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(gLogMutex);
    Sink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

void Log::setEnabled(bool on) { gEnabled = on; }
bool Log::enabled() { return gEnabled; }
void Log::setVerbose(bool on) { gVerbose = on; }
bool Log::verbose() { return gVerbose; }

LogCapture::LogCapture() {
    previous_ = Log::setSink([this](LogLevel, std::string_view t) { lines_.emplace_back(t); });
}
LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace bn
