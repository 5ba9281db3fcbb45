// SPDX-License-Identifier: MIT

// The boot: logo time, managers, update-check wait, first scene; launch counts, build versions,
// play time and the one-time date conversion of the framework preference file.
#include <gtest/gtest.h>

#include "boot_support.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "framework/core/BootComponents.h"
#include "framework/core/InvariantDate.h"
#include "framework/core/LogoManager.h"
#include "framework/core/MessageIds.h"
#include "framework/core/PrefsFile.h"
#include "framework/core/PrefsTool.h"
#include "framework/core/UpdateMananger.h"

using kesto::KestoManager;
using kesto::PrefsFile;

namespace {

// Plays app starts on simulated time and checks the scene, the manager's counters and what was
// written to the framework preference file. A run begins by creating the root manager and ticking
// the engine, and ends with the quit broadcast and an engine reset. The data folder outlives the
// run while the manager's static state is cleared, so the next run sees just what the last one
// saved.
class BootTest : public boottest::BootFixture {
protected:
    // One run of the app with only the root manager: create it, let it start, then quit.
    void runManagerOnce(int buildVersion) {
        // Set before the manager exists, because it records the build version as it starts.
        kesto::loadSettingsResource()->androidBuildVersionCode = buildVersion;
        bn::GameObject::create("Managers")->addComponent<KestoManager>();
        // One frame is enough for the start. Its 1/60 s counts as play time and turns up in the
        // sums of the play time test.
        bn::Engine::get().tick(1.0 / 60.0);
    }
    void quitAndRestart() {
        // The quit must be sent while the manager still lives, since it saves the play time then;
        // after the reset nobody would hear it.
        bn::Engine::get().broadcastApplicationQuit();
        bn::Engine::reset();
        restart();
        // Statics survive an engine reset, so without this the next run would begin with the
        // values of the last one.
        KestoManager::resetProcessState();
    }
};

TEST_F(BootTest, BootShowsTheLogoCreatesTheManagersWaitsForTheUpdateCheckAndLoadsTheFirstScene) {
    auto& scenes = bn::Engine::get().scenes();
    ASSERT_EQ(scenes.loadBuildList(), "");
    ASSERT_EQ(scenes.buildList().front().name, "Boot");
    kesto::KestoSettings* s = KestoManager::settings();
    ASSERT_TRUE(s);
    // Taken from the settings, so the times below follow the logo length in use.
    const double logo = s->animationTime;
    int trackBase = 0;
    kesto::MessageManager::main().AddObserver(kesto::MessageIds::AnalyticsManagerTrackBase,
                                              kesto::MessageObserver([&](const kesto::Message&) { ++trackBase; }));
    ASSERT_TRUE(scenes.loadSceneNow("Boot"));

    run(logo - 0.1);
    EXPECT_EQ(KestoManager::Instance(), nullptr) << "managers come after the logo";
    run(0.2);
    ASSERT_NE(KestoManager::Instance(), nullptr);
    ASSERT_NE(kesto::UpdateMananger::Instance(), nullptr);
    // This is 0.9 s after the logo, inside the one second wait. The next step reaches 1.2 s, when
    // the scene must have changed.
    run(0.8);  // the update check answers after 0.5 s but CheckUpdates always takes 1 s
    EXPECT_EQ(scenes.activeSceneName(), "Boot");
    EXPECT_EQ(trackBase, 0);
    run(0.3);
    EXPECT_EQ(scenes.activeSceneName(), s->sceneToLoad);
    EXPECT_EQ(trackBase, 1);
    EXPECT_NE(KestoManager::Instance(), nullptr) << "the managers object survives the scene load";
    EXPECT_EQ(KestoManager::GetNumAppLaunch(), 1);

    // The build list was new, so the file was flushed, encrypted as the settings ask.
    EXPECT_TRUE(std::filesystem::exists(PrefsFile::encryptedFilePath()));
    EXPECT_FALSE(std::filesystem::exists(PrefsFile::plainFilePath()));
    // ... and the save tool decodes it from the data folder alone.
    kesto::prefs_tool::Options o;
    o.folder = bn::Paths::dataDir();
    auto dump = kesto::prefs_tool::get(o, KestoManager::kGameBuildVersions);
    ASSERT_TRUE(dump.ok()) << dump.error;
    EXPECT_TRUE(dump.encrypted);
    // A first run stores a single version, so the value is that number with no comma.
    ASSERT_EQ(dump.entries.size(), 1u);
    EXPECT_EQ(dump.entries[0].valueText, std::to_string(s->androidBuildVersionCode));
}

TEST_F(BootTest, LaunchCountAndBuildVersionsAcrossRunsInOneDataFolder) {
    struct Run {
        int version;
        int launches;
        const char* versions;
    };
    // The launch count rises in each run, while a version is added the first time it is seen.
    // Going back to 12 in the fourth run leaves "12,13" as it was.
    const Run runs[] = {{12, 1, "12"}, {12, 2, "12"}, {13, 3, "12,13"}, {12, 4, "12,13"}};
    std::string installDate;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.launches);
        runManagerOnce(r.version);
        EXPECT_EQ(KestoManager::GetNumAppLaunch(), r.launches);
        EXPECT_EQ(PrefsFile::GetInt(KestoManager::kNumAppLaunch), r.launches);
        EXPECT_EQ(KestoManager::joinVersions(KestoManager::GetBuildVersions()), r.versions);
        EXPECT_EQ(PrefsFile::GetString(KestoManager::kGameBuildVersions).value_or(""), r.versions);
        EXPECT_EQ(PrefsFile::GetInt(KestoManager::kInvariant), 1);
        auto date = PrefsFile::GetString(KestoManager::kInstallDate);
        ASSERT_TRUE(date);
        if (installDate.empty()) {
            installDate = *date;
            ASSERT_TRUE(kesto::parseInvariant(installDate));
            // Five seconds either way leave room for the whole seconds of the stored text and a
            // slow start.
            EXPECT_LE(std::abs(KestoManager::realtimeSinceInstall()), 5.0);
        }
        EXPECT_EQ(*date, installDate) << "the install date is kept from the first run";
        quitAndRestart();
    }
}

