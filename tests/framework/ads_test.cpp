// SPDX-License-Identifier: MIT

// Advertising: the manager's limit chain and scan, the result wrappers and their threads, the
// AppLovin adapter over the SDK stand-in (loads, back-off, placements, rewards), the placeholder
// adapters, the banner safe area and the game's ad relay.
#include <gtest/gtest.h>

#include <thread>

#include "analytics_support.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "framework/ads/AdCreator.h"
#include "framework/ads/AdNetworkAdapters.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/BannerPlacement.h"
#include "framework/core/PrefsFile.h"
#include "framework/rate/BonusRateManager.h"
#include "framework/rate/RateManager.h"
#include "platform/MaxSdk.h"

using kesto::AdResult;
using kesto::AdvertisementManager;
using kesto::MessageManager;
using platform::MaxSdk;

namespace adstest {
// An adapter the test drives by hand: ready flags, the wrappers it was handed, and what it served.
class HandAdapter : public kesto::AdAdapter {
    // The fields are public so that a test can set the flags and call the stored callbacks itself,
    // at the moment and on the thread it wants.
    BN_COMPONENT(HandAdapter, kesto::AdAdapter)
public:
    int order = 0;
    bool ready = true;
    // Both show methods store the callback before they use it, so a failure reported from inside
    // the call runs through the same wrapper that a later report would use.
    bool failAtOnce = false;  // reports Failed from inside the show call, as a broken SDK may
    int served = 0, banners = 0;
    kesto::InterstitialCallback inter;
    kesto::RewardedAdCallback rewarded;
    int Order() const override { return order; }
    bool isInterstitialReady() override { return ready; }
    bool IsRewardedVideoReady() override { return ready; }
    bool IsBannerReady() override { return ready; }
    void ShowInterstitialByKind(kesto::InterstitialKind, kesto::InterstitialCallback cb) override {
        // Counts requests that reached the adapter, including those that then fail.
        ++served;
        inter = std::move(cb);
        if (failAtOnce) inter(AdResult::Failed);
    }
    void ShowRewardedVideo(kesto::RewardedAdCallback cb) override {
        ++served;
        rewarded = std::move(cb);
        if (failAtOnce) rewarded(AdResult::Failed, "", 0);
    }
    // Banners have a counter of their own, as they come without a callback.
    void ShowBanner(kesto::BannerPosition) override { ++banners; }
};
// The body is empty because no test calls a method of this adapter by name, unlike RewardSink
// further down.
BN_REGISTER(HandAdapter) {}

// A consent front provider whose popup the test closes.
class HandConsent : public kesto::CMP::IConsentManager {
public:
    // The one answer that varies. The provider always says it is ready and that consent is
    // required, so this flag alone decides whether a popup comes up.
    bool collect = true;
    // Holds the popup open: nothing happens until the test calls it, with true for a form that was
    // shown and false for one that was not.
    kesto::CMP::CMPCallback pending;
    bool IsCMPReady() override { return true; }
    bool ShouldConsentBeCollected() override { return collect; }
    bool IsConsentRequired() override { return true; }
    void SetUserDisagreeToAll() override {}
    void UserShowConsentPopup(kesto::CMP::CMPCallback) override {}
    void ShowConsentPopup(kesto::CMP::CMPCallback cb) override { pending = std::move(cb); }
    void OnCmpReady(const kesto::MessageData&) override {}
    void OnConsentChanged(const kesto::MessageData&) override {}
};

// The two receivers of the relay's rewards.
class RewardSink : public bn::Behaviour {
    BN_COMPONENT(RewardSink, bn::Behaviour)
public:
    // Two counters, one per method, so a test can tell which reward arrived as well as whether one
    // did.
    int revives = 0, gifts = 0;
    void XemXongVideo() { ++revives; }
    void ShowComplete() { ++gifts; }
};
// Binds the two methods to their names, so that they can be called by name on the component.
BN_REGISTER(RewardSink) {
    c.method("XemXongVideo", &RewardSink::XemXongVideo);
    c.method("ShowComplete", &RewardSink::ShowComplete);
}
}  // namespace adstest

