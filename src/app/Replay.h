// SPDX-License-Identifier: MIT

// Recorded runs: a replay file holds the seed, the start scene, the frame step and every input
// event with the frame it came before, plus a world hash every kHashInterval frames.
//
// JSON lines:
//   {"replay": 1, "seed": 42, "scene": "truc1", "frameDelta": 0.016666, "clockStart": 1767225600000}
//   ("clockStart": where the run's clock started, ms since 1970; older files without it replay
//   from the stepped clock's default start)
//   {"frame": 12, "event": "press", "action": "Right"}
//   {"frame": 30, "event": "touch", "index": 0, "phase": "began", "x": 10.5, "y": 20}
//   {"frame": 31, "event": "mouse", "down": true, "x": 10.5, "y": 20}
//   {"frame": 40, "dt": 0.02}                      (a frame whose step differs from the last one)
//   {"frame": 60, "hash": "9b1c..."}               (after that many frames)
//   {"end": 600}
// Lines are flushed as they are written, so a run that dies keeps what it did up to then.
#pragma once
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace app {

inline constexpr long kHashInterval = 60;  // frames between two world hashes
// Last frame a replay may name: a week at 60 frames per second, the longest run --seconds allows.
inline constexpr long kMaxReplayFrames = 7L * 24 * 3600 * 60;

struct ReplayEvent {
    long frame = 0;
    bn::InputEvent event;
};

struct ReplayFile {
    std::uint64_t seed = 0;
    std::string scene;
    double frameDelta = 1.0 / 60.0;
    std::optional<std::int64_t> clockStartMs;
    std::vector<ReplayEvent> events;             // in frame order
    std::vector<std::pair<long, double>> steps;  // frames whose step differs from the last one
    std::vector<std::pair<long, std::uint64_t>> hashes;
    long endFrame = -1;  // -1: the recording stopped without its end line
};

// Reads a replay file; an error text ("file:line: what") or empty.
std::string readReplay(const std::string& path, ReplayFile& out);

// Writes every input event and the hashes of a run while alive.
class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Creates the file and starts observing input; an error text (naming the path) or empty.
    std::string open(const std::string& path, std::uint64_t seed, const std::string& scene, double frameDelta,
                     std::int64_t clockStartMs);
    void beforeFrame(double dt);
    void afterFrame();
    void close();
    bool isOpen() const { return out_.is_open(); }
    // An automation command that changes the run outside its input (load, set, call) was used:
    // the recording cannot replay. Said once per recording.
    void noteUnrecorded(const std::string& command);

private:
    void line(const std::string& text);
    std::ofstream out_;
    double lastDt_ = 0;
    bool warnedUnrecorded_ = false;
};

// Hands a recorded run back to the engine frame by frame.
class ReplayPlayer {
public:
    explicit ReplayPlayer(ReplayFile file, bool verify) : file_(std::move(file)), verify_(verify) {}
    // Applies this frame's events; returns the frame's step.
    double beforeFrame();
    // Compares the hash where one was recorded (when verifying); false on the first mismatch.
    bool afterFrame();
    bool finished() const;
    const std::string& mismatch() const { return mismatch_; }
    int hashesChecked() const { return checked_; }
    bool verifying() const { return verify_; }
    // After the run: why the verification failed (a mismatch, no hash compared, no end line), or empty.
    std::string verdict() const;
    const ReplayFile& file() const { return file_; }

private:
    ReplayFile file_;
    bool verify_;
    std::size_t nextEvent_ = 0, nextStep_ = 0, nextHash_ = 0;
    double dt_ = 0;
    int checked_ = 0;
    std::string mismatch_;
};

// The run's active recorder / player (set by the runner), used by every loop that ticks frames.
ReplayRecorder*& activeRecorder();
ReplayPlayer*& activePlayer();
// One frame through the active recorder / player; false when a verified replay went astray.
bool tickFrame(double dt);

}  // namespace app
