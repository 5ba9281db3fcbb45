// SPDX-License-Identifier: MIT

// The automation driver: a conversation in process, malformed lines, and the real executable.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "app/Automation.h"
#include "app/PrefsCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Feeds the automation driver JSON lines and checks the JSON it answers. Three tests talk to a
// driver in process through ask(); the others pipe a command file into the real executable, run
// the prefs command, and compare the driver's command names with a documentation table. The
// fixture resets the global engine, input and preferences around its tests, points them at a
// temporary data directory and loads the build list, which the scene loads depend on.
class Automation : public ::testing::Test {
protected:
    fs::path data;
    void SetUp() override {
        bn::Engine::reset();
        bn::Input::reset();
        data = fs::temp_directory_path() / ("bn-auto-" + std::to_string(::getpid()));
        fs::remove_all(data);
        bn::Paths::setDataDir(data);
        bn::PlayerPrefs::reset();
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::PlayerPrefs::reset();
        fs::remove_all(data);
    }
    json ask(app::AutomationDriver& d, const std::string& line) { return json::parse(d.handleLine(line)); }
};
}  // namespace

TEST_F(Automation, LoadStepGetSetCallConversation) {
    app::AutomationDriver d;
    // The scene is asked for in capitals and answered as "example", so the lookup ignores case and
    // reports the scene's own spelling.
    auto r = ask(d, R"({"cmd":"load","scene":"EXAMPLE","id":"a1"})");
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["id"], "a1");
    EXPECT_EQ(r["scene"], "example");
    r = ask(d, R"({"cmd":"step","frames":66})");
    EXPECT_EQ(r["frame"], 66);
    // 66 frames of 1/60 second make 1.1 seconds; the tolerance absorbs rounding in the summed
    // frame times.
    EXPECT_NEAR(r["time"].get<double>(), 1.1, 1e-4);
    r = ask(d, R"({"cmd":"get","object":"Mover","component":"Oscillator","field":"swings"})");
    EXPECT_EQ(r["value"], 1);
    r = ask(d, R"({"cmd":"set","object":"Mover","component":"Transform","field":"position","value":[5,6]})");
    // Two numbers are enough for a position; z comes back as 0.
    EXPECT_EQ(r["value"], json::array({5.0, 6.0, 0.0}));
    r = ask(d, R"({"cmd":"call","object":"Mover","message":"Reset"})");
    EXPECT_EQ(r["receivers"], 1);
    r = ask(d, R"({"cmd":"timescale","value":0})");
    r = ask(d, R"({"cmd":"step","seconds":0.5})");
    // Without the hold, the half second just stepped would bring this to 1.6.
    EXPECT_NEAR(r["time"].get<double>(), 1.1, 1e-4) << "game time holds at time scale 0";
    r = ask(d, R"({"cmd":"objects","under":"Canvas"})");
    // Inactive objects are listed too: Resume is the third entry and reports active as false.
    ASSERT_EQ(r["objects"].size(), 3u);
    EXPECT_EQ(r["objects"][2]["path"], "Canvas/Pause/Resume");
    EXPECT_EQ(r["objects"][2]["active"], false);
    r = ask(d, R"({"cmd":"prefs.set","key":"Coin","value":12})");
    r = ask(d, R"({"cmd":"prefs.get","key":"Coin"})");
    EXPECT_EQ(r["value"], 12);
    r = ask(d, R"({"cmd":"prefs.get","key":"Nope"})");
    EXPECT_TRUE(r["value"].is_null());
    r = ask(d, R"({"cmd":"press","control":"jump"})");
    EXPECT_EQ(r["ok"], true);
    // The time scale is still 0 here, so this also shows that a press is taken in while game time
    // stands still.
    ask(d, R"({"cmd":"step","frames":1})");
    EXPECT_TRUE(bn::Input::getAction("jump"));
    r = ask(d, R"({"cmd":"quit","code":3})");
    // The quit command only records the request and the code; the driver leaves it to its owner to
    // end the process, which is why the test can go on.
    EXPECT_TRUE(d.quitRequested());
    EXPECT_EQ(d.exitCode(), 3);
}

