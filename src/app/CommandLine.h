// SPDX-License-Identifier: MIT

// Pieces of the executable's command line shared by the game run and the subcommands: the log
// switches, the version line and the help footer naming folders and environment variables.
#pragma once
#include <string>

namespace CLI {
class App;
}

namespace app {

struct LogOptions {
    std::string level = "info";  // error, warn, info, debug
    bool toFile = false;         // also append to <state folder>/bamboo-ninja.log
};

// Adds --log-level and --log-file to `cli`.
void addLogOptions(CLI::App& cli, LogOptions& o);
// Sets the threshold and opens the log file; returns an error text or empty.
std::string applyLogOptions(const LogOptions& o);
std::string logFilePath();

std::string versionLine();  // "bamboo-ninja 0.1.0"
// The folders the game reads and writes and the environment variables it looks at.
std::string helpFooter();

}  // namespace app
