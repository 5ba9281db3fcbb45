// SPDX-License-Identifier: MIT

// The Singular controller over its SDK stand-in: when it starts (consent waiting or not), what its
// service file receives, and the Firebase controller's consent flags following the consent front.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics_support.h"
#include "framework/core/PrefsFile.h"

using kesto::AnalyticsManager;
using kesto::AnalyticsProviders;
using kesto::MessageData;
using kesto::MessageManager;

namespace {

// A consent provider whose readiness the test sets.
class FakeConsent : public kesto::CMP::IConsentManager {
public:
    // Changing this notifies nobody; a test that wants a reaction also calls cmp->OnCmpReady.
    bool ready = false;
    bool IsCMPReady() override { return ready; }
    bool ShouldConsentBeCollected() override { return false; }
    bool IsConsentRequired() override { return false; }
    void SetUserDisagreeToAll() override {}
    // Both popup methods drop the callback without calling it, so code waiting for an answer would
    // get none from this fake.
    void UserShowConsentPopup(kesto::CMP::CMPCallback) override {}
    void ShowConsentPopup(kesto::CMP::CMPCallback) override {}
    void OnCmpReady(const MessageData&) override {}
    void OnConsentChanged(const MessageData&) override {}
};

// Puts a consent front with a fake provider in place before a test makes its analytics manager, so
// that the test decides when consent counts as ready. Each test calls makeManager itself, after
// its last change to the settings.
class SingularTest : public antest::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        settings.analyticsProviders = {AnalyticsProviders::Singular};
        bn::GameObject* cmpObject = bn::GameObject::create("CMP");
        cmp = cmpObject->addComponent<kesto::CMP::CMPManager>();
        cmp->settings = &cmpSettings;  // no provider: the test's fake stands in
        // The consent manager starts in this frame, and the fake goes in afterwards so that the
        // start does not work on it.
        frame();
        cmp->provider = &consent;
    }
    // Usable only once a manager exists and has had a frame, because the controller is added when
    // the manager starts.
    kesto::SingularAnalyticsController* singularController() {
        return AnalyticsManager::Instance()->gameObject()->getComponent<kesto::SingularAnalyticsController>();
    }
    // Reads the service file anew and shortens each line to its call name, plus the event name
    // where there is one, for example "init".
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (auto& l : singular())
            out.push_back(l.at("call").get<std::string>() +
                          (l.contains("event") ? ":" + l["event"].get<std::string>() : ""));
        return out;
    }
    // Kept apart from the analytics settings, so that changes to those leave the consent manager
    // alone.
    kesto::KestoSettings cmpSettings;
    kesto::CMP::CMPManager* cmp = nullptr;
    // The consent manager holds its address; the engine is reset in TearDown, before this member
    // goes.
    FakeConsent consent;
};

