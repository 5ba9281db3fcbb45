// SPDX-License-Identifier: MIT

// Outside input at the executable's doors: automation lines, command-line options, the content
// folder and the save tools. Each gets an error that names the value; nothing is changed or lost.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "app/PrefsCommand.h"
#include "app/Runner.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::string s;
    bn::readWholeFile(p, s);
    return s;
}
// Creates the parent folders first, because ofstream does not. The temporary stream is closed at
// the end of its statement, so the text is on disk when the function returns.
void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
// Counts the entries whose name contains ".corrupt-", adding each comparison as 0 or 1. The folder
// must exist, since directory_iterator throws otherwise.
int countAside(const fs::path& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().find(".corrupt-") != std::string::npos;
    return n;
}

// Engine, input, paths and preferences are shared by the whole process, so each test starts and
// ends by resetting them. The data folder is removed but not created here; a test that needs it
// beforehand makes it.
class BadInput : public ::testing::Test {
protected:
    fs::path data;
    void SetUp() override {
        bn::Engine::reset();
        bn::Input::reset();
        data = fs::temp_directory_path() / ("bn-bad-" + std::to_string(::getpid()));
        fs::remove_all(data);
        bn::Paths::setDataDir(data);
        // Comes after setDataDir, so that preferences opened from now on belong to this test's
        // folder.
        bn::PlayerPrefs::reset();
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::PlayerPrefs::reset();
        // The content folder test leaves the root inside the data folder, which is deleted below.
        // The root goes back to the source tree before the physics settings are asked for again.
        bn::Paths::setContentRoot(fs::path(BN_SOURCE_DIR) / "content");
        bn::PhysicsWorld::defaultSettingsError(true);
        fs::remove_all(data);
    }
    // Sends one automation line and parses the reply. A reply that is not valid JSON throws and so
    // fails the test.
    json ask(app::AutomationDriver& d, const std::string& line) { return json::parse(d.handleLine(line)); }
};

