// SPDX-License-Identifier: MIT

// Drawing backends behind one small interface: an SDL renderer in a window, an SDL software
// renderer on a surface (offscreen, PNG screenshots), and a null backend that draws nothing.
//
// Coordinates given to a backend are target pixels with the origin at the top-left (SDL's
// convention); the render system converts from world units and from UI space (bottom-left).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace bn {

struct Texture;

// One vertex of a textured triangle list (target pixels, texture coordinates 0..1, colour).
struct RenderVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color color;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The logical size drawing happens in (the window letterboxes it to the real size).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // True when draw calls reach pixels (false for the null backend: the frame skips all drawing).
    virtual bool draws() const { return true; }

    virtual void beginFrame(Color clear) = 0;
    // Triangles (`count` vertices, a multiple of 3) with `texture` (nullptr: plain colour).
    virtual void drawTriangles(const Texture* texture, const RenderVertex* vertices, int count) = 0;
    // Axis-aligned textured rectangle: `src` in texture pixels (w == 0: the whole texture),
    // `dst` in target pixels; `flipX/flipY` mirror the image. Fast path for unrotated sprites.
    virtual void drawRect(const Texture* texture, Rect src, Rect dst, Color tint, bool flipX, bool flipY) = 0;
    // `dst` (as drawRect) turned by `angleDeg` clockwise on the target about `center` (relative to
    // dst's top-left). The cheap path for a plain rotation of one sprite.
    virtual void drawRotatedRect(const Texture* texture, Rect src, Rect dst, Vec2 center, float angleDeg, Color tint,
                                 bool flipX, bool flipY) = 0;
    virtual void endFrame() = 0;

    // Writes the last finished frame as a PNG; returns an error text or empty.
    virtual std::string savePng(const std::string& path) = 0;
    // Drops textures made from `t` (its surface is going away).
    virtual void forgetTexture(const Texture* /*t*/) {}
    // Counters of the last frame (bench, tests).
    int drawCalls() const { return drawCalls_; }

protected:
    int drawCalls_ = 0;
};

// Draws nothing (headless runs and tests that only need logic).
std::unique_ptr<RenderBackend> makeNullBackend(int width = 1280, int height = 720);
// SDL software renderer on an RGBA surface; works without a display (SDL_VIDEODRIVER=dummy).
// Returns nullptr after logging when SDL cannot create it.
std::unique_ptr<RenderBackend> makeOffscreenBackend(int width = 1280, int height = 720);
// SDL renderer on a window (vsync when `vsync`), with a fixed logical size letterboxed into the
// window. The window is not owned.
std::unique_ptr<RenderBackend> makeWindowBackend(SDL_Window* window, int logicalWidth, int logicalHeight, bool vsync);

// Offscreen backends expose their pixels for tests: RGBA8 bytes, row by row from the top.
// Returns false when `b` is not an offscreen backend.
bool readPixel(const RenderBackend& b, int x, int y, std::uint8_t rgba[4]);

}  // namespace bn