namespace {
using adstest::HandAdapter;

// Runs every test with ads configured but analytics and the spacing between interstitials turned
// off, so that a test switches on just the rule it is about. Messages posted by the manager are
// counted by id in "posted".
class AdsTest : public antest::AnalyticsFixture {
protected:
    void SetUp() override {
        antest::AnalyticsFixture::SetUp();
        MaxSdk::reset();
        settings.analyticsSettings.reset();
        settings.LoadAnalyticsModule = false;
        settings.useTimeBetweenInterstitials = false;
        settings.AppLovinSettings.emplace();
        settings.AppLovinSettings->AndroidInterstitialAdUnitId = "inter-1";
        settings.AppLovinSettings->AndroidRewardedAdUnitId = "rewarded-1";
        settings.AppLovinSettings->AndroidBannerAdUnitId = "banner-1";
        // Unpausing, pausing, tracking and banner messages have no other visible effect in these
        // tests, so they are counted as they are posted. A test reads the count under the
        // message's text, such as "AdvertisementManager.PauseMusic".
        for (auto id :
             {kesto::MessageIds::AdvertisementManagerPauseMusic, kesto::MessageIds::AdvertisementManagerUnpauseMusic,
              kesto::MessageIds::AnalyticsManagerTrackInterstitial,
              kesto::MessageIds::AnalyticsManagerTrackRewardedVideo, kesto::MessageIds::AdvertisementManagerShowBanner})
            MessageManager::main().AddObserver(
                id, kesto::MessageObserver([this, id](const kesto::Message&) { ++posted[std::string(id)]; }));
    }
    void TearDown() override {
        settle();
        // A test clock reads a local variable of the test by reference, so it must not stay
        // installed after that test has ended.
        AdvertisementManager::setClockForTests({});
        MaxSdk::reset();
        antest::AnalyticsFixture::TearDown();
    }
    // A frame in which every SDK answer due reaches the main thread before the next one.
    void adFrame() {
        frame();
        // Both queues are looked at in each round, because an answer from the SDK thread puts work
        // into the dispatcher, and that work may ask the SDK for something new. Leaving when just
        // one is empty would make results depend on thread timing.
        while (platform::SdkThread::pending() > 0 || kesto::Dispatcher::pendingCount() > 0) {
            std::this_thread::yield();
            dispatcher_->drain();
        }
    }
    void adRun(double seconds) {
        // Sixty frames to a second, with 0.5 added so that a product slightly below a whole number
        // is not cut down by one frame: 0.1 s is 6 frames and 1.5 s is 90.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) adFrame();
    }
    // The provider list is set before the component exists, and the settings pointer before the
    // first frame, so the manager's start already sees both.
    AdvertisementManager* manager(std::vector<kesto::AdvertisementProviders> providers = {}) {
        settings.advertisementProviders = std::move(providers);
        bn::GameObject* go = bn::GameObject::create("Managers");
        auto* m = go->addComponent<AdvertisementManager>();
        m->settings = &settings;
        adFrame();
        return m;
    }
    std::vector<HandAdapter*> handAdapters(AdvertisementManager* m, int n) {
        std::vector<HandAdapter*> out;
        for (int i = 0; i < n; ++i) {
            // The adapters sit on the manager's own object and are registered in the order 0 to
            // n-1, which is also the order of the returned list. Tests can therefore use a list
            // index as the position in the scan.
            auto* a = m->gameObject()->addComponent<HandAdapter>();
            a->order = i;
            m->RegisterAdManager(a, a);
            out.push_back(a);
        }
        return out;
    }
    // The manager with the AppLovin adapter over the stand-in, initialised and loaded.
    kesto::AppLovinManager* appLovin(nlohmann::json ads) {
        // The profile with the fill rate and delays has to be in place before the manager starts
        // the SDK.
        platform::DeviceProfile::set({{"ads", ads}});
        AdvertisementManager* m = manager({kesto::AdvertisementProviders::AppLovin});
        // One second is longer than the load delays the tests use, at most 0.5 s, so with a fill
        // rate of 1 the ads are ready when this returns.
        adRun(1.0);
        auto* a = m->getComponent<kesto::AppLovinManager>();
        EXPECT_TRUE(a);
        return a;
    }
    // Counts by message text. A message that was not posted reads as 0, since operator[] creates
    // the missing entry.
    std::map<std::string, int> posted;
};

// ---- the limit chain ----

TEST_F(AdsTest, LevelRuleCountsUnnumberedRequestsAndPrimesPickTheNumberedOnes) {
    AdvertisementManager* m = manager();
    adRun(0.1);  // some game time: equality with the played-time limit blocks
    settings.fromLevel = 3;
    std::vector<bool> unnumbered;
    // Asking is not free of effects: each request with level 0 raises a counter kept in the prefs,
    // and that counter is compared with fromLevel. With fromLevel 3 the counts 1 and 2 are
    // refused, and 3 and 4 pass.
    for (int i = 0; i < 4; ++i) unnumbered.push_back(AdvertisementManager::WillShowInterstitial(0));
    EXPECT_EQ(unnumbered, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(kesto::PrefsFile::GetInt(AdvertisementManager::kLevelsKey), 4);

    std::vector<int> allowed;
    for (int level = 1; level <= 10; ++level)
        if (AdvertisementManager::WillShowInterstitial(level)) allowed.push_back(level);
    // The primes 2, 3, 5 and 7 are refused, and so is 1, although it is not a prime. What is left
    // is 4, 6, 8, 9 and 10.
    EXPECT_EQ(allowed, (std::vector<int>{4, 6, 8, 9, 10}));

    m->usePrimesSelector = false;  // then fromLevel rules numbered levels
    // Without the primes rule the number is compared with fromLevel directly, and the limit itself
    // is allowed: 2 is refused and 3 passes.
    EXPECT_FALSE(AdvertisementManager::WillShowInterstitial(2));
    EXPECT_TRUE(AdvertisementManager::WillShowInterstitial(3));
}

TEST_F(AdsTest, SpacingFromTheLastFullScreenAdBlocksAtItsLimitAndPassesASecondLater) {
    AdvertisementManager* m = manager();
    adRun(0.1);
    settings.useTimeBetweenInterstitials = true;
    const auto t0 = AdvertisementManager::Clock::now();
    auto clock = t0;
    // The lambda returns the local variable by reference, so assigning to "clock" moves the
    // manager's time forward or back at once, without running frames.
    AdvertisementManager::setClockForTests([&] { return clock; });
    EXPECT_TRUE(AdvertisementManager::WillShowInterstitial(0)) << "no ad yet this run: no spacing";
    struct Case {
        kesto::AdType last;
        int secondsLater;
        bool allowed;
    };
    // The wait depends on the kind of the last ad, 40 s after an interstitial and 30 s after a
    // rewarded video. At exactly the limit the request is still refused; one second more lets it
    // through.
    for (const Case& c : {Case{kesto::AdType::Intertstitial, 40, false}, Case{kesto::AdType::Intertstitial, 41, true},
                          Case{kesto::AdType::Rewarded, 30, false}, Case{kesto::AdType::Rewarded, 31, true},
                          Case{kesto::AdType::Rewarded, 0, false}}) {
        SCOPED_TRACE(std::string(kesto::adTypeName(c.last)) + " " + std::to_string(c.secondsLater));
        // The clock goes back to t0 before the ad is recorded, because SetLastShownAd stamps it
        // with the current time. In the other order the distance would include the time of the
        // case before.
        clock = t0;
        m->SetLastShownAd(c.last);
        clock = t0 + std::chrono::seconds(c.secondsLater);
        EXPECT_EQ(AdvertisementManager::WillShowInterstitial(0), c.allowed);
    }
}

TEST_F(AdsTest, EachLinkOfTheChainRefusesWithItsOwnReason) {
    AdvertisementManager* m = manager();
    handAdapters(m, 1);
    // Moves the game time past zero; with a played-time limit equal to the game time the request
    // would be refused for that reason in the earlier cases too.
    adRun(0.1);
    using R = AdvertisementManager::InterstitialRefusal;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        R refusal;
    };
    // Each case breaks one rule and leaves the others satisfied, so the reason recorded by the
    // manager can come from that rule alone. The last one sets the limit to the current game time,
    // and no frame runs before the request, so the two are equal.
    const Case cases[] = {
        {"interstitials disabled", [&] { settings.enableInterstitial = false; }, R::Disabled},
        {"no-ads flag", [] { kesto::PrefsFile::SetString(AdvertisementManager::kNoAdsKey, "True"); }, R::NoAds},
        {"minutes since install", [&] { settings.minutesBeforeFirstInterstitial = 5; }, R::MinutesSinceInstall},
        {"days since install", [&] { settings.daysBeforeFirstInterstitial = 1; }, R::DaysSinceInstall},
        {"launches", [&] { settings.numLaunchesBeforeFirstInterstitial = 3; }, R::Launches},
        {"played time equal to its limit",
         [&] { settings.playedTimeBeforeFirstInterstitial = kesto::KestoManager::GetGameTime(); }, R::PlayedTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A full copy of the settings is put back after each case. The no-ads flag lives in the
        // prefs and not in the settings, so it is deleted separately.
        const kesto::KestoSettings saved = settings;
        c.arrange();
        int skipped = 0;
        // The callback adds 1 for Skipped and 0 for anything else, and is checked without running
        // a frame: a refusal is reported before the call returns.
        EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, [&](AdResult r) { skipped += r == AdResult::Skipped; }));
        EXPECT_EQ(skipped, 1);
        EXPECT_EQ(m->lastInterstitialRefusal(), c.refusal);
        settings = saved;
        kesto::PrefsFile::DeleteKey(AdvertisementManager::kNoAdsKey);
    }
    // No refused request got as far as the adapter.
    EXPECT_EQ(m->getComponent<HandAdapter>()->served, 0);
}

