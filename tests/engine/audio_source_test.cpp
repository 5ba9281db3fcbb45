// SPDX-License-Identifier: MIT

// Audio sources on the silent backend: state changes, clip ends, master volume, pause all, pan,
// clip loading, and the device fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

using namespace bn;

namespace {

// Each test runs against a freshly reset engine and is cleaned up by another reset. The usual path
// is to build a source with source(), call play, pause or stop on it, move the clock with run(),
// then read the state back. Time passes only through those ticks, so clip ends are exact tick
// counts and not real waiting. The silent clips matter just for their lengths; loading, panning
// and opening a device have their own tests further down.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::reset(); }
    void TearDown() override { Engine::reset(); }

    // The source is handed a raw clip pointer, so the caller keeps the clip alive for as long as
    // the source may use it. The engine owns the object created here, and the returned pointer is
    // dead after Engine::reset().
    AudioSource* source(const AudioClip* c = nullptr, Vec3 at = {}) {
        GameObject* g = Engine::get().createObject("src");
        g->transform()->setPosition(at);
        auto* s = g->addComponent<AudioSource>();
        s->clip.asset = c;
        return s;
    }
    static void run(int frames, double dt = 0.1) {
        for (int i = 0; i < frames; ++i) Engine::get().tick(dt);
    }

    // At the default step of 0.1 s, this clip ends between the fourth and sixth tick, while the 2
    // s one below outlasts the short runs made with it.
    std::shared_ptr<AudioClip> a = AudioClip::makeSilent("a", 0.5f);
    std::shared_ptr<AudioClip> b = AudioClip::makeSilent("b", 2.0f);
};

TEST_F(AudioTest, PlayPauseUnpauseStop) {
    AudioSource* s = source(a.get());
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->playingClip(), a.get());

    run(2);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Ten ticks are 1 s, twice the clip's length, so a pause that let time run would end the clip
    // here. The position stays at the 0.2 s reached by the two ticks before the pause.
    run(10);  // paused time does not count towards the clip's end
    EXPECT_TRUE(s->isPaused());
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);

    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(s->playingClip(), nullptr);
    s->unPause();  // nothing to resume after a stop
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, NewClipCutsTheOld) {
    AudioSource* s = source(a.get());
    s->play();
    // Moves the old clip to 0.2 s, so the zero position checked below can only come from a fresh
    // start.
    run(2);

    // Setting a new clip and playing: the new clip sounds from its start.
    s->clip.asset = b.get();
    s->play();
    EXPECT_EQ(s->playingClip(), b.get());
    EXPECT_FLOAT_EQ(s->time(), 0.f);

    // Replacing the clip of a playing source without playing silences it.
    s->clip.asset = a.get();
    // A plain write to the clip field is noticed on the next tick, whereas setClip() below stops
    // the source at once, without one.
    run(1);
    EXPECT_FALSE(s->isPlaying());

    s->play();
    s->setClip(b.get());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->clip.get(), b.get());

    // Playing the same clip again restarts it.
    s->play();
    run(3);
    s->play();
    EXPECT_FLOAT_EQ(s->time(), 0.f);
}

// A clip lasts its length divided by its pitch: 0.5 s at pitch 2 is 0.25 s, so it still plays
// after two ticks (0.2 s) and has ended after three (0.3 s). No case stops exactly on a clip's
// end, where rounding of the summed steps would decide the result. The looping case runs 3 s, six
// times its length, and its time must wrap to stay below 0.5.
TEST_F(AudioTest, ClipEndsAfterItsLength) {
    struct Case {
        float length, pitch;
        bool loop;
        int frames;  // of 0.1 s
        bool playing;
    } cases[] = {
        {0.5f, 1, false, 4, true},  {0.5f, 1, false, 6, false}, {0.5f, 2, false, 2, true},
        {0.5f, 2, false, 3, false}, {0.5f, 1, true, 30, true},  {0.f, 1, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch << " loop " << c.loop
                                        << " frames " << c.frames);
        auto clip = AudioClip::makeSilent("c", c.length);
        AudioSource* s = source(clip.get());
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->play();
        run(c.frames);
        EXPECT_EQ(s->isPlaying(), c.playing);
        if (c.loop) {
            EXPECT_LT(s->time(), c.length);
        }
        // The source has to go before this iteration's clip, which is freed at the closing brace.
        Engine::reset();
    }
}

