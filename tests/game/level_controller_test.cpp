// SPDX-License-Identifier: MIT

// The level controller in a small scene built in code: skill numbers, level identity, the
// out-of-lives board and its revives, finish and revive timers under pause, voice anti-repeat, and
// the framework operations it reaches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widgets.h"
#include "framework/ads/AdCreator.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/rate/RateManager.h"
#include "game/level/MainEventsLog.h"
#include "game/level/SkillTables.h"
#include "game/shared/Progress.h"

namespace fs = std::filesystem;
using bn::GameObject;
using bn::PlayerPrefs;
using game::MainEventsLog;

// ---- framework doubles: a manager with a video that the test completes by hand ----
namespace lctest {
// A rewarded video here starts at once but ends only when the test calls the stored callback, so
// the test decides which results arrive, in what order and how often. Interstitials are merely
// counted.
class FakeAds : public kesto::AdvertisementManager {
    BN_COMPONENT(FakeAds, kesto::AdvertisementManager)
public:
    bool ready = true;
    // Empty until a video is asked for, which lets a test assert that the request came through. It
    // is a copy, because the reports are sent after showRewardedVideo has returned, and a later
    // video replaces it.
    kesto::RewardedAdCallback pending;
    int interstitials = 0;

protected:
    bool isRewardedVideoReady() const override { return ready; }
    bool showRewardedVideo(const kesto::RewardedAdCallback& cb) override {
        pending = cb;
        return true;
    }
    // Answers true as if the ad were shown but never calls the callback, so nothing that waits for
    // the ad to close will run.
    bool showInterstitial(int, const kesto::InterstitialCallback&, kesto::InterstitialKind) override {
        ++interstitials;
        return true;
    }
};
BN_REGISTER(FakeAds) {}

// Keeps the reported numbers in order, so one comparison checks both their values and how many
// reports were made.
class FakeAnalytics : public kesto::AnalyticsManager {
    BN_COMPONENT(FakeAnalytics, kesto::AnalyticsManager)
public:
    std::vector<int> reports;

protected:
    void trackLevelProgression(int n) override { reports.push_back(n); }
};
BN_REGISTER(FakeAnalytics) {}
}  // namespace lctest

namespace {

// build() maps all these names to the same scene file, so levels differ by name alone. Names
// missing here matter too: a scene outside this list can't be loaded, which the leaving test
// relies on.
const char* kSceneNames[] = {"truc1", "truc7", "truc15", "rung4", "nui15", "Boss1", "Tuyet1", "Mystery"};

// Every test starts with a reset engine, a fixed random seed and a save folder named after the
// process and the test, so parallel runs don't share saves. build() assembles a controller by hand
// and run() moves the game time. Tests with several cases reset the engine and build again, but
// the stored preferences outlive that reset and must be cleared or overwritten where a case needs
// its own.
class LevelControllerTest : public ::testing::Test {
protected:
    fs::path dir;
    // Owns the clips for the whole test. The asset references made by clipList hold raw pointers
    // into these, so dropping an entry early would leave the controller with a dangling clip.
    std::vector<std::shared_ptr<bn::AudioClip>> clips;
    // Null until build() sets it. After an engine reset it must not be used until build() has run
    // again.
    MainEventsLog* lvl = nullptr;

