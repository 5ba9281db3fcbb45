// SPDX-License-Identifier: MIT

// The client of the publisher's game database: registers the game and the player, records level
// scores and deletes the player, each by posting a form to a path under `serverURL`.
//
// Nothing in the game creates it; `bamboo-ninja backend ...` drives it from the command line.
// Requests run one at a time on the worker pool; each answer comes back to the main thread through
// the dispatcher, so a live Dispatcher (MainThreadDispatcher on the managers object) is required.
// Only a 2xx answer with a body counts as success: an error status, a transport failure or an empty
// answer is logged ("WWW Error: ...", naming the status) and changes nothing.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/MessageIds.h"
#include "framework/core/MessageManager.h"
#include "platform/HttpClient.h"

namespace kesto {

// Answer records of the database (no request of this client decodes them).
struct BEMScore {
    int l = 0, s = 0, x = 0;
};
struct BEMScoresResponse {
    std::vector<BEMScore> result;
};
struct BEMBestScore {
    std::string p, f, n;
    int s = 0;
    int Score() const { return s; }
};
struct BEMBestScoreResponse {
    std::vector<BEMBestScore> result;
};

// What the client reads of the social-login front. The defaults answer as the placeholder front
// does: never logged in, no user.
class SocialLogin {
public:
    virtual ~SocialLogin() = default;
    virtual bool IsLoggedIn() const { return false; }
    virtual std::string userID() const { return {}; }
    virtual std::string userName() const { return {}; }
};

enum class BackEndRequest { AddGame, AddPlayer, AddScore, DeletePlayer };
// "/game/add_game", "/game/add_player", "/game/add_score", "/game/delete_player".
std::string_view requestPath(BackEndRequest request);

// The outcome of one request, as handed to answerListener on the main thread.
struct BackEndAnswer {
    BackEndRequest request = BackEndRequest::AddGame;
    bool ok = false;
    long status = 0;    // HTTP status; 0 when none arrived
    std::string body;   // the server's answer
    std::string error;  // why it failed; empty on success
};

class BackEndManager : public bn::Behaviour {
    BN_COMPONENT(BackEndManager, bn::Behaviour)
public:
    static constexpr std::string_view AddPlayerMessageID = MessageIds::BackEndManagerAddPlayer;
    static constexpr std::string_view AddScoreMessageID = MessageIds::BackEndManagerAddScore;
    static constexpr std::string_view ScoresMessageID = MessageIds::BackEndManagerScores;
    static constexpr std::string_view FBScoreMessageID = MessageIds::BackEndManagerFBScoreMessageID;
    static constexpr std::string_view BestScoresMessageID = MessageIds::BackEndManagerBestScores;
    // Key of the player id in the engine's preference store.
    static constexpr std::string_view playerIDPref = "BackEndManager.playerID";

    // The live client. The component never sets it; whoever creates one may.
    static bn::Ref<BackEndManager> _instance;
    static BackEndManager* Instance() { return _instance.get(); }

    // ---- settings ----
    std::string gameID;
    std::string serverURL;                  // without a trailing "/"
    bool allowPlainHttpToLoopback = false;  // tests and the command line only: http://127.0.0.1:PORT
    float connectTimeoutSeconds = 10.f;     // seconds until the connection is up
    float requestTimeoutSeconds = 30.f;     // seconds for a whole request

    // ---- state ----
    std::string playerID;
    std::string playerName;
    MessageObserver addPlayerMessageObserver, updatePlayerMessageObserver, addScoreMessageObserver;

    // Called on the main thread with the outcome of every request (the command line prints it).
    std::function<void(const BackEndAnswer&)> answerListener;

    void AddPlayer();
    void AddScore(int level, int score, int stars);
    void DeletePlayer();
    void AddObservers();
    void AddGame();
    // Queues the form for serverURL + the request's path ("test" = "1" appended in a development
    // build) and sends it when the requests before it are answered.
    void POST(BackEndRequest request, platform::Form data);
    // The fields an operation sends, in order ("test" not included). Add player always fetches the
    // id again; the others use the held one.
    platform::Form standardForm(BackEndRequest request, int level = 0, int score = 0, int stars = 0);
    // The held id, else the stored one, else a new GUID (kept in playerID, stored only when the
    // server has answered an add-player request).
    std::string fetchPlayerID();

    // No request queued or on its way.
    bool idle() const { return !inFlight_ && queue_.empty(); }

    // The social-login front the message handlers read (the placeholder when none was set).
    static void setSocialLogin(std::shared_ptr<const SocialLogin> front);
    static const SocialLogin& socialLogin();

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    struct Pending {
        BackEndRequest request;
        std::string url;
        platform::Form form;
    };
    void sendNext();
    void finish(const Pending& sent, const platform::HttpResponse& response);
    void fail(const Pending& sent, long status, std::string error);
    void removeObservers();

    std::deque<Pending> queue_;
    bool inFlight_ = false;
    bool observersAdded_ = false;
};

// A random GUID in its 36-character hyphenated form (version 4).
std::string newGuid();
// The answer with every leading and trailing double quote removed.
std::string stripQuotes(std::string_view answer);

}  // namespace kesto
