// SPDX-License-Identifier: MIT

#include "framework/backend/BackEndManager.h"

#include <any>
#include <cstdint>
#include <random>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Registry.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/Future.h"

namespace kesto {
namespace {
// Longest answer taken as a player id (a GUID has 36 characters).
constexpr std::size_t kMaxPlayerIdLength = 128;

// Why the add-player answer (quotes already stripped) cannot be a player id, or empty: an id is one
// short token of printable characters, not markup, not a JSON object or array.
std::string notAnId(std::string_view id) {
    if (id.size() > kMaxPlayerIdLength)
        return fmt::format("{} characters, more than {}", id.size(), kMaxPlayerIdLength);
    if (id.front() == '{' || id.front() == '[') return "a JSON object or array";
    if (id.find_first_of("\r\n") != std::string_view::npos) return "more than one line";
    for (unsigned char c : id) {
        if (c <= ' ' || c == 0x7f) return "white space or a control character";
        if (c == '<' || c == '>') return "markup";
    }
    return {};
}

// The answer without the white space around it (a server's final line break) and its quotes.
std::string answerText(std::string_view body) {
    const auto first = body.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = body.find_last_not_of(" \t\r\n");
    return stripQuotes(body.substr(first, last - first + 1));
}

std::shared_ptr<const SocialLogin>& socialLoginSlot() {
    static std::shared_ptr<const SocialLogin> front;
    return front;
}

// The text of one message data value; false when it is neither text nor a number.
bool valueText(const std::any& v, std::string& out) {
    if (auto* s = std::any_cast<std::string>(&v)) out = *s;
    else if (auto* c = std::any_cast<const char*>(&v)) out = *c ? *c : "";
    else if (auto* sv = std::any_cast<std::string_view>(&v)) out = std::string(*sv);
    else if (auto* i = std::any_cast<int>(&v)) out = std::to_string(*i);
    else if (auto* l = std::any_cast<long>(&v)) out = std::to_string(*l);
    else if (auto* ll = std::any_cast<long long>(&v)) out = std::to_string(*ll);
    else if (auto* u = std::any_cast<unsigned>(&v)) out = std::to_string(*u);
    else if (auto* f = std::any_cast<float>(&v)) out = fmt::format("{}", *f);
    else if (auto* d = std::any_cast<double>(&v)) out = fmt::format("{}", *d);
    else if (auto* b = std::any_cast<bool>(&v)) out = *b ? "True" : "False";
    else return false;
    return true;
}

}  // namespace

bn::Ref<BackEndManager> BackEndManager::_instance;

std::string_view requestPath(BackEndRequest request) {
    switch (request) {
    case BackEndRequest::AddGame: return "/game/add_game";
    case BackEndRequest::AddPlayer: return "/game/add_player";
    case BackEndRequest::AddScore: return "/game/add_score";
    case BackEndRequest::DeletePlayer: return "/game/delete_player";
    }
    return {};
}

std::string newGuid() {
    std::uint64_t hi = bn::Application::identifierBits(), lo = bn::Application::identifierBits();
    hi = (hi & ~0xF000ull) | 0x4000ull;                  // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);  // RFC 4122 variant
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", hi >> 32, (hi >> 16) & 0xFFFF, hi & 0xFFFF, lo >> 48,
                       lo & 0xFFFFFFFFFFFFull);
}

std::string stripQuotes(std::string_view answer) {
    const auto first = answer.find_first_not_of('"');
    if (first == std::string_view::npos) return {};
    const auto last = answer.find_last_not_of('"');
    return std::string(answer.substr(first, last - first + 1));
}

void BackEndManager::setSocialLogin(std::shared_ptr<const SocialLogin> front) { socialLoginSlot() = std::move(front); }

const SocialLogin& BackEndManager::socialLogin() {
    static const SocialLogin placeholder;
    const auto& front = socialLoginSlot();
    return front ? *front : placeholder;
}

void BackEndManager::awake() { platform::initHttp(); }

void BackEndManager::start() { bn::Log::error("Kesto::BackEndManager: Start is not implemented"); }

void BackEndManager::onDestroy() {
    removeObservers();
    queue_.clear();  // an answer already on its way finds the client gone and is dropped
    if (_instance.get() == this) _instance.reset();
}