TEST_F(AudioTest, PlaysInRealTimeWhileGameTimeIsStopped) {
    AudioSource* s = source(a.get());
    Time::setTimeScale(0);
    s->play();
    run(6);
    EXPECT_FALSE(s->isPlaying()) << "a stopped game clock does not hold sounds";
}

TEST_F(AudioTest, MasterVolumeAndMute) {
    AudioSource* s = source(a.get());
    s->volume = 0.8f;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    AudioListener::setVolume(0.5f);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.4f);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.f);
    s->mute = false;
    // The master volume is held within 0 to 1, so 3 becomes 1 and -1 becomes 0. NaN needs its own
    // case because it fails every ordered comparison and would slip through a simple clamp; it
    // counts as silence.
    AudioListener::setVolume(3.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    AudioListener::setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    AudioListener::setVolume(-1.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
}

TEST_F(AudioTest, PauseAllHoldsEverySourceUntilResumed) {
    AudioSource* playing = source(a.get());
    AudioSource* selfPaused = source(a.get());
    playing->play();
    selfPaused->play();
    selfPaused->pause();

    AudioListener::setPaused(true);
    AudioSource* lateStart = source(a.get());
    lateStart->play();  // started during the pause: starts held
    run(10);
    // Under the global pause a source still reports that it is playing, unlike after its own
    // pause(); only its position stands still.
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_TRUE(lateStart->isPlaying());
    EXPECT_FLOAT_EQ(playing->time(), 0.f);

    AudioListener::setPaused(false);
    EXPECT_TRUE(selfPaused->isPaused()) << "resume all keeps a source's own pause";
    // Both held sources start from 0, so 0.6 s is enough to finish their 0.5 s clips.
    run(6);
    EXPECT_FALSE(playing->isPlaying());
    EXPECT_FALSE(lateStart->isPlaying());
    EXPECT_TRUE(selfPaused->isPaused());
}

TEST_F(AudioTest, OneShotPlaysWithoutChangingTheClip) {
    AudioSource* s = source(b.get());
    // The scale of 0.5 multiplies the source's own volume and the master volume, both 1 here. The
    // playing clip now differs from the clip field, which for a normal play would mean a replaced
    // clip and silence.
    s->playOneShot(a.get(), 0.5f);
    EXPECT_EQ(s->playingClip(), a.get());
    EXPECT_EQ(s->clip.get(), b.get());
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.5f);
    run(4);
    EXPECT_TRUE(s->isPlaying()) << "the unchanged clip field must not cut the one-shot";
    run(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, InactiveSourcesDoNotPlayAndDisablingStops) {
    AudioSource* s = source(a.get());
    s->play();
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_FALSE(s->isPlaying());
    // Enabling the component again leaves the inactive object as the sole reason for the refusal
    // below.
    s->setEnabled(true);
    s->gameObject()->setActive(false);
    s->play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PanFollowsWorldXRelativeToTheListener) {
    GameObject* cam = Engine::get().createObject("cam");
    cam->addComponent<AudioListener>();
    cam->transform()->setPosition({10, 0, 0});
    struct Case {
        float x, blend, pan;
    } cases[] = {{15, 1, 0.5f}, {10, 1, 0}, {-20, 1, -1}, {40, 1, 1}, {15, 0.5f, 0.25f}, {15, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        AudioSource* s = source(a.get(), {c.x, 3, 0});
        s->spatialBlend = c.blend;
        EXPECT_NEAR(s->pan(), c.pan, 1e-5);
    }
    Engine::get().destroyImmediate(cam);
    EXPECT_FALSE(AudioListener::hasListener());
    AudioSource* s = source(a.get(), {15, 0, 0});
    s->spatialBlend = 1;
    EXPECT_FLOAT_EQ(s->pan(), 0.f) << "no listener, no pan";
}

TEST_F(AudioTest, ClipsLoadFromContentByNameWithoutExtension) {
    std::string error;
    const AudioClip* coin = Assets::load<AudioClip>("sfx/coin_1", error);
    ASSERT_NE(coin, nullptr) << error;
    EXPECT_EQ(coin->name, "sfx/coin_1");
    EXPECT_EQ(coin->frequency, 22050);
    EXPECT_EQ(coin->channels, 1);
    EXPECT_GT(coin->length, 0.01f);
    EXPECT_LT(coin->length, 5.f);

    const AudioClip* music = Assets::load<AudioClip>("music/menu_theme", error);
    ASSERT_NE(music, nullptr) << error;
    EXPECT_NEAR(music->length, 12.f, 0.1f);

    error.clear();
    EXPECT_EQ(Assets::load<AudioClip>("sfx/no_such_sound", error), nullptr);
    EXPECT_NE(error.find("sfx/no_such_sound"), std::string::npos) << error;
}

TEST_F(AudioTest, OggLengthComesFromTheLastPage) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "bn_ogg_content";
    fs::create_directories(root / "audio");
    // Appends one Ogg page holding a single packet. The size is written as one segment length, so
    // a packet must stay below 255 bytes. The granule position, a running count of samples, goes
    // out as eight bytes, lowest first.
    auto page = [](std::string& out, unsigned char type, std::uint64_t granule, const std::string& packet) {
        out += "OggS";
        out += '\0';
        out += static_cast<char>(type);
        for (int i = 0; i < 8; ++i) out += static_cast<char>((granule >> (8 * i)) & 0xff);
        out += std::string(12, '\0');  // serial, sequence, checksum (not read)
        out += '\1';
        out += static_cast<char>(packet.size());
        out += packet;
    };
    std::string id = "\1vorbis";
    id += std::string(4, '\0');            // version
    id += '\2';                            // channels
    // The explicit length keeps the two zero bytes, which would otherwise end the string early.
    // Read lowest byte first, the value is 0xac44.
    id += std::string("\x44\xac\0\0", 4);  // 44100 Hz
    id += std::string(12, '\0');           // bitrates
    id += "\xb8\1";                        // block sizes, framing
    std::string file;
    page(file, 2, 0, id);
    // This page alone would give 1 s, so a reader that stopped before the last page would fail the
    // length check: 66150 / 44100 = 1.5.
    page(file, 0, 44100, std::string(40, 'x'));
    page(file, 4, 66150, std::string(40, 'x'));  // 1.5 s
    std::ofstream(root / "audio" / "tone.ogg", std::ios::binary) << file;

    const fs::path saved = Paths::contentRoot();
    Paths::setContentRoot(root);
    std::string error;
    auto clip = AudioClip::load("tone", error);
    // The root is restored before the first assertion that can leave the test, so a failed load
    // does not affect later tests.
    Paths::setContentRoot(saved);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->frequency, 44100);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_NEAR(clip->length, 1.5f, 1e-4);
}

