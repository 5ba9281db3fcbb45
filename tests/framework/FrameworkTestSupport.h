// SPDX-License-Identifier: MIT

// Shared helpers of the framework tests: a temporary data folder with fresh stores.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/core/PrefsFile.h"

namespace fwtest {

inline std::filesystem::path makeTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("bn-fw-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Fresh data folder, engine store and framework preference file for each test.
class DataDirTest : public ::testing::Test {
protected:
    static constexpr const char* kDeviceId = "d3v1ce-0123456789";

    void SetUp() override {
        dir_ = makeTempDir("data");
        bn::Paths::setDataDir(dir_);
        bn::PlayerPrefs::reset();
        kesto::PrefsFile::reset();
        kesto::PrefsFile::setDeviceIdSource([] { return std::string(kDeviceId); });
        kesto::PrefsFile::setDevelopmentFileNames(true);
    }
    void TearDown() override {
        kesto::PrefsFile::reset();
        bn::PlayerPrefs::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Simulates a new run of the program: both stores are read again from disk.
    void restart() {
        bool enc = kesto::PrefsFile::securityModeEnabled();
        kesto::PrefsFile::reset();
        bn::PlayerPrefs::reset();
        kesto::PrefsFile::setDeviceIdSource([] { return std::string("other-device"); });
        kesto::PrefsFile::setDevelopmentFileNames(true);
        kesto::PrefsFile::EnableEncryption(enc);
    }
    std::filesystem::path dir_;
};

}  // namespace fwtest
