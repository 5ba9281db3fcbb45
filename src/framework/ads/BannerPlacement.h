// SPDX-License-Identifier: MIT

// Scene components that keep the screen clear of the banner and tie buttons to ads:
// BannerSafeArea shrinks a UI panel so it does not lie under the banner (and, optionally, keeps to
// the device's safe area); BannerAnchor moves an object to sit just beside the banner edge;
// AdButton shows its object only while a rewarded video is ready.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace bn {
class Camera;
class Canvas;
class RectTransform;
}  // namespace bn

namespace kesto {

class BannerSafeArea : public bn::Behaviour {
    BN_COMPONENT(BannerSafeArea, bn::Behaviour)
public:
    bool respectSafeAreaOnAndroid = false;
    bool respectSafeArea = false;
    bn::Rect LastSafeArea{0, 0, 0, 0};

    void awake() override;
    void update() override;  // a changed safe area or screen size is applied again
    void ApplySafeArea(bn::Rect r);

private:
    bn::Vec2 lastScreen_{0, 0};
};

class BannerAnchor : public bn::Behaviour {
    BN_COMPONENT(BannerAnchor, bn::Behaviour)
public:
    bn::Ref<bn::Camera> cam;
    bn::Ref<bn::Canvas> canvas;
    float offset = 0;  // percent of the screen height between the banner and the object
    bool continuousUpdate = false;
    bool respectSafeAreaOnAndroid = false;
    bn::Vec3 startPos{0, 0, 0};
    float bannerHeightinPixels = 0;
    float offsetInPixels = 0;

    void awake() override;
    void start() override;
    void update() override;
    void UpdatePosition();

private:
    bn::Routine updateAtEndOfFrame();
    bn::Ref<bn::RectTransform> canvasRectTransform;
};

class AdButton : public bn::Behaviour {
    BN_COMPONENT(AdButton, bn::Behaviour)
public:
    static constexpr float kPollSeconds = 0.2f;
    void start() override;

private:
    bn::Routine poll();
};

}  // namespace kesto
