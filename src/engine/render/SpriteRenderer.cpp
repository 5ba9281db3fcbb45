// SPDX-License-Identifier: MIT

#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace bn {

BN_REGISTER(SpriteRenderer) {
    c.field("sprite", &SpriteRenderer::sprite);
    c.field("color", &SpriteRenderer::color);
    c.field("flipX", &SpriteRenderer::flipX);
    c.field("flipY", &SpriteRenderer::flipY);
    c.field("sortingLayer", &SpriteRenderer::sortingLayer);
    c.field("sortingOrder", &SpriteRenderer::sortingOrder);
    c.field("tiledSize", &SpriteRenderer::tiledSize);
    // SetSprite has no overloads, so its address is unambiguous, unlike that of setSprite.
    c.method("SetSprite", &SpriteRenderer::SetSprite);
    c.method("SetOrder", &SpriteRenderer::SetOrder);
}

void SpriteRenderer::setSprite(const Sprite* s) {
    sprite.asset = s;
    // Assigned in place (no temporary): keeps steady frames off the heap.
    if (s) sprite.path = s->name;
    else sprite.path.clear();
}

bool SpriteRenderer::setSprite(const std::string& ref) {
    std::string err;
    const Sprite* s = Assets::load<Sprite>(ref, err);
    // Leaving before the field is touched keeps the previous sprite when a load fails.
    if (!s) {
        Log::error("SpriteRenderer on {}: {}", gameObject() ? gameObject()->path() : "?", err);
        return false;
    }
    sprite.asset = s;
    sprite.path = ref;
    return true;
}

void SpriteRenderer::onEnable() { RenderSystem::get().addWorld(this); }
void SpriteRenderer::onDisable() {
    // find() can yield null, so disabling works without a render system.
    if (auto* rs = RenderSystem::find()) rs->removeWorld(this);
}

int cachedLayerIndex(const std::string& name, int& index, std::string& cachedName, int& generation) {
    auto* rs = RenderSystem::find();
    if (!rs) return 0;
    // An index below 0 marks an unfilled slot. The name is compared because sortingLayer is a
    // public field that can change without notice, and the generation because the layer table
    // itself can change.
    if (index < 0 || cachedName != name || generation != rs->layerGeneration()) {
        index = rs->sortingLayerIndex(name);
        cachedName = name;
        generation = rs->layerGeneration();
    }
    return index;
}

int SpriteRenderer::drawSortingLayer() const {
    return cachedLayerIndex(sortingLayer, layerIndex_, layerName_, layerGen_);
}

Rect SpriteRenderer::bounds() const {
    const Sprite* s = sprite.get();
    if (!s) return {};
    Vec2 size = tiledSize.x > 0 && tiledSize.y > 0 ? tiledSize : s->size();
    Vec3 p = transform()->position();
    Vec3 sc = transform()->lossyScale();
    float w = size.x * std::fabs(sc.x), h = size.y * std::fabs(sc.y);
    // A negative scale mirrors around the pivot, so the fraction counts from the other side. At x
    // 10 with width 4 and pivot 0.25 the left edge is 9, mirrored it is 10 - 0.75 * 4 = 7.
    float px = sc.x < 0 ? 1 - s->pivot.x : s->pivot.x;
    float py = sc.y < 0 ? 1 - s->pivot.y : s->pivot.y;
    return {p.x - px * w, p.y - py * h, w, h};
}

