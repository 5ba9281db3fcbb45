// SPDX-License-Identifier: MIT

// The analytics manager's filters and fan-out, the retention days, the message handlers, and what
// each provider controller makes of a report (default names against the providers' own).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "analytics_support.h"
#include "framework/core/PrefsFile.h"

using kesto::AnalyticsManager;
using kesto::MessageData;
using kesto::MessageManager;
using kesto::PrefsFile;

namespace {

// Drives the analytics manager through static calls and posted messages, then compares what
// reaches a recording controller, the stored counts and dates, and the log. The manager holds the
// fixture's settings by pointer, so a test can change a list or switch after the start and see it
// in the next report. Ad reports need a frame, retention needs game time, and the other reports
// arrive within the call. The last test replaces the recorder with three provider controllers
// whose TrackEvent is captured, which shows the event names each of them makes of one report.
class AnalyticsManagerTest : public antest::AnalyticsFixture {
protected:
    // A started manager with no provider controllers but the recorder.
    AnalyticsManager* managerWithRecorder() {
        settings.analyticsProviders = {};
        settings.KochavaConfigurationPrefab = "prefabs/none.json";  // passes the "no providers" check
        AnalyticsManager* m = makeManager();
        // The manager gets a frame to start on these settings before the recorder joins its list.
        frame();
        // Registered twice on purpose: if the list kept both entries, the expected reports in
        // these tests would come out doubled.
        m->RegisterAnalyticsController(&rec);
        m->RegisterAnalyticsController(&rec);  // never twice
        return m;
    }
    // Handed to the manager by address. TearDown resets the engine while this member still exists,
    // so the manager does not outlive it.
    antest::Recorder rec;
};

// Each case stores a count, posts the ad message twice, steps one frame, then reads both the
// report and the stored count.
TEST_F(AnalyticsManagerTest, AdMilestonesCountEveryAdAndReportOnlyListedCounts) {
    struct Case {
        const char* name;
        bool development;
        bool rewarded;
        std::vector<int> milestones;
        // The count before the ad under test, so 99 makes that ad the 100th.
        int countBefore;
        const char* expected;  // nullptr: nothing reported
    };
    // In the development rows a milestone is reached at a tenth of its value with the fraction
    // dropped (25 at the 2nd ad, 50 at the 5th, 100 at the 10th), while the report still carries
    // the full number.
    const Case cases[] = {
        {"100th interstitial", false, false, {100, 200, 300}, 99, "Interstitial:100"},
        {"101st interstitial", false, false, {100, 200, 300}, 100, nullptr},
        {"past the last milestone", false, false, {100, 200, 300}, 300, nullptr},
        {"development: 10th interstitial stands for 100", true, false, {100, 200, 300}, 9, "Interstitial:100"},
        {"development: 100th is not a milestone there", true, false, {100, 200, 300}, 99, nullptr},
        {"development: 2nd rewarded stands for 25", true, true, {25, 50, 100}, 1, "Rewarded:25"},
        {"development: 5th rewarded stands for 50", true, true, {25, 50, 100}, 4, "Rewarded:50"},
        {"development: 10th rewarded stands for 100", true, true, {25, 50, 100}, 9, "Rewarded:100"},
        {"25th rewarded", false, true, {25, 50, 100}, 24, "Rewarded:25"},
    };
    AnalyticsManager* m = managerWithRecorder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One manager serves all the cases, so the build flag and the milestone list must take
        // effect at report time and not just at the start.
        bn::Application::setDevelopmentBuild(c.development);
        // The conditional below yields a reference to one of the two lists, so a single assignment
        // fills the one that fits the ad type.
        auto& a = *settings.analyticsSettings;
        (c.rewarded ? a.numberOfRewardedToTrack : a.numberOfInterstitialsToTrack) = c.milestones;
        const auto key = c.rewarded ? AnalyticsManager::kRewardedKey : AnalyticsManager::kInterstitialsKey;
        // Overwrites the count the previous case left behind; without it the cases would depend on
        // their order.
        PrefsFile::SetInt(key, c.countBefore);
        rec.calls.clear();
        // Two reports before the next frame count once (plain flags).
        MessageManager::Post(c.rewarded ? AnalyticsManager::TrackRewardedVideoMessageID
                                        : AnalyticsManager::TrackInterstitialMessageID);
        MessageManager::Post(c.rewarded ? AnalyticsManager::TrackRewardedVideoMessageID
                                        : AnalyticsManager::TrackInterstitialMessageID);
        EXPECT_TRUE(rec.calls.empty()) << "the report waits for the next frame";
        frame();
        // The null check decides first because a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(rec.calls, c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{});
        // With 99 stored the result is 100 and not 101, which also shows that the two posts were
        // merged into one ad.
        EXPECT_EQ(PrefsFile::GetInt(key), c.countBefore + 1) << "the count rises whether or not a milestone matched";
    }
    // An empty list: no flag, no count.
    settings.analyticsSettings->numberOfInterstitialsToTrack.clear();
    PrefsFile::SetInt(AnalyticsManager::kInterstitialsKey, 5);
    AnalyticsManager::TrackInterstitial();
    // Read before the frame, since a frame that handles the flag could hide that it had been set.
    EXPECT_FALSE(m->mustTrackInterstitial);
    frame();
    EXPECT_EQ(PrefsFile::GetInt(AnalyticsManager::kInterstitialsKey), 5);
}

