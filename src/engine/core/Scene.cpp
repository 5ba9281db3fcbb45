// SPDX-License-Identifier: MIT

#include "engine/core/Scene.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Assets.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Serialize.h"

namespace bn {
using nlohmann::json;

namespace {
// Turns scene and prefab JSON into object trees in two phases: objects and components are created
// first while their field values are queued, then applyDeferred sets the fields, so a reference
// can name an object that appears later or in another included file. Errors collect in the build
// context, and a load with any error discards its roots instead of activating them. Nested
// includes and prefabs share one static budget that bounds their size and detects cycles. Scene
// requests are queued by loadScene and carried out by processPending, and the old scene is
// unloaded only after the new one has loaded without error.
std::map<std::string, SceneExtension, std::less<>>& extensions() {
    // Constructed on first use, so a registration made during another file's static initialization
    // still finds a live map.
    static std::map<std::string, SceneExtension, std::less<>> e;
    return e;
}

// The size test comes first because std::equal reads as many characters from b as a has.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char can
               // hold for non-ASCII bytes; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// On failure returns false with the reason in err. The parse message carries no path, so buildFile
// and loadBuildList put the file name in front.
bool readJsonFile(const std::string& rel, json& out, std::string& err) {
    std::string text;
    auto full = Paths::content(rel);
    if (auto read = readFile(full, text); !read) {
        err = "cannot read " + read.error;
        return false;
    }
    if (auto e = parseJson(text, out)) {
        err = "not valid JSON: " + e.text();
        return false;
    }
    return true;
}

const std::string kWithinRange = " of numbers within +-" + numberText(kMaxFieldMagnitude);

// Accepts two or three numbers and writes out only when all of them convert. A missing z becomes
// 0, so [4, 5] gives {4, 5, 0}; scale corrects that afterwards.
bool readVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    float f[3] = {0, 0, 0};
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!jsonToFieldFloat(v[i], f[i])) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

// What one load (a scene with its includes, or a prefab with the prefabs it holds) may build: far
// above any level (a level includes its template once and builds a few thousand objects), far
// below what would exhaust the memory. Files that include each other are refused with the chain.
constexpr int kMaxIncludesPerLoad = 256;
constexpr std::size_t kMaxObjectsPerLoad = 200000;
constexpr std::size_t kMaxPrefabNesting = 32;

struct LoadBudget {
    int open = 0;  // loads in progress (a prefab loads inside a scene load)
    int includes = 0;
    // Counts template objects as well as clones: a prefab of 10 objects first loaded inside a
    // scene costs 10 for the template and 10 for the clone.
    std::size_t objects = 0;
    bool exhaustedReported = false;
    bool cycleReported = false;
    std::vector<std::string> prefabs;  // prefabs being loaded, outermost first
    std::vector<std::string> files;    // scene files being read, outermost first
};
// One unsynchronised instance for the whole program, so loads must not run on two threads at once.
LoadBudget& budget() {
    static LoadBudget b;
    return b;
}
// The outermost load starts a fresh budget; nested ones share it.
struct LoadScope {
    LoadScope() {
        if (budget().open == 0) budget() = LoadBudget{};
        ++budget().open;
    }
    // Runs on early returns and exceptions too, so open gets back to 0 and the next outermost load
    // resets the budget.
    ~LoadScope() { --budget().open; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};

// "a -> b -> a"
std::string chainText(const std::vector<std::string>& chain, const std::string& again) {
    std::string s;
    for (const auto& c : chain) s += c + " -> ";
    return s + again;
}

std::size_t countObjects(const GameObject& g) {
    std::size_t n = 1;
    for (const GameObject* ch : g.children()) n += countObjects(*ch);
    return n;
}

// Takes `n` objects from the load's budget; false (reported once per load) when it is spent.
bool spendObjects(SceneBuildContext& ctx, std::size_t n) {
    LoadBudget& b = budget();
    // A refused request takes nothing: with 199990 spent, a clone of 20 is turned down, yet a
    // single object still fits.
    if (b.objects + n <= kMaxObjectsPerLoad) {
        b.objects += n;
        return true;
    }
    if (!b.exhaustedReported) ctx.error("builds more than " + std::to_string(kMaxObjectsPerLoad) + " objects");
    b.exhaustedReported = true;
    return false;
}

// Prefab files are loaded once and kept as templates outside the scene.
struct PrefabLoader {
    PrefabLoader() {
        Assets::registerLoader(
            "Prefab", [](const std::string& path, std::string& error) -> std::shared_ptr<const void> {
                LoadScope scope;
                auto& chain = budget().prefabs;
                // A nested prefab reaches this loader again through buildObject and
                // instantiatePrefab. If a holds b and b holds a, the chain is [a, b] when a comes
                // back, and the message reads "a -> b -> a".
                if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
                    error = "the prefab contains itself: " + chainText(chain, path);
                    return nullptr;
                }
                if (chain.size() >= kMaxPrefabNesting) {
                    error = "prefabs nest more than " + std::to_string(kMaxPrefabNesting) +
                            " deep: " + chainText(chain, path);
                    return nullptr;
                }
                chain.push_back(path);
                // Takes the path off the chain on each return and on a throw; a leftover entry
                // would make a later use of the same prefab within this load look like a cycle.
                struct Pop {
                    std::vector<std::string>& c;
                    ~Pop() { c.pop_back(); }
                } pop{chain};
                SceneBuildContext ctx(path);
                json doc;
                std::string err;
                if (!readJsonFile(path, doc, err)) {
                    error = err;
                    return nullptr;
                }
                std::string name;
                if (!optionalString(doc, "name", "(prefab)", name)) name = "(prefab)";  // buildObject reports it
                try {
                    // buildObject can return an object and still have recorded errors. The root is
                    // added even then, because discard destroys only what hangs under the roots.
                    if (GameObject* root = ctx.buildObject(doc, nullptr, name)) ctx.addRoot(root);
                    if (!ctx.failed()) ctx.applyDeferred();
                } catch (...) {
                    ctx.discard();  // nothing half-built stays behind; the asset store reports the fault
                    throw;
                }
                // The root can be refused without an error in this context when the exhausted
                // budget was already reported elsewhere. This test turns that into a failure, so
                // front() below is not called on an empty list.
                if (!ctx.failed() && ctx.roots().empty()) ctx.error("the prefab builds no object");
                if (ctx.failed()) {
                    for (auto& e : ctx.errors()) Log::error("{}", e);
                    ctx.discard();
                    // discard leaves the error list alone, so the first message is still there for
                    // the caller; all of them have been logged.
                    error = ctx.errors().front();
                    return nullptr;
                }
                auto p = std::make_shared<Prefab>();
                p->root = ctx.roots().front();
                // Stored so that instantiatePrefab can charge a clone to the budget without
                // walking the template again.
                p->objectCount = countObjects(*p->root);
                return p;
            });
    }
};
// Its constructor registers the loader during static initialization; nothing else needs to refer
// to it.
const PrefabLoader gPrefabLoader;
}  // namespace

