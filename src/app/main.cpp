// SPDX-License-Identifier: MIT

// bamboo-ninja: the game in a window, headless runs, the automation driver and the save tools.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/BackendCommand.h"
#include "app/CommandLine.h"
#include "app/PrefsCommand.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace {

// A tool subcommand: its own --help, the shared --data-dir and log switches, and its words passed
// on to the tool (which reports its own usage errors).
struct ToolCommand {
    CLI::App* app = nullptr;
    std::string dataDir;
    std::string contentDir;
};

// CLI11 keeps references to `t.dataDir`, `t.contentDir` and `log` and fills them during the parse,
// so `t` must stay in place until then. The parent `cli` owns the subcommand that `t.app` points
// to.
void addToolCommand(CLI::App& cli, ToolCommand& t, const char* name, const char* description, const char* usage,
                    app::LogOptions& log) {
    t.app = cli.add_subcommand(name, description);
    // Words CLI11 does not know are collected instead of failing the parse; runTool() fetches them
    // with remaining().
    t.app->allow_extras();
    // Options declared here are still recognised after the tool's own words; with true, parsing
    // would stop at the first unknown word.
    t.app->prefix_command(false);
    t.app->add_option("--data-dir", t.dataDir, "data folder (saves, device id)");
    t.app->add_option("--content", t.contentDir, "content folder (settings asset of the framework)");
    app::addLogOptions(*t.app, log);
    t.app->footer(std::string(usage) + "Folders and environment variables: bamboo-ninja --help");
}

// The folder overrides come first so that the command already sees them; an empty string means the
// option was not given. Answer and errors go to separate streams, so the answer can be piped on
// its own.
int runTool(ToolCommand& t, bool prefs) {
    if (!t.dataDir.empty()) bn::Paths::setDataDir(t.dataDir);
    if (!t.contentDir.empty()) bn::Paths::setContentRoot(t.contentDir);
    std::string out, err;
    const auto words = t.app->remaining();
    int code = prefs ? app::runPrefsCommand(words, out, err) : app::runBackendCommand(words, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return code;
}

}  // namespace

// Settles the log first, then a tool subcommand, then the run mode. When several modes are asked
// for, automation wins over a screenshot, a screenshot over headless, and the window is what
// remains. Setup errors found after parsing return 2.
int main(int argc, char** argv) {
    CLI::App cli{"Bamboo Ninja: a ninja platformer. Without options it opens the game window.", "bamboo-ninja"};
    cli.set_version_flag("--version", app::versionLine());
    // Passed as a function, so the footer is built only when help is printed.
    cli.footer([] { return app::helpFooter(); });
    app::RunOptions o;
    app::LogOptions log;
    // Copied to `o.seed` only if --seed was given, so an explicit 0 still counts as a seed.
    std::uint64_t seed = 0;
    bool verbose = false;
    cli.add_flag("--headless", o.headless, "run without a window or sound");
    cli.add_flag("--verbose", verbose, "also write the developers' debug lines (--log-level debug)");
    cli.add_flag("--automation", o.automation, "read JSON-lines commands on standard input");
    cli.add_option("--scene", o.scene, "start on this scene (default: the first of the build list)");
    cli.add_option("--seconds", o.seconds, "length of a headless run in game seconds")->check(CLI::NonNegativeNumber);
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the random draws");
    cli.add_option("--data-dir", o.dataDir, "data folder (saves, device id)");
    cli.add_option("--content", o.contentDir,
                   "content folder (scenes, maps, sprites, settings); default: $BN_CONTENT_DIR, else "
                   "share/bamboo-ninja beside the executable's folder, else the content/ folder above it");
    cli.add_option("--profile", o.profile, "device profile (JSON) for the platform stand-ins");
    auto* screenshotOpt = cli.add_option("--screenshot", o.screenshot, "render offscreen and write a PNG");
    auto* framesOpt =
        cli.add_option("--frames", o.frames, "frames to render before the screenshot (or to run the window)")
            ->check(CLI::PositiveNumber);
    cli.add_option("--record", o.record, "write a replay file of the run (seed, scene, input, world hashes)");
    cli.add_option("--replay", o.replay, "play a replay file back")->check(CLI::ExistingFile);
    cli.add_flag("--verify", o.verify, "with --replay: compare the world every 60 frames, exit 3 on a mismatch");
    app::addLogOptions(cli, log);

    ToolCommand prefs, backend;
    addToolCommand(cli, prefs, "prefs", "inspect or change the saves (engine store and framework file)",
                   app::prefsUsage(), log);
    addToolCommand(cli, backend, "backend", "send one request of the backend client and print the answer",
                   app::backendUsage(), log);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version also arrive here as exceptions; exit() prints their text and
        // returns 0, and a nonzero code for real parse errors.
        return cli.exit(e);
    }
    // Must precede applyLogOptions(); it also overrides a --log-level given on the same command
    // line.
    if (verbose) log.level = "debug";
    if (auto err = app::applyLogOptions(log); !err.empty()) {
        bn::Log::error("{}", err);
        return 2;
    }
    // An App converts to true when its subcommand was used. Tools return here, before the checks
    // that concern only game runs.
    if (*prefs.app) return runTool(prefs, true);
    if (*backend.app) return runTool(backend, false);
    if (*seedOpt) o.seed = seed;
    // Without --frames, `windowFrames` keeps its own default, whatever `o.frames` holds.
    if (*framesOpt) o.windowFrames = o.frames;

    // Below, an empty path means no screenshot was asked for, so an explicit empty value would
    // otherwise fall through to another mode.
    if (*screenshotOpt && o.screenshot.empty()) {
        bn::Log::error("--screenshot needs the path of the PNG to write");
        return 2;
    }
    if (auto err = app::checkRunOptions(o); !err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 2;
    }

    if (o.automation) return app::runAutomation(o);
    if (!o.screenshot.empty()) {
        // The frontend's entry points can be unset, so each is tested before it is called.
        if (!app::frontend().runScreenshot) {
            bn::Log::error("this build cannot render screenshots");
            return 2;
        }
        return app::frontend().runScreenshot(o);
    }
    if (o.headless) return app::runHeadless(o);
    if (!app::frontend().runWindow) {
        bn::Log::error("this build has no window; use --headless");
        return 2;
    }
    return app::frontend().runWindow(o);
}
