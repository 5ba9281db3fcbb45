// SPDX-License-Identifier: MIT

#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace bn {

// Draws a string as one textured quad. The text is wrapped if a width is set, cache_ supplies a
// texture for the result, and a temporary sprite over the whole texture goes through the shared
// sprite quad code. Font pixels become world units by the ratio of characterSize to fontSize, used
// alike for wrapping, measuring and drawing.
BN_REGISTER(TextMesh) {
    c.field("text", &TextMesh::text);
    c.field("color", &TextMesh::color);
    c.field("characterSize", &TextMesh::characterSize);
    c.field("fontSize", &TextMesh::fontSize);
    c.field("font", &TextMesh::font);
    c.enumField("anchor", &TextMesh::anchor,
                {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                 "LowerCenter", "LowerRight"});
    c.field("sortingLayer", &TextMesh::sortingLayer);
    c.field("sortingOrder", &TextMesh::sortingOrder);
    c.field("wrapWidth", &TextMesh::wrapWidth);
    c.method("SetText", &TextMesh::SetText);
}

void TextMesh::onEnable() { RenderSystem::get().addWorld(this); }
void TextMesh::onDisable() {
    if (auto* rs = RenderSystem::find()) rs->removeWorld(this);
}

int TextMesh::drawSortingLayer() const {
    auto* rs = RenderSystem::find();
    return rs ? rs->sortingLayerIndex(sortingLayer) : 0;
}

// Greedy wrapping: words join the line until the next one would pass wrapWidth. With wrapping off,
// the text itself is returned.
const std::string& TextMesh::shownText() {
    if (wrapWidth <= 0 || fontSize <= 0) return text;
    if (text == wrappedFrom_ && wrapWidth == wrappedWidth_ && characterSize == wrappedSize_) return wrapped_;
    wrappedFrom_ = text;
    wrappedWidth_ = wrapWidth;
    wrappedSize_ = characterSize;
    // World units per font pixel: characterSize 1 and fontSize 50 give 0.02, so a 200 pixel line
    // is 4 units wide.
    const float k = characterSize / static_cast<float>(fontSize);
    wrapped_.clear();
    std::string line;
    std::size_t i = 0;
    while (i <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", i), text.size());
        const std::string word = text.substr(i, end - i);
        const std::string longer = line.empty() ? word : line + " " + word;
        // A word too wide on its own stays whole on its line, since an empty line is never broken.
        if (!line.empty() && Fonts::measure(longer, font, fontSize).x * k > wrapWidth) {
            wrapped_ += line + "\n";
            line = word;
        } else {
            line = longer;
        }
        // Line breaks in the text are kept, including empty lines.
        if (end < text.size() && text[end] == '\n') {
            wrapped_ += line + "\n";
            line.clear();
        }
        i = end + 1;
    }
    wrapped_ += line;
    return wrapped_;
}

// The object's scale is not included.
Vec2 TextMesh::worldSize() {
    const Texture* t = cache_.get(shownText(), font, fontSize);
    if (!t || fontSize <= 0) return {};
    // One line of fontSize pixels is characterSize units tall.
    float k = characterSize / static_cast<float>(fontSize);
    return {static_cast<float>(t->width) * k, static_cast<float>(t->height) * k};
}

void TextMesh::drawWorld(RenderBackend& b, const Camera& cam) {
    if (text.empty() || color.a <= 0) return;
    const Texture* t = cache_.get(shownText(), font, fontSize);
    if (!t) return;
    Sprite s;
    s.texture = t;
    s.rect = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
    s.pivot = textAnchorPivot(anchor);
    // The inverse of the ratio in worldSize, so the quad has that size before scaling.
    s.pixelsPerUnit = static_cast<float>(fontSize) / characterSize;
    // The text reads left to right whatever the facing of its parents.
    Vec3 sc = transform()->lossyScale();
    // Flipping on a negative scale cancels its sign: -2 times -1 draws at 2.
    drawSpriteQuad(b, cam, *transform(), s, color, sc.x < 0, sc.y < 0);
}

}  // namespace bn
