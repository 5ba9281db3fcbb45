// SPDX-License-Identifier: MIT

// The consent front over the consent SDK stand-in: the TCF reads behind vendor consent, the
// front's answers and messages, the form before an ad, the privacy-options entry, and the SDK
// thread's answers reaching the main thread.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "analytics_support.h"
#include "engine/core/Assets.h"
#include "engine/core/Paths.h"
#include "framework/core/UiBridge.h"
#include "framework/core/UiUtilities.h"

using kesto::MessageManager;
using kesto::CMP::CMPManager;
using kesto::CMP::GoogleCMPManager;
using platform::SharedPreferences;

namespace {

// Runs the consent front against a scripted consent SDK and checks what it answers, posts and
// stores. A test first scripts the SDK with profile(), then front() subscribes to the messages,
// creates the front and lets the SDK's answer come through to the main thread. The observers
// record into the counters and flags of the fixture, which tests that loop over several cases
// reset between passes. Tests of the stored strings overwrite the shared preferences afterwards,
// and the last test uses the preferences file alone, without this fixture.
class ConsentTest : public antest::AnalyticsFixture {
protected:
    // Entries in extra replace the defaults of the same name and add the rest: {"answer",
    // "reject"} overrides "accept", while a fault key such as "updateFails" is simply added. Call
    // it before the front is created, since the front asks the SDK on starting.
    void profile(bool region, nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json c = {{"required", region}, {"updateLatencySeconds", 0}, {"answer", "accept"}};
        c.update(extra);
        platform::DeviceProfile::set({{"consent", c}, {"analytics", {{"firebaseLatencySeconds", 0}}}});
    }
    // A front with the Google provider on a fresh object, observed for its two messages.
    CMPManager* front() {
        cmpSettings.CMP_Provider = kesto::CMPProvider::GoogleUMP;
        // Subscribing comes before the front exists, so that its first ready message is counted.
        observe();
        auto* f = bn::GameObject::create("CMP")->addComponent<CMPManager>();
        // The settings must be in place before the first frame, where the front picks its
        // provider.
        f->settings = &cmpSettings;
        frame();
        settle();
        return f;
    }
    // Kept apart from front() because the failure test subscribes too but takes its front from the
    // shipped prefab.
    void observe() {
        MessageManager::main().AddObserver(CMPManager::ReadyMessageID,
                                           kesto::MessageObserver([this](const kesto::Message& m) {
                                               ++ready;
                                               // Once false this stays false, so a single message
                                               // delivered off the main thread is enough to fail
                                               // the test.
                                               onMain = onMain && kesto::Dispatcher::isMainThread();
                                               readySender = m.sender.as<CMPManager>();
                                           }));
        MessageManager::main().AddObserver(CMPManager::ConsentChangedMessageID,
                                           kesto::MessageObserver([this](const kesto::Message&) { ++changed; }));
    }
    kesto::KestoSettings cmpSettings;
    int ready = 0, changed = 0;
    bool onMain = true;
    CMPManager* readySender = nullptr;
};

TEST_F(ConsentTest, VendorConsentReadsThePurposeAndVendorBitStrings) {
    profile(true, {{"answer", "reject"}});
    // The front runs once for its side effects: it stores that the consent rules apply here.
    // Outside the region vendor consent holds without any strings, and the cases below would prove
    // nothing.
    front();
    const std::string p1347 = "1011001000";  // purposes 1, 3, 4 and 7; not 2
    std::string vendor755(755, '0');
    // Ids count from 1 and string positions from 0, so vendor 755 is the character at index 754.
    vendor755[754] = '1';
    struct Case {
        const char* name;
        std::optional<std::string> purposes, vendors, purposeLI, vendorLI;
        int vendor;
        bool expected;
    };
    // In the legitimate-interest case, "1011000000" lacks purpose 7, but "0000001000" has its
    // seventh character set and the vendor's interest string has bit 755, so the result is true.
    // With all interest bits at 0 the same refusal stands. A string of 754 ones ends just before
    // vendor 755 and must read as refused, not run past its end.
    const Case cases[] = {
        {"bit set at 755", p1347, vendor755, std::nullopt, std::nullopt, 755, true},
        {"bit clear at 755", p1347, std::string(755, '0'), std::nullopt, std::nullopt, 755, false},
        {"vendor beyond the string", p1347, std::string(754, '1'), std::nullopt, std::nullopt, 755, false},
        {"empty vendor string", p1347, std::string(), std::nullopt, std::nullopt, 755, false},
        {"no vendor string at all", p1347, std::nullopt, std::nullopt, std::nullopt, 755, false},
        {"malformed vendor string", p1347, std::string(755, 'x'), std::nullopt, std::nullopt, 755, false},
        {"purpose 7 refused, legitimate interest given", "1011000000", vendor755, "0000001000", vendor755, 755, true},
        {"purpose 7 refused, no legitimate interest", "1011000000", vendor755, "0000000000", vendor755, 755, false},
        {"purpose 3 refused", "1001001000", vendor755, std::nullopt, std::nullopt, 755, false},
        {"vendor id 0", p1347, vendor755, std::nullopt, std::nullopt, 0, false},
        {"negative vendor id", p1347, vendor755, std::nullopt, std::nullopt, -5, false},
    };
    // An absent value removes the key, so no case inherits a string from the one before. An empty
    // string is still stored, which keeps "empty" and "not there" two separate cases.
    auto put = [](std::string_view key, const std::optional<std::string>& v) {
        if (v) SharedPreferences::SetString(key, *v);
        else SharedPreferences::Remove(key);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(GoogleCMPManager::IABTCF_PurposeConsents, c.purposes);
        put(GoogleCMPManager::IABTCF_VendorConsents, c.vendors);
        put(GoogleCMPManager::IABTCF_PurposeLegitimateInterests, c.purposeLI);
        put(GoogleCMPManager::IABTCF_VendorLegitimateInterests, c.vendorLI);
        EXPECT_EQ(CMPManager::IsConsentEnabledForVendor(c.vendor), c.expected);
    }
    // A shared-preferences file that is not JSON reads as empty, with a warning; nothing crashes.
    { std::ofstream(SharedPreferences::filePath()) << "{not json"; }
    bn::LogCapture log;
    EXPECT_FALSE(CMPManager::IsConsentEnabledForVendor(755));
    EXPECT_TRUE(log.contains("unreadable"));
}

TEST_F(ConsentTest, OutsideTheConsentRegionNoFormVendorConsentHoldsAndNoPrivacyEntry) {
    profile(false);
    CMPManager* f = front();
    EXPECT_TRUE(f->IsCMPReady());
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(f->ShouldConsentBeCollected());
    EXPECT_FALSE(f->IsConsentRequired());
    // No consent string exists here, as checked below, so the yes comes from the rules not
    // applying and not from a stored answer.
    EXPECT_TRUE(CMPManager::IsConsentEnabledForVendor(755));
    EXPECT_EQ(SharedPreferences::GetString("IABTCF_gdprApplies"), "0");
    EXPECT_FALSE(SharedPreferences::GetString("IABTCF_TCString"));
    // Starting at -1 tells a callback that was never called from one called with false (0) or true
    // (1).
    int answered = -1;
    EXPECT_FALSE(f->TryShowConsentBanner([&](bool shown) { answered = shown; }));
    EXPECT_EQ(answered, 0);
}

TEST_F(ConsentTest, InTheRegionTheAnswerBecomesTcfStringsAndReadinessFromTheSdkThread) {
    struct Case {
        const char* answer;
        bool vendorConsent;
    };
    for (const Case& c : {Case{"accept", true}, Case{"reject", false}}) {
        SCOPED_TRACE(c.answer);
        // The second pass must not see the first. Old observers would count each message twice,
        // and the strings stored for "accept" could answer for "reject", so the preferences file
        // is removed as well.
        bn::Engine::reset();
        MessageManager::main().clear();
        platform::ConsentInformation::reset();
        std::filesystem::remove(SharedPreferences::filePath());
        ready = 0;
        profile(true, {{"answer", c.answer}});
        CMPManager* f = front();
        EXPECT_EQ(ready, 1);
        EXPECT_TRUE(onMain) << "the SDK thread's answer reaches observers on the main thread";
        EXPECT_EQ(readySender, f) << "the front posts with itself as sender";
        EXPECT_TRUE(f->IsCMPReady());
        EXPECT_TRUE(f->IsConsentRequired());
        EXPECT_FALSE(f->ShouldConsentBeCollected()) << "consent obtained";
        // Both answers must leave all of these keys behind: a refusal is stored as strings with
        // cleared bits, not as missing strings.
        for (const char* key :
             {"IABTCF_TCString", "IABTCF_PurposeConsents", "IABTCF_VendorConsents", "IABTCF_gdprApplies"})
            EXPECT_TRUE(SharedPreferences::GetString(key)) << key;
        EXPECT_EQ(CMPManager::IsConsentEnabledForVendor(755), c.vendorConsent);
    }
}

TEST_F(ConsentTest, FormBeforeAnAdAndThePrivacyOptionsDialogWithItsButtons) {
    // With "interactive" the form stays on screen until the test presses a button.
    profile(true, {{"interactive", true}});
    CMPManager* f = front();
    ASSERT_TRUE(platform::ConsentForm::formOnScreen()) << "the consent form is up at start";
    EXPECT_FALSE(f->IsCMPReady());
    // The front is not ready while the first form is up: an ad carries on without a form.
    int adCallback = -1;
    // The callback is checked right after the call, so it has to run before TryShowConsentBanner
    // returns; an ad waiting for it would otherwise be held up.
    EXPECT_FALSE(f->TryShowConsentBanner([&](bool s) { adCallback = s; }));
    EXPECT_EQ(adCallback, 0);
    ASSERT_TRUE(platform::ConsentForm::press("Reject"));
    settle();
    EXPECT_FALSE(platform::ConsentForm::formOnScreen());
    // A refusal makes the front ready just as consent does: ready means answered, not agreed.
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(CMPManager::IsConsentEnabledForVendor(755));

    // The menu's privacy button: hidden until the front is ready, shown where options are required.
    bn::GameObject* holder = bn::GameObject::create("PrivacyHolder");
    // The component sits on the parent and switches the child. An object that hid itself would
    // stop getting the updates it needs to show itself again.
    bn::GameObject* button = bn::GameObject::create("Privacy", holder);
    button->addComponent<bn::Button>();
    holder->addComponent<kesto::ConsentBannerButton>();
    frame();
    EXPECT_TRUE(button->activeSelf());
    kesto::ui::click(*button);
    ASSERT_TRUE(platform::ConsentForm::formOnScreen()) << "the privacy-options form reopens";
    ASSERT_TRUE(platform::ConsentForm::press("Accept"));
    settle();
    // A new choice in the privacy form is announced by the consent-changed message, and the stored
    // strings follow it: vendor 755 goes from refused to allowed.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(CMPManager::IsConsentEnabledForVendor(755));
}

TEST_F(ConsentTest, AFailedUpdateOrFormToastsAndLeavesTheFrontNotReady) {
    struct Case {
        const char* fault;
        const char* logged;
    };
    for (const Case& c : {Case{"updateFails", "Error: network error"},
                          Case{"formFails", "Error: the consent form could not be loaded"}}) {
        SCOPED_TRACE(c.fault);
        bn::Engine::reset();
        // observe() subscribes again on every pass, so the earlier observers have to go first.
        MessageManager::main().clear();
        platform::ConsentInformation::reset();
        ready = 0;
        profile(true, {{c.fault, true}});
        // The shipped managers object: its toast shows the error; its front uses the Google provider.
        bn::LogCapture log;
        observe();
        // The whole managers prefab is needed, because the toast that shows the error is part of
        // it and front() builds none.
        ASSERT_TRUE(
            bn::Engine::get().instantiate(*bn::Assets::load<bn::Prefab>("prefabs/KestoManagers.json")->root, nullptr));
        frame();
        settle();
        CMPManager* f = CMPManager::Instance();
        ASSERT_TRUE(f);
        run(0.2);
        EXPECT_FALSE(f->IsCMPReady());
        EXPECT_EQ(ready, 0);
        // The log carries the exact cause, while the toast below shows the same general text for
        // both faults.
        EXPECT_TRUE(log.contains(std::string("CMP ConsentInformation.LoadAndShowConsentFormIfRequired ") + c.logged));
        ASSERT_TRUE(kesto::KestoToast::instance());
        EXPECT_EQ(kesto::KestoToast::instance()->currentText(), "Error, try again later.");
        int adCallback = -1;
        EXPECT_FALSE(f->TryShowConsentBanner([&](bool s) { adCallback = s; })) << "ads go on without a form";
        EXPECT_EQ(adCallback, 0);
    }
}

TEST_F(ConsentTest, NoProviderAnswersFalseAndASecondFrontDestroysItself) {
    cmpSettings.CMP_Provider = kesto::CMPProvider::None;
    auto* f = bn::GameObject::create("CMP")->addComponent<CMPManager>();
    f->settings = &cmpSettings;
    frame();
    // Without a provider even the ready query answers false, so callers must not wait for
    // readiness in this setup.
    EXPECT_FALSE(f->IsCMPReady() || f->ShouldConsentBeCollected() || f->IsConsentRequired());
    int cb = -1;
    EXPECT_FALSE(f->TryShowConsentBanner([&](bool s) { cb = s; }));
    EXPECT_EQ(cb, 0);
    // The first front keeps its place. The duplicate goes away by the next frame, object included,
    // which is why the lookup by name must fail.
    bn::GameObject::create("CMP2")->addComponent<CMPManager>();
    frame();
    EXPECT_EQ(CMPManager::Instance(), f);
    EXPECT_EQ(bn::Engine::get().find("CMP2"), nullptr);
}

// Many SDK-thread answers at once, each handed to the main thread by the dispatcher while the
// main thread keeps posting and draining. Run under the thread sanitizer too.
TEST_F(ConsentTest, SdkThreadAnswersReachTheMainThreadThroughTheDispatcher) {
    profile(true);
    constexpr int kAnswers = 200;
    // The SDK thread increments this counter, hence the atomic. onMainThread is changed only by
    // callbacks that the dispatcher runs on the main thread, so a plain int does.
    std::atomic<int> onSdkThread{0};
    int onMainThread = 0;
    bool allOffMain = true;
    for (int i = 0; i < kAnswers; ++i) {
        platform::ConsentInformation::Update({}, [&](std::optional<platform::FormError>) {
            ++onSdkThread;
            allOffMain = allOffMain && !kesto::Dispatcher::isMainThread();
            // The answer arrives on the SDK thread and only queues this part; the main thread runs
            // it later, from drain() or settle().
            kesto::Dispatcher::InvokeAsync([&] {
                ++onMainThread;
                EXPECT_TRUE(kesto::Dispatcher::isMainThread());
                (void)platform::ConsentInformation::GetConsentStatus();
            });
        });
        // Draining on every tenth request (i = 0, 10, ... 190, 20 times) makes the main thread
        // empty the queue while the SDK thread may be filling it.
        if (i % 10 == 0) dispatcher_->drain();
    }
    // Everything still due has to finish before the counts are read, and before the locals that
    // the callbacks hold by reference go out of scope.
    settle();
    EXPECT_EQ(onSdkThread.load(), kAnswers);
    EXPECT_EQ(onMainThread, kAnswers);
    EXPECT_TRUE(allOffMain) << "every SDK answer runs off the main thread";
}

}  // namespace

