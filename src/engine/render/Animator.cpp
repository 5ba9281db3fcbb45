// SPDX-License-Identifier: MIT

#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace bn {

using nlohmann::json;

// Plays sprite frames and property tracks through a state machine read from JSON. Parsing resolves
// state and parameter names to indices, and the finished controller is const data from Assets,
// while each animator keeps its own parameter values, current state and time. A step tries
// transitions, advances the time, fires the events it passed, writes the pose and tries
// transitions again. Event receivers run inside the step and may switch state, swap the controller
// or disable the animator, so those are checked again after events have fired.
BN_REGISTER(Animator) {
    c.field("controller", &Animator::controller);
    c.field("speed", &Animator::speed);
    c.field("useUnscaledTime", &Animator::useUnscaledTime);
    c.method("SetTrigger", &Animator::SetTrigger);
    c.method("Play", &Animator::Play);
}

BN_REGISTER(AnimationEventRelay) {
    c.field("target", &AnimationEventRelay::target);
    c.field("requireReceiver", &AnimationEventRelay::requireReceiver);
}

// ---------------- controller ----------------

float AnimatorController::Track::sample(float t) const {
    // Linear between keys, held flat before the first and after the last. Keys (0, 0) and (2, 10)
    // give 2.5 at t = 0.5, since f = 0.25. The search takes the first key at or after t, so the
    // keys must be sorted by time, which parse sees to.
    if (keys.empty()) return 0;
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            float f = span > 0 ? (t - keys[i - 1].x) / span : 1;
            return math::lerp(keys[i - 1].y, keys[i].y, f);
        }
    return keys.back().y;
}

// Returns the first match or -1. Parsing relies on the -1 to reject names that lead nowhere.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::paramIndex(std::string_view name) const {
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// The JSON type picks the argument type: 2 becomes an int, 2.0 a float, [1, 2] a Vec2, and null an
// empty argument. Integers are tested before numbers in general, because is_number is true for
// them too. Booleans, objects and other arrays return false and leave out as it was.
bool jsonArg(const json& v, Arg& out) {
    if (v.is_null()) out = std::monostate{};
    else if (v.is_number_integer()) out = v.get<int>();
    else if (v.is_number()) out = v.get<float>();
    else if (v.is_string()) out = v.get<std::string>();
    else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        out = Vec2{v[0].get<float>(), v[1].get<float>()};
    else if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
        out = Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    else return false;
    return true;
}

}  // namespace

