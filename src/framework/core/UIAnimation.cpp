// SPDX-License-Identifier: MIT

#include "framework/core/UIAnimation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "framework/core/UiBridge.h"

namespace kesto {

// Moves one property of a UI element from a start to an end value over time. Play looks up the
// component the type needs, fixes the start value and either begins the run or arms a delay;
// update then counts game time, eases the fraction and hands it to apply. At the end of a run
// update loops through Play again, or finishes by removing the component if asked and calling the
// callback. The factories only configure a component; the caller starts it with Play. isDestroyed
// marks a component on its way out, which the lookups skip.
const char* UIAnimation::typeName(Type t) {
    switch (t) {
    case Type::PositionX: return "PositionX";
    case Type::PositionY: return "PositionY";
    case Type::ScaleX: return "ScaleX";
    case Type::ScaleY: return "ScaleY";
    case Type::RotationZ: return "RotationZ";
    case Type::Width: return "Width";
    case Type::Height: return "Height";
    case Type::Color: return "Color";
    case Type::Alpha: return "Alpha";
    }
    return "PositionX";
}

// Keys must rise in x, since the first key at or beyond p closes the segment. With keys (0, 0),
// (0.5, 0.8) and (1, 1), p = 0.25 lies halfway in the first segment and gives 0.4. An empty curve
// acts like Linear.
float UIAnimation::evaluateCurve(const std::vector<bn::Vec2>& curve, float p) {
    if (curve.empty()) return p;
    if (p <= curve.front().x) return curve.front().y;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const bn::Vec2 a = curve[i - 1], b = curve[i];
        if (p <= b.x) {
            float span = b.x - a.x;
            float f = span > 0 ? (p - a.x) / span : 1.f;
            return a.y + (b.y - a.y) * f;
        }
    }
    return curve.back().y;
}

// At p = 0.5 EaseIn gives 0.125 and EaseOut 0.875. A Custom curve may leave [0, 1], and apply does
// not clamp, so the property can then overshoot its end value.
float UIAnimation::ease(float p) const {
    switch (style) {
    case Style::Linear: return p;
    case Style::EaseIn: return p * p * p;
    case Style::EaseOut: {
        float q = 1 - p;
        return 1 - q * q * q;
    }
    case Style::Custom: return evaluateCurve(animationCurve, p);
    }
    return p;
}

bool UIAnimation::bind() {
    bn::GameObject& g = *gameObject();
    const char* missing = nullptr;
    switch (type) {
    case Type::PositionX:
    case Type::PositionY:
    case Type::Width:
    case Type::Height:
        rect_ = g.getComponent<bn::RectTransform>();
        if (!rect_) missing = "RectTransform";
        break;
    case Type::Color:
        graphic_ = g.getComponent<bn::Graphic>();
        if (!graphic_) missing = "Graphic";
        break;
    case Type::Alpha: {
        bool added = false;
        canvasGroup_ = ui::canvasGroup(g, true, false, &added);
        // Kept once true: a second Play finds the group added by the first and gets added as
        // false, yet removeSelf must still take the group away.
        addedCanvasGroup_ = addedCanvasGroup_ || added;
        if (!canvasGroup_) missing = "CanvasGroup";
        break;
    }
    case Type::ScaleX:
    case Type::ScaleY:
    case Type::RotationZ: break;
    }
    if (missing) {
        bn::Log::error("[UIAnimation] Cannot play {} animation on GameObject {}: There is no {} component.",
                       typeName(type), g.name(), missing);
        return false;
    }
    return true;
}

float UIAnimation::currentValue() const {
    bn::Transform* t = transform();
    switch (type) {
    case Type::PositionX: return rect_ ? rect_->anchoredPosition.x : 0.f;
    case Type::PositionY: return rect_ ? rect_->anchoredPosition.y : 0.f;
    case Type::Width: return rect_ ? rect_->sizeDelta.x : 0.f;
    case Type::Height: return rect_ ? rect_->sizeDelta.y : 0.f;
    case Type::ScaleX: return t->localScale().x;
    case Type::ScaleY: return t->localScale().y;
    case Type::RotationZ: return t->localEulerAngles().z;
    case Type::Alpha: return canvasGroup_ ? canvasGroup_->alpha : 1.f;
    case Type::Color: return 0;
    }
    return 0;
}

void UIAnimation::setAlpha(bn::GameObject& object, float alpha) {
    if (!ui::setAlpha(object, alpha)) bn::Log::error("Canvas Group Null: {}", object.name());
}

