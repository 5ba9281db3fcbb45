// SPDX-License-Identifier: MIT

// The lives stock against a hand-moved wall clock: regeneration while the game runs and while it
// is closed (a restart is a fresh component over the saved keys), the labels and their format,
// the extra slots, the unlimited period, and a clock that goes backwards.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "game/menus/LivesManager.h"
#include "game/menus/MainMenu.h"
#include "game/menus/WallClock.h"
#include "menu_fixture.h"

using game::LivesManager;

namespace {

constexpr double kT0 = 1766500000.25;  // an ordinary wall-clock time, with fraction

class Lives : public menutest::MenuWorld {
protected:
    game::ManualWallClock clock{kT0};
    LivesManager* lm = nullptr;
    bn::Text* livesLabel = nullptr;
    bn::Text* timerLabel = nullptr;

    void SetUp() override {
        MenuWorld::SetUp();
        game::WallClock::install(&clock);
        open();
    }
    void TearDown() override {
        game::WallClock::install(nullptr);
        MenuWorld::TearDown();
    }
    // The menu with the lives widget comes up (a start of the game).
    void open() {
        livesLabel = bn::GameObject::create(LivesManager::kLivesLabel)->addComponent<bn::Text>();
        timerLabel = bn::GameObject::create(LivesManager::kTimerLabel)->addComponent<bn::Text>();
        lm = bn::GameObject::create("Lives")->addComponent<LivesManager>();
        frames(1);
    }
    // The game is closed for `s` seconds of wall-clock time, then started again from the saved keys.
    void restartAfter(double s) {
        bn::Engine::reset();
        bn::PlayerPrefs::reset();
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
        clock.advance(s);
        open();
    }
    // Wall clock and game time move together, one check a second.
    void wait(double s) {
        for (int i = 0; i < static_cast<int>(s); ++i) {
            clock.advance(1.0);
            frames(60);
        }
    }
    void lose(int n) {
        for (int i = 0; i < n; ++i) lm->looseOneLife();
    }
    std::string labels() const { return livesLabel->text + " " + timerLabel->text; }
};

TEST_F(Lives, FirstRunHasFiveLivesAndIsFull) {
    EXPECT_EQ(getInt(LivesManager::ID_FIRST_TIME), 1);
    EXPECT_EQ(getInt(LivesManager::ID_CURRENT_LIVES), 5);
    EXPECT_EQ(lm->getMaxNumberOfLives(), 5);
    EXPECT_EQ(labels(), "5 Full");
    EXPECT_TRUE(lm->canPlay());
    EXPECT_FALSE(lm->canRefillLives());
    EXPECT_EQ(lm->getFullRefillSecondsLeft(), 0);
}

TEST_F(Lives, LosingLivesStartsOneCountdownThatALaterLossDoesNotRestart) {
    lose(1);
    EXPECT_EQ(labels(), "4 5:00");
    wait(100);
    EXPECT_EQ(labels(), "4 3:20");
    lose(1);
    EXPECT_EQ(labels(), "3 3:20");
    EXPECT_DOUBLE_EQ(lm->getFullRefillSecondsLeft(), 200 + 300);
    wait(200);
    EXPECT_EQ(labels(), "4 5:00") << "the next one counts from the grant";
    wait(300);
    EXPECT_EQ(labels(), "5 Full");
    EXPECT_EQ(bn::PlayerPrefs::getString(LivesManager::ID_REGENERATION_TIMESTAMP), "0");
    EXPECT_FALSE(lm->isInvoking("regenerationCheck"));
}

TEST_F(Lives, TimeWhileClosedIsCreditedOnTheNextStart) {
    struct Case {
        const char* name;
        int missing;
        double waitedBefore;  // of the running countdown, before closing
        double closed;
        int livesAfter;
        const char* timer;
    };
    const Case cases[] = {
        {"1000 s, 2 missing, 100 s left: both back, timer stops", 2, 200, 1000, 5, "Full"},
        {"400 s, 3 missing, 100 s left: 2 back, next in a full 300 s", 3, 200, 400, 4, "5:00"},
        {"150 s, 3 missing, 100 s left: 1 back, the 50 s already waited count", 3, 200, 150, 3, "4:10"},
        {"10 s, 1 missing: still waiting", 1, 0, 10, 4, "4:50"},
        {"a day, all 5 missing", 5, 0, 86400, 5, "Full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        lose(c.missing);
        wait(c.waitedBefore);
        restartAfter(c.closed);
        EXPECT_EQ(lm->currentLives, c.livesAfter);
        EXPECT_EQ(getInt(LivesManager::ID_CURRENT_LIVES), c.livesAfter);
        EXPECT_EQ(timerLabel->text, c.timer);
        EXPECT_EQ(lm->isInvoking("regenerationCheck"), c.livesAfter < 5);
    }
}

TEST_F(Lives, ARemainderOfFiftySecondsBringsTheNextLifeTwoHundredFiftySecondsLater) {
    lose(3);
    wait(250);          // 50 s left on the first
    restartAfter(100);  // 50 s overdue: one life, r = 50
    EXPECT_EQ(lm->currentLives, 3);
    EXPECT_NEAR(lm->getRefillSecondsLeft(), 250, 1e-3);
    wait(249);
    EXPECT_EQ(lm->currentLives, 3);
    wait(1);
    EXPECT_EQ(lm->currentLives, 4);
}

TEST_F(Lives, RefillingOneLifeWhileRegeneratingRestartsTheCountdown) {
    lose(3);
    wait(120);
    lm->refillOneLife();
    EXPECT_EQ(lm->currentLives, 3);
    EXPECT_NEAR(lm->getRefillSecondsLeft(), 300, 1e-3);
    lm->refillXLives(0);
    lm->refillXLives(-3);
    EXPECT_EQ(lm->currentLives, 3);
    lm->refillXLives(10);
    EXPECT_EQ(lm->currentLives, 5);
}

TEST_F(Lives, ExtraSlotsRaiseTheMaximumToSevenAndFillTheStock) {
    lose(2);
    lm->getExtraLifeSlot();
    EXPECT_EQ(lm->getMaxNumberOfLives(), 6);
    EXPECT_EQ(lm->currentLives, 6);
    EXPECT_TRUE(lm->canGetExtraLifeSlot());
    lm->getExtraLifeSlot();
    EXPECT_EQ(lm->getMaxNumberOfLives(), 7);
    EXPECT_EQ(lm->currentLives, 7);
    EXPECT_FALSE(lm->canGetExtraLifeSlot());
    lm->getExtraLifeSlot();  // past the limit: nothing
    EXPECT_EQ(getInt(LivesManager::ID_EXTRA_LIVE_SLOTS), 2);
    wait(1);
    EXPECT_EQ(labels(), "7 Full");
    restartAfter(5);
    EXPECT_EQ(lm->getMaxNumberOfLives(), 7);
    EXPECT_EQ(labels(), "7 Full");
}

TEST_F(Lives, UnlimitedLivesLastFifteenSecondsAlsoWhenTheGameIsClosed) {
    lose(4);
    lm->getUnlimitedLives();
    EXPECT_EQ(lm->currentLives, 5) << "the stock is filled";
    EXPECT_FALSE(lm->canLooseLife());
    EXPECT_FALSE(lm->canGetUnlimitedLives());
    EXPECT_TRUE(lm->canPlay());
    EXPECT_EQ(labels(), "\u221e 0:15");
    wait(5);
    EXPECT_EQ(labels(), "\u221e 0:10");
    restartAfter(30);  // ends while closed
    EXPECT_EQ(labels(), "5 Full");
    EXPECT_EQ(bn::PlayerPrefs::getString(LivesManager::ID_UNLIMITED_TIMESTAMP), "0");
    EXPECT_TRUE(lm->canLooseLife());
    EXPECT_FALSE(lm->isInvoking("unlimitedCheck"));
    restartAfter(-600);  // an ended period is not brought back by setting the clock back
    EXPECT_EQ(labels(), "5 Full");
    EXPECT_TRUE(lm->canLooseLife());

    lm->getUnlimitedLives();
    wait(15);
    EXPECT_EQ(labels(), "5 Full") << "over at the first check after its end";
}

TEST_F(Lives, AClockSetBackNeverGrantsALifeAndKeepsTheCountdownWithinOneInterval) {
    lose(2);
    wait(100);                     // 200 s left
    clock.advance(-86400.0 * 30);  // the date set a month back while playing
    wait(1);
    EXPECT_EQ(lm->currentLives, 3);
    EXPECT_EQ(timerLabel->text, "5:00");
    wait(299);
    EXPECT_EQ(lm->currentLives, 3);
    wait(1);
    EXPECT_EQ(lm->currentLives, 4) << "the countdown goes on from the new date";

    // Set back while closed, with unlimited lives running.
    lm->getUnlimitedLives();
    restartAfter(-3600.0);
    EXPECT_EQ(lm->currentLives, 5);
    EXPECT_EQ(labels(), "\u221e 0:15") << "never longer than the period";
    wait(15);
    EXPECT_EQ(labels(), "5 Full");

    lose(1);
    restartAfter(-100000.0);
    EXPECT_EQ(lm->currentLives, 4);
    EXPECT_EQ(timerLabel->text, "5:00");
}

TEST_F(Lives, AStoredTimeThatIsNotANumberCountsAsLongPast) {
    lose(3);
    bn::PlayerPrefs::setString(LivesManager::ID_REGENERATION_TIMESTAMP, "soon");
    bn::PlayerPrefs::setString(LivesManager::ID_UNLIMITED_TIMESTAMP, "nan");
    bn::PlayerPrefs::save();
    restartAfter(1);
    EXPECT_EQ(labels(), "5 Full");
}

TEST_F(Lives, TimeFormat) {
    struct Case {
        double s;
        const char* text;
    };
    const Case cases[] = {{299.7, "5:00"}, {61, "1:01"},    {60.5, "1:00"},    {61.5, "1:02"},
                          {0, "0:00"},     {-3, "0:00"},    {3599.4, "59:59"}, {3600, "1 hrs"},
                          {3601, "2 hrs"}, {7200, "2 hrs"}, {90000, "25 hrs"}};
    for (const Case& c : cases) EXPECT_EQ(LivesManager::secondsToTimeFormatter(c.s), c.text) << c.s;
}

TEST_F(Lives, StoredTimesRoundTripAsDecimalText) {
    EXPECT_EQ(LivesManager::timeText(kT0 + 300), "1766500300.25");
    EXPECT_DOUBLE_EQ(LivesManager::parseTime(LivesManager::timeText(kT0 + 300)), kT0 + 300);
    EXPECT_EQ(LivesManager::parseTime("0"), 0);
    EXPECT_EQ(LivesManager::parseTime("inf"), 0);
    EXPECT_EQ(LivesManager::parseTime(""), 0);
}

TEST_F(Lives, ResetStartsTheStockAgainAndKeepsTheRestOfTheSave) {
    setInt("Coin", 77);
    lose(2);
    lm->getExtraLifeSlot();
    lm->reset();
    EXPECT_EQ(lm->currentLives, 5);
    EXPECT_EQ(lm->extraLives, 0);
    EXPECT_EQ(getInt("Coin"), 77);
    EXPECT_EQ(labels(), "5 Full");
}

// The menu's panel, on the shipped scene: costs are paid only for what the manager allows.
class LivesMenu : public Lives {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        game::WallClock::install(&clock);
        load("Select");
        lm = comp<LivesManager>("CanvasMain/Lives");
        livesLabel = comp<bn::Text>("CanvasMain/Lives/TEXT_CURRENT_LIVES");
        timerLabel = comp<bn::Text>("CanvasMain/Lives/TEXT_TIMER");
        ASSERT_TRUE(lm && livesLabel && timerLabel);
    }
    void click(const std::string& path) {
        comp<bn::Button>(path)->click();
        frames(1);
    }
};

// Every dialog blocks what lies under it, the lives panel too, and the lives bar sits under the
// dialogs: a tap where a covered button shows reaches the dialog, never the button.
TEST_F(LivesMenu, DialogsAreModalAndTheLivesBarSitsUnderThem) {
    struct Case {
        const char* dialog;   // opened first
        const char* covered;  // a button under it, outside its board
        const char* opens;    // what a tap reaching that button would show
    } cases[] = {
        {"SettingsPanel", "CanvasMain/Lives/More", "CanvasMain/LivesPanel"},
        {"RatePanel", "CanvasMain/Lives/More", "CanvasMain/LivesPanel"},
        {"LivesPanel", "CanvasMain/MainPanel/FreeGift", "CanvasMain/AddCoin"},
        {"LivesPanel", "CanvasMain/MainPanel/Settings", "CanvasMain/SettingsPanel"},
    };
    comp<game::mainlv>("CanvasMain")->ClosePanel("Guide");  // the first run's welcome
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " over " + c.covered);
        at("CanvasMain/MainPanel/FreeGift")->setActive(true);
        const int coins = getInt("Coin");
        comp<game::mainlv>("CanvasMain")->OpenPanel(c.dialog);
        frames(1);
        const bn::Rect r = comp<bn::RectTransform>(c.covered)->screenRect();
        const bn::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        bn::GameObject* hit = bn::UI::raycast(p);
        ASSERT_NE(hit, nullptr);
        EXPECT_NE(hit->path().rfind(std::string("CanvasMain/") + c.dialog, 0), std::string::npos) << hit->path();
        bn::Input::touchEvent(0, bn::TouchPhase::Began, p);
        frames(1);
        bn::Input::touchEvent(0, bn::TouchPhase::Ended, p);
        frames(2);
        EXPECT_FALSE(shown(c.opens));
        EXPECT_EQ(getInt("Coin"), coins) << "nothing under the dialog is paid";
        comp<game::mainlv>("CanvasMain")->ClosePanel(c.dialog);
        comp<game::mainlv>("CanvasMain")->ClosePanel(std::string(c.opens).substr(std::string("CanvasMain/").size()));
        frames(1);
    }
}