TEST_F(SingularTest, WaitingForConsentInitialisesOnceInTheFrameAfterReadiness) {
    struct Case {
        const char* name;
        bool mustWait;
        bool readyBeforeStart;
        bool readyMessageAfterStart;
        bool initialised;
    };
    // The first row must start although consent is not ready, and the last must stay idle. The two
    // between differ in whether readiness comes before or after the manager's start.
    const Case cases[] = {
        {"no waiting", false, false, false, true},
        {"waiting, front already ready", true, true, false, true},
        {"waiting, ready message after the start", true, false, true, true},
        {"waiting, never ready", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second manager would destroy itself while the first is alive, so the one from the
        // previous case is removed at once.
        if (AnalyticsManager* m = AnalyticsManager::Instance()) bn::Engine::get().destroyImmediate(m->gameObject());
        // The file outlives the manager; without its removal the init lines of earlier cases would
        // be counted too.
        std::filesystem::remove(platform::AnalyticsLog::filePath("singular"));
        settings.providersMustWaitForCMP = c.mustWait;
        consent.ready = c.readyBeforeStart;
        makeManager();
        frame();  // start: the controller is added and starts
        frame();
        if (c.readyMessageAfterStart) {
            EXPECT_FALSE(singularController()->IsInitialized());
            // Set before the notice, so that whoever asks the provider on receiving it is told
            // that it is ready.
            consent.ready = true;
            cmp->OnCmpReady({});
            EXPECT_FALSE(singularController()->IsInitialized()) << "initialises in the next frame";
            frame();
            cmp->OnCmpReady({});  // again: tolerated
            frame();
        }
        // Twelve more frames, enough to bring out a second init or one that should not happen in
        // the never-ready case.
        run(0.2);
        EXPECT_EQ(singularController()->IsInitialized(), c.initialised);
        const auto lines = calls();
        // Exactly one init line even in the case where the ready notice came twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "init"), c.initialised ? 1 : 0);
    }
}

TEST_F(SingularTest, ReportsReachTheServiceFileWithTheProvidersMapping) {
    auto& a = *settings.analyticsSettings;
    a.rate = a.IAP = a.homeScreen = true;
    a.levelsToTrack = {1};
    makeManager();
    run(0.1);
    // ASSERT, because the user id read next is dereferenced without a check.
    ASSERT_TRUE(singularController()->IsInitialized());
    const std::string userId = *kesto::PrefsFile::GetString(kesto::SingularAnalyticsController::kUserIdKey);
    EXPECT_EQ(userId.size(), 36u);

    AnalyticsManager::TrackLevelProgression(1);
    AnalyticsManager::TrackScreen("Main Menu");
    // The stars value is there to show that it does not turn up in the service file.
    MessageManager::Post(AnalyticsManager::TrackCustomRateEventMessageID, {},
                         MessageData{{"eventName", std::string("Rate_Feedback")}, {"stars", 2}});
    MessageManager::Post(AnalyticsManager::TrackIAPMessageID, {},
                         MessageData{{"bundleID", std::string("gems")}, {"price", 0.99f}});
    // The same purchase as before plus a product. That key alone turns the call from "revenue"
    // into "inAppPurchase".
    MessageManager::Post(
        AnalyticsManager::TrackIAPMessageID, {},
        MessageData{{"bundleID", std::string("gems")}, {"price", 0.99f}, {"product", std::string("gems_100")}});
    const auto lines = singular();
    // One init and five reports. The lines are indexed up to 5 below, so a shorter file has to end
    // the test here.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["call"], "init");
    EXPECT_EQ(lines[0]["customUserId"], userId);
    EXPECT_EQ(lines[0]["consent"], (nlohmann::json{{"limitDataSharing", false}, {"trackingOptIn", true}}));
    EXPECT_EQ(lines[1]["event"], "Level_Completed");
    // The parameters arrive as a list whose single element is the whole map.
    EXPECT_EQ(lines[1]["params"], nlohmann::json::parse(R"([{"currentLevel": 1}])"));
    EXPECT_EQ(lines[2]["event"], "Show");
    EXPECT_EQ(lines[2]["params"], nlohmann::json::parse(R"([{"screenName": "Main Menu"}])"));
    EXPECT_EQ(lines[3]["event"], "Rate_Feedback");
    EXPECT_EQ(lines[3]["params"], nlohmann::json::parse(R"(["is_admon_revenue", false])")) << "the map is not sent";
    EXPECT_EQ(lines[4]["call"], "revenue");
    // The message named no currency, so this is the manager's default passed on.
    EXPECT_EQ(lines[4]["params"]["currency"], "$$");
    EXPECT_EQ(lines[5]["call"], "inAppPurchase");
    EXPECT_EQ(lines[5]["params"]["product"], "gems_100");
    for (const auto& l : lines) {
        EXPECT_TRUE(l.contains("time") && l["service"] == "singular") << l.dump();
    }
    // The same user id on the next launch.
    kesto::PrefsFile::Flush();
    bn::Engine::reset();
    restart();
    makeManager();
    run(0.1);
    // The newest line has to be the init of the second launch; the lines of the first may still
    // stand before it.
    EXPECT_EQ(singular().back()["customUserId"], userId);
}

TEST_F(SingularTest, WithoutAccountValuesTheSessionDoesNotStartAndSaysSoOnceWithoutValues) {
    // Only the key is removed while the secret stays: one missing value is enough to prevent the
    // start.
    settings.analyticsSettings->SingularAPIKey.clear();
    bn::LogCapture log;
    makeManager();
    // The re-checks fall at 15, 30, 45 and 60 s, so one more second is needed to be past the
    // fourth.
    run(61);  // four of the manager's 15 s re-checks
    EXPECT_FALSE(singularController()->IsInitialized());
    // Counts the log lines that contain a text, since contains() could not tell one message from
    // five.
    const auto count = [&](std::string_view text) {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("no account key or secret configured"), 1) << "said once, not at every re-check";
    EXPECT_EQ(count("Singular has no account values"), 1);
    // Looks for the SDK object by name among the children, because a re-check that made a new one
    // each time would leave several.
    std::vector<bn::GameObject*> sdkObjects;
    for (bn::GameObject* child : singularController()->gameObject()->children())
        if (child->name() == kesto::SingularAnalyticsController::kSdkObjectName) sdkObjects.push_back(child);
    EXPECT_EQ(sdkObjects.size(), 1u) << "one SDK object";
    EXPECT_TRUE(singular().empty());
}

// Firebase: collection on, consent set once ready and again on every consent change, from the
// vendor consent the shared preferences hold.
TEST_F(SingularTest, FirebaseConsentFollowsTheVendorConsentOnEveryChange) {
    // Replaces the fixture's profile, where consent is not required, by one where it is and the
    // answer is to accept.
    platform::DeviceProfile::set({{"consent", {{"required", true}, {"updateLatencySeconds", 0}, {"answer", "accept"}}},
                                  {"analytics", {{"firebaseLatencySeconds", 0}}}});
    // Atomic, because the callback may run on another thread than the loop that waits for it.
    std::atomic<bool> updated{false};
    platform::ConsentInformation::Update({}, [&](auto) { updated = true; });
    while (!updated) std::this_thread::yield();
    // Follows the finished update, since the form depends on the consent state that the update
    // fetched.
    platform::ConsentForm::LoadAndShowConsentFormIfRequired({});  // headless: the profile's answer
    // The vendor string must be stored before the manager starts and reads it.
    settle();
    settings.analyticsProviders = {AnalyticsProviders::Firebase};
    makeManager();
    settle();
    run(0.1);
    settle();  // the stand-in writes on its own thread: wait for it, not for a frame count
    // Opens the file again on each use, so the same lambda shows the state before and after the
    // withdrawal.
    auto last = [&] { return firebase().back(); };
    EXPECT_EQ(firebase().front()["call"], "setAnalyticsCollectionEnabled");
    EXPECT_EQ(last()["call"], "setConsent");
    EXPECT_EQ(last()["consent"], (nlohmann::json{{"analytics_storage", "granted"},
                                                 {"ad_storage", "granted"},
                                                 {"ad_user_data", "granted"},
                                                 {"ad_personalization", "granted"}}));
    // The user withdraws: the vendor string loses its bit, a consent change goes out.
    std::string vendors = *platform::SharedPreferences::GetString("IABTCF_VendorConsents");
    // Needs a string of at least 755 characters. Clearing this one moves the three ad flags to
    // denied and leaves analytics_storage granted.
    vendors[754] = '0';
    platform::SharedPreferences::SetString("IABTCF_VendorConsents", vendors);
    // Sent after the new string is stored, because the controller takes its flags from the store
    // and not from the message, which is empty.
    cmp->OnConsentChanged({});
    run(0.1);
    settle();  // the stand-in writes on its own thread: wait for it, not for a frame count
    EXPECT_EQ(last()["consent"], (nlohmann::json{{"analytics_storage", "granted"},
                                                 {"ad_storage", "denied"},
                                                 {"ad_user_data", "denied"},
                                                 {"ad_personalization", "denied"}}));
    EXPECT_TRUE(AnalyticsManager::Instance()->controllers().empty()) << "Firebase never joins the report list";
}

}  // namespace