// Returns null with error set at the first problem, so a caller gets either a complete controller
// or none. The order matters: parameters come first, then all state names, then the state bodies,
// because conditions and transitions are turned into indices while they are read.
std::shared_ptr<AnimatorController> AnimatorController::parse(const std::string& text, const std::string& path,
                                                              std::string& error) {
    json doc;
    auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return std::shared_ptr<AnimatorController>();
    };
    if (auto e = parseJson(text, doc)) return fail("not valid JSON: " + e.text());
    if (!doc.is_object()) return fail("not a JSON object");
    auto c = std::make_shared<AnimatorController>();
    c->path = path;
    if (doc.contains("parameters")) {
        if (!doc["parameters"].is_object()) return fail("\"parameters\" must be an object");
        for (auto& [name, p] : doc["parameters"].items()) {
            Param pr;
            pr.name = name;
            std::string type;
            // A parameter is either a bare type name, as in "hp": "int", or an object with "type"
            // and an optional "default".
            if (p.is_string()) type = p.get<std::string>();
            else if (!optionalString(p, "type", "float", type)) type.clear();  // reported as an unknown type
            if (type == "float") pr.type = AnimatorParamType::Float;
            else if (type == "int") pr.type = AnimatorParamType::Int;
            else if (type == "bool") pr.type = AnimatorParamType::Bool;
            else if (type == "trigger") pr.type = AnimatorParamType::Trigger;
            else return fail("parameter \"" + name + "\" has an unknown type (float, int, bool or trigger)");
            if (p.is_object() && p.contains("default")) {
                auto& d = p["default"];
                // Parameters of all four types are held as floats, so true is stored as 1 and
                // false as 0.
                if (d.is_boolean()) pr.defaultValue = d.get<bool>() ? 1.f : 0.f;
                else if (!jsonToFloat(d, pr.defaultValue)) return fail("parameter \"" + name + "\" has a bad default");
            }
            c->params.push_back(pr);
        }
    }
    if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty())
        return fail("\"states\" must name at least one state");
    // Names first, so transitions can point forward.
    for (auto& [name, s] : doc["states"].items()) {
        State st;
        st.name = name;
        c->states.push_back(std::move(st));
    }
    auto parseTransitions = [&](const json& list, std::vector<Transition>& out, const std::string& where) -> bool {
        if (!list.is_array()) {
            error = path + ": " + where + " transitions must be an array";
            return false;
        }
        for (auto& t : list) {
            Transition tr;
            // The index is stored in tr.to by the last part of the test. The checks before it must
            // stay first, since the name can only be read from a string.
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string() ||
                (tr.to = c->stateIndex(t["to"].get<std::string>())) < 0) {
                error = path + ": " + where + ": a transition goes \"to\" an existing state (" + t.dump() + ")";
                return false;
            }
            if (t.contains("exitTime")) {
                if (!t["exitTime"].is_number()) {
                    error = path + ": " + where + ": \"exitTime\" must be a number";
                    return false;
                }
                tr.hasExitTime = true;
                tr.exitTime = t["exitTime"].get<float>();
            }
            if (!optionalBool(t, "canTransitionToSelf", false, tr.canTransitionToSelf)) {
                error = path + ": " + where + ": \"canTransitionToSelf\" must be true or false";
                return false;
            }
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) {
                    error = path + ": " + where + ": \"conditions\" must be an array";
                    return false;
                }
                for (auto& cd : t["conditions"]) {
                    Condition cond;
                    if (!cd.is_object() || !cd.contains("param") || !cd["param"].is_string() ||
                        (cond.param = c->paramIndex(cd["param"].get<std::string>())) < 0) {
                        error = path + ": " + where + ": a condition names an unknown parameter (" + cd.dump() + ")";
                        return false;
                    }
                    std::string op;
                    if (!optionalString(cd, "op", "if", op)) op = cd["op"].dump();  // reported as unknown
                    static const std::pair<const char*, Op> ops[] = {
                        {"if", Op::If},     {"ifNot", Op::IfNot},   {"greater", Op::Greater},
                        {"less", Op::Less}, {"equals", Op::Equals}, {"notEqual", Op::NotEqual}};
                    auto it = std::find_if(std::begin(ops), std::end(ops), [&](auto& p) { return op == p.first; });
                    if (it == std::end(ops)) {
                        error = path + ": " + where + ": unknown condition op \"" + op + "\"";
                        return false;
                    }
                    cond.op = it->second;
                    if (cd.contains("value")) {
                        if (cd["value"].is_boolean()) cond.value = cd["value"].get<bool>() ? 1.f : 0.f;
                        else if (!jsonToFloat(cd["value"], cond.value)) {
                            error = path + ": " + where + ": a condition \"value\" must be a number or true/false";
                            return false;
                        }
                    }
                    tr.conditions.push_back(cond);
                }
            }
            // A transition with neither conditions nor an exit time would hold on the first try
            // and leave the state before it had played.
            if (tr.conditions.empty() && !tr.hasExitTime) tr.hasExitTime = true;  // plays out, then moves on
            out.push_back(std::move(tr));
        }
        return true;
    };
    // This second pass over "states" must visit them in the same order as the name pass, as si
    // alone pairs a body with its entry. The order is that of the sorted keys in the JSON object,
    // not the order in the text.
    std::size_t si = 0;
    for (auto& [name, s] : doc["states"].items()) {
        State& st = c->states[si++];
        if (!s.is_object()) return fail("state \"" + name + "\" must be an object");
        std::string err;
        if (s.contains("clip")) {
            if (!s["clip"].is_string()) return fail("state \"" + name + "\": \"clip\" must be \"<sheet>/<clip>\"");
            // A clip supplies frames, fps and loop first, so the state's own keys read further
            // down can override them one by one.
            const SpriteClip* clip = Assets::load<SpriteClip>(s["clip"].get<std::string>(), err);
            if (!clip) return fail("state \"" + name + "\": " + err);
            st.frames = clip->frames;
            st.fps = clip->fps;
            st.loop = clip->loop;
        }
        if (s.contains("frames")) {
            if (!s["frames"].is_array()) return fail("state \"" + name + "\": \"frames\" must be an array");
            // Listed frames replace those of the clip; they are not appended.
            st.frames.clear();
            for (auto& f : s["frames"]) {
                const Sprite* sp = f.is_string() ? Assets::load<Sprite>(f.get<std::string>(), err) : nullptr;
                if (!sp) return fail("state \"" + name + "\": " + (err.empty() ? "frames are sprite references" : err));
                st.frames.push_back(sp);
            }
        }
        // fps is a divisor for the length and for event frames below, so zero and negative values
        // are refused before either is worked out.
        if (!optionalFloat(s, "fps", st.fps, st.fps) || st.fps <= 0)
            return fail("state \"" + name + "\": \"fps\" must be a positive number");
        if (!optionalBool(s, "loop", st.loop, st.loop))
            return fail("state \"" + name + "\": \"loop\" must be true or false");
        if (!optionalFloat(s, "speed", 1.f, st.speed))
            return fail("state \"" + name + "\": \"speed\" must be a number");
        if (s.contains("tracks")) {
            static const std::pair<const char*, Prop> props[] = {
                {"alpha", Prop::Alpha},   {"posX", Prop::PosX},     {"posY", Prop::PosY},
                {"scaleX", Prop::ScaleX}, {"scaleY", Prop::ScaleY}, {"rotation", Prop::Rotation},
                {"colorR", Prop::ColorR}, {"colorG", Prop::ColorG}, {"colorB", Prop::ColorB}};
            for (auto& t : s["tracks"]) {
                Track tr;
                std::string prop;
                if (!optionalString(t, "property", "", prop)) prop = t["property"].dump();  // reported as unknown
                auto it = std::find_if(std::begin(props), std::end(props), [&](auto& p) { return prop == p.first; });
                if (it == std::end(props))
                    return fail("state \"" + name + "\": unknown track property \"" + prop + "\"");
                tr.property = it->second;
                if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                    return fail("state \"" + name + "\": a track needs \"keys\": [[seconds, value], ...]");
                for (auto& k : t["keys"]) {
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                        return fail("state \"" + name + "\": track keys are [seconds, value]");
                    tr.keys.push_back({k[0].get<float>(), k[1].get<float>()});
                }
                // sample walks the keys in time order, and the length below takes the last key as
                // the latest one.
                std::sort(tr.keys.begin(), tr.keys.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
                st.tracks.push_back(std::move(tr));
            }
        }
        // The length is the longer of the frames and the latest track key, unless "length"
        // replaces it. Six frames at 12 fps last 0.5 s; with a track ending at 0.8 s the state
        // lasts 0.8 s.
        st.length = st.frames.empty() ? 0.f : static_cast<float>(st.frames.size()) / st.fps;
        for (auto& tr : st.tracks) st.length = std::max(st.length, tr.keys.back().x);
        if (s.contains("length")) {
            if (!s["length"].is_number() || s["length"].get<float>() < 0)
                return fail("state \"" + name + "\": bad \"length\"");
            st.length = s["length"].get<float>();
        }
        // JSON numbers are doubles, so a value like 1e300 passes is_number but has no finite
        // float. This test comes after fps, speed, length and keys have taken their final values,
        // and covers them together.
        bool finite = std::isfinite(st.fps) && std::isfinite(st.speed) && std::isfinite(st.length);
        for (auto& tr : st.tracks)
            for (auto& k : tr.keys) finite = finite && std::isfinite(k.x) && std::isfinite(k.y);
        if (!finite) return fail("state \"" + name + "\": numbers must be finite and within the float range");
        if (s.contains("events")) {
            for (auto& e : s["events"]) {
                Event ev;
                if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
                    return fail("state \"" + name + "\": an event needs a \"function\"");
                ev.function = e["function"].get<std::string>();
                // A frame number wins over a time and means the moment that frame starts: frame 3
                // at 12 fps is 0.25 s. It uses the state's final fps, including an override of the
                // clip's.
                if (e.contains("frame") && e["frame"].is_number_integer())
                    ev.time = static_cast<float>(e["frame"].get<int>()) / st.fps;
                else if (e.contains("time") && e["time"].is_number()) ev.time = e["time"].get<float>();
                else return fail("state \"" + name + "\": an event needs a \"frame\" or a \"time\"");
                if (e.contains("arg") && !jsonArg(e["arg"], ev.arg))
                    return fail("state \"" + name + "\": bad event \"arg\"");
                st.events.push_back(std::move(ev));
            }
            // Events fire in list order, and the stable sort keeps those with equal times in the
            // order they were written.
            std::stable_sort(st.events.begin(), st.events.end(),
                             [](const Event& a, const Event& b) { return a.time < b.time; });
        }
        // parseTransitions has already filled in error, so null is returned directly; going
        // through fail would overwrite the message.
        if (s.contains("transitions") && !parseTransitions(s["transitions"], st.transitions, "state \"" + name + "\""))
            return nullptr;
    }
    if (doc.contains("anyState") && !parseTransitions(doc["anyState"], c->anyState, "anyState")) return nullptr;
    if (doc.contains("defaultState")) {
        c->defaultState = doc["defaultState"].is_string() ? c->stateIndex(doc["defaultState"].get<std::string>()) : -1;
        if (c->defaultState < 0) return fail("\"defaultState\" names no state");
    }
    return c;
}