// ---------------- build context ----------------

void SceneBuildContext::error(std::string message) { errors_.push_back(file_ + ": " + std::move(message)); }

// The first segment names a root and the rest goes to findChild: "Level/Door/Handle" looks for
// "Door/Handle" under "Level". When roots share a name, the search moves on to the next one if the
// child is missing, and a bare name returns the first match.
GameObject* SceneBuildContext::findBuilt(std::string_view path) const {
    const auto slash = path.find('/');
    for (GameObject* r : roots_) {
        if (r->name() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* g = r->findChild(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

// Objects of this load take precedence over live ones with the same path. That matters because the
// old scene still exists while its successor is being built. An empty path means no object.
GameObject* SceneBuildContext::resolve(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (GameObject* g = findBuilt(path)) return g;
    // A single root (a prefab) also resolves paths relative to itself.
    if (roots_.size() == 1)
        if (GameObject* g = roots_[0]->findChild(path)) return g;
    return Engine::get().findByPath(path);
}

GameObject* SceneBuildContext::instantiatePrefab(const std::string& prefabPath, GameObject* parent,
                                                 const std::string& where) {
    std::string err;
    const Prefab* pf = Assets::load<Prefab>(prefabPath, err);
    if (!pf) {
        error(where + ": prefab \"" + printable(prefabPath) + "\": " + err);
        return nullptr;
    }
    // Charges the whole clone before it is made, so a refusal leaves no objects to clean up.
    if (!spendObjects(*this, pf->objectCount)) return nullptr;
    GameObject* g = Engine::get().cloneInactive(*pf->root);
    if (parent) g->setParentInternal(parent);
    return g;
}

// Most mistakes are recorded and building goes on, so one load can report many of them. Null is
// returned only while no object exists yet. A result without a parent belongs to no root list
// until the caller passes it to addRoot.
GameObject* SceneBuildContext::buildObject(const json& desc, GameObject* parent, const std::string& where) {
    if (!desc.is_object()) {
        error(where + ": an object must be a JSON object");
        return nullptr;
    }
    static const char* known[] = {"name",  "tag",        "layer",    "active", "position",  "rotation",
                                  "scale", "components", "children", "prefab", "overrides", "format"};
    for (auto& item : desc.items()) {
        const std::string& k = item.key();  // a named reference: clang 14 cannot capture structured bindings
        if (std::none_of(std::begin(known), std::end(known), [&](const char* n) { return k == n; }))
            error(where + ": unknown key \"" + k + "\"");
    }

    std::string name;
    if (!optionalString(desc, "name", "GameObject", name)) {
        error(where + ": \"name\" must be a string");
        return nullptr;
    }
    GameObject* g = nullptr;
    if (desc.contains("prefab")) {
        if (!desc["prefab"].is_string()) {
            error(where + ": \"prefab\" must be a path");
            return nullptr;
        }
        g = instantiatePrefab(desc["prefab"].get<std::string>(), parent, where);
        if (!g) return nullptr;
        // Without this test, an instance that gives no name would lose its template's name to the
        // default "GameObject".
        if (desc.contains("name")) g->setName(name);
    } else {
        if (!spendObjects(*this, 1)) return nullptr;
        g = Engine::get().createObject(name, parent, false);
    }
    const std::string here = desc.contains("name") ? name : g->name();
    // Used in error messages: a child "Door" built under "Level" reports as "Level/Door", while a
    // root reports under its own name.
    std::string path = parent ? where + "/" + here : here;
    if (desc.contains("tag")) {
        if (desc["tag"].is_string()) g->setTag(desc["tag"].get<std::string>());
        else error(path + ": \"tag\" must be a string");
    }
    if (desc.contains("layer")) {
        std::int32_t layer = -1;
        if (jsonToInt32(desc["layer"], layer) && layer >= 0 && layer < 32) g->setLayer(layer);
        else error(path + ": \"layer\" must be an integer in 0..31");
    }
    if (desc.contains("active")) {
        // Sets only the flag; activation waits for activateNew, after the whole load has
        // succeeded.
        if (desc["active"].is_boolean()) g->activeSelf_ = desc["active"].get<bool>();
        else error(path + ": \"active\" must be true or false");
    }
    Transform* t = g->transform();
    if (desc.contains("position")) {
        Vec3 p;
        if (readVec3(desc["position"], p)) t->setLocalPosition(p);
        else error(path + ": \"position\" must be [x, y] or [x, y, z]" + kWithinRange);
    }
    if (desc.contains("rotation")) {
        Vec3 r;
        float z = 0;
        // A plain number turns about z, so 45 becomes {0, 0, 45}. Otherwise an array of angles is
        // tried, where two elements leave z at 0.
        if (jsonToFieldFloat(desc["rotation"], z)) t->setLocalEulerAngles({0, 0, z});
        else if (readVec3(desc["rotation"], r)) t->setLocalEulerAngles(r);
        else error(path + ": \"rotation\" must be degrees or [x, y, z]" + kWithinRange);
    }
    if (desc.contains("scale")) {
        Vec3 s;
        if (readVec3(desc["scale"], s)) {
            // readVec3 fills a missing z with 0, which would flatten the object; [2, 3] has to
            // become {2, 3, 1}.
            if (desc["scale"].size() == 2) s.z = 1;
            t->setLocalScale(s);
        } else {
            error(path + ": \"scale\" must be [x, y] or [x, y, z]" + kWithinRange);
        }
    }
    // On a prefab instance these entries are attached in addition to the cloned components.
    // Changing a component the prefab already has takes "overrides".
    if (desc.contains("components")) {
        if (!desc["components"].is_array()) error(path + ": \"components\" must be an array");
        else
            for (auto& cd : desc["components"]) {
                if (!cd.is_object() || !cd.contains("class") || !cd["class"].is_string()) {
                    error(path + ": each component needs a \"class\"");
                    continue;
                }
                std::string cls = cd["class"].get<std::string>();
                const ClassInfo* ci = Registry::instance().find(cls);
                // A class can be registered without a create function; it is then reported like an
                // unknown one, since there is nothing to attach.
                if (!ci || !ci->create) {
                    error(path + ": unknown component class \"" + cls + "\"");
                    continue;
                }
                Component* c = nullptr;
                // The object already has its transform, so this entry configures that one instead
                // of attaching a second.
                if (cls == "Transform") c = g->transform();
                else c = g->attach(ci->create());
                json fields = json::object();
                for (auto& [k, v] : cd.items()) {
                    if (k == "class") continue;
                    // "enabled" is special only for behaviours, where it is set at once. On other
                    // components it is queued like an ordinary field, and applyDeferred reports it
                    // if the class has no such field.
                    if (k == "enabled" && c->isBehaviour()) {
                        if (v.is_boolean()) static_cast<Behaviour*>(c)->enabled_ = v.get<bool>();
                        else error(path + ": " + cls + ".enabled must be true or false");
                        continue;
                    }
                    fields[k] = v;
                }
                if (!fields.empty()) deferFields(*c, std::move(fields), path + ": " + cls);
            }
    }
    // Handled after "components" and before "children": an override can reach a component added
    // just above and the prefab's own children, but not a child listed in this same description.
    if (desc.contains("overrides")) {
        if (!desc["overrides"].is_object()) error(path + ": \"overrides\" must be an object");
        else
            for (auto& [sub, byClass] : desc["overrides"].items()) {
                // An empty key addresses the object itself; other keys are child paths below it.
                GameObject* target = sub.empty() ? g : g->findChild(sub);
                if (!target) error(path + ": override for missing child \"" + sub + "\"");
                else overrideFields(*target, byClass, path + (sub.empty() ? "" : "/" + sub));
            }
    }
    // The results can be ignored: each child hangs under g, and a failed one has left its error in
    // the context.
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) error(path + ": \"children\" must be an array");
        else
            for (auto& ch : desc["children"]) buildObject(ch, g, path);
    }
    return g;
}

void SceneBuildContext::overrideFields(GameObject& target, const json& byClass, const std::string& where) {
    if (!byClass.is_object()) {
        error(where + ": overrides must map class names to fields");
        return;
    }
    for (auto& [cls, fields] : byClass.items()) {
        const ClassInfo* ci = Registry::instance().find(cls);
        // Null both for an unregistered class and for one the target does not carry, so one
        // message covers the two.
        Component* c = ci ? target.getComponent(*ci) : nullptr;
        if (!c) {
            error(target.path() + ": override for missing component \"" + cls + "\"");
            continue;
        }
        // A copy, because the input is const and "enabled" has to be removed once it is applied.
        // Non-object values pass through unchanged and are rejected in applyDeferred.
        json f = fields;
        if (f.is_object() && f.contains("enabled") && c->isBehaviour() && f["enabled"].is_boolean()) {
            static_cast<Behaviour*>(c)->enabled_ = f["enabled"].get<bool>();
            f.erase("enabled");
        }
        deferFields(*c, std::move(f), where + ": " + cls);
    }
}

// Keeps a pointer to the component, which must stay alive until applyDeferred or discard. The file
// name is stored now because file_ changes as includes are entered and left.
void SceneBuildContext::deferFields(Component& c, json fields, std::string where) {
    deferred_.push_back({&c, std::move(fields), file_ + ": " + std::move(where)});
}

// Applies entries in the order they were queued, so the last value for a field wins: component
// entries first, then the object's overrides, and a scene's overrides after those of the files it
// includes. Call it once the roots are complete, or references to later objects will not resolve.
void SceneBuildContext::applyDeferred() {
    PathResolver resolver = [this](const std::string& p) { return resolve(p); };
    for (auto& d : deferred_) {
        const ClassInfo* ci = d.component->classInfo();
        if (!d.fields.is_object()) {
            // Goes straight to errors_, since d.where already starts with the file the entry came
            // from and error() would add the current one.
            errors_.push_back(d.where + ": fields must be an object");
            continue;
        }
        for (auto& [name, value] : d.fields.items()) {
            const FieldInfo* f = ci->findField(name);
            if (!f) {
                errors_.push_back(d.where + ": unknown field \"" + name + "\"");
                continue;
            }
            auto err = setField(*d.component, *f, value, resolver);
            if (!err.empty()) errors_.push_back(d.where + "." + name + ": " + err);
        }
    }
    deferred_.clear();
}

void SceneBuildContext::discard() {
    for (GameObject* r : roots_) Engine::get().destroyImmediate(r);
    roots_.clear();
    // These entries point at components of the roots just destroyed, so they must not outlive
    // them.
    deferred_.clear();
}

// ---------------- scene manager ----------------

void SceneManager::registerExtension(std::string key, SceneExtension ext) {
    // Registering a key again replaces the earlier handler.
    extensions()[std::move(key)] = std::move(ext);
}

// Returns an empty string on success and a message otherwise. An empty argument selects
// build.json.
std::string SceneManager::loadBuildList(const std::string& file) {
    std::string rel = file.empty() ? "build.json" : file;
    json doc;
    std::string err;
    if (!readJsonFile(rel, doc, err)) return rel + ": " + err;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return rel + ": needs a \"scenes\" array";
    std::vector<Entry> list;
    for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
        auto& s = doc["scenes"][i];
        // A bare "arena" becomes the name "arena" with the path "scenes/arena.json"; the object
        // form may give another path.
        if (s.is_string()) list.push_back({s.get<std::string>(), "scenes/" + s.get<std::string>() + ".json"});
        else if (std::string path; s.is_object() && s.contains("name") && s["name"].is_string() &&
                                   optionalString(s, "path", "scenes/" + s["name"].get<std::string>() + ".json", path))
            list.push_back({s["name"].get<std::string>(), path});
        else return rel + ": scenes[" + std::to_string(i) + "] must be a name or {\"name\", \"path\"}";
    }
    // Replaced only after the whole file has passed, so a bad list leaves the previous one in use.
    build_ = std::move(list);
    return {};
}

// Ignores case and returns the first match, so a later entry with the same name can be reached
// only by index; -1 means none.
int SceneManager::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (iequals(build_[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Only queues the switch. A second valid request before processPending replaces the first, while a
// rejected one leaves the queued scene in place.
bool SceneManager::loadScene(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        Log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return false;
    }
    pending_ = i;
    return true;
}

bool SceneManager::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        Log::error("Scene index {} is out of range (the build list has {} scenes)", index, sceneCount());
        return false;
    }
    pending_ = index;
    return true;
}

void SceneManager::processPending() {
    if (pending_ < 0) return;
    int i = pending_;
    // Cleared before loading, so a loadScene call made during the load, from onSceneLoaded for
    // example, stays queued for the next pass.
    pending_ = -1;
    loadSceneNow(i);
}

// Switches before it returns, without going through the queue; a request already queued remains
// pending.
bool SceneManager::loadSceneNow(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        Log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return false;
    }
    return loadSceneNow(i);
}

