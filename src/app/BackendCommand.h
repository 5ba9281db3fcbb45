// SPDX-License-Identifier: MIT

// `bamboo-ninja backend add-game|add-player|add-score|delete-player [--server URL] [--field k=v ...]`:
// sends one request of the backend client and prints the server's answer.
#pragma once
#include <string>
#include <vector>

namespace app {

// The usage lines (also the subcommand's help footer).
const char* backendUsage();

// args: the words after "backend" (--data-dir already removed). The answer goes to out, failures
// to err; returns the process exit code (0 answered, 1 failed, 2 usage).
int runBackendCommand(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace app