TEST_F(AudioTest, DeviceFailureFallsBackToSilentWithOneLogLine) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv() may invalidate the pointer that getenv() returned.
    const std::string saved = old ? old : "";
    // After a working device (the dummy driver), a failure is reported again, once.
    const bool dummyOpened = AudioSystem::openDevice();
    AudioSystem::closeDevice();
    LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(AudioSystem::openDevice());
    EXPECT_FALSE(AudioSystem::openDevice());
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.find("audio device unavailable") != std::string::npos;
    // If the dummy driver opened, the failure must be logged exactly once over the two attempts.
    // If it did not, that earlier failure may already have used up the single line before the
    // capture began, so zero is accepted too.
    EXPECT_EQ(lines, dummyOpened ? 1 : std::min(lines, 1));
    EXPECT_FALSE(AudioSystem::deviceOpen());
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");

    // Without a device, sources still keep time and end their clips.
    AudioSource* s = source(a.get());
    s->play();
    run(6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MixerBackendKeepsTheSameState) {
    if (!AudioSystem::openDevice()) GTEST_SKIP() << "no audio device, not even the dummy driver";
    std::string error;
    const AudioClip* coin = Assets::load<AudioClip>("sfx/coin_1", error);
    ASSERT_NE(coin, nullptr) << error;
    EXPECT_NE(coin->chunk(), nullptr);
    AudioSource* s = source(coin);
    // Two sources share one clip, so pausing and stopping the first is exercised while the second
    // has also been started.
    AudioSource* t = source(coin);
    s->loop = true;
    s->play();
    t->play();
    EXPECT_TRUE(s->isPlaying());
    s->pause();
    EXPECT_TRUE(s->isPaused());
    s->unPause();
    AudioListener::setPaused(true);
    AudioListener::setPaused(false);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    Engine::reset();  // sources and clips go before the device
    AudioSystem::closeDevice();
    EXPECT_FALSE(AudioSystem::deviceOpen());
}

}  // namespace
