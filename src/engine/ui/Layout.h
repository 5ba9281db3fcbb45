// SPDX-License-Identifier: MIT

// Internal helpers of the UI layer: layout resolution, drawing and hit-testing of canvas trees.
#pragma once
#include "engine/ui/Canvas.h"

namespace bn::ui {

UIXform compose(const UIXform& parent, Vec2 pivotPoint, Vec2 scale);
Canvas* rootCanvas(const GameObject& g);
// Rect (UI space) and UI->screen transform of an element inside its parent's.
void elementLayout(const GameObject& g, Rect parentRect, const UIXform& parentXf, Rect& rect, UIXform& xf);
// From the root canvas down to `g`; false when `g` is under no canvas (then the screen is used).
bool resolve(const GameObject& g, Rect& rect, UIXform& xf);
// Screen (bottom-left) transform -> target pixels (top-left).
UIXform toTarget(const UIXform& screenXf, float targetHeight);
void drawCanvas(Canvas& c, RenderBackend& b, const UIXform& rootToTarget);
// Topmost touch-taking object of a canvas under a screen point.
GameObject* hitCanvas(Canvas& c, Vec2 screen);

}  // namespace bn::ui
