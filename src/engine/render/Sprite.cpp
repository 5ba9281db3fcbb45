// SPDX-License-Identifier: MIT

#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace bn {

// Loads textures, sprite sheets, single sprites and clips, and registers a loader for each with
// the asset system. A texture load reads just the PNG header, so sizes can be checked at once
// while the pixels wait for the first surface() call. A sheet load parses JSON, loads its texture,
// then builds the frames and last the clips, which point at those frames. Sprite and clip
// references are split into a sheet and a name and looked up in the loaded sheet, while a
// reference with '#' cuts a rectangle straight from an image. Loaders report failure by returning
// null and filling the error text.
void textureDestroyed(const Texture* t);  // RenderBackend.cpp

namespace {

// A path starting with '/' is used as it is; anything else is taken relative to the content
// folder.
std::string resolvePath(const std::string& p) {
    if (!p.empty() && p[0] == '/') return p;
    return Paths::content(p).string();
}

void initImage() {
    static bool done = false;
    if (done) return;
    // Set before the attempt, so a failed start is logged once and not tried again for each image.
    done = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::warn("SDL_image PNG support: {}", IMG_GetError());
}

// Demands exactly `n` numbers. On failure `out` may already be partly written, so callers must not
// use it then.
bool readFloats(const nlohmann::json& v, float* out, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!jsonToFloat(v[i], out[i])) return false;
    }
    return true;
}

// "sprites/ninja.json", "ninja", "ui/menu" -> "sprites/<...>.json"
std::string sheetPath(std::string_view sheet) {
    std::string s(sheet);
    // A name that already ends in ".json" passes through unchanged, so applying this twice does no
    // harm: "ui/menu" gives "sprites/ui/menu.json", and that gives itself.
    if (s.size() > 5 && s.ends_with(".json")) return s;
    return "sprites/" + s + ".json";
}

}  // namespace

Texture::~Texture() {
    // Comes before the surface is freed, so the render side hears of it while this texture's
    // address is still valid.
    textureDestroyed(this);
    if (surface_) SDL_FreeSurface(surface_);
}

namespace {
// The surface in RGBA byte order (frees `s` when it converts). Null when it cannot convert.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        return c;
    }
    return s;
}

// Width and height from a PNG's signature and IHDR chunk. False when it is not a PNG.
bool readPngSize(const std::string& file, int& w, int& h) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;  // a pipe or device would block or stream
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width at offset 16 and height at offset 20.
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the high byte first, so the bytes 0, 0, 1, 0 make 256 on any host.
    auto be32 = [](const unsigned char* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    const std::uint32_t uw = be32(b + 16), uh = be32(b + 20);
    // Zero sizes are invalid in PNG, and the upper bound keeps the casts to int below from
    // changing the value.
    if (uw == 0 || uh == 0 || uw > 0x7fffffffu || uh > 0x7fffffffu) return false;
    w = int(uw);
    h = int(uh);
    return true;
}
}  // namespace

// Decodes on the first call and keeps the result. The texture still owns the returned surface, so
// callers must not free it. A texture built by fromSurface has no file and simply returns what it
// was given.
SDL_Surface* Texture::surface() const {
    if (surface_ || decodeFailed_ || file_.empty()) return surface_;
    initImage();
    SDL_Surface* s = IMG_Load(file_.c_str());
    if (s) s = toRgba(s);
    // Frame rectangles were checked against the header's size, so a picture that decodes to
    // another size is refused; otherwise they could reach outside the pixels.
    if (!s || s->w != width || s->h != height) {
        Log::error("cannot decode image {}: {}", path, s ? "its size differs from its header" : IMG_GetError());
        if (s) SDL_FreeSurface(s);
        // Makes a broken file cost one decode and one log line, not one per call.
        decodeFailed_ = true;
        return nullptr;
    }
    surface_ = s;
    return surface_;
}