TEST_F(AnalyticsManagerTest, LevelReportsGoOutOnlyForListedCountsAndOnceEach) {
    managerWithRecorder();
    // 5 is listed twice, yet the loop over levels 1 to 11 must yield a single Level:5.
    settings.analyticsSettings->levelsToTrack = {1, 5, 10, 5};
    // No frame follows: level reports go out inside the call, unlike the ad reports.
    for (int level = 1; level <= 11; ++level) AnalyticsManager::TrackLevelProgression(level);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Level:1", "Level:5", "Level:10"}));
    rec.calls.clear();
    // The message form: no data is ignored; a wrong type is level 0 with a warning.
    settings.analyticsSettings->levelsToTrack = {0, 5};
    bn::LogCapture log;
    MessageManager::Post(AnalyticsManager::TrackLevelProgressionMessageID);
    MessageManager::Post(AnalyticsManager::TrackLevelProgressionMessageID, {}, MessageData{{"level", 5}});
    MessageManager::Post(AnalyticsManager::TrackLevelProgressionMessageID, {},
                         MessageData{{"level", std::string("5")}});
    // Three posts give two reports. The one without data leaves nothing, and the text "5" falls
    // back to level 0, which shows up here because 0 is in the list.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Level:5", "Level:0"}));
    EXPECT_TRUE(log.contains("AnalyticsManager.TrackLevelProgression: Incorrect level format"));
    settings.analyticsSettings->levelsToTrack.clear();
    rec.calls.clear();
    // Level 0 was let through a moment ago; with the list empty it is stopped as well.
    AnalyticsManager::TrackLevelProgression(0);
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(AnalyticsManagerTest, MessageHandlersReadTheirKeysWithDefaultsAndSwitches) {
    managerWithRecorder();
    auto& a = *settings.analyticsSettings;
    // With a switch off its report is dropped, so all of them go on before the payloads are
    // tested.
    a.homeScreen = a.login = a.share = a.invite = a.rate = a.movesAdded = a.coinsAdded = a.IAP = true;
    struct Case {
        std::string_view id;
        // Tells a message without data (nullopt) from one that carries an empty map.
        std::optional<MessageData> data;
        std::vector<std::string> expected;
    };
    // A missing optional key gives a default such as ScreenName or Facebook, while a value of the
    // wrong type gives a fallback that can differ: the number 7 as screen name becomes an empty
    // text. Where the identifying key is missing (eventName, origin, bundleID), nothing is
    // reported. A price of 1.99 without a currency is recorded as 199 with "$$".
    const Case cases[] = {
        {AnalyticsManager::TrackScreenMessageID, std::nullopt, {"Screen:ScreenName"}},
        {AnalyticsManager::TrackScreenMessageID, MessageData{{"screenName", 7}}, {"Screen:"}},
        {AnalyticsManager::TrackLoginMessageID, MessageData{}, {"Login:Facebook"}},
        {AnalyticsManager::TrackShareMessageID, MessageData{{"socialNetwork", std::string("X")}}, {"Share:X"}},
        {AnalyticsManager::TrackInviteMessageID, MessageData{{"socialNetwork", 3}}, {"Invite:1:SocialNetwork"}},
        {AnalyticsManager::TrackRateMessageID, std::nullopt, {"Rate:Rate"}},
        {AnalyticsManager::TrackCustomRateEventMessageID, MessageData{{"stars", 4}}, {}},
        {AnalyticsManager::TrackCustomRateEventMessageID,
         MessageData{{"eventName", std::string("Rate_Feedback")}, {"stars", 4}},
         {"Custom:Rate_Feedback"}},
        {AnalyticsManager::TrackObtainedCoinsMessageID, MessageData{{"coins", 5}}, {}},
        {AnalyticsManager::TrackObtainedCoinsMessageID, MessageData{{"origin", std::string("Shop")}}, {"Coins:Shop:0"}},
        {AnalyticsManager::TrackIAPMessageID, MessageData{{"price", 1.99f}}, {}},
        {AnalyticsManager::TrackIAPMessageID,
         MessageData{{"bundleID", std::string("gems.pack")}, {"price", 1.99f}},
         {"IAP:gems.pack:199:$$"}},
        {AnalyticsManager::TrackMovesAddedMessageID, std::nullopt, {"Moves"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id));
        rec.calls.clear();
        // Drops the pointer from the previous case, whose map may no longer exist.
        rec.lastParams = nullptr;
        MessageManager::Post(c.id, {}, c.data);
        EXPECT_EQ(rec.calls, c.expected);
    }
    // The custom rate event hands on the whole map, "eventName" included.
    rec.calls.clear();
    std::vector<std::string> keys;
    // The recorder keeps just a pointer to the map, so the keys are copied while Post is still
    // running. This observer is added after the manager's own and relies on being called after it.
    MessageManager::main().AddObserver(AnalyticsManager::TrackCustomRateEventMessageID,
                                       kesto::MessageObserver([&](const kesto::Message&) {
                                           // The pointer is still null from the last table row, so
                                           // this fails if the observer runs before the manager
                                           // has reported. ASSERT leaves only the lambda, not the
                                           // test.
                                           ASSERT_NE(rec.lastParams, nullptr);
                                           for (auto& [k, v] : *rec.lastParams) keys.push_back(k);
                                       }));
    MessageManager::Post(AnalyticsManager::TrackCustomRateEventMessageID, {},
                         MessageData{{"eventName", std::string("Rate_Feedback")}, {"stars", 4}});
    // Sorted so that the comparison does not depend on the iteration order of the map.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"eventName", "stars"}));
    // Switched off: nothing goes out.
    a.rate = a.homeScreen = false;
    rec.calls.clear();
    // One report comes as a message and one as a direct call, so the switches are checked on both
    // ways in.
    MessageManager::Post(AnalyticsManager::TrackRateMessageID);
    AnalyticsManager::TrackScreen("Menu");
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(AnalyticsManagerTest, RetentionSchedulesTheDaysThenSendsOneDueDayPerRun) {
    using namespace std::chrono;
    // Taken once, so that all runs count their days from the same instant.
    const auto day0 = system_clock::now();
    struct Run {
        int daysLater;
        std::vector<std::string> expected;
    };
    // The first run stores the dates and the second has nothing due. On day 30 all three dates
    // have passed, yet each run sends just the earliest one still open: 3, then 7, then 28 on the
    // next run. By day 60 none is left.
    const Run runs[] = {
        {0, {}},
        {1, {}},
        {30, {"Event:Retention_Day_3_android"}},
        {30, {"Event:Retention_Day_7_android"}},
        {31, {"Event:Retention_Day_28_android"}},
        {60, {}},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.daysLater);
        // Rebuilds the engine but keeps the preferences, so each pass acts like a new launch that
        // finds what the last one stored.
        bn::Engine::reset();
        // Set before the manager is made, so that its start already sees this day.
        AnalyticsManager::setClock([t = day0 + hours(24) * r.daysLater] { return t; });
        rec.calls.clear();
        managerWithRecorder();
        // 9.5 s is 570 frames, just short of the delay; the second run of 60 frames then crosses
        // it.
        run(AnalyticsManager::kRetentionDelay - 0.5);
        EXPECT_TRUE(rec.calls.empty()) << "the check waits 10 s of game time";
        run(1.0);
        // Keeps only texts that begin with the retention prefix, so other events cannot upset the
        // comparison.
        std::vector<std::string> events;
        for (auto& c : rec.calls)
            if (c.rfind("Event:Retention", 0) == 0) events.push_back(c);
        EXPECT_EQ(events, r.expected);
        if (r.daysLater == 0) {
            for (int d : {3, 7, 28}) EXPECT_TRUE(PrefsFile::HasKey("RetentionDay" + std::to_string(d))) << d;
            EXPECT_EQ(PrefsFile::GetInt("FirstStartRetention"), 1);
        }
    }
}

TEST_F(AnalyticsManagerTest, RetentionDaysAreCalendarDaysAcrossAChangeToSummerTime) {
    // Berlin moves to summer time in the night to 2027-03-28: three days after 2027-03-27 23:30
    // local time is the 30th, though 72 hours later it is already the 31st.
    const char* oldTz = std::getenv("TZ");
    // Copied because setenv may invalidate the text oldTz points to. Afterwards oldTz only tells
    // whether the variable was set at all.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // sys_days counts in UTC and Berlin is one hour ahead in winter, so 22:30 UTC is 23:30 local
    // time. 72 hours later it is 22:30 UTC on the 30th, which is 00:30 on the 31st in summer time.
    const auto lateEvening = std::chrono::sys_days{std::chrono::year{2027} / 3 / 27} + std::chrono::hours(22) +
                             std::chrono::minutes(30);  // 23:30 CET
    AnalyticsManager::setClock([lateEvening] { return std::chrono::system_clock::time_point(lateEvening); });
    managerWithRecorder();
    run(AnalyticsManager::kRetentionDelay + 0.5);
    EXPECT_EQ(PrefsFile::GetString("RetentionDay3"), "2027-03-30");
    // Counted on the calendar: 27 March plus 7 days is 3 April, and plus 28 days is 24 April.
    EXPECT_EQ(PrefsFile::GetString("RetentionDay7"), "2027-04-03");
    EXPECT_EQ(PrefsFile::GetString("RetentionDay28"), "2027-04-24");
    // EXPECT does not leave the test, so the time zone is put back even after a wrong date. An
    // ASSERT further up could leave Berlin time set for later tests.
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(AnalyticsManagerTest, NoProvidersMeansAPassiveManagerWithAnError) {
    // No configuration prefab is named either, unlike in managerWithRecorder, so the check for
    // providers has nothing to accept.
    settings.analyticsProviders.clear();
    bn::LogCapture log;
    makeManager();
    frame();
    EXPECT_TRUE(log.contains("No Analytics Providers selected on Settings file!"));
    // Passive means that the manager never subscribed, so posted reports find no handler.
    EXPECT_EQ(MessageManager::main().observerCount(AnalyticsManager::TrackScreenMessageID), 0u);
    // A second manager destroys its own object; reports keep going to the first.
    AnalyticsManager* first = AnalyticsManager::Instance();
    bn::GameObject::create("Second")->addComponent<AnalyticsManager>();
    // The second manager gives way during this frame, and its whole object goes with it.
    frame();
    EXPECT_EQ(AnalyticsManager::Instance(), first);
    EXPECT_EQ(bn::Engine::get().find("Second"), nullptr);
}

// ---- controllers ----

// Provider controllers with TrackEvent recorded (what the service would receive).
template <typename Base>
struct Recording : Base {
    // Must be set before the first event arrives, because TrackEvent writes through it without a
    // check.
    std::vector<std::string>* out = nullptr;
    // Only this last step is replaced. The provider's own Track methods still choose the name and
    // parameters and end up here.
    void TrackEvent(const std::string& n, kesto::EventParams* p) override {
        std::string s = n;
        // The any_cast throws if screenName holds something other than a std::string.
        if (p && p->count("screenName")) s += "{screenName=" + std::any_cast<std::string>(p->at("screenName")) + "}";
        out->push_back(s);
    }
};
// The macro names the provider's controller as the base, not Recording, so that the manager can
// find this component as that controller.
struct RecKochava : Recording<kesto::KochavaAnalyticsController> {
    BN_COMPONENT(RecKochava, kesto::KochavaAnalyticsController)
};
struct RecFacebook : Recording<kesto::FacebookAnalyticsController> {
    BN_COMPONENT(RecFacebook, kesto::FacebookAnalyticsController)
};
struct RecIronsource : Recording<kesto::IronsourceAnalyticsController> {
    BN_COMPONENT(RecIronsource, kesto::IronsourceAnalyticsController)
};
BN_REGISTER(RecKochava) {}
BN_REGISTER(RecFacebook) {}
BN_REGISTER(RecIronsource) {}

TEST_F(AnalyticsManagerTest, DefaultEventNamesAgainstEachProvidersOwn) {
    settings.analyticsProviders = {kesto::AnalyticsProviders::Kochava, kesto::AnalyticsProviders::Facebook,
                                   kesto::AnalyticsProviders::Ironsource};
    auto& a = *settings.analyticsSettings;
    a.homeScreen = a.rate = true;
    AnalyticsManager* m = makeManager();
    std::vector<std::string> kochava, facebook, ironsource;
    // Added before the first frame, so they are already on the object when the manager starts and
    // looks for its controllers.
    m->gameObject()->addComponent<RecKochava>()->out = &kochava;
    m->gameObject()->addComponent<RecFacebook>()->out = &facebook;
    m->gameObject()->addComponent<RecIronsource>()->out = &ironsource;
    frame();
    // ASSERT, because the cases below index the list from 0 to 2.
    ASSERT_EQ(m->controllers().size(), 3u) << "controllers found on the object are not added again";

    struct Case {
        const char* name;
        std::function<void()> report;
        std::vector<std::string> kochava, facebook, ironsource;
    };
    // Two providers put the screen into the event name with the blank as an underscore, while
    // Facebook keeps the name short and passes "Main Menu" unchanged as a parameter. The level row
    // expects silence from all three although level 3 is listed.
    const Case cases[] = {
        {"screen with a blank",
         [] { AnalyticsManager::TrackScreen("Main Menu"); },
         {"Show_Main_Menu"},
         {"Show{screenName=Main Menu}"},
         {"Show_Main_Menu"}},
        {"interstitial milestone",
         [m] {
             // Calls the controllers directly, past the manager's counter and its wait for a
             // frame, so 200 reaches them as it is.
             m->controllers()[0]->TrackInterstitial(200), m->controllers()[1]->TrackInterstitial(200),
                 m->controllers()[2]->TrackInterstitial(200);
         },
         {"Interstitial_200"},
         {"Ads_Interstitial_200"},
         {"Interstitial_200"}},
        {"rate popup",
         [] { AnalyticsManager::TrackShowRatePopup("Menu"); },
         {"Rate_Shown"},
         {"Rate_Popup"},
         {"Rate_Shown"}},
        {"level",
         [this] {
             // Level 3 has to be listed first; otherwise the manager's filter would explain the
             // silence, not the providers.
             settings.analyticsSettings->levelsToTrack = {3};
             AnalyticsManager::TrackLevelProgression(3);
         },
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in place, since the controllers keep the addresses of these vectors.
        kochava.clear(), facebook.clear(), ironsource.clear();
        c.report();
        EXPECT_EQ(kochava, c.kochava);
        EXPECT_EQ(facebook, c.facebook);
        EXPECT_EQ(ironsource, c.ironsource);
    }
}

}  // namespace
