// SPDX-License-Identifier: MIT

// Loaded content (sprites, clips, prefabs, ...), cached by type and content path. Each kind of
// asset registers a loader; AssetRef fields in scenes are filled through it.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace bn {

class GameObject;

// A prefab: a template object tree kept outside the scene.
struct Prefab {
    static constexpr const char* kAssetType = "Prefab";
    GameObject* root = nullptr;
    std::size_t objectCount = 0;  // objects in the tree, root included (what one instance builds)
};

class Assets {
public:
    // Returns the asset or nullptr with `error` set. The loader owns nothing: the cache keeps the
    // shared_ptr alive until clear().
    using Loader = std::function<std::shared_ptr<const void>(const std::string& path, std::string& error)>;
    static void registerLoader(std::string type, Loader loader);
    static const void* load(std::string_view type, std::string_view path, std::string& error);
    template <typename T>
    static const T* load(std::string_view path, std::string& error) {
        return static_cast<const T*>(load(T::kAssetType, path, error));
    }
    template <typename T>
    static const T* load(std::string_view path) {
        std::string e;
        return load<T>(path, e);
    }
    // Forgets every cached asset (the engine reset does this).
    static void clear();
};

}  // namespace bn
