// SPDX-License-Identifier: MIT

#include "engine/core/Assets.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace bn {
namespace {
// Loads assets on demand and shares them by type and path through a process-wide cache. load()
// tries the cache, then the loader registered for the type, and stores only successes, so a failed
// path is tried again on the next call. The raw pointers it returns are kept alive by the cache,
// so callers must drop them before clear(). Neither map has a lock.
struct Store {
    std::map<std::string, Assets::Loader, std::less<>> loaders;
    std::map<std::string, std::shared_ptr<const void>, std::less<>> cache;  // key "type:path"
};
Store& store() {
    static Store s;
    return s;
}
}  // namespace

// Registering a type again replaces its loader; assets already cached stay as they are.
void Assets::registerLoader(std::string type, Loader loader) { store().loaders[std::move(type)] = std::move(loader); }

const void* Assets::load(std::string_view type, std::string_view path, std::string& error) {
    auto& s = store();
    std::string key = std::string(type) + ":" + std::string(path);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second.get();
    auto l = s.loaders.find(type);
    if (l == s.loaders.end()) {
        error = "no loader for assets of type " + std::string(type);
        return nullptr;
    }
    std::shared_ptr<const void> asset;
    try {
        asset = l->second(std::string(path), error);
    } catch (const std::exception& e) {
        // A reader that missed a malformed value: the asset is refused like any other bad file.
        error = std::string(path) + ": cannot be read: " + e.what();
        return nullptr;
    }
    if (!asset) return nullptr;
    // Taken first, because the move below empties the shared pointer.
    const void* raw = asset.get();
    s.cache.emplace(std::move(key), std::move(asset));
    return raw;
}

// Loaders stay registered, so assets can be loaded again afterwards.
void Assets::clear() { store().cache.clear(); }

}  // namespace bn
