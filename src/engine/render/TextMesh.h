// SPDX-License-Identifier: MIT

// World-space text with a drawing order (floating numbers, signs). One line is `characterSize`
// world units tall; the anchor says which point of the text box sits at the transform.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"

namespace bn {

class TextMesh : public Behaviour, public WorldDrawable {
    BN_COMPONENT(TextMesh, Behaviour)
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 0.5f;  // world height of one line
    int fontSize = 48;           // rasterisation size in pixels
    std::string font = Fonts::kDefaultFont;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;  // the "drawing order"
    // World units; when > 0, lines break at spaces so that none is wider (a single word wider than
    // this still runs over).
    float wrapWidth = 0;

    TextMesh() = default;

    void setText(std::string t) { text = std::move(t); }
    void setColor(Color c) { color = c; }
    void setSortingOrder(int o) { sortingOrder = o; }
    // World size of the text box as drawn, lines broken (rasterises when needed; {0, 0} without a font).
    Vec2 worldSize();
    // The text as drawn: `text` with the line breaks `wrapWidth` asks for.
    const std::string& shownText();

    // Operations by name: "SetText"(string).
    void SetText(const std::string& t) { text = t; }

    void onEnable() override;
    void onDisable() override;
    int drawSortingLayer() const override;
    int drawSortingOrder() const override { return sortingOrder; }
    void drawWorld(RenderBackend& b, const Camera& cam) override;

private:
    TextCache cache_;
    std::string wrapped_, wrappedFrom_;  // the broken text and the text it was broken from
    float wrappedWidth_ = -1, wrappedSize_ = -1;
};

}  // namespace bn