std::string BackEndManager::fetchPlayerID() {
    if (playerID.empty()) {
        auto& prefs = bn::PlayerPrefs::instance();
        // An empty stored id (what a delete leaves) counts as none: the player gets a new one.
        playerID = prefs.has(playerIDPref) ? prefs.stringValue(playerIDPref, "") : std::string();
        if (playerID.empty()) playerID = newGuid();
    }
    return playerID;
}

platform::Form BackEndManager::standardForm(BackEndRequest request, int level, int score, int stars) {
    switch (request) {
    case BackEndRequest::AddGame: return {{"gameID", gameID}, {"name", bn::Application::productName()}};
    case BackEndRequest::AddPlayer:
        playerID.clear();  // always fetched again: the stored id, else a new one
        return {{"gameID", gameID}, {"playerID", fetchPlayerID()}};
    case BackEndRequest::AddScore:
        return {{"level", std::to_string(level)},
                {"score", std::to_string(score)},
                {"stars", std::to_string(stars)},
                {"gameID", gameID},
                {"playerID", fetchPlayerID()}};
    case BackEndRequest::DeletePlayer: return {{"gameID", gameID}, {"playerID", fetchPlayerID()}};
    }
    return {};
}

void BackEndManager::AddPlayer() { POST(BackEndRequest::AddPlayer, standardForm(BackEndRequest::AddPlayer)); }

void BackEndManager::AddScore(int level, int score, int stars) {
    POST(BackEndRequest::AddScore, standardForm(BackEndRequest::AddScore, level, score, stars));
}

void BackEndManager::DeletePlayer() { POST(BackEndRequest::DeletePlayer, standardForm(BackEndRequest::DeletePlayer)); }

void BackEndManager::AddGame() { POST(BackEndRequest::AddGame, standardForm(BackEndRequest::AddGame)); }

void BackEndManager::AddObservers() {
    if (observersAdded_) return;
    observersAdded_ = true;
    bn::Ref<BackEndManager> self(this);
    addPlayerMessageObserver = MessageObserver(this, "OnLogin", [self](const Message&) {
        BackEndManager* m = self.get();
        if (!m) return;
        m->POST(BackEndRequest::AddPlayer,
                {{"gameID", m->gameID}, {"playerID", m->fetchPlayerID()}, {"facebookID", socialLogin().userID()}});
    });
    updatePlayerMessageObserver = MessageObserver(this, "OnName", [self](const Message&) {
        BackEndManager* m = self.get();
        if (!m) return;
        m->playerName = socialLogin().userName();
        m->POST(BackEndRequest::AddPlayer, {{"gameID", m->gameID},
                                            {"playerID", m->fetchPlayerID()},
                                            {"facebookID", socialLogin().userID()},
                                            {"name", m->playerName}});
    });
    addScoreMessageObserver = MessageObserver(this, "OnAddScore", [self](const Message& msg) {
        BackEndManager* m = self.get();
        if (!m || !socialLogin().IsLoggedIn()) return;
        platform::Form form;
        if (msg.data) {
            for (const auto& [key, value] : *msg.data) {
                std::string text;
                if (!valueText(value, text)) {
                    bn::Log::error(
                        "Kesto::BackEndManager: score field \"{}\" is neither text nor a number; score not sent", key);
                    return;
                }
                form.emplace_back(key, std::move(text));
            }
        }
        form.emplace_back("gameID", m->gameID);
        form.emplace_back("playerID", m->fetchPlayerID());
        m->POST(BackEndRequest::AddScore, std::move(form));
    });
    auto& centre = MessageManager::main();
    centre.AddObserver(MessageIds::FacebookManagerLoginMessage, addPlayerMessageObserver);
    centre.AddObserver(MessageIds::FacebookManagerName, updatePlayerMessageObserver);
    centre.AddObserver(AddScoreMessageID, addScoreMessageObserver);
}

void BackEndManager::removeObservers() {
    if (!observersAdded_) return;
    observersAdded_ = false;
    auto& centre = MessageManager::main();
    centre.RemoveObserver(MessageIds::FacebookManagerLoginMessage, addPlayerMessageObserver);
    centre.RemoveObserver(MessageIds::FacebookManagerName, updatePlayerMessageObserver);
    centre.RemoveObserver(AddScoreMessageID, addScoreMessageObserver);
}

