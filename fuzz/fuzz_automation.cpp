// Automation command lines: each input line handed to a driver over the sandbox level. The answer
// must always be one JSON object with "ok".
#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr long kMaxFramesPerInput = 30;  // keeps one input's run short

// Long steps only make the run slow (they find nothing shorter steps do not); screenshots write
// wherever their path points.
bool skipped(const std::string& line) {
    auto cmd = nlohmann::json::parse(line, nullptr, false);
    if (!cmd.is_object() || !cmd.contains("cmd")) return false;
    if (cmd["cmd"] == "screenshot") return true;
    if (cmd["cmd"] != "step") return false;
    if (cmd.contains("frames") && cmd["frames"].is_number() && cmd["frames"].get<double>() > kMaxFramesPerInput) return true;
    return cmd.contains("seconds") && cmd["seconds"].is_number() && !(cmd["seconds"].get<double>() <= 0.5);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    static app::AutomationDriver* driver = [] {
        auto* d = new app::AutomationDriver();
        bn::Application::setHeadless(true);
        bn::Engine::get().scenes().loadBuildList();
        return d;
    }();
    fuzz::quiet();
    std::string_view text = fuzz::asText(data, size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string line(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        if (skipped(line)) continue;
        auto answer = nlohmann::json::parse(driver->handleLine(line), nullptr, false);
        if (!answer.is_object() || !answer.contains("ok")) fuzz::violated("an answer is not a JSON object with \"ok\"");
    }
    return 0;
}