TEST_F(AdsTest, AnOpenRateDialogHoldsInterstitialsBackOnlyWhenItsManagerIsLoaded) {
    AdvertisementManager* m = manager();
    HandAdapter* a = handAdapters(m, 1)[0];
    adRun(0.1);
    bn::GameObject* managers = m->gameObject();
    auto* rate = managers->addComponent<kesto::RateManager>();
    auto* bonus = managers->addComponent<kesto::BonusRateManager>();
    adFrame();
    struct Case {
        const char* name;
        bool loadRate, loadBonus, rateOpen, bonusOpen, shown;
    };
    // An open dialog counts only if the setting that loads its manager is on. The third case has
    // the rate dialog open while just the bonus manager is loaded, so the ad is shown.
    const Case cases[] = {
        {"rate dialog open", true, false, true, false, false},
        {"bonus dialog open", false, true, false, true, false},
        {"rate dialog open, its manager not loaded", false, true, true, false, true},
        {"both loaded, none open", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.LoadRateManager = c.loadRate;
        settings.LoadBonusRateManager = c.loadBonus;
        // Both managers are handled through their common base class, which is why the pair type is
        // written out: the two pointers have different types of their own.
        for (auto [mgr, open] : {std::pair<kesto::RatePromptManager*, bool>{rate, c.rateOpen}, {bonus, c.bonusOpen}}) {
            mgr->isOpened = open;
            // Open means two things here, the flag and an existing dialog object, so both are set
            // and cleared together.
            mgr->dialog = open ? bn::GameObject::create("Dialog") : nullptr;
        }
        a->served = 0;
        EXPECT_EQ(AdvertisementManager::ShowInterstitial(0), c.shown);
        EXPECT_EQ(a->served, c.shown ? 1 : 0);
    }
}

TEST_F(AdsTest, PlayedTimeEqualToItsLimitBlocksAnInterstitialButNotABanner) {
    AdvertisementManager* m = manager();
    HandAdapter* a = handAdapters(m, 1)[0];
    adRun(0.1);
    // Both limits are set to the very same game time, so the two results below differ only in how
    // each rule treats equality: the interstitial is refused and the banner is allowed.
    settings.playedTimeBeforeFirstInterstitial = kesto::KestoManager::GetGameTime();
    settings.playedTimeBeforeFirstBanner = kesto::KestoManager::GetGameTime();
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0));
    EXPECT_TRUE(AdvertisementManager::ShowBanner());
    EXPECT_EQ(a->banners, 1);
    EXPECT_EQ(posted["AdvertisementManager.ShowBanner"], 1);
    kesto::PrefsFile::SetString(AdvertisementManager::kNoAdsKey, "True");
    EXPECT_FALSE(AdvertisementManager::ShowBanner()) << "no banner with the no-ads flag";
    EXPECT_TRUE(AdvertisementManager::IsRewardedVideoReady()) << "rewarded videos stay with the no-ads flag";
}

// ---- the scan ----

