// SPDX-License-Identifier: MIT

// Scripted runs repeat: the same automation script on a fresh save gives the same answers and the
// same analytics files, byte for byte, on every run (the boot's consent answer, the Singular
// session and the first level's report included), and a later run on that save goes on from the
// time the earlier one reached.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

namespace repeattest {
// Boot (logo, managers, consent, ads), then truc1 played to its finish and the report's frames.
constexpr const char* kScript = R"({"cmd":"load","scene":"Boot"}
{"cmd":"step","seconds":12}
{"cmd":"load","scene":"truc1"}
{"cmd":"step","seconds":5}
{"cmd":"call","object":"MainEventLog","message":"Finish","arg":1}
{"cmd":"step","seconds":10}
{"cmd":"kesto.get","key":"KESTO_InstallDate"}
{"cmd":"prefs.get","key":"ContadorNiveles"}
{"cmd":"quit"}
)";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RepeatRun : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        root = fs::temp_directory_path() / ("bn-repeat-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "script.jsonl") << kScript;
    }
    void TearDown() override { fs::remove_all(root); }
    // Runs the script on the save in `dir`; the answers.
    std::string run(const std::string& dir, const char* exe) {
        const fs::path data = root / dir, out = root / (dir + ".out");
        fs::create_directories(data);
        const std::string cmd = std::string(exe) + " --headless --automation --seed 7 --data-dir " + data.string() +
                                " < " + (root / "script.jsonl").string() + " > " + out.string() + " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return readFile(out);
    }
    static std::vector<json> lines(const fs::path& file) {
        std::vector<json> out;
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);) out.push_back(json::parse(l));
        return out;
    }
};
}  // namespace repeattest
using repeattest::readFile;
using repeattest::RepeatRun;

TEST_F(RepeatRun, TheSameScriptGivesTheSameAnswersAndAnalyticsFiles) {
    const char* exe = std::getenv("BN_EXE");
    if (!exe) GTEST_SKIP() << "BN_EXE not set (run through ctest)";
    const std::string first = run("a", exe), second = run("b", exe);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    for (const char* file : {"analytics_singular.jsonl", "analytics_firebase.jsonl"}) {
        const std::string a = readFile(root / "a" / file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, readFile(root / "b" / file)) << file;
    }
    // The consent answer came within the boot's game seconds, so Singular started and took the report.
    bool init = false;
    json report;
    for (const json& l : lines(root / "a" / "analytics_singular.jsonl")) {
        init = init || l["call"] == "init";
        if (l["call"] == "event" && l["event"] == "Level_Completed") report = l;
    }
    EXPECT_TRUE(init);
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["params"], json::parse(R"([{"currentLevel": 1}])"));
    EXPECT_EQ(report["time"], "2026-01-01T00:00:17.000Z") << "the stepped clock starts at its default on a new save";

    // A later run on the same save goes on from where the first stopped.
    run("a", exe);
    const auto again = lines(root / "a" / "analytics_singular.jsonl");
    EXPECT_GT(again.back()["time"].get<std::string>(), report["time"].get<std::string>());
    EXPECT_GT(again.back()["time"].get<std::string>(), "2026-01-01T00:00:22");
}
