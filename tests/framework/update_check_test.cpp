// SPDX-License-Identifier: MIT

// The store update check: its outcomes, the custom dialog, and CheckUpdates() holding the boot.
#include <gtest/gtest.h>

#include "boot_support.h"
#include "engine/ui/Widgets.h"
#include "framework/core/UiBridge.h"
#include "framework/core/UpdateMananger.h"

using kesto::UpdateMananger;

namespace {

// Follows a store answer from the device profile through the update manager to the end of the
// check, with and without the custom dialog. makeManager() sets the answer and the settings,
// frames then let the manager ask the store, and the tests watch _isUpdateChecked, the log and the
// future from CheckUpdates(). The manager points at the fixture's settings_, so a test can change
// them after the manager exists.
class UpdateCheckTest : public boottest::BootFixture {
protected:
    UpdateMananger* makeManager(const std::string& storeAnswer) {
        // The answer is in place before the manager is added, because the manager starts its check
        // without being called.
        platform::DeviceProfile::set({{"store", {{"update", storeAnswer}}}});
        settings_ = *kesto::loadSettingsResource();
        settings_.useCustomUpdatePopup = false;
        auto* m = bn::GameObject::create("Updates")->addComponent<UpdateMananger>();
        m->settings = &settings_;
        return m;
    }
    // Any state other than Success gives false, so false alone does not mean that the future is
    // still pending.
    static bool done(const std::shared_ptr<kesto::Future<bool>>& f) {
        return f->state() == kesto::FutureState::Success;
    }
    kesto::KestoSettings settings_;
};

TEST_F(UpdateCheckTest, OutcomesOfTheStoreAnswerEndTheCheck) {
    struct Case {
        const char* answer;
        const char* logLine;
    };
    const Case cases[] = {
        {"none", "KESTO: No update available"},
        {"error", "$UPDATE_Qorel::Error checking for app update: ErrorApiNotAvailable"},
        {"available", "KESTO: StartImmediateUpdate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Clears the manager of the case before; otherwise the new one would be the second and
        // remove itself.
        bn::Engine::reset();
        bn::LogCapture log;
        UpdateMananger* m = makeManager(c.answer);
        // The store takes 0.5 s to answer, so nothing can be settled after 0.1 s. The 3 s below is
        // a limit, not the expected time.
        run(0.1);
        EXPECT_FALSE(m->_isUpdateChecked);
        ASSERT_TRUE(runUntil([&] { return m->_isUpdateChecked; }, 3.0));
        EXPECT_TRUE(log.contains(c.logLine));
        if (std::string(c.answer) == "available") {
            EXPECT_TRUE(log.contains("$UPDATE_Qorel::startUpdateRequest.Error"));
            EXPECT_FALSE(log.contains("Error starting app update"));
        }
    }
}

TEST_F(UpdateCheckTest, CheckUpdatesTakesAtLeastOneSecondEvenWhenTheAnswerIsQuick) {
    UpdateMananger* m = makeManager("none");
    auto f = m->CheckUpdates();
    // At 0.9 s the answer is in but the one-second minimum is not over; at 1.1 s both are, and the
    // future succeeds.
    run(0.9);
    EXPECT_TRUE(m->_isUpdateChecked) << "the store answered after 0.5 s";
    EXPECT_FALSE(done(f));
    run(0.2);
    EXPECT_TRUE(done(f));
}

TEST_F(UpdateCheckTest, CustomDialogHoldsTheBootUntilItsCloseButtonAndStoreButtonsOpenTheStore) {
    UpdateMananger* m = makeManager("available");
    settings_.useCustomUpdatePopup = true;
    settings_.updateDialog = boottest::fixture("update_dialog.json").string();
    settings_.updateGooglePlayURL = "market://details?id=com.example.bamboo";
    settings_.updateAmazonURL = "https://www.amazon.com/gp/mas/dl/android?p=com.example.bamboo";
    bn::LogCapture log;
    auto f = m->CheckUpdates();
    // 3 s is well past the answer and the one-second minimum, so only the open dialog can still
    // hold the future.
    run(3.0);
    EXPECT_TRUE(log.contains("KESTO: LaunchCustomUpdatePopup"));
    ASSERT_NE(m->dialog(), nullptr);
    ASSERT_NE(m->popup(), nullptr);
    EXPECT_FALSE(done(f));

    bn::GameObject* store = m->dialog()->findChild("Body/Store");
    bn::GameObject* later = m->dialog()->findChild("Body/Later");
    ASSERT_EQ(later->getComponent<bn::Button>()->onClick.count(), 1) << "inactive buttons are wired too";
    kesto::ui::click(*store);
    // Changed between the two clicks to show that the store is chosen when a button is clicked:
    // the first opens the Google Play address, the second the Amazon one.
    settings_.isAmazonStore = true;
    later->setActive(true);  // wired while hidden, works once shown
    kesto::ui::click(*later);
    run(1.0);
    EXPECT_FALSE(done(f)) << "store buttons alone do not release the boot";
    ASSERT_EQ(bn::Application::openedURLs().size(), 2u);
    EXPECT_EQ(bn::Application::openedURLs()[0], settings_.updateGooglePlayURL);
    EXPECT_EQ(bn::Application::openedURLs()[1], settings_.updateAmazonURL);
    EXPECT_NE(m->dialog(), nullptr) << "the dialog stays open after the store page";

    kesto::ui::click(*m->dialog()->findChild("Body/Close"));
    // The flag is set within the click itself, before another frame runs; the future and the
    // removal of the dialog are given frames to follow.
    EXPECT_TRUE(m->_isUpdateChecked);
    run(0.1);
    EXPECT_TRUE(done(f));
    run(0.5);
    EXPECT_EQ(m->dialog(), nullptr) << "the closed dialog is destroyed";
}

TEST_F(UpdateCheckTest, CustomDialogThatCannotBeLoadedDoesNotHoldTheBootForever) {
    UpdateMananger* m = makeManager("available");
    settings_.useCustomUpdatePopup = true;
    settings_.updateDialog = "prefabs/no_such_dialog.json";
    auto f = m->CheckUpdates();
    EXPECT_TRUE(runUntil([&] { return done(f); }, 3.0));
}

TEST_F(UpdateCheckTest, ASecondManagerRemovesItself) {
    UpdateMananger* first = makeManager("none");
    bn::GameObject::create("Copy")->addComponent<UpdateMananger>();
    // The whole "Copy" object goes, not just its component, and the first manager stays the
    // instance.
    run(0.1);
    EXPECT_EQ(UpdateMananger::Instance(), first);
    EXPECT_EQ(bn::Engine::get().find("Copy"), nullptr);
}

}  // namespace