TEST_F(AdsTest, SequentialScansStartOneFurtherEachTimeAndPassOverAdaptersNotReady) {
    AdvertisementManager* m = manager();
    m->mediationType = kesto::MediationType::Sequential;
    auto ads = handAdapters(m, 3);
    adRun(0.1);
    // Returns the first adapter with a count above zero, or -1 if none was asked. It is meaningful
    // only when the counters were cleared just before the request.
    auto servedAt = [&] {
        for (std::size_t i = 0; i < ads.size(); ++i)
            if (ads[i]->served + ads[i]->banners > 0) return static_cast<int>(i);
        return -1;
    };
    std::vector<int> interstitial;
    for (int i = 0; i < 4; ++i) {
        for (auto* a : ads) a->served = a->banners = 0;
        ASSERT_TRUE(AdvertisementManager::ShowInterstitial(0));
        interstitial.push_back(servedAt());
    }
    // With three adapters the start moves 0, 1, 2 and then wraps back to 0.
    EXPECT_EQ(interstitial, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(m->nextIndexForRewarded, 0) << "each ad type has its own index";
    for (int expected : {0, 1, 2, 0}) {
        for (auto* a : ads) a->served = 0;
        ASSERT_TRUE(AdvertisementManager::ShowRewardedVideo({}));
        EXPECT_EQ(ads[static_cast<std::size_t>(expected)]->served, 1);
    }
    // The banner scan starts at 0 as well, although eight full-screen requests have gone before
    // it.
    for (int expected : {0, 1, 2, 0}) {
        for (auto* a : ads) a->banners = 0;
        ASSERT_TRUE(AdvertisementManager::ShowBanner());
        EXPECT_EQ(ads[static_cast<std::size_t>(expected)]->banners, 1);
    }
    // A start on an adapter that is not ready moves on to the next ready one, wrapping round.
    m->nextIndexForInterstitial = 2;
    ads[2]->ready = false;
    for (auto* a : ads) a->served = 0;
    ASSERT_TRUE(AdvertisementManager::ShowInterstitial(0));
    // The scan starts at 2, finds that adapter not ready and wraps round to 0, which serves.
    EXPECT_EQ(ads[0]->served, 1);
    // The index goes from 2 to (2 + 1) % 3 = 0. Had it followed adapter 0, which served, it would
    // be 1.
    EXPECT_EQ(m->nextIndexForInterstitial, 0)
        << "the index moves from where it stood, not from the adapter that served";
}

TEST_F(AdsTest, NoReadyAdapterFailsTheRequestAndResumesAtOnce) {
    AdvertisementManager* m = manager();
    for (HandAdapter* a : handAdapters(m, 2)) a->ready = false;
    adRun(0.1);
    std::vector<AdResult> inter, rewarded;
    // The failure is reported before the call returns, so the list is already filled at the next
    // line without a frame.
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, [&](AdResult r) { inter.push_back(r); }));
    EXPECT_EQ(inter, (std::vector<AdResult>{AdResult::Failed}));
    EXPECT_FALSE(AdvertisementManager::ShowRewardedVideo(
        [&](AdResult r, const std::string&, double) { rewarded.push_back(r); }));
    EXPECT_EQ(rewarded, (std::vector<AdResult>{AdResult::Failed}));
    // One unpause for each failed request, and no pause before it: the caller can count on the
    // music running again even when no ad came up.
    EXPECT_EQ(posted["AdvertisementManager.UnpauseMusic"], 2);
    EXPECT_EQ(posted["AdvertisementManager.PauseMusic"], 0);
    EXPECT_FALSE(AdvertisementManager::IsRewardedVideoReady());

    bn::Application::setDevelopmentBuild(true);  // development builds always "have" a video, which pays
    rewarded.clear();
    EXPECT_TRUE(AdvertisementManager::IsRewardedVideoReady());
    // The call returns false because no adapter took the request, but the callback is still paid:
    // first Rewarded, then Closed, so game code can be tried out without a video.
    EXPECT_FALSE(AdvertisementManager::ShowRewardedVideo(
        [&](AdResult r, const std::string&, double) { rewarded.push_back(r); }));
    EXPECT_EQ(rewarded, (std::vector<AdResult>{AdResult::Rewarded, AdResult::Closed}));
}

TEST_F(AdsTest, AnAdapterFailingInsideItsShowCallLeavesTheGameRunning) {
    settings.UsePauseGameOnAndroid = true;
    settings.UsePauseMusicOnAndroid = true;
    AdvertisementManager* m = manager();
    // The adapter says it is ready and fails once it is asked, so the manager has already chosen
    // it and prepared the pause when the failure comes in.
    for (HandAdapter* a : handAdapters(m, 1)) a->failAtOnce = true;
    adRun(0.1);
    for (bool rewardedVideo : {false, true}) {
        SCOPED_TRACE(rewardedVideo ? "rewarded" : "interstitial");
        // The counts are cleared for the second pass; both kinds of ad have to pass the same
        // checks on their own.
        posted.clear();
        std::vector<AdResult> results;
        const bool started = rewardedVideo
                                 ? AdvertisementManager::ShowRewardedVideo(
                                       [&](AdResult r, const std::string&, double) { results.push_back(r); })
                                 : AdvertisementManager::ShowInterstitial(0, [&](AdResult r) { results.push_back(r); });
        // Gives the dispatcher some frames to deliver the failure, and would also show a pause
        // that takes effect too late.
        adRun(0.1);
        EXPECT_FALSE(started) << "no ad started";
        EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed}));
        EXPECT_EQ(bn::Time::timeScale(), 1.f) << "game time runs on";
        EXPECT_EQ(posted["AdvertisementManager.PauseMusic"], 1);
        EXPECT_EQ(posted["AdvertisementManager.UnpauseMusic"], 1) << "the pause came first, then its end";
        // The smallest time point stands for "no ad shown yet", so the next request is not held
        // back by the spacing rule.
        EXPECT_EQ(m->TimeLastShowAd, AdvertisementManager::Clock::time_point::min()) << "a failed ad is not spacing";
    }
}

// ---- wrappers and threads ----

