// The level's boards driven by the focus keys alone, on the shipped truc1 through the automation
// driver: the level paused, the first key shows the focus on the board's first button, the
// arrows move it, Enter presses it; the finish and game-over boards and the offer boards likewise,
// with the back key closing an offer's "no coins" / "no video" board.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Widgets.h"
#include "game/ScriptedPlayer.h"

using nlohmann::json;

namespace {

// Each test drives the level with JSON commands to the automation driver and checks the result by
// reading the engine's objects directly. The input helpers step the frames they need, so state can
// be checked as soon as key() returns.
class LevelBoardsFocus : public PlaythroughTest {
protected:
    // A reply without "ok" counts as a failed load, and a fatal failure here makes gtest skip the
    // test body.
    void SetUp() override {
        freshWorld("boards-focus", 5);
        ASSERT_TRUE(ask({{"cmd", "load"}, {"scene", "truc1"}}).value("ok", false));
        step(120);
    }
    json ask(const json& cmd) { return json::parse(d.handleLine(cmd.dump())); }
    void step(int frames) { ask({{"cmd", "step"}, {"frames", frames}}); }
    // The press and the release each get a frame of their own. Without the step between them both
    // would arrive before the same frame, and without the last one the next press of the same
    // control could follow with no released frame between.
    void key(const char* control) {
        ask({{"cmd", "press"}, {"control", control}});
        step(1);
        ask({{"cmd", "release"}, {"control", control}});
        step(1);
    }
    // A path that finds no object reads as not shown, and an active object under an inactive
    // parent does too.
    static bool shown(const char* path) {
        bn::GameObject* g = bn::Engine::get().findByPath(path);
        return g && g->activeInHierarchy();
    }
    // With nothing focused this gives an empty string, so a failed comparison prints the expected
    // path instead of dereferencing null.
    static std::string focusedPath() {
        bn::Selectable* s = bn::FocusNavigator::focused();
        return s ? s->gameObject()->path() : std::string();
    }
    // ASSERT_TRUE returns from this helper alone; the calling test goes on after the failure.
    static void show(const char* path) {
        bn::GameObject* g = bn::Engine::get().findByPath(path);
        ASSERT_TRUE(g) << path;
        g->setActive(true);
    }

    app::AutomationDriver d;
};

TEST_F(LevelBoardsFocus, PauseBoardAndItsSettingsByKeysAlone) {
    ask({{"cmd", "call"}, {"object", "MainEventLog"}, {"message", "Pause"}});  // the pause button
    step(1);
    ASSERT_TRUE(shown("PauseCanvas"));
    EXPECT_EQ(bn::Time::timeScale(), 0.f);
    key("ui_down");
    EXPECT_EQ(focusedPath(), "PauseCanvas/SafeArea/Panel/Resume") << "the first key only shows the focus";
    key("ui_down");
    EXPECT_EQ(focusedPath(), "PauseCanvas/SafeArea/Panel/Setting");
    key("ui_submit");
    ASSERT_TRUE(shown("SettingsBoard/Board")) << "the settings board";
    EXPECT_FALSE(shown("PauseCanvas"));
    key("ui_next");
    EXPECT_EQ(focusedPath(), "SettingsBoard/Board/Main/MusicVolume") << "the settings board takes the focus";
    key("ui_cancel");
    ASSERT_TRUE(shown("PauseCanvas")) << "back to the pause board";
    EXPECT_FALSE(shown("SettingsBoard/Board"));
    EXPECT_EQ(bn::Time::timeScale(), 0.f) << "still paused";

    // "More..." leads to the older panel (the music switch), whose Back returns to the pause board.
    key("ui_next");
    // The returning board starts afresh: its first key lands on Resume again, not on Setting where
    // the focus was left.
    EXPECT_EQ(focusedPath(), "PauseCanvas/SafeArea/Panel/Resume");
    key("ui_next");
    key("ui_submit");
    ASSERT_TRUE(shown("SettingsBoard/Board"));
    key("ui_next");
    // The bound ends the search if More can't be reached; the assertion after it then reports
    // where the focus stopped.
    for (int i = 0; i < 8 && focusedPath() != "SettingsBoard/Board/Main/More"; ++i) key("ui_next");
    ASSERT_EQ(focusedPath(), "SettingsBoard/Board/Main/More");
    key("ui_submit");
    ASSERT_TRUE(shown("SettingCanvas"));
    EXPECT_FALSE(shown("SettingsBoard/Board"));
    key("ui_next");
    EXPECT_EQ(focusedPath(), "SettingCanvas/SafeArea/Panel/Music");
    key("ui_down");
    EXPECT_EQ(focusedPath(), "SettingCanvas/SafeArea/Panel/Back");
    key("ui_submit");
    ASSERT_TRUE(shown("PauseCanvas")) << "back to the pause board";
    EXPECT_FALSE(shown("SettingCanvas"));
    key("ui_next");
    EXPECT_EQ(focusedPath(), "PauseCanvas/SafeArea/Panel/Resume");
    key("ui_submit");
    EXPECT_FALSE(shown("PauseCanvas"));
    EXPECT_EQ(bn::Time::timeScale(), 1.f) << "Enter on Resume resumes";
}

TEST_F(LevelBoardsFocus, EachBoardFocusesItsFirstButtonAndTheOffersCloseOnBack) {
    struct Case {
        const char* board;
        const char* first;
        bool backCloses;
    } cases[] = {
        {"FinishCavas", "FinishCavas/SafeArea/Panel/Next", false},
        {"GameOverCamvas", "GameOverCamvas/SafeArea/Panel/Restart", false},
        {"HoiSinhCanvas", "HoiSinhCanvas/SafeArea/Panel/Video", false},
        {"NoMoneyCanvas", "NoMoneyCanvas/SafeArea/Panel/Back", true},
        {"NoVideosCanvas", "NoVideosCanvas/SafeArea/Panel/Back", true},
    };
    // The boards are opened by hand in one world, so each case has to close its own before the
    // next one opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        show(c.board);
        step(1);
        key("ui_next");
        EXPECT_EQ(focusedPath(), c.first);
        if (c.backCloses) {
            key("ui_cancel");
            EXPECT_FALSE(shown(c.board));
        } else {
            // These boards are not expected to answer the back key, so the test hides them itself.
            bn::Engine::get().findByPath(c.board)->setActive(false);
            step(1);
        }
    }
}

}  // namespace