// The shared preferences are another program's file as much as ours: a broken one is kept aside
// for inspection, never overwritten by the next consent answer.
TEST(SharedPreferencesFile, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("bn-shared-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path before = bn::Paths::dataDir();
    bn::Paths::setDataDir(dir);
    // Three ways to be unreadable: text cut off in the middle, valid JSON of the wrong kind, and
    // 100000 nested arrays, which could exhaust the stack of a recursive parser.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"not JSON", "{\"IABTCF_TCString\": \"CP"},
                 {"not an object", "[1, 2]"},
                 {"nested too deep", std::string(100000, '[') + std::string(100000, ']')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(SharedPreferences::filePath()) << c.text; }
        EXPECT_FALSE(SharedPreferences::GetString("IABTCF_TCString").has_value());
        // Writing right after the failed read is the critical moment: the new value must go to a
        // fresh file and not over the broken one.
        SharedPreferences::SetString("IABTCF_TCString", "CPnew");
        EXPECT_EQ(SharedPreferences::GetString("IABTCF_TCString"), "CPnew");
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().find(".corrupt-") == std::string::npos) continue;
            std::ifstream in(e.path());
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            // Contents are compared, not just names, so a shortened or rewritten copy does not
            // count.
            if (kept == c.text) ++aside;
            // Removed so that the next case counts only its own copy.
            fs::remove(e.path());
        }
        EXPECT_EQ(aside, 1) << "the broken file is kept, byte for byte";
        fs::remove(SharedPreferences::filePath());
    }
    // The data folder is process-wide and no fixture restores it here, so it is put back before
    // the temporary one is deleted.
    bn::Paths::setDataDir(before);
    fs::remove_all(dir);
}