void UIAnimation::apply(float t) {
    const float v = fromValue + (toValue - fromValue) * t;
    bn::Transform* tr = transform();
    switch (type) {
    case Type::PositionX:
        if (rect_) rect_->anchoredPosition.x = v;
        return;
    case Type::PositionY:
        if (rect_) rect_->anchoredPosition.y = v;
        return;
    case Type::Width:
        if (rect_) rect_->sizeDelta.x = v;
        return;
    case Type::Height:
        if (rect_) rect_->sizeDelta.y = v;
        return;
    case Type::ScaleX:
    case Type::ScaleY: {
        // Read, change one axis, write back, so ScaleX and ScaleY animations can run together on
        // one object.
        bn::Vec3 s = tr->localScale();
        (type == Type::ScaleX ? s.x : s.y) = v;
        tr->setLocalScale(s);
        return;
    }
    case Type::RotationZ: {
        bn::Vec3 e = tr->localEulerAngles();
        e.z = v;
        tr->setLocalEulerAngles(e);
        return;
    }
    case Type::Color:
        if (graphic_)
            graphic_->color =
                bn::Color{fromColor.r + (toColor.r - fromColor.r) * t, fromColor.g + (toColor.g - fromColor.g) * t,
                          fromColor.b + (toColor.b - fromColor.b) * t, fromColor.a + (toColor.a - fromColor.a) * t};
        return;
    case Type::Alpha:
        if (bn::CanvasGroup* cg = canvasGroup_.get()) cg->alpha = v;
        else setAlpha(*gameObject(), v);
        return;
    }
}

bool UIAnimation::Play() {
    if (isDestroyed || !gameObject()) return false;
    // Must come before the start value is read, because currentValue goes through the references
    // that bind fills.
    if (!bind()) return false;
    // Captured before the delay, so a change to the property during the wait does not alter the
    // start value.
    if (useCurrentFrom) {
        if (type == Type::Color) {
            if (graphic_) fromColor = graphic_->color;
        } else {
            fromValue = currentValue();
        }
    }
    // Puts the element at its start value at once; otherwise it keeps its present look until the
    // first counted frame.
    if (startOnFirstFrame) apply(ease(0));
    if (startDelay > 0) {
        isPlaying = false;
        delayLeft_ = startDelay;
    } else {
        begin();
    }
    return true;
}

void UIAnimation::begin() {
    delayLeft_ = -1;
    isPlaying = true;
    elapsedTime = 0;
}

void UIAnimation::start() {
    if (playOnStart) Play();
}

void UIAnimation::removeSelf() {
    // Flagged first, so that GetAnimation and the other lookups pass over this component and a
    // factory call sets up another one.
    isDestroyed = true;
    if (addedCanvasGroup_ && canvasGroup_) bn::destroy(canvasGroup_.get());
    bn::destroy(this);
}

void UIAnimation::update() {
    if (isDestroyed) return;
    // With startDelay 0.5 and frames of 0.2 the rest goes 0.3, 0.1, -0.1; the third frame begins
    // the run and the fourth is the first to move the element.
    if (delayLeft_ >= 0) {
        delayLeft_ -= bn::Time::deltaTime();
        if (delayLeft_ > 0) return;
        begin();
        return;  // the run starts counting on the next frame
    }
    if (!isPlaying) return;
    elapsedTime += bn::Time::deltaTime();
    // The time is capped at duration, so the last frame eases exactly 1: with duration 0.3 and
    // frames of 0.2, p is 0.67 and then 1. A duration of 0 finishes on its first counted frame.
    const float p = duration > 0 ? std::min(elapsedTime, duration) / duration : 1.f;
    apply(ease(p));
    if (elapsedTime < duration) return;
    isPlaying = false;
    if (loopType == LoopType::Reverse) {
        // Play must take the swapped start value as it is, not read the current one. A run from 0
        // to 100 is followed by one from 100 to 0.
        useCurrentFrom = false;
        std::swap(fromValue, toValue);
        std::swap(fromColor, toColor);
    }
    if (loopType != LoopType::None) {
        // A new lap waits startDelay again and counts from 0, dropping the time by which the last
        // frame overran. The return keeps a looping animation from the removal and the callback
        // below.
        Play();
        return;
    }
    bn::GameObject* g = gameObject();
    if (destroyOnFinish) removeSelf();
    if (OnAnimationFinished) {
        auto cb = OnAnimationFinished;  // the callback may destroy this object
        cb(g);
    }
}

// ---- factories ----

UIAnimation* UIAnimation::reusable(bn::GameObject& g, Type t, float d) {
    // The first live component of the type is reused, so a later factory call retargets the
    // earlier animation. Style, loop type, delay and callback are not reset here and keep what
    // they had.
    UIAnimation* a = GetAnimation(g, t);
    if (!a) {
        a = g.addComponent<UIAnimation>();
        a->type = t;
    }
    a->duration = d;
    a->destroyOnFinish = true;
    return a;
}

