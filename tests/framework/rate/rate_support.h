// SPDX-License-Identifier: MIT

// Fixture of the rate prompt tests: fresh engine, stores, message centre and store stand-in, the
// shipped dialogs, a recorder of the rate events posted to analytics, and the played-time clock
// under the test's control.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../FrameworkTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/KestoManager.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageIds.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PrefsFile.h"
#include "framework/rate/BonusRateManager.h"
#include "framework/rate/RateManager.h"
#include "platform/DeviceProfile.h"
#include "platform/StoreReview.h"

namespace ratetest {

// Gives each test a clean process and a controlled clock. Managers made here point at the shared
// settings object, and their messages reach two observers that fill the event list and the bonus
// counter. Time moves only when a test steps frames, each of which ticks the engine and then
// empties the dispatcher. Tests therefore change settings, create a manager, press buttons and run
// frames, in that order.
class RateFixture : public fwtest::DataDirTest {
protected:
    void SetUp() override {
        fwtest::DataDirTest::SetUp();
        bn::Engine::reset();
        bn::Application::reset();
        bn::Application::setHeadless(true);
        bn::Application::setDevelopmentBuild(false);
        kesto::MessageManager::main().clear();
        kesto::KestoManager::resetProcessState();
        platform::ReviewManager::reset();
        platform::DeviceProfile::set(nlohmann::json::object());
        dispatcher_ = std::make_unique<kesto::Dispatcher>();
        // Registered after the message centre is cleared, or the clear would remove them. Both
        // observers capture the fixture, so they must be gone before it is destroyed.
        kesto::MessageManager::main().AddObserver(
            kesto::MessageIds::AnalyticsManagerTrackCustomRateEvent,
            kesto::MessageObserver(this, "rec", [this](const kesto::Message& m) {
                events.push_back(std::any_cast<std::string>(m.data->at("eventName")));
            }));
        kesto::MessageManager::main().AddObserver(
            kesto::MessageIds::BonusRateManagerBonusSuccess,
            kesto::MessageObserver(this, "bonus", [this](const kesto::Message&) { ++bonusMessages; }));
        settings.LoadRateManager = true;
        // Creates the optional settings anew with defaults, so a field a test does not set keeps
        // its default.
        settings.rateSettings.emplace();
        settings.rateSettings->rateDialog = "prefabs/RateDialog.json";
        // Many tests look for log lines giving the reason of a decision, so the prompt logs are
        // turned on.
        settings.rateSettings->showRateLogs = true;
        settings.rateSettings->rateGooglePlayURL = "market://details?id=com.kesto.bambooninja";
        settings.LoadBonusRateManager = true;
        settings.bonusRateSettings.emplace();
        settings.bonusRateSettings->rateDialog = "prefabs/BonusRateDialog.json";
        settings.bonusRateSettings->showRateLogs = true;
    }
    // Engine objects go first, while the dispatcher and observers still exist for anything they
    // use on the way out. The base class closes last, mirroring the setup.
    void TearDown() override {
        bn::Engine::reset();
        dispatcher_.reset();
        kesto::MessageManager::main().clear();
        platform::ReviewManager::reset();
        platform::DeviceProfile::set(nlohmann::json::object());
        kesto::KestoManager::resetProcessState();
        bn::Application::reset();
        fwtest::DataDirTest::TearDown();
    }
    // Draining after the tick lets work queued during a frame finish within that same frame.
    void frame() {
        bn::Engine::get().tick(1.0 / 60.0);
        dispatcher_->drain();
    }
    // Rounds to the nearest whole frame, so a product slightly below an integer does not lose one:
    // 0.1 s gives 6 frames and 0.5 s gives 30.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) frame();
    }
    // Total played seconds as the framework counts them (stored time plus this run's game time).
    void setPlayed(float seconds) {
        // Zeroing the engine clock makes the total exactly the given value until the next frame
        // adds to it.
        kesto::KestoManager::gameTime = seconds;
        bn::Time::state().time = 0;
    }
    // The settings pointer must be in place before the frame, because the manager reads it when it
    // starts.
    template <class M>
    M* make(const char* name) {
        bn::GameObject* go = bn::GameObject::create(name);
        auto* m = go->addComponent<M>();
        m->settings = &settings;
        frame();  // start
        return m;
    }
    kesto::RateManager* rate() { return make<kesto::RateManager>("Rate"); }
    kesto::BonusRateManager* bonus() { return make<kesto::BonusRateManager>("BonusRate"); }

    // A button of the open dialog, by path below its board.
    static bn::GameObject* part(kesto::RatePromptManager& m, const std::string& path) {
        // Yields null both when no dialog is open and when the path does not exist.
        bn::GameObject* d = m.dialog.get();
        bn::Transform* t = d ? d->transform()->find("Board/" + path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // A failed ASSERT leaves only this helper, not the calling test. No frame is run after the
    // click, so the caller has to advance time for delayed effects.
    void press(kesto::RatePromptManager& m, const std::string& path) {
        bn::GameObject* b = part(m, path);
        ASSERT_NE(b, nullptr) << path;
        b->getComponent<bn::Button>()->click();
    }
    bool shown(kesto::RatePromptManager& m, const std::string& path) {
        bn::GameObject* g = part(m, path);
        // Requires the parents to be active too. A wrong path also gives false, so a negative
        // check cannot reveal a misspelt name.
        return g && g->activeInHierarchy();
    }
    static std::vector<std::string> opened() { return bn::Application::openedURLs(); }

    // Managers keep a pointer to this object, so a test can change a field after creation and it
    // must outlive them.
    kesto::KestoSettings settings;
    std::vector<std::string> events;
    int bonusMessages = 0;
    std::unique_ptr<kesto::Dispatcher> dispatcher_;
};

}  // namespace ratetest
