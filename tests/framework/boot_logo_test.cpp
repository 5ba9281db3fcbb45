// SPDX-License-Identifier: MIT

// The two boot scene controllers: the logo step, splash panels with and without a button, the
// managers created without the logo animation, the consent hand-over of LogoSceneManager, and the
// exit when the settings asset is missing.
#include <gtest/gtest.h>

#include "boot_support.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "framework/core/LogoManager.h"
#include "framework/core/MessageIds.h"
#include "framework/core/UiBridge.h"

using kesto::LogoManager;
using kesto::LogoSceneManager;

namespace {

// Steps the two boot controllers through simulated frames and checks on which side of each
// deadline the managers, the end-of-animation flag or the first scene appear. The fixture loads
// the settings object and shortens it to a one-second logo. Tests change that object before they
// create a controller, because no test hands it to one directly. Timing checks come in pairs: a
// run that stops just short of the deadline, where nothing may have happened, then one that
// crosses it.
constexpr int kLogoSeconds = 1;

class BootLogo : public boottest::BootFixture {
protected:
    kesto::KestoSettings* s = nullptr;
    void SetUp() override {
        // The base setup comes first: it resets the engine, which would drop a build list set
        // earlier, and clears the settings cache, which would leave a pointer taken earlier out of
        // date.
        BootFixture::SetUp();
        bn::Engine::get().scenes().setBuildList({{"Boot", "scenes/Boot.json"}, {"example", "scenes/example.json"}});
        s = kesto::loadSettingsResource();
        ASSERT_TRUE(s);
        s->sceneToLoad = "example";
        s->animationTime = kLogoSeconds;
        s->splashPanel.clear();
    }
    void TearDown() override {
        // The content root is process-wide and BootFixture's own steps do not put it back, so the
        // test that points it at a fixture folder would otherwise affect the tests after it.
        bn::Paths::setContentRoot(std::filesystem::path(BN_SOURCE_DIR) / "content");
        BootFixture::TearDown();
    }
    // Fills in both the path and the loaded asset, as no scene loader resolves the reference here.
    // The assertion needs a function returning void, and on failure it leaves this helper only.
    template <typename T>
    static void setPrefab(bn::AssetRef<T>& ref, const std::string& path) {
        ref.path = path;
        ref.asset = bn::Assets::load<T>(path);
        ASSERT_TRUE(ref.asset) << path;
    }
    static std::string active() { return bn::Engine::get().scenes().activeSceneName(); }
};

enum class Controller { Logo, LogoScene };
// WithoutButton stands for a panel whose button is inactive, which must count as having none.
enum class Splash { None, WithButton, WithoutButton };

TEST_F(BootLogo, SplashPanelsWaitForTheirButtonOrForTheLogoTimeAgain) {
    struct Case {
        const char* what;
        Controller controller;
        Splash splash;
    };
    const Case cases[] = {
        {"LogoManager, no splash", Controller::Logo, Splash::None},
        {"LogoManager, splash with a button", Controller::Logo, Splash::WithButton},
        {"LogoManager, splash without a button", Controller::Logo, Splash::WithoutButton},
        {"LogoSceneManager, no splash", Controller::LogoScene, Splash::None},
        {"LogoSceneManager, splash with a button", Controller::LogoScene, Splash::WithButton},
        {"LogoSceneManager, splash without a button", Controller::LogoScene, Splash::WithoutButton},
    };
    // LogoManager also waits for the update check (1 s) before it loads the first scene.
    constexpr double kSlack = 1.5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case boots as if in a new process. The build list has to be set again after the
        // engine reset, while the settings cache is left alone so that s stays the object in use.
        bn::Engine::reset();
        bn::Application::reset();
        kesto::KestoManager::resetProcessState();
        bn::Engine::get().scenes().setBuildList({{"Boot", "scenes/Boot.json"}, {"example", "scenes/example.json"}});
        s->splashPanel = c.splash == Splash::None         ? ""
                         : c.splash == Splash::WithButton ? boottest::fixture("splash_button.json").string()
                                                          : boottest::fixture("splash_plain.json").string();
        bn::GameObject* boot = bn::GameObject::create("LogoSceneManager");
        LogoSceneManager* scene = nullptr;
        if (c.controller == Controller::Logo) {
            auto* m = boot->addComponent<LogoManager>();
            setPrefab(m->KestoPrefab, "prefabs/KestoManagers.json");
        } else {
            scene = boot->addComponent<LogoSceneManager>();
        }
        // The controllers finish differently: LogoSceneManager raises a flag and waits for
        // consent, while LogoManager goes on to load the scene itself. A null scene pointer
        // selects the second check.
        auto done = [&] { return scene ? scene->isAnimationOver : active() == "example"; };

        // 0.9 s is 54 frames, just short of the one-second logo.
        run(kLogoSeconds - 0.1);
        EXPECT_FALSE(done()) << "the logo is shown for animationTime";
        if (c.splash == Splash::None) {
            EXPECT_TRUE(runUntil(done, 0.1 + kSlack));
            continue;
        }
        // 54 + 12 frames make 1.1 s, so the logo time is over and the panel must exist.
        run(0.2);
        bn::GameObject* panel = boot->findChild("Splash");
        ASSERT_TRUE(panel) << "the splash panel is shown after the logo";
        if (c.splash == Splash::WithButton) {
            // Ten logo times pass without a click, so a time-out of that order would show up here.
            run(10.0 * kLogoSeconds);
            EXPECT_FALSE(done()) << "a splash with a button waits for it, with no time-out";
            kesto::ui::click(*panel->findChild("Go"));
            EXPECT_TRUE(runUntil(done, kSlack));
        } else {
            // 1.1 s + 0.7 s = 1.8 s since the start. The second wait ends near 2.0 s, so the
            // controller must still be waiting.
            run(kLogoSeconds - 0.3);
            EXPECT_FALSE(done()) << "an inactive button does not count; the logo time is waited again";
            EXPECT_TRUE(runUntil(done, 0.2 + kSlack));
        }
    }
}