UIAnimation* UIAnimation::setup(bn::GameObject& g, Type t, float d, const float* from, float to) {
    UIAnimation* a = reusable(g, t, d);
    // A null from means the value found when Play runs, not the one at this call.
    if (from) {
        a->useCurrentFrom = false;
        a->fromValue = *from;
    } else {
        a->useCurrentFrom = true;
    }
    a->toValue = to;
    return a;
}

// Name serves both as the method and as the Type enumerator, so the two must be spelled alike.
// Color is written out below because it carries colours, not floats.
#define KESTO_UIANIM_FACTORY(Name)                                                     \
    UIAnimation* UIAnimation::Name(bn::GameObject& g, float to, float d) {             \
        return setup(g, Type::Name, d, nullptr, to);                                   \
    }                                                                                  \
    UIAnimation* UIAnimation::Name(bn::GameObject& g, float from, float to, float d) { \
        return setup(g, Type::Name, d, &from, to);                                     \
    }
KESTO_UIANIM_FACTORY(PositionX)
KESTO_UIANIM_FACTORY(PositionY)
KESTO_UIANIM_FACTORY(ScaleX)
KESTO_UIANIM_FACTORY(ScaleY)
KESTO_UIANIM_FACTORY(RotationZ)
KESTO_UIANIM_FACTORY(Width)
KESTO_UIANIM_FACTORY(Height)
KESTO_UIANIM_FACTORY(Alpha)
#undef KESTO_UIANIM_FACTORY

UIAnimation* UIAnimation::Color(bn::GameObject& g, bn::Color to, float d) {
    UIAnimation* a = reusable(g, Type::Color, d);
    a->useCurrentFrom = true;
    a->toColor = to;
    return a;
}

UIAnimation* UIAnimation::Color(bn::GameObject& g, bn::Color from, bn::Color to, float d) {
    UIAnimation* a = reusable(g, Type::Color, d);
    a->useCurrentFrom = false;
    a->fromColor = from;
    a->toColor = to;
    return a;
}

void UIAnimation::PlayAllById(bn::GameObject& object, const std::string& id) {
    for (UIAnimation* a : GetAnimationsById(object, id)) a->Play();
}

void UIAnimation::StopAllById(bn::GameObject& object, const std::string& id) {
    for (UIAnimation* a : GetAnimationsById(object, id)) a->Stop();
}

UIAnimation* UIAnimation::GetAnimation(bn::GameObject& object, Type type) {
    std::vector<UIAnimation*> all;
    object.getComponents(all);
    for (UIAnimation* a : all)
        if (!a->isDestroyed && a->type == type) return a;
    return nullptr;
}

std::vector<UIAnimation*> UIAnimation::GetAnimationsById(bn::GameObject& object, const std::string& id) {
    std::vector<UIAnimation*> all, out;
    object.getComponents(all);
    for (UIAnimation* a : all)
        if (!a->isDestroyed && a->id == id) out.push_back(a);
    return out;
}

void UIAnimation::DestroyAllAnimations(bn::GameObject& object) {
    std::vector<UIAnimation*> all;
    object.getComponents(all);
    // Goes over a separate list of pointers, as removeSelf destroys components of this object. The
    // finish callback is not called.
    for (UIAnimation* a : all)
        if (!a->isDestroyed) {
            a->isPlaying = false;
            a->removeSelf();
        }
}

BN_REGISTER(UIAnimation) {
    c.field("id", &UIAnimation::id);
    // The names stand in enumerator order and are spelled as in typeName; a new Type needs its
    // name in both places.
    c.enumField("type", &UIAnimation::type,
                {"PositionX", "PositionY", "ScaleX", "ScaleY", "RotationZ", "Width", "Height", "Color", "Alpha"});
    c.enumField("loopType", &UIAnimation::loopType, {"None", "Repeat", "Reverse"});
    c.enumField("style", &UIAnimation::style, {"Linear", "EaseIn", "EaseOut", "Custom"});
    c.field("duration", &UIAnimation::duration);
    c.field("startDelay", &UIAnimation::startDelay);
    c.field("startOnFirstFrame", &UIAnimation::startOnFirstFrame);
    c.field("useCurrentFrom", &UIAnimation::useCurrentFrom);
    c.field("playOnStart", &UIAnimation::playOnStart);
    c.field("animationCurve", &UIAnimation::animationCurve);
    c.field("fromValue", &UIAnimation::fromValue);
    c.field("toValue", &UIAnimation::toValue);
    c.field("fromColor", &UIAnimation::fromColor);
    c.field("toColor", &UIAnimation::toColor);
    c.field("destroyOnFinish", &UIAnimation::destroyOnFinish);
}

}  // namespace kesto
