// SPDX-License-Identifier: MIT

// The engine preference store: values, atomic saves, and unreadable files kept aside.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

using namespace bn;
namespace fs = std::filesystem;

namespace {
// Saves, reloads, damages and interrupts a preference file on disk and checks which values and
// files survive. Each test works in a folder named after the process and the test, so parallel
// runs do not share files. PlayerPrefs reads its file on construction, so a second store opened on
// the same path shows what really reached the disk. Teardown takes out the write hook, which is
// global and would otherwise make later saves fail, and then removes the folder.
class Store : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bn-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        setAtomicWriteHook(nullptr);
        fs::remove_all(dir);
    }
    fs::path file() const { return dir / "prefs.json"; }
};
}  // namespace

TEST_F(Store, ValuesRoundTripThroughTheFile) {
    {
        PlayerPrefs p(file());
        p.set("Coin", 4000);
        p.set("Volume", 0.25f);
        // Quotes and a line break have to be escaped in JSON and come back unchanged.
        p.set("Name", std::string("ninja \"one\"\n"));
        p.set("Gone", 1);
        p.erase("Gone");
        ASSERT_TRUE(p.write());
    }
    PlayerPrefs q(file());
    EXPECT_EQ(q.intValue("Coin", 0), 4000);
    // 0.25 is exact in binary and in decimal, so equality needs no tolerance.
    EXPECT_EQ(q.floatValue("Volume", 0), 0.25f);
    EXPECT_EQ(q.stringValue("Name", ""), "ninja \"one\"\n");
    EXPECT_FALSE(q.has("Gone"));
    EXPECT_EQ(q.intValue("Missing", 7), 7);
    EXPECT_EQ(q.intValue("Volume", 3), 3) << "a value of another type reads as the default";
    q.clear();
    EXPECT_FALSE(q.has("Coin"));
}

TEST_F(Store, AFailingWriterLeavesTheOldFileIntact) {
    PlayerPrefs p(file());
    p.set("Coin", 1);
    ASSERT_TRUE(p.write());
    std::string before;
    // The measure is the file's bytes and not just its values: a failed save must leave them as
    // they were.
    ASSERT_TRUE(readWholeFile(file(), before));

    struct Case {
        const char* what;
        // Takes the place of the system's write: it returns the number of bytes written, or -1
        // with errno set.
        WriteFn writer;
    } cases[] = {
        {"disk full",
         [](int, const char*, std::size_t) -> long {
             errno = ENOSPC;
             return -1;
         }},
        {"short write then nothing",
         [](int fd, const char* d, std::size_t n) -> long {
             // The first call of each pair writes half of what is asked and the second fails, so
             // the save meets its error with part of the text already in the temporary file.
             static int calls = 0;
             if (calls++ % 2 == 0) return static_cast<long>(::write(fd, d, n / 2));
             errno = EIO;
             return -1;
         }},
    };
    for (auto& c : cases) {
        setAtomicWriteHook(c.writer);
        p.set("Coin", 999);
        LogCapture log;
        EXPECT_FALSE(p.write()) << c.what;
        EXPECT_TRUE(log.contains("preference store not saved, previous file kept")) << c.what;
        setAtomicWriteHook(nullptr);
        std::string after;
        ASSERT_TRUE(readWholeFile(file(), after));
        EXPECT_EQ(after, before) << c.what;
        int leftovers = 0;
        // The comparison adds 1 for each file that is not the store itself.
        for (auto& e : fs::directory_iterator(dir)) leftovers += e.path().filename() != "prefs.json";
        EXPECT_EQ(leftovers, 0) << c.what << ": the temporary file is removed";
    }
}