namespace {
// A short name such as "shuriken" becomes "animators/shuriken.json", while anything ending in
// ".json" is used as it stands.
std::string controllerPath(std::string_view p) {
    std::string s(p);
    if (s.ends_with(".json")) return s;
    return "animators/" + s + ".json";
}

// Initialising this constant is what registers the loader, before any code asks for a controller;
// its value carries no meaning.
[[maybe_unused]] const bool kControllerLoader = [] {
    Assets::registerLoader("AnimatorController",
                           [](const std::string& p, std::string& e) -> std::shared_ptr<const void> {
                               std::string path = controllerPath(p);
                               std::string text;
                               if (auto read = readFile(Paths::content(path), text); !read) {
                                   e = "cannot open animator controller " + path + " (" + read.error + ")";
                                   return nullptr;
                               }
                               // Parsing loads sprites and clips through Assets, so their loaders
                               // have to be registered first.
                               registerSpriteLoaders();
                               return AnimatorController::parse(text, path, e);
                           });
    return true;
}();
}  // namespace

// The name is expanded before the lookup, so a short name and its full path ask Assets for the
// same entry. A failure is logged and gives null.
const AnimatorController* AnimatorController::load(std::string_view nameOrPath) {
    std::string err;
    const auto* c = Assets::load<AnimatorController>(controllerPath(nameOrPath), err);
    if (!c) Log::error("{}", err);
    return c;
}