TEST_F(BootLogo, WithoutTheLogoAnimationTheManagersComeAtOnceAndTheLogoTimeIsStillWaited) {
    s->useLogoAnimation = false;
    bn::GameObject* boot = bn::GameObject::create("LogoSceneManager");
    bn::GameObject* logo = bn::GameObject::create("Logo", boot);
    auto* animator = logo->addComponent<bn::Animator>();
    auto* m = boot->addComponent<LogoManager>();
    setPrefab(m->KestoPrefab, "prefabs/KestoManagers.json");
    m->logoAnimator = logo;
    // One frame is enough: with the animation off, the managers may not wait for the logo time.
    run(1.0 / 60);
    EXPECT_NE(m->managers(), nullptr);
    EXPECT_NE(kesto::KestoManager::Instance(), nullptr);
    EXPECT_FALSE(animator->enabled());
    // The first frame and these 54 come to about 0.92 s, so the scene must not be loaded yet
    // although the managers already exist.
    run(kLogoSeconds - 0.1);
    EXPECT_EQ(active(), "");
    EXPECT_TRUE(runUntil([] { return active() == "example"; }, 1.5));

    // With the animation, nothing exists before the logo time.
    bn::Engine::reset();
    // The first half left a KestoManager instance behind; without this reset the second half would
    // not start like a new process.
    kesto::KestoManager::resetProcessState();
    bn::Engine::get().scenes().setBuildList({{"Boot", "scenes/Boot.json"}, {"example", "scenes/example.json"}});
    s->useLogoAnimation = true;
    auto* animated = bn::GameObject::create("LogoSceneManager")->addComponent<LogoManager>();
    setPrefab(animated->KestoPrefab, "prefabs/KestoManagers.json");
    run(kLogoSeconds - 0.1);
    EXPECT_EQ(animated->managers(), nullptr);
    // This crosses from 0.9 s to 1.1 s, so the managers must appear around the one-second mark.
    run(0.2);
    EXPECT_NE(animated->managers(), nullptr);
}