TEST_F(Store, KillingASaveLoopNeverLeavesATornFile) {
    // The rounds kill after about 20, 27, 34, 41 and 48 ms, so the signal can land at different
    // points of a save.
    for (int round = 0; round < 5; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it cannot run on into the checks or the teardown;
        // the kill is what ends it.
        if (child == 0) {
            PlayerPrefs p(file());
            for (int i = 0;; ++i) {
                for (int k = 0; k < 50; ++k) p.set("key" + std::to_string(k), i);
                p.write();
            }
        }
        ::usleep(20000 + round * 7000);
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before its files are read; right after the signal
        // it might still be running.
        int status = 0;
        ::waitpid(child, &status, 0);
        // A file set aside would mean that a store opened on this path had found it damaged.
        for (auto& e : fs::directory_iterator(dir)) {
            ASSERT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos);
        }
        if (!fs::exists(file())) continue;  // killed before the first rename
        LogCapture log;
        PlayerPrefs back(file());
        EXPECT_FALSE(log.contains("unreadable")) << "round " << round;
        // Every key of one save has the same value: the file is one whole save.
        int v = back.intValue("key0", -1);
        // The defaults differ, -1 for v and -2 here, so missing keys cannot pass as equal values.
        for (int k = 0; k < 50; ++k) EXPECT_EQ(back.intValue("key" + std::to_string(k), -2), v);
    }
}

TEST_F(Store, AnUnreadableFileIsMovedAsideAndAFreshStoreBegins) {
    {
        std::FILE* f = std::fopen(file().c_str(), "w");
        std::fputs("{ not json", f);
        std::fclose(f);
    }
    LogCapture log;
    PlayerPrefs p(file());
    EXPECT_TRUE(log.contains("is unreadable"));
    EXPECT_TRUE(p.entries().empty());
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        // With position 0 this is a prefix test; the rest of the name is left open.
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            ++aside;
            std::string kept;
            readWholeFile(e.path(), kept);
            EXPECT_EQ(kept, "{ not json");
        }
    }
    EXPECT_EQ(aside, 1);
    p.set("Coin", 1);
    EXPECT_TRUE(p.write());
}