TEST_F(AdsTest, ReportsFromAWorkerThreadReachTheCallerOnTheMainThreadOnceEach) {
    settings.UsePauseGameOnAndroid = true;
    AdvertisementManager* m = manager();
    HandAdapter* a = handAdapters(m, 1)[0];
    adRun(0.1);
    // The thread is noted inside the callback, since it can't be found out afterwards.
    struct Seen {
        AdResult result;
        bool onMain;
    };
    std::vector<Seen> inter, rewarded;
    ASSERT_TRUE(AdvertisementManager::ShowInterstitial(0, [&](AdResult r) {
        inter.push_back({r, kesto::Dispatcher::isMainThread()});
    }));
    EXPECT_EQ(bn::Time::timeScale(), 0.f) << "game time stops while the ad shows";
    EXPECT_EQ(posted["AdvertisementManager.PauseMusic"], 1);
    // Joining first means the report has been made but not yet delivered; the frame after it is
    // what runs the callback on the main thread.
    std::thread([&] { a->inter(AdResult::Shown); }).join();
    adFrame();
    EXPECT_EQ(bn::Time::timeScale(), 0.f) << "Shown resumes nothing";
    // Closed, unlike Shown, ends the pause: the game time and the music come back together.
    std::thread([&] { a->inter(AdResult::Closed); }).join();
    adFrame();
    ASSERT_EQ(inter.size(), 2u);
    EXPECT_EQ(inter[0].result, AdResult::Shown);
    EXPECT_EQ(inter[1].result, AdResult::Closed);
    EXPECT_TRUE(inter[0].onMain && inter[1].onMain);
    // Two reports have arrived but the ad is tracked once.
    EXPECT_EQ(posted["AnalyticsManager.TrackInterstitial"], 1);
    EXPECT_EQ(posted["AdvertisementManager.UnpauseMusic"], 1);
    EXPECT_EQ(bn::Time::timeScale(), 1.f);

    ASSERT_TRUE(AdvertisementManager::ShowRewardedVideo([&](AdResult r, const std::string& type, double amount) {
        EXPECT_EQ(type, "virtual_currency");
        EXPECT_EQ(amount, 1);
        rewarded.push_back({r, kesto::Dispatcher::isMainThread()});
    }));
    // Two reports from one worker, one right after the other, must arrive in the same order and
    // without one replacing the other.
    std::thread([&] {
        a->rewarded(AdResult::Rewarded, "virtual_currency", 1);
        a->rewarded(AdResult::Skipped, "virtual_currency", 1);
    }).join();
    EXPECT_TRUE(rewarded.empty()) << "nothing runs on the worker";
    adFrame();
    ASSERT_EQ(rewarded.size(), 2u);
    EXPECT_EQ(rewarded[0].result, AdResult::Rewarded);
    EXPECT_EQ(rewarded[1].result, AdResult::Skipped);
    EXPECT_TRUE(rewarded[0].onMain && rewarded[1].onMain);
    EXPECT_EQ(posted["AnalyticsManager.TrackRewardedVideo"], 1);
    // The total is one for the interstitial and one for the video, although the video sent two
    // reports.
    EXPECT_EQ(posted["AdvertisementManager.UnpauseMusic"], 2);
}

TEST_F(AdsTest, ConsentPopupTakesTheSlotAndARewardedRequestStillPays) {
    AdvertisementManager* m = manager();
    HandAdapter* a = handAdapters(m, 1)[0];
    // Lives on the test's stack and is lent to the consent manager by pointer, so the pointer is
    // cleared at the end of the test, before this object goes away.
    adstest::HandConsent consent;
    auto* cmp = bn::GameObject::create("CMP")->addComponent<kesto::CMP::CMPManager>();
    cmp->settings = &settings;  // no provider of its own: the test's stands in
    adFrame();
    cmp->provider = &consent;
    struct Case {
        bool shown;
        std::vector<AdResult> expected;
    };
    // The form replaces the video. If it was shown, the player gets the reward as if a video had
    // been watched; if it was not, the callback is not called at all.
    for (const Case& c : {Case{true, {AdResult::Rewarded}}, Case{false, {}}}) {
        SCOPED_TRACE(c.shown);
        std::vector<AdResult> got;
        // False, because no ad started: the popup used up the request.
        EXPECT_FALSE(
            AdvertisementManager::ShowRewardedVideo([&](AdResult r, const std::string&, double) { got.push_back(r); }));
        ASSERT_TRUE(consent.pending);
        consent.pending(c.shown);
        // Emptied so that the check for a pending popup in the next round proves that a new one
        // was opened.
        consent.pending = nullptr;
        adFrame();
        EXPECT_EQ(got, c.expected);
    }
    std::vector<AdResult> inter;
    EXPECT_FALSE(AdvertisementManager::ShowInterstitial(0, [&](AdResult r) { inter.push_back(r); }));
    consent.pending(true);
    adFrame();
    // An interstitial that gave way to the form reports Shown and no Closed after it.
    EXPECT_EQ(inter, (std::vector<AdResult>{AdResult::Shown}));
    EXPECT_EQ(a->served, 0) << "the consent form took both slots";
    consent.collect = false;  // nothing to collect: the ad goes ahead
    EXPECT_TRUE(AdvertisementManager::ShowRewardedVideo({}));
    EXPECT_EQ(a->served, 1);
    cmp->provider = nullptr;
}

// ---- AppLovin over the SDK stand-in ----

TEST_F(AdsTest, AppLovinRewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    // The ad runs for 5 seconds in both cases, and closeAfter says when the user leaves it.
    struct Case {
        const char* name;
        double closeAfter;
        std::vector<AdResult> expected;
    };
    // Skipped is the closing report in both cases. What tells them apart is whether Rewarded came
    // before it, so a caller must pay on Rewarded and not on the end of the ad.
    const Case cases[] = {
        {"watched to the end", 5, {AdResult::Rewarded, AdResult::Skipped}},
        {"closed after two seconds", 2, {AdResult::Skipped}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        MaxSdk::reset();
        auto* a = appLovin(
            {{"fillRate", 1}, {"loadLatencySeconds", 0.5}, {"showSeconds", 5}, {"closeAfterSeconds", c.closeAfter}});
        ASSERT_TRUE(a->IsRewardedVideoReady());
        std::vector<AdResult> got;
        bool allOnMain = true;
        ASSERT_TRUE(AdvertisementManager::ShowRewardedVideo([&](AdResult r, const std::string&, double) {
            got.push_back(r);
            allOnMain = allOnMain && kesto::Dispatcher::isMainThread();
        }));
        EXPECT_TRUE(MaxSdk::AdOnScreen());
        // Stops half a second before the close, at 4.5 s or 1.5 s; the following second then
        // carries the run past it.
        adRun(c.closeAfter - 0.5);
        EXPECT_TRUE(got.empty()) << "nothing before the user closes the ad";
        adRun(1.0);
        EXPECT_FALSE(MaxSdk::AdOnScreen());
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(allOnMain);
        // Leaves time for the 0.5 s load of the next video.
        adRun(1.0);
        EXPECT_TRUE(a->IsRewardedVideoReady()) << "a new video is loaded after the last one closed";
    }
}

TEST_F(AdsTest, AppLovinInterstitialPlacementFollowsTheKind) {
    auto* a = appLovin({{"fillRate", 1}, {"loadLatencySeconds", 0.2}, {"showSeconds", 1}});
    std::vector<std::string> placements;
    // The subscriber runs on the SDK's thread while the list belongs to the test, so the writes
    // are guarded by a mutex. The list is read at the end, when adFrame has emptied the SDK queue.
    std::mutex mu;
    MaxSdk::Subscribe(platform::MaxAdKind::Interstitial, [&](const platform::MaxEvent& e) {
        std::lock_guard lock(mu);
        if (e.type == platform::MaxEventType::Displayed) placements.push_back(e.adInfo.Placement);
    });
    std::vector<AdResult> got;
    for (kesto::InterstitialKind k : {kesto::InterstitialKind::Any, kesto::InterstitialKind::WinZone}) {
        ASSERT_TRUE(a->isInterstitialReady());
        ASSERT_TRUE(AdvertisementManager::ShowInterstitial(
            0, [&](AdResult r) { got.push_back(r); }, k));
        // Covers the 1 s show and the 0.2 s load of the next ad, so the ready check at the top of
        // the loop holds in the second round.
        adRun(1.5);
    }
    // The general kind has an empty placement, and a specific one uses its own name.
    EXPECT_EQ(placements, (std::vector<std::string>{"", "WinZone"}));
    EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Shown, AdResult::Closed, AdResult::Shown, AdResult::Closed}));
    EXPECT_EQ(posted["AnalyticsManager.TrackInterstitial"], 2);
}