TEST_F(BadInput, AutomationRefusesDeepValuesAndNumbersOutOfRangeAndShowsThem) {
    ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
    app::AutomationDriver d;
    ASSERT_EQ(ask(d, R"({"cmd":"load","scene":"example"})")["ok"], true);
    // Remembered so that the end of the test can show that the refused "set" left the field alone.
    const json period = ask(d, R"({"cmd":"get","object":"Mover","component":"Oscillator","field":"period"})")["value"];
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string line;
        const char* error;
    };
    // Column 83 in the first case: the text before the brackets takes 19 columns, so it is the
    // 64th bracket, and with the outer object as level 1 it opens level 65. Other values are
    // chosen to fit a wider type only: 1e39 is a valid double but beyond a float, and 4294967297
    // would become 1 if cut to 32 bits. The value -3.4e38 does fit a float, so there it is the
    // limit of 1000000 that refuses it.
    const Case cases[] = {
        {R"({"cmd":"step","id":)" + deep + "}", "malformed JSON: line 1, column 83: nested deeper than 64 levels"},
        {R"({"cmd":"timescale","value":1e39})", "\"value\" must be a number from 0 to 100, got 1e+39"},
        {R"({"cmd":"timescale","value":-0.5})", "got -0.5"},
        {R"({"cmd":"step","frames":1000000000000})", "\"frames\" must be a whole number from 0 to 216000"},
        {R"({"cmd":"step","seconds":1e308})", "\"seconds\" must be a number from 0 to 3600, got 1e+308"},
        {R"({"cmd":"prefs.set","key":"V","value":1e300})", "\"value\" 1e+300 is not a finite float"},
        {R"({"cmd":"prefs.set","key":"V","value":99999999999999})", "does not fit a 32-bit int"},
        {R"({"cmd":"kesto.set","key":"V","value":4294967297})", "\"value\" 4294967297 does not fit a 32-bit int"},
        {R"({"cmd":"kesto.set","key":"V","value":18446744073709551615})", "does not fit a 32-bit int"},
        {R"({"cmd":"kesto.set","key":"V","value":1e39})", "\"value\" 1e+39 is not a finite float"},
        {R"({"cmd":"set","object":"Mover","component":"Transform","field":"localScale","value":[1e20,1e20,1]})",
         "not a finite float within +-1000000"},
        {R"({"cmd":"set","object":"Mover","component":"Transform","field":"localEulerAngles","value":[0,0,-3.4e38]})",
         "not a finite float within"},
        {R"({"cmd":"set","object":"Mover","component":"Oscillator","field":"period","value":1e39})",
         "not a finite float"},
        {R"({"cmd":"set","object":"Mover","component":"Oscillator","field":"swings","value":4294967296})",
         "beyond 32 bits"},
        {R"({"cmd":"call","object":"Mover","message":"Reset","arg":1e39})", "finite"},
        {R"({"cmd":"call","object":"Mover","message":"Reset","arg":[1,1e39]})", "finite"},
        {R"({"cmd":"touch","phase":"began","index":0,"x":1e39,"y":1})",
         "\"x\" must be a number from -1000000 to 1000000, got 1e+39"},
        {R"({"cmd":"touch","phase":"began","index":4294967296,"x":1,"y":1})", "\"index\" must be a whole number"},
        {R"({"cmd":"quit","code":4294967296})", "\"code\" must be a whole number from 0 to 255"},
        {R"({"cmd":"log","lines":-1})", "\"lines\" must be a whole number from 0"},
    };
    for (const auto& c : cases) {
        auto r = ask(d, c.line);
        // The first line is over 200000 characters long, so only its start goes into a failure
        // message.
        EXPECT_EQ(r["ok"], false) << c.line.substr(0, 80);
        EXPECT_NE(r.value("error", std::string()).find(c.error), std::string::npos) << r.dump().substr(0, 300);
        EXPECT_FALSE(r.contains("id")) << "an id that could not be read is not echoed";
    }
    // One of the refused lines was a quit with code 4294967296, which would be 0 if cut to 32
    // bits.
    EXPECT_FALSE(d.quitRequested());
    auto step = ask(d, R"({"cmd":"step","frames":2})");
    // JSON has no way to write NaN or infinity and the library writes null for them, so a time
    // spoiled by one of the refused values would not be a number here.
    ASSERT_TRUE(step["time"].is_number()) << step.dump();
    EXPECT_EQ(ask(d, R"({"cmd":"prefs.get","key":"V"})")["value"], nullptr) << "nothing stored";
    EXPECT_EQ(ask(d, R"({"cmd":"kesto.get","key":"V"})")["value"], nullptr) << "nothing stored";
    EXPECT_EQ(ask(d, R"({"cmd":"get","object":"Mover","component":"Oscillator","field":"period"})")["value"], period);
    EXPECT_EQ(ask(d, R"({"cmd":"step","id":[[[1]]]})")["id"], json::parse("[[[1]]]")) << "a shallow id is echoed";
}

