// SPDX-License-Identifier: MIT

#include "engine/render/Camera.h"

#include "engine/render/RenderSystem.h"

namespace bn {

// Maps between world units and pixels for an orthographic view, and enlists the camera with the
// render system while it is enabled. Both conversion directions share one scale, pixelsPerUnit(),
// and put the camera's position at the centre of the pixel area. Only that position enters the
// maths, so rotation has no effect.
BN_REGISTER(Camera) {
    c.field("orthographicSize", &Camera::orthographicSize);
    c.field("backgroundColor", &Camera::backgroundColor);
    c.field("clearBackground", &Camera::clearBackground);
    c.method("SetOrthographicSize", &Camera::SetOrthographicSize);
}

Camera* Camera::main() {
    auto* rs = RenderSystem::find();
    return rs ? rs->mainCamera() : nullptr;
}

void Camera::onEnable() { RenderSystem::get().addCamera(this); }
void Camera::onDisable() {
    // With no render system left there is nothing to leave, so disabling does nothing.
    if (auto* rs = RenderSystem::find()) rs->removeCamera(this);
}

int Camera::pixelWidth() const {
    if (overrideWidth > 0) return overrideWidth;
    auto* rs = RenderSystem::find();
    return rs ? rs->screenWidth() : 1280;
}
int Camera::pixelHeight() const {
    if (overrideHeight > 0) return overrideHeight;
    auto* rs = RenderSystem::find();
    return rs ? rs->screenHeight() : 720;
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}
// orthographicSize is half the visible height: size 5 at 720 pixels gives 720 / 10 = 72. The floor
// keeps the divisor above zero.
float Camera::pixelsPerUnit() const {
    float s = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    return static_cast<float>(pixelHeight()) / (2.f * s);
}

Rect Camera::worldViewRect() const {
    Vec3 p = transform()->position();
    float h = 2 * orthographicSize, w = h * aspect();
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 p = transform()->position();
    float ppu = pixelsPerUnit();
    return {(world.x - p.x) * ppu + static_cast<float>(pixelWidth()) / 2,
            (world.y - p.y) * ppu + static_cast<float>(pixelHeight()) / 2};
}

Vec3 Camera::screenToWorldPoint(Vec2 screen) const {
    Vec3 p = transform()->position();
    float ppu = pixelsPerUnit();
    return {(screen.x - static_cast<float>(pixelWidth()) / 2) / ppu + p.x,
            (screen.y - static_cast<float>(pixelHeight()) / 2) / ppu + p.y, 0};
}

// Starts at the camera's own z, since screenToWorldPoint() returns z 0.
Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 w = screenToWorldPoint(screen);
    return {{w.x, w.y, transform()->position().z}, {0, 0, 1}};
}

// Flips y to count down from the top: at height 720, y 432 becomes 288.
Vec2 Camera::worldToTarget(Vec2 world) const {
    Vec2 s = worldToScreenPoint(world);
    return {s.x, static_cast<float>(pixelHeight()) - s.y};
}

}  // namespace bn