// In a window the stand-in draws its ad card; a player with only a keyboard or a pad closes it with
// the back key or by focusing its X, once the X shows (not before: the ad runs its length).
TEST_F(AdsTest, TheDrawnAdCardClosesFromTheKeyboardOnceItsCloseButtonShows) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*close)();
    };
    const Case cases[] = {
        {"Esc", [] { bn::FocusNavigator::cancel(); }},
        {"Enter shows the focus on the X, Enter again closes",
         [] {
             bn::FocusNavigator::submit();
             bn::FocusNavigator::submit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::Engine::reset();
        MaxSdk::reset();
        auto* a = appLovin({{"fillRate", 1}, {"loadLatencySeconds", 0.2}, {"showSeconds", 2}, {"interactive", true}});
        ASSERT_TRUE(a->isInterstitialReady());
        std::vector<AdResult> got;
        ASSERT_TRUE(AdvertisementManager::ShowInterstitial(0, [&](AdResult r) { got.push_back(r); }));
        // Half a second into an ad of two seconds, so the first attempt to close comes clearly
        // before the X appears.
        adRun(0.5);
        ASSERT_TRUE(MaxSdk::AdOnScreen());
        c.close();
        adRun(0.1);
        EXPECT_TRUE(MaxSdk::AdOnScreen()) << "the X is not shown yet";
        // Brings the ad to 2.6 s in all, past its length, so the same input that had no effect
        // before now closes it.
        adRun(2.0);
        c.close();
        adRun(0.1);
        EXPECT_FALSE(MaxSdk::AdOnScreen()) << "closed from the keyboard";
        EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Shown, AdResult::Closed}));
    }
}

TEST_F(AdsTest, AppLovinLoadFailuresBackOffTwoFourEightAndASuccessResetsTheCount) {
    struct Delay {
        int attempt;
        float seconds;
    };
    // The wait is 2 to the power of the attempt, up to a ceiling: attempt 1 gives 2 s, 3 gives 8 s
    // and 6 gives 64 s, where it stays for 7 and 20 as well.
    for (const Delay& d : {Delay{1, 2}, Delay{2, 4}, Delay{3, 8}, Delay{6, 64}, Delay{7, 64}, Delay{20, 64}})
        EXPECT_EQ(kesto::AppLovinManager::retryDelay(d.attempt), d.seconds) << d.attempt;

    // Only interstitials are left on, so the loads and retries measured below belong to one kind
    // of ad.
    settings.enableRewardedVideo = false;
    settings.enableBanner = false;
    auto* a = appLovin({{"fillRate", 0}, {"loadLatencySeconds", 0}});
    // Record when each interstitial load is asked for.
    std::vector<double> at;
    int seen = MaxSdk::loadRequests(platform::MaxAdKind::Interstitial);
    // The helper has already run for one second. The first load failed in that time, and its
    // retry, due after 2 s, has not yet been made.
    ASSERT_EQ(seen, 1);
    // A placeholder for the first request, which was made before the timing starts at t0. For this
    // reason the gaps are taken from the later entries only, and the first retry is checked just
    // against an upper bound.
    at.push_back(0);
    const double t0 = bn::Engine::get().time().realtime;
    // The retries need about 2 + 4 + 8 = 14 s. The limit of 30 s ends the loop if they stop
    // coming, and the size check after it then fails.
    while (at.size() < 4 && bn::Engine::get().time().realtime - t0 < 30) {
        adFrame();
        if (MaxSdk::loadRequests(platform::MaxAdKind::Interstitial) != seen) {
            seen = MaxSdk::loadRequests(platform::MaxAdKind::Interstitial);
            at.push_back(bn::Engine::get().time().realtime - t0);
        }
    }
    ASSERT_EQ(at.size(), 4u);
    // Three failures led to the waits of 2, 4 and 8 s; the answer to the fourth load has not been
    // counted yet.
    EXPECT_EQ(a->retryAttemptInterstitial, 3);
    const double gaps[] = {at[2] - at[1], at[3] - at[2]};
    EXPECT_NEAR(gaps[0], 4, 0.05);
    EXPECT_NEAR(gaps[1], 8, 0.05);
    EXPECT_LT(at[1], 2.1);  // the first retry two seconds after the first failure

    platform::DeviceProfile::set({{"ads", {{"fillRate", 1}, {"loadLatencySeconds", 0}}}});
    // Longer than the 16 s wait that a fourth failure would start, so one load with the new fill
    // rate is certain to be made.
    adRun(17);
    EXPECT_EQ(a->retryAttemptInterstitial, 0);
    EXPECT_TRUE(a->isInterstitialReady());
}

