// SPDX-License-Identifier: MIT

// Robustness of the executable as a whole: an unusable data folder, saves killed mid-write and
// written onto a full filesystem, a leak check over a bot's run, and recorded runs played back.
#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Replay.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Short forms of the tools' runs (the tools run longer ones by default).
constexpr int kCiKills = 25;
constexpr double kCiSoakMinutes = 1.0;
constexpr long kRouteFrames = 1500;  // 25 s of truc1

class Reliability : public ::testing::Test {
protected:
    fs::path dir;
    const char* exe = nullptr;
    void SetUp() override {
        exe = std::getenv("BN_EXE");
        if (!exe) GTEST_SKIP() << "BN_EXE not set (run through ctest)";
        dir = fs::temp_directory_path() / ("bn-rel-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Runs a shell command; its exit status, with standard error in `err`.
    int run(const std::string& cmd, std::string* err = nullptr) {
        const fs::path errFile = dir / "stderr.txt";
        int status = std::system((cmd + " 2>" + errFile.string()).c_str());
        if (err) {
            std::ifstream f(errFile);
            std::stringstream ss;
            ss << f.rdbuf();
            *err = ss.str();
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string tool(const char* name) const { return std::string(BN_SOURCE_DIR) + "/tools/" + name; }
};

std::string readAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
}  // namespace

TEST_F(Reliability, AnUnusableDataFolderIsReportedWithItsPathAndTheGameRunsWithoutSaves) {
    // A folder below a plain file can never be created.
    std::ofstream(dir / "file") << "x";
    const fs::path bad = dir / "file" / "data";
    std::string err;
    EXPECT_EQ(run(std::string(exe) + " --headless --scene sandbox --seconds 1 --data-dir " + bad.string(), &err), 0);
    EXPECT_NE(err.find(bad.string()), std::string::npos) << err;
    EXPECT_NE(err.find("saves disabled"), std::string::npos) << err;

    // In process: the check names the folder and the stores refuse to save instead of failing late.
    const fs::path keep = bn::Paths::dataDir();
    bn::Paths::setDataDir(bad);
    EXPECT_NE(bn::Paths::checkDataDir().find(bad.string()), std::string::npos);
    bn::Paths::setSavesEnabled(false);
    bn::PlayerPrefs store(bad / "prefs.json");
    store.set("k", 1);
    EXPECT_FALSE(store.write());
    EXPECT_EQ(store.intValue("k", 0), 1);
    bn::Paths::setSavesEnabled(true);
    bn::Paths::setDataDir(keep);
    EXPECT_EQ(bn::Paths::checkDataDir(), "");
}

TEST_F(Reliability, SavesKilledAtRandomMomentsAndSavesOntoAFullDiskLeaveWholeFiles) {
    // The tool checks after every SIGKILL that both stores hold the last or the next save; as root it
    // also saves onto a tiny tmpfs (failing saves logged, old files intact).
    std::string err;
    const int code = run("python3 " + tool("saves_under_fire.py") + " --quiet --full-disk --kills " +
                             std::to_string(kCiKills) + " --exe " + exe,
                         &err);
    EXPECT_EQ(code, 0) << err;
}

TEST_F(Reliability, ABotSoakLeaksNothing) {
    std::string err;
    EXPECT_EQ(
        run("python3 " + tool("bot_soak.py") + " --minutes " + std::to_string(kCiSoakMinutes) + " --exe " + exe, &err),
        0)
        << err;
}

TEST_F(Reliability, ARecordedTruc1RunReplaysToTheSameWorld) {
    // A route through the start of truc1: hold right and jump at fixed frames; every control is
    // pressed afresh now and then, which is what ends each lesson's pause.
    std::ostringstream script;
    long frame = 0;
    auto step = [&](long n) {
        script << json{{"cmd", "step"}, {"frames", n}}.dump() << "\n";
        frame += n;
    };
    auto control = [&](const char* verb, const char* c) {
        script << json{{"cmd", verb}, {"control", c}}.dump() << "\n";
    };
    auto tap = [&](const char* c) {
        control("press", c);
        step(3);
        control("release", c);
    };
    step(90);
    for (int cycle = 0; frame < kRouteFrames; ++cycle) {
        control("release", "right");
        step(1);
        control("press", "right");
        step(29);
        tap("jump");
        step(6);
        tap("jump");
        if (cycle % 3 == 2) tap(cycle % 2 ? "dash" : "shuriken");
    }
    script << R"({"cmd":"quit"})"
           << "\n";
    std::ofstream(dir / "route.jsonl") << script.str();
    const fs::path replay = dir / "truc1.replay";
    std::string err;
    ASSERT_EQ(
        run(std::string(exe) + " --headless --automation --scene truc1 --seed 5 --data-dir " + (dir / "d1").string() +
                " --record " + replay.string() + " < " + (dir / "route.jsonl").string() + " > /dev/null",
            &err),
        0)
        << err;

    app::ReplayFile f;
    ASSERT_EQ(app::readReplay(replay.string(), f), "");
    EXPECT_EQ(f.seed, 5u);
    EXPECT_EQ(f.scene, "truc1");
    EXPECT_GE(f.endFrame, kRouteFrames);
    EXPECT_GE(f.hashes.size(), static_cast<std::size_t>(kRouteFrames / app::kHashInterval));
    EXPECT_GT(f.events.size(), 40u);

    // Played back headless in a fresh process (another data folder): every hash matches.
    EXPECT_EQ(run(std::string(exe) + " --headless --replay " + replay.string() + " --verify --data-dir " +
                      (dir / "d2").string(),
                  &err),
              0)
        << err;

    // The same file without the jumps of its first half: the world goes astray and the replay says where.
    std::string text = readAll(replay);
    const std::size_t half = text.size() / 2;
    int removed = 0;
    for (auto at = text.find(R"("action":"jump","event":"press")"); at != std::string::npos && at < half;
         at = text.find(R"("action":"jump","event":"press")")) {
        const auto lineStart = text.rfind('\n', at) + 1;
        text.erase(lineStart, text.find('\n', at) + 1 - lineStart);
        ++removed;
    }
    ASSERT_GT(removed, 0);
    std::ofstream(dir / "late.replay") << text;
    EXPECT_EQ(run(std::string(exe) + " --headless --replay " + (dir / "late.replay").string() +
                      " --verify --data-dir " + (dir / "d3").string(),
                  &err),
              3);
    EXPECT_NE(err.find("the world differs from the recording at frame"), std::string::npos) << err;

    // A verification that compares nothing, or a file without its end, fails and says why.
    struct Cut {
        const char* name;
        std::function<std::string(std::string)> edit;
        const char* says;
    } cuts[] = {
        {"nohash.replay",
         [](std::string t) {
             for (auto at = t.find(R"("hash")"); at != std::string::npos; at = t.find(R"("hash")")) {
                 const auto lineStart = t.rfind('\n', at) + 1;
                 t.erase(lineStart, t.find('\n', at) + 1 - lineStart);
             }
             return t;
         },
         "no world hash was compared"},
        {"noend.replay", [](std::string t) { return t.substr(0, t.rfind("{\"end\"")); }, "the file has no end line"},
    };
    for (const auto& c : cuts) {
        std::ofstream(dir / c.name) << c.edit(readAll(replay));
        EXPECT_EQ(run(std::string(exe) + " --headless --replay " + (dir / c.name).string() + " --verify --data-dir " +
                          (dir / ("d5-" + std::string(c.name))).string(),
                      &err),
                  3)
            << c.name;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
    }

    // A recording that automation changes outside its input says so when it happens.
    std::ofstream(dir / "set.jsonl")
        << R"({"cmd":"step","frames":2})"
           "\n"
        << R"({"cmd":"set","object":"NinjaPlayer","component":"Transform","field":"localPosition","value":[1,2,0]})"
           "\n"
        << R"({"cmd":"set","object":"NinjaPlayer","component":"Transform","field":"localPosition","value":[1,2,0]})"
           "\n"
        << R"({"cmd":"quit"})"
           "\n";
    ASSERT_EQ(
        run(std::string(exe) + " --headless --automation --scene truc1 --seed 5 --data-dir " + (dir / "d6").string() +
                " --record " + (dir / "set.replay").string() + " < " + (dir / "set.jsonl").string() + " > /dev/null",
            &err),
        0)
        << err;
    const std::string warning = "automation \"set\" changes the run outside its input";
    EXPECT_NE(err.find(warning), std::string::npos) << err;
    EXPECT_EQ(err.find(warning), err.rfind(warning)) << "said once";

    // Another build of the game (the optimised one, when it has been built) plays it back the same.
    const fs::path release = fs::path(BN_SOURCE_DIR) / "build" / "release" / "bamboo-ninja";
    if (fs::exists(release)) {
        EXPECT_EQ(run(release.string() + " --headless --replay " + replay.string() + " --verify --data-dir " +
                          (dir / "d4").string(),
                      &err),
                  0)
            << "release build: " << err;
    }
}

TEST(ReplayFile, MalformedFilesAreReportedWithTheirLine) {
    const fs::path p = fs::temp_directory_path() / ("bn-replay-" + std::to_string(::getpid()));
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "empty file"},
        {"{\"replay\": 2}\n", ":1: not a replay file"},
        {"{\"replay\":1,\"seed\":1,\"scene\":\"a\",\"frameDelta\":0.0166}\n{\"frame\":3,\"event\":\"wave\"}\n",
         ":2: unknown event \"wave\""},
        {"{\"replay\":1,\"seed\":1,\"scene\":\"a\",\"frameDelta\":0.0166}\n{\"frame\":9,\"hash\":\"00\"}\n"
         "{\"frame\":3,\"event\":\"press\",\"action\":\"jump\"}\n",
         ":3: frame 3 is earlier than frame 9 of a line before it"},
        {"{\"replay\":1,\"seed\":1,\"scene\":\"a\",\"frameDelta\":0.01}\n{\"frame\":1000000000000,\"hash\":\"00\"}\n",
         ":2: \"frame\" must be a whole number of frames from 0 to 36288000, got 1000000000000"},
        {"{\"replay\":1,\"seed\":1,\"scene\":\"a\",\"frameDelta\":0.01}\n{\"end\":9223372036854775807}\n",
         ":2: \"end\" must be a whole number of frames"},
        {"{\"replay\":1,\"seed\":1,\"scene\":\"a\",\"frameDelta\":0.01}\n{\"frame\":-1,\"event\":\"press\",\"action\":"
         "\"jump\"}\n",
         ":2: \"frame\" must be a whole number of frames from 0"},
        {"{\"replay\":1,\"seed\":1,\"scene\":\"a\",\"frameDelta\":0.01}\n{\"frame\":60,\"hash\":\"zz\"}\n",
         ":2: \"hash\" must be a string of 1 to 16 hex digits"},
        {"{\"replay\":1,\"seed\":1,\"scene\":\"a\",\"frameDelta\":0.01}\n{\"frame\":60,\"hash\":\"00\"}\n{\"end\":5}\n",
         ":3: the end frame 5 is earlier than frame 60"},
        {"{\"replay\":1,\"seed\":1,\"scene\":\"a\",\"frameDelta\":0}\n", ":1: \"frameDelta\" must be in (0, 1)"},
        {"{\"replay\":1,\"seed\":1,\"scene\":\"a\",\"frameDelta\":0.01}\n{oops\n", ":2: "},
    };
    for (const auto& c : cases) {
        std::ofstream(p, std::ios::trunc) << c.text;
        app::ReplayFile f;
        const std::string err = app::readReplay(p.string(), f);
        EXPECT_NE(err.find(c.error), std::string::npos) << c.text << " -> " << err;
    }
    fs::remove(p);
    app::ReplayFile f;
    EXPECT_NE(app::readReplay(p.string(), f).find("no such file"), std::string::npos);
}
