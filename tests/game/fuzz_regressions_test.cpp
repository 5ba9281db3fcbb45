// Maps the fuzzers once broke the Tiled reader with (tests/fixtures/fuzz/tiled_map/): each is
// described with an error naming the file, never an exception out of the loader.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Paths.h"
#include "game/level/TiledMap.h"

namespace fs = std::filesystem;

TEST(FuzzRegressions, MapsWithValuesOfTheWrongTypeAreReportedNotThrown) {
    const fs::path keep = bn::Paths::contentRoot();
    bn::Paths::setContentRoot(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz");
    int seen = 0;
    for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz/tiled_map")) {
        const std::string rel = "tiled_map/" + e.path().filename().string();
        game::TiledMapBuild m;
        ASSERT_NO_THROW(m = game::describeTiledMap(rel)) << rel;
        ASSERT_FALSE(m.errors.empty()) << rel;
        EXPECT_EQ(m.errors[0].rfind(rel + ": a value has the wrong type", 0), 0u) << m.errors[0];
        ++seen;
    }
    bn::Paths::setContentRoot(keep);
    EXPECT_GT(seen, 0);
}