TEST_F(BootTest, PlayTimeAndLaunchCountAreTakenOverFromTheEngineStore) {
    struct Case {
        const char* what;
        bool inEngineStore, inTable;
        float gameTime;
        int launches;  // after this start
    };
    // The start adds one launch to the count it finds: 7 gives 8 from the engine store, 2 gives 3
    // from the framework file, and nothing gives 1.
    const Case cases[] = {
        {"kept by an older version in the engine store", true, false, 55.5f, 8},
        {"the framework file wins over the engine store", true, true, 12.f, 3},
        {"neither has them", false, false, 0.f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.inEngineStore) {
            bn::PlayerPrefs::setFloat(KestoManager::kGameTime, 55.5f);
            bn::PlayerPrefs::setInt(KestoManager::kNumAppLaunch, 7);
        }
        if (c.inTable) {
            PrefsFile::SetFloat(KestoManager::kGameTime, 12.f);
            PrefsFile::SetInt(KestoManager::kNumAppLaunch, 2);
        }
        runManagerOnce(1);
        // gameTime is the time of earlier runs, so the frame just played is not in it and the
        // stored value comes back unchanged.
        EXPECT_FLOAT_EQ(KestoManager::gameTime, c.gameTime);
        EXPECT_EQ(KestoManager::GetNumAppLaunch(), c.launches);
        EXPECT_EQ(PrefsFile::GetInt(KestoManager::kNumAppLaunch), c.launches);
        // The engine goes first, so no live manager can write to the stores while they are
        // emptied. Both are then saved empty, or the next case would read these values from disk.
        bn::Engine::reset();
        bn::PlayerPrefs::deleteAll();
        bn::PlayerPrefs::save();
        PrefsFile::DeleteAll();
        PrefsFile::Flush();
        restart();
        KestoManager::resetProcessState();
    }
}

TEST_F(BootTest, ASecondManagerInOneProcessDoesNotCountAnotherLaunch) {
    runManagerOnce(1);
    bn::GameObject* second = bn::GameObject::create("Copy");
    second->addComponent<KestoManager>();
    run(0.1);
    EXPECT_EQ(KestoManager::GetNumAppLaunch(), 1);
    EXPECT_EQ(PrefsFile::GetInt(KestoManager::kNumAppLaunch), 1);
    // The extra manager takes its whole game object with it, not just the component.
    EXPECT_EQ(bn::Engine::get().find("Copy"), nullptr);
}

TEST_F(BootTest, PlayTimeIsSavedAfterTwentySecondsThenEveryTenAndGrowsAcrossRuns) {
    runManagerOnce(1);
    // With the first frame this makes 19.82 s, just short of the first save. The next 0.4 s
    // crosses 20.
    run(19.8);
    EXPECT_FALSE(PrefsFile::HasKey(KestoManager::kGameTime));
    run(0.4);
    ASSERT_TRUE(PrefsFile::HasKey(KestoManager::kGameTime));
    EXPECT_NEAR(PrefsFile::GetFloat(KestoManager::kGameTime), 20.f, 0.05f);
    // Now at 29.82 s, so the file must still hold the save made at 20; the step after it crosses
    // 30.
    run(9.6);
    EXPECT_NEAR(PrefsFile::GetFloat(KestoManager::kGameTime), 20.f, 0.05f);
    run(0.4);
    EXPECT_NEAR(PrefsFile::GetFloat(KestoManager::kGameTime), 30.f, 0.05f);
    // Saved at quit, then read back as the earlier runs' time.
    run(2.0);
    quitAndRestart();
    runManagerOnce(1);
    const float firstRun = 20.2f + 10.0f + 2.0f + 1.f / 60.f;  // game time at the quit of the first run
    EXPECT_NEAR(KestoManager::gameTime, firstRun, 0.02f);
    run(1.0);
    // GetGameTime() adds this run, one second and the first frame, to the time read at the start.
    EXPECT_NEAR(KestoManager::GetGameTime(), firstRun + 1.f + 1.f / 60.f, 0.02f);
    EXPECT_NEAR(KestoManager::gameTime, firstRun, 0.02f) << "the value read at start does not change";
}

