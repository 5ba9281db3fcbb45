// SPDX-License-Identifier: MIT

// Fonts (SDL2_ttf) and text rasterisation shared by TextMesh and UI labels.
// Font paths are content-relative ("fonts/DejaVuSans.ttf", the default); when a font is missing,
// the file of the same name in /usr/share/fonts/truetype/dejavu/ is used instead, else DejaVuSans.ttf
// there. The source tree and a plain install carry the two DejaVu faces; the .deb links them to
// the files of fonts-dejavu-core.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace bn {

enum class TextAnchor : int {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Fraction of the text box (from its bottom-left) that an anchor names.
Vec2 textAnchorPivot(TextAnchor a);

class Fonts {
public:
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";
    // White text on transparent pixels, lines split at '\n'; nullptr for empty text or no font.
    // The caller tints it when drawing. With an outline (pixels), every glyph gets a black rim of
    // that width, which the tint leaves black: the text reads over bright and busy backgrounds.
    // `lineAlign` places each line in the block's width: 0 left, 0.5 centred, 1 right.
    static std::shared_ptr<Texture> render(const std::string& text, const std::string& font, int pixelSize,
                                           int outline = 0, float lineAlign = 0);
    // The text broken into lines no wider than `width` pixels: greedily at blanks, a run of blanks
    // where a line breaks is dropped; existing '\n' breaks stay; a word wider than the width
    // keeps a line of its own. Unchanged when it fits (or with no font).
    static std::string wrap(const std::string& text, const std::string& font, int pixelSize, float width);
    // Pixel size of the text without rendering it ({0, 0} when no font).
    static Vec2 measure(const std::string& text, const std::string& font, int pixelSize);
    // Closes every opened font (engine reset / shutdown).
    static void closeAll();
};

// A cached rendering of one string: re-rasterised only when text, font or size change, so a
// steady frame allocates nothing.
class TextCache {
public:
    // Returns the texture for the current parameters (nullptr for empty text / no font).
    const Texture* get(const std::string& text, const std::string& font, int pixelSize, int outline = 0,
                       float lineAlign = 0);
    void reset() {
        tex_.reset();
        text_.clear();
        size_ = 0;
    }

private:
    std::shared_ptr<Texture> tex_;
    std::string text_, font_;
    int size_ = 0, outline_ = 0;
    float lineAlign_ = 0;
};

}  // namespace bn
