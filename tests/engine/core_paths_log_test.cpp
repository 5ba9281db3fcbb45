// SPDX-License-Identifier: MIT

// Where the game finds its content (installed or in a build tree) and the log's threshold and file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace fs = std::filesystem;
using namespace bn;

namespace {

TEST(PathsTest, ContentIsFoundBesideTheExecutableInstalledOrInABuildTree) {
    const fs::path root = fs::path(::testing::TempDir()) / ("bn-layout-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto touch = [&](const fs::path& rel) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << "{}";
    };
    touch("usr/share/bamboo-ninja/build.json");   // an installed game
    touch("tree/content/build.json");             // a build tree: build/<preset>/bamboo-ninja
    touch("both/share/bamboo-ninja/build.json");  // an install prefix inside a tree: share wins
    touch("both/content/build.json");
    struct Case {
        const char* exe;
        fs::path expected;
    };
    const Case cases[] = {
        {"usr/bin/bamboo-ninja", root / "usr/share/bamboo-ninja"},
        {"usr/games/bamboo-ninja", root / "usr/share/bamboo-ninja"},  // the .deb's layout
        {"tree/build/asan/bamboo-ninja", root / "tree/content"},
        {"both/bin/bamboo-ninja", root / "both/share/bamboo-ninja"},
        {"elsewhere/bin/bamboo-ninja", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe);
        EXPECT_EQ(Paths::contentBeside(root / c.exe), c.expected);
    }
    fs::remove_all(root);
}

TEST(LogTest, LevelsDropWhatIsBelowTheThresholdAndWarningsIgnoreTheOutputSwitch) {
    struct Case {
        const char* word;
        int written;  // of debug, info, warn, error
    };
    const Case cases[] = {{"debug", 4}, {"info", 3}, {"warn", 2}, {"error", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        auto level = Log::parseLevel(c.word);
        ASSERT_TRUE(level);
        Log::setLevel(*level);
        LogCapture log;
        Log::debug("d");
        Log::info("i");
        Log::warn("w");
        Log::error("e");
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.written);
    }
    Log::setLevel(LogLevel::Info);
    EXPECT_FALSE(Log::parseLevel("loud"));

    Log::setEnabled(false);  // a release run's switch: development texts go, warnings stay
    LogCapture log;
    Log::info("dev text");
    Log::warn("a real problem");
    Log::setEnabled(true);
    EXPECT_FALSE(log.contains("dev text"));
    EXPECT_TRUE(log.contains("a real problem"));
}

TEST(LogTest, TheLogFileGetsEveryWrittenLineWithItsLevel) {
    const fs::path file = fs::path(::testing::TempDir()) / ("bn-log-" + std::to_string(::getpid())) / "state" / "x.log";
    fs::remove_all(file.parent_path().parent_path());
    ASSERT_EQ(Log::openFile(file), "") << "the folder is created";
    {
        LogCapture quiet;  // the capture replaces standard error, the file still gets the lines
        Log::warn("disk {}", "full");
        Log::info("hello");
    }
    Log::closeFile();
    Log::info("after close");
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_NE(text.find("warning: disk full\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Z hello\n"), std::string::npos) << "UTC time stamp first: " << text;
    EXPECT_EQ(text.find("after close"), std::string::npos);
    EXPECT_NE(Log::openFile("/proc/no-such-dir/x.log"), "");
    fs::remove_all(file.parent_path().parent_path());
}

}  // namespace
