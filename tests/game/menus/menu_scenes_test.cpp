// SPDX-License-Identifier: MIT

// The title, the stories, the menu controller and the quit button on the shipped scenes: where the
// title leads on first and later runs, the story timer and skip, the progress reset, the gift of
// one watched video, the volume toggle and the quit-time rating board.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"
#include "framework/ads/AdCreator.h"
#include "framework/ads/AdvertisementManager.h"
#include "game/menus/LevelMap.h"
#include "game/menus/MainMenu.h"
#include "game/menus/StoryScenes.h"
#include "menu_fixture.h"

using bn::PlayerPrefs;

namespace menutest {
// An ad manager whose video the test finishes by hand, with any result, as often as it likes.
class HandAds : public kesto::AdvertisementManager {
    BN_COMPONENT(HandAds, kesto::AdvertisementManager)
public:
    // Stays true in these tests; the case without a usable ad is made by destroying the
    // AdController object instead.
    bool ready = true;
    // Holds the callback of the latest show. It is set by showRewardedVideo, so a test first makes
    // sure that `shows` went up and then calls it.
    kesto::RewardedAdCallback pending;
    int shows = 0;

protected:
    bool isRewardedVideoReady() const override { return ready; }
    // Reports the video as started but gives no result. The caller's callback is kept past the
    // click, which lets a test end the same video several times and with different results.
    bool showRewardedVideo(const kesto::RewardedAdCallback& cb) override {
        ++shows;
        pending = cb;
        return true;
    }
};
BN_REGISTER(HandAds) {}

// Stands in for the boss that the chat panel starts. It counts calls, so a test can tell one start
// from two.
class Boss : public bn::Behaviour {
    BN_COMPONENT(Boss, bn::Behaviour)
public:
    int fights = 0;
    void ChienLuon() { ++fights; }
};
// The game code cannot know this test type, so the method is registered under its name to be
// reachable from a plain game object.
BN_REGISTER(Boss) { c.method("ChienLuon", &Boss::ChienLuon); }
}  // namespace menutest

namespace {
using menutest::MenuWorld;

// ---- title ----

struct TitleCase {
    const char* name;
    bool introSeen;        // "CotTruyen" stored before
    bool tap;              // a tap on the title before the timer
    const char* expected;  // scene after the title
};

// Runs each row from its own fresh save, since every parameter gets a new fixture.
class TitleRuns : public MenuWorld, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleRuns, FirstRunTellsTheIntroLaterRunsGoToTheMenu) {
    const TitleCase& c = GetParam();
    if (c.introSeen) {
        setInt("CotTruyen", 0);  // stored when the intro started, even if it was left early
        setInt("G11", 1);
    }
    load("Title");
    // The fallback of -1 differs from every expected value here, so these checks also prove that
    // the title wrote the keys.
    EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("AudioValue", -1), 1.0f) << "default sound settings";
    EXPECT_EQ(getInt("MusicOn"), 1);
    EXPECT_EQ(getInt("Theme"), 0);
    if (c.tap) {
        comp<bn::Button>("Canvas/Start")->click();
        frames(2);
    } else {
        // At 60 frames a second this is 294 frames, plus the one stepped by load(): 295 of the 300
        // that make 5 s. The 18 frames below bring it to 313, past the timer.
        seconds(4.9);
        EXPECT_EQ(scene(), "Title") << "the title holds for 5 s";
        seconds(0.3);
    }
    EXPECT_EQ(scene(), c.expected);
    // On a first run nothing stored this key beforehand and a missing key reads as -1, so 0 means
    // it was written on the way to the intro. On later runs it must be left as it was.
    EXPECT_EQ(getInt("CotTruyen"), 0);
}