TEST_F(BootLogo, LogoSceneManagerCreatesTheManagersAfterConsentAndLoadsTheSceneOnce) {
    int trackBase = 0;
    kesto::MessageManager::main().AddObserver(kesto::MessageIds::AnalyticsManagerTrackBase,
                                              kesto::MessageObserver([&](const kesto::Message&) { ++trackBase; }));
    int loads = 0;
    // Counting the loads, rather than looking only at the active scene, also catches a second load
    // of the same scene.
    bn::Engine::get().scenes().onSceneLoaded = [&](const std::string&) { ++loads; };
    bn::GameObject* boot = bn::GameObject::create("LogoSceneManager");
    auto* m = boot->addComponent<LogoSceneManager>();
    setPrefab(m->ManagersPrefab, boottest::fixture("managers.json").string());
    run(kLogoSeconds + 0.1);
    ASSERT_TRUE(m->isAnimationOver);
    EXPECT_EQ(boot->findChild("Managers"), nullptr) << "the managers wait for the consent step";
    // The managers are checked before another frame runs, so they have to be created within this
    // call.
    m->TermsOfServiceDialogClosed();
    EXPECT_NE(boot->findChild("Managers"), nullptr);
    // After consent the scene load has its own delay: nothing after 54 frames (0.9 s), exactly one
    // load after 66 (1.1 s).
    run(0.9);
    EXPECT_EQ(loads, 0);
    run(0.2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(active(), "example");
    EXPECT_EQ(trackBase, 1);
    EXPECT_TRUE(m->yaLanzado);
}

TEST_F(BootLogo, LogoSceneManagerWithoutAFirstSceneStaysOnTheBootScreen) {
    s->sceneToLoad.clear();
    auto* m = bn::GameObject::create("LogoSceneManager")->addComponent<LogoSceneManager>();
    run(5.0 * kLogoSeconds);
    EXPECT_FALSE(m->isAnimationOver) << "nothing is scheduled";
    // Calling the load step directly shows that it refuses an empty scene name itself, and does
    // not depend on never being scheduled.
    m->LoadScene();
    run(0.1);
    EXPECT_FALSE(m->yaLanzado);
    EXPECT_EQ(active(), "");
}

TEST_F(BootLogo, WithoutTheSettingsAssetLogoSceneManagerQuitsWithMinusOne) {
    const auto empty = std::filesystem::path(BN_SOURCE_DIR) / "tests/fixtures/boot";  // holds no resources/
    bn::Paths::setContentRoot(empty);
    // SetUp has already loaded the settings, so without this the cached object would be found and
    // the missing asset never noticed.
    kesto::clearSettingsCache();
    // The capture must exist before the component is added: the message, the quit request and the
    // exit code are all checked before any frame runs.
    bn::LogCapture log;
    auto* m = bn::GameObject::create("LogoSceneManager")->addComponent<LogoSceneManager>();
    EXPECT_TRUE(log.contains("Qorel Settings not found!"));
    EXPECT_TRUE(bn::Application::quitRequested());
    EXPECT_EQ(bn::Application::exitCode(), -1);
    EXPECT_EQ(m->settings(), nullptr);
    run(0.5);  // nothing scheduled, nothing thrown
    EXPECT_FALSE(m->isAnimationOver);
}

TEST_F(BootLogo, TheBootSceneObjectCarriesTheNameTheRatingDialogsLookFor) {
    // This test uses the shipped build list and boot scene in place of the list from SetUp, so
    // renaming the object in the scene file fails here.
    ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
    ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow("Boot"));
    bn::GameObject* boot = bn::Engine::get().find("LogoSceneManager");
    ASSERT_NE(boot, nullptr);
    EXPECT_NE(boot->getComponent<LogoManager>(), nullptr);
    // LogoManager is the component's type, not the object's name; a lookup by that name must find
    // nothing.
    EXPECT_EQ(bn::Engine::get().find("LogoManager"), nullptr);
}

}  // namespace
