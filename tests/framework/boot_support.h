// SPDX-License-Identifier: MIT

// Shared fixture of the boot, UI utility, update, notification and localization tests: a fresh
// engine, data folder, framework stores and platform stand-ins for every test.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "FrameworkTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "framework/core/KestoManager.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageManager.h"
#include "platform/ConsentSdk.h"
#include "platform/DeviceProfile.h"
#include "platform/LocalNotifications.h"
#include "platform/SdkThread.h"

namespace boottest {

// The path starts at the source folder set by the build, so the tests do not depend on the
// directory they are started from.
inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(BN_SOURCE_DIR) / "tests/fixtures/boot" / name;
}

class BootFixture : public fwtest::DataDirTest {
protected:
    void SetUp() override {
        fwtest::DataDirTest::SetUp();
        bn::Engine::reset();
        bn::Application::reset();
        bn::Application::setDevelopmentBuild(true);
        bn::Log::setEnabled(true);
        kesto::clearSettingsCache();
        kesto::KestoManager::resetProcessState();
        kesto::MessageManager::main().clear();
        platform::NotificationService::reset();
        platform::DeviceProfile::set({{"store", {{"update", "none"}}}, {"notifications", {{"allowed", true}}}});
    }
    void TearDown() override {
        bn::Engine::reset();
        bn::Application::reset();
        bn::Log::setEnabled(true);
        kesto::clearSettingsCache();
        kesto::KestoManager::resetProcessState();
        kesto::MessageManager::main().clear();
        platform::NotificationService::reset();
        platform::DeviceProfile::set(nlohmann::json::object());
        // The consent update a boot asked for is still due on the SDK thread: dropped, and waited
        // out here, so it writes no answer into the data folder of the next test.
        platform::ConsentInformation::reset();
        while (platform::SdkThread::pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fwtest::DataDirTest::TearDown();
    }
    // Frames of 1/60 s until `seconds` of real (and, at scale 1, game) time have passed.
    static void run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) bn::Engine::get().tick(1.0 / 60.0);
    }
    template <typename Pred>
    static bool runUntil(Pred p, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
            if (p()) return true;
            bn::Engine::get().tick(1.0 / 60.0);
        }
        return p();
    }
};

}  // namespace boottest