TEST_F(AdsTest, AppLovinWaitsForTheConsentFrontWhenToldAndPassesItsAnswer) {
    settings.providersMustWaitForCMP = true;
    auto* a = appLovin({{"fillRate", 1}, {"loadLatencySeconds", 0}});
    EXPECT_EQ(MaxSdk::ExtraParameter("return_audio_focus"), "true");
    // The adapter exists and has set its parameters, but the SDK must not start before the consent
    // answer is known.
    EXPECT_FALSE(a->_IsInitiated);
    EXPECT_FALSE(MaxSdk::IsInitialized());
    // Under the IAB consent framework these strings have one character for each vendor or purpose,
    // where 1 means consent. All ones is a full yes, and they have to be stored before the message
    // that makes the adapter read them.
    platform::SharedPreferences::SetString("IABTCF_VendorConsents", std::string(755, '1'));
    platform::SharedPreferences::SetString("IABTCF_PurposeConsents", "1111111111");
    MessageManager::Post(kesto::MessageIds::CMPManagerReady);
    adRun(1);
    EXPECT_TRUE(a->_IsInitiated);
    EXPECT_TRUE(MaxSdk::IsInitialized());
    EXPECT_TRUE(MaxSdk::HasUserConsent());
    // The two flags go in opposite directions: consent given means the data may be sold, and
    // consent withdrawn turns both round.
    EXPECT_FALSE(MaxSdk::DoNotSell());
    platform::SharedPreferences::SetString("IABTCF_VendorConsents", std::string(755, '0'));
    // The change is passed on while the message is posted, so it can be checked without running a
    // frame.
    MessageManager::Post(kesto::MessageIds::CMPManagerConsentChanged);
    EXPECT_FALSE(MaxSdk::HasUserConsent());
    EXPECT_TRUE(MaxSdk::DoNotSell());
}

TEST_F(AdsTest, AppLovinRevenueReachesTheAnalyticsServices) {
    // Keeps banner impressions out of the log, as the test looks at its last line.
    settings.enableBanner = false;
    auto* a = appLovin({{"fillRate", 1}, {"loadLatencySeconds", 0}, {"showSeconds", 1}, {"revenue", 0.004}});
    platform::FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(a->IsRewardedVideoReady());
    AdvertisementManager::ShowRewardedVideo({});
    adRun(2);
    const auto lines = firebase();
    ASSERT_FALSE(lines.empty());
    const auto& last = lines.back();
    EXPECT_EQ(last["event"], "ad_impression");
    // Compared as text, so the order of the parameters and the way the revenue is written are part
    // of what is checked.
    EXPECT_EQ(
        last["params"].dump(),
        R"([{"ad_platform":"AppLovin"},{"ad_source":"AppLovin"},{"ad_unit_name":"rewarded-1"},{"ad_format":"REWARDED"},)"
        R"({"value":0.004},{"currency":"USD"}])");
}

TEST_F(AdsTest, PlaceholdersRegisterInProviderOrderAndNeverServe) {
    using P = kesto::AdvertisementProviders;
    platform::DeviceProfile::set({{"ads", {{"fillRate", 1}, {"loadLatencySeconds", 0}}}});
    AdvertisementManager* m = manager({P::Vungle, P::AdMob, P::AppLovin, P::Fyber, P::Chartboost, P::LabCave,
                                       P::VendorAds, P::AdColony, P::Appodeal, P::Ironsource, P::AdMobBidding});
    adRun(1);
    ASSERT_EQ(m->adManagerCount(), 11u);
    const char* expected[] = {"VungleManager",     "AdmobManager",      "AppLovinManager",    "FyberManager",
                              "ChartboostManager", "LabCaveManager",    "VendorAdsManager",   "AdColonyManager",
                              "AppodealManager",   "IronsourceManager", "AdmobBiddingManager"};
    for (std::size_t i = 0; i < 11; ++i) {
        // The manager hands out its adapters by their ad interface; the cast reaches the component
        // side, where the class name is.
        auto* b = dynamic_cast<bn::Component*>(m->adManagerAt(i));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->classInfo()->name, expected[i]);
        EXPECT_EQ(m->adManagerAt(i)->Order(), static_cast<int>(i));
    }
    // Every scan passes over the placeholders to AppLovin, at position 2.
    EXPECT_TRUE(AdvertisementManager::IsRewardedVideoReady());
    std::vector<AdResult> got;
    // Asks the AdMob adapter directly, as the manager's scan would have passed it over. The answer
    // comes before the call returns.
    m->adManagerAt(1)->ShowRewardedVideo([&](AdResult r, const std::string&, double) { got.push_back(r); });
    EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Failed})) << "AdMob answers Failed at once";
    for (std::size_t i : {0u, 3u, 4u, 5u})
        EXPECT_FALSE(m->adManagerAt(i)->IsRewardedVideoReady() || m->adManagerAt(i)->isInterstitialReady());
    // A network left out of the list disables its adapter.
    auto* stray = m->gameObject()->addComponent<kesto::VungleManager>();
    settings.advertisementProviders = {P::AppLovin};
    // The list is changed after the component was added but before its first frame, and it is in
    // that frame that the adapter finds itself missing and switches off.
    adFrame();
    EXPECT_FALSE(stray->enabled());
}

// ---- banner placement ----

