// SPDX-License-Identifier: MIT

// The real menu, story and title scenes loaded in a headless engine with a fresh save; frames of
// 1/60 s stepped by hand.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/core/LocalizationManager.h"
#include "game/menus/MenuCommon.h"

namespace menutest {

class MenuWorld : public ::testing::Test {
protected:
    std::filesystem::path data;

    void SetUp() override {
        bn::Engine::reset();
        bn::Input::reset();
        bn::Time::setTimeScale(1);
        bn::Application::clearQuit();
        bn::Application::setHeadless(true);
        data =
            std::filesystem::temp_directory_path() / ("bn-menus-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        bn::Paths::setDataDir(data);
        bn::PlayerPrefs::reset();
        game::takeMapRequest();
        ASSERT_EQ(bn::Engine::get().scenes().loadBuildList(), "");
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::Input::reset();
        bn::PlayerPrefs::reset();
        bn::Application::clearQuit();
        game::takeMapRequest();
        std::filesystem::remove_all(data);
    }
    // For each case of a table: the engine, the input, the save and the data folder start afresh
    // (the fixture's own set-up included).
    void freshWorld() {
        TearDown();
        SetUp();
    }

    void load(const std::string& scene) {
        ASSERT_TRUE(bn::Engine::get().scenes().loadSceneNow(scene));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) bn::Engine::get().tick(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    std::string scene() const { return bn::Engine::get().scenes().activeSceneName(); }
    static bn::GameObject* at(const std::string& path) { return bn::Engine::get().findByPath(path); }
    template <typename T>
    static T* comp(const std::string& path) {
        bn::GameObject* g = at(path);
        return g ? g->getComponent<T>() : nullptr;
    }
    static bool shown(const std::string& path) {
        bn::GameObject* g = at(path);
        return g && g->activeInHierarchy();
    }
    static void setInt(const std::string& k, int v) { bn::PlayerPrefs::setInt(k, v); }
    static int getInt(const std::string& k) { return bn::PlayerPrefs::getInt(k, -1); }
};

// The persistent "Managers" object with the localization table loaded, as the boot leaves it.
inline void loadLocalization() {
    bn::GameObject* managers = bn::GameObject::create("Managers");
    bn::dontDestroyOnLoad(managers);
    managers->addComponent<kesto::LocalizationManager>()->LoadLocalizedText("localization", "base");
    ASSERT_TRUE(kesto::LocalizationManager::instance()->IsReady());
}

}  // namespace menutest
