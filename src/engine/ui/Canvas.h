// SPDX-License-Identifier: MIT

// UI layout: canvases, rect transforms (anchors, pivot, size, anchored position), canvas
// scalers, canvas groups and the safe-area fitter.
//
// UI space is in canvas units with the origin at the bottom-left of the canvas. A screen-overlay
// canvas covers the screen; its units are screen pixels divided by the scale factor of its
// CanvasScaler (1 without one). A world-space canvas is a rectangle of `sizeDelta` canvas units
// placed with its pivot at its transform; `unitsPerWorldUnit` canvas units make one world unit.
//
// An element's rect: the anchor box is the parent rect between anchorMin and anchorMax; the size
// is the anchor box size plus sizeDelta; the pivot point sits at the anchor box's pivot point
// plus anchoredPosition. The object's local scale scales the element (and its children) about
// its pivot. Objects without a RectTransform stretch over their parent.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"

namespace bn {

class Canvas;

// Where UI space maps to: screen = offset + scale * ui (component-wise).
struct UIXform {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    Vec2 apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    Rect apply(Rect r) const;
};

class RectTransform : public Component {
    BN_COMPONENT(RectTransform, Component)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The element's rect in its parent's local UI space, given the parent's rect.
    Rect rectIn(Rect parent) const;
    // The rect in its canvas's UI space (unscaled by own/parents' local scale).
    Rect rect() const;
    // Where the element ends up in screen pixels (bottom-left origin; overlay canvases) or in
    // world units (world-space canvases), local scales applied.
    Rect screenRect() const;
    Canvas* canvas() const;  // nearest canvas above (or on) this object

    void setAnchors(Vec2 mn, Vec2 mx) {
        anchorMin = mn;
        anchorMax = mx;
    }
    void setSizeWithCurrentAnchors(Vec2 size);  // sets sizeDelta so the rect has this size
    Vec2 size() const {
        Rect r = rect();
        return {r.w, r.h};
    }
    // Fill the parent completely.
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

enum class CanvasRenderMode : int { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Behaviour, public WorldDrawable {
    BN_COMPONENT(Canvas, Behaviour)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;             // overlay canvases draw (and take touches) by this, highest on top
    std::string sortingLayer = "UI";  // world-space canvases sort with world renderers
    float unitsPerWorldUnit = 100;    // world-space canvases

    // Canvas units per screen pixel inverse (overlay): screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's own rect in UI space (overlay: the whole screen in canvas units).
    Rect rootRect() const;
    // UI space -> screen pixels (overlay) or world units (world space).
    UIXform rootXform() const;
    bool isOverlay() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay; }
    // The screen size the layout uses (the render system's backend unless overridden).
    static Vec2 screenSize();

    void onEnable() override;
    void onDisable() override;
    // Draws the canvas tree (overlay canvases from the render system's UI pass).
    void drawOverlay(RenderBackend& b);
    int drawSortingLayer() const override;
    int drawSortingOrder() const override { return sortingOrder; }
    void drawWorld(RenderBackend& b, const Camera& cam) override;
};

enum class ScaleMode : int { ConstantPixelSize, ScaleWithScreenSize };

// Scales an overlay canvas: with ScaleWithScreenSize the canvas is `referenceResolution` units,
// blending width and height matching by `matchWidthOrHeight` (0 = width, 1 = height, in log space).
class CanvasScaler : public Component {
    BN_COMPONENT(CanvasScaler, Component)
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // ConstantPixelSize
    float computeScale(Vec2 screen) const;
};

// Fades and blocks a subtree: the alpha multiplies every graphic below; `interactable` false
// makes the buttons and sliders below ignore input; `blocksRaycasts` false lets touches pass
// through the subtree's graphics.
class CanvasGroup : public Component {
    BN_COMPONENT(CanvasGroup, Component)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    // Effective values for an object (its groups and those above, up to an ignoring group).
    static float alphaFor(const GameObject& g);
    static bool interactableFor(const GameObject& g);
    static bool blocksRaycastsFor(const GameObject& g);
};

// Fits its RectTransform to the platform's safe area (Application::safeArea, in screen pixels):
// anchors become the safe rectangle's fractions of the screen, offsets zero. Re-applied whenever
// the safe area or the screen size changes.
class SafeAreaFitter : public Behaviour {
    BN_COMPONENT(SafeAreaFitter, Behaviour)
public:
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void apply();

private:
    Rect last_{-1, -1, -1, -1};
    Vec2 lastScreen_{-1, -1};
};

}  // namespace bn
