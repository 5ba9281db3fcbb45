// SPDX-License-Identifier: MIT

// The store utility: the review page it opens (and the addresses it refuses) and the build number
// it reads from the settings asset.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/core/KestoSettings.h"
#include "framework/rate/StoreReview.h"

namespace storereviewtest {
// Runs the store helper against a temporary content folder. Setup redirects the content root and
// then drops the cached settings, so reads come from that folder. Teardown drops the cache again
// before restoring the root, keeping these values out of later tests.
class StoreReviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        original_ = bn::Paths::contentRoot();
        dir_ = fwtest::makeTempDir("store");
        std::filesystem::create_directories(dir_ / "resources");
        bn::Paths::setContentRoot(dir_);
        kesto::clearSettingsCache();
        bn::Application::reset();
        bn::Application::setHeadless(true);  // addresses are recorded, not opened
    }
    void TearDown() override {
        kesto::clearSettingsCache();
        bn::Application::reset();
        bn::Paths::setContentRoot(original_);
        // With an error code the removal reports failure instead of throwing, so a leftover folder
        // does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path original_, dir_;
};
}  // namespace storereviewtest
using storereviewtest::StoreReviewTest;

TEST_F(StoreReviewTest, AskForReviewOpensStorePagesAndRefusesOtherAddresses) {
    EXPECT_TRUE(kesto::StoreReview::AskForReview("market://details?id=io.github.bamboo_ninja"));
    EXPECT_TRUE(kesto::StoreReview::AskForReview("https://play.google.com/store/apps/details?id=x"));
    EXPECT_FALSE(kesto::StoreReview::AskForReview("javascript:alert(1)"));
    // Comparing the whole list shows that the refused address was not passed on and that order is
    // kept.
    EXPECT_EQ(bn::Application::openedURLs(),
              (std::vector<std::string>{"market://details?id=io.github.bamboo_ninja",
                                        "https://play.google.com/store/apps/details?id=x"}));
}

TEST_F(StoreReviewTest, TheBuildNumberIsTheSettingsVersionCode) {
    EXPECT_EQ(kesto::StoreReview::GetBuildNumber(), 0) << "no settings asset";
    // Without this, the result cached by the first read could hide the file written next.
    kesto::clearSettingsCache();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(dir_ / "resources" / "QorelSettings.json") << R"({"androidBuildVersionCode": 42})";
    EXPECT_EQ(kesto::StoreReview::GetBuildNumber(), 42);
}