// Adds one file and, recursively, its includes to the shared context. Fields stay queued, so the
// caller must run applyDeferred after the outermost call, and only if nothing failed.
void SceneManager::buildFile(const std::string& relPath, SceneBuildContext& ctx, int depth) {
    LoadScope scope;
    // A file at depth 8 is still read; anything it includes is refused.
    if (depth > 8) {
        ctx.error("includes nest too deeply");
        return;
    }
    auto& files = budget().files;
    files.push_back(relPath);
    // Each return has to take the file off the list, or a later include of it beside this one
    // would pass for a cycle.
    struct Pop {
        std::vector<std::string>& f;
        ~Pop() { f.pop_back(); }
    } pop{files};
    json doc;
    std::string err;
    if (!readJsonFile(relPath, doc, err)) {
        ctx.error(err);
        return;
    }
    if (!doc.is_object()) {
        ctx.error("a scene must be a JSON object");
        return;
    }
    // A missing format is accepted. A wrong one fails the load, but reading continues so that
    // other mistakes are reported too.
    if (doc.contains("format") && doc["format"] != 1) ctx.error("unsupported format " + doc["format"].dump());
    // Includes come first, so their roots are already in the context when this file's overrides
    // look for them.
    if (doc.contains("include")) {
        if (!doc["include"].is_array()) ctx.error("\"include\" must be an array of paths");
        else
            for (auto& inc : doc["include"]) {
                if (!inc.is_string()) {
                    ctx.error("\"include\" entries must be paths");
                    continue;
                }
                LoadBudget& b = budget();
                const std::string& incPath = inc.get_ref<const std::string&>();
                // Only files still being read count as a cycle; including the same file twice side
                // by side is allowed.
                if (std::find(b.files.begin(), b.files.end(), incPath) != b.files.end()) {
                    if (!b.cycleReported) ctx.error("includes itself: " + chainText(b.files, printable(incPath)));
                    b.cycleReported = true;
                    continue;
                }
                if (++b.includes > kMaxIncludesPerLoad) {
                    // The count keeps rising, so the message appears once, at include 257; later
                    // ones are skipped silently.
                    if (b.includes == kMaxIncludesPerLoad + 1)
                        ctx.error("makes more than " + std::to_string(kMaxIncludesPerLoad) + " includes");
                    continue;
                }
                // Included objects join this scene; their references resolve with the whole scene.
                std::string outer = ctx.file();
                ctx.setFile(inc.get<std::string>());
                buildFile(inc.get<std::string>(), ctx, depth + 1);
                // Errors and deferred fields from the rest of this file must carry its own name
                // again.
                ctx.setFile(outer);
            }
    }
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) ctx.error("\"objects\" must be an array");
        else
            for (std::size_t i = 0; i < doc["objects"].size(); ++i) {
                const json& o = doc["objects"][i];
                std::string n;  // an object without a usable name is told by its place (buildObject reports it)
                if (!o.is_object() || !optionalString(o, "name", "GameObject", n))
                    n = "objects[" + std::to_string(i) + "]";
                if (GameObject* g = ctx.buildObject(o, nullptr, n)) ctx.addRoot(g);
            }
    }
    // A scene's own values for objects it includes (a level's settings on the shared template).
    if (doc.contains("overrides")) {
        if (!doc["overrides"].is_object()) ctx.error("\"overrides\" must be an object");
        else
            for (auto& [at, byClass] : doc["overrides"].items()) {
                // Uses findBuilt rather than resolve, so a key cannot fall back to a live object
                // of the scene still running.
                GameObject* target = ctx.findBuilt(at);
                if (!target) ctx.error("override for \"" + at + "\", which is not an object of this scene");
                else ctx.overrideFields(*target, byClass, at);
            }
    }
    // Handlers run after this file's objects exist but before applyDeferred, so they must not rely
    // on field values that are still queued. A key without a handler is an error, which makes a
    // misspelt section fail the load.
    for (auto& [k, v] : doc.items()) {
        if (k == "format" || k == "include" || k == "objects" || k == "name" || k == "overrides") continue;
        auto it = extensions().find(k);
        if (it == extensions().end()) ctx.error("unknown key \"" + k + "\"");
        else it->second(v, ctx);
    }
}

