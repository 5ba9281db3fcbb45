// The engine preference store: values, atomic saves, and unreadable files kept aside.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

using namespace bn;
namespace fs = std::filesystem;

namespace {
// Each test gets a private directory and checks a preference store by what is left on disk: values
// read back by a second store, the old bytes after a failed save, or a damaged file under another
// name. Failures come from a replaceable low-level write function, and a forked child is killed in
// the middle of its saves to show that a reader finds one whole save. The write hook is shared by
// the whole process, so it has to be put back after use.
class Store : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir = fs::temp_directory_path() / ("bn-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a directory left by an earlier run is removed
        // first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body early, so the hook is also cleared here; otherwise
        // the next test would save through a failing writer.
        setAtomicWriteHook(nullptr);
        fs::remove_all(dir);
    }
    fs::path file() const { return dir / "prefs.json"; }
};
}  // namespace

TEST_F(Store, ValuesRoundTripThroughTheFile) {
    {
        // The writing store goes out of scope before the second one is built, so the values below
        // can only come from the file.
        PlayerPrefs p(file());
        p.set("Coin", 4000);
        p.set("Volume", 0.25f);
        // The quotes and the newline need escaping in JSON, so this covers both the writing and
        // the reading side.
        p.set("Name", std::string("ninja \"one\"\n"));
        p.set("Gone", 1);
        p.erase("Gone");
        ASSERT_TRUE(p.write());
    }
    PlayerPrefs q(file());
    EXPECT_EQ(q.intValue("Coin", 0), 4000);
    // 0.25 has an exact binary form, so plain equality holds.
    EXPECT_EQ(q.floatValue("Volume", 0), 0.25f);
    EXPECT_EQ(q.stringValue("Name", ""), "ninja \"one\"\n");
    EXPECT_FALSE(q.has("Gone"));
    EXPECT_EQ(q.intValue("Missing", 7), 7);
    // The stored 0.25 is not cut down to 0; the default of 3 comes back instead.
    EXPECT_EQ(q.intValue("Volume", 3), 3) << "a value of another type reads as the default";
    q.clear();
    EXPECT_FALSE(q.has("Coin"));
}

TEST_F(Store, AFailingWriterLeavesTheOldFileIntact) {
    PlayerPrefs p(file());
    p.set("Coin", 1);
    ASSERT_TRUE(p.write());
    std::string before;
    ASSERT_TRUE(readWholeFile(file(), before));

    struct Case {
        const char* what;
        WriteFn writer;
    } cases[] = {
        {"disk full", [](int, const char*, std::size_t) -> long { errno = ENOSPC; return -1; }},
        {"short write then nothing", [](int fd, const char* d, std::size_t n) -> long {
             // A lambda used as a plain function pointer can't capture, so the state is static.
             // Even calls write half of the data and odd calls fail, which leaves a partly written
             // file behind the error.
             static int calls = 0;
             if (calls++ % 2 == 0) return static_cast<long>(::write(fd, d, n / 2));
             errno = EIO;
             return -1;
         }},
    };
    for (auto& c : cases) {
        setAtomicWriteHook(c.writer);
        // Differs from the saved 1, so a write that did reach the file would change its bytes.
        p.set("Coin", 999);
        LogCapture log;
        EXPECT_FALSE(p.write()) << c.what;
        EXPECT_TRUE(log.contains("preference store not saved, previous file kept")) << c.what;
        setAtomicWriteHook(nullptr);
        std::string after;
        ASSERT_TRUE(readWholeFile(file(), after));
        EXPECT_EQ(after, before) << c.what;
        int leftovers = 0;
        // Adds 1 for each entry that isn't the store itself.
        for (auto& e : fs::directory_iterator(dir)) leftovers += e.path().filename() != "prefs.json";
        EXPECT_EQ(leftovers, 0) << c.what << ": the temporary file is removed";
    }
}

TEST_F(Store, KillingASaveLoopNeverLeavesATornFile) {
    // The directory is kept between rounds, so later children start from the file an earlier one
    // left. The delay grows by 7 ms a round, from 20 to 48 ms, to vary the point at which the kill
    // lands.
    for (int round = 0; round < 5; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves its loop, so it can't return into the test framework or run
            // the fixture's clean-up; only the kill ends it.
            PlayerPrefs p(file());
            for (int i = 0;; ++i) {
                for (int k = 0; k < 50; ++k) p.set("key" + std::to_string(k), i);
                p.write();
            }
        }
        ::usleep(20000 + round * 7000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // After waitpid the child is gone and nothing changes the directory any more. A ".corrupt"
        // name would mean that a child had met a torn file when it opened its store.
        for (auto& e : fs::directory_iterator(dir)) {
            ASSERT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos);
        }
        if (!fs::exists(file())) continue;  // killed before the first rename
        LogCapture log;
        PlayerPrefs back(file());
        EXPECT_FALSE(log.contains("unreadable")) << "round " << round;
        // Every key of one save has the same value: the file is one whole save.
        int v = back.intValue("key0", -1);
        // The two defaults differ on purpose: a missing key reads as -2, which can match neither a
        // saved value nor the -1 of a missing key0.
        for (int k = 0; k < 50; ++k) EXPECT_EQ(back.intValue("key" + std::to_string(k), -2), v);
    }
}

TEST_F(Store, AnUnreadableFileIsMovedAsideAndAFreshStoreBegins) {
    {
        std::FILE* f = std::fopen(file().c_str(), "w");
        std::fputs("{ not json", f);
        std::fclose(f);
    }
    // Created before the store, because the file is read and the message logged in the
    // constructor.
    LogCapture log;
    PlayerPrefs p(file());
    EXPECT_TRUE(log.contains("is unreadable"));
    EXPECT_TRUE(p.entries().empty());
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        // rfind from position 0 is a prefix test; what follows the dash is left open.
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            ++aside;
            std::string kept;
            readWholeFile(e.path(), kept);
            EXPECT_EQ(kept, "{ not json");
        }
    }
    EXPECT_EQ(aside, 1);
    p.set("Coin", 1);
    // Saving under the usual name works again after the damaged file has been moved away.
    EXPECT_TRUE(p.write());
}