    // The preferences are reset last, once the data folder is new and empty, so values kept in
    // memory by an earlier test don't leak into this one. The seed makes random picks such as
    // themes and voices repeat from run to run.
    void SetUp() override {
        bn::Engine::reset();
        bn::Random::seed(11);
        dir = fs::temp_directory_path() / ("bn-levelctl-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        bn::Paths::setDataDir(dir);
        bn::Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/tests/fixtures/game");
        PlayerPrefs::reset();
    }
    // The content root is shared by the whole process, so it is put back for tests of other
    // fixtures that run afterwards.
    void TearDown() override {
        bn::Engine::reset();
        PlayerPrefs::reset();
        bn::Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/content");
        fs::remove_all(dir);
    }

    GameObject* obj(const char* name, GameObject* parent) { return GameObject::create(name, parent); }
    // A framework manager on its own object, kept across scene loads like the managers object.
    template <typename T>
    T* manager(const char* name) {
        GameObject* g = obj(name, nullptr);
        // Tests create managers before build(), and the scene load in build() would otherwise take
        // the object away.
        bn::dontDestroyOnLoad(g);
        return g->addComponent<T>();
    }
    template <typename T>
    T* with(const char* name, GameObject* parent) {
        return obj(name, parent)->addComponent<T>();
    }
    // Makes n distinct silent clips of half a second, named by stem and index: "jump" with 6 gives
    // jump0 to jump5. Being separate objects, they can be told apart by address, as the voice test
    // does.
    game::ClipList clipList(const char* stem, int n) {
        game::ClipList l;
        for (int i = 0; i < n; ++i) {
            clips.push_back(bn::AudioClip::makeSilent(std::string(stem) + std::to_string(i), 0.5f));
            bn::AssetRef<bn::AudioClip> r;
            r.asset = clips.back().get();
            r.path = clips.back()->name;
            l.push_back(r);
        }
        return l;
    }

    // The level controller with its canvases, texts, dials and sound sources, in the named scene.
    MainEventsLog* build(const std::string& scene, bool lvBoss = false, bool withAdRelay = true) {
        std::vector<bn::SceneManager::Entry> list;
        for (const char* n : kSceneNames) list.push_back({n, "scenes/level_controller.json"});
        bn::Engine::get().scenes().setBuildList(list);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_TRUE(bn::Engine::get().scenes().loadSceneNow(scene));
        // The relay is optional so that a test can check the video button without it.
        if (withAdRelay) obj("AdController", nullptr)->addComponent<kesto::AdCreator>();
        GameObject* root = obj("MainEventLog", nullptr);
        root->setTag("MainEventLog");
        root->setActive(false);  // settings first, then the controller wakes
        lvl = root->addComponent<MainEventsLog>();
        lvl->lvBoss = lvBoss;
        lvl->PlayCanvas = obj("PlayCanvas", root);
        lvl->PlaySkillsCanvas = obj("PlaySkillsCanvas", root);
        lvl->PauseCanvas = obj("PauseCanvas", root);
        obj("PauseTex", lvl->PauseCanvas.get());
        lvl->SettingCanvas = obj("SettingCanvas", root);
        lvl->HoiSinhCanvas = obj("HoiSinhCanvas", root);
        lvl->NoMoneyCanvas = obj("NoMoneyCanvas", root);
        lvl->NoVideosCanvas = obj("NoVideosCanvas", root);
        lvl->GameOverCamvas = obj("GameOverCamvas", root);
        lvl->FinishCavas = obj("FinishCavas", root);
        lvl->BlackScene = obj("BlackScene", root);
        lvl->LoadingPanel = obj("LoadingPanel", root);
        lvl->checkButton = obj("checkButton", root);
        lvl->mangchet = with<bn::Text>("mangchet", root);
        lvl->Life_bar = with<bn::Text>("Life_bar", root);
        lvl->CoinText = with<bn::Text>("CoinText", root);
        lvl->DMText = with<bn::Text>("DMText", root);
        lvl->ScrollText = with<bn::Text>("ScrollText", root);
        lvl->MusicText = with<bn::Text>("MusicText", root);
        lvl->AudioSlider = with<bn::Slider>("AudioSlider", root);
        lvl->DashCoolDown = with<bn::Image>("DashCoolDown", root);
        lvl->FiCoolDown = with<bn::Image>("FiCoolDown", root);
        lvl->TransCoolDown = with<bn::Image>("TransCoolDown", root);
        lvl->Trans2CoolDown = with<bn::Image>("Trans2CoolDown", root);
        lvl->CheckCoolDown = with<bn::Image>("CheckCoolDown", root);
        lvl->checkCoin = 100;
        lvl->checkDm = 1;
        // With playOnAwake off, no source starts by itself when the root is activated, so a clip
        // found later was put there by the controller.
        auto src = [&](const char* n) {
            bn::AudioSource* s = with<bn::AudioSource>(n, root);
            s->playOnAwake = false;
            return s;
        };
        lvl->AudioSource_Event = src("AudioSource_Event");
        lvl->AudioSource_Jump_ManSound = src("AudioSource_Jump_ManSound");
        lvl->AudioSource_Death = src("AudioSource_Death");
        lvl->AudioSource_Click = src("AudioSource_Click");
        lvl->AudioClip_Jump = clipList("jump", 6);
        lvl->AudioClip_Checkpoint = clipList("cp", 3);
        // Copies the reference out of a temporary list; the clip itself stays alive in clips.
        lvl->AudioClip_3mang = clipList("threelives", 1)[0];
        lvl->AudioClip_gameOver = clipList("gameover", 1)[0];
        // The controller wakes here, with the fields above already filled. Its start needs them:
        // it writes Life_bar, for example, and lvBoss decides the number of lives. Setting them
        // after this line would be too late for that.
        root->setActive(true);
        bn::Engine::get().tick(0.02);  // first frame: level start
        lvl->FadeIn();                 // the player controller's start, then the end of the fade
        lvl->FadeInDone();
        return lvl;
    }

    // Advances game time in frames of at most 0.1 s.
    void run(double seconds) {
        // The last frame is cut to what remains, so run(0.25) ticks 0.1, 0.1 and 0.05. The 1e-9
        // margin absorbs rounding: eight additions of 0.1 come to slightly less than 0.8, and
        // without it run(0.8) would tick a ninth, almost empty frame. Frames are still ticked
        // while the level is paused.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) bn::Engine::get().tick(std::min(0.1, seconds - t));
    }
    // Looks at the object's own flag, not its parents', and an unset reference counts as hidden.
    static bool shown(const bn::Ref<GameObject>& o) { return o.get() && o->activeSelf(); }
};

// ---- skill numbers ----

TEST_F(LevelControllerTest, SkillTablesGiveTheRunNumbers) {
    // The third row uses different levels so that swapped arguments would show: dash 3 gives a
    // cooldown of 13, fi 4 gives crit 20, hp 2 gives 4 lives and timeBV 10, and trans 5 gives 9
    // and 6. On a boss level hp changes timeBV but not the lives.
    struct Case {
        int dash, fi, hp, trans;
        bool boss;
        float dashCd;
        int crit, life;
        float bv, transCd, transTime;
    } cases[] = {
        {0, 0, 0, 0, false, 16, 6, 3, 8, 12, 4},
        {7, 7, 7, 7, false, 9, 35, 7, 15, 7, 7},
        {3, 4, 2, 5, false, 13, 20, 4, 10, 9, 6},
        {0, 0, 7, 0, true, 16, 6, 3, 15, 12, 4},  // boss level: three lives, shield from the table
        {0, 0, 1, 0, true, 16, 6, 3, 8, 12, 4},
    };
    for (const Case& c : cases) {
        const game::SkillNumbers n = game::skillNumbers(c.dash, c.fi, c.hp, c.trans, c.boss);
        SCOPED_TRACE(testing::Message() << c.dash << c.fi << c.hp << c.trans << c.boss);
        EXPECT_EQ(n.dashCoolDown, c.dashCd);
        EXPECT_EQ(n.crit, c.crit);
        EXPECT_EQ(n.Life, c.life);
        EXPECT_EQ(n.timeBV, c.bv);
        EXPECT_EQ(n.transCoolDown, c.transCd);
        EXPECT_EQ(n.transTime, c.transTime);
    }
    // Stored levels outside 0..7 read the nearest end of the table instead of outside it.
    EXPECT_EQ(game::skillNumbers(-3, 12, 99, 8, false).dashCoolDown, 16);
    // The 12 given for fi reads as level 7, whose crit is 35, while the -3 for dash above reads as
    // level 0 and its cooldown of 16.
    EXPECT_EQ(game::skillNumbers(-3, 12, 99, 8, false).crit, 35);
}

TEST_F(LevelControllerTest, FirstStartCreatesSkillKeysAndBossLevelHasThreeLives) {
    build("truc7");
    for (const char* k : {"DashLevel", "FiLevel", "HPLevel", "TransLevel"}) {
        EXPECT_TRUE(PlayerPrefs::hasKey(k)) << k;
        // The default of -1 tells a stored 0 from a key that is absent.
        EXPECT_EQ(PlayerPrefs::getInt(k, -1), 0) << k;
    }
    EXPECT_EQ(lvl->Life, 3);
    EXPECT_EQ(lvl->dashCoolDown, 16);
    EXPECT_EQ(lvl->Life_bar->text, "x  3");

    bn::Engine::reset();
    // Set after the engine reset and before build(), because the controller reads the stored
    // levels when it starts.
    PlayerPrefs::setInt("DashLevel", 7);
    PlayerPrefs::setInt("HPLevel", 7);
    build("Boss1", /*lvBoss=*/true);
    // HPLevel 7 would give 7 lives on an ordinary level; the boss flag holds it at 3 while the
    // shield time and dash cooldown still come from level 7.
    EXPECT_EQ(lvl->Life, 3);
    EXPECT_EQ(lvl->timeBV, 15);
    EXPECT_EQ(lvl->dashCoolDown, 9);
}

TEST_F(LevelControllerTest, SkillBoughtBeforeTheFirstLevelIsKept) {
    // The dojo opens on the Fi tree, which stores only its own key; a node bought there before the
    // first level must survive the level's first start, and only the absent keys get their 0.
    PlayerPrefs::setInt("FiLevel", 1);
    PlayerPrefs::setInt("TransLevel", 3);
    build("truc1");
    EXPECT_EQ(PlayerPrefs::getInt("FiLevel", -1), 1);
    EXPECT_EQ(PlayerPrefs::getInt("TransLevel", -1), 3);
    for (const char* k : {"DashLevel", "HPLevel"}) {
        EXPECT_TRUE(PlayerPrefs::hasKey(k)) << k;
        EXPECT_EQ(PlayerPrefs::getInt(k, -1), 0) << k;
    }
    // The expected values come from the table function itself, so this checks that the controller
    // passes the stored levels in the right places, whatever numbers the table holds.
    EXPECT_EQ(lvl->crit, game::skillNumbers(0, 1, 0, 3, false).crit);
    EXPECT_EQ(lvl->transTime, game::skillNumbers(0, 1, 0, 3, false).transTime);
}

// ---- level identity ----

TEST_F(LevelControllerTest, SceneNameGivesLevelNextLevelCheckpointAndTheme) {
    // The current level is the scene name with a capital first letter. The next level and the
    // scene that is opened for it can differ: finishing truc15 unlocks Rung1 but leads to Select,
    // while truc7 leads straight to Truc8. A name the catalogue doesn't know falls back to Truc1.
    // themeHi is exclusive, so 6 and 9 allow themes 6, 7 and 8.
    struct Case {
        const char* scene;
        const char* current;
        const char* next;
        bool canCheck;
        int themeLo, themeHi;  // -1: no theme applies
        const char* nextScene;
    } cases[] = {
        {"rung4", "Rung4", "Rung5", false, 6, 9, "Rung5"},    {"nui15", "Nui15", "Boss1", true, 3, 6, "Select"},
        {"Boss1", "Boss1", "Tuyet1", false, 9, 12, "Tuyet1"}, {"truc15", "Truc15", "Rung1", false, 0, 3, "Select"},
        {"truc7", "Truc7", "Truc8", false, 0, 3, "Truc8"},    {"Mystery", "Mystery", "Truc1", false, -1, -1, "Truc1"},
        {"Tuyet1", "Tuyet1", "", false, 12, 15, "Select"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        bn::Engine::reset();
        PlayerPrefs::deleteAll();
        // 77 lies outside every theme range, so finding it unchanged proves that a level without a
        // theme stored nothing. It goes in after deleteAll, which removes what the case before
        // saved.
        PlayerPrefs::setInt("Theme", 77);
        build(c.scene);
        EXPECT_EQ(lvl->currentLevel, c.current);
        EXPECT_EQ(lvl->nextLevel, c.next);
        EXPECT_EQ(lvl->canCheck, c.canCheck);
        EXPECT_EQ(shown(lvl->checkButton), c.canCheck);
        EXPECT_EQ(lvl->scrollKey, std::string(c.current) + "Scroll");
        if (c.themeLo < 0) {
            EXPECT_EQ(lvl->randomtheme, 0);
            EXPECT_EQ(PlayerPrefs::getInt("Theme"), 77);
        } else {
            EXPECT_GE(lvl->randomtheme, c.themeLo);
            EXPECT_LT(lvl->randomtheme, c.themeHi);
            EXPECT_EQ(PlayerPrefs::getInt("Theme"), lvl->randomtheme);
        }
        EXPECT_EQ(game::nextLevelScene(lvl->nextLevel), c.nextScene);
    }
    EXPECT_EQ(game::LevelCatalogue::get().all().size(), 47u);
    // Indexes count from 0. Nui1 at 30 puts Nui15 at 44, then come Boss1 at 45 and Tuyet1 at 46,
    // the last of the 47.
    EXPECT_EQ(game::LevelCatalogue::get().indexOf("Nui1"), 30);
    EXPECT_EQ(game::LevelCatalogue::get().indexOf("Tuyet1"), 46);
}

TEST_F(LevelControllerTest, FinishSavesResultOnceAndTuyetUnlocksNothing) {
    auto* analytics = manager<lctest::FakeAnalytics>("Analytics");
    // A best of 2 is stored first, so the run's single scroll must not lower it.
    PlayerPrefs::setInt("Truc7Scroll", 2);
    build("truc7");
    lvl->AnScroll();  // one scroll, fewer than the stored best
    lvl->Finish(0);
    lvl->Finish(0);  // a second gate in the same run is not a second completion
    EXPECT_EQ(PlayerPrefs::getInt("Truc8"), 1);
    EXPECT_EQ(PlayerPrefs::getInt("Truc7Scroll"), 2);
    EXPECT_EQ(PlayerPrefs::getInt("ContadorNiveles"), 1);
    // A single entry shows that the second Finish sent no report, and its value matches the count
    // of finished levels saved in ContadorNiveles.
    EXPECT_EQ(analytics->reports, std::vector<int>{1});

    bn::Engine::reset();
    build("Tuyet1");
    lvl->Finish(0);
    EXPECT_FALSE(PlayerPrefs::hasKey(""));
    // The count lives in the preferences, which the engine reset leaves alone, so this second
    // completed level takes it from 1 to 2.
    EXPECT_EQ(PlayerPrefs::getInt("ContadorNiveles"), 2);
}

// ---- finish timing and pause ----

TEST_F(LevelControllerTest, FinishWaitsByGateKindAndPauseStallsIt) {
    // Kinds 0 and 1 wait three seconds before the screen goes black, kind 2 waits six.
    struct Case {
        int kind;
        double wait;
    } cases[] = {{0, 3.0}, {1, 3.0}, {2, 6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        bn::Engine::reset();
        auto* ads = manager<lctest::FakeAds>("Ads");
        build("truc7");
        lvl->Finish(c.kind);
        // Stops half a second short of the wait, so the thirty paused seconds would carry the
        // sequence to its end if they counted. In game time for kind 0 the checks fall at 2.5 s
        // (nothing yet), 3.2 s (black screen without the board), 4.2 s (board without an ad) and
        // 4.8 s (one interstitial).
        run(c.wait - 0.5);
        lvl->Pause();
        run(30.0);  // no game time passes while paused
        EXPECT_FALSE(shown(lvl->BlackScene));
        lvl->Resume();
        run(0.7);
        EXPECT_TRUE(shown(lvl->BlackScene));
        EXPECT_FALSE(shown(lvl->FinishCavas));
        run(1.0);
        EXPECT_TRUE(shown(lvl->FinishCavas));
        EXPECT_EQ(ads->interstitials, 0);
        run(0.6);
        EXPECT_EQ(ads->interstitials, 1);
    }
}

TEST_F(LevelControllerTest, FinishInterstitialNeverInFirstLevel) {
    auto* ads = manager<lctest::FakeAds>("Ads");
    build("truc1");
    lvl->Finish(0);
    // Ten seconds is well past the 4.8 s by which truc7 has shown its interstitial, so a count of
    // 0 here is not a matter of timing.
    run(10.0);
    EXPECT_TRUE(shown(lvl->FinishCavas));
    EXPECT_EQ(ads->interstitials, 0);
}

// ---- death and the out-of-lives board ----

TEST_F(LevelControllerTest, DeathWithNoLivesKeepsZeroAndTheOldText) {
    build("truc7");
    // Three deaths use up the three starting lives; the fourth, below, meets a count that is
    // already zero.
    for (int i = 0; i < 3; ++i) lvl->PlayerDied("Doc");
    EXPECT_EQ(lvl->Life, 0);
    EXPECT_EQ(lvl->Life_bar->text, "x  0");
    // The marker shows that the text isn't written at all. Comparing with "x  0" couldn't tell an
    // untouched text from one rewritten with the same value.
    lvl->Life_bar->text = "marker";
    lvl->PlayerDied("KillZone");
    EXPECT_EQ(lvl->Life, 0);
    EXPECT_EQ(lvl->Life_bar->text, "marker");
    // Chet counts deaths, not lost lives, so the one at zero lives is included.
    EXPECT_EQ(PlayerPrefs::getInt("Chet"), 4);
}

TEST_F(LevelControllerTest, CoinReviveAtExactlyTheRevivePrice) {
    // The price is 4000 whatever the number in live3000 says: exactly 4000 coins buys the revive
    // and leaves 0, one coin less is refused.
    struct Case {
        int coins;
        bool revived;
    } cases[] = {{4000, true}, {3999, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        bn::Engine::reset();
        PlayerPrefs::setInt("Coin", c.coins);
        build("truc7");
        lvl->Life = 0;
        lvl->HetMang();
        // The offer doesn't open at once. It is still hidden 0.6 s after HetMang and up by 0.8 s,
        // so a shorter run would find no board to press a button on.
        run(0.8);
        ASSERT_TRUE(shown(lvl->HoiSinhCanvas));
        lvl->live3000();
        if (c.revived) {
            EXPECT_EQ(lvl->coin, 0);
            // The spent coins have to reach the stored value as well as the field, or the next
            // level would start with them again.
            EXPECT_EQ(PlayerPrefs::getInt("Coin", -1), 0);
            EXPECT_EQ(lvl->Life, 5);
            EXPECT_EQ(lvl->Life_bar->text, "x  5");
            EXPECT_FALSE(shown(lvl->HoiSinhCanvas));
            EXPECT_FALSE(shown(lvl->NoMoneyCanvas));
            EXPECT_EQ(lvl->hoisinhchua, 1);
        } else {
            EXPECT_EQ(lvl->coin, 3999);
            EXPECT_EQ(lvl->Life, 0);
            EXPECT_TRUE(shown(lvl->NoMoneyCanvas));
            // A refusal opens the no-money panel on top of the offer, which stays up so that the
            // player can go back to it, and the revive isn't counted as used.
            EXPECT_TRUE(shown(lvl->HoiSinhCanvas));
            EXPECT_EQ(lvl->hoisinhchua, 0);
        }
    }
}

TEST_F(LevelControllerTest, FourthOutOfLivesGoesStraightToGameOver) {
    auto* ads = manager<lctest::FakeAds>("Ads");
    // Pays for exactly two revives at 4000, which leaves the third offer to the video.
    PlayerPrefs::setInt("Coin", 8000);
    build("truc7");
    // Two paid revives and one video revive use up the three offers.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        lvl->HetMang();
        // The sound is chosen as soon as HetMang is called, before any board opens: this clip
        // while an offer remains, AudioClip_gameOver once the three are used.
        EXPECT_EQ(lvl->AudioSource_Event->clip.get(), lvl->AudioClip_3mang.get());
        run(0.6);
        EXPECT_FALSE(shown(lvl->HoiSinhCanvas));
        run(0.2);
        ASSERT_TRUE(shown(lvl->HoiSinhCanvas));
        if (i < 2) {
            lvl->live3000();
        } else {
            lvl->liveVideo();
            ASSERT_TRUE(ads->pending);
            // Shown merely says that the video started; the revive hangs on Rewarded. The test
            // sends the reports itself because FakeAds never calls the callback.
            ads->pending(kesto::AdResult::Shown, "", 0);
            ads->pending(kesto::AdResult::Rewarded, "coins", 1);
            ads->pending(kesto::AdResult::Rewarded, "coins", 1);  // a repeated report revives once
            // The video leaves the player with 1 life, where a paid revive leaves 5.
            EXPECT_EQ(lvl->Life, 1);
            EXPECT_TRUE(lvl->xemadchua);
        }
        EXPECT_FALSE(shown(lvl->HoiSinhCanvas));
    }
    // Had the repeated Rewarded counted as another revive, this would be 4.
    EXPECT_EQ(lvl->hoisinhchua, 3);
    lvl->HetMang();
    EXPECT_EQ(lvl->AudioSource_Event->clip.get(), lvl->AudioClip_gameOver.get());
    // By 0.8 s an offer would have been up, so its absence here means that it was skipped. The
    // game-over board takes longer, and is up by 1.1 s.
    run(0.8);
    EXPECT_FALSE(shown(lvl->HoiSinhCanvas));
    EXPECT_FALSE(shown(lvl->GameOverCamvas));
    run(0.3);
    EXPECT_TRUE(shown(lvl->GameOverCamvas));
    EXPECT_FALSE(shown(lvl->HoiSinhCanvas));
}

TEST_F(LevelControllerTest, PauseStallsTheReviveOfferTimer) {
    build("truc7");
    lvl->HetMang();
    // 0.3 s before the pause and 0.5 s after it make up the 0.8 s of game time the offer needs;
    // the twenty paused seconds add nothing.
    run(0.3);
    lvl->Pause();
    run(20.0);
    EXPECT_FALSE(shown(lvl->HoiSinhCanvas));
    lvl->Resume();
    run(0.5);
    EXPECT_TRUE(shown(lvl->HoiSinhCanvas));
    // HetMang is called directly and PlayerDied never is, so the number of deaths in the text
    // stays 0.
    EXPECT_EQ(lvl->mangchet->text, "You have died 0 times");
}

TEST_F(LevelControllerTest, RewardedVideoWithoutRewardGrantsNothing) {
    auto* ads = manager<lctest::FakeAds>("Ads");
    build("truc7");
    lvl->Life = 0;
    lvl->HetMang();
    run(0.8);
    lvl->liveVideo();
    ASSERT_TRUE(ads->pending);
    ads->pending(kesto::AdResult::Shown, "", 0);
    // Closing the video without a Rewarded report leaves the lives and the count of used revives
    // alone, and the offer stays open for another choice.
    ads->pending(kesto::AdResult::Closed, "", 0);
    EXPECT_EQ(lvl->Life, 0);
    EXPECT_EQ(lvl->hoisinhchua, 0);
    EXPECT_TRUE(shown(lvl->HoiSinhCanvas));
}

TEST_F(LevelControllerTest, VideoReviveWithoutAdManagerOrRelay) {
    // No advertisement manager: no video is ready, the no-videos panel opens.
    build("truc7");
    // The relay is in the scene by default, so the button does get an answer, and that answer is
    // that no video is ready.
    lvl->liveVideo();
    EXPECT_TRUE(shown(lvl->NoVideosCanvas));
    EXPECT_FALSE(lvl->xemadchua);
    lvl->BackToRebornBoard();
    EXPECT_FALSE(shown(lvl->NoVideosCanvas));

    // No ad relay in the scene: the video button does nothing at all.
    bn::Engine::reset();
    // A manager with a ready video is present this time, which leaves the absent relay as the one
    // reason for nothing to happen.
    manager<lctest::FakeAds>("Ads");
    build("truc7", false, /*withAdRelay=*/false);
    lvl->liveVideo();
    EXPECT_FALSE(shown(lvl->NoVideosCanvas));
    EXPECT_FALSE(lvl->xemadchua);
}

// ---- voice lines ----

TEST_F(LevelControllerTest, AntiRepeatPickAvoidsTheLastTwo) {
    // last1 weighs more than last2. With three or more clips both are avoided, so 3 clips after 0
    // and 1 leave only 2. With two clips avoiding both could leave nothing, so only last1 is
    // avoided: after 0 and 1 the pick is 1. With one clip or none the answer is 0, so a caller
    // with an empty list must not use it as an index.
    struct Case {
        int count, last1, last2, expect;  // expect -1: any allowed index
    } cases[] = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 1, 1}, {2, 1, 0, 0}, {2, 1, 1, 0}, {3, 0, 1, 2}, {3, 2, 0, 1}, {6, 3, 3, -1},
    };
    for (const Case& c : cases) {
        // The pick can be random, so a single try could pass by luck. An even pick among six that
        // ignored the rule would miss index 3 fifty times in a row about once in 9000 runs.
        for (int rep = 0; rep < 50; ++rep) {
            const int k = MainEventsLog::pickAvoiding(c.count, c.last1, c.last2);
            if (c.expect >= 0) {
                EXPECT_EQ(k, c.expect) << c.count << " " << c.last1 << " " << c.last2;
            } else {
                EXPECT_TRUE(k >= 0 && k < c.count && k != c.last1 && k != c.last2) << k;
            }
        }
    }
}

TEST_F(LevelControllerTest, JumpVoiceNeverRepeatsTheLastTwoClipsNorTalksWithin2500ms) {
    build("truc7");
    std::vector<const bn::AudioClip*> played;
    std::vector<float> at;
    bn::AudioSource* src = lvl->AudioSource_Jump_ManSound.get();
    // The source is stopped and its clip cleared before each jump, so a clip found afterwards
    // belongs to this jump. The jumps are 0.3 s apart, and a pause of 2.5 s takes nine of them
    // (2.7 s), so 400 jumps leave room for at most 45 lines.
    for (int i = 0; i < 400; ++i) {
        src->stop();
        src->clip = {};
        lvl->playerJump();
        if (src->clip.get()) {
            played.push_back(src->clip.get());
            at.push_back(bn::Time::time());
        }
        run(0.3);
    }
    // Without a fair number of lines the loop below would pass while checking next to nothing.
    ASSERT_GT(played.size(), 20u);
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_NE(played[i], played[i - 1]) << i;
        if (i >= 2) {
            // Compares clip addresses two lines back; this starts at the third line, since the
            // second has just one before it.
            EXPECT_NE(played[i], played[i - 2]) << i;
        }
        EXPECT_GE(at[i] - at[i - 1], 2.5f) << i;
    }
}

// ---- framework operations without their components ----

TEST_F(LevelControllerTest, FrameworkOperationsAnswerFalseWithoutTheirComponents) {
    // Counts callbacks. An operation that answers false must not report through its callback too,
    // or a caller would handle the same failure twice.
    int calls = 0;
    struct Case {
        const char* name;
        std::function<bool()> op;
    } cases[] = {
        {"ShowBanner", [] { return kesto::AdvertisementManager::ShowBanner(); }},
        {"ShowInterstitial",
         [&] { return kesto::AdvertisementManager::ShowInterstitial(0, [&](kesto::AdResult) { ++calls; }); }},
        {"IsRewardedVideoReady", [] { return kesto::AdvertisementManager::IsRewardedVideoReady(); }},
        {"ShowRewardedVideo",
         [&] {
             return kesto::AdvertisementManager::ShowRewardedVideo(
                 [&](kesto::AdResult, const std::string&, double) { ++calls; });
         }},
        {"GiftAdReady", [] { return kesto::AdCreator::GiftAdReady(); }},
        {"TryToShowRate", [&] { return kesto::RateManager::TryToShowRate(0, [&](bool) { ++calls; }); }},
    };
    // build() is never called in this test, so there is no manager, relay or controller in the
    // engine, just the static functions.
    for (const Case& c : cases) EXPECT_FALSE(c.op()) << c.name;
    // The operations without a result do nothing.
    kesto::AdvertisementManager::HideBanner();
    kesto::AdCreator::ShowAD();
    kesto::AdCreator::TryShowInterstitial("Truc7");
    kesto::AdCreator::ResetInterrstitialTimer();
    kesto::AdCreator::ShowFullAD(1);
    kesto::AnalyticsManager::TrackLevelProgression(3);
    EXPECT_EQ(calls, 0);
    // The calls above must not store an interstitial time when no ad could have been shown.
    EXPECT_FALSE(PlayerPrefs::hasKey("lastShownInterstitial"));
    EXPECT_EQ(kesto::AdvertisementManager::Instance(), nullptr);
}

}  // namespace

