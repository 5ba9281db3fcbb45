// SPDX-License-Identifier: MIT

// The player's own configuration: window preferences, the bindings file over the shipped one and
// the controller mappings, all read from the config folder.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/WindowPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"

namespace fs = std::filesystem;

namespace {

// Points XDG_CONFIG_HOME at a fresh folder for the test's life.
class ConfigHome : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::path(::testing::TempDir()) / ("bn-config-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(dir());
        // The old value is copied before setenv, which may invalidate the pointer from getenv. The
        // flag keeps an unset variable apart from one set to an empty string, so that TearDown can
        // restore either state.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(home_);
    }
    fs::path dir() const { return home_ / "bamboo-ninja"; }
    // The temporary stream is closed when the statement ends, so the file is complete before the
    // code under test opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir() / name) << text; }

    fs::path home_;
    std::string old_;
    bool hadOld_ = false;
};

using WindowPrefsTest = ConfigHome;

TEST_F(WindowPrefsTest, FileIsInTheConfigFolderAndRoundTrips) {
    EXPECT_EQ(app::windowPrefsFile(), dir() / "window.json");
    // The folder exists but holds no file yet, so the defaults are returned without an error.
    auto first = app::loadWindowPrefs(app::windowPrefsFile());
    EXPECT_TRUE(first.error.empty()) << "a first run has no file and no error";
    EXPECT_EQ(first.prefs.width, 1280);
    EXPECT_FALSE(first.prefs.fullscreen);

    fs::remove_all(home_);  // the writer creates the folders
    // The values are fullscreen, width and height in that order, and all differ from the defaults,
    // so reading back defaults would be noticed.
    ASSERT_EQ(app::saveWindowPrefs(app::windowPrefsFile(), {true, 1600, 900}), "");
    auto again = app::loadWindowPrefs(app::windowPrefsFile());
    EXPECT_EQ(again.error, "");
    EXPECT_TRUE(again.prefs.fullscreen);
    EXPECT_EQ(again.prefs.width, 1600);
    EXPECT_EQ(again.prefs.height, 900);
}

TEST_F(WindowPrefsTest, BrokenFilesNameTheFileAndTheProblemAndGiveTheDefaults) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The first text has a usable width of 1000 before the mistake, yet the default comes back:
    // nothing is kept from a broken file. The two large widths fail at different stages.
    // 99999999999 is read and then found out of range, while 1e400 is too big for a double and
    // already fails in the parser.
    const Case cases[] = {
        {"{\"width\": 1000,\n \"height\": }", "line 2"},
        {"[1280, 720]", "expected an object"},
        {R"({"fullscreen": "yes"})", "fullscreen: expected true or false"},
        {R"({"width": 12.5})", "width: expected a whole number"},
        {R"({"height": 100})", "height: 100 is outside 320..16384"},
        {R"({"width": 99999999999})", "width: 99999999999 is outside"},
        {R"({"widht": 1000})", "unknown entry \"widht\""},
        {R"({"width": 1e400})", "not valid JSON: line 1, column"},
        {R"({"height": -1e400})", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("window.json", c.text);
        auto r = app::loadWindowPrefs(app::windowPrefsFile());
        EXPECT_NE(r.error.find((dir() / "window.json").string()), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        // Compared with a default-constructed WindowPrefs, so this check follows the defaults if
        // they change.
        EXPECT_EQ(r.prefs.width, app::WindowPrefs{}.width);
        EXPECT_FALSE(r.prefs.fullscreen);
    }
}

TEST_F(WindowPrefsTest, ADirectoryInPlaceOfTheFileIsSaidToBeOne) {
    // Puts a folder at the very path where the file is expected.
    std::filesystem::create_directories(app::windowPrefsFile());
    auto r = app::loadWindowPrefs(app::windowPrefsFile());
    EXPECT_NE(r.error.find("window.json: is a directory, not a file"), std::string::npos) << r.error;
    EXPECT_EQ(r.prefs.width, app::WindowPrefs{}.width);
}

class PlayerBindings : public ConfigHome {
protected:
    void SetUp() override {
        // The config folder has to be in place before a test calls init(), which reads the
        // bindings from it.
        ConfigHome::SetUp();
        bn::Input::reset();
        bn::InputDevices::reset();
        // Starts SDL without any subsystem; key events are built by hand, so no window is needed.
        ASSERT_EQ(SDL_Init(0), 0);
    }
    void TearDown() override {
        // The devices are shut down before their state is reset, and the environment is restored
        // last.
        bn::InputDevices::shutdown();
        bn::Input::reset();
        bn::InputDevices::reset();
        ConfigHome::TearDown();
    }
    // Presses a key through the same event handler as real input, starts a frame so that the press
    // takes effect, and reads the action. The release and second frame leave nothing held for the
    // next call.
    static bool held(SDL_Scancode key, const char* action) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        bn::InputDevices::handleEvent(e);
        bn::Input::beginFrame();
        const bool on = bn::Input::getAction(action);
        e.type = SDL_KEYUP;
        bn::InputDevices::handleEvent(e);
        bn::Input::beginFrame();
        return on;
    }
};