// ---------------- animator ----------------

void Animator::setController(const AnimatorController* c) {
    // The path is rewritten only for another controller: re-enabling keeps the one it has, and the
    // path that named it (a short scene path like "shuriken" still names it), so steady frames stay
    // off the heap. Assigned in place, no temporary.
    if (!c) controller.path.clear();
    else if (c != controller.asset) controller.path = c->path;
    controller.asset = c;
    ctrl_ = c;
    // The values must match the new controller before a state is entered, because entry can fire
    // events whose receivers read or set parameters.
    resetParams();
    if (ctrl_ && !ctrl_->states.empty()) enterState(ctrl_->defaultState, 0);
    else state_ = -1;
}

// values_ runs parallel to the controller's params: an index from paramIndex is valid in both.
// Without a controller it is left empty.
void Animator::resetParams() {
    values_.clear();
    if (!ctrl_) return;
    for (auto& p : ctrl_->params) values_.push_back(p.defaultValue);
}

void Animator::onEnable() {
    auto& rs = RenderSystem::get();
    rs.addAnimator(this);
    registered_ = true;
    // Enabling restarts the machine in its default state with default parameters.
    setController(controller.get());
}

void Animator::onDisable() {
    if (auto* rs = RenderSystem::find()) rs->removeAnimator(this);
    registered_ = false;
}

namespace {
// Warns only when a controller is present but lacks the name. With no controller the setters do
// nothing and stay silent.
int paramOrWarn(const AnimatorController* c, std::string_view name, const GameObject* g) {
    int i = c ? c->paramIndex(name) : -1;
    if (i < 0 && c) Log::warn("Animator on {}: no parameter \"{}\" in {}", g ? g->path() : "?", name, c->path);
    return i;
}
}  // namespace