TEST_F(BootTest, StoredDatesAreConvertedOnceToTheInvariantForm) {
    struct Case {
        const char* language;
        const char* stored;
        const char* expected;  // nullptr: about one day ago
    };
    const Case cases[] = {
        {"Spanish", "25/12/2023 14:05:09", "12/25/2023 14:05:09"},  // day-first culture read first
        {"Spanish", "03/04/2023 08:00:00", "04/03/2023 08:00:00"},  // ambiguous: the device culture wins
        {"Spanish", "12/25/2023 14:05:09", "12/25/2023 14:05:09"},  // not day-first: invariant fallback
        {"English", "12/25/2023 2:05:09 PM", "12/25/2023 14:05:09"}, {"English", "not a date", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.stored);
        // Also removes the mark that the conversion was done; with it left, every case after the
        // first would be skipped.
        PrefsFile::DeleteAll();
        bn::Application::setSystemLanguage(c.language);
        PrefsFile::SetString("RateManager::showDate", c.stored);
        PrefsFile::SetString("BonusRateManager::ratedDate", c.stored);
        KestoManager::ConvertStoredDates();
        EXPECT_EQ(PrefsFile::GetInt(KestoManager::kInvariant), 1);
        // Conversion must not create a key: a date made up here would look like a rating that took
        // place.
        EXPECT_FALSE(PrefsFile::HasKey("RateManager::ratedDate")) << "absent keys stay absent";
        for (const char* key : {"RateManager::showDate", "BonusRateManager::ratedDate"}) {
            std::string now = PrefsFile::GetString(key).value_or("");
            if (c.expected) {
                EXPECT_EQ(now, c.expected);
            } else {
                auto t = kesto::parseInvariant(now);
                ASSERT_TRUE(t) << now;
                // 86400 seconds are one day, the age given to a date that cannot be read.
                EXPECT_NEAR(static_cast<double>((kesto::utcNow() - *t).count()), 86400.0, 10.0);
            }
        }
    }
    // Once converted, later starts leave the dates alone.
    PrefsFile::SetString("RateManager::showDate", "25/12/2023 14:05:09");
    // The mark is still set from the last case. The text has 25 in the month place, so a second
    // conversion would have changed it.
    KestoManager::ConvertStoredDates();
    EXPECT_EQ(PrefsFile::GetString("RateManager::showDate").value_or(""), "25/12/2023 14:05:09");
}

TEST_F(BootTest, LoadSceneRequestedSeveralTimesLoadsTheFirstSceneOnce) {
    auto& scenes = bn::Engine::get().scenes();
    // A short list of its own, so the test does not depend on the scenes the app ships.
    scenes.setBuildList({{"Boot", "scenes/Boot.json"}, {"example", "scenes/example.json"}});
    kesto::loadSettingsResource()->sceneToLoad = "example";
    int loads = 0;
    scenes.onSceneLoaded = [&](const std::string&) { ++loads; };
    auto* logo = bn::GameObject::create("Logo")->addComponent<kesto::LogoManager>();
    // Both requests come before the engine runs again, so the second must see that a load is
    // already under way.
    logo->LoadScene();
    logo->LoadScene();
    run(0.2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(scenes.activeSceneName(), "example");
}

}  // namespace

namespace {

// Adds nothing to its base, so the test below sees the plain behaviour of SingletonComponent. Its
// name is part of the expected log lines.
class BootTestSingleton : public kesto::SingletonComponent<BootTestSingleton> {
    BN_COMPONENT(BootTestSingleton, kesto::SingletonComponent<BootTestSingleton>)
};
BN_REGISTER(BootTestSingleton) {}

TEST_F(BootTest, SingletonComponentRegistersTheFirstAndFindsOneInTheScene) {
    bn::LogCapture log;
    EXPECT_EQ(BootTestSingleton::Instance(), nullptr);
    EXPECT_TRUE(log.contains("[SingletonComponent] Returning null instance for component of type BootTestSingleton."));
    auto* first = bn::GameObject::create("A")->addComponent<BootTestSingleton>();
    // The second one is reported but stays alive, unlike a second KestoManager. The end of the
    // test needs it.
    auto* second = bn::GameObject::create("B")->addComponent<BootTestSingleton>();
    EXPECT_TRUE(log.contains("[SingletonComponent] Instance already set for type BootTestSingleton"));
    EXPECT_EQ(BootTestSingleton::Instance(), first);
    EXPECT_TRUE(BootTestSingleton::Exists());
    bn::Engine::get().destroyImmediate(first->gameObject());
    // Exists() looks at the registered instance and does not search, so it is false although B is
    // still in the scene. It has to be asked before Instance(), which would find B and register
    // it.
    EXPECT_FALSE(BootTestSingleton::Exists());
    EXPECT_EQ(BootTestSingleton::Instance(), second) << "found among the scene objects and registered";
}

}  // namespace