TEST_F(Automation, BadLinesGetErrorAnswersThatNameTheProblem) {
    app::AutomationDriver d;
    // A loaded scene lets the lines about Mover and Canvas fail for the reason they name, not for
    // want of any objects.
    ask(d, R"({"cmd":"load","scene":"example"})");
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"not json", "malformed JSON"},
        {"[1,2]", "a command must be a JSON object"},
        {R"({"id":4})", "missing \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command \"fly\""},
        {R"({"cmd":"load","scene":"Atlantis"})", "scene \"Atlantis\" is not in the build list"},
        {R"({"cmd":"step","frames":-1})", "\"frames\" must be a whole number from 0 to 216000"},
        {R"({"cmd":"get","object":"Ghost","component":"Transform","field":"position"})", "no object at path \"Ghost\""},
        {R"({"cmd":"get","object":"Mover","component":"Nope","field":"x"})", "unknown component class \"Nope\""},
        {R"({"cmd":"get","object":"Canvas","component":"Oscillator","field":"x"})",
         "object \"Canvas\" has no Oscillator"},
        {R"({"cmd":"get","object":"Mover","component":"Oscillator","field":"speed"})",
         "Oscillator has no field \"speed\""},
        {R"({"cmd":"set","object":"Mover","component":"Oscillator","field":"period","value":"fast"})",
         "Oscillator.period: expected a number"},
        {R"({"cmd":"press","control":"fly"})", "unknown control \"fly\""},
        {R"({"cmd":"touch","phase":"began","index":20,"x":1,"y":1})", "touch index 20 is outside 0..19"},
        {R"({"cmd":"touch","phase":"tap","index":0,"x":1,"y":1})", "unknown touch phase \"tap\""},
        {R"({"cmd":"prefs.set","key":"K","value":[1]})", "\"value\" must be an integer, a number or a string"},
    };
    // One driver takes all the lines in turn, so a bad line that upset its state would show up in
    // the cases after it.
    for (auto& c : cases) {
        auto r = ask(d, c.line);
        EXPECT_EQ(r["ok"], false) << c.line;
        // Looks for the expected text anywhere in the message. The empty default makes an answer
        // without an error text fail the check here instead of throwing.
        EXPECT_NE(r.value("error", std::string()).find(c.error), std::string::npos) << c.line << " -> " << r.dump();
    }
    // The id comes back as the number 9, not as text, and a step that gives neither frames nor
    // seconds is accepted.
    EXPECT_EQ(ask(d, R"({"cmd":"step","id":9})")["id"], 9) << "still answering after errors";
}

TEST_F(Automation, PrefsCommandDumpsGetsAndSets) {
    std::string out, err;
    EXPECT_EQ(app::runPrefsCommand({"set", "Coin", "250"}, out, err), 0) << err;
    EXPECT_EQ(app::runPrefsCommand({"set", "Name", "kage"}, out, err), 0) << err;
    // Coin already holds an int, so text is refused with code 2; the read below still finds 250.
    EXPECT_EQ(app::runPrefsCommand({"set", "Coin", "lots"}, out, err), 2) << "the key stays an int";
    // Emptied before each read so that the exact comparison sees the output of that one command.
    out.clear();
    EXPECT_EQ(app::runPrefsCommand({"get", "Coin"}, out, err), 0);
    EXPECT_EQ(out, "int\t250\n");
    out.clear();
    EXPECT_EQ(app::runPrefsCommand({"dump"}, out, err), 0);
    EXPECT_NE(out.find("Name\tstring\tkage"), std::string::npos);
    // A missing key gives code 1, distinct from the 2 for a value of the wrong type.
    EXPECT_EQ(app::runPrefsCommand({"get", "Missing"}, out, err), 1);
}

