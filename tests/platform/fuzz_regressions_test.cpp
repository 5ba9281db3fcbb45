// SPDX-License-Identifier: MIT

// Device profiles the fuzzers once broke (tests/fixtures/fuzz/device_profile/): each load ends in
// an error naming the file, and the profile in use stays.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DeviceProfile.h"

namespace fs = std::filesystem;

TEST(FuzzRegressions, BrokenDeviceProfilesAreReportedAndTheCurrentProfileStays) {
    platform::DeviceProfile::set({{"ads", {{"fillRate", 0.25}}}});
    int seen = 0;
    for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz/device_profile")) {
        std::string err;
        ASSERT_NO_THROW(err = platform::DeviceProfile::load(e.path().string())) << e.path();
        EXPECT_NE(err.find(e.path().string()), std::string::npos) << err;
        EXPECT_EQ(platform::DeviceProfile::current().get<double>("ads.fillRate", 0), 0.25);
        ++seen;
    }
    EXPECT_GT(seen, 0);
}
