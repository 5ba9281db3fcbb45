// SPDX-License-Identifier: MIT

// The bonus rate prompt: the star routine with its bonus message, the screens after a star, the
// gift flag, the post-gift rating, the close from the star screen and the default interval.
#include "rate_support.h"

using kesto::BonusRateManager;
using kesto::PrefsFile;

namespace {

// Drives the bonus prompt through its real dialog: a test creates the manager, requests a prompt,
// clicks buttons by path, steps frames, then compares visible screens, analytics events, bonus
// messages and stored counters. A star press starts a timed routine, so checks after it depend on
// how many frames have run. Stored values decide what the next prompt shows, which is why table
// tests wipe the engine and the store before each row. The fixture's recorders are cleared by hand
// in those loops.
class BonusRateTest : public ratetest::RateFixture {
protected:
    // The stars of the open dialog register when they start: one frame after the launch.
    BonusRateManager* openBonus() {
        // Creating the manager already runs one frame, so it has started by the time the prompt is
        // requested.
        BonusRateManager* m = bonus();
        // EXPECT is used because ASSERT macros only compile in functions returning void, and this
        // one returns the manager.
        EXPECT_TRUE(BonusRateManager::TryToShowRate(0));
        frame();
        return m;
    }
    // Reads the five stars left to right. A path that is not found also reads as false, so a
    // renamed star looks the same as an empty one.
    std::vector<bool> fullStars(BonusRateManager& m) {
        std::vector<bool> out;
        for (int i = 1; i <= 5; ++i) out.push_back(shown(m, "StarScreen/Stars/Star" + std::to_string(i) + "/Full"));
        return out;
    }
};

// The routine has two waits of 0.2 s: press, message at 0.2 s, screen change and event at 0.4 s.
// The samples fall at 9, 15 and 27 frames, that is 0.15, 0.25 and 0.45 s, so each lands between
// two steps.
TEST_F(BonusRateTest, AStarPressAnnouncesTheBonusThenShowsTheScreenOfItsRating) {
    struct Case {
        int star;
        const char* screen;
        const char* event;
        std::vector<bool> full;
    };
    // The split lies between 2 and 3 stars: 3 leads to the opener screen and 2 to the feedback
    // screen. Stars fill up to the pressed one, so 3 gives three true values, then two false.
    const Case cases[] = {
        {4, "OpenerScreen", "Bonus_Rate_Good_experience", {true, true, true, true, false}},
        {3, "OpenerScreen", "Bonus_Rate_Good_experience", {true, true, true, false, false}},
        {2, "FeedbackScreen", "Bonus_Rate_Bad_experience", {true, true, false, false, false}},
        {1, "FeedbackScreen", "Bonus_Rate_Bad_experience", {true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        bn::Engine::reset();
        // The previous row left the gift flag set, and with it the dialog would open on the
        // received screen instead of the stars.
        PrefsFile::DeleteAll();
        events.clear();
        bonusMessages = 0;
        BonusRateManager* m = openBonus();
        ASSERT_TRUE(shown(*m, "StarScreen")) << "a first dialog with stars opens on the stars";
        ASSERT_EQ(m->_rateStars.size(), 5u);
        press(*m, "StarScreen/Stars/Star" + std::to_string(c.star));
        EXPECT_EQ(fullStars(*m), c.full);
        run(0.15);
        EXPECT_EQ(bonusMessages, 0) << "not before 0.2 s";
        run(0.1);
        EXPECT_EQ(bonusMessages, 1);
        EXPECT_TRUE(shown(*m, "StarScreen")) << "the screen changes 0.2 s after the message";
        EXPECT_TRUE(events.empty());
        run(0.2);
        EXPECT_TRUE(shown(*m, c.screen));
        EXPECT_FALSE(shown(*m, "StarScreen"));
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::ratedstars"), c.star);
        EXPECT_TRUE(PrefsFile::GetBool("BonusRateManager::giftReceived"));
    }
}

// A second press does not cancel the first routine. Pressed at 0 and 0.1 s, they announce at about
// 0.2 and 0.3 s and report at about 0.4 and 0.5 s, so both events appear in press order while the
// stored rating keeps the last press, 2.
TEST_F(BonusRateTest, TwoStarPressesRunTwoRoutinesThatBothAnnounce) {
    BonusRateManager* m = openBonus();
    press(*m, "StarScreen/Stars/Star5");
    run(0.1);
    press(*m, "StarScreen/Stars/Star2");
    run(1.0);
    EXPECT_EQ(bonusMessages, 2) << "the game must grant its gift once however many announcements come";
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::ratedstars"), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"Bonus_Rate_Good_experience", "Bonus_Rate_Bad_experience"}));
}

TEST_F(BonusRateTest, AfterTheGiftTheNextPromptOpensOnTheReceivedScreenAndRatesPostGift) {
    BonusRateManager* m = openBonus();
    press(*m, "StarScreen/Stars/Star4");
    // Half a second outlasts the 0.4 s star routine, so the opener screen and its button are
    // active before the next press.
    run(0.5);
    press(*m, "OpenerScreen/No");  // "Later": the close step
    run(0.5);
    EXPECT_FALSE(BonusRateManager::IsOpened());
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::closeTimes"), 1);
    // Drops the star press event, so the later comparison holds only what the second prompt
    // reports.
    events.clear();

    setPlayed(21 * 60.f + kesto::KestoManager::GetGameTime());  // past the 20 minutes of the default interval
    ASSERT_TRUE(BonusRateManager::TryToShowRate(0));
    frame();
    EXPECT_TRUE(shown(*m, "AlreadyReceivedScreen"));
    EXPECT_FALSE(shown(*m, "StarScreen"));
    EXPECT_TRUE(m->isRatefromPostBonusScreen);
    press(*m, "AlreadyReceivedScreen/Yes");
    run(1.0);
    // The 2 in the event name is the number of prompts shown so far, this one included.
    EXPECT_EQ(events, (std::vector<std::string>{"Bonus_Rate_Rated_on_shown_2_post_gift", "Rated"}));
    EXPECT_EQ(platform::ReviewManager::shownCount(), 1);
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::rated"), 1);
    EXPECT_EQ(bonusMessages, 1) << "rating gives no second bonus";
    // Rated: never again.
    setPlayed(99999);
    EXPECT_FALSE(BonusRateManager::TryToShowRate(0));
}

// Close and dismiss are separate counters: the close button raises the first, the feedback
// screen's refusal the second. In the second row the close adds no event of its own, so the list
// holds just the star press.
TEST_F(BonusRateTest, ClosingCountsAndOnlyTheStarScreenReportsIt) {
    struct Case {
        const char* name;
        const char* before;  // pressed first (nullptr: none)
        const char* close;
        std::vector<std::string> events;
        int closes, dismisses;
    };
    const Case cases[] = {
        {"close from the stars", nullptr, "Close", {"Bonus_Rate_Closed_From_StarsPage"}, 1, 0},
        {"close from the feedback screen", "StarScreen/Stars/Star1", "Close", {"Bonus_Rate_Bad_experience"}, 1, 0},
        {"no thanks on the feedback screen",
         "StarScreen/Stars/Star2",
         "FeedbackScreen/No",
         {"Bonus_Rate_Bad_experience"},
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        PrefsFile::DeleteAll();
        events.clear();
        BonusRateManager* m = openBonus();
        if (c.before) {
            press(*m, c.before);
            run(0.5);
        }
        press(*m, c.close);
        run(0.5);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::closeTimes"), c.closes);
        EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::dismissTimes"), c.dismisses);
        EXPECT_FALSE(BonusRateManager::IsOpened());
    }
}

// The flag must be off before the manager is created and asked. This path sets the stored gift
// flag with neither the message nor a rating event, so a listener waiting for the message hears
// nothing here.
TEST_F(BonusRateTest, WithoutStarsTheYesStepGivesTheGiftFlagWithoutABonusMessage) {
    settings.bonusRateSettings->useStars = false;
    BonusRateManager* m = openBonus();
    EXPECT_TRUE(shown(*m, "OkKoScreen"));
    EXPECT_FALSE(shown(*m, "StarScreen"));
    press(*m, "OkKoScreen/Yes");
    run(0.5);
    EXPECT_TRUE(shown(*m, "OpenerScreen"));
    EXPECT_TRUE(PrefsFile::GetBool("BonusRateManager::giftReceived"));
    EXPECT_EQ(bonusMessages, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(BonusRateTest, TheDefaultIntervalKeepsTwoRequestsWithin20MinutesToOneDialog) {
    EXPECT_EQ(kesto::BonusRateSettings{}.intervalMinutes, 20);
    BonusRateManager* m = bonus();
    setPlayed(100);
    ASSERT_TRUE(BonusRateManager::TryToShowRate(0));
    EXPECT_TRUE(BonusRateManager::IsOpened());
    EXPECT_FALSE(kesto::RateManager::IsOpened()) << "the two prompts are asked apart";
    press(*m, "Close");
    run(0.5);
    // Last shown at 100 s and asked again at 1240 s: 1140 s are 19 minutes, one short of the 20
    // needed.
    setPlayed(100 + 19 * 60.f);
    bn::LogCapture log;
    EXPECT_FALSE(BonusRateManager::TryToShowRate(0));
    EXPECT_TRUE(log.contains("Bonus_RateManager >> No ha pasado el tiempo de espera : 19 / 20"));
    EXPECT_EQ(m->GetShownTimes(), 1);
    EXPECT_TRUE(log.contains("GetShownTimes: 1"));
    // The refused request leaves the stored time at 100, so asking repeatedly does not push the
    // next prompt further away.
    EXPECT_FLOAT_EQ(PrefsFile::GetFloat("BonusRateManager::showPlayedTime"), 100.f);
    EXPECT_EQ(PrefsFile::GetInt("BonusRateManager::rateVersion"), 3);
}

}  // namespace
