// SPDX-License-Identifier: MIT

// A one-property tween for UI elements: anchored position, scale, rotation, size, colour or
// opacity. Several can sit on one object; the factory operations reuse the live one of a type.
// Runs in game time, so a time scale of 0 freezes it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace kesto {

class UIAnimation : public bn::Behaviour {
    BN_COMPONENT(UIAnimation, bn::Behaviour)
public:
    enum class Type {
        PositionX = 0,
        PositionY = 1,
        ScaleX = 2,
        ScaleY = 3,
        RotationZ = 4,
        Width = 5,
        Height = 6,
        Color = 7,
        Alpha = 8
    };
    enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };
    enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
    static const char* typeName(Type t);

    std::string id;
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    float duration = 0;
    float startDelay = 0;
    bool startOnFirstFrame = false;
    bool useCurrentFrom = false;
    bool playOnStart = false;
    // Easing curve for Custom: keys (time, value), linear between keys, clamped outside.
    std::vector<bn::Vec2> animationCurve;
    float elapsedTime = 0;
    float fromValue = 0;
    float toValue = 0;
    bn::Color fromColor{1, 1, 1, 1};
    bn::Color toColor{1, 1, 1, 1};
    bool isPlaying = false;
    bool destroyOnFinish = false;
    bool isDestroyed = false;
    std::function<void(bn::GameObject*)> OnAnimationFinished;
    // Set by code rather than the scene, so not a registered field: a copy keeps it.
    void onCloned(const bn::Component& src) override {
        OnAnimationFinished = static_cast<const UIAnimation&>(src).OnAnimationFinished;
    }

    UIAnimation() = default;

    // Starts the animation; false when its element lacks the part it animates (logged).
    bool Play();
    void Stop() {
        isPlaying = false;
        delayLeft_ = -1;
    }
    bool IsPlaying() const { return isPlaying; }
    // The eased fraction for p in [0, 1].
    float ease(float p) const;
    static float evaluateCurve(const std::vector<bn::Vec2>& curve, float p);

    // --- factories: the element's reusable animation of the type, set up; the caller plays it ---
    static UIAnimation* PositionX(bn::GameObject& rectT, float to, float duration);
    static UIAnimation* PositionX(bn::GameObject& rectT, float from, float to, float duration);
    static UIAnimation* PositionY(bn::GameObject& rectT, float to, float duration);
    static UIAnimation* PositionY(bn::GameObject& rectT, float from, float to, float duration);
    static UIAnimation* ScaleX(bn::GameObject& rectT, float to, float duration);
    static UIAnimation* ScaleX(bn::GameObject& rectT, float from, float to, float duration);
    static UIAnimation* ScaleY(bn::GameObject& rectT, float to, float duration);
    static UIAnimation* ScaleY(bn::GameObject& rectT, float from, float to, float duration);
    static UIAnimation* RotationZ(bn::GameObject& rectT, float to, float duration);
    static UIAnimation* RotationZ(bn::GameObject& rectT, float from, float to, float duration);
    static UIAnimation* Width(bn::GameObject& rectT, float to, float duration);
    static UIAnimation* Width(bn::GameObject& rectT, float from, float to, float duration);
    static UIAnimation* Height(bn::GameObject& rectT, float to, float duration);
    static UIAnimation* Height(bn::GameObject& rectT, float from, float to, float duration);
    static UIAnimation* Alpha(bn::GameObject& object, float to, float duration);
    static UIAnimation* Alpha(bn::GameObject& object, float from, float to, float duration);
    static UIAnimation* Color(bn::GameObject& graphic, bn::Color to, float duration);
    static UIAnimation* Color(bn::GameObject& graphic, bn::Color from, bn::Color to, float duration);

    static void PlayAllById(bn::GameObject& object, const std::string& id);
    static void StopAllById(bn::GameObject& object, const std::string& id);
    static UIAnimation* GetAnimation(bn::GameObject& object, Type type);
    static std::vector<UIAnimation*> GetAnimationsById(bn::GameObject& object, const std::string& id);
    static void DestroyAllAnimations(bn::GameObject& object);

    // Opacity of an object's canvas group (logs "Canvas Group Null: " without one).
    static void setAlpha(bn::GameObject& object, float alpha);

    void start() override;
    void update() override;

private:
    static UIAnimation* reusable(bn::GameObject& g, Type t, float duration);
    static UIAnimation* setup(bn::GameObject& g, Type t, float duration, const float* from, float to);
    bool bind();
    float currentValue() const;
    void apply(float t);
    void begin();
    void removeSelf();

    bn::Ref<bn::RectTransform> rect_;
    bn::Ref<bn::Graphic> graphic_;
    bn::Ref<bn::CanvasGroup> canvasGroup_;
    bool addedCanvasGroup_ = false;
    float delayLeft_ = -1;  // >= 0 while waiting for startDelay
};

}  // namespace kesto
