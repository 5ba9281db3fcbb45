// SPDX-License-Identifier: MIT

#include "app/Replay.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/InputCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldHash.h"

namespace app {
using nlohmann::json;

namespace {
// Records a run as JSON lines and plays it back, optionally checking that the world develops the
// same way. The recorder writes a header, then input events, changed frame steps and periodic
// world hashes, and last an end line. readReplay turns such a file into a ReplayFile, whose lists
// the player walks with one cursor each. tickFrame ties both to the engine: steps and input are
// handled before the tick, hashes after it. Everything is keyed by Time::frameCount, so recording
// and playback must read it at the same points of a frame.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};

std::string hex(std::uint64_t h) {
    // Sixteen digits and the terminating zero. The padding gives hashes a fixed width: 255 becomes
    // 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Writes the keys that parseEvent reads, so a change to one needs the same change in the other.
json eventJson(long frame, const bn::InputEvent& e) {
    using K = bn::InputEvent::Kind;
    json j{{"frame", frame}};
    switch (e.kind) {
    case K::Press:
    case K::Release:
        j["event"] = e.kind == K::Press ? "press" : "release";
        j["action"] = e.action;
        break;
    case K::Touch:
        j["event"] = "touch";
        j["index"] = e.index;
        // The phase number indexes kPhaseNames, and parseEvent casts the index back, so the names
        // must stand in the order of bn::TouchPhase.
        j["phase"] = kPhaseNames[static_cast<int>(e.phase)];
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        break;
    case K::Mouse:
        j["event"] = "mouse";
        j["down"] = e.down;
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        break;
    }
    return j;
}

// Throws json exceptions or std::runtime_error on a malformed line.
bn::InputEvent parseEvent(const json& j) {
    using K = bn::InputEvent::Kind;
    bn::InputEvent e;
    const std::string kind = j.at("event").get<std::string>();
    if (kind == "press" || kind == "release") {
        e.kind = kind == "press" ? K::Press : K::Release;
        e.action = j.at("action").get<std::string>();
        return e;
    }
    // Tested before the coordinates are read, so an unknown event is reported as such and not as a
    // missing "x".
    if (kind != "touch" && kind != "mouse") throw std::runtime_error("unknown event \"" + kind + "\"");
    float x = 0, y = 0;
    if (!bn::jsonToFloat(j.at("x"), x) || !bn::jsonToFloat(j.at("y"), y))
        throw std::runtime_error("\"x\" and \"y\" must be finite numbers within the float range");
    e.position = {x, y};
    if (kind == "mouse") {
        e.kind = K::Mouse;
        e.down = j.at("down").get<bool>();
        return e;
    }
    e.kind = K::Touch;
    if (!bn::jsonToInt32(j.at("index"), e.index)) throw std::runtime_error("\"index\" must be a 32-bit whole number");
    const std::string phase = j.at("phase").get<std::string>();
    for (int i = 0; i < 5; ++i)
        if (phase == kPhaseNames[i]) {
            e.phase = static_cast<bn::TouchPhase>(i);
            return e;
        }
    throw std::runtime_error("unknown touch phase \"" + phase + "\"");
}

// A frame number of a replay line: a whole number from 0 to kMaxReplayFrames.
long frameNumber(const json& v, const char* key) {
    // nlohmann::json parses a whole number without a minus sign as unsigned, so frames read from a
    // file normally match here; the signed test below covers values held as signed. 5.0 is a
    // floating-point value and is refused.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::uint64_t(kMaxReplayFrames)) return v.get<long>();
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= kMaxReplayFrames)
        return v.get<long>();
    throw std::runtime_error("\"" + std::string(key) + "\" must be a whole number of frames from 0 to " +
                             std::to_string(kMaxReplayFrames) + ", got " + bn::printable(v.dump()));
}

long frameOf(const json& j, long last) {
    if (!j.contains("frame")) throw std::runtime_error("the line has no \"frame\"");
    const long f = frameNumber(j["frame"], "frame");
    // An equal frame is allowed, since several lines may belong to one frame. The player's cursors
    // only move forward and depend on this order.
    if (f < last)
        throw std::runtime_error("frame " + std::to_string(f) + " is earlier than frame " + std::to_string(last) +
                                 " of a line before it (frames only go forward)");
    return f;
}

// A world hash as written: 1 to 16 hex digits.
std::uint64_t hashOf(const json& v) {
    const std::string* s = v.is_string() ? &v.get_ref<const std::string&>() : nullptr;
    std::uint64_t h = 0;
    // Sixteen hex digits fill 64 bits exactly, so the length limit rules out overflow. from_chars
    // takes no prefix: "0x1f" stops at the x and is refused.
    if (s && !s->empty() && s->size() <= 16) {
        auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), h, 16);
        if (ec == std::errc() && p == s->data() + s->size()) return h;
    }
    throw std::runtime_error("\"hash\" must be a string of 1 to 16 hex digits, got " + bn::printable(v.dump()));
}
}  // namespace

