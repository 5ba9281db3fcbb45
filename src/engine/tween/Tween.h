// SPDX-License-Identifier: MIT

// Tweens: a value, a position, a rotation or a scale moved over time with an ease curve.
// They run in the engine's animate phase in game time (time scale 0 freezes them), unless
// setIgnoreTimeScale(true).
//
//   Tween::move(go, {3, 0, 0}, 0.5f).setEase(Ease::OutQuad).setDelay(0.2f).onComplete([] { ... });
//   Tween::value(this, 1.f, 0.f, 3.f, [this](float v) { fill = v; });
//   Tween::cancel(go);  // every tween owned by go
//
// A tween belongs to an owner (the moved object, or the owner given to value()); it ends
// silently when the owner is destroyed. Start values of move/rotate/scale are read when the
// delay ends. The update callback runs every frame with the eased value, the final value is
// exactly `to`, then the completion callback runs once. Callbacks may start or cancel tweens.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bn {

class GameObject;

enum class Ease : int {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease curve at t in [0, 1] (clamped); 0 -> 0 and 1 -> 1 for every curve.
float evaluateEase(Ease e, float t);

// A handle to a running tween; the setters configure it (call them right after creating it).
// A handle whose tween has ended or was cancelled does nothing.
class Tween {
public:
    Tween() = default;

    // A float from `from` to `to`; `onUpdate` gets each value.
    static Tween value(const Object* owner, float from, float to, float duration, std::function<void(float)> onUpdate);
    // Vec3 variant (colours, points).
    static Tween value(const Object* owner, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onUpdate);
    // World position to `to`.
    static Tween move(GameObject* target, Vec3 to, float duration);
    static Tween moveX(GameObject* target, float to, float duration);
    static Tween moveY(GameObject* target, float to, float duration);
    // Local position to `to`.
    static Tween moveLocal(GameObject* target, Vec3 to, float duration);
    static Tween moveLocalX(GameObject* target, float to, float duration);
    static Tween moveLocalY(GameObject* target, float to, float duration);
    // Local Euler angles (degrees) to `to`, each axis interpolated (no wrapping).
    static Tween rotate(GameObject* target, Vec3 to, float duration);
    static Tween rotateZ(GameObject* target, float to, float duration);
    // Local scale to `to`.
    static Tween scale(GameObject* target, Vec3 to, float duration);

    Tween& setEase(Ease e);
    Tween& setDelay(float seconds);
    Tween& setIgnoreTimeScale(bool on);  // run on real (unscaled) time
    Tween& onComplete(std::function<void()> fn);
    Tween& onUpdate(std::function<void(float)> fn);  // extra callback with the eased progress 0..1

    void cancel();          // stops now; no completion callback
    bool isActive() const;  // still waiting or running

    // Cancels every tween of `owner`; returns how many.
    static int cancel(const Object* owner);
    static void cancelAll();
    static int activeCount();
    static bool isTweening(const Object* owner);

    std::uint32_t index() const { return index_; }

private:
    Tween(std::uint32_t i, std::uint32_t g) : index_(i), generation_(g) {}
    friend class TweenSystem;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: no tween
};

}  // namespace bn