// Takes over `s` in every case: it is kept, or freed after conversion, even when the conversion
// fails. The caller must not use or free it afterwards.
std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* s, std::string name) {
    if (!s) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) return nullptr;
        s = c;
    }
    auto t = std::make_shared<Texture>();
    t->surface_ = s;
    t->width = s->w;
    t->height = s->h;
    t->path = std::move(name);
    return t;
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path, std::string& error) {
    const std::string file = resolvePath(path);
    int w = 0, h = 0;
    if (!readPngSize(file, w, h)) {
        std::ifstream probe(file, std::ios::binary);
        error = "cannot load image " + path + (probe ? ": not a PNG file" : ": no such file");
        return nullptr;
    }
    // Refused from the header, before a byte is decoded: a small file may claim a huge picture.
    if (w > kMaxImageSide || h > kMaxImageSide) {
        error = "cannot load image " + path + ": it is " + std::to_string(w) + "x" + std::to_string(h) +
                " pixels, more than the limit of " + std::to_string(kMaxImageSide) + " per side";
        return nullptr;
    }
    // No pixels are loaded yet, so a file with a good header and damaged image data succeeds here
    // and fails later in surface().
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->path = path;
    t->file_ = file;
    return t;
}

const Sprite* SpriteSheet::frame(std::string_view name) const {
    auto it = frames.find(name);
    return it == frames.end() ? nullptr : &it->second;
}

const SpriteClip* SpriteSheet::clip(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

// Any fault in a checked entry rejects the whole sheet, with a text naming the file and, where it
// applies, the frame or clip. Nothing half built is returned.
std::shared_ptr<SpriteSheet> SpriteSheet::loadFile(const std::string& jsonPath, std::string& error) {
    std::string text;
    if (auto read = readFile(resolvePath(jsonPath), text); !read) {
        error = "cannot open sprite sheet " + jsonPath + " (" + read.error + ")";
        return nullptr;
    }
    nlohmann::json doc;
    if (auto e = parseJson(text, doc)) {
        error = jsonPath + ": not valid JSON: " + e.text();
        return nullptr;
    }
    if (!doc.is_object()) {
        error = jsonPath + ": not a JSON object";
        return nullptr;
    }
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->path = jsonPath;
    if (!doc.contains("image") || !doc["image"].is_string()) {
        error = jsonPath + ": \"image\" must name the PNG";
        return nullptr;
    }
    std::string dir;
    // The image is named relative to the sheet's own folder, slash included: "sprites/ninja.json"
    // with image "ninja.png" loads "sprites/ninja.png". Without a slash `dir` stays empty.
    if (auto slash = jsonPath.rfind('/'); slash != std::string::npos) dir = jsonPath.substr(0, slash + 1);
    sheet->texture = Texture::loadFile(dir + doc["image"].get<std::string>(), error);
    if (!sheet->texture) return nullptr;
    if (!optionalFloat(doc, "pixelsPerUnit", 100.f, sheet->pixelsPerUnit) || sheet->pixelsPerUnit <= 0) {
        error = jsonPath + ": \"pixelsPerUnit\" must be positive";
        return nullptr;
    }
    if (doc.contains("frames")) {
        if (!doc["frames"].is_object()) {
            error = jsonPath + ": \"frames\" must be an object";
            return nullptr;
        }
        for (auto& [name, f] : doc["frames"].items()) {
            Sprite s;
            s.name = name;
            // A plain pointer: the sheet's shared texture keeps it valid, so a frame must not
            // outlive its sheet.
            s.texture = sheet->texture.get();
            // A frame without its own value inherits the sheet's, which is why the sheet's is read
            // first.
            if (!optionalFloat(f, "pixelsPerUnit", sheet->pixelsPerUnit, s.pixelsPerUnit) || s.pixelsPerUnit <= 0) {
                error = jsonPath + ": frame \"" + name + "\": \"pixelsPerUnit\" must be positive";
                return nullptr;
            }
            float r[4], p[2];
            if (!f.is_object() || !f.contains("rect") || !readFloats(f["rect"], r, 4)) {
                error = jsonPath + ": frame \"" + name + "\" needs \"rect\": [x, y, w, h]";
                return nullptr;
            }
            // Touching the far edge is allowed: in an image 64 wide, x 48 with width 16 ends at 64
            // and passes, while x 49 is refused.
            if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 ||
                r[0] + r[2] > static_cast<float>(sheet->texture->width) ||
                r[1] + r[3] > static_cast<float>(sheet->texture->height)) {
                error = jsonPath + ": frame \"" + name + "\" lies outside the image";
                return nullptr;
            }
            s.rect = {r[0], r[1], r[2], r[3]};
            // A missing pivot leaves the Sprite's default in place; one that is present but
            // malformed is an error.
            if (f.contains("pivot")) {
                if (!readFloats(f["pivot"], p, 2)) {
                    error = jsonPath + ": frame \"" + name + "\" has a bad \"pivot\"";
                    return nullptr;
                }
                s.pivot = {p[0], p[1]};
            }
            sheet->frames.emplace(name, std::move(s));
        }
    }
    if (doc.contains("clips") && doc["clips"].is_object()) {
        for (auto& [name, c] : doc["clips"].items()) {
            SpriteClip clip;
            clip.name = name;
            if (!c.is_object() || !c.contains("frames") || !c["frames"].is_array()) {
                error = jsonPath + ": clip \"" + name + "\" needs \"frames\"";
                return nullptr;
            }
            for (auto& fn : c["frames"]) {
                // Clips are parsed after the frames because each name is resolved here. The clip
                // stores pointers into sheet->frames, so those entries must not be removed or
                // replaced while the clip is in use.
                const Sprite* s = fn.is_string() ? sheet->frame(fn.get<std::string>()) : nullptr;
                if (!s) {
                    error = jsonPath + ": clip \"" + name + "\" names a missing frame " + fn.dump();
                    return nullptr;
                }
                clip.frames.push_back(s);
            }
            if (!optionalFloat(c, "fps", 12.f, clip.fps) || clip.fps <= 0) {
                error = jsonPath + ": clip \"" + name + "\": \"fps\" must be a positive number";
                return nullptr;
            }
            if (!optionalBool(c, "loop", true, clip.loop)) {
                error = jsonPath + ": clip \"" + name + "\": \"loop\" must be true or false";
                return nullptr;
            }
            sheet->clips.emplace(name, std::move(clip));
        }
    }
    return sheet;
}

