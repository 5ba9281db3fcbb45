// SPDX-License-Identifier: MIT

// The backend client against a local server: the forms it posts, what it keeps from the answers,
// the answers it refuses, and the addresses it will not post to.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LocalFormServer.h"
#include "framework/analytics/AnalyticsControllers.h"
#include "framework/backend/BackEndManager.h"
#include "framework/boot_support.h"
#include "framework/core/Dispatcher.h"

using backendtest::Fields;
using backendtest::LocalFormServer;
using backendtest::Reply;
using kesto::BackEndManager;
using kesto::BackEndRequest;

namespace {

// Drives the backend client against a real HTTP server on a loopback port and checks both ends:
// the forms the server received, and the answers, log lines, messages and stored id the client
// left behind. A test makes a client, calls it and then drains the dispatcher until the client is
// idle, because answers are handled on the draining thread. The stored id, the social login and
// the message observers are shared by the whole process, so they are reset between tests or
// rounds. Loops that make a client per case destroy it at the end of the round.
constexpr const char* kKey = "BackEndManager.playerID";
// Text that the form encoding must carry through unchanged: spaces, separators, non-ASCII.
const std::string kAwkward = "Bamboo Ninja & co=1 \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC";

// A login that is there from the start, with a space, & and = in its id and non-ASCII text in its
// name, so the handler tests check the escaping of these fields too.
class LoggedIn : public kesto::SocialLogin {
public:
    bool IsLoggedIn() const override { return true; }
    std::string userID() const override { return "fb 7&8=9"; }
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the a of
    // "a Ko" would be read as part of \xB1.
    std::string userName() const override {
        return "Ni\xC3\xB1"
               "a Ko";
    }
};

class BackEndClientTest : public boottest::BootFixture {
protected:
    // The base fixture goes first. The dispatcher must exist before a client posts, since answers
    // come back through it.
    void SetUp() override {
        boottest::BootFixture::SetUp();
        // One is made when none lives. An existing dispatcher is used as it is, and dispatcher_
        // then stays empty.
        if (!kesto::Dispatcher::instanceExists()) dispatcher_.emplace();
        // Work queued while no dispatcher lived (earlier tests) runs now, not among this test's answers.
        kesto::Dispatcher::drainInstance();
        // The login is static, so one set by another test would otherwise still count here.
        BackEndManager::setSocialLogin(nullptr);
    }
    void TearDown() override {
        BackEndManager::setSocialLogin(nullptr);
        boottest::BootFixture::TearDown();  // destroys the client before the dispatcher goes
        // Does nothing when dispatcher_ is empty, so a dispatcher this fixture did not make is
        // left alone.
        dispatcher_.reset();
    }
    // Puts a client on its own game object and fills in its settings before the first request.
    // Callers may still change settings such as the timeout, and end the client by destroying
    // m->gameObject().
    BackEndManager* makeClient(const std::string& url) {
        auto* m = bn::GameObject::create("BackEnd")->addComponent<BackEndManager>();
        m->serverURL = url;
        m->gameID = kAwkward;
        // The test server speaks plain http, which the client refuses even on loopback without
        // this flag.
        m->allowPlainHttpToLoopback = true;
        // The lambda holds the fixture's this, so the client must be gone before the fixture is;
        // TearDown sees to that.
        m->answerListener = [this](const kesto::BackEndAnswer& a) { answers_.push_back(a); };
        return m;
    }
    // Drains the dispatcher as the frame loop would until the client has nothing on its way.
    static void waitIdle(BackEndManager* m) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // a hang, not a speed check
        // Sleeping alone would not do: an answer waits in the dispatcher queue until this thread
        // drains it. The time limit turns a lost answer into a failure instead of an endless loop.
        while (!m->idle() && std::chrono::steady_clock::now() < giveUp) {
            kesto::Dispatcher::drainInstance();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal assertion in a helper leaves the helper alone; the calling test goes on to its
        // own checks.
        ASSERT_TRUE(m->idle()) << "the client never got its answer";
    }
    // True for a stored empty id as well, which is what a successful delete leaves. Use storedId()
    // to tell the two apart.
    static bool stored() { return bn::PlayerPrefs::instance().has(kKey); }
    static std::string storedId() { return bn::PlayerPrefs::instance().stringValue(kKey, "<absent>"); }