std::string readReplay(const std::string& path, ReplayFile& out) {
    std::string all;
    if (auto read = bn::readFile(path, all); !read) return read.error;
    // Reset only once the file has been read, so a read error leaves out as it was. After a later
    // error it holds the lines accepted so far and must not be played.
    out = ReplayFile{};
    long lineNo = 0, last = 0;
    try {
        for (std::size_t at = 0; at < all.size();) {
            // find gives npos for a last line without a newline; min turns that into the end of
            // the text, and the next start then lies past the end and stops the loop.
            const std::size_t nl = std::min(all.find('\n', at), all.size());
            const std::string_view text(all.data() + at, nl - at);
            at = nl + 1;
            ++lineNo;
            // Blank lines are skipped after counting, so the numbers in error messages still match
            // the file.
            if (text.empty()) continue;
            json j;
            if (auto e = bn::parseJson(text, j)) throw std::runtime_error("not valid JSON: " + e.text());
            if (!j.is_object()) throw std::runtime_error("not a JSON object");
            if (lineNo == 1) {
                if (j.value("replay", 0) != 1) throw std::runtime_error("not a replay file (format 1)");
                out.seed = j.at("seed").get<std::uint64_t>();
                out.scene = j.at("scene").get<std::string>();
                out.frameDelta = j.at("frameDelta").get<double>();
                // Written as a negated range so that NaN, which fails every comparison, is refused
                // too.
                if (!(out.frameDelta > 0 && out.frameDelta < 1))
                    throw std::runtime_error("\"frameDelta\" must be in (0, 1)");
                if (j.contains("clockStart")) out.clockStartMs = j["clockStart"].get<std::int64_t>();
            } else if (j.contains("end")) {
                out.endFrame = frameNumber(j["end"], "end");
                if (out.endFrame < last)
                    throw std::runtime_error("the end frame " + std::to_string(out.endFrame) +
                                             " is earlier than frame " + std::to_string(last) + " of a line before it");
            } else if (j.contains("hash")) {
                // Hash, step and event lines share one last frame, so the order holds across all
                // three kinds and not only within each list.
                last = frameOf(j, last);
                out.hashes.emplace_back(last, hashOf(j["hash"]));
            } else if (j.contains("dt")) {
                last = frameOf(j, last);
                const double dt = j["dt"].get<double>();
                if (!(dt > 0 && dt < 1)) throw std::runtime_error("\"dt\" must be in (0, 1)");
                out.steps.emplace_back(last, dt);
            } else {
                last = frameOf(j, last);
                out.events.push_back({last, parseEvent(j)});
            }
        }
    } catch (const std::exception& e) {
        return path + ":" + std::to_string(lineNo) + ": " + e.what();
    }
    if (lineNo == 0) return path + ": empty file";
    return {};
}

// The input observer holds this pointer, so it has to be removed before the object goes away.
ReplayRecorder::~ReplayRecorder() { close(); }

std::string ReplayRecorder::open(const std::string& path, std::uint64_t seed, const std::string& scene,
                                 double frameDelta, std::int64_t clockStartMs) {
    out_.open(path, std::ios::trunc);
    if (!out_) return "cannot write the replay file " + path;
    // The header already carries this step, so frames that run at it need no "dt" line.
    lastDt_ = frameDelta;
    line(json{{"replay", 1}, {"seed", seed}, {"scene", scene}, {"frameDelta", frameDelta}, {"clockStart", clockStartMs}}
             .dump());
    bn::Input::setEventObserver([this](const bn::InputEvent& e) { line(eventJson(bn::Time::frameCount(), e).dump()); });
    return {};
}

void ReplayRecorder::line(const std::string& text) {
    out_ << text << '\n';
    // Flushed line by line, so a run that dies still leaves its lines up to that point; such a
    // file just lacks the end line.
    out_.flush();
}

void ReplayRecorder::beforeFrame(double dt) {
    // Only a change is written: steps of 1/60, 1/60, 1/30, 1/30 after a 1/60 header give a single
    // line, at the third frame. The exact comparison is intended to catch any difference.
    if (!isOpen() || dt == lastDt_) return;
    lastDt_ = dt;
    line(json{{"frame", bn::Time::frameCount()}, {"dt", dt}}.dump());
}

