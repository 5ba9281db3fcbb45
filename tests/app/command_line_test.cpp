// SPDX-License-Identifier: MIT

// The executable's command line: version, help (folders, subcommands), log switches.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct ExeRun {
    int code = -1;
    std::string out;  // standard output and error together
};

// Runs the executable through the shell and collects what it writes until it closes the pipe. The
// redirection sends standard error into the same pipe, since popen reads standard output alone.
ExeRun run(const std::string& args) {
    ExeRun r;
    const std::string cmd = std::string("'") + std::getenv("BN_EXE") + "' " + args + " 2>&1";
    // The deleter closes the pipe if appending to the output throws.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p.get())) r.out.append(buf.data(), n);
    // release() gives up ownership, so the pipe is closed once, here, where the status is needed.
    // The loop has read to the end by then, so the program is not cut off while writing.
    r.code = WEXITSTATUS(pclose(p.release()));
    return r;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // run() builds its command from this variable without checking it, so each test must be
        // skipped when it is not set.
        if (!std::getenv("BN_EXE")) GTEST_SKIP() << "BN_EXE not set (run through ctest)";
    }
};

TEST_F(CommandLine, VersionAndHelpsAnswerWithoutStartingTheGame) {
    struct Case {
        const char* args;
        std::vector<const char*> says;
    };
    // The version is matched only up to "0.", so a later 0.x release still passes.
    const Case cases[] = {
        {"--version", {"bamboo-ninja 0."}},
        {"--help",
         {"--log-level", "--log-file", "Subcommands:", "prefs", "backend", "XDG_CONFIG_HOME/bamboo-ninja",
          "bindings.json", "gamecontrollerdb.txt", "window.json", "XDG_STATE_HOME/bamboo-ninja", "BN_CONTENT_DIR",
          "XDG_DATA_HOME/bamboo-ninja"}},
        {"prefs --help", {"bamboo-ninja prefs [OPTIONS]", "--data-dir", "prefs get KEY [--framework]"}},
        {"backend --help", {"bamboo-ninja backend [OPTIONS]", "add-player", "--field NAME=VALUE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ExeRun r = run(c.args);
        EXPECT_EQ(r.code, 0) << r.out;
        for (const char* s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << s << " in\n" << r.out;
    }
}

TEST_F(CommandLine, BadSwitchesAreRefusedWithWhatWasWrong) {
    struct Case {
        const char* args;
        const char* says;
    };
    // The first two must name the offending switch. A bare "prefs" is refused too, with its usage
    // text.
    const Case cases[] = {
        {"--headless --log-level loud", "--log-level"},
        {"--no-such-switch", "--no-such-switch"},
        {"prefs", "usage: bamboo-ninja prefs dump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ExeRun r = run(c.args);
        // Any failure code will do; this test fixes the message and not the number.
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST_F(CommandLine, ErrorLevelKeepsAHeadlessRunQuietAndDebugShowsTheContentFolder) {
    ExeRun quiet =
        run("--headless --seconds 0.1 --log-level error --data-dir '" + ::testing::TempDir() + "bn-cli-data'");
    EXPECT_EQ(quiet.code, 0) << quiet.out;
    // Standard error is part of this text, so the run must be silent on both streams.
    EXPECT_EQ(quiet.out, "");
    // The same short run with only the log level changed, so the extra line is due to that switch.
    ExeRun chatty =
        run("--headless --seconds 0.1 --log-level debug --data-dir '" + ::testing::TempDir() + "bn-cli-data'");
    EXPECT_EQ(chatty.code, 0) << chatty.out;
    EXPECT_NE(chatty.out.find("debug: content folder: "), std::string::npos) << chatty.out;
}

}  // namespace