    // Declared first, so it is destroyed last of the three; its destructor releases held answers
    // and joins the server thread.
    LocalFormServer server_;
    std::vector<kesto::BackEndAnswer> answers_;
    std::optional<kesto::Dispatcher> dispatcher_;
};

// The cases share one client and depend on their order. Add player sends the id stored here, then
// the server's default reply "srv-id-1" replaces it, so add score and delete player expect the new
// id.
TEST_F(BackEndClientTest, EachPostCarriesItsFieldsInOrderAndEscaped) {
    bn::PlayerPrefs::instance().set(kKey, std::string("stored id/1"));
    struct Case {
        const char* name;
        std::function<void(BackEndManager&)> call;
        const char* path;
        Fields fields;
    };
    const Case cases[] = {
        {"add game",
         [](BackEndManager& m) { m.AddGame(); },
         "/game/add_game",
         {{"gameID", kAwkward}, {"name", bn::Application::productName()}, {"test", "1"}}},
        {"add player",
         [](BackEndManager& m) { m.AddPlayer(); },
         "/game/add_player",
         {{"gameID", kAwkward}, {"playerID", "stored id/1"}, {"test", "1"}}},
        {"add score",
         [](BackEndManager& m) { m.AddScore(12, -340, 3); },
         "/game/add_score",
         {{"level", "12"},
          {"score", "-340"},
          {"stars", "3"},
          {"gameID", kAwkward},
          {"playerID", "srv-id-1"},
          {"test", "1"}}},
        {"delete player",
         [](BackEndManager& m) { m.DeletePlayer(); },
         "/game/delete_player",
         {{"gameID", kAwkward}, {"playerID", "srv-id-1"}, {"test", "1"}}},
    };
    BackEndManager* m = makeClient(server_.url());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(*m);
        waitIdle(m);
        auto got = server_.received();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().path, c.path);
        EXPECT_EQ(got.back().contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(got.back().fields, c.fields);
        // decodeForm passes a raw space through unchanged, so the field comparison above would not
        // notice one; the raw body has to be searched.
        EXPECT_EQ(got.back().body.find(' '), std::string::npos) << got.back().body;
        // n fields need n - 1 separators: add game has 3 fields and 2 ampersands. The & inside
        // kAwkward would raise the count if it were sent unescaped.
        EXPECT_EQ(std::count(got.back().body.begin(), got.back().body.end(), '&'),
                  static_cast<long>(c.fields.size()) - 1);
    }
}

TEST_F(BackEndClientTest, TheTestFieldGoesOnlyWithADevelopmentBuild) {
    for (bool development : {true, false}) {
        SCOPED_TRACE(development);
        bn::Application::setDevelopmentBuild(development);
        // The server keeps its forms over both rounds, so each round looks at the two that come
        // after this size.
        const std::size_t before = server_.received().size();
        BackEndManager* m = makeClient(server_.url());
        m->AddGame();
        m->AddScore(1, 2, 3);
        waitIdle(m);
        const auto got = server_.received();
        ASSERT_EQ(got.size(), before + 2);
        for (std::size_t i = before; i < got.size(); ++i) {
            const auto fieldNames = backendtest::names(got[i].fields);
            // Counting the name, rather than looking it up, also catches a field sent twice.
            EXPECT_EQ(std::count(fieldNames.begin(), fieldNames.end(), "test"), development ? 1 : 0) << got[i].path;
            if (development) {
                EXPECT_EQ(got[i].fields.back(), (std::pair<std::string, std::string>("test", "1")));
            }
        }
        bn::Engine::get().destroyImmediate(m->gameObject());
    }
}

