// SPDX-License-Identifier: MIT

// The revive by video end to end through the automation driver of the real executable: the boot
// brings up the framework managers (ads over the SDK stand-in), the ninja dies in the practice level with no
// lives left, the out-of-lives board offers the video, the video runs its simulated length, and
// its reward brings the ninja back with one life.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct Conversation {
    std::vector<json> answers;
    std::map<std::string, json> byId;
};

// Runs the executable headless with the given commands; answers keyed by their string "id".
Conversation converse(const char* exe, const fs::path& dir, const std::string& profile,
                      const std::vector<json>& commands) {
    fs::create_directories(dir);
    const fs::path in = dir / "in.jsonl", out = dir / "out.jsonl";
    {
        std::ofstream f(in);
        for (const json& c : commands) f << c.dump() << "\n";
    }
    const std::string cmd = std::string(exe) + " --headless --automation --seed 3 --data-dir " + dir.string() +
                            " --profile " + profile + " < " + in.string() + " > " + out.string() + " 2>" +
                            (dir / "err.log").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    Conversation c;
    std::ifstream f(out);
    for (std::string line; std::getline(f, line);) {
        c.answers.push_back(json::parse(line));
        if (c.answers.back().contains("id") && c.answers.back()["id"].is_string())
            c.byId[c.answers.back()["id"]] = c.answers.back();
    }
    return c;
}

json get(const char* id, const char* object, const char* component, const char* field) {
    return {{"cmd", "get"}, {"id", id}, {"object", object}, {"component", component}, {"field", field}};
}

TEST(AdRevive, DyingWithoutLivesTheVideoBringsTheNinjaBackThroughTheRealAdPath) {
    const char* exe = std::getenv("BN_EXE");
    if (!exe) GTEST_SKIP() << "BN_EXE not set (run through ctest)";
    const char* content = std::getenv("BN_CONTENT_DIR");
    const fs::path profile = (content && *content ? fs::path(content) : fs::path(BN_SOURCE_DIR) / "content") /
                             "profiles" / "ads_always_fill.json";
    if (!fs::exists(profile)) GTEST_SKIP() << "no profile at " << profile;
    const fs::path dir = fs::temp_directory_path() / ("bn-ad-revive-" + std::to_string(::getpid()));
    fs::remove_all(dir);

    const std::vector<json> commands = {
        {{"cmd", "load"}, {"scene", "Boot"}},
        // Logo, managers, update check; the consent answer (no latency in this profile) lets the SDK
        // initialise and load.
        {{"cmd", "step"}, {"seconds", 10}},
        {{"cmd", "load"}, {"scene", "sandbox"}, {"id", "level"}},
        {{"cmd", "step"}, {"seconds", 3}},
        {{"cmd", "set"}, {"object", "MainEventLog"}, {"component", "MainEventsLog"}, {"field", "Life"}, {"value", 0}},
        // The ninja stands on the platform root or on its own: one of the two paths answers.
        {{"cmd", "call"}, {"object", "NINJA_PlatformRoot/NinjaPlayer"}, {"message", "NinjaDies"}, {"id", "die1"}},
        {{"cmd", "call"}, {"object", "NinjaPlayer"}, {"message", "NinjaDies"}, {"id", "die2"}},
        {{"cmd", "step"}, {"seconds", 2}},
        {{"cmd", "objects"}, {"under", "HoiSinhCanvas"}, {"id", "board"}},
        {{"cmd", "call"}, {"object", "MainEventLog"}, {"message", "liveVideo"}, {"id", "video"}},
        {{"cmd", "step"}, {"seconds", 1}},
        get("during", "MainEventLog", "MainEventsLog", "Life"),
        {{"cmd", "step"}, {"seconds", 6}},  // the rest of the video and its reward
        get("after", "MainEventLog", "MainEventsLog", "Life"),
        get("revives", "MainEventLog", "MainEventsLog", "hoisinhchua"),
        {{"cmd", "objects"}, {"under", "HoiSinhCanvas"}, {"id", "boardAfter"}},
        {{"cmd", "quit"}, {"code", 0}},
    };
    Conversation c = converse(exe, dir, profile.string(), commands);
    ASSERT_EQ(c.answers.size(), commands.size());
    for (const json& a : c.answers) {
        if (a.value("id", json()) != "die1" && a.value("id", json()) != "die2") {
            EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        }
    }
    EXPECT_TRUE(c.byId["die1"]["ok"].get<bool>() || c.byId["die2"]["ok"].get<bool>());

    ASSERT_TRUE(c.byId.count("board"));
    ASSERT_FALSE(c.byId["board"]["objects"].empty());
    EXPECT_TRUE(c.byId["board"]["objects"][0]["active"].get<bool>()) << "the out-of-lives board is up";
    EXPECT_EQ(c.byId["during"]["value"], 0) << "no life before the video has run";
    EXPECT_EQ(c.byId["after"]["value"], 1) << "one life back";
    EXPECT_EQ(c.byId["revives"]["value"], 1);
    EXPECT_FALSE(c.byId["boardAfter"]["objects"][0]["active"].get<bool>());

    // The reward came from a video the adapter showed over the SDK, not from a development shortcut:
    // its paid impression reached the analytics service file.
    std::ifstream singular(dir / "analytics_singular.jsonl");
    bool rewardedImpression = false;
    for (std::string line; std::getline(singular, line);) {
        const json l = json::parse(line);
        rewardedImpression = rewardedImpression || (l["call"] == "adRevenue" && l["params"]["adType"] == "REWARDED");
    }
    EXPECT_TRUE(rewardedImpression);
    fs::remove_all(dir);
}

}  // namespace
