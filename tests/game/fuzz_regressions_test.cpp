// SPDX-License-Identifier: MIT

// Maps the fuzzers once broke the Tiled reader with (tests/fixtures/fuzz/tiled_map/): values of the
// wrong type, an object layer without "objects" (read out of bounds before), numbers no integer
// holds. Each is described with an error naming the file, never an exception or a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/Paths.h"
#include "game/level/TiledMap.h"

namespace fs = std::filesystem;

TEST(FuzzRegressions, BrokenMapsAreReportedWithTheirFile) {
    const std::map<std::string, std::string> expected = {
        {"firstgid_is_a_string.tmj", "\"firstgid\" must be a whole number"},
        {"width_is_a_string.tmj", "\"width\" must be a whole number"},
        {"object_layer_without_objects.tmj", "layer \"Shapes\": \"objects\" must be an array"},
        // Whole numbers out of their range or with a fraction were cast to int with an undefined value.
        {"tile_height_beyond_int.tmj", "\"tileheight\" must be a whole number from -2147483648 to 2147483647"},
        {"gid_is_a_fraction.tmj", "layer \"Ground\" tile (0, 0): gid must be a whole number from 0 to 4294967295"},
        {"tiles_without_width.tmj", "map: the map and tile sizes must not be negative, and tiles not empty"},
    };
    const fs::path keep = bn::Paths::contentRoot();
    bn::Paths::setContentRoot(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz");
    std::size_t seen = 0;
    for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz/tiled_map")) {
        const std::string rel = "tiled_map/" + e.path().filename().string();
        auto it = expected.find(e.path().filename().string());
        ASSERT_NE(it, expected.end()) << "no expectation for " << rel;
        game::TiledMapBuild m;
        ASSERT_NO_THROW(m = game::describeTiledMap(rel)) << rel;
        ASSERT_FALSE(m.errors.empty()) << rel;
        EXPECT_EQ(m.errors[0].rfind(rel + ": " + it->second, 0), 0u) << m.errors[0];
        ++seen;
    }
    bn::Paths::setContentRoot(keep);
    EXPECT_EQ(seen, expected.size());
}