TEST_F(Automation, TheExecutableAnswersOnStandardOutputOnly) {
    const char* exe = std::getenv("BN_EXE");
    if (!exe) GTEST_SKIP() << "BN_EXE not set (run through ctest)";
    fs::path in = data / "in.jsonl", out = data / "out.jsonl";
    // Opening an ofstream creates no directories, so the folder must exist before the input file
    // is written.
    fs::create_directories(data);
    {
        std::ofstream f(in);
        // Five lines go in, the third of them broken on purpose, to show that the process carries
        // on after a line it cannot parse.
        f << R"({"cmd":"load","scene":"example","id":1})"
          << "\n"
          << R"({"cmd":"step","frames":30})"
          << "\n"
          << "{oops\n"
          << R"({"cmd":"get","object":"Mover","component":"Transform","field":"position"})"
          << "\n"
          << R"({"cmd":"quit","code":0})"
          << "\n";
    }
    // Error output is thrown away and only standard output reaches the file, so a log line printed
    // there would break the JSON parsing below.
    std::string cmd = std::string(exe) + " --headless --automation --seed 1 --data-dir " + data.string() + " < " +
                      in.string() + " > " + out.string() + " 2>/dev/null";
    // The call returns once the process has ended, so the output file is complete when it is read.
    // The 0 matches the code given to quit.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(out);
    std::vector<json> answers;
    for (std::string line; std::getline(f, line);) answers.push_back(json::parse(line));  // every line is JSON
    // Each line gets one answer, the broken one and quit included, so the indexes below follow the
    // order of the input.
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0]["id"], 1);
    EXPECT_EQ(answers[1]["frame"], 30);
    EXPECT_EQ(answers[2]["ok"], false);
    EXPECT_EQ(answers[3]["ok"], true);
    EXPECT_EQ(answers[4]["code"], 0);
}

TEST_F(Automation, FindAnswersTheCurrentPathsByNameTagOrComponent) {
    app::AutomationDriver d;
    ask(d, R"({"cmd":"load","scene":"example"})");
    struct Case {
        const char* line;
        json paths;
    } cases[] = {
        {R"({"cmd":"find","name":"Resume"})", {"Canvas/Pause/Resume"}},
        {R"({"cmd":"find","tag":"Player"})", {"Mover"}},
        {R"({"cmd":"find","component":"Oscillator"})", {"Mover"}},
        {R"({"cmd":"find","component":"Behaviour"})", {"Mover"}},  // subclasses match
        {R"({"cmd":"find","name":"Nobody"})", json::array()},
    };
    // A name that matches nothing is still a success with an empty list, unlike an unknown
    // component class, which is refused further down.
    for (const Case& c : cases) {
        auto r = ask(d, c.line);
        EXPECT_EQ(r["ok"], true) << c.line << " " << r.dump();
        EXPECT_EQ(r["paths"], c.paths) << c.line;
    }
    // An object moved in the hierarchy is found where it is now.
    bn::GameObject* resume = bn::Engine::get().findByPath("Canvas/Pause/Resume");
    ASSERT_NE(resume, nullptr);
    // Moved through the engine and not through a command, so a driver answering from paths noted
    // at load time would still give the old one.
    resume->transform()->setParent(bn::Engine::get().findByPath("Mover")->transform(), true);
    EXPECT_EQ(ask(d, R"({"cmd":"find","name":"Resume"})")["paths"], json({"Mover/Resume"}));

    // The query needs exactly one criterion, given as text: these lines have none, two at once, a
    // class that does not exist, and a number for the name.
    const char* bad[] = {R"({"cmd":"find"})", R"({"cmd":"find","name":"Mover","tag":"Player"})",
                         R"({"cmd":"find","component":"NoSuchClass"})", R"({"cmd":"find","name":3})"};
    for (const char* line : bad) {
        auto r = ask(d, line);
        EXPECT_EQ(r["ok"], false) << line;
        EXPECT_FALSE(r["error"].get<std::string>().empty()) << line;
    }
}

// The command table of docs/automation.md names exactly the driver's commands ("press" / "release"
// share a row): a command added, renamed or dropped on one side only fails here.
TEST(AutomationDocs, CommandTableMatchesTheDriver) {
    std::ifstream in(std::string(BN_SOURCE_DIR) + "/docs/automation.md");
    ASSERT_TRUE(in) << "docs/automation.md";
    std::set<std::string> documented;
    // Group 1 is the first command in the row and group 3 the optional second one. The shared row
    // gives press in group 1 and release in group 3; a row with one command leaves group 3
    // unmatched.
    const std::regex row(R"(^\| `([^`]+)`( / `([^`]+)`)? \|)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // Prose, the table's heading and its separator have no backquoted first cell, so they are
        // passed over.
        if (!std::regex_search(line, m, row)) continue;
        documented.insert(m[1]);
        // Without this test, each row with a single command would add an empty name and the sets
        // could not match.
        if (m[3].matched) documented.insert(m[3]);
    }
    std::set<std::string> driver;
    for (std::string_view n : app::AutomationDriver::commandNames()) driver.insert(std::string(n));
    // Comparing sets ignores the order of the rows and catches a name missing on either side.
    EXPECT_EQ(documented, driver);
}