TEST_F(PlayerBindings, TheConfigFileRebindsOnlyTheActionsItNames) {
    write("bindings.json", R"({"keyboard": {"jump": ["Z"], "dash": []}, "gamepad": {"pause": ["back"]}})");
    bn::InputDevices::init();
    EXPECT_TRUE(held(SDL_SCANCODE_Z, "jump"));
    EXPECT_FALSE(held(SDL_SCANCODE_SPACE, "jump")) << "the named action loses its shipped keys";
    EXPECT_FALSE(held(SDL_SCANCODE_K, "dash")) << "an empty list unbinds";
    EXPECT_TRUE(held(SDL_SCANCODE_LEFT, "left")) << "actions the file does not name keep theirs";
    const auto& b = bn::InputDevices::bindings();
    // Counting the buttons catches a shipped pause button left beside the new one, which checking
    // for the new button alone would miss.
    int pauseButtons = 0;
    for (const auto& btn : b.buttons)
        if (btn.action == "pause") {
            ++pauseButtons;
            EXPECT_EQ(btn.button, SDL_CONTROLLER_BUTTON_BACK);
        }
    EXPECT_EQ(pauseButtons, 1);
    // The shipped set is the baseline, so the sizes below still hold if keys of other actions are
    // added to it. Here the key count drops by four: five go and one comes.
    const auto shipped = bn::InputDevices::shippedBindings();
    EXPECT_EQ(b.axes.size(), shipped.axes.size()) << "the stick directions are not named and stay";
    EXPECT_EQ(b.keys.size(), shipped.keys.size() - 3 - 2 + 1) << "jump's three keys and dash's two go, Z comes";
}

TEST_F(PlayerBindings, ABrokenConfigFileIsReportedLikeTheShippedOneAndChangesNothing) {
    write("bindings.json", R"({"keyboard": {"jump": ["NotAKey"]}})");
    // Has to exist before init(), which reports the broken file while loading it.
    bn::LogCapture log;
    bn::InputDevices::init();
    const std::string file = (dir() / "bindings.json").string();
    EXPECT_TRUE(log.contains(file + ": keyboard.jump: unknown key \"NotAKey\"")) << "same precise error";
    // One unknown key is enough to reject the whole file, so jump is not left without keys.
    EXPECT_TRUE(held(SDL_SCANCODE_SPACE, "jump")) << "the shipped bindings stay";
}

TEST_F(PlayerBindings, ControllerMappingsOfTheConfigFolderAreAdded) {
    // SDL keeps controller mappings only while this subsystem runs; the matching quit is at the
    // end of the test.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
    const char* guid = "03000000aaaa0000bbbb000000000000";
    write("gamecontrollerdb.txt",
          std::string("# player's pad\n") + guid + ",Bamboo Test Pad,a:b0,b:b1,x:b2,y:b3,start:b7,platform:Linux,\n");
    // The result is the number of mappings added: the "#" line does not count, and the missing
    // file below gives 0.
    EXPECT_EQ(bn::InputDevices::addControllerMappings(dir() / "gamecontrollerdb.txt"), 1);
    // SDL returns a newly allocated string, which the caller must release with SDL_free.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Bamboo Test Pad"), std::string::npos);
    SDL_free(mapping);
    EXPECT_EQ(bn::InputDevices::addControllerMappings(dir() / "missing.txt"), 0);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(PlayerBindings, WhatABrokenConfigFileEchoesIsCut) {
    // The oversized name stands where an action is expected, so the error has to mention it. The
    // message gives its start and full length, 10000000 bytes, and each log line must stay under
    // 1000 characters.
    const std::string longName(10'000'000, 'x');
    write("bindings.json", R"({"keyboard": {")" + longName + R"(": ["Z"]}})");
    bn::LogCapture log;
    bn::InputDevices::init();
    // Without this check the loop below would pass on an empty log.
    ASSERT_FALSE(log.lines().empty());
    for (const auto& line : log.lines()) EXPECT_LT(line.size(), 1000u) << line.substr(0, 200);
    EXPECT_TRUE(log.contains("... (10000000 bytes)"));
    EXPECT_TRUE(held(SDL_SCANCODE_SPACE, "jump")) << "the shipped bindings stay";
}

}  // namespace
