// SPDX-License-Identifier: MIT

#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace bn {

// Live SDL backends, so that a texture going away drops the SDL textures made from it. Never
// destroyed: textures cached in statics made before it are released after it at exit.
std::vector<RenderBackend*>& liveBackends() {
    static auto* list = new std::vector<RenderBackend*>;
    return *list;
}

// The pointer serves only as a lookup key. Dropping the entries matters beyond memory: a new
// Texture may be given the same address and would otherwise find the old one's pixels.
void textureDestroyed(const Texture* t) {
    for (auto* b : liveBackends()) b->forgetTexture(t);
}

namespace {

// Adding 0.5 rounds to the nearest byte instead of down: 0.5 becomes 128, and 1 becomes 255.5,
// which truncates to 255.
Uint8 toByte(float v) { return static_cast<Uint8>(math::clamp01(v) * 255.f + 0.5f); }

// Output pixels a snapped rectangle's position and size lie past a whole pixel, away from zero, so
// that truncating them after the renderer's scale still lands on that pixel.
constexpr float kSnapNudgePx = 1.f / 64.f;

// Pushes away from zero because truncation goes towards it: 3 becomes 3.015625 and -3 becomes
// -3.015625, which truncate back to 3 and -3.
float nudged(float wholePx) { return wholePx + std::copysign(kSnapNudgePx, wholePx); }

// Keeps a size so that code asking for the screen's dimensions still works without a display.
// savePng returns an error text, since an empty string means success.
class NullBackend : public RenderBackend {
public:
    NullBackend(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    bool draws() const override { return false; }
    void beginFrame(Color) override {}
    void drawTriangles(const Texture*, const RenderVertex*, int) override {}
    void drawRotatedRect(const Texture*, Rect, Rect, Vec2, float, Color, bool, bool) override {}
    void drawRect(const Texture*, Rect, Rect, Color, bool, bool) override {}
    void endFrame() override {}
    std::string savePng(const std::string&) override { return "the null renderer has no pixels"; }

private:
    int w_, h_;
};

// Draws through an SDL renderer, either into a surface it owns (target_ set) or into a window
// (target_ null). SDL textures are made from a Texture's pixels on first use and kept by its
// address until forgetTexture or the destructor. The renderer and the surface belong to this
// object; the window does not.
class SdlBackend : public RenderBackend {
public:
    SdlBackend(SDL_Renderer* r, SDL_Surface* target, int w, int h) : r_(r), target_(target), w_(w), h_(h) {
        liveBackends().push_back(this);
        verts_.reserve(1024);
    }
    // The order matters: the textures belong to the renderer and go before it, and the surface
    // goes last because the offscreen renderer draws into it.
    ~SdlBackend() override {
        std::erase(liveBackends(), this);
        for (auto& [k, t] : textures_) SDL_DestroyTexture(t);
        if (r_) SDL_DestroyRenderer(r_);
        if (target_) SDL_FreeSurface(target_);
    }
    int width() const override { return w_; }
    int height() const override { return h_; }

    void beginFrame(Color clear) override {
        drawCalls_ = 0;
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, toByte(clear.r), toByte(clear.g), toByte(clear.b), 255);
        SDL_RenderClear(r_);
        // Untextured fills honour the draw colour's alpha only in this mode.
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }

    void drawTriangles(const Texture* texture, const RenderVertex* v, int count) override {
        if (count <= 0) return;
        SDL_Texture* tex = texture ? textureFor(texture) : nullptr;
        // A texture that could not be made skips the draw; passing null on would paint plain
        // coloured triangles instead.
        if (texture && !tex) return;
        if (tex) {
            // The rectangle calls leave their tint on the cached SDL texture. It is reset here,
            // where the vertex colours do the tinting.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        verts_.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            SDL_Vertex& o = verts_[static_cast<std::size_t>(i)];
            o.position = {v[i].x, v[i].y};
            o.color = {toByte(v[i].color.r), toByte(v[i].color.g), toByte(v[i].color.b), toByte(v[i].color.a)};
            o.tex_coord = {v[i].u, v[i].v};
        }
        // Without an index list, each three vertices in a row form a triangle, so count must be a
        // multiple of three.
        SDL_RenderGeometry(r_, tex, verts_.data(), count, nullptr, 0);
        ++drawCalls_;
    }

    // SDL's software renderer truncates a rectangle's position and its size each on its own, so two
    // rectangles meeting at a fraction of a pixel leave a one-pixel gap of whatever lies behind
    // (sky between ground blocks). Both edges snap to whole output pixels instead: rectangles that
    // share an edge share its pixel on every renderer and at every window scale.
    SDL_FRect snapped(Rect dst) const {
        float sx = 1, sy = 1;
        SDL_RenderGetScale(r_, &sx, &sy);
        // The far edge is rounded from x + w rather than from the width alone. At scale 1, a
        // rectangle at 0.4 with width 10.3 ends at 10.7, which rounds to 11, and a neighbour
        // starting at 10.7 begins at 11 too.
        const float l = std::round(dst.x * sx), r = std::round((dst.x + dst.w) * sx);
        const float t = std::round(dst.y * sy), b = std::round((dst.y + dst.h) * sy);
        // Divided by the scale because the renderer multiplies by it again.
        return {nudged(l) / sx, nudged(t) / sy, (r - l + kSnapNudgePx) / sx, (b - t + kSnapNudgePx) / sy};
    }

