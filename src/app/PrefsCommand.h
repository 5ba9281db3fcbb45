// SPDX-License-Identifier: MIT

// `bamboo-ninja prefs dump|get|set`: reads and writes the saves in the data folder.
#pragma once
#include <string>
#include <vector>

namespace app {

// The usage lines (also the subcommand's help footer).
const char* prefsUsage();

// args: the words after "prefs" (options already removed). Output goes to out/err; returns the
// process exit code.
int runPrefsCommand(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace app
