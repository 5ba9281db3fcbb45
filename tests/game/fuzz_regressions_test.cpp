// SPDX-License-Identifier: MIT

// Maps the fuzzers once broke the Tiled reader with (tests/fixtures/fuzz/tiled_map/): values of the
// wrong type, an object layer without "objects" (read out of bounds before). Each is described
// with an error naming the file, never an exception or a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Paths.h"
#include "game/level/TiledMap.h"

namespace fs = std::filesystem;

TEST(FuzzRegressions, BrokenMapsAreReportedWithTheirFile) {
    const fs::path keep = bn::Paths::contentRoot();
    bn::Paths::setContentRoot(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz");
    int seen = 0;
    for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz/tiled_map")) {
        const std::string rel = "tiled_map/" + e.path().filename().string();
        game::TiledMapBuild m;
        ASSERT_NO_THROW(m = game::describeTiledMap(rel)) << rel;
        ASSERT_FALSE(m.errors.empty()) << rel;
        const std::string expected = e.path().filename().string().find("objects") != std::string::npos
                                         ? rel + ": layer \"Shapes\": \"objects\" must be an array"
                                         : rel + ": a value has the wrong type";
        EXPECT_EQ(m.errors[0].rfind(expected, 0), 0u) << m.errors[0];
        ++seen;
    }
    bn::Paths::setContentRoot(keep);
    EXPECT_GT(seen, 0);
}
