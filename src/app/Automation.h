// SPDX-License-Identifier: MIT

// The automation driver: JSON lines in, one JSON answer line per command out.
#pragma once
#include <deque>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Runner.h"

namespace app {

class AutomationDriver {
public:
    explicit AutomationDriver(double frameDelta = 1.0 / 60.0);
    ~AutomationDriver();
    AutomationDriver(const AutomationDriver&) = delete;
    AutomationDriver& operator=(const AutomationDriver&) = delete;

    // One command line in, one answer line out (no newline).
    std::string handleLine(const std::string& line);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return code_; }

private:
    nlohmann::json dispatch(const nlohmann::json& cmd);
    double frameDelta_;
    bool quit_ = false;
    int code_ = 0;
    std::deque<std::string> log_;
};

}  // namespace app