TEST_F(AdsTest, BannerSafeAreaLeavesTheBandFreeUnlessBannersAreOffForGood) {
    bn::Application::setScreenSize(1280, 720);
    bn::Application::setSafeArea({0, 0, 1280, 720});
    manager();
    const float n = AdvertisementManager::GetBannerHeightNormalized();
    // The height is a share of the screen, here 0.078 of 720 or about 56 pixels.
    EXPECT_FLOAT_EQ(n, 0.078f) << "a landscape screen";
    struct Case {
        bool enableBanner, noAds;
        kesto::BannerPosition pos;
        float minY, maxY;
    };
    // The band is given back only if banners are off in the settings and the no-ads flag is set as
    // well; one of the two is not enough. A bottom banner raises the lower anchor to 0.078, and a
    // top banner lowers the upper one to 0.922.
    const Case cases[] = {
        {true, false, kesto::BannerPosition::bottom, n, 1},  {true, true, kesto::BannerPosition::bottom, n, 1},
        {false, false, kesto::BannerPosition::bottom, n, 1}, {false, true, kesto::BannerPosition::bottom, 0, 1},
        {true, false, kesto::BannerPosition::top, 0, 1 - n}, {false, true, kesto::BannerPosition::top, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enableBanner) + std::to_string(c.noAds) +
                     std::to_string(static_cast<int>(c.pos)));
        settings.enableBanner = c.enableBanner;
        settings.bannerPosition = c.pos;
        kesto::PrefsFile::SetString(AdvertisementManager::kNoAdsKey, c.noAds ? "True" : "False");
        bn::GameObject* g = bn::GameObject::create("Hud");
        // The rectangle is added first, since the safe area component changes its anchors as soon
        // as it is added: they are checked without a frame in between.
        g->addComponent<bn::RectTransform>();
        g->addComponent<kesto::BannerSafeArea>();
        auto* rt = g->getComponent<bn::RectTransform>();
        EXPECT_FLOAT_EQ(rt->anchorMin.y, c.minY);
        EXPECT_FLOAT_EQ(rt->anchorMax.y, c.maxY);
        bn::destroy(g);
        adFrame();
    }
}

// ---- the relay ----

class RelayTest : public AdsTest {
protected:
    // The two sinks sit on objects with different names, one standing for the level and one for
    // the menu, so a test can see which of them a reward went to.
    void SetUp() override {
        AdsTest::SetUp();
        m = manager();
        ad = handAdapters(m, 1)[0];
        bn::GameObject::create("AdController")->addComponent<kesto::AdCreator>();
        level = bn::GameObject::create("MainEventLog")->addComponent<adstest::RewardSink>();
        menu = bn::GameObject::create("CanvasMain")->addComponent<adstest::RewardSink>();
        adRun(0.1);
    }
    AdvertisementManager* m = nullptr;
    HandAdapter* ad = nullptr;
    adstest::RewardSink *level = nullptr, *menu = nullptr;
};

TEST_F(RelayTest, SpacedRequestsSkipTruc1AndWhatWasStoredByAnEarlierRun) {
    struct Case {
        const char* name;
        // The value is subtracted from the present time, so -500 stores a time 500 s ahead. That
        // is what a stored time looks like after a restart, as the real time since startup begins
        // at zero again.
        float secondsAgo;  // negative: stored by an earlier run, ahead of this run's clock
        const char* level;
        bool requested;
    };
    // 30 s is too soon and 61 s is enough. A time from the future must not block until the clock
    // has caught up with it. Truc1 is refused even though its 61 s would be enough.
    const Case cases[] = {
        {"30 s after the last", 30, "Truc2", false},
        {"61 s after the last", 61, "Truc2", true},
        {"stored by an earlier run", -500, "Truc2", true},
        {"first level", 61, "Truc1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float now = bn::Time::realtimeSinceStartup();
        bn::PlayerPrefs::setFloat(kesto::AdCreator::kLastShownInterstitial, now - c.secondsAgo);
        ad->served = 0;
        // Clears the manager's own record of the last ad, so that the outcome depends on the
        // relay's rule alone.
        m->TimeLastShowAd = AdvertisementManager::Clock::time_point::min();
        kesto::AdCreator::TryShowInterstitial(c.level);
        EXPECT_EQ(ad->served, c.requested ? 1 : 0);
        if (c.requested) {
            // A request that goes through also stores the present time, which starts the next
            // wait.
            EXPECT_FLOAT_EQ(bn::PlayerPrefs::getFloat(kesto::AdCreator::kLastShownInterstitial), now);
        }
        // Ends the ad, so that the next case does not begin with one still showing.
        if (ad->inter) ad->inter(AdResult::Closed);
        adFrame();
    }
}

TEST_F(RelayTest, RewardsGoToTheScreenThatAskedAndRemovedAdsKeepVideos) {
    // Both values were set when the relay component started, before this test did anything.
    EXPECT_EQ(bn::PlayerPrefs::getString("TransInUse"), "bienhinh_goccay");
    EXPECT_EQ(bn::Application::sleepTimeout(), -1);
    EXPECT_TRUE(kesto::AdCreator::GiftAdReady());
    struct Case {
        int lv;
        AdResult result;
        int revives, gifts;
    };
    // The argument chooses the receiver: 1 revives in the level, 0 gives the gift in the menu.
    // Closed and Skipped pay neither.
    for (const Case& c : {Case{1, AdResult::Rewarded, 1, 0}, Case{0, AdResult::Rewarded, 0, 1},
                          Case{1, AdResult::Closed, 0, 0}, Case{1, AdResult::Skipped, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.lv) + kesto::adResultName(c.result));
        level->revives = menu->gifts = 0;
        kesto::AdCreator::ShowFullAD(c.lv);
        ASSERT_TRUE(ad->rewarded);
        ad->rewarded(c.result, "virtual_currency", 1);
        adFrame();
        EXPECT_EQ(level->revives, c.revives);
        EXPECT_EQ(menu->gifts, c.gifts);
        // The closing report that follows a real video. It ends the ad before the next case asks
        // for another.
        ad->rewarded(AdResult::Skipped, "virtual_currency", 1);
        adFrame();
    }
    // Removing ads stops the interstitial request of ShowAD, while ShowFullAD still reaches the
    // adapter because the player asks for that video to get a reward.
    bn::PlayerPrefs::setInt(kesto::AdCreator::kRemoveAds, 1);
    ad->served = 0;
    kesto::AdCreator::ShowAD();
    EXPECT_EQ(ad->served, 0);
    kesto::AdCreator::ShowFullAD(1);
    EXPECT_EQ(ad->served, 1);
}

}  // namespace