namespace {

// A sprite cut from a plain image ("img.png#x,y,w,h[,px,py[,ppu]]").
struct LooseSprite {
    std::shared_ptr<Texture> texture;
    Sprite sprite;
};

// Lets sprites cut from one image share a texture. The cache holds weak pointers, so it does not
// keep an image alive; once the last user is gone, the next request loads the file again.
std::shared_ptr<Texture> sharedImage(const std::string& path, std::string& error) {
    static std::map<std::string, std::weak_ptr<Texture>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end())
        if (auto t = it->second.lock()) return t;
    auto t = Texture::loadFile(path, error);
    // Assigning replaces an expired entry, where emplace would leave the dead one in place. Failed
    // loads are not stored, so they are tried again.
    if (t) cache[path] = t;
    return t;
}

std::shared_ptr<const void> loadSprite(const std::string& ref, std::string& error) {
    if (auto hash = ref.find('#'); hash != std::string::npos) {
        // Values not given keep these defaults: pivot in the middle and 100 pixels per unit.
        // "img.png#0,16,32,32" fills the first four and leaves the other three.
        float v[7] = {0, 0, 0, 0, 0.5f, 0.5f, 100};
        int n = 0;
        std::string rest = ref.substr(hash + 1);
        std::size_t pos = 0;
        // The test is <= so that a trailing comma gives one more, empty part, which is then
        // refused: "1,2,3,4," is an error and not a rectangle of four numbers.
        while (n < 7 && pos <= rest.size()) {
            std::size_t comma = rest.find(',', pos);
            std::string part = rest.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            char* end = nullptr;
            v[n] = std::strtof(part.c_str(), &end);
            // `*end` catches text after the number, so "12px" is refused rather than read as 12.
            if (part.empty() || end == part.c_str() || *end) {
                error = "bad sprite rectangle in " + ref;
                return nullptr;
            }
            ++n;
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
        // Five numbers would be a pivot x without its y, so the accepted counts are four, six and
        // seven.
        if (n < 4 || n == 5 || v[2] <= 0 || v[3] <= 0 || v[6] <= 0) {
            error = "a sprite of an image is \"image.png#x,y,w,h[,pivotX,pivotY[,pixelsPerUnit]]\": " + ref;
            return nullptr;
        }
        auto ls = std::make_shared<LooseSprite>();
        ls->texture = sharedImage(ref.substr(0, hash), error);
        if (!ls->texture) return nullptr;
        ls->sprite.name = ref;
        ls->sprite.texture = ls->texture.get();
        ls->sprite.rect = {v[0], v[1], v[2], v[3]};
        ls->sprite.pivot = {v[4], v[5]};
        ls->sprite.pixelsPerUnit = v[6];
        // Points at the sprite but shares ownership of the whole LooseSprite, so holding the
        // sprite also holds the texture it refers to.
        return std::shared_ptr<const void>(ls, &ls->sprite);
    }
    // Splits at the last slash because sheet names may contain slashes: "ui/menu/ok" is frame "ok"
    // of sheet "ui/menu". An empty sheet or frame name is refused.
    auto slash = ref.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == ref.size()) {
        error = "a sprite reference is \"<sheet>/<frame>\": \"" + ref + "\"";
        return nullptr;
    }
    const auto* sheet = Assets::load<SpriteSheet>(sheetPath(std::string_view(ref).substr(0, slash)), error);
    if (!sheet) return nullptr;
    const Sprite* s = sheet->frame(std::string_view(ref).substr(slash + 1));
    if (!s) {
        error = "sprite sheet " + sheet->path + " has no frame \"" + ref.substr(slash + 1) + "\"";
        return nullptr;
    }
    // The sheet stays cached as long as the sprite is (both live until Assets::clear).
    return std::shared_ptr<const void>(std::shared_ptr<const void>(), s);
}