void drawSpriteQuad(RenderBackend& b, const Camera& cam, const Transform& t, const Sprite& s, Color tint, bool flipX,
                    bool flipY, Vec2 extraScale) {
    if (tint.a <= 0) return;
    const Vec3 pos = t.position();
    const float rot = t.rotationZ();
    const Vec3 sc = t.lossyScale();
    const Vec2 size = s.size();
    const float sx = sc.x * extraScale.x * (flipX ? -1.f : 1.f);
    const float sy = sc.y * extraScale.y * (flipY ? -1.f : 1.f);
    // Quad corners relative to the pivot, in world units before rotation.
    const float x0 = -s.pivot.x * size.x * sx, x1 = (1 - s.pivot.x) * size.x * sx;
    const float y0 = -s.pivot.y * size.y * sy, y1 = (1 - s.pivot.y) * size.y * sy;
    const float ppu = cam.pixelsPerUnit();
    const Vec2 c = cam.worldToTarget({pos.x, pos.y});
    const float tw = static_cast<float>(s.texture ? s.texture->width : 1);
    const float th = static_cast<float>(s.texture ? s.texture->height : 1);
    // The unrotated rectangle, mirrored by the sign of the scale.
    const float left = c.x + std::min(x0, x1) * ppu, right = c.x + std::max(x0, x1) * ppu;
    const float top = c.y - std::max(y0, y1) * ppu, bottom = c.y - std::min(y0, y1) * ppu;
    if (std::fabs(std::remainder(rot, 360.f)) < 1e-3f) {
        if (right < 0 || left > static_cast<float>(b.width()) || bottom < 0 || top > static_cast<float>(b.height()))
            return;
        b.drawRect(s.texture, s.rect, {left, top, right - left, bottom - top}, tint, sx < 0, sy < 0);
        return;
    }
    if (s.texture) {
        // A plain rotation about the pivot: the same rectangle turned (clockwise on the target,
        // whose y points down), which the renderer draws in one cheaper call than two triangles.
        b.drawRotatedRect(s.texture, s.rect, {left, top, right - left, bottom - top}, {c.x - left, c.y - top}, -rot,
                          tint, sx < 0, sy < 0);
        return;
    }
    const float r = rot * math::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    auto corner = [&](float lx, float ly, float u, float v) {
        float wx = lx * cs - ly * sn, wy = lx * sn + ly * cs;
        return RenderVertex{c.x + wx * ppu, c.y - wy * ppu, u, v, tint};
    };
    const float u0 = s.rect.x / tw, u1 = (s.rect.x + s.rect.w) / tw;
    const float v0 = s.rect.y / th, v1 = (s.rect.y + s.rect.h) / th;  // v0 = top row of the frame
    // Local x0 side is the frame's left edge, y1 side its top (scale signs mirror automatically).
    RenderVertex q[6] = {corner(x0, y1, u0, v0), corner(x1, y1, u1, v0), corner(x1, y0, u1, v1),
                         corner(x0, y1, u0, v0), corner(x1, y0, u1, v1), corner(x0, y0, u0, v1)};
    b.drawTriangles(s.texture, q, 6);
}

namespace {
bool apart(const Rect& a, const Rect& b) {
    return a.x > b.x + b.w || b.x > a.x + a.w || a.y > b.y + b.h || b.y > a.y + a.h;
}
}  // namespace

bool SpriteRenderer::outsideView(const Camera& cam) const {
    const Rect view = cam.worldViewRect();
    const Rect bb = bounds();
    if (tiledSize.x > 0 && tiledSize.y > 0) return apart(bb, view);  // tiles ignore rotation
    // Turned about its pivot the quad stays within the circle through its farthest corner.
    const Vec3 p = transform()->position();
    const float fx = std::max(p.x - bb.x, bb.x + bb.w - p.x), fy = std::max(p.y - bb.y, bb.y + bb.h - p.y);
    const float r = std::sqrt(fx * fx + fy * fy);
    return apart({p.x - r, p.y - r, 2 * r, 2 * r}, view);
}

void SpriteRenderer::drawWorld(RenderBackend& b, const Camera& cam) {
    const Sprite* s = sprite.get();
    if (!s || fade <= 0 || outsideView(cam)) return;  // nothing is submitted for what the camera cannot see
    Color tint = color;
    tint.a *= fade;
    if (tiledSize.x > 0 && tiledSize.y > 0) {
        // Repeat whole tiles from the pivot corner (tiled ground and walls); rotation is ignored.
        Vec2 one = s->size();
        Vec3 sc = transform()->lossyScale();
        Rect bb = bounds();
        float ppu = cam.pixelsPerUnit();
        int nx = std::max(1, static_cast<int>(std::ceil(tiledSize.x / one.x - 1e-3f)));
        int ny = std::max(1, static_cast<int>(std::ceil(tiledSize.y / one.y - 1e-3f)));
        float tw = one.x * std::fabs(sc.x), th = one.y * std::fabs(sc.y);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                Vec2 tl = cam.worldToTarget({bb.x + static_cast<float>(i) * tw, bb.y + static_cast<float>(j + 1) * th});
                b.drawRect(s->texture, s->rect, {tl.x, tl.y, tw * ppu, th * ppu}, tint, flipX != (sc.x < 0),
                           flipY != (sc.y < 0));
            }
        return;
    }
    drawSpriteQuad(b, cam, *transform(), *s, tint, flipX, flipY);
}

}  // namespace bn
