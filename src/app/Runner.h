// SPDX-License-Identifier: MIT

// How the executable runs: options from the command line, the headless loop, the window loop,
// the automation driver.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
    bool headless = false;
    bool automation = false;
    std::string scene;    // empty: the first scene of the build list
    double seconds = 10;  // headless run length (without automation)
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string contentDir;  // empty: BN_CONTENT_DIR, else the content/ folder found near the executable
    std::string profile;
    std::string screenshot;  // write a PNG after `frames` offscreen frames
    int frames = 1;
    int windowFrames = 0;  // the window closes itself after this many frames (0: when closed)
    double frameDelta = 1.0 / 60.0;
    std::string record;   // write a replay file of the run
    std::string replay;   // play a replay file back (its seed, scene and steps)
    bool verify = false;  // with replay: compare the world hashes, exit 3 on a mismatch
};

// Sets up recording or playback for a run (a replay's seed, scene and step replace the options').
// Returns an error text or empty. endReplaySession() closes the recording.
std::string beginReplaySession(RunOptions& o);
void endReplaySession();
// Exit code of a run that played a replay: 3 when verification failed, else `code`.
int replayExitCode(int code);
// Longest headless run and longest offscreen render accepted from the command line.
inline constexpr double kMaxRunSeconds = 7 * 24 * 3600.0;
inline constexpr int kMaxScreenshotFrames = 60 * 60 * 10;
// Why the options cannot be run (a number that is not finite or out of range), or empty.
std::string checkRunOptions(const RunOptions& o);

// Prepares the engine: data folder, profile, seed, build list. Returns an error text or empty.
std::string prepareEngine(const RunOptions& o);
// Loads the first scene (options or build list). False after logging why.
bool loadStartScene(const RunOptions& o);
// Application-quit callbacks, then the engine's teardown.
void shutdownEngine();
// The window or page gains or loses the player's attention: held keys are let go, sound holds
// while away (as a phone's game does on an interruption), scripts hear focus and pause.
void setApplicationFocus(bool focused);

int runHeadless(const RunOptions& o);
int runAutomation(const RunOptions& o);

// Filled in by the frontend layer when it can open a window / render offscreen.
struct Frontend {
    std::function<int(const RunOptions&)> runWindow;
    std::function<int(const RunOptions&)> runScreenshot;
    // Writes the current frame as a PNG; returns an error text or empty.
    std::function<std::string(const std::string& path)> screenshot;
};
Frontend& frontend();

}  // namespace app
