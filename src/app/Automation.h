// SPDX-License-Identifier: MIT

// The automation driver: JSON lines in, one JSON answer line per command out.
#pragma once
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/Runner.h"

namespace app {

// Turns text commands into calls on member functions and hands each result back as text.
// handleLine is the one way in for a command. The handlers share one signature, JSON command in
// and JSON answer out, so a single table can hold them by name. State that outlasts a command
// lives in the driver: the frame step, the quit flag with its exit code, and a queue of log
// strings. Copying is deleted, so that state stays with one object.
class AutomationDriver {
public:
    explicit AutomationDriver(double frameDelta = 1.0 / 60.0);
    ~AutomationDriver();
    AutomationDriver(const AutomationDriver&) = delete;
    AutomationDriver& operator=(const AutomationDriver&) = delete;

    // One command line in, one answer line out (no newline).
    std::string handleLine(const std::string& line);
    // The owner has to poll this between lines; reading it ends nothing by itself.
    bool quitRequested() const { return quit_; }
    int exitCode() const { return code_; }
    // The command names, in the order of the handler table.
    static std::vector<std::string_view> commandNames();

private:
    nlohmann::json dispatch(const nlohmann::json& cmd);
    struct Command {
        // A bare pointer, so the text must live as long as the table, as a string literal does.
        const char* name;
        nlohmann::json (AutomationDriver::*handler)(const nlohmann::json& cmd);
    };
    static const Command kCommands[];
    nlohmann::json cmdLoad(const nlohmann::json& cmd);
    nlohmann::json cmdStep(const nlohmann::json& cmd);
    nlohmann::json cmdTimescale(const nlohmann::json& cmd);
    nlohmann::json cmdObjects(const nlohmann::json& cmd);
    nlohmann::json cmdFind(const nlohmann::json& cmd);
    nlohmann::json cmdGet(const nlohmann::json& cmd);
    nlohmann::json cmdSet(const nlohmann::json& cmd);
    nlohmann::json cmdCall(const nlohmann::json& cmd);
    nlohmann::json cmdPress(const nlohmann::json& cmd);
    nlohmann::json cmdRelease(const nlohmann::json& cmd);
    nlohmann::json cmdTouch(const nlohmann::json& cmd);
    nlohmann::json cmdPrefsGet(const nlohmann::json& cmd);
    nlohmann::json cmdPrefsSet(const nlohmann::json& cmd);
    nlohmann::json cmdPrefsSave(const nlohmann::json& cmd);
    nlohmann::json cmdKestoGet(const nlohmann::json& cmd);
    nlohmann::json cmdKestoSet(const nlohmann::json& cmd);
    nlohmann::json cmdKestoFlush(const nlohmann::json& cmd);
    nlohmann::json cmdLog(const nlohmann::json& cmd);
    nlohmann::json cmdScreenshot(const nlohmann::json& cmd);
    nlohmann::json cmdQuit(const nlohmann::json& cmd);
    // The extra bool keeps this from matching Command::handler, so it cannot be a table entry
    // itself and needs a one-argument handler in front of it.
    nlohmann::json cmdGetSet(const nlohmann::json& cmd, bool write);
    nlohmann::json cmdPressRelease(const nlohmann::json& cmd, bool press);
    double frameDelta_;
    bool quit_ = false;
    int code_ = 0;
    std::deque<std::string> log_;
};

}  // namespace app
