// SPDX-License-Identifier: MIT

#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace bn {

namespace {

// fonts-dejavu-core's folder: a content font missing from the content folder (or a dangling link
// to this folder) is taken from here by its file name, else the regular face is used.
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontFolder = "fonts/";
constexpr int kMaxOutline = 16;  // pixels

// A handle is opened at one fixed size, so the size is part of the key. The path is the string the
// caller gave, before it is resolved: "DejaVuSans" and "fonts/DejaVuSans.ttf" reach the same file
// through two entries.
struct FontKey {
    std::string path;
    int size;
    bool operator<(const FontKey& o) const { return size != o.size ? size < o.size : path < o.path; }
};

// Owns the open handles until Fonts::closeAll. A nullptr value records a failed load.
std::map<FontKey, TTF_Font*>& fonts() {
    static std::map<FontKey, TTF_Font*> m;
    return m;
}

// A font is a path (absolute, or under the content folder) or a bare name of the fonts folder:
// "DejaVuSans-Bold" is fonts/DejaVuSans-Bold.ttf.
std::filesystem::path fontFile(const std::string& font) {
    if (font[0] == '/') return font;
    // A dot is enough to count as an extension: "Title.v2" is looked up as it stands in the
    // content folder, without the fonts folder or ".ttf".
    if (font.find('/') != std::string::npos || std::filesystem::path(font).has_extension()) return Paths::content(font);
    return Paths::content(std::string(kFontFolder) + font + ".ttf");
}

// Returns a handle that stays owned by the cache, so callers must not close it. A size of zero or
// less gives nullptr without touching the cache.
TTF_Font* openFont(const std::string& font, int size) {
    if (size <= 0) return nullptr;
    // Clamped before the key is built, so sizes 600 and 900 share the entry for 512.
    size = std::min(size, 512);
    FontKey key{font, size};
    auto& m = fonts();
    // A hit may be nullptr: a font that failed once is neither retried nor logged again until
    // closeAll empties the map.
    if (auto it = m.find(key); it != m.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::error("SDL_ttf: {}", TTF_GetError());
        m[key] = nullptr;
        return nullptr;
    }
    const std::string path = font.empty() ? Fonts::kDefaultFont : font;
    const std::filesystem::path full = fontFile(path);
    TTF_Font* f = nullptr;
    std::error_code ec;
    // The error_code overload reports false instead of throwing when the path cannot be examined,
    // which leads on to the fallback.
    const bool present = std::filesystem::exists(full, ec);
    std::string why = "is missing";
    if (present) {
        f = TTF_OpenFont(full.string().c_str(), size);
        if (!f) why = "(" + full.string() + ") cannot be read as a font: " + TTF_GetError();
    }
    if (!f) {
        std::string fallback = std::string(kSystemFontDir) + full.filename().string();
        if (!std::filesystem::exists(fallback)) fallback = kSystemFont;
        f = TTF_OpenFont(fallback.c_str(), size);
        if (f) Log::warn("font {} {}; using {}", path, why, fallback);
        else Log::error("no font: {} {}, and {} cannot be opened", path, why, fallback);
    }
    m[key] = f;
    return f;
}

// Calls fn once per line, without the '\n'. "a\n" yields "a" and then "", and an empty text still
// yields one empty line.
template <typename Fn>
void forLines(const std::string& text, Fn fn) {
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        fn(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

}  // namespace

// The enum runs row by row from the top left, so i % 3 is the column and i / 3 the row:
// LowerCenter is 7, giving x = 1 * 0.5 = 0.5 and y = 1 - 2 * 0.5 = 0. Values outside the enum are
// treated as MiddleCenter.
Vec2 textAnchorPivot(TextAnchor a) {
    int i = static_cast<int>(a);
    if (i < 0 || i > 8) i = 4;
    return {static_cast<float>(i % 3) * 0.5f, 1.f - static_cast<float>(i / 3) * 0.5f};
}

// The width is that of the widest line and the height is the line count times the font's line
// skip, so empty lines add height too. An outline is not included; render adds room for it.
Vec2 Fonts::measure(const std::string& text, const std::string& font, int pixelSize) {
    TTF_Font* f = openFont(font, pixelSize);
    if (!f || text.empty()) return {};
    int w = 0, lines = 0;
    forLines(text, [&](const std::string& line) {
        int lw = 0, lh = 0;
        if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
        w = std::max(w, lw);
        ++lines;
    });
    return {static_cast<float>(w), static_cast<float>(lines * TTF_FontLineSkip(f))};
}

std::string Fonts::wrap(const std::string& text, const std::string& font, int pixelSize, float width) {
    TTF_Font* f = openFont(font, pixelSize);
    if (!f || text.empty() || width <= 0) return text;
    auto widthOf = [&](const std::string& s) {
        int w = 0, h = 0;
        if (!s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return static_cast<float>(w);
    };
    std::string out;
    bool firstLine = true;
    forLines(text, [&](const std::string& line) {
        if (!firstLine) out += '\n';
        firstLine = false;
        if (widthOf(line) <= width) {
            out += line;
            return;
        }
        std::string cur;  // the line being filled; blanks leading the source line stay
        std::size_t i = 0;
        while (i < line.size()) {
            const std::size_t gapEnd = line.find_first_not_of(' ', i);
            if (gapEnd == std::string::npos) break;  // trailing blanks
            // With no further blank, find returns npos and min turns it into the end of the line.
            const std::size_t wordEnd = std::min(line.find(' ', gapEnd), line.size());
            const std::string gap = line.substr(i, gapEnd - i), word = line.substr(gapEnd, wordEnd - gapEnd);
            // The first word is accepted whatever its width, otherwise an overlong one would leave
            // an empty line before it. With 10-pixel characters and a width of 50, "ab cd ef"
            // keeps "ab cd" (50) and moves "ef" down, since adding it would make 80.
            if (i == 0 || widthOf(cur + gap + word) <= width) {
                cur += gap + word;
            } else {
                out += cur;
                out += '\n';
                cur = word;
            }
            i = wordEnd;
        }
        out += cur;
    });
    return out;
}

std::shared_ptr<Texture> Fonts::render(const std::string& text, const std::string& font, int pixelSize, int outline,
                                       float lineAlign) {
    TTF_Font* f = openFont(font, pixelSize);
    if (!f || text.empty()) return nullptr;
    outline = std::clamp(outline, 0, kMaxOutline);
    Vec2 size = measure(text, font, pixelSize);
    // Text made only of line breaks has height but no width, and ends here.
    if (size.x <= 0 || size.y <= 0) return nullptr;
    // The rim needs room on both sides: a 100 x 20 text with outline 2 gets a 104 x 24 surface.
    const int pad = 2 * outline;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x) + pad, static_cast<int>(size.y) + pad,
                                                      32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // Transparent white rather than transparent black: blending a half-covered white edge pixel
    // into it keeps the colour white and puts the coverage in alpha, where black would turn plain
    // text's edges grey.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
    const int skip = TTF_FontLineSkip(f);
    // The rim first (SDL_ttf grows an outlined line by the outline on every side, so it goes that
    // much further up and left), then the plain glyphs over it.
    auto pass = [&](int rim, SDL_Color colour, int at) {
        TTF_SetFontOutline(f, rim);
        int y = at;
        forLines(text, [&](const std::string& line) {
            if (!line.empty()) {
                int lw = 0, lh = 0;
                TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
                const int dx = static_cast<int>(std::lround((size.x - static_cast<float>(lw)) * lineAlign));
                SDL_Surface* ls = TTF_RenderUTF8_Blended(f, line.c_str(), colour);
                if (ls) {
                    SDL_SetSurfaceBlendMode(ls, SDL_BLENDMODE_BLEND);
                    SDL_Rect dst{at + dx - rim, y - rim, ls->w, ls->h};
                    SDL_BlitSurface(ls, nullptr, out, &dst);
                    SDL_FreeSurface(ls);
                }
            }
            // Advances for empty lines and for lines that failed to render as well, so the lines
            // below keep their place.
            y += skip;
        });
        // The handle is shared through the cache, so a leftover outline would change what later
        // measure and wrap calls see.
        TTF_SetFontOutline(f, 0);
    };
    if (outline > 0) pass(outline, SDL_Color{0, 0, 0, 255}, outline);
    pass(0, SDL_Color{255, 255, 255, 255}, outline);
    return Texture::fromSurface(out, "text:" + text);
}

// Fonts are closed before the library shuts down, as they depend on it. Clearing the map also
// forgets failed loads, and the next openFont starts SDL_ttf again.
void Fonts::closeAll() {
    for (auto& [k, f] : fonts())
        if (f) TTF_CloseFont(f);
    fonts().clear();
    if (TTF_WasInit()) TTF_Quit();
}

// The returned pointer belongs to the cache and should not be kept across a call with other
// parameters. A nullptr result is remembered like a texture, so a failing font is not rendered
// again each frame.
const Texture* TextCache::get(const std::string& text, const std::string& font, int pixelSize, int outline,
                              float lineAlign) {
    if (text != text_ || font != font_ || pixelSize != size_ || outline != outline_ || lineAlign != lineAlign_) {
        text_ = text;
        font_ = font;
        size_ = pixelSize;
        outline_ = outline;
        lineAlign_ = lineAlign;
        tex_ = Fonts::render(text, font, pixelSize, outline, lineAlign);
    }
    return tex_.get();
}

}  // namespace bn
