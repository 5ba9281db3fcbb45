// SPDX-License-Identifier: MIT

// Animators: state machines of sprite-frame clips (and simple property tracks) driven by
// parameters, with animation events that call named operations on the animated object.
//
// Controller file (content/animators/<name>.json; AssetRef<AnimatorController> "animators/<name>.json"
// or just "<name>"):
// {
//   "parameters": {"Speed": {"type": "float", "default": 0}, "Grounded": {"type": "bool"},
//                  "Combo": {"type": "int"}, "Die": {"type": "trigger"}},
//   "defaultState": "Idle",                       (default: the first state in the file)
//   "states": {
//     "Idle": {"clip": "ninja/ninja_idle",         sprite clip "<sheet>/<clip>" (fps and loop from it)
//              "frames": ["ninja/ninja_idle_0"],   or explicit frames ...
//              "fps": 8, "loop": true,             ... which override the clip's
//              "speed": 1,
//              "length": 0.5,                      seconds, for states without frames (default:
//                                                  the last key of its tracks, else 0)
//              "events": [{"frame": 2, "function": "Footstep", "arg": 1},
//                         {"time": 0.25, "function": "Land"}],
//              "tracks": [{"property": "alpha", "keys": [[0, 1], [0.5, 0]]}],
//              "transitions": [TRANSITION...]},
//   },
//   "anyState": [TRANSITION...]
// }
// TRANSITION: {"to": "Run", "conditions": [COND...], "exitTime": 0.9, "canTransitionToSelf": false}
//   Taken when every condition holds and (with exitTime) the state's normalized time has reached
//   exitTime. Without conditions a transition needs an exitTime (default 1 = the clip's end).
// COND: {"param": "Speed", "op": "greater"|"less"|"equals"|"notEqual"|"if"|"ifNot", "value": 0.1}
//   Bools and triggers use "if" (default) / "ifNot"; a trigger is consumed by the transition it fires.
// Track properties: "alpha" (sprite renderer / image / text / text mesh colour alpha, or the canvas
// group's alpha when the object has one), "posX", "posY" (local position), "scaleX", "scaleY",
// "rotation" (local z degrees), "colorR", "colorG", "colorB". Keys are [seconds, value], linear.
//
// Animation events call GameObject::sendMessage(function, arg) on the animator's object; an
// AnimationEventRelay on that object forwards them to another object (by default the parent).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace bn {

enum class AnimatorParamType : int { Float, Int, Bool, Trigger };

struct AnimatorController {
    static constexpr const char* kAssetType = "AnimatorController";
    enum class Op { If, IfNot, Greater, Less, Equals, NotEqual };
    enum class Prop { Alpha, PosX, PosY, ScaleX, ScaleY, Rotation, ColorR, ColorG, ColorB };
    struct Param {
        std::string name;
        AnimatorParamType type = AnimatorParamType::Float;
        float defaultValue = 0;  // bools and triggers: 0 / 1
    };
    struct Condition {
        int param = -1;
        Op op = Op::If;
        float value = 0;
    };
    struct Transition {
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        bool canTransitionToSelf = false;
    };
    struct Event {
        float time = 0;  // seconds into the state
        std::string function;
        Arg arg;
    };
    struct Track {
        Prop property = Prop::Alpha;
        std::vector<Vec2> keys;  // (seconds, value)
        float sample(float t) const;
    };
    struct State {
        std::string name;
        std::vector<const Sprite*> frames;
        float fps = 12;
        bool loop = true;
        float speed = 1;
        float length = 0;           // seconds of one pass
        std::vector<Event> events;  // sorted by time
        std::vector<Track> tracks;
        std::vector<Transition> transitions;
    };
    std::string path;
    std::vector<Param> params;
    std::vector<State> states;
    std::vector<Transition> anyState;
    int defaultState = 0;

    int stateIndex(std::string_view name) const;
    int paramIndex(std::string_view name) const;
    // Parses a controller document; nullptr with `error` (file and what is wrong).
    static std::shared_ptr<AnimatorController> parse(const std::string& text, const std::string& path,
                                                     std::string& error);
    // Loads "animators/<name>.json" (or a content path ending in .json) through the asset cache.
    static const AnimatorController* load(std::string_view nameOrPath);
};

class Animator : public Behaviour {
    BN_COMPONENT(Animator, Behaviour)
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;
    bool useUnscaledTime = false;  // keeps running while the time scale is 0 (menus, fades)

    Animator() = default;

    // Replaces the controller (restarts in its default state; parameters reset).
    void setController(const AnimatorController* c);
    const AnimatorController* runtimeController() const { return ctrl_; }

    // ---- parameters (unknown names are logged once and ignored) ----
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool v);
    void setFloat(std::string_view name, float v);
    void setInteger(std::string_view name, int v);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // ---- states ----
    // Jumps to a state by name at a normalized time (0 = its start). False for unknown names.
    bool play(std::string_view state, float normalizedTime = 0);
    const std::string& currentStateName() const;
    bool isInState(std::string_view state) const { return currentStateName() == state; }
    float normalizedTime() const;  // 1 = end of one pass (keeps growing while looping)
    float stateTime() const { return stateTime_; }
    int currentFrame() const { return frame_; }

    // Advances `dt` seconds (the render system calls this each frame; tests may call it).
    void step(float dt);
    void animate(float dt, float unscaledDt) { step((useUnscaledTime ? unscaledDt : dt) * speed); }

    // Operations by name: "SetTrigger"(string), "Play"(string).
    void SetTrigger(const std::string& n) { setTrigger(n); }
    void Play(const std::string& s) { play(s); }

    void onEnable() override;  // restarts in the default state
    void onDisable() override;

private:
    void enterState(int s, float time);
    void applyPose();
    void fireEvents(float from, float to);
    bool conditionsHold(const AnimatorController::Transition& t, bool consume);
    bool tryTransitions();
    void resetParams();
    const AnimatorController* ctrl_ = nullptr;
    std::vector<float> values_;
    int state_ = -1;
    float stateTime_ = 0;
    int frame_ = -1;
    bool registered_ = false;
};

// Forwards the animation events fired on its object to `target` (default: the parent object),
// so an animator on a visual child can call its parent's components.
class AnimationEventRelay : public Behaviour {
    BN_COMPONENT(AnimationEventRelay, Behaviour)
public:
    Ref<GameObject> target;
    bool requireReceiver = false;
    // Called by the animator for each event; returns the receiver count.
    int relay(std::string_view function, const Arg& arg);
};

}  // namespace bn