// The trigger is held as 1 until a transition that tests it is taken, which puts it back to 0.
// Setting it twice before then counts once.
void Animator::setTrigger(std::string_view name) {
    if (int i = paramOrWarn(ctrl_, name, gameObject()); i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = paramOrWarn(ctrl_, name, gameObject()); i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}
void Animator::setBool(std::string_view name, bool v) {
    if (int i = paramOrWarn(ctrl_, name, gameObject()); i >= 0) values_[static_cast<std::size_t>(i)] = v ? 1.f : 0.f;
}
void Animator::setFloat(std::string_view name, float v) {
    if (int i = paramOrWarn(ctrl_, name, gameObject()); i >= 0) values_[static_cast<std::size_t>(i)] = v;
}
void Animator::setInteger(std::string_view name, int v) {
    if (int i = paramOrWarn(ctrl_, name, gameObject()); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(v);
}
// Unlike the setters, the getters give no warning: an unknown name or a missing controller reads
// as false or 0.
bool Animator::getBool(std::string_view name) const {
    int i = ctrl_ ? ctrl_->paramIndex(name) : -1;
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}
float Animator::getFloat(std::string_view name) const {
    int i = ctrl_ ? ctrl_->paramIndex(name) : -1;
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.f;
}
// Rounds to the nearest integer instead of cutting off, so a stored 2.9999 reads as 3.
int Animator::getInteger(std::string_view name) const { return static_cast<int>(std::lround(getFloat(name))); }
bool Animator::hasParameter(std::string_view name) const { return ctrl_ && ctrl_->paramIndex(name) >= 0; }

// Jumps at once, without looking at transitions or conditions, and restarts the state if it is
// already playing. A normalizedTime of 0.5 in a 0.8 s state starts at 0.4 s. An unknown state
// leaves the current one running and returns false.
bool Animator::play(std::string_view state, float normalizedTime) {
    int s = ctrl_ ? ctrl_->stateIndex(state) : -1;
    if (s < 0) {
        Log::warn("Animator on {}: no state \"{}\"", gameObject() ? gameObject()->path() : "?", state);
        return false;
    }
    const auto& st = ctrl_->states[static_cast<std::size_t>(s)];
    enterState(s, normalizedTime * st.length);
    return true;
}

// The result is a reference, so the empty case needs a string that outlives the call.
const std::string& Animator::currentStateName() const {
    static const std::string none;
    return ctrl_ && state_ >= 0 ? ctrl_->states[static_cast<std::size_t>(state_)].name : none;
}

// The value is not wrapped or capped: 2.5 s into a looping 1 s state gives 2.5, which lets an exit
// time of 2 wait for two loops. A state of zero length counts as finished and returns 1.
float Animator::normalizedTime() const {
    if (!ctrl_ || state_ < 0) return 0;
    float len = ctrl_->states[static_cast<std::size_t>(state_)].length;
    return len > 0 ? stateTime_ / len : 1.f;
}

void Animator::enterState(int s, float time) {
    state_ = s;
    stateTime_ = time;
    // No frame has this index, so applyPose sets the sprite even when the new state starts at the
    // same frame number as the old one.
    frame_ = -1;
    applyPose();
    // Events at the very start of a state fire on entry.
    const auto& st = ctrl_->states[static_cast<std::size_t>(s)];
    for (const auto& e : st.events)
        if (std::fabs(e.time - time) < 1e-6f) {
            // Event windows leave out their start, so the next step, which begins at this time,
            // would miss an event lying exactly on it. The tiny window ending here catches it. One
            // call covers all events in the window, hence the break; another would fire them
            // twice.
            fireEvents(time - 1e-6f, time);
            break;
        }
}

void Animator::applyPose() {
    if (!ctrl_ || state_ < 0) return;
    const auto& st = ctrl_->states[static_cast<std::size_t>(state_)];
    float t = stateTime_;
    // Only the local time is wrapped or capped; stateTime_ keeps growing. At 2.5 s a looping 1 s
    // state shows its pose at 0.5 s, while one that does not loop holds its end pose.
    if (st.loop && st.length > 0) t = std::fmod(t, st.length);
    else t = std::min(t, st.length);
    if (!st.frames.empty()) {
        // The small offset makes up for rounding in the summed time: 2.99995 frames counts as
        // frame 3. At the very end six frames at 12 fps give 0.5 * 12 = 6, which the clamp turns
        // into the last index, 5.
        int f = static_cast<int>(t * st.fps + 1e-4f);
        f = std::clamp(f, 0, static_cast<int>(st.frames.size()) - 1);
        // The sprite is written only when the index changes, so one set by other code stays until
        // the next frame change. Tracks, in contrast, are written on each call.
        if (f != frame_) {
            frame_ = f;
            if (auto* sr = getComponent<SpriteRenderer>()) sr->setSprite(st.frames[static_cast<std::size_t>(f)]);
            else if (auto* im = getComponent<Image>()) im->setSprite(st.frames[static_cast<std::size_t>(f)]);
        }
    }
    if (st.tracks.empty()) return;
    Transform* tr = transform();
    for (const auto& track : st.tracks) {
        float v = track.sample(t);
        using P = AnimatorController::Prop;
        switch (track.property) {
        case P::PosX: {
            // The vector is read back before one component is replaced, so the other axes keep
            // their values and separate tracks can drive x and y together. Scale and rotation work
            // the same way.
            Vec3 p = tr->localPosition();
            p.x = v;
            tr->setLocalPosition(p);
            break;
        }
        case P::PosY: {
            Vec3 p = tr->localPosition();
            p.y = v;
            tr->setLocalPosition(p);
            break;
        }
        case P::ScaleX: {
            Vec3 s = tr->localScale();
            s.x = v;
            tr->setLocalScale(s);
            break;
        }
        case P::ScaleY: {
            Vec3 s = tr->localScale();
            s.y = v;
            tr->setLocalScale(s);
            break;
        }
        case P::Rotation: {
            Vec3 e = tr->localEulerAngles();
            e.z = v;
            tr->setLocalEulerAngles(e);
            break;
        }
        default: {
            auto setChannel = [&](Color& c) {
                if (track.property == P::Alpha) c.a = v;
                else if (track.property == P::ColorR) c.r = v;
                else if (track.property == P::ColorG) c.g = v;
                else c.b = v;
            };
            // On an object with a CanvasGroup, alpha goes to the group alone and the break leaves
            // the switch. Otherwise the channel is written to each of the three colour holders the
            // object has.
            if (track.property == P::Alpha)
                if (auto* cg = getComponent<CanvasGroup>()) {
                    cg->alpha = v;
                    break;
                }
            if (auto* sr = getComponent<SpriteRenderer>()) setChannel(sr->color);
            if (auto* tm = getComponent<TextMesh>()) setChannel(tm->color);
            if (auto* g = getComponent<Graphic>()) setChannel(g->color);
            break;
        }
        }
    }
}

// Successive steps share their boundary time, the end of one being the start of the next.
// Excluding the start and including the end fires an event on that boundary once.
void Animator::fireEvents(float from, float to) {
    // Events with from < time <= to, over as many loops as the interval spans.
    const auto& st = ctrl_->states[static_cast<std::size_t>(state_)];
    if (st.events.empty()) return;
    // A receiver may change the state or the controller, or disable the animator. The remaining
    // events belong to the state that was left, so the loops below compare against these copies
    // after each event and stop.
    const int stateAtStart = state_;
    const auto* ctrlAtStart = ctrl_;
    // The object's own components get the event first, then the relay, if there is one, passes it
    // on.
    auto fire = [&](const AnimatorController::Event& e) {
        GameObject* g = gameObject();
        g->sendMessage(e.function, e.arg);
        if (auto* relay = g->getComponent<AnimationEventRelay>()) relay->relay(e.function, e.arg);
    };
    if (!st.loop || st.length <= 0) {
        for (const auto& e : st.events) {
            if (e.time > from && e.time <= to) fire(e);
            if (state_ != stateAtStart || ctrl_ != ctrlAtStart || !isActiveAndEnabled()) return;
        }
        return;
    }
    float len = st.length;
    // Starts at the beginning of the loop that contains from. With length 1, from 0.9 and to 2.1,
    // base takes 0, 1 and 2: an event at 0.5 fires once, at 1.5, and an event at 0 fires twice, at
    // 1 and 2.
    float base = std::floor(from / len) * len;
    // The guard caps one call at 64 loops, so a very short state and a long step cannot stall the
    // frame.
    for (int guard = 0; base < to && guard < 64; ++guard, base += len) {
        for (const auto& e : st.events) {
            float t = base + e.time;
            if (t > from && t <= to) fire(e);
            if (state_ != stateAtStart || ctrl_ != ctrlAtStart || !isActiveAndEnabled()) return;
        }
    }
}

// All conditions and the exit time must hold. Triggers are cleared only after that, so a trigger
// is not used up by a transition that fails on another condition or is still waiting for its exit
// time. Bools and numbers keep their values.
bool Animator::conditionsHold(const AnimatorController::Transition& t, bool consume) {
    using Op = AnimatorController::Op;
    for (const auto& c : t.conditions) {
        float v = values_[static_cast<std::size_t>(c.param)];
        bool ok = false;
        switch (c.op) {
        case Op::If: ok = v != 0; break;
        case Op::IfNot: ok = v == 0; break;
        case Op::Greater: ok = v > c.value; break;
        case Op::Less: ok = v < c.value; break;
        // Int parameters are floats here as well, so equality allows a small tolerance.
        case Op::Equals: ok = std::fabs(v - c.value) < 1e-6f; break;
        case Op::NotEqual: ok = std::fabs(v - c.value) >= 1e-6f; break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    if (consume)
        for (const auto& c : t.conditions)
            if (ctrl_->params[static_cast<std::size_t>(c.param)].type == AnimatorParamType::Trigger)
                values_[static_cast<std::size_t>(c.param)] = 0;
    return true;
}

// Takes at most one transition, the first that holds: the any-state list comes before the state's
// own, each in written order.
bool Animator::tryTransitions() {
    for (const auto& t : ctrl_->anyState) {
        // Without this test an any-state transition on a bool that stays true would restart its
        // target again and again.
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (conditionsHold(t, true)) {
            enterState(t.to, 0);
            return true;
        }
    }
    const auto& st = ctrl_->states[static_cast<std::size_t>(state_)];
    for (const auto& t : st.transitions)
        if (conditionsHold(t, true)) {
            enterState(t.to, 0);
            return true;
        }
    return false;
}

void Animator::step(float dt) {
    if (!ctrl_ || state_ < 0) return;
    // A few transitions may chain in one frame (a trigger into a state that exits at once).
    for (int i = 0; i < 4 && tryTransitions(); ++i) {}
    // Entering a state can fire events, so a receiver may have removed the controller or disabled
    // the animator by now.
    if (!ctrl_ || state_ < 0 || !isActiveAndEnabled()) return;
    const auto& st = ctrl_->states[static_cast<std::size_t>(state_)];
    float d = dt * st.speed;
    // With zero or negative progress no time passes and no events fire, so a negative speed does
    // not play backwards. The transitions above have still been tried.
    if (d <= 0) return;
    float from = stateTime_;
    // Time advances before the events fire, so receivers already see the new normalizedTime. It
    // also runs on past the end of a state that does not loop: an exit time of 1.5 on a 0.8 s
    // state is reached at 1.2 s.
    stateTime_ += d;
    if (!st.loop) {
        // The window stops just past the end, so an event placed exactly there still fires. With
        // length 0.5 and a step from 0.48 to 0.53 it closes at 0.5001. Once the end has passed,
        // from takes its place, which keeps the window from turning backwards.
        float end = std::max(st.length, from);
        fireEvents(from, std::min(stateTime_, end + 1e-4f));
    } else {
        fireEvents(from, stateTime_);
    }
    if (!ctrl_ || state_ < 0 || !isActiveAndEnabled()) return;
    applyPose();
    // This second round lets the new time, and parameters set by event receivers, take effect in
    // the same step. The limit of four stops states that lead straight back to each other from
    // looping forever.
    for (int i = 0; i < 4 && tryTransitions(); ++i) {}
}

// ---------------- relay ----------------

int AnimationEventRelay::relay(std::string_view function, const Arg& arg) {
    // Without a target the event goes to the parent object.
    GameObject* t = target.get();
    if (!t && gameObject()) t = gameObject()->parent();
    // The animator has already sent the event to this object, so relaying it back here would
    // deliver it twice.
    if (!t || t == gameObject()) return 0;
    return t->sendMessage(function, arg, requireReceiver);
}

}  // namespace bn
