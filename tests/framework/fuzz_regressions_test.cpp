// Inputs the fuzzers once broke a reader with (tests/fixtures/fuzz/<target>/), each held to the
// property its fuzz target checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "framework/core/LocalizationManager.h"
#include "framework/core/PrefsFormat.h"

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::vector<fs::path> fixtures(const char* target) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz" / target)) out.push_back(e.path());
    return out;
}
}  // namespace

// A file that reads must still read, with the same entries, after the game writes it back: else
// the next start would move every save aside as unreadable.
TEST(FuzzRegressions, PreferenceTextsReadBackTheSameAfterAWrite) {
    bn::LogCapture quiet;
    const auto files = fixtures("prefs_text");
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        kesto::PrefsTable table, again;
        ASSERT_EQ(kesto::prefs::deserialize(readAll(f), table), "") << f;
        ASSERT_EQ(kesto::prefs::deserialize(kesto::prefs::serialize(table), again), "") << f;
        EXPECT_EQ(again, table) << f;
    }
}

// A value of the wrong type is an error naming its item, never an exception out of the reader.
TEST(FuzzRegressions, LocalizationFilesWithWrongValueTypesAreRefusedByItem) {
    const auto files = fixtures("localization");
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        std::map<std::string, std::string, std::less<>> table;
        std::string err;
        ASSERT_NO_THROW(err = kesto::LocalizationManager::parse(readAll(f), "French", table)) << f;
        if (f.filename().string().find("base_value") != std::string::npos) EXPECT_EQ(err, "item 0: \"base_value\" must be a string");
        else EXPECT_EQ(err, "") << f;  // a language of another type only matches no language
    }
}
