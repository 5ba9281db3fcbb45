// bamboo-ninja: the game in a window, headless runs, the automation driver and the save tools.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/BackendCommand.h"
#include "app/PrefsCommand.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

int main(int argc, char** argv) {
    // The save tools and the backend client take their own words; only --data-dir and --content are shared.
    if (argc >= 2 && (std::string(argv[1]) == "prefs" || std::string(argv[1]) == "backend")) {
        std::vector<std::string> words;
        for (int i = 2; i < argc; ++i) {
            std::string a = argv[i];
            if (a == "--data-dir" && i + 1 < argc) bn::Paths::setDataDir(argv[++i]);
            else if (a.rfind("--data-dir=", 0) == 0) bn::Paths::setDataDir(a.substr(11));
            else if (a == "--content" && i + 1 < argc) bn::Paths::setContentRoot(argv[++i]);
            else if (a.rfind("--content=", 0) == 0) bn::Paths::setContentRoot(a.substr(10));
            else words.push_back(a);
        }
        std::string out, err;
        int code = std::string(argv[1]) == "prefs" ? app::runPrefsCommand(words, out, err)
                                                   : app::runBackendCommand(words, out, err);
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return code;
    }

    CLI::App cli{"Bamboo Ninja"};
    app::RunOptions o;
    std::uint64_t seed = 0;
    bool verbose = false;
    cli.add_flag("--headless", o.headless, "run without a window or sound");
    cli.add_flag("--verbose", verbose, "also write the developers' debug lines");
    cli.add_flag("--automation", o.automation, "read JSON-lines commands on standard input");
    cli.add_option("--scene", o.scene, "start on this scene (default: the first of the build list)");
    cli.add_option("--seconds", o.seconds, "length of a headless run in game seconds")->check(CLI::NonNegativeNumber);
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the random draws");
    cli.add_option("--data-dir", o.dataDir, "data folder (saves, device id)");
    cli.add_option("--content", o.contentDir,
                   "content folder (scenes, maps, sprites, settings); default: $BN_CONTENT_DIR, else the content/ "
                   "folder next to the executable");
    cli.add_option("--profile", o.profile, "device profile (JSON) for the platform stand-ins");
    auto* screenshotOpt = cli.add_option("--screenshot", o.screenshot, "render offscreen and write a PNG");
    auto* framesOpt = cli.add_option("--frames", o.frames, "frames to render before the screenshot (or to run the window)")
                          ->check(CLI::PositiveNumber);
    cli.add_option("--record", o.record, "write a replay file of the run (seed, scene, input, world hashes)");
    cli.add_option("--replay", o.replay, "play a replay file back")->check(CLI::ExistingFile);
    cli.add_flag("--verify", o.verify, "with --replay: compare the world every 60 frames, exit 3 on a mismatch");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*seedOpt) o.seed = seed;
    bn::Log::setVerbose(verbose);
    if (*framesOpt) o.windowFrames = o.frames;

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