namespace {
std::string slurp(const fs::path& p) {
    std::string s;
    readWholeFile(p, s);
    return s;
}
// Matches by prefix, as the rest of the name is not fixed here. The order is whatever the
// directory yields, so the first element means something only once the size is known to be 1.
std::vector<fs::path> asideOf(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}
void writeText(const fs::path& p, const std::string& text) {
    std::FILE* f = std::fopen(p.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
}
}  // namespace

TEST_F(Store, ADamagedEntryCostsOnlyItselfTheFileIsKeptAsideAndTheRestWrittenBack) {
    struct Case {
        const char* what;
        // A null pointer marks the depth case, whose value is built in the loop.
        const char* badEntry;  // the value of key "Bad"
        const char* logged;
    };
    // In the first five rows the text is valid JSON and only "Bad" is refused. In the last one the
    // parser gives up on the whole text, so no entry is left to keep.
    const Case cases[] = {
        {"null float (old saves of NaN)", R"({"t":"float","v":null})", "entry \"Bad\" is not a finite float"},
        {"int beyond 32 bits", R"({"t":"int","v":99999999999999})", "entry \"Bad\" is not a 32-bit int"},
        {"unknown type", R"({"t":"double","v":1})", "entry \"Bad\" has an unknown type"},
        {"no value", R"({"t":"int"})", "entry \"Bad\" malformed"},
        {"string that is a number", R"({"t":"string","v":5})", "entry \"Bad\" is not a string"},
        {"nested beyond the depth bound", nullptr, "nested deeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies left by the previous case would upset the count of one below.
        for (auto& p : asideOf(dir)) fs::remove(p);
        const std::string bad = c.badEntry ? c.badEntry : std::string(100, '[') + std::string(100, ']');
        const std::string text = R"({"format":1,"values":{"Bad":)" + bad +
                                 R"(,"Coin":{"t":"int","v":5000},"Name":{"t":"string","v":"kage"}}})";
        writeText(file(), text);
        LogCapture log;
        PlayerPrefs p(file());
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().front());
        const auto aside = asideOf(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(slurp(aside[0]), text) << "kept aside as it was";
        if (c.badEntry) {
            EXPECT_EQ(p.intValue("Coin", 0), 5000);
            EXPECT_EQ(p.stringValue("Name", ""), "kage");
            EXPECT_FALSE(p.has("Bad"));
            PlayerPrefs again(file());  // the readable entries were written back at once
            EXPECT_EQ(again.intValue("Coin", 0), 5000);
            EXPECT_EQ(asideOf(dir).size(), 1u) << "the rewritten file reads cleanly";
        } else {
            EXPECT_TRUE(p.entries().empty()) << "a text that is not a store at all keeps nothing";
        }
    }
}

TEST_F(Store, AValueTheFileCannotHoldIsRefusedAndTheOldOneKept) {
    PlayerPrefs p(file());
    p.set("Coin", 5000);
    ASSERT_TRUE(p.set("Volume", 0.5f));
    LogCapture log;
    // JSON has no notation for NaN or infinity, and nlohmann writes null for them, which the
    // reader refuses, as the null float case above shows. That is why set has to turn them down.
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        // One key has a value and the other has none: "Volume" must keep its 0.5, and "New" must
        // not appear at all.
        EXPECT_FALSE(p.set("Volume", bad));
        EXPECT_FALSE(p.set("New", bad));
    }
    EXPECT_TRUE(log.contains("preference \"Volume\" not set: nan is not a finite float"));
    EXPECT_EQ(p.floatValue("Volume", 0), 0.5f);
    EXPECT_FALSE(p.has("New"));
    ASSERT_TRUE(p.write());
    EXPECT_EQ(slurp(file()).find("null"), std::string::npos);
    LogCapture reload;
    PlayerPrefs back(file());
    EXPECT_EQ(back.intValue("Coin", 0), 5000);
    // The part after << is evaluated only when the check fails, that is when there is a line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(reload.lines().empty()) << reload.lines().front();
}

TEST_F(Store, StaleTemporariesOfOurFileAreRemovedAtStartOthersAndYoungOnesKept) {
    struct Tmp {
        const char* name;
        int ageSeconds;
        bool removed;
    };
    // In these cases a file goes only if it carries our file's name, has a six-character ending
    // and is old enough: 120 s is, 0 s is not. "long-name" and "abc" have the wrong length, so
    // they stay even at an hour old.
    const Tmp tmps[] = {
        {"prefs.json.tmp-a1B2c3", 3600, true},  // left by a save that was killed
        {"prefs.json.tmp-Zz9900", 120, true},      {"prefs.json.tmp-q1w2e3", 0, false},  // may be a save still running
        {"other.json.tmp-a1B2c3", 3600, false},                                          // not our file
        {"prefs.json.tmp-long-name", 3600, false}, {"prefs.json.tmp-abc", 3600, false},
    };
    for (const auto& t : tmps) {
        writeText(dir / t.name, "partial");
        // Sets the modification time back, so the test need not wait for a file to age.
        fs::last_write_time(dir / t.name, fs::file_time_type::clock::now() - std::chrono::seconds(t.ageSeconds));
    }
    writeText(file(), R"({"format":1,"values":{"Coin":{"t":"int","v":1}}})");
    // The clean-up is part of construction and must not get in the way of reading the store
    // itself.
    PlayerPrefs p(file());
    EXPECT_EQ(p.intValue("Coin", 0), 1);
    for (const auto& t : tmps) EXPECT_EQ(fs::exists(dir / t.name), !t.removed) << t.name;
}

TEST_F(Store, InspectionReportsAFaultAndChangesNoFile) {
    // "Coin" is sound and "Big" is 2 to the 32nd, so the call has both an entry to return and a
    // fault to report.
    const std::string text = R"({"format":1,"values":{"Coin":{"t":"int","v":5000},"Big":{"t":"int","v":4294967296}}})";
    writeText(file(), text);
    writeText(dir / "prefs.json.tmp-a1B2c3", "partial");
    // By name and age this is a temporary that opening the store would remove; inspect must leave
    // it, just as it must not rewrite the damaged store.
    fs::last_write_time(dir / "prefs.json.tmp-a1B2c3", fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::map<std::string, PlayerPrefs::Value, std::less<>> entries;
    const std::string fault = PlayerPrefs::inspect(file(), entries);
    EXPECT_NE(fault.find("entry \"Big\" is not a 32-bit int"), std::string::npos) << fault;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(std::get<int>(entries.at("Coin")), 5000);
    EXPECT_EQ(slurp(file()), text);
    EXPECT_TRUE(asideOf(dir).empty());
    EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp-a1B2c3"));
    // entries still holds "Coin" from the first call, so finding it empty afterwards shows that
    // old content is dropped even when there is no file.
    EXPECT_EQ(PlayerPrefs::inspect(dir / "none.json", entries), "") << "a missing store is an empty one";
    EXPECT_TRUE(entries.empty());
}