    void drawRect(const Texture* texture, Rect src, Rect dst, Color tint, bool flipX, bool flipY) override {
        if (tint.a <= 0) return;
        const SDL_FRect d = snapped(dst);
        if (!texture) {
            SDL_SetRenderDrawColor(r_, toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a));
            SDL_RenderFillRectF(r_, &d);
            ++drawCalls_;
            return;
        }
        SDL_Texture* tex = textureFor(texture);
        if (!tex) return;
        SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w), static_cast<int>(src.h)};
        SDL_SetTextureColorMod(tex, toByte(tint.r), toByte(tint.g), toByte(tint.b));
        SDL_SetTextureAlphaMod(tex, toByte(tint.a));
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        // A source of zero width stands for the whole texture. Otherwise the source rectangle has
        // been cut to whole texture pixels above.
        SDL_RenderCopyExF(r_, tex, src.w > 0 ? &s : nullptr, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        ++drawCalls_;
    }

    // Unlike drawRect, this draws nothing without a texture and passes dst on unsnapped. center is
    // measured from dst's top-left corner, and positive angles turn clockwise, as SDL defines
    // them.
    void drawRotatedRect(const Texture* texture, Rect src, Rect dst, Vec2 center, float angleDeg, Color tint,
                         bool flipX, bool flipY) override {
        if (tint.a <= 0 || !texture) return;
        SDL_Texture* tex = textureFor(texture);
        if (!tex) return;
        SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
        SDL_FPoint c{center.x, center.y};
        SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w), static_cast<int>(src.h)};
        SDL_SetTextureColorMod(tex, toByte(tint.r), toByte(tint.g), toByte(tint.b));
        SDL_SetTextureAlphaMod(tex, toByte(tint.a));
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(r_, tex, src.w > 0 ? &s : nullptr, &d, angleDeg, &c, static_cast<SDL_RendererFlip>(flip));
        ++drawCalls_;
    }

    void endFrame() override {
        if (!target_) SDL_RenderPresent(r_);
        else SDL_RenderFlush(r_);
    }

    // Returns an empty string on success, else the reason. An offscreen target is written as it
    // is; a window's pixels are first copied into a temporary surface.
    std::string savePng(const std::string& path) override {
        SDL_Surface* shot = target_;
        SDL_Surface* owned = nullptr;
        if (!shot) {
            int ow = 0, oh = 0;
            // The real output size in pixels, which can differ from the logical size that width()
            // and height() report.
            SDL_GetRendererOutputSize(r_, &ow, &oh);
            owned = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32);
            if (!owned) return std::string("cannot read the window: ") + SDL_GetError();
            SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, owned->pixels, owned->pitch);
            shot = owned;
        }
        int rc = IMG_SavePNG(shot, path.c_str());
        // Only the temporary copy is freed; target_ stays with the backend.
        if (owned) SDL_FreeSurface(owned);
        if (rc != 0) return "cannot write " + path + ": " + IMG_GetError();
        return {};
    }

    void forgetTexture(const Texture* t) override {
        auto it = textures_.find(t);
        // A normal case: textureDestroyed tells each live backend, including those that never drew
        // this texture.
        if (it == textures_.end()) return;
        SDL_DestroyTexture(it->second);
        textures_.erase(it);
    }

    SDL_Surface* target() const { return target_; }

private:
    SDL_Texture* textureFor(const Texture* t) {
        auto it = textures_.find(t);
        if (it != textures_.end()) return it->second;
        SDL_Surface* pixels = t->surface();
        SDL_Texture* tex = pixels ? SDL_CreateTextureFromSurface(r_, pixels) : nullptr;
        if (!tex) {
            Log::error("cannot make a texture of {}: {}", t->path, SDL_GetError());
        } else {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
        // A failure is stored as well, so a broken texture is logged once and not tried again on
        // each draw.
        textures_[t] = tex;
        return tex;
    }

    SDL_Renderer* r_;
    SDL_Surface* target_;
    int w_, h_;
    std::unordered_map<const Texture*, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> verts_;
};

}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend(int width, int height) {
    return std::make_unique<NullBackend>(width, height);
}

// The software renderer writes straight into the surface, which lets its pixels be read without a
// copy. On success both pass to the backend; if the renderer fails, the surface is freed here.
// Returns nullptr on failure.
std::unique_ptr<RenderBackend> makeOffscreenBackend(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::error("cannot create an offscreen surface: {}", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::error("cannot create the software renderer: {}", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_unique<SdlBackend>(r, s, width, height);
}

std::unique_ptr<RenderBackend> makeWindowBackend(SDL_Window* window, int logicalWidth, int logicalHeight, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    // The second attempt asks for software rendering without the vsync flag, so frames may then no
    // longer be paced by the display.
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::error("cannot create a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    // Drawing stays in logical units from here on; SDL scales them to the window, and snapped
    // reads that scale back.
    SDL_RenderSetLogicalSize(r, logicalWidth, logicalHeight);  // letterboxed at other aspect ratios
    return std::make_unique<SdlBackend>(r, nullptr, logicalWidth, logicalHeight);
}

// Works only for an offscreen backend: the null and window ones have no surface to read and give
// false. Coordinates start at the top left, and rgba is left untouched when the result is false.
bool readPixel(const RenderBackend& b, int x, int y, std::uint8_t rgba[4]) {
    auto* sb = dynamic_cast<const SdlBackend*>(&b);
    if (!sb || !sb->target()) return false;
    SDL_Surface* s = sb->target();
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
    // Rows are pitch bytes apart, which can exceed w * 4. RGBA32 stores the bytes in the order r,
    // g, b, a on every platform, so they can be copied as they lie.
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    std::copy(p, p + 4, rgba);
    return true;
}

}  // namespace bn