// ---- leaving the level ----

TEST_F(LevelControllerTest, LeavingForASceneTheBuildLacksKeepsTheLevelUsable) {
    // The leave actions are plain function pointers, so these lambdas can't capture and take the
    // controller as an argument. The test goes through each way out twice over: the failed load
    // itself, then whether the board still works.
    struct Case {
        const char* name;
        void (*leave)(MainEventsLog&);
        bool fromPause;
    } cases[] = {
        {"Next on the finish board", [](MainEventsLog& l) { l.NextLevel(); }, false},
        {"Menu on the finish board", [](MainEventsLog& l) { l.BackToMainNoAds2(); }, false},
        {"Menu on the pause board", [](MainEventsLog& l) { l.BackToMain(); }, true},
        {"Menu with an ad first", [](MainEventsLog& l) { l.BackToMainNoAds(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        build("truc15");  // neither its next level nor the menu is in the list
        // Puts the level in the state in which the button would be pressed; the pause also sets
        // the time scale that is checked further down.
        if (c.fromPause) lvl->Pause();
        else lvl->Finish(0);
        // build() creates its objects active, so the panel is hidden first. Otherwise the check
        // after leaving would see that starting state and not what the button did.
        lvl->LoadingPanel->setActive(false);  // as the level is built
        // Created after build(), so the message it finds comes from the attempt to leave.
        bn::LogCapture log;
        c.leave(*lvl);
        bn::Engine::get().tick(0.02);
        EXPECT_TRUE(log.contains("not in the build list"));
        EXPECT_FALSE(shown(lvl->LoadingPanel)) << "the loading panel would cover the board for ever";
        EXPECT_EQ(bn::Engine::get().scenes().activeSceneName(), "truc15");
        // A failed exit from the pause board must not let time run again, or the level would play
        // on behind the open board.
        EXPECT_FLOAT_EQ(bn::Time::timeScale(), c.fromPause ? 0.f : 1.f) << "the pause still holds";
        lvl->RestartNoAd2();  // the board's other buttons still work
        // Hidden a moment ago and shown again now, the panel proves that the failed exit doesn't
        // block a later one.
        EXPECT_TRUE(shown(lvl->LoadingPanel));
    }
}

// ---- settings board ----

TEST_F(LevelControllerTest, TheVolumeIsKeptByEveryWayTheSettingsBoardCloses) {
    struct Case {
        const char* name;
        void (*close)(MainEventsLog&);
    } cases[] = {
        {"Back to the pause board", [](MainEventsLog& l) { l.Pause(); }},
        {"Resume (the pause key)", [](MainEventsLog& l) { l.Resume(); }},
    };
    // Each case uses its own value, 0.2 and then 0.5. The saves are not cleared between the cases,
    // so with a single value the second would pass on what the first had stored.
    float volume = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        build("truc7");
        lvl->Pause();
        lvl->Setting();
        lvl->AudioSlider->setValue(volume);
        lvl->AudioChange();
        c.close(*lvl);
        PlayerPrefs::reset();  // what the saves hold
        // Resetting the preferences drops what is held in memory, so a volume that was set but
        // never written out would come back as -1.
        EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("AudioValue", -1), volume);
        volume += 0.3f;
    }
}

TEST_F(LevelControllerTest, TheMusicButtonShowsItsState) {
    // Blank sprites are enough, since the checks compare their addresses and never their contents.
    bn::Sprite onFace, offFace;
    const bn::Sprite *on = &onFace, *off = &offFace;
    build("truc7");
    GameObject* button = obj("Music", lvl->gameObject());
    auto* face = button->addComponent<bn::Image>();
    // The controller has no field for the button; the text is moved under it like a label, and the
    // checks read the Image on the button itself.
    lvl->MusicText->transform()->setParent(button->transform());
    lvl->MusicOnSprite.asset = on;
    lvl->MusicOffSprite.asset = off;
    // Music starts switched on, so the first press gives "Off" and the second returns to "On". The
    // text and the picture have to change together.
    lvl->MusicOnOff();
    EXPECT_EQ(lvl->MusicText->text, "Off");
    EXPECT_EQ(face->sprite.get(), off);
    lvl->MusicOnOff();
    EXPECT_EQ(lvl->MusicText->text, "On");
    EXPECT_EQ(face->sprite.get(), on);
}

// ---- focus ----

TEST_F(LevelControllerTest, LosingFocusOpensThePauseBoardOnlyInRunningPlay) {
    // before() brings the level into a state, and opens says whether losing focus there should
    // bring up the pause board.
    struct Case {
        const char* name;
        void (*before)(MainEventsLog&);
        bool opens;
    } cases[] = {
        {"running", [](MainEventsLog&) {}, true},
        {"dying", [](MainEventsLog& l) { l.dieing = true; }, false},
        {"finished", [](MainEventsLog& l) { l.Finish(0); }, false},
        {"settings open",
         [](MainEventsLog& l) {
             l.Pause();
             l.Setting();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        build("truc7");
        // build() makes the boards active, and an open finish or game-over board would not count
        // as running play. Hiding them and setting the time scale to 1 gives each case the same
        // start.
        lvl->PauseCanvas->setActive(false);
        lvl->SettingCanvas->setActive(false);
        lvl->FinishCavas->setActive(false);
        lvl->HoiSinhCanvas->setActive(false);
        lvl->GameOverCamvas->setActive(false);
        lvl->LoadingPanel->setActive(false);
        bn::Time::setTimeScale(1);
        c.before(*lvl);
        const bool settingsWereOpen = shown(lvl->SettingCanvas);
        bn::Engine::get().broadcastApplicationPause(true);
        EXPECT_EQ(shown(lvl->PauseCanvas) && !settingsWereOpen, c.opens);
        if (c.opens) {
            EXPECT_FLOAT_EQ(bn::Time::timeScale(), 0.f);
        }
        // Getting the focus back must not resume the level by itself; the board stays until the
        // player closes it.
        bn::Engine::get().broadcastApplicationPause(false);
        if (c.opens) {
            EXPECT_TRUE(shown(lvl->PauseCanvas)) << "the board waits for the player";
        }
    }
}

// ---- finish board ----

TEST_F(LevelControllerTest, TheFinishBoardCountsUpWhatTheRunWon) {
    PlayerPrefs::setInt("Coin", 500);  // totals from earlier runs are not this level's winnings
    PlayerPrefs::setInt("DM", 4);
    build("truc7");
    GameObject* board = lvl->FinishCavas.get();
    // build() leaves these four texts unset, so they are attached here, before Finish starts the
    // sequence that fills them.
    lvl->FinishLevelText = with<bn::Text>("LevelName", board);
    lvl->FinishCoinText = with<bn::Text>("CoinWon", board);
    lvl->FinishGemText = with<bn::Text>("GemWon", board);
    lvl->FinishScrollText = with<bn::Text>("ScrollWon", board);
    // Added to the running totals the way play would: 500 becomes 540 and 4 becomes 6, while the
    // board must show the differences, 40 and 2.
    lvl->coin += 40;
    lvl->dM += 2;
    lvl->AnScroll();
    lvl->Finish(0);
    // The extra 0.1 s lands inside the count-up, which is why the coin number read next must lie
    // strictly between 0 and 40. A longer run could find it already finished.
    run(3.0 + 1.0 + 0.1);  // the gate's wait, the fade, then the board
    ASSERT_TRUE(shown(lvl->FinishCavas));
    EXPECT_EQ(lvl->FinishLevelText->text, "Bamboo Forest 7") << "the level's name as the map shows it";
    const int midway = std::stoi(lvl->FinishCoinText->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 40) << "the numbers count up";
    // Two more seconds are enough for the counting to end, so from here the exact winnings are
    // expected.
    run(2.0);
    EXPECT_EQ(lvl->FinishCoinText->text, "40");
    EXPECT_EQ(lvl->FinishGemText->text, "2");
    EXPECT_EQ(lvl->FinishScrollText->text, "1");
}
