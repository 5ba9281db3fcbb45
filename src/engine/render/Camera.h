// SPDX-License-Identifier: MIT

// The 2D orthographic camera: it looks down -z at its transform's x/y and shows
// 2 * orthographicSize world units vertically; the width follows the screen's aspect.
// Screen points are pixels with the origin at the bottom-left (as bn::Input reports touches).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace bn {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
    BN_COMPONENT(Camera, Behaviour)
public:
    float orthographicSize = 5;  // half the visible height in world units
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    bool clearBackground = true;

    // The first enabled camera (nullptr when none).
    static Camera* main();

    // Screen size this camera maps to (the render system's backend).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    float pixelsPerUnit() const;  // screen pixels per world unit
    Rect worldViewRect() const;   // visible world rectangle (x, y = bottom-left)

    Vec2 worldToScreenPoint(Vec3 world) const;   // bottom-left origin pixels
    Vec3 screenToWorldPoint(Vec2 screen) const;  // z = 0
    // A ray from the camera plane through the screen point, along +z (into the scene).
    Ray screenPointToRay(Vec2 screen) const;

    // Target pixels, top-left origin (what backends draw in).
    Vec2 worldToTarget(Vec2 world) const;

    // Operation by name: "SetOrthographicSize"(float).
    void SetOrthographicSize(float s) { orthographicSize = s; }

    void onEnable() override;
    void onDisable() override;

    // Overrides the screen size (tests, a screenshot of another size); 0 = the backend's.
    int overrideWidth = 0;
    int overrideHeight = 0;
};

}  // namespace bn