TEST_F(BadInput, CommandLineNumbersMustBeFiniteAndInRange) {
    struct Case {
        double seconds;
        int frames;
        const char* error;  // empty: accepted
    };
    // Each refused case breaks one option and leaves the other valid, so the message can come only
    // from the value under test.
    const Case cases[] = {
        {10, 1, ""},
        {std::nan(""), 1, "--seconds must be a number from 0 to 604800, got nan"},
        {1e308, 1, "--seconds must be a number from 0 to 604800, got 1e+308"},
        {-1, 1, "got -1"},
        {std::numeric_limits<double>::infinity(), 1, "got inf"},
        {10, 0, "--frames must be a whole number from 1 to 36000, got 0"},
        {10, 2000000000, "got 2000000000"},
    };
    for (const auto& c : cases) {
        app::RunOptions o;
        o.seconds = c.seconds;
        o.frames = c.frames;
        const std::string err = app::checkRunOptions(o);
        // Accepted cases need their own comparison: searching for an empty string succeeds in any
        // text, so the find above would let an unexpected error pass.
        if (*c.error) {
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST_F(BadInput, AContentFolderWithABrokenPhysicsFileStopsTheStart) {
    const fs::path content = data / "content";
    app::RunOptions o;
    o.headless = true;
    o.contentDir = (data / "nothing").string();
    // The folder is created empty, so the error is about the missing build.json and not about a
    // missing folder.
    fs::create_directories(o.contentDir);
    EXPECT_NE(app::prepareEngine(o).find("is not a content folder (no build.json in it)"), std::string::npos);

    fs::create_directories(content);
    // With a real build.json in place the start gets past the first check and reaches the physics
    // file.
    fs::copy_file(fs::path(BN_SOURCE_DIR) / "content/build.json", content / "build.json");
    writeText(content / "settings/physics.json",
              "{\n  \"gravity\": [0, -9.81],\n  \"layers\": [\"Default\" \"Player\"]\n}\n");
    o.contentDir = content.string();
    const std::string err = app::prepareEngine(o);
    EXPECT_NE(err.find("settings/physics.json: not valid JSON: line 3, column 31"), std::string::npos) << err;
    // The same options given to the headless runner end it with exit code 2 instead of starting a
    // game.
    EXPECT_EQ(app::runHeadless(o), 2);

    // Valid JSON with unusable values. 4294967304 is 2^32 + 8, so cut to 32 bits it would be 8 and
    // pass the range of 1 to 100; the check must look at the full number.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"gravity": [0, 1e39]})", "gravity must be [x, y] of finite numbers"},
        {R"({"velocityIterations": 2000000000})",
         "velocityIterations must be a whole number from 1 to 100, got 2000000000"},
        {R"({"positionIterations": -3})", "positionIterations must be a whole number from 1 to 100, got -3"},
        {R"({"velocityIterations": 4294967304})", "got 4294967304"},
        {R"({"positionIterations": 2.5})", "got 2.5"},
    };
    for (const auto& c : cases) {
        // The file is replaced and the engine prepared again in the same process, so each call has
        // to read the settings anew and not answer from the last attempt.
        writeText(content / "settings/physics.json", c.text);
        const std::string e = app::prepareEngine(o);
        EXPECT_NE(e.find("settings/physics.json: "), std::string::npos) << e;
        EXPECT_NE(e.find(c.error), std::string::npos) << e;
    }

    // A missing physics file is allowed, unlike a broken one. This start succeeds, and the content
    // root is then the folder given in the options.
    fs::remove(content / "settings/physics.json");
    EXPECT_EQ(app::prepareEngine(o), "") << "no physics file: the built-in settings";
    EXPECT_EQ(bn::Paths::contentRoot(), content);
}

TEST_F(BadInput, PrefsDumpReportsADamagedStoreAndChangesNothing) {
    struct Case {
        const char* what;
        std::string text;
        const char* listed;  // a line the listing still shows (empty: none)
        const char* fault;
    };
    // The first text is damaged as a whole: "n" could begin null, so the parser stops at the "o"
    // in column 4. The second is valid JSON with one bad entry, and the good entry beside it must
    // still be listed.
    const Case cases[] = {
        {"not JSON", "{ not json", "", "not valid JSON: line 1, column 4: syntax error"},
        {"one entry beyond 32 bits",
         R"({"format":1,"values":{"Coin":{"t":"int","v":5000},"Big":{"t":"int","v":99999999999999}}})",
         "Coin\tint\t5000", "entry \"Big\" is not a 32-bit int"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, so the file and the count of files set aside belong
        // to this case alone.
        fs::remove_all(data);
        writeText(data / "prefs.json", c.text);
        for (const char* verb : {"dump", "get"}) {
            std::string out, err;
            std::vector<std::string> args{verb};
            // "get" asks for Coin, which the second store holds intact. The command still returns
            // 1, because a fault anywhere in the store is reported.
            if (std::string(verb) == "get") args.push_back("Coin");
            EXPECT_EQ(app::runPrefsCommand(args, out, err), 1) << verb;
            EXPECT_NE(err.find(c.fault), std::string::npos) << err;
            if (*c.listed && std::string(verb) == "dump") {
                EXPECT_NE(out.find(c.listed), std::string::npos) << out;
            }
            EXPECT_EQ(slurp(data / "prefs.json"), c.text) << "inspection never changes the file";
            // Nor is the damaged store moved to a ".corrupt-" name; looking at it leaves it where
            // it is.
            EXPECT_EQ(countAside(data), 0);
        }
    }
}

TEST_F(BadInput, PrefsSetRefusesValuesTheStoreCannotReadBack) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* error;
    };
    // A value that does not parse as its type ends with 2, text that is not UTF-8 with 1. The bad
    // bytes differ in kind: ff never occurs in UTF-8, c3 needs a continuation byte but is followed
    // by "(", and ed a0 80 encodes a surrogate. Unreadable bytes are shown as "?". The last key
    // has 100000 letters and one bad byte, hence the 100001 in its message.
    const Case cases[] = {
        {{"set", "V", "nan", "--type", "float"}, 2, "\"nan\" is not a finite float"},
        {{"set", "V", "inf", "--type", "float"}, 2, "is not a finite float"},
        {{"set", "V", "1e39", "--type", "float"}, 2, "is not a float"},
        {{"set", "Coin", "99999999999999", "--type", "int"},
         2,
         "\"99999999999999\" is not an int (whole numbers from -2147483648 to 2147483647)"},
        {{"set", "V\xff", "1"}, 1, "the key \"V?\" is not UTF-8 text; nothing is stored"},
        {{"set", "V", "\xc3\x28", "--type", "string"}, 1, "the value \"?(\" is not UTF-8 text"},
        {{"set", "V", "\xed\xa0\x80", "--framework", "--type", "System.String"}, 1, "is not UTF-8 text"},
        {{"set", std::string(100000, 'k') + "\xff", "1"}, 1, "... (100001 bytes)\" is not UTF-8"},
    };
    std::string out, err;
    // A good value is stored first, to show that the refusals below neither replace nor lose it.
    ASSERT_EQ(app::runPrefsCommand({"set", "Coin", "5000"}, out, err), 0) << err;
    for (const auto& c : cases) {
        // Both the search and the length limit below must see the message of this case only.
        err.clear();
        EXPECT_EQ(app::runPrefsCommand(c.args, out, err), c.code) << c.args[1].substr(0, 20) << " " << c.args[2];
        EXPECT_NE(err.find(c.error), std::string::npos) << err.substr(0, 300);
        EXPECT_LT(err.size(), 300u) << "what is echoed is cut";
    }
    // Drops what is held in memory, so the checks below read the store again from disk. The log is
    // captured before the first read, because a complaint about the file would come at that point.
    bn::PlayerPrefs::reset();
    bn::LogCapture log;
    EXPECT_EQ(bn::PlayerPrefs::getInt("Coin"), 5000);
    EXPECT_FALSE(bn::PlayerPrefs::hasKey("V"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BadInput, TheExecutableRefusesBadNumbersAndDocumentsTheContentOption) {
    const char* exe = std::getenv("BN_EXE");
    if (!exe) GTEST_SKIP() << "BN_EXE not set (run through ctest)";
    // The shell opens the output files before the program starts, so the folder has to exist
    // already.
    fs::create_directories(data);
    const fs::path errFile = data / "err.txt", outFile = data / "out.txt";
    struct Case {
        const char* args;
        int code;
        const char* text;
    };
    // Here the numbers pass through the real option parser, which accepts "nan" as a number; the
    // range check is what refuses it.
    const Case cases[] = {
        {"--headless --seconds nan", 2, "--seconds must be a number from 0 to 604800, got nan"},
        {"--headless --seconds 1e308", 2, "got 1e+308"},
        {"--help", 0, "--content"},
    };
    for (const auto& c : cases) {
        const std::string cmd = std::string(exe) + " " + c.args + " --data-dir " + data.string() + " > " +
                                outFile.string() + " 2> " + errFile.string();
        const int rc = std::system(cmd.c_str());
        // The exit status is read only after a normal exit; a crash stops the test here with the
        // arguments shown.
        ASSERT_TRUE(WIFEXITED(rc)) << c.args;
        EXPECT_EQ(WEXITSTATUS(rc), c.code) << c.args;
        // Both streams are searched together, so a case need not say whether its text is an error
        // or ordinary output.
        EXPECT_NE((slurp(outFile) + slurp(errFile)).find(c.text), std::string::npos)
            << c.args << ": " << slurp(errFile);
    }
}

}  // namespace
