// SPDX-License-Identifier: MIT

#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"

namespace bn {

// Lays out, draws and hit-tests trees of interface elements. Each element has a rectangle in
// canvas units and a transform, scale plus offset, that maps those units outwards; both are
// derived from the parent on every walk rather than stored. drawTree and hitTree share
// elementLayout, so an element is hit where it is drawn. The root values come from Canvas: screen
// size and scaler for an overlay, its own RectTransform and Transform for a world canvas. A canvas
// inside another is drawn as an ordinary element of the outer one.
BN_REGISTER(RectTransform) {
    c.field("anchorMin", &RectTransform::anchorMin);
    c.field("anchorMax", &RectTransform::anchorMax);
    c.field("pivot", &RectTransform::pivot);
    c.field("anchoredPosition", &RectTransform::anchoredPosition);
    c.field("sizeDelta", &RectTransform::sizeDelta);
}

BN_REGISTER(Canvas) {
    c.enumField("renderMode", &Canvas::renderMode, {"ScreenSpaceOverlay", "WorldSpace"});
    c.field("sortingOrder", &Canvas::sortingOrder);
    c.field("sortingLayer", &Canvas::sortingLayer);
    c.field("unitsPerWorldUnit", &Canvas::unitsPerWorldUnit);
}

BN_REGISTER(CanvasScaler) {
    c.enumField("uiScaleMode", &CanvasScaler::uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    c.field("referenceResolution", &CanvasScaler::referenceResolution);
    c.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    c.field("scaleFactor", &CanvasScaler::scaleFactor);
}

BN_REGISTER(CanvasGroup) {
    c.field("alpha", &CanvasGroup::alpha);
    c.field("interactable", &CanvasGroup::interactable);
    c.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    c.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

BN_REGISTER(SafeAreaFitter) {}

Rect UIXform::apply(Rect r) const {
    Vec2 a = apply(Vec2{r.x, r.y}), b = apply(Vec2{r.x + r.w, r.y + r.h});
    // A negative scale swaps the corners, so the smaller one becomes the origin and the size stays
    // positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

namespace ui {

// Scales about the pivot point, which stays in place. With an identity parent, pivot 10 and scale
// 2 the offset is 10 - 20 = -10, so 10 maps to 10 and 15 maps to 20.
UIXform compose(const UIXform& parent, Vec2 pivotPoint, Vec2 scale) {
    // child(p) = parent(P + s * (p - P))
    UIXform out;
    out.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
    Vec2 o{pivotPoint.x - scale.x * pivotPoint.x, pivotPoint.y - scale.y * pivotPoint.y};
    out.offset = {parent.offset.x + parent.scale.x * o.x, parent.offset.y + parent.scale.y * o.y};
    return out;
}

// Does not stop at the first canvas found, so the result is the outermost one, `g` itself
// included. Null when there is none.
Canvas* rootCanvas(const GameObject& g) {
    Canvas* found = nullptr;
    for (const GameObject* p = &g; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) found = c;
    return found;
}

// The rectangle stays unscaled; local scale goes only into the transform, which children inherit.
// An element without a RectTransform fills its parent's rectangle.
void elementLayout(const GameObject& g, Rect parentRect, const UIXform& parentXf, Rect& rect, UIXform& xf) {
    auto* rt = g.getComponent<RectTransform>();
    rect = rt ? rt->rectIn(parentRect) : parentRect;
    Vec2 pv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    Vec3 s = g.transform()->localScale();
    if (s.x == 1 && s.y == 1) {
        xf = parentXf;
        return;
    }
    xf = compose(parentXf, {rect.x + rect.w * pv.x, rect.y + rect.h * pv.y}, {s.x, s.y});
}

// Recurses up to the outermost canvas, then applies elementLayout on the way back down. Returns
// false when there is no canvas above; the outputs are still filled, laid out against the whole
// screen.
bool resolve(const GameObject& g, Rect& rect, UIXform& xf) {
    if (auto* c = g.getComponent<Canvas>(); c && (!g.parent() || !rootCanvas(*g.parent()))) {
        rect = c->rootRect();
        xf = c->rootXform();
        return true;
    }
    if (!g.parent()) {
        Vec2 s = Canvas::screenSize();
        rect = {0, 0, s.x, s.y};
        xf = {};
        return false;
    }
    Rect pr;
    UIXform pxf;
    bool ok = resolve(*g.parent(), pr, pxf);
    elementLayout(g, pr, pxf, rect, xf);
    return ok;
}

// Turns y upside down, since screen y runs up and target y runs down. With height 600, offset 0
// and scale 2, y = 100 lands at 600 - 200 = 400.
UIXform toTarget(const UIXform& screenXf, float targetHeight) {
    return {{screenXf.offset.x, targetHeight - screenXf.offset.y}, {screenXf.scale.x, -screenXf.scale.y}};
}

namespace {
// Draws an element before its children, and children in order, so later siblings cover earlier
// ones. For the root, the rectangle and transform passed in are already its own and must not go
// through elementLayout, which would apply its scale again.
void drawTree(GameObject& g, Rect parentRect, const UIXform& parentXf, float parentAlpha, RenderBackend& b,
              bool isRoot) {
    if (!g.activeInHierarchy()) return;
    Rect r;
    UIXform xf;
    if (isRoot) {
        r = parentRect;
        xf = parentXf;
    } else {
        elementLayout(g, parentRect, parentXf, r, xf);
    }
    float alpha = parentAlpha;
    // Under a parent alpha of 0.5, a group with alpha 0.4 gives 0.2, or 0.4 if it ignores its
    // parents.
    if (auto* cg = g.getComponent<CanvasGroup>()) alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
    if (alpha <= 0) return;
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && !gr->destroyed() && gr->isActiveAndEnabled())
            gr->drawUI(b, r, xf, alpha, true);
    for (auto* ch : g.children()) drawTree(*ch, r, xf, alpha, b, false);
}

// Searches in the reverse of the drawing order, last child first and the element itself last, so
// the topmost hit wins. A parent's rectangle is not tested before its children, so a child that
// sticks out can still be hit. Alpha plays no part.
GameObject* hitTree(GameObject& g, Rect parentRect, const UIXform& parentXf, Vec2 p, bool blocks, bool isRoot) {
    if (!g.activeInHierarchy()) return nullptr;
    Rect r;
    UIXform xf;
    if (isRoot) {
        r = parentRect;
        xf = parentXf;
    } else {
        elementLayout(g, parentRect, parentXf, r, xf);
    }
    if (auto* cg = g.getComponent<CanvasGroup>())
        blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
    const auto& ch = g.children();
    // The index is unsigned, so it is compared before being decremented; this also handles an
    // element without children.
    for (std::size_t i = ch.size(); i-- > 0;)
        if (GameObject* hit = hitTree(*ch[i], r, xf, p, blocks, false)) return hit;
    // Tested only after the children, because a group further down may ignore its parents and
    // block again.
    if (!blocks) return nullptr;
    for (auto& c : g.components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get());
            gr && !gr->destroyed() && gr->isActiveAndEnabled() && gr->raycastTarget)
            if (xf.apply(r).contains(p)) return &g;
    return nullptr;
}
}  // namespace

// `rootToTarget` must already contain the canvas's own root transform.
void drawCanvas(Canvas& c, RenderBackend& b, const UIXform& rootToTarget) {
    drawTree(*c.gameObject(), c.rootRect(), rootToTarget, 1.f, b, true);
}

// The point has to be in the space rootXform maps to: screen pixels for an overlay, world units
// for a world canvas.
GameObject* hitCanvas(Canvas& c, Vec2 screen) {
    return hitTree(*c.gameObject(), c.rootRect(), c.rootXform(), screen, true, true);
}

}  // namespace ui

// ---------------- RectTransform ----------------

Rect RectTransform::rectIn(Rect parent) const {
    // The anchors span a box inside the parent and sizeDelta is added to its size. In a 200 by 100
    // parent with anchors and pivot at 0.5, sizeDelta {50, 20} and anchoredPosition {10, 0}, the
    // pivot is at {110, 50} and the result is {85, 40, 50, 20}. With anchors 0 and 1, sizeDelta
    // -20 leaves a width of 180.
    float ax0 = parent.x + parent.w * anchorMin.x, ay0 = parent.y + parent.h * anchorMin.y;
    float ax1 = parent.x + parent.w * anchorMax.x, ay1 = parent.y + parent.h * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::rect() const {
    // The rect inside the canvas, without local scales: walk the parents' rects only.
    const GameObject* g = gameObject();
    // The outermost canvas defines its own rectangle, so its anchors are not applied.
    if (auto* c = g->getComponent<Canvas>(); c && (!g->parent() || !ui::rootCanvas(*g->parent()))) return c->rootRect();
    Rect pr;
    if (g->parent()) {
        if (auto* prt = g->parent()->getComponent<RectTransform>()) pr = prt->rect();
        else {
            UIXform unused;
            ui::resolve(*g->parent(), pr, unused);
        }
    } else {
        Vec2 s = Canvas::screenSize();
        pr = {0, 0, s.x, s.y};
    }
    return rectIn(pr);
}

Rect RectTransform::screenRect() const {
    Rect r;
    UIXform xf;
    ui::resolve(*gameObject(), r, xf);
    return xf.apply(r);
}

Canvas* RectTransform::canvas() const { return gameObject()->getComponentInParent<Canvas>(); }

// The size is the anchor span plus sizeDelta, so adding the difference gives the wanted size
// whatever the anchors are. With a span of 200 and sizeDelta -20, asking for 100 adds 100 - 180
// and gives -100. The pivot point does not move.
void RectTransform::setSizeWithCurrentAnchors(Vec2 size) {
    Rect r = rect();
    sizeDelta = {sizeDelta.x + (size.x - r.w), sizeDelta.y + (size.y - r.h)};
}

// ---------------- Canvas ----------------

Vec2 Canvas::screenSize() {
    // The render system's size takes precedence; the application's is used while there is no
    // render system.
    if (auto* rs = RenderSystem::find())
        return {static_cast<float>(rs->screenWidth()), static_cast<float>(rs->screenHeight())};
    return {static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
}

float Canvas::scaleFactor() const {
    if (!isOverlay()) return 1;
    if (auto* s = getComponent<CanvasScaler>()) {
        float f = s->computeScale(screenSize());
        // Kept above zero because rootRect divides by it.
        return f > 1e-4f ? f : 1e-4f;
    }
    return 1;
}

// An overlay is measured in canvas units: an 800 by 600 screen at factor 2 is 400 by 300, which
// rootXform scales back up to the full screen.
Rect Canvas::rootRect() const {
    if (isOverlay()) {
        Vec2 s = screenSize();
        float f = scaleFactor();
        return {0, 0, s.x / f, s.y / f};
    }
    auto* rt = getComponent<RectTransform>();
    Vec2 size = rt ? rt->sizeDelta : Vec2{100, 100};
    return {0, 0, size.x, size.y};
}

UIXform Canvas::rootXform() const {
    if (isOverlay()) {
        float f = scaleFactor();
        return {{0, 0}, {f, f}};
    }
    auto* rt = getComponent<RectTransform>();
    Vec2 size = rt ? rt->sizeDelta : Vec2{100, 100};
    Vec2 pv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    Vec3 ls = transform()->lossyScale();
    // The lower bound avoids a division by zero.
    float k = 1.f / (unitsPerWorldUnit > 1e-4f ? unitsPerWorldUnit : 1e-4f);
    Vec2 sc{k * ls.x, k * ls.y};
    Vec3 p = transform()->position();
    // Places the pivot at the transform's position. With size 100, pivot 0.5, 100 units per world
    // unit and scale 1, the canvas is 1 world unit wide and starts 0.5 to the left of the
    // position. Rotation has no effect, as the transform holds only scale and offset.
    return {{p.x - sc.x * size.x * pv.x, p.y - sc.y * size.y * pv.y}, sc};
}

void Canvas::onEnable() {
    auto& rs = RenderSystem::get();
    rs.addCanvas(this);
    // The mode is looked at only here, so switching renderMode on an enabled canvas does not
    // change this registration.
    if (!isOverlay()) rs.addWorld(this);
    UI::ensureSystem();
}

void Canvas::onDisable() {
    if (auto* rs = RenderSystem::find()) {
        rs->removeCanvas(this);
        // Done for both modes, because renderMode may have changed since onEnable.
        rs->removeWorld(this);
    }
}

int Canvas::drawSortingLayer() const {
    auto* rs = RenderSystem::find();
    return rs ? rs->sortingLayerIndex(sortingLayer) : 0;
}

void Canvas::drawOverlay(RenderBackend& b) {
    // A canvas inside another canvas is drawn as part of the outer one.
    if (gameObject()->parent() && ui::rootCanvas(*gameObject()->parent())) return;
    ui::drawCanvas(*this, b, ui::toTarget(rootXform(), static_cast<float>(b.height())));
}

void Canvas::drawWorld(RenderBackend& b, const Camera& cam) {
    if (isOverlay()) return;
    if (gameObject()->parent() && ui::rootCanvas(*gameObject()->parent())) return;
    // world -> target is linear for the orthographic camera: fold it into the root transform.
    UIXform w = rootXform();
    float ppu = cam.pixelsPerUnit();
    // Only the origin needs the camera; everything else follows from the scale. At 0.01 world
    // units per canvas unit and 100 pixels per world unit, one canvas unit is one pixel, with y
    // negated because target y runs down.
    Vec2 o = cam.worldToTarget(w.offset);
    ui::drawCanvas(*this, b, {o, {w.scale.x * ppu, -w.scale.y * ppu}});
}

// ---------------- CanvasScaler ----------------

float CanvasScaler::computeScale(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // The logarithms below need positive ratios.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at match 0.5
    // give 1, where a plain average would give 1.25. A 1600 by 600 screen against 800 by 600 gives
    // 2^0.5, about 1.41.
    float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(math::lerp(lw, lh, math::clamp01(matchWidthOrHeight)));
}

// ---------------- CanvasGroup ----------------

namespace {
// Visits the canvas groups from `g` up to the root, stopping after one that ignores its parents'
// groups or when `visit` returns false.
template <typename F>
void forGroupsUp(const GameObject& g, F visit) {
    // Each group is visited before its ignoreParentGroups is read, so the group that ends the walk
    // still counts.
    for (const GameObject* p = &g; p; p = p->parent())
        if (auto* cg = p->getComponent<CanvasGroup>())
            if (!visit(*cg) || cg->ignoreParentGroups) return;
}
}  // namespace

// Multiplies the same alphas as drawTree, but from the element upwards. Without any group the
// result is 1.
float CanvasGroup::alphaFor(const GameObject& g) {
    float a = 1;
    forGroupsUp(g, [&](const CanvasGroup& cg) {
        a *= cg.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::interactableFor(const GameObject& g) {
    bool on = true;
    // The assignment is also the return value, so the walk stops at the first group that is off
    // and `on` stays false.
    forGroupsUp(g, [&](const CanvasGroup& cg) { return on = cg.interactable; });
    return on;
}

// Follows the same rule as the `blocks` flag in hitTree.
bool CanvasGroup::blocksRaycastsFor(const GameObject& g) {
    bool on = true;
    forGroupsUp(g, [&](const CanvasGroup& cg) { return on = cg.blocksRaycasts; });
    return on;
}

// ---------------- SafeAreaFitter ----------------

void SafeAreaFitter::apply() {
    Rect sa = Application::safeArea();
    Vec2 screen{static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
    // Repeated calls cost little, and changes made to the RectTransform elsewhere stay until the
    // safe area or the screen size changes.
    if (sa == last_ && screen == lastScreen_) return;
    last_ = sa;
    lastScreen_ = screen;
    auto* rt = getComponent<RectTransform>();
    if (!rt) rt = gameObject()->addComponent<RectTransform>();
    // Without a usable size the fractions below would be meaningless or divide by zero.
    if (screen.x <= 0 || screen.y <= 0 || sa.w <= 0 || sa.h <= 0) {
        rt->stretch();
        return;
    }
    // Turns the safe area into fractions of the screen: on a height of 2000, an area from 100 to
    // 1900 gives anchors 0.05 and 0.95. Anchors are relative to the parent, so the result matches
    // the area only if the parent covers the whole screen.
    rt->anchorMin = {sa.x / screen.x, sa.y / screen.y};
    rt->anchorMax = {(sa.x + sa.w) / screen.x, (sa.y + sa.h) / screen.y};
    // Zero size and offset make the rectangle end exactly at the anchors.
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

}  // namespace bn
