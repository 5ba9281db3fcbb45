// SPDX-License-Identifier: MIT

// Scene, prefab and engine store files the fuzzers once broke (tests/fixtures/fuzz/<target>/): numbers
// outside their entry's kind, values of the wrong JSON kind. Each must be refused like any malformed
// file (moved aside, reported), and a store must never save what it cannot read back.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"

namespace fs = std::filesystem;

namespace {
class StoreFuzzRegressions : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("bn-storefuzz-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int asideCount() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            n += e.path().filename().string().find(".corrupt-") != std::string::npos;
        return n;
    }
};
}  // namespace

TEST_F(StoreFuzzRegressions, NumbersOutsideTheirKindAreRefusedAndTheFileKeptAside) {
    int seen = 0;
    for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz/engine_prefs")) {
        SetUp();
        fs::copy_file(e.path(), dir / "prefs.json");
        bn::LogCapture log;
        bn::PlayerPrefs store(dir / "prefs.json");
        EXPECT_TRUE(store.entries().empty()) << e.path();
        EXPECT_EQ(asideCount(), 1) << e.path();
        EXPECT_TRUE(log.contains("entry \"a\" is not")) << e.path();
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

TEST_F(StoreFuzzRegressions, ANonFiniteFloatIsNotStoredSoTheSavedFileReadsBack) {
    bn::PlayerPrefs store(dir / "prefs.json");
    store.set("vol", 0.5f);
    bn::LogCapture log;
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::nanf("")})
        store.set("vol", bad);
    EXPECT_TRUE(log.contains("is not a finite float"));
    EXPECT_EQ(store.floatValue("vol", 0), 0.5f);
    ASSERT_TRUE(store.write());
    bn::PlayerPrefs again(dir / "prefs.json");
    EXPECT_EQ(again.entries(), store.entries());
    EXPECT_EQ(asideCount(), 0);
}

// A number beyond double range makes the JSON parser throw even where it was asked not to.
TEST(SceneFuzzRegressions, ScenesWithNumbersBeyondDoubleRangeAreReportedAsInvalidJson) {
    const fs::path keep = bn::Paths::contentRoot();
    bn::Paths::setContentRoot(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz");
    int seen = 0;
    for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz/scene")) {
        const std::string rel = "scene/" + e.path().filename().string();
        bn::SceneBuildContext ctx(rel);
        ASSERT_NO_THROW(bn::SceneManager::buildFile(rel, ctx)) << rel;
        ASSERT_TRUE(ctx.failed()) << rel;
        EXPECT_NE(ctx.errors()[0].find("not valid JSON"), std::string::npos) << ctx.errors()[0];
        ctx.discard();
        ++seen;
    }
    bn::Engine::reset();
    bn::Paths::setContentRoot(keep);
    EXPECT_GT(seen, 0);
}

// Prefabs whose values have the wrong JSON kind (a number for "name", a whole file that is a string)
// threw out of the asset reader and ended the game.
TEST(SceneFuzzRegressions, PrefabsWithValuesOfTheWrongKindAreRefusedWithTheirFile) {
    const fs::path keep = bn::Paths::contentRoot();
    bn::Paths::setContentRoot(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz");
    int seen = 0;
    for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz/prefab")) {
        const std::string rel = "prefab/" + e.path().filename().string();
        bn::Assets::clear();
        bn::LogCapture log;
        bn::SceneBuildContext ctx("instance.json");
        bn::GameObject* g = nullptr;
        ASSERT_NO_THROW(g = ctx.instantiatePrefab(rel, nullptr, "instance")) << rel;
        EXPECT_EQ(g, nullptr) << rel;
        ASSERT_TRUE(ctx.failed()) << rel;
        EXPECT_NE(ctx.errors()[0].find(rel), std::string::npos) << ctx.errors()[0];
        ++seen;
    }
    bn::Assets::clear();
    bn::Engine::reset();
    bn::Paths::setContentRoot(keep);
    EXPECT_GT(seen, 0);
}