void BackEndManager::POST(BackEndRequest request, platform::Form data) {
    if (bn::Application::isDevelopmentBuild()) data.emplace_back("test", "1");
    queue_.push_back(Pending{request, serverURL + std::string(requestPath(request)), std::move(data)});
    if (!inFlight_) sendNext();
}

void BackEndManager::sendNext() {
    if (queue_.empty()) return;
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    if (!Dispatcher::instanceExists()) {
        // Without a dispatcher the answer could never come back to the main thread.
        fail(next, 0, "no main-thread dispatcher is running; request not sent");
        sendNext();
        return;
    }
    inFlight_ = true;
    platform::HttpPostOptions options;
    options.connectTimeoutSeconds = connectTimeoutSeconds;
    options.totalTimeoutSeconds = requestTimeoutSeconds;
    options.allowPlainHttpToLoopback = allowPlainHttpToLoopback;

    auto future = Future<platform::HttpResponse>::create();
    bn::Ref<BackEndManager> self(this);
    auto sent = std::make_shared<const Pending>(next);
    future->OnComplete(FutureCallback<platform::HttpResponse>([self, sent](IFuture<platform::HttpResponse>& f) {
        BackEndManager* m = self.get();
        if (!m) return;
        m->inFlight_ = false;
        if (f.state() == FutureState::Success) m->finish(*sent, f.value());
        else m->fail(*sent, 0, errorMessage(f.error()));
        if (BackEndManager* again = self.get(); again && !again->inFlight_) again->sendNext();
    }));
    future->Process([sent, options] { return platform::postForm(sent->url, sent->form, options); });
}

void BackEndManager::fail(const Pending& sent, long status, std::string error) {
    bn::Log::error("WWW Error: {} ({})", error, sent.url);
    if (answerListener) answerListener(BackEndAnswer{sent.request, false, status, {}, std::move(error)});
}

void BackEndManager::finish(const Pending& sent, const platform::HttpResponse& r) {
    if (!r.transportOk())
        return fail(
            sent, r.status,
            r.status ? fmt::format("HTTP {}: {}", r.status, r.error) : fmt::format("no HTTP status: {}", r.error));
    if (!r.statusOk()) return fail(sent, r.status, fmt::format("HTTP {}", r.status));
    if (r.body.empty()) return fail(sent, r.status, fmt::format("HTTP {} with an empty answer", r.status));

    auto& prefs = bn::PlayerPrefs::instance();
    switch (sent.request) {
    case BackEndRequest::AddPlayer: {
        std::string id = answerText(r.body);
        if (id.empty()) return fail(sent, r.status, fmt::format("HTTP {} with an empty player id", r.status));
        if (auto why = notAnId(id); !why.empty())
            return fail(sent, r.status,
                        fmt::format("HTTP {} answer is not a player id ({}); the stored id is kept", r.status, why));
        playerID = std::move(id);
        prefs.set(playerIDPref, playerID);
        prefs.write();
        break;
    }
    case BackEndRequest::DeletePlayer:
        playerID.clear();
        playerName.clear();
        prefs.set(playerIDPref, std::string());
        prefs.write();
        break;
    case BackEndRequest::AddGame:
    case BackEndRequest::AddScore: break;
    }
    if (answerListener) answerListener(BackEndAnswer{sent.request, true, r.status, r.body, {}});
    if (sent.request == BackEndRequest::AddPlayer) MessageManager::Post(AddPlayerMessageID, this);
}

BN_REGISTER(BackEndManager) {
    c.field("gameID", &BackEndManager::gameID);
    c.field("serverURL", &BackEndManager::serverURL);
    c.field("allowPlainHttpToLoopback", &BackEndManager::allowPlainHttpToLoopback);
    c.field("connectTimeoutSeconds", &BackEndManager::connectTimeoutSeconds);
    c.field("requestTimeoutSeconds", &BackEndManager::requestTimeoutSeconds);
    c.method("AddPlayer", &BackEndManager::AddPlayer);
    c.method("DeletePlayer", &BackEndManager::DeletePlayer);
    c.method("AddGame", &BackEndManager::AddGame);
    c.method("AddObservers", &BackEndManager::AddObservers);
}

}  // namespace kesto