TEST_F(BackEndClientTest, AQuotedIdIsKeptWithoutItsQuotesStoredAndAnnounced) {
    // On the wire the body is ""a1b2-c3"", with two quotes at each end, so removing a single pair
    // would not be enough.
    server_.answer("/game/add_player", Reply{200, "\"\"a1b2-c3\"\"", false});
    int announced = 0;
    const BackEndManager* sender = nullptr;
    kesto::MessageManager::main().AddObserver(BackEndManager::AddPlayerMessageID,
                                              kesto::MessageObserver([&](const kesto::Message& msg) {
                                                  ++announced;
                                                  sender = msg.sender.as<BackEndManager>();
                                                  // The message carries no data; an observer reads the
                                                  // id from the sender.
                                                  EXPECT_FALSE(msg.data.has_value());
                                              }));
    BackEndManager* m = makeClient(server_.url());
    m->AddPlayer();
    waitIdle(m);
    EXPECT_EQ(m->playerID, "a1b2-c3");
    EXPECT_EQ(storedId(), "a1b2-c3");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(sender, m);
    restart();
    EXPECT_EQ(storedId(), "a1b2-c3") << "the id is on disk, not only in memory";

    m->DeletePlayer();
    waitIdle(m);
    // Index 1 is playerID: the player forms begin with gameID and playerID.
    EXPECT_EQ(server_.received().back().fields[1].second, "a1b2-c3");
    EXPECT_EQ(m->playerID, "");
    EXPECT_EQ(m->playerName, "");
    // A delete empties the value but leaves the key, so the key being there does not mean there is
    // an id.
    EXPECT_TRUE(stored());
    EXPECT_EQ(storedId(), "");

    // The empty id a delete leaves counts as none: the next add-player sends a new one.
    server_.answer("/game/add_player", Reply{200, "\"srv-id-2\"\n", false});
    m->AddPlayer();
    waitIdle(m);
    const std::string sent = server_.received().back().fields[1].second;
    // 36 characters are 32 hex digits and 4 hyphens. This is the id the client proposed; the one
    // it keeps is the server's answer, checked next.
    EXPECT_EQ(sent.size(), 36u) << "a new GUID, not \"" << sent << "\"";
    EXPECT_EQ(storedId(), "srv-id-2") << "a final line break is not part of the id";
}

