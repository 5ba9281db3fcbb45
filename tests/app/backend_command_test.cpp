// SPDX-License-Identifier: MIT

// `bamboo-ninja backend ...`: the real executable against a local server.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/PlayerPrefs.h"
#include "framework/backend/LocalFormServer.h"

namespace fs = std::filesystem;
using backendtest::LocalFormServer;
using backendtest::Reply;

namespace {

// The outcome of one run of the executable. The code stays -1 when the process did not exit by
// itself, for instance after a signal, so it can never be mistaken for a real exit status.
struct CliRun {
    int code = -1;
    std::string out, err;
};

class BackendCommand : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = std::getenv("BN_EXE");
        if (!exe_) GTEST_SKIP() << "BN_EXE not set (run through ctest)";
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Tests in one process share the name, which is why the folder is emptied before it is
        // created.
        data_ = fs::temp_directory_path() / ("bn-backend-cli-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_);
    }
    void TearDown() override {
        // This also runs after a skipped SetUp, when data_ is still empty. The error_code overload
        // reports a failed removal there instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Puts the words into the shell line unquoted, so a caller can pass several words and do its
    // own quoting. The output files are truncated by each redirection, so a second run in the same
    // test reads only its own output.
    CliRun run(const std::string& words) {
        const fs::path out = data_ / "out.txt", err = data_ / "err.txt";
        const std::string cmd = std::string("'") + exe_ + "' backend " + words + " --data-dir '" + data_.string() +
                                "' >'" + out.string() + "' 2>'" + err.string() + "'";
        CliRun r;
        // std::system returns a wait status, not an exit code; WEXITSTATUS means something only
        // once WIFEXITED holds.
        const int status = std::system(cmd.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
    // The id in the data folder's engine store, read as a new run of the program would.
    std::string storedId() const {
        bn::PlayerPrefs prefs(data_ / "prefs.json");
        // The fallback text tells a key that was never written from one stored as an empty string.
        return prefs.stringValue("BackEndManager.playerID", "<absent>");
    }
    const char* exe_ = nullptr;
    fs::path data_;
    LocalFormServer server_;
};

TEST_F(BackendCommand, AddPlayerPrintsTheAnswerAndStoresTheId) {
    server_.answer("/game/add_player", Reply{200, "\"cli-42\"", false});
    CliRun r = run("add-player --server " + server_.url() + " --field gameID=bamboo");
    ASSERT_EQ(r.code, 0) << r.err;
    // The answer is printed as received, quotes included, with a newline added; the stored id has
    // lost the quotes.
    EXPECT_EQ(r.out, "\"cli-42\"\n");
    EXPECT_EQ(storedId(), "cli-42");
    auto got = server_.received();
    ASSERT_EQ(got.size(), 1u);
    // Only gameID was given on the command line; the program adds playerID and test by itself.
    EXPECT_EQ(backendtest::names(got[0].fields), (std::vector<std::string>{"gameID", "playerID", "test"}));
    EXPECT_EQ(backendtest::value(got[0].fields, "gameID"), "bamboo");

    // The next request uses the stored id; fields replace or extend the form.
    server_.answer("/game/add_score", Reply{200, "ok", false});
    // The slash after the server address must not be doubled in the path checked below. The inner
    // quotes carry the space in "1 500" through the shell as part of one word.
    r = run("add-score --server " + server_.url() + "/ --field level=7 --field 'score=1 500' --field extra=x");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "ok\n");
    got = server_.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].path, "/game/add_score");
    // level and score replace values in their usual places, while extra is new and lands before
    // test. The gameID of the first run is not remembered, unlike the player id.
    EXPECT_EQ(got[1].fields, (backendtest::Fields{{"level", "7"},
                                                  {"score", "1 500"},
                                                  {"stars", "0"},
                                                  {"gameID", ""},
                                                  {"playerID", "cli-42"},
                                                  {"extra", "x"},
                                                  {"test", "1"}}));
}

TEST_F(BackendCommand, AServerErrorPrintsTheFailureAndStoresNothing) {
    // The body has the same quoted form as a good id, so an absent id afterwards shows that the
    // status decides, not the text.
    server_.answer("/game/add_player", Reply{500, "\"error page\"", false});
    CliRun r = run("add-player --server " + server_.url());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("add-player failed: HTTP 500"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("WWW Error: HTTP 500"), std::string::npos) << r.err;
    EXPECT_EQ(storedId(), "<absent>");
}

TEST_F(BackendCommand, BadWordsAreUsageErrorsAndPlainHttpElsewhereIsRefused) {
    struct Case {
        std::string words;
        int code;
        const char* says;
    };
    // Words that cannot make a request end with 2. The last case is well formed but its address is
    // refused, which ends with 1.
    const Case cases[] = {
        {"add-player", 2, "--server URL is required"},
        {"add-friend --server " + server_.url(), 2, "unknown request \"add-friend\""},
        {"add-player --server " + server_.url() + " --field novalue", 2, "expected NAME=VALUE"},
        {"add-player --server", 2, "--server needs a value"},
        {"add-player --server http://example.invalid", 1, "only https addresses are allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        CliRun r = run(c.words);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Two of the cases name this server, yet neither got as far as sending a request.
    EXPECT_TRUE(server_.received().empty());
    EXPECT_EQ(storedId(), "<absent>");
}

}  // namespace
