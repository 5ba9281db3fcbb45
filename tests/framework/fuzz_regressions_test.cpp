// SPDX-License-Identifier: MIT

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
    for (auto& e : fs::directory_iterator(fs::path(BN_SOURCE_DIR) / "tests/fixtures/fuzz" / target))
        out.push_back(e.path());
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

// A value of the wrong type is an error naming its item, and a number beyond double range refuses
// the file: never an exception out of the reader.
TEST(FuzzRegressions, LocalizationFilesWithWrongValuesAreRefusedNotThrown) {
    const std::map<std::string, std::string> expected = {
        {"base_value_not_a_string.json", "item 0: \"base_value\" must be a string"},
        {"language_not_a_string.json", ""},  // a language of another type only matches no language
        {"number_beyond_double.json", "not valid JSON: "},
    };
    int seen = 0;
    for (const auto& f : fixtures("localization")) {
        std::map<std::string, std::string, std::less<>> table;
        std::string err;
        ASSERT_NO_THROW(err = kesto::LocalizationManager::parse(readAll(f), "French", table)) << f;
        auto it = expected.find(f.filename().string());
        ASSERT_NE(it, expected.end()) << "no expectation for " << f;
        EXPECT_EQ(err.substr(0, it->second.size()), it->second) << f;
        if (it->second.empty()) {
            EXPECT_EQ(err, "");
        }
        ++seen;
    }
    EXPECT_EQ(seen, static_cast<int>(expected.size()));
}
