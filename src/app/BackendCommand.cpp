// SPDX-License-Identifier: MIT

#include "app/BackendCommand.h"

#include <chrono>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/backend/BackEndManager.h"
#include "framework/core/Dispatcher.h"

namespace app {
namespace {

// Sends one backend request from the command line and blocks until its answer arrives. The words
// are parsed first, and a usage fault returns 2 before any engine object is made. Then a temporary
// BackEndManager builds the standard form, the user's fields are laid over it, and the request is
// posted. With no frame loop running, the wait loop itself drains the dispatcher until the
// listener has stored an answer.
constexpr auto kPollInterval = std::chrono::milliseconds(5);  // dispatcher drain period while waiting

const char* kUsage =
    "usage: bamboo-ninja backend add-game|add-player|add-score|delete-player --server URL [--field NAME=VALUE ...]\n"
    "                            [--data-dir DIR]\n"
    "  The form is the client's own (gameID, name, playerID, level, score, stars); a --field of the same\n"
    "  name replaces a value, any other is added. Plain http is accepted only to this machine.\n";

std::optional<kesto::BackEndRequest> requestOf(const std::string& verb) {
    if (verb == "add-game") return kesto::BackEndRequest::AddGame;
    if (verb == "add-player") return kesto::BackEndRequest::AddPlayer;
    if (verb == "add-score") return kesto::BackEndRequest::AddScore;
    if (verb == "delete-player") return kesto::BackEndRequest::DeletePlayer;
    return std::nullopt;
}

// Overwrites the first entry of that name in place, so it keeps its position in the form, and
// appends only an unknown name. When --field repeats a name, the last value therefore wins.
void setField(platform::Form& form, const std::string& name, const std::string& value) {
    for (auto& [k, v] : form)
        if (k == name) {
            v = value;
            return;
        }
    form.emplace_back(name, value);
}

}  // namespace

const char* backendUsage() { return kUsage; }

int runBackendCommand(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::string verb, server;
    platform::Form fields;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Tested before either branch below does ++i, which keeps that index inside args. Whatever
        // word follows is taken as the value, even one that starts with dashes.
        if ((a == "--server" || a == "--field") && i + 1 >= args.size()) {
            err = fmt::format("{} needs a value\n{}", a, kUsage);
            return 2;
        }
        if (a == "--server") {
            server = args[++i];
        } else if (a == "--field") {
            const std::string& kv = args[++i];
            const auto eq = kv.find('=');
            // Only the first '=' splits: "a=b=c" gives name a and value "b=c", and "a=" gives an
            // empty value. "=x" is refused because the name would be empty.
            if (eq == std::string::npos || eq == 0) {
                err = fmt::format("--field \"{}\": expected NAME=VALUE\n", kv);
                return 2;
            }
            fields.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (verb.empty() && a.rfind("--", 0) != 0) {
            verb = a;
        } else {
            err = fmt::format("unexpected \"{}\"\n{}", a, kUsage);
            return 2;
        }
    }
    const auto request = requestOf(verb);
    if (!request) {
        err = verb.empty() ? std::string(kUsage) : fmt::format("unknown request \"{}\"\n{}", verb, kUsage);
        return 2;
    }
    if (server.empty()) {
        err = fmt::format("--server URL is required\n{}", kUsage);
        return 2;
    }
    while (server.size() > 1 && server.back() == '/') server.pop_back();

    // The answer comes back through the dispatcher, drained here in place of the frame loop.
    std::optional<kesto::Dispatcher> ownDispatcher;
    // An existing dispatcher is used as it is. One made here lives until the function returns, so
    // it outlasts the component created next.
    if (!kesto::Dispatcher::instanceExists()) ownDispatcher.emplace();
    auto* m = bn::GameObject::create("BackEndManager")->addComponent<kesto::BackEndManager>();
    m->serverURL = server;
    m->allowPlainHttpToLoopback = true;  // a local test server; every other address must be https
    // These go onto the component before standardForm runs, so the form can be built from them.
    // For add-player a given playerID skips the component and enters only through setField below.
    for (const auto& [k, v] : fields)
        if (k == "gameID") m->gameID = v;
        else if (k == "playerID" && *request != kesto::BackEndRequest::AddPlayer) m->playerID = v;

    platform::Form form = m->standardForm(*request);
    for (const auto& [k, v] : fields) setField(form, k, v);

    std::optional<kesto::BackEndAnswer> answer;
    // The listener writes to a local by reference, so the component must not outlive this call;
    // destroyImmediate below ends it. The answer is copied, which keeps it readable after that.
    m->answerListener = [&answer](const kesto::BackEndAnswer& a) { answer = a; };
    m->POST(*request, std::move(form));
    while (!answer) {
        kesto::Dispatcher::drainInstance();
        if (!answer) std::this_thread::sleep_for(kPollInterval);
    }
    bn::Engine::get().destroyImmediate(m->gameObject());
    if (!answer->ok) {
        err = fmt::format("{} failed: {}\n", verb, answer->error);
        return 1;
    }
    out = answer->body;
    if (out.empty() || out.back() != '\n') out += '\n';
    return 0;
}

}  // namespace app