// The last argument turns each row's name into the test's suffix. GoogleTest wants these unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, TitleRuns,
                         ::testing::Values(TitleCase{"FirstRunTimer", false, false, "cot1"},
                                           TitleCase{"FirstRunTap", false, true, "cot1"},
                                           TitleCase{"LaterRunTimer", true, false, "Select"},
                                           TitleCase{"LaterRunTap", true, true, "Select"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MenuWorld, TitleTappedAndTimedOutLeavesOnce) {
    load("Title");
    auto* title = comp<game::FirstScene>("Title");
    ASSERT_NE(title, nullptr);
    // 297 frames plus the one from load() make 298 of 300, so the timer is still pending when
    // Play() is called.
    seconds(4.95);
    title->Play();  // a tap in the very frame before the timer
    seconds(0.5);
    EXPECT_EQ(scene(), "cot1");
    seconds(1);
    EXPECT_EQ(scene(), "cot1") << "the timer must not load the intro a second time";
}

// Every scene a player sits in outside a level has its theme sounding after its first frame.
struct MusicCase {
    const char* scene;
    const char* source;  // the music's AudioSource
    const char* clip;
};

// The scene name doubles as the test name below, so a scene can have just one row.
class SceneMusic : public MenuWorld, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(SceneMusic, ThemePlaysFromTheFirstFrame) {
    const MusicCase& c = GetParam();
    setInt("CotTruyen", 0);  // the title would otherwise leave for the intro as it ends
    load(c.scene);
    auto* music = comp<bn::AudioSource>(c.source);
    ASSERT_NE(music, nullptr) << c.source;
    EXPECT_TRUE(music->isPlaying()) << c.scene << ": its theme is silent after the first frame";
    ASSERT_NE(music->playingClip(), nullptr);
    EXPECT_EQ(music->playingClip()->name, c.clip);
    // Kept under the title's 5 s and the story's 12 s; a longer wait would leave the scene and
    // destroy the source that `music` points to.
    seconds(3);
    EXPECT_TRUE(music->isPlaying()) << c.scene << ": the theme loops on";
}

INSTANTIATE_TEST_SUITE_P(, SceneMusic,
                         ::testing::Values(MusicCase{"Title", "Title/Theme", "music/bamboo_theme_1"},
                                           MusicCase{"cot1", "Story/Music", "music/menu_theme"},
                                           MusicCase{"Select", "Audio/Theme", "music/menu_theme"}),
                         [](const auto& i) { return std::string(i.param.scene); });

// ---- intro story ----

struct StoryCase {
    const char* name;
    double skipAt;   // < 0: no skip
    double checkAt;  // seconds after the story starts
    const char* expected;
};

// Checks the story's end from both sides of the timer and after a skip, with times counted from
// the load.
class StoryTimer : public MenuWorld, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(StoryTimer, EndsAtTwelveSecondsOrAtTheSkip) {
    const StoryCase& c = GetParam();
    load("cot1");
    // The value stored under the first key is itself the name of the second key.
    EXPECT_EQ(PlayerPrefs::getString("TransInUse"), "bienhinh_goccay");
    EXPECT_EQ(getInt("bienhinh_goccay"), 1);
    double t = 0;
    if (c.skipAt >= 0) {
        seconds(c.skipAt);
        t = c.skipAt;
        comp<bn::Button>("Canvas/Skip")->click();
    }
    // Steps just the rest of the time, because checkAt counts from the start of the story. For
    // SkipMidway that is 5.1 - 5.0 = 0.1 s, or 6 frames after the click. Without a skip, 11.9 s
    // gives 714 frames and 12.1 s gives 726, on either side of the 720 that make 12 s.
    seconds(c.checkAt - t);
    EXPECT_EQ(scene(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, StoryTimer,
                         ::testing::Values(StoryCase{"JustBeforeTwelve", -1, 11.9, "cot1"},
                                           StoryCase{"JustAfterTwelve", -1, 12.1, "truc1"},
                                           StoryCase{"SkipAtOnce", 0.1, 0.2, "truc1"},
                                           StoryCase{"SkipMidway", 5.0, 5.1, "truc1"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MenuWorld, StoryPanelsComeUpInTurnWithTheirSounds) {
    load("cot1");
    auto* reel = comp<game::StoryReel>("Story");
    ASSERT_NE(reel, nullptr);
    // `shown` counts the panels brought up so far, and the first one is already up after the
    // loading frame.
    EXPECT_EQ(reel->shown, 1);
    EXPECT_TRUE(shown("Canvas/Panel1"));
    EXPECT_FALSE(shown("Canvas/Panel2"));
    // Uses the reel's own interval, so a change of pace in the scene does not break the test.
    // Three intervals add panels 2, 3 and 4, and 0.1 s is the margin.
    seconds(reel->interval * 3 + 0.1);
    EXPECT_EQ(reel->shown, 4);
    EXPECT_TRUE(shown("Canvas/Panel4"));
}

// ---- end story ----

TEST_F(MenuWorld, ProgressResetLocksLevelsButKeepsTruc1CoinsGemsAndTuyet1) {
    // Samples each family of level keys, near both ends of its range, together with values the
    // reset must leave alone. Truc1 has both a kept key and a cleared one: the level stays open
    // while its Scroll value drops from 3 to 0.
    setInt("Truc1", 1);
    setInt("Truc1Scroll", 3);
    setInt("Truc9", 1);
    setInt("Truc9Scroll", 2);
    setInt("Rung15", 1);
    setInt("Rung3Scroll", 1);
    setInt("Nui7", 1);
    setInt("Nui15Scroll", 3);
    setInt("Boss1", 1);
    setInt("Tuyet1", 1);
    setInt("Coin", 777);
    setInt("DM", 44);
    load("cotend");
    comp<bn::Button>("Canvas/Again")->click();
    frames(2);
    EXPECT_EQ(scene(), "Select");
    // Cleared keys are expected to hold 0. getInt gives -1 for a missing key, so a reset that
    // deleted the keys would fail here.
    const std::vector<std::pair<const char*, int>> after = {
        {"Truc1", 1}, {"Truc1Scroll", 0}, {"Truc9", 0}, {"Truc9Scroll", 0}, {"Rung15", 0}, {"Rung3Scroll", 0},
        {"Nui7", 0},  {"Nui15Scroll", 0}, {"Boss1", 0}, {"Tuyet1", 1},      {"Coin", 777}, {"DM", 44}};
    for (auto [k, v] : after) EXPECT_EQ(getInt(k), v) << k;
}

// The counterpart of the reset test: both buttons lead to Select, but this one must leave progress
// untouched.
TEST_F(MenuWorld, EndStoryMenuButtonGoesHomeWithoutReset) {
    setInt("Truc9", 1);
    load("cotend");
    comp<bn::Button>("Canvas/Menu")->click();
    frames(2);
    EXPECT_EQ(scene(), "Select");
    EXPECT_EQ(getInt("Truc9"), 1);
}

TEST_F(MenuWorld, BossIntroPanelStartsTheFight) {
    load("example");
    auto* boss = bn::GameObject::create("Orochi")->addComponent<menutest::Boss>();
    auto* chat = bn::GameObject::create("ChatPanel")->addComponent<game::ChatStory>();
    chat->orochi = boss->gameObject();
    chat->Chien();
    EXPECT_EQ(boss->fights, 1);
    // Empties the reference while the boss object itself lives on, so an unchanged count means
    // that Chien() did not reach it some other way.
    chat->orochi.reset();
    chat->Chien();  // no boss set: nothing happens
    EXPECT_EQ(boss->fights, 1);
}

// ---- menu controller ----

class MenuController : public MenuWorld {
protected:
    // Stays null after open(false), so only tests that open with ads may use it.
    menutest::HandAds* ads = nullptr;
    game::mainlv* menu = nullptr;
    // Stores G11 first so that the first-visit guide does not cover the menu. The ad manager is
    // created before the scene and marked persistent, otherwise loading Select would destroy it.
    // Any save values the menu reads at its start must be set before this call.
    void open(bool withAds = true) {
        setInt("G11", 1);
        if (withAds) {
            bn::GameObject* g = bn::GameObject::create("Ads");
            bn::dontDestroyOnLoad(g);
            ads = g->addComponent<menutest::HandAds>();
        }
        load("Select");
        menu = comp<game::mainlv>("CanvasMain");
        ASSERT_NE(menu, nullptr);
    }
    // The path must name an object with a Text; a wrong one is a null dereference, not a failed
    // expectation.
    std::string text(const char* path) { return comp<bn::Text>(path)->text; }
};

TEST_F(MenuController, GiftOfOneVideoGrantsOnceAndOnlyForARewardedEnd) {
    // Odd starting amounts show that the gift adds to the stock: 120 + 200 = 320 coins and 3 + 10
    // = 13 for DM.
    setInt("Coin", 120);
    setInt("DM", 3);
    open();
    frames(1);
    ASSERT_TRUE(shown("CanvasMain/MainPanel/FreeGift")) << "a video is ready and one gift is left";
    comp<bn::Button>("CanvasMain/MainPanel/FreeGift")->click();
    // Must stop the test on failure, because `pending` is called next.
    ASSERT_EQ(ads->shows, 1);
    ads->pending(kesto::AdResult::Closed, "", 0);
    EXPECT_EQ(getInt("Coin"), 120) << "a video closed early grants nothing";
    EXPECT_EQ(menu->videosHas, 1);
    // The early close left videosHas at 1, so this result still pays and takes it to 0. The
    // repeated report further down then finds no gift left.
    ads->pending(kesto::AdResult::Rewarded, "", 0);
    EXPECT_EQ(getInt("Coin"), 320);
    EXPECT_EQ(getInt("DM"), 13);
    EXPECT_EQ(text("CanvasMain/CoinText"), "320");
    EXPECT_EQ(text("CanvasMain/DMText"), "13");
    EXPECT_TRUE(shown("CanvasMain/AddCoin"));
    EXPECT_EQ(menu->videosHas, 0);
    ads->pending(kesto::AdResult::Rewarded, "", 0);  // the same video reported twice
    EXPECT_EQ(getInt("Coin"), 320);
    frames(1);
    EXPECT_FALSE(shown("CanvasMain/MainPanel/FreeGift")) << "no gift left in this visit";
}

TEST_F(MenuController, GiftButtonFollowsVideosLeftAndAdReadiness) {
    struct Row {
        int videosHas;
        // False removes the scene's AdController while the ad manager stays ready.
        bool relay;
        bool visible;
    };
    for (Row r : {Row{1, true, true}, Row{0, true, false}, Row{2, false, false}}) {
        open();
        // Set after open(), since loading the scene creates a new menu component with its own
        // count.
        menu->videosHas = r.videosHas;
        if (!r.relay) bn::destroy(at("AdController"));
        frames(2);
        EXPECT_EQ(shown("CanvasMain/MainPanel/FreeGift"), r.visible) << r.videosHas << " " << r.relay;
        EXPECT_EQ(menu->activeGift, r.visible);
        // Drops the persistent Ads object too, so the next open() does not add a second one.
        // Unlike freshWorld(), this keeps the save.
        bn::Engine::reset();
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
    }
}

TEST_F(MenuController, GiftWithoutAnyAdManagerLeavesTheMenuUsable) {
    open(false);
    menu->ShowRewardAd();
    frames(5);
    EXPECT_EQ(scene(), "Select");
    // -1 means the key is still missing: no gift was paid and no amount was written.
    EXPECT_EQ(getInt("Coin"), -1);
    comp<bn::Button>("CanvasMain/MainPanel/Map")->click();
    frames(1);
    EXPECT_TRUE(shown("LevelMap"));
}

TEST_F(MenuController, VolumeToggleMutesAndRestores) {
    struct Row {
        float before, after;
        const char* label;
    };
    // The rows share one save. Although the first one mutes from 0.5, the second turns the sound
    // on at 1.0: switching on goes to full volume, not back to the earlier level.
    for (Row r : {Row{0.5f, 0.0f, "Music : Off"}, Row{0.0f, 1.0f, "Music : On"}, Row{1.0f, 0.0f, "Music : Off"}}) {
        PlayerPrefs::setFloat("AudioValue", r.before);
        open(false);
        menu->MusicOnOff();
        EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("AudioValue", -1), r.after) << r.before;
        // The stored value and the volume in effect must change together, or the choice would hold
        // only until or only after a restart.
        EXPECT_FLOAT_EQ(bn::AudioListener::volume(), r.after);
        EXPECT_EQ(text("CanvasMain/SettingsPanel/Board/Music/Label"), r.label);
        bn::Engine::reset();
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
    }
}

TEST_F(MenuController, FirstVisitShowsTheGuideOnce) {
    // Loads the scene directly because open() stores G11, which would hide the guide.
    load("Select");
    EXPECT_TRUE(shown("CanvasMain/Guide"));
    EXPECT_EQ(getInt("G11"), 1);
    load("Select");
    EXPECT_FALSE(shown("CanvasMain/Guide"));
}

TEST_F(MenuController, RatingPanelAnswersSetTheCountdown) {
    open(false);
    struct Row {
        const char* button;
        int countdown;
    };
    for (Row r : {Row{"RateNow", 100}, Row{"No", 30}, Row{"Later", 10}}) {
        menu->OpenPanel("RatePanel");
        comp<bn::Button>(std::string("CanvasMain/RatePanel/Board/") + r.button)->click();
        EXPECT_EQ(getInt("RateCountDown"), r.countdown) << r.button;
        EXPECT_FALSE(shown("CanvasMain/RatePanel"));
    }
    ASSERT_FALSE(bn::Application::openedURLs().empty());
    // rfind with position 0 can match only at the very start, so a result of 0 means the address
    // has this prefix.
    EXPECT_EQ(bn::Application::openedURLs().back().rfind("market://details?id=", 0), 0u);
}

// ---- quit button ----

struct QuitCase {
    const char* name;
    int gate;              // the stored gate value (-1: absent)
    int rated;             // "Rated" when the button is created
    // One letter for each press, in order. "qqbqqb" has the board on presses 3 and 6, so the count
    // starts again after a board.
    const char* outcomes;  // per press: q quits, b shows the board
};

class QuitBoard : public MenuWorld, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitBoard, EveryThirdQuitShowsTheBoardWhileItsConditionsHold) {
    const QuitCase& c = GetParam();
    if (c.gate >= 0) setInt("ContadorNiveles", c.gate);
    setInt("Rated", c.rated);
    // Starts the count of quit presses at zero, so that the third press is the first to qualify.
    setInt("Rate", 0);
    setInt("Tanxuat", 1);
    setInt("G11", 1);
    load("Select");
    auto* quitButton = comp<bn::Button>("CanvasMain/MainPanel/Quit");
    bn::GameObject* board = at("CanvasMain/QuitBoard");
    // The board is shown by moving it, not by activating it. Its resting place is remembered here,
    // and a y of 0 means it is up.
    const bn::Vec3 home = game::menus::placement(board);
    for (const char* o = c.outcomes; *o; ++o) {
        // Undoes both possible outcomes of the press before, so each press is judged alone.
        bn::Application::clearQuit();
        game::menus::placeAt(board, home);
        quitButton->click();
        const bool quit = bn::Application::quitRequested();
        const bool boardUp = game::menus::placement(board).y == 0.0f;
        EXPECT_EQ(quit, *o == 'q') << "press " << (o - c.outcomes + 1);
        EXPECT_EQ(boardUp, *o == 'b') << "press " << (o - c.outcomes + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(, QuitBoard,
                         ::testing::Values(QuitCase{"AfterAPlayedLevel", 1, 0, "qqbqqb"},
                                           QuitCase{"NeverPlayed", -1, 0, "qqqq"}, QuitCase{"GateAtZero", 0, 0, "qqqq"},
                                           QuitCase{"AlreadyRated", 3, 1, "qqqq"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MenuWorld, QuitReleaseWithoutPressOnlyRestoresTheTint) {
    setInt("G11", 1);
    load("Select");
    auto* q = comp<game::Quit>("CanvasMain/MainPanel/Quit");
    ASSERT_NE(q, nullptr);
    // Calls the release handler with no press before it, so the button is not armed and must not
    // quit.
    q->OnRelease_IE();
    EXPECT_FALSE(bn::Application::quitRequested());
    EXPECT_EQ(comp<bn::Image>("CanvasMain/MainPanel/Quit")->color, q->ColorOFF);
}

TEST_F(MenuWorld, QuitBoardAnswersAreRecordedAndEachQuits) {
    struct Case {
        const char* button;
        int answer, rated;
        const char* url;  // nullptr: none opened
    };
    const Case cases[] = {
        {"Rate", 1, 1, "market://details?id=com.kesto.bambooninja"},
        {"Later", 2, 0, nullptr},
        {"No", 3, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Empties the list of opened addresses. Otherwise the one from the Rate row would still be
        // there when Later expects none.
        bn::Application::reset();
        bn::Application::clearQuit();
        setInt("ContadorNiveles", 2);
        // Two presses already counted, so the single click below is the third and brings up the
        // board.
        setInt("Rate", 2);
        setInt("Rated", 0);
        setInt("Tanxuat", 1);
        setInt("G11", 1);
        load("Select");
        bn::GameObject* board = at("CanvasMain/QuitBoard");
        const bn::Vec3 home = game::menus::placement(board);
        comp<bn::Button>("CanvasMain/MainPanel/Quit")->click();
        ASSERT_EQ(game::menus::placement(board).y, 0.0f);
        // The press itself must not quit, so that the request checked at the end can come only
        // from the answer.
        ASSERT_FALSE(bn::Application::quitRequested());
        comp<bn::Button>(std::string("CanvasMain/QuitBoard/Board/") + c.button)->click();
        EXPECT_EQ(getInt("QuitBoardAnswer"), c.answer);
        EXPECT_EQ(game::menus::placement(board).y, home.y);
        // "No" stores 1 just as "Rate" does, which keeps the board away from later quits, as the
        // AlreadyRated row shows. "Later" leaves 0, so the board can return.
        EXPECT_EQ(getInt("Rated"), c.rated);
        EXPECT_EQ(bn::Application::openedURLs(), c.url ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_TRUE(bn::Application::quitRequested()) << "every answer of the quit board quits";
    }
}

}  // namespace