// Same split as for sprites, but the last part is looked up among the sheet's clips: "ninja/run"
// is clip "run" of "sprites/ninja.json".
std::shared_ptr<const void> loadClip(const std::string& ref, std::string& error) {
    auto slash = ref.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == ref.size()) {
        error = "a clip reference is \"<sheet>/<clip>\": \"" + ref + "\"";
        return nullptr;
    }
    const auto* sheet = Assets::load<SpriteSheet>(sheetPath(std::string_view(ref).substr(0, slash)), error);
    if (!sheet) return nullptr;
    const SpriteClip* c = sheet->clip(std::string_view(ref).substr(slash + 1));
    if (!c) {
        error = "sprite sheet " + sheet->path + " has no clip \"" + ref.substr(slash + 1) + "\"";
        return nullptr;
    }
    // Owns nothing, like the sprite case above: the clip belongs to the cached sheet and is valid
    // only as long as that sheet is.
    return std::shared_ptr<const void>(std::shared_ptr<const void>(), c);
}

}  // namespace

// Called both at static initialisation and from the RenderSystem constructor; the flag makes
// whichever comes second do nothing.
void registerSpriteLoaders() {
    static bool done = false;
    if (done) return;
    done = true;
    Assets::registerLoader("Texture", [](const std::string& p, std::string& e) -> std::shared_ptr<const void> {
        return Texture::loadFile(p, e);
    });
    Assets::registerLoader("SpriteSheet", [](const std::string& p, std::string& e) -> std::shared_ptr<const void> {
        // Expands short names here too, so "ninja" and "sprites/ninja.json" read the same file.
        return SpriteSheet::loadFile(sheetPath(p), e);
    });
    Assets::registerLoader("Sprite", loadSprite);
    Assets::registerLoader("SpriteClip", loadClip);
}

namespace {
// Scene files may name sprites before any render code ran.
[[maybe_unused]] const bool kLoadersRegistered = (registerSpriteLoaders(), true);
}  // namespace

}  // namespace bn