void ReplayRecorder::afterFrame() {
    const long frame = static_cast<long>(bn::Time::frameCount());
    if (isOpen() && frame % kHashInterval == 0)
        line(json{{"frame", frame}, {"hash", hex(bn::WorldHash::compute())}}.dump());
}

void ReplayRecorder::noteUnrecorded(const std::string& command) {
    // Warns for the first such command only; one is enough to make the recording differ.
    if (warnedUnrecorded_ || !isOpen()) return;
    warnedUnrecorded_ = true;
    bn::Log::warn(
        "replay: automation \"{}\" changes the run outside its input and is not recorded; this recording "
        "will not replay the same",
        command);
}

void ReplayRecorder::close() {
    // Makes a second close harmless, such as an explicit one followed by the destructor's.
    if (!isOpen()) return;
    bn::Input::setEventObserver(nullptr);
    line(json{{"end", bn::Time::frameCount()}}.dump());
    out_.close();
}

double ReplayPlayer::beforeFrame() {
    const long frame = static_cast<long>(bn::Time::frameCount());
    // Zero marks a player that has not started; it cannot be a real step, because readReplay
    // accepts only values above 0.
    if (dt_ == 0) dt_ = file_.frameDelta;
    // Takes every step due by now and keeps the last one, which then holds until the next change.
    // With steps at frames 0 and 5, frames 0 to 4 use the first.
    while (nextStep_ < file_.steps.size() && file_.steps[nextStep_].first <= frame)
        dt_ = file_.steps[nextStep_++].second;
    // Applied before the tick, so the frame sees its input just as it did while recording.
    while (nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= frame)
        bn::Input::apply(file_.events[nextEvent_++].event);
    return dt_;
}

bool ReplayPlayer::afterFrame() {
    const long frame = static_cast<long>(bn::Time::frameCount());
    while (nextHash_ < file_.hashes.size() && file_.hashes[nextHash_].first < frame) ++nextHash_;
    // Hashes of frames already passed were skipped above, so a hash still waiting is for this
    // frame or a later one. A frame without a recorded hash counts as a match.
    if (!verify_ || nextHash_ >= file_.hashes.size() || file_.hashes[nextHash_].first != frame) return true;
    const std::uint64_t want = file_.hashes[nextHash_++].second, got = bn::WorldHash::compute();
    ++checked_;
    if (got == want) return true;
    mismatch_ = "the world differs from the recording at frame " + std::to_string(frame) + " (hash " + hex(got) +
                ", recorded " + hex(want) + ")";
    return false;
}

std::string ReplayPlayer::verdict() const {
    if (!verify_) return {};
    if (!mismatch_.empty()) return mismatch_;
    // Real frame numbers start at 0, so a negative end frame stands for a missing end line. A
    // mismatch is reported ahead of this, being the more telling result.
    if (file_.endFrame < 0) return "the file has no end line (it was cut short); the run cannot be verified to its end";
    if (checked_ == 0) return "no world hash was compared (the file holds none up to its end); nothing was verified";
    return {};
}

bool ReplayPlayer::finished() const {
    const long frame = static_cast<long>(bn::Time::frameCount());
    if (file_.endFrame >= 0) return frame >= file_.endFrame;
    const long lastEvent = file_.events.empty() ? 0 : file_.events.back().frame;
    const long lastHash = file_.hashes.empty() ? 0 : file_.hashes.back().first;
    // Without an end line, the run goes on until the last event's frame has been ticked and the
    // last hash's frame is reached. A last event at 120 and a last hash at 60 give 121.
    return frame >= std::max(lastEvent + 1, lastHash);
}

// Returns a reference so that callers can set or clear the pointer. Nothing here owns the object,
// so it must be cleared before the recorder is destroyed; the same goes for activePlayer.
ReplayRecorder*& activeRecorder() {
    static ReplayRecorder* r = nullptr;
    return r;
}
ReplayPlayer*& activePlayer() {
    static ReplayPlayer* p = nullptr;
    return p;
}

bool tickFrame(double dt) {
    // The player comes first because its recorded step replaces the caller's dt, and the recorder
    // must note the step that is really used.
    if (auto* p = activePlayer()) dt = p->beforeFrame();
    if (auto* r = activeRecorder()) r->beforeFrame(dt);
    bn::Engine::get().tick(dt);
    if (auto* r = activeRecorder()) r->afterFrame();
    // False means the world no longer matches the recording; the tick itself has already happened.
    if (auto* p = activePlayer(); p && !p->afterFrame()) {
        bn::Log::error("replay: {}", p->mismatch());
        return false;
    }
    return true;
}

}  // namespace app
