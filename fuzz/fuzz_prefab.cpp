// Prefab files: the input instantiated as a prefab into a live engine, then played for a few physics steps and
// destroyed.
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    fuzz::quiet();
    const std::string rel = fuzz::writeContent("prefab.json", fuzz::asText(data, size));
    bn::Assets::clear();
    bn::Engine::get();
    bn::SceneBuildContext ctx("fuzz/instance.json");
    if (bn::GameObject* g = ctx.instantiatePrefab(rel, nullptr, "instance")) ctx.addRoot(g);
    if (!ctx.failed()) ctx.applyDeferred();
    fuzz::playBriefly(ctx);
    return 0;
}