TEST_F(BackEndClientTest, AnAnswerThatCannotBeAnIdFailsWithItsReasonAndKeepsTheStoredId) {
    struct Case {
        const char* name;
        std::string body;
        const char* reason;
    };
    // Some bodies break more than one rule, and the text expected is the reason reported: the JSON
    // object also holds spaces and the maintenance page also holds tags. The last body is one
    // character over the limit of 128.
    const Case cases[] = {
        {"JSON object", R"({"id": "x1", "ok": true})", "a JSON object or array"},
        {"JSON array", R"(["x1"])", "a JSON object or array"},
        {"maintenance page", "<html>\n<body>Down for maintenance</body>\n</html>", "more than one line"},
        {"markup on one line", "<b>x1</b>", "markup"},
        {"two words", "\"x1 x2\"", "white space"},
        {"too long", std::string(129, 'a'), "129 characters, more than 128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a line logged by an earlier case cannot satisfy the
        // check.
        bn::LogCapture log;
        answers_.clear();
        // Set again in each round, so an id wrongly kept in one case cannot pass for the old one
        // in the next.
        bn::PlayerPrefs::instance().set(kKey, std::string("keep-me"));
        server_.answer("/game/add_player", Reply{200, c.body, false});
        int announced = 0;
        // Removes the observer of the round before, whose lambda refers to a counter that no
        // longer exists.
        kesto::MessageManager::main().clear();
        kesto::MessageManager::main().AddObserver(BackEndManager::AddPlayerMessageID,
                                                  kesto::MessageObserver([&](const kesto::Message&) { ++announced; }));
        BackEndManager* m = makeClient(server_.url());
        m->AddPlayer();
        waitIdle(m);
        ASSERT_EQ(answers_.size(), 1u);
        EXPECT_FALSE(answers_[0].ok);
        EXPECT_NE(answers_[0].error.find(c.reason), std::string::npos) << answers_[0].error;
        EXPECT_TRUE(log.contains("is not a player id"));
        EXPECT_EQ(storedId(), "keep-me");
        EXPECT_EQ(announced, 0);
        bn::Engine::get().destroyImmediate(m->gameObject());
    }
}

TEST_F(BackEndClientTest, ErrorAnswersTimeoutsAndRefusedConnectionsFailAndStoreNothing) {
    // A second server takes a free port and then stops listening, which gives an address where
    // connections are refused.
    LocalFormServer closed;
    const std::string closedUrl = closed.url();
    closed.stop();
    struct Case {
        const char* name;
        Reply reply;
        bool useClosedPort;
        const char* logged;
    };
    // The two 200 cases with nothing usable differ in the log: no body at all, or a body that is
    // empty once its quotes are gone. The timeout case holds its reply, and the refused case has
    // no reply since nothing listens.
    const Case cases[] = {
        {"404", {404, "\"not-an-id\"", false}, false, "HTTP 404"},
        {"500", {500, "<html>Internal Server Error</html>", false}, false, "HTTP 500"},
        {"empty answer", {200, "", false}, false, "HTTP 200 with an empty answer"},
        {"only quotes", {200, "\"\"", false}, false, "HTTP 200 with an empty player id"},
        {"timeout", {200, "\"late\"", true}, false, "no HTTP status"},
        {"refused", {}, true, "no HTTP status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bn::LogCapture log;
        answers_.clear();
        server_.answer("/game/add_player", c.reply);
        int announced = 0;
        kesto::MessageManager::main().clear();
        kesto::MessageManager::main().AddObserver(BackEndManager::AddPlayerMessageID,
                                                  kesto::MessageObserver([&](const kesto::Message&) { ++announced; }));
        BackEndManager* m = makeClient(c.useClosedPort ? closedUrl : server_.url());
        // Far below the 20 seconds the server may hold a reply. The two requests go one after the
        // other, so the timeout case takes about one second.
        m->requestTimeoutSeconds = 0.5f;
        m->AddPlayer();
        // AddPlayer puts the new id in playerID at once, before any answer, so it has to be read
        // before the second call replaces it.
        const std::string sentId = m->playerID;
        m->AddPlayer();  // no id was kept: the next try sends another new one
        waitIdle(m);
        ASSERT_EQ(answers_.size(), 2u);
        EXPECT_FALSE(answers_[0].ok);
        EXPECT_NE(m->playerID, sentId);
        EXPECT_EQ(sentId.size(), 36u);
        EXPECT_FALSE(stored());
        EXPECT_EQ(announced, 0);
        EXPECT_TRUE(log.contains("WWW Error: ")) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        EXPECT_TRUE(log.contains("/game/add_player")) << "the line names the address";
        bn::Engine::get().destroyImmediate(m->gameObject());
    }
}

// Id and name are given up after a good answer, not when the request goes out. With HTTP 500 the
// id in memory, the name and the stored id all stay.
TEST_F(BackEndClientTest, AFailedDeleteKeepsThePlayer) {
    bn::PlayerPrefs::instance().set(kKey, std::string("keep-me"));
    server_.answer("/game/delete_player", Reply{500, "oops", false});
    BackEndManager* m = makeClient(server_.url());
    m->playerName = "Kenji";
    m->DeletePlayer();
    waitIdle(m);
    EXPECT_EQ(m->playerID, "keep-me");
    EXPECT_EQ(m->playerName, "Kenji");
    EXPECT_EQ(storedId(), "keep-me");
}

TEST_F(BackEndClientTest, PlainHttpIsRefusedOutsideThisMachineAndUnlessAllowed) {
    struct Case {
        std::string url;
        bool allowLoopback;
        const char* why;
    };
    // The second and third hosts begin with a loopback name but lie under example.com, so matching
    // the start of the address would let them through. The fourth is real loopback with the
    // setting turned off.
    const Case cases[] = {
        {"http://example.com", true, "only https addresses are allowed"},
        {"http://127.0.0.1.example.com", true, "only https addresses are allowed"},
        {"http://localhost.example.com", true, "only https addresses are allowed"},
        {server_.url(), false, "not allowed by the settings"},
        {"ftp://127.0.0.1", true, "is not an https address"},
        {"not a url at all", true, "is not a valid address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        bn::LogCapture log;
        answers_.clear();
        BackEndManager* m = makeClient(c.url);
        // Overrides the true that makeClient sets.
        m->allowPlainHttpToLoopback = c.allowLoopback;
        m->AddPlayer();
        waitIdle(m);
        // A refused address still comes back as an answer, so callers have one way to learn of
        // failure.
        ASSERT_EQ(answers_.size(), 1u);
        EXPECT_FALSE(answers_[0].ok);
        EXPECT_NE(answers_[0].error.find(c.why), std::string::npos) << answers_[0].error;
        EXPECT_TRUE(log.contains("WWW Error: "));
        EXPECT_FALSE(stored());
        bn::Engine::get().destroyImmediate(m->gameObject());
    }
    // The fourth case names this server, so an empty list shows the refusal came before anything
    // was sent.
    EXPECT_TRUE(server_.received().empty());
    // An empty string means the address is accepted, other text is the reason against it. Https
    // passes without the loopback setting; the IPv6 loopback address and localhost pass with it,
    // whatever the port.
    EXPECT_EQ(platform::checkPostAddress("https://example.com/game", false), "");
    EXPECT_EQ(platform::checkPostAddress("http://[::1]:8080", true), "");
    EXPECT_EQ(platform::checkPostAddress("http://localhost:8080", true), "");
}

TEST_F(BackEndClientTest, HttpsIsVerifiedSoAServerWithoutACertificateFails) {
    // The port answers in plain http, so the TLS handshake fails before any HTTP exchange. That is
    // why the status checked below is 0 and not an HTTP code.
    BackEndManager* m = makeClient("https://127.0.0.1:" + std::to_string(server_.port()));
    m->AddPlayer();
    waitIdle(m);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_FALSE(answers_[0].ok);
    EXPECT_EQ(answers_[0].status, 0);
    EXPECT_FALSE(stored());
}

TEST_F(BackEndClientTest, RequestsGoOneAtATimeAndAnswersComeBackInOrderOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> answeredOn;
    BackEndManager* m = makeClient(server_.url());
    // Replaces the listener from makeClient, so it has to fill answers_ itself besides noting the
    // thread.
    m->answerListener = [&](const kesto::BackEndAnswer& a) {
        answers_.push_back(a);
        answeredOn.push_back(std::this_thread::get_id());
    };
    server_.answer("/game/add_score", Reply{200, "ok", false});
    for (int level = 1; level <= 4; ++level) m->AddScore(level, level * 100, 1);
    // Nothing has been drained yet, so the client must still be busy however fast the server
    // replied.
    EXPECT_FALSE(m->idle());
    waitIdle(m);
    auto got = server_.received();
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(backendtest::value(got[i].fields, "level"), std::to_string(i + 1));
    // The server counts handlers running at the same moment; a peak of 1 over four quick calls
    // shows that the client queues them.
    EXPECT_EQ(server_.mostAtOnce(), 1);
    ASSERT_EQ(answers_.size(), 4u);
    for (auto& id : answeredOn) EXPECT_EQ(id, mainThread);
}

TEST_F(BackEndClientTest, AClientDestroyedWhileWaitingDropsItsAnswer) {
    server_.answer("/game/add_player", Reply{200, "\"late-id\"", true});
    BackEndManager* m = makeClient(server_.url());
    // Longer than the wait before the server is stopped, so the held reply ends the request and
    // not the client's own timeout.
    m->requestTimeoutSeconds = 5.f;
    m->AddPlayer();
    // Waits behind the held add-player request; the last check shows that it was not sent.
    m->AddGame();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // hang guard
    // The client must be destroyed while its request is with the server. Destroyed sooner, the
    // request might still be in the queue and no answer would come.
    while (server_.received().empty() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    bn::Engine::get().destroyImmediate(m->gameObject());
    server_.stop();  // lets the held answer go
    // The answer reaches the dispatcher queue, then the drain.
    while (kesto::Dispatcher::pendingCount() == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Exactly one: the answer to the request under way. The queued add-game leaves nothing behind.
    EXPECT_EQ(kesto::Dispatcher::pendingCount(), 1u);
    kesto::Dispatcher::drainInstance();
    EXPECT_TRUE(answers_.empty());
    EXPECT_FALSE(stored());
    EXPECT_EQ(server_.received().size(), 1u) << "the queued request was dropped with the client";
}

TEST_F(BackEndClientTest, SocialLoginMessagesRegisterThePlayerAndScoresNeedALogin) {
    BackEndManager* m = makeClient(server_.url());
    m->AddObservers();
    m->AddObservers();  // once only
    auto& centre = kesto::MessageManager::main();
    // The level is a number and the score is text; the handler has to take both kinds.
    kesto::MessageData score{{"level", 5}, {"score", std::string("900")}};

    centre.PostNotification(BackEndManager::AddScoreMessageID, {}, score);
    waitIdle(m);
    EXPECT_TRUE(server_.received().empty()) << "not logged in: scores stay home";

    BackEndManager::setSocialLogin(std::make_shared<LoggedIn>());
    centre.PostNotification(kesto::MessageIds::FacebookManagerLoginMessage);
    // The answer must be in before the name message goes out, because the second form is expected
    // to carry srv-id-1 and not the first GUID.
    waitIdle(m);
    centre.PostNotification(kesto::MessageIds::FacebookManagerName);
    waitIdle(m);
    centre.PostNotification(BackEndManager::AddScoreMessageID, {}, score);
    waitIdle(m);
    auto got = server_.received();
    ASSERT_EQ(got.size(), 3u);
    const std::string guid = got[0].fields[1].second;
    EXPECT_EQ(guid.size(), 36u);
    EXPECT_EQ(got[0].fields,
              (Fields{{"gameID", kAwkward}, {"playerID", guid}, {"facebookID", "fb 7&8=9"}, {"test", "1"}}));
    EXPECT_EQ(got[1].fields, (Fields{{"gameID", kAwkward},
                                     {"playerID", "srv-id-1"},
                                     {"facebookID", "fb 7&8=9"},
                                     {"name",
                                      "Ni\xC3\xB1"
                                      "a Ko"},
                                     {"test", "1"}}));
    EXPECT_EQ(m->playerName,
              "Ni\xC3\xB1"
              "a Ko");
    EXPECT_EQ(got[2].path, "/game/add_score");
    EXPECT_EQ(backendtest::value(got[2].fields, "level"), "5");
    EXPECT_EQ(backendtest::value(got[2].fields, "score"), "900");
    const auto n = backendtest::names(got[2].fields);
    // The order is checked for the last three fields alone; level and score come from the message
    // data and are looked up by name.
    EXPECT_EQ(std::vector<std::string>(n.end() - 3, n.end()), (std::vector<std::string>{"gameID", "playerID", "test"}));

    bn::Engine::get().destroyImmediate(m->gameObject());
    EXPECT_EQ(centre.observerCount(BackEndManager::AddScoreMessageID), 0u) << "a destroyed client stops listening";
}

TEST_F(BackEndClientTest, TheFacebookPlaceholderIsTheSocialLoginTheHandlersRead) {
    BackEndManager* m = makeClient(server_.url());
    m->AddObservers();
    auto& centre = kesto::MessageManager::main();
    // These are static, so they can be set before the component exists and they outlive it; the
    // end of the test clears them for later tests.
    kesto::FacebookManager::userID = "fb-42";
    kesto::FacebookManager::userName = "Kaze";
    auto* fb = bn::GameObject::create("Facebook")->addComponent<kesto::FacebookManager>();
    ASSERT_EQ(kesto::FacebookManager::Instance(), fb);

    centre.PostNotification(kesto::MessageIds::FacebookManagerLoginMessage);
    waitIdle(m);
    // The first post gave the client an id, so a missing id is not what holds this score back; the
    // login state is.
    centre.PostNotification(BackEndManager::AddScoreMessageID, {}, kesto::MessageData{{"level", 2}, {"score", 10}});
    waitIdle(m);
    auto got = server_.received();
    ASSERT_EQ(got.size(), 1u) << "the placeholder is never logged in: no score goes out";
    EXPECT_EQ(got[0].path, "/game/add_player");
    EXPECT_EQ(backendtest::value(got[0].fields, "facebookID"), "fb-42");

    bn::Engine::get().destroyImmediate(fb->gameObject());
    // Even with the front gone, socialLogin() gives a usable object, with an empty id.
    EXPECT_EQ(BackEndManager::socialLogin().userID(), "") << "a destroyed front leaves the default";
    kesto::FacebookManager::userID.clear();
    kesto::FacebookManager::userName.clear();
}

TEST(BackEndGuid, NewIdsAreHyphenatedVersion4AndDistinct) {
    const std::string a = kesto::newGuid(), b = kesto::newGuid();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    // Hyphens at 8, 13, 18 and 23 cut the text into groups of 8, 4, 4, 4 and 12 digits.
    for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(a[i], '-');
    // Index 14 is the first digit of the third group, the version. Index 19 opens the fourth
    // group, whose top two bits are 10, which leaves 8, 9, a or b.
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos);
    // The input is ""id"x"". Quotes are taken from both ends until none is left there, and the one
    // in the middle stays.
    EXPECT_EQ(kesto::stripQuotes("\"\"id\"x\"\""), "id\"x");
    EXPECT_EQ(kesto::stripQuotes("plain"), "plain");
}

}  // namespace