TEST_F(LivesMenu, PanelButtonsSpendRefillBuyASlotAndStartUnlimited) {
    EXPECT_EQ(labels(), "5 Full");
    click("CanvasMain/Lives/More");
    ASSERT_TRUE(shown("CanvasMain/LivesPanel"));
    const std::string P = "CanvasMain/LivesPanel/Board/";
    click(P + "Use");
    click(P + "Use");
    EXPECT_EQ(labels(), "3 5:00");
    click(P + "Refill");  // no coins: refused
    EXPECT_EQ(lm->currentLives, 3);
    setInt("Coin", 100);
    click(P + "Refill");
    EXPECT_EQ(labels(), "5 Full");
    EXPECT_EQ(getInt("Coin"), 0);
    EXPECT_EQ(comp<bn::Text>("CanvasMain/CoinText")->text, "0");
    click(P + "Refill");  // full: refused, nothing paid
    setInt("DM", 45);
    click(P + "Slot");
    click(P + "Slot");
    click(P + "Slot");  // past the limit: refused, nothing paid
    EXPECT_EQ(lm->getMaxNumberOfLives(), 7);
    EXPECT_EQ(getInt("DM"), 5);
    click(P + "Unlimited");
    EXPECT_EQ(getInt("DM"), 0);
    EXPECT_EQ(labels(), "\u221e 0:15");
    click(P + "Use");  // unlimited: no life is taken
    EXPECT_EQ(lm->currentLives, 7);
}

}  // namespace
