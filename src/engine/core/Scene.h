// SPDX-License-Identifier: MIT

// Scenes: the build list, loading by name or index at the end of the frame, and the JSON scene
// and prefab files.
//
// Scene file (content/scenes/<name>.json):
//   {"format": 1, "include": ["scenes/template.json"], "map": "levels/x.tmj", "objects": [OBJECT...],
//    "overrides": {"Object/Path": {"Class": {"<field>": value}}}}   (fields of objects built above,
//    such as the included template's, set after the file's own)
// OBJECT:
//   {"name": "N", "tag": "T", "layer": 0, "active": true, "position": [x, y, z], "rotation": z,
//    "scale": [x, y, z], "components": [{"class": "C", "enabled": true, "<field>": value, ...}],
//    "children": [OBJECT...]}
//   or a prefab instance: {"prefab": "prefabs/p.json", "name"?, "position"?, ...,
//    "overrides": {"Child/Path": {"Class": {"<field>": value}}}}   ("" is the instance root)
// References are object paths ("Canvas/Pause/Resume"), resolved in the file's own objects first,
// then among persistent objects. Keys other than those above are extensions (e.g. "map") handled
// by registered scene extensions.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace bn {

class Engine;
class GameObject;
class Component;

// What a scene extension (and the loader itself) builds objects through.
class SceneBuildContext {
public:
    explicit SceneBuildContext(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }
    void setFile(std::string f) { file_ = std::move(f); }

    // Builds an OBJECT description (see above) under `parent`; nullptr after reporting an error.
    GameObject* buildObject(const nlohmann::json& desc, GameObject* parent, const std::string& where);
    // A prefab instance, not yet placed in the scene.
    GameObject* instantiatePrefab(const std::string& prefabPath, GameObject* parent, const std::string& where);
    // Field values are set after every object exists, so references can point anywhere in the file.
    void deferFields(Component& c, nlohmann::json fields, std::string where);
    void error(std::string message);  // "file: message"
    bool failed() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    void addRoot(GameObject* g) { roots_.push_back(g); }
    GameObject* resolve(const std::string& path) const;
    // An object built in this load by its path ("Root/Child"); persistent objects are not searched.
    GameObject* findBuilt(std::string_view path) const;
    // Sets fields of `target`'s components: {"Class": {"<field>": value, "enabled": bool}}.
    void overrideFields(GameObject& target, const nlohmann::json& byClass, const std::string& where);

    // Second and third passes: fields, then (by the caller) activation.
    void applyDeferred();
    // Destroys everything built (after an error).
    void discard();

private:
    struct Deferred {
        Component* component;
        nlohmann::json fields;
        std::string where;
    };
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<GameObject*> roots_;
    std::vector<Deferred> deferred_;
};

using SceneExtension = std::function<void(const nlohmann::json& value, SceneBuildContext& ctx)>;

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    struct Entry {
        std::string name;
        std::string path;  // relative to content/
    };
    // Reads content/build.json (or `file`). Returns an error text, empty on success.
    std::string loadBuildList(const std::string& file = {});
    void setBuildList(std::vector<Entry> list) { build_ = std::move(list); }
    const std::vector<Entry>& buildList() const { return build_; }
    int indexOf(std::string_view name) const;  // case-insensitive; -1 when unknown

    // Deferred to the end of the frame. Unknown scene: an error is logged and nothing changes.
    bool loadScene(std::string_view name);
    bool loadScene(int index);
    // Immediately (start-up, tests). Returns false after logging why.
    bool loadSceneNow(int index);
    bool loadSceneNow(std::string_view name);
    // Builds a scene file's objects into the running scene without unloading anything.
    bool loadFileAdditive(const std::string& path, std::vector<GameObject*>* roots = nullptr);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    int sceneCount() const { return static_cast<int>(build_.size()); }
    bool loadPending() const { return pending_ >= 0; }

    void processPending();
    // Called after each successful load with the scene's name (the automation driver, the
    // framework's scene hooks).
    std::function<void(const std::string&)> onSceneLoaded;

    static void registerExtension(std::string key, SceneExtension ext);
    // Parses a scene or prefab file into a context; errors are collected there.
    static void buildFile(const std::string& relPath, SceneBuildContext& ctx, int depth = 0);

private:
    Engine& engine_;
    std::vector<Entry> build_;
    std::string activeName_;
    int activeIndex_ = -1;
    int pending_ = -1;
};

}  // namespace bn
