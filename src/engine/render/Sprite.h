// SPDX-License-Identifier: MIT

// Images, sprites, sprite clips and sprite sheets.
//
// Sprite sheet (content/sprites/<sheet>.png + <sheet>.json):
//   {"image": "ninja.png", "pixelsPerUnit": 64,
//    "frames": {"ninja_idle_0": {"rect": [x, y, w, h], "pivot": [0.5, 0.0]}},
//    "clips": {"ninja_idle": {"frames": ["ninja_idle_0", ...], "fps": 8, "loop": true}}}
// rect in pixels from the image's top-left; pivot as a fraction of the frame from its
// bottom-left (default [0.5, 0.5]); pixelsPerUnit default 100.
//
// Sprite references (AssetRef<Sprite> fields, Assets::load<Sprite>):
//   "<sheet>/<frame>"              a frame of content/sprites/<sheet>.json ("ninja/ninja_idle_0");
//                                  <sheet> may contain folders ("ui/menu/buttons/ok")
//   "<image.png>#x,y,w,h[,px,py[,ppu]]"  a sub-rect of any PNG under content/ (tiles of a map):
//                                  "levels/bamboo_tiles.png#0,0,64,64,0.5,0.5,64"
// Clip references (AssetRef<SpriteClip>): "<sheet>/<clip>".
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace bn {

// Largest width or height of an image file (pixels): what every renderer we target takes as one
// texture. Bigger images are refused when loaded, from their header, so none is decoded.
inline constexpr int kMaxImageSide = 8192;

// An image. A PNG file is only measured when loaded (its header gives the size); its pixels are
// decoded when a drawing backend first asks for them, so a headless run never decodes one.
// Backends turn the pixels into their own texture when first drawn.
struct Texture {
    static constexpr const char* kAssetType = "Texture";
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();
    int width = 0;
    int height = 0;
    std::string path;
    // The RGBA surface (byte order R,G,B,A), decoded on first use; null when decoding failed
    // (reported once, naming the file).
    SDL_Surface* surface() const;
    bool decoded() const { return surface_ != nullptr; }
    // Loads a PNG (content-relative, or absolute): reads its size, not its pixels. nullptr with
    // `error` set when the file is missing or is not a PNG.
    static std::shared_ptr<Texture> loadFile(const std::string& path, std::string& error);
    // Takes ownership of an RGBA surface (text rendering, tests).
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* s, std::string name);

private:
    mutable SDL_Surface* surface_ = nullptr;  // owned
    mutable bool decodeFailed_ = false;
    std::string file_;  // resolved file to decode; empty for images made in memory
};

struct Sprite {
    static constexpr const char* kAssetType = "Sprite";
    std::string name;  // frame name
    const Texture* texture = nullptr;
    Rect rect;               // pixels in the image, from its top-left
    Vec2 pivot{0.5f, 0.5f};  // fraction of the frame, from its bottom-left
    float pixelsPerUnit = 100;
    // Size in world units.
    Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
};

struct SpriteClip {
    static constexpr const char* kAssetType = "SpriteClip";
    std::string name;
    std::vector<const Sprite*> frames;
    float fps = 12;
    bool loop = true;
    float length() const { return fps > 0 ? static_cast<float>(frames.size()) / fps : 0.f; }
};

struct SpriteSheet {
    static constexpr const char* kAssetType = "SpriteSheet";
    std::string path;  // content-relative JSON path
    std::shared_ptr<Texture> texture;
    float pixelsPerUnit = 100;
    std::map<std::string, Sprite, std::less<>> frames;
    std::map<std::string, SpriteClip, std::less<>> clips;

    const Sprite* frame(std::string_view name) const;
    const SpriteClip* clip(std::string_view name) const;
    // Parses a sheet file (content-relative, e.g. "sprites/ninja.json"). nullptr with `error`.
    static std::shared_ptr<SpriteSheet> loadFile(const std::string& jsonPath, std::string& error);
};

// Registers the "Texture", "Sprite", "SpriteClip" and "SpriteSheet" loaders (idempotent; the
// render system calls it, tests may call it directly).
void registerSpriteLoaders();

}  // namespace bn
