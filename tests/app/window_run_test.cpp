// SPDX-License-Identifier: MIT

// The executable's window run: sound reaches the audio device during a level, and a start
// without any display (or with an empty screenshot path) is an error instead of an invisible run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class WindowRun : public ::testing::Test {
protected:
    std::string exe;
    fs::path dir;
    void SetUp() override {
        const char* e = std::getenv("BN_EXE");
        exe = e ? e : std::string(BN_BINARY_DIR) + "/bamboo-ninja";
        if (!fs::exists(exe)) GTEST_SKIP() << "no executable at " << exe;
        dir = fs::temp_directory_path() /
              ("bn-window-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));  // runs side by side keep apart
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs the executable with the environment prefix; returns its exit status, stderr in `err`.
    int run(const std::string& env, const std::string& args, std::string& err) {
        const fs::path errFile = dir / "stderr.txt";
        const std::string cmd = env + " timeout 120 '" + exe + "' " + args + " --data-dir '" + (dir / "data").string() +
                                "' > /dev/null 2> '" + errFile.string() + "'";
        const int status = std::system(cmd.c_str());
        std::ifstream f(errFile);
        err.assign(std::istreambuf_iterator<char>(f), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(WindowRun, TheFirstLevelPlaysMusicThroughTheAudioDevice) {
    const fs::path raw = dir / "out.raw";
    std::string err;
    ASSERT_EQ(run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() + "'",
                  "--scene truc1 --frames 30", err),
              0)
        << err;
    ASSERT_TRUE(fs::exists(raw)) << "the audio device was never opened\n" << err;
    std::ifstream f(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    std::size_t loud = 0;
    for (char b : bytes) loud += b != 0;
    // The device writes silence while the level loads, and how long that takes depends on the
    // machine's load: count sound, not its share of the file. 4096 bytes are about 23 ms of
    // 16-bit stereo at 44.1 kHz.
    EXPECT_GT(loud, 4096u) << "the level's music is silent (" << bytes.size() << " bytes written)";
}

TEST_F(WindowRun, NoSoundDeviceIsSaidOnceAndThePlayGoesOn) {
    std::string err;
    ASSERT_EQ(run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=nosuchdriver", "--scene truc1 --frames 10", err), 0) << err;
    std::size_t said = 0;
    for (std::size_t at = err.find("audio device unavailable"); at != std::string::npos;
         at = err.find("audio device unavailable", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << err;
}

TEST_F(WindowRun, WithoutADisplayOrAScreenshotPathItStopsWithAnError) {
    struct Case {
        const char* name;
        std::string env, args, says;
    } cases[] = {
        {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--scene truc1", "no display found"},
        {"empty screenshot path", "SDL_VIDEODRIVER=dummy", "--screenshot '' --scene truc1", "--screenshot needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_EQ(run(c.env, c.args, err), 2) << err;  // timeout's 124 would be a run that never ends
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

TEST_F(WindowRun, DevelopmentLinesWaitForVerbose) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "plain");
        std::string err;
        ASSERT_EQ(run("", std::string("--headless --scene truc1 --seconds 1") + (verbose ? " --verbose" : ""), err), 0)
            << err;
        for (const char* line : {"MUESTRO BANNER", "Escena:"})
            EXPECT_EQ(err.find(std::string(verbose ? "debug: " : "") + line) != std::string::npos, verbose) << err;
    }
}

}  // namespace
