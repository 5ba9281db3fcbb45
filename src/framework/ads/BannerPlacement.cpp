// SPDX-License-Identifier: MIT

#include "framework/ads/BannerPlacement.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/ads/AdvertisementManager.h"

namespace kesto {

// ---------------------------------------------------------------------------------------------
// BannerSafeArea

void BannerSafeArea::awake() {
    // respectSafeArea is a working copy of the registered field, so a value set on it earlier is
    // overwritten here, before the first layout reads it.
    respectSafeArea = respectSafeAreaOnAndroid;
    const bn::Rect r = bn::Application::safeArea();
    if (r != LastSafeArea) ApplySafeArea(r);
}

void BannerSafeArea::update() {
    const bn::Rect r = bn::Application::safeArea();
    const bn::Vec2 screen{static_cast<float>(bn::Application::screenWidth()),
                          static_cast<float>(bn::Application::screenHeight())};
    // Until ApplySafeArea has succeeded once, lastScreen_ is still 0 x 0, so on a real screen this
    // test holds each frame and the layout is retried.
    if (r != LastSafeArea || screen.x != lastScreen_.x || screen.y != lastScreen_.y) ApplySafeArea(r);
}

void BannerSafeArea::ApplySafeArea(bn::Rect r) {
    AdvertisementManager* m = AdvertisementManager::Instance();
    auto* panel = getComponent<bn::RectTransform>();
    // Returning before LastSafeArea is stored leaves the area marked as not yet applied.
    if (!m || !m->settings || !panel) return;
    LastSafeArea = r;
    // At least 1, so the divisions below never divide by zero.
    const float W = static_cast<float>(std::max(1, bn::Application::screenWidth()));
    const float H = static_cast<float>(std::max(1, bn::Application::screenHeight()));
    lastScreen_ = {W, H};
    // Anchors are fractions of the screen, measured from the bottom: an area with y=100 and h=1800
    // on a screen 2000 pixels high gives mn.y=0.05 and mx.y=0.95.
    bn::Vec2 mn{r.x / W, r.y / H}, mx{(r.x + r.w) / W, (r.y + r.h) / H};
    const bool bannerOff = !m->settings->enableBanner && AdvertisementManager::isNoAds();
    if (!bannerOff) {
        const float n = AdvertisementManager::GetBannerHeightNormalized();
        // Only the edge beside the banner moves. With a normalized height of 0.089, a top banner
        // puts the upper anchor at 1 - 0.089 = 0.911, or at 0.95 - 0.089 = 0.861 when the safe
        // area is respected.
        if (m->settings->bannerPosition == BannerPosition::top) mx.y = (respectSafeArea ? (r.y + r.h) / H : 1.f) - n;
        else mn.y = n + (respectSafeArea ? r.y / H : 0.f);
    }
    panel->anchorMin = mn;
    panel->anchorMax = mx;
    // Zero offset and zero size make the panel fill its anchors exactly.
    panel->anchoredPosition = {0, 0};
    panel->sizeDelta = {0, 0};
    bn::Log::info("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                  gameObject()->name(), r.x, r.y, r.w, r.h, W, H);
}

// ---------------------------------------------------------------------------------------------
// BannerAnchor

void BannerAnchor::awake() { bannerHeightinPixels = AdvertisementManager::GetBannerHeightInPixels(); }

void BannerAnchor::start() {
    // UpdatePosition replaces only y and takes x and z from here, so repeated calls do not drift.
    startPos = gameObject()->transform()->position();
    if (bn::Canvas* c = canvas.get()) canvasRectTransform = c->getComponent<bn::RectTransform>();
    // An offset of 2 on a screen 2000 pixels high gives 40 pixels. It is measured once, like the
    // banner height in awake, and later updates reuse it.
    offsetInPixels = offset * static_cast<float>(bn::Application::screenHeight()) / 100.f;
    UpdatePosition();
    startRoutine(updateAtEndOfFrame());
}

bn::Routine BannerAnchor::updateAtEndOfFrame() {
    // The second placement runs on the next frame, so it picks up a canvas scale or safe area that
    // changed after start.
    co_await bn::nextFrame();
    UpdatePosition();
}

void BannerAnchor::update() {
    if (continuousUpdate) UpdatePosition();
}

void BannerAnchor::UpdatePosition() {
    AdvertisementManager* m = AdvertisementManager::Instance();
    if (!m || !m->EnableBanner()) return;
    const float H = static_cast<float>(bn::Application::screenHeight());
    const bn::Rect safe = bn::Application::safeArea();
    const bool top = AdvertisementManager::bannerPosition() == BannerPosition::top;
    // With H=2000, a banner of 178 pixels and an offset of 40, y is 1782 for a top banner and 218
    // for a bottom one.
    float y = top ? H - bannerHeightinPixels - offsetInPixels : bannerHeightinPixels + offsetInPixels;
    // Moves further inward by the inset at that edge: safe.y=100 and safe.h=1800 with H=2000 add
    // -100 at the top and +100 at the bottom.
    if (respectSafeAreaOnAndroid) y += top ? (safe.y + safe.h) - H : safe.y;
    // With neither a canvas nor a camera set, the pixel value itself becomes the world position.
    float worldY = y;
    if (bn::Canvas* c = canvas.get()) {
        // An overlay canvas's space is screen pixels scaled by the canvas.
        const float scale = c->scaleFactor();
        worldY = scale > 0 ? y / scale : y;
    } else if (bn::Camera* camera = cam.get()) {
        worldY = camera->screenToWorldPoint({0, y}).y;
    }
    gameObject()->transform()->setPosition({startPos.x, worldY, startPos.z});
}

// ---------------------------------------------------------------------------------------------
// AdButton

void AdButton::start() { startRoutine(poll()); }

bn::Routine AdButton::poll() {
    while (gameObject()->activeInHierarchy()) {
        gameObject()->setActive(AdvertisementManager::IsRewardedVideoReady());
        if (!gameObject()->activeSelf()) co_return;  // hidden: the checks end here
        // The wait runs in real time, so the checks go on while game time is paused around a
        // full-screen ad.
        co_await bn::waitRealtime(kPollSeconds);
    }
}

BN_REGISTER(BannerSafeArea) { c.field("respectSafeAreaOnAndroid", &BannerSafeArea::respectSafeAreaOnAndroid); }
BN_REGISTER(BannerAnchor) {
    c.field("cam", &BannerAnchor::cam);
    c.field("canvas", &BannerAnchor::canvas);
    c.field("offset", &BannerAnchor::offset);
    c.field("continuousUpdate", &BannerAnchor::continuousUpdate);
    c.field("respectSafeAreaOnAndroid", &BannerAnchor::respectSafeAreaOnAndroid);
}
BN_REGISTER(AdButton) {}

}  // namespace kesto