// Adds a file's objects to what is already running, by path and without the build list; the active
// scene's name and index stay as they are. The roots output is written only on success, after
// activation.
bool SceneManager::loadFileAdditive(const std::string& path, std::vector<GameObject*>* roots) {
    SceneBuildContext ctx(path);
    buildFile(path, ctx);
    if (!ctx.failed()) ctx.applyDeferred();
    if (ctx.failed()) {
        for (auto& e : ctx.errors()) Log::error("{}", e);
        ctx.discard();
        return false;
    }
    engine_.activateNew(ctx.roots());
    if (roots) *roots = ctx.roots();
    return true;
}

bool SceneManager::loadSceneNow(int index) {
    // Tested here as well because loadBuildList may have replaced the list since the index was
    // queued.
    if (index < 0 || index >= sceneCount()) {
        Log::error("Scene index {} is out of range (the build list has {} scenes)", index, sceneCount());
        return false;
    }
    const Entry& e = build_[static_cast<std::size_t>(index)];
    // Build the new scene beside the old one; only a scene that loads cleanly replaces it.
    SceneBuildContext ctx(e.path);
    buildFile(e.path, ctx);
    if (!ctx.failed()) ctx.applyDeferred();
    if (ctx.failed()) {
        for (auto& err : ctx.errors()) Log::error("{}", err);
        Log::error("Scene '{}' not loaded; staying in '{}'", e.name, activeName_);
        ctx.discard();
        return false;
    }
    // The old objects go before the new ones are activated, so the two scenes are not active
    // together. Name and index are updated in between, so code run by the activation already sees
    // the new scene.
    engine_.unloadSceneObjects();
    // e refers into build_, which loadBuildList can replace; from here on the copied name is used
    // instead.
    activeName_ = e.name;
    activeIndex_ = index;
    engine_.activateNew(ctx.roots());
    if (onSceneLoaded) onSceneLoaded(activeName_);
    return true;
}

}  // namespace bn
