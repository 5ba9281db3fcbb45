// SPDX-License-Identifier: MIT

// Sprite sheets, sprite drawing through the camera, facing, sorting and visibility.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "render_test_util.h"

using namespace bn;
using bn::test::Px;

namespace {

// Checks the path from sheet files to pixels: a reference such as "test/red" is loaded through
// Assets, held by a SpriteRenderer, placed by the Camera and drawn to an offscreen target whose
// pixels are counted. Tests that draw call makeContent() before sprite(), so that the reference
// resolves, and offscreen() before the first frame. A frame must be drawn, by count() or an engine
// tick, before pixel() or countNoDraw() reads it. The last two tests do without the fixture and
// work on Texture and a render backend directly, each in a temporary directory of its own.
class RenderSprite : public bn::test::RenderTest {
protected:
    // A camera at the origin showing 10 x 10 world units on 100 x 100 pixels (10 px per unit).
    Camera* camera() {
        auto* g = GameObject::create("Cam");
        // The view looks towards +z, so a camera at z -10 has the sprites at z 0 in front of it.
        g->transform()->setPosition({0, 0, -10});
        auto* c = g->addComponent<Camera>();
        // Half the height of the view: 100 pixels / (2 x 5 units) = 10 pixels per unit. The width
        // follows the target's shape, so 200 x 100 pixels show 20 x 10 units.
        c->orthographicSize = 5;
        c->backgroundColor = Color::black();
        return c;
    }
    SpriteRenderer* sprite(const char* name, const std::string& ref, Vec3 pos) {
        auto* g = GameObject::create(name);
        g->transform()->setPosition(pos);
        auto* r = g->addComponent<SpriteRenderer>();
        // A non-fatal check, because gtest's ASSERT macros only work in functions that return
        // void.
        EXPECT_TRUE(r->setSprite(ref));
        return r;
    }
};

TEST_F(RenderSprite, SheetParsesFramesPivotsAndClips) {
    makeContent();
    std::string err;
    const auto* s = Assets::load<Sprite>("test/whole", err);
    ASSERT_TRUE(s) << err;
    EXPECT_EQ(s->rect, (Rect{0, 0, 4, 2}));
    EXPECT_EQ(s->pivot, (Vec2{0, 0}));
    EXPECT_EQ(s->size(), (Vec2{4, 2}));
    const auto* red = Assets::load<Sprite>("test/red", err);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->pivot, (Vec2{0.5f, 0.5f}));  // default pivot
    const auto* clip = Assets::load<SpriteClip>("test/walk", err);
    ASSERT_TRUE(clip) << err;
    ASSERT_EQ(clip->frames.size(), 2u);
    EXPECT_EQ(clip->frames[1]->name, "blue");
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
    // A sub-rect of a plain image (map tiles use this).
    const auto* tile = Assets::load<Sprite>("sprites/test.png#2,0,2,2,0.5,0,1", err);
    ASSERT_TRUE(tile) << err;
    // After the # come the rect (2,0,2,2) and then the pivot (0.5,0).
    EXPECT_EQ(tile->rect, (Rect{2, 0, 2, 2}));
    EXPECT_EQ(tile->pivot, (Vec2{0.5f, 0}));
}

TEST_F(RenderSprite, BadSheetsAndReferencesAreRefusedWithTheReason) {
    makeContent();
    // Each case is a whole sheet, the reference to load from it, and a piece of text the error
    // must contain. The clip cases with a bad "fps" or "loop" ask for the valid frame "a", so one
    // bad clip is enough to refuse the sheet's frames too. In the second case x 3 + width 2 = 5
    // runs past the 4-pixel image.
    struct Case {
        const char* json;
        const char* ref;
        const char* expect;
    } cases[] = {
        {R"({"pixelsPerUnit": 1, "frames": {}})", "bad/x", "\"image\""},
        {R"({"image": "test.png", "frames": {"a": {"rect": [3, 0, 2, 2]}}})", "bad/a", "outside the image"},
        {R"({"image": "test.png", "frames": {"a": {"rect": [0, 0, 2]}}})", "bad/a", "rect"},
        {R"({"image": "test.png", "frames": {"a": {"rect": [0, 0, 2, 2], "pivot": "c"}}})", "bad/a", "pivot"},
        {R"({"image": "test.png", "frames": {}, "clips": {"c": {"frames": ["zz"]}}})", "bad/zz", "missing frame"},
        {R"({"image": "nope.png", "frames": {}})", "bad/x", "cannot load image"},
        {R"({"image": "test.png", "frames": {"a": {"rect": [0, 0, 2, 2]}}})", "bad/b", "no frame \"b\""},
        {R"({"image": "test.png", "frames": {}})", "noslash", "<sheet>/<frame>"},
        // A value of the wrong kind is named, never thrown.
        {R"({"image": "test.png", "pixelsPerUnit": "big", "frames": {}})", "bad/x", "\"pixelsPerUnit\""},
        {R"({"image": "test.png", "frames": {"a": {"rect": [0, 0, 2, 2], "pixelsPerUnit": [1]}}})", "bad/a",
         "frame \"a\": \"pixelsPerUnit\""},
        {R"({"image": "test.png", "frames": {"a": {"rect": [0, 0, 2, 2]}}, "clips": {"c": {"frames": ["a"], "fps": "9"}}})",
         "bad/a", "clip \"c\": \"fps\""},
        {R"({"image": "test.png", "frames": {"a": {"rect": [0, 0, 2, 2]}}, "clips": {"c": {"frames": ["a"], "loop": 1}}})",
         "bad/a", "clip \"c\": \"loop\""},
    };
    for (auto& c : cases) {
        // Each case rewrites the same bad.json, so a sheet kept from the case before must not
        // answer for it.
        Assets::clear();
        writeFile("sprites/bad.json", c.json);
        std::string err;
        EXPECT_EQ(Assets::load<Sprite>(c.ref, err), nullptr) << c.json;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.json << " -> " << err;
    }
}

TEST_F(RenderSprite, CameraMapsWorldAndScreenBothWays) {
    offscreen(200, 100);
    auto* cam = camera();
    cam->transform()->setPosition({3, 1, -10});
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 10.f);
    // The point is 1 unit right of and above the camera, and the middle of the target is (100,
    // 50), so it lands on (110, 60).
    Vec2 s = cam->worldToScreenPoint({4, 2, 0});
    EXPECT_FLOAT_EQ(s.x, 110);
    EXPECT_FLOAT_EQ(s.y, 60);  // bottom-left origin
    // The bottom-left corner lies 10 units left and 5 below the camera: 3 - 10 = -7 and 1 - 5 =
    // -4.
    Vec3 w = cam->screenToWorldPoint({0, 0});
    EXPECT_FLOAT_EQ(w.x, -7);
    EXPECT_FLOAT_EQ(w.y, -4);
    Ray r = cam->screenPointToRay({110, 60});
    EXPECT_FLOAT_EQ(r.origin.x, 4);
    EXPECT_FLOAT_EQ(r.origin.y, 2);
    EXPECT_EQ(r.direction, (Vec3{0, 0, 1}));
    EXPECT_EQ(cam->worldViewRect(), (Rect{-7, -4, 20, 10}));
}

TEST_F(RenderSprite, SpriteLandsWhereTheCameraSaysWithItsPivot) {
    makeContent();
    offscreen(100, 100);
    camera();
    // "whole" is 4 x 2 units with its pivot at the bottom-left: at (1, 1) it covers x 1..5, y 1..3,
    // i.e. pixels x 60..100, y (from the top) 20..40.
    sprite("S", "test/whole", {1, 1, 0});
    // Each colour fills half of the 4-unit width: 2 x 2 units, or 20 x 20 pixels.
    EXPECT_EQ(count(isRed), 20 * 20);
    EXPECT_EQ(countNoDraw(isBlue), 20 * 20);
    // The probes sit just inside opposite corners, and the last one just outside the left edge at
    // x 60, so a shift of a few pixels is caught.
    EXPECT_TRUE(isRed(pixel(61, 21)));
    EXPECT_TRUE(isBlue(pixel(99, 39)));
    EXPECT_FALSE(isRed(pixel(59, 21)));
}

TEST_F(RenderSprite, NegativeScaleFacesLeftAroundThePivot) {
    makeContent();
    offscreen(100, 100);
    camera();
    auto* r = sprite("S", "test/whole", {0, 0, 0});
    // Called for the frame it draws, not for its result; pixel() then reads that frame.
    count(isRed);
    EXPECT_TRUE(isRed(pixel(55, 45)));  // right of the pivot: the red half first
    // The pivot is at pixel (50, 50), so the sprite moves from x 50..90 to 10..50, with red on
    // 30..50 and blue on 10..30.
    r->transform()->setLocalScale({-1, 1, 1});
    count(isRed);
    EXPECT_TRUE(isRed(pixel(45, 45)));  // mirrored to the left of the pivot, red next to it
    EXPECT_TRUE(isBlue(pixel(15, 45)));
    EXPECT_EQ(countNoDraw(isRed), 400);
    // flipX mirrors the same way; both together cancel out.
    r->flipX = true;
    count(isRed);
    EXPECT_TRUE(isRed(pixel(55, 45)));
}

TEST_F(RenderSprite, SortingLayerThenOrderThenCreationDecideWhatIsOnTop) {
    makeContent();
    offscreen(100, 100);
    camera();
    auto* a = sprite("A", "test/red", {0, 0, 0});
    auto* b = sprite("B", "test/blue", {0, 0, 0});
    count(isRed);
    // Both sprites cover the same pixels with equal layer and order, so the one created later is
    // on top.
    EXPECT_TRUE(isBlue(pixel(50, 50)));
    a->sortingOrder = 1;
    count(isRed);
    EXPECT_TRUE(isRed(pixel(50, 50)));
    // The layer outranks the order: b wins although a has the higher sortingOrder, and below it
    // loses again in "Background".
    b->sortingLayer = "Foreground";
    count(isRed);
    EXPECT_TRUE(isBlue(pixel(50, 50)));
    b->sortingLayer = "Background";
    count(isRed);
    EXPECT_TRUE(isRed(pixel(50, 50)));
    {
        LogCapture cap;
        b->sortingLayer = "NoSuchLayer";  // drawn with Default, reported once
        // Two frames are drawn with the unknown layer, so a warning given on each frame would be
        // counted twice.
        count(isRed);
        count(isRed);
        EXPECT_EQ(std::count_if(cap.lines().begin(), cap.lines().end(),
                                [](const std::string& l) { return l.find("NoSuchLayer") != std::string::npos; }),
                  1);
    }
}

TEST_F(RenderSprite, VisibilityFollowsActivationAndEnabling) {
    makeContent();
    offscreen(100, 100);
    camera();
    auto* parent = GameObject::create("P");
    auto* r = sprite("S", "test/red", {0, 0, 0});
    // The sprite is made at the root and then hung under the parent, so switching off the parent
    // alone has to hide it.
    r->gameObject()->transform()->setParent(parent->transform());
    EXPECT_GT(count(isRed), 0);
    parent->setActive(false);
    EXPECT_EQ(count(isRed), 0);
    parent->setActive(true);
    EXPECT_GT(count(isRed), 0);
    r->setEnabled(false);
    EXPECT_EQ(count(isRed), 0);
    r->setEnabled(true);
    r->color = {1, 1, 1, 0};
    EXPECT_EQ(count(isRed), 0);
    // Made opaque again, so that the zero count below can only come from the destroyed object.
    r->color = {1, 1, 1, 1};
    destroy(r->gameObject());
    Engine::get().tick(0.016);
    EXPECT_EQ(count(isRed), 0);
}

TEST_F(RenderSprite, RotatedSpriteKeepsItsArea) {
    makeContent();
    offscreen(100, 100);
    camera();
    auto* r = sprite("S", "test/whole", {0, 0, 0});
    // A quarter turn takes (x, y) to (-y, x), so the sprite covers world x -2..0 and y 0..4, or
    // pixels x 30..50 and y 10..50, with the red half at the bottom next to the pivot.
    r->transform()->setEulerAngles({0, 0, 90});
    // Area is exact; the colour split of a 4-pixel texture moves with the sampler's texel rounding.
    int red = count(isRed), blue = countNoDraw(isBlue);
    // 40 x 20 pixels make 800; the tolerance is 5%.
    EXPECT_NEAR(red + blue, 800, 40);
    // Turned a quarter anticlockwise about its bottom-left pivot: the sprite stands left of it.
    EXPECT_TRUE(isRed(pixel(45, 45)));
    EXPECT_TRUE(isBlue(pixel(45, 15)));
}

TEST_F(RenderSprite, OnlySpritesTheCameraCanSeeAreSubmitted) {
    makeContent();
    auto& rs = offscreen(100, 100);
    camera();  // sees x and y in -5..5
    // "whole" is 4 x 2 units with its pivot at the bottom-left corner.
    struct Case {
        Vec3 pos;
        float degrees;
        // Expected draw calls for the frame: 0 or 1, as the case's own sprite is the only one in
        // the scene.
        int calls;
        const char* what;
    } cases[] = {
        {{1, 1, 0}, 0, 1, "inside"},
        {{-8, 0, 0}, 0, 1, "partly inside on the left"},
        {{20, 0, 0}, 0, 0, "right of the view"},
        {{0, -7.5f, 0}, 0, 0, "below the view"},
        {{5.5f, 0, 0}, 180, 1, "outside unturned, turned back into view about its pivot"},
        {{10, 0, 0}, 180, 0, "outside however it is turned"},
        {{-5.5f, -5.5f, 0}, 45, 1, "a corner reaching into the view"},
    };
    // Turned by 180 degrees, a sprite at x 5.5 covers 1.5..5.5 and reaches the view, while one at
    // x 10 covers 6..10 and does not. For the 45 degree case the far bottom corner, 4 units along,
    // moves to about (-2.7, -2.7), well inside.
    for (const Case& c : cases) {
        auto* r = sprite("S", "test/whole", c.pos);
        r->transform()->setEulerAngles({0, 0, c.degrees});
        Engine::get().tick(0.016);
        EXPECT_EQ(rs.backend().drawCalls(), c.calls) << c.what;
        // A submitted sprite must also leave coloured pixels, so a draw call that lands off the
        // target does not pass.
        if (c.calls == 1) {
            EXPECT_GT(countNoDraw(isRed) + countNoDraw(isBlue), 0) << c.what;
        }
        // Gone before the next case draws, or its draw call would be added to that case's count.
        Engine::get().destroyImmediate(r->gameObject());
    }
}

TEST_F(RenderSprite, NullBackendDrawsNothingAndScreenshotStillWorks) {
    makeContent();
    auto& rs = RenderSystem::get();  // default: the null backend (headless)
    EXPECT_FALSE(rs.backend().draws());
    camera();
    sprite("S", "test/red", {0, 0, 0});
    Engine::get().tick(0.016);
    auto path = (tmp_ / "shot.png").string();
    EXPECT_EQ(rs.screenshot(path), "");
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, rs.screenWidth());
    SDL_FreeSurface(s);
}

}  // namespace

// Images are measured when loaded and decoded only when a drawing backend asks for the pixels.
TEST(TextureLoading, APngIsMeasuredAtLoadAndDecodedOnFirstUse) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("bn-tex-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path good = dir / "good.png";
    {
        // Unequal sides show up a swap of width and height, and three different channel values do
        // the same for the byte order.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
        ASSERT_EQ(IMG_SavePNG(s, good.c_str()), 0);
        SDL_FreeSurface(s);
    }
    std::string error;
    auto t = Texture::loadFile(good.string(), error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->width, 7);
    EXPECT_EQ(t->height, 5);
    EXPECT_FALSE(t->decoded()) << "loading does not decode";
    ASSERT_NE(t->surface(), nullptr);
    EXPECT_TRUE(t->decoded());
    EXPECT_EQ(t->surface()->w, 7);
    EXPECT_EQ(static_cast<const unsigned char*>(t->surface()->pixels)[1], 20) << "RGBA byte order";

    // A good header over a broken body loads, then reports the file when the pixels are needed.
    const fs::path broken = dir / "broken.png";
    {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // A PNG starts with an 8-byte signature and a 25-byte header chunk, so 40 bytes keep the
        // size readable and cut off the image data that follows.
        bytes.resize(40);
        bytes += "not image data";
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // it is loaded.
        std::ofstream(broken, std::ios::binary) << bytes;
    }
    auto b = Texture::loadFile(broken.string(), error);
    ASSERT_NE(b, nullptr) << error;
    {
        LogCapture log;
        EXPECT_EQ(b->surface(), nullptr);
        EXPECT_TRUE(log.contains("broken.png")) << "the decode error names the file";
        // Asked a second time, so that the log count below shows the failure is not reported
        // again.
        EXPECT_EQ(b->surface(), nullptr);
        EXPECT_EQ(log.lines().size(), 1u) << "reported once";
    }

    struct Bad {
        fs::path file;
        const char* why;
    } bad[] = {{dir / "missing.png", "no such file"},
               {dir / "text.png", "not a PNG"},
               {dir / "huge.png", "20000x20000 pixels, more than the limit of 8192 per side"},
               {dir / "tall.png", "1x8193 pixels, more than the limit"}};
    // The name ends in .png but the content is text, so the refusal has to come from the bytes.
    std::ofstream(dir / "text.png") << "{\"not\": \"an image\"}";
    // Headers that claim more pixels than any texture holds, over no data worth the name.
    for (auto [name, w, h] : {std::tuple{"huge.png", 20000u, 20000u}, std::tuple{"tall.png", 1u, 8193u}}) {
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        for (int i = 0; i < 4; ++i) {
            // Width and height are big-endian 32-bit numbers at bytes 16 and 20, after the
            // signature, the chunk length and the chunk type. 8193, one past the limit, is 0x2001
            // and becomes 00 00 20 01.
            bytes[std::size_t(16 + i)] = char((w >> (24 - 8 * i)) & 0xff);
            bytes[std::size_t(20 + i)] = char((h >> (24 - 8 * i)) & 0xff);
        }
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    for (const Bad& c : bad) {
        // Emptied so that a message from the case before cannot satisfy the checks.
        error.clear();
        EXPECT_EQ(Texture::loadFile(c.file.string(), error), nullptr) << c.file;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find(c.file.filename().string()), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

// A turned sprite through the renderer's rotated copy covers the pixels the two-triangle form
// covers, in the same colours; they may part only along the edges.
TEST(RotatedCopy, DrawsThePixelsOfTheTwoTriangleForm) {
    namespace fs = std::filesystem;
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(img, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Left half red, right half blue, so a mirrored or wrongly turned copy differs in
            // colour even where its outline fits.
            auto* p = static_cast<std::uint8_t*>(img->pixels) + y * img->pitch + x * 4;
            p[0] = x < 8 ? 255 : 0, p[1] = 0, p[2] = x < 8 ? 0 : 255, p[3] = 255;
        }
    auto tex = Texture::fromSurface(img, "pattern");
    const fs::path dir = fs::temp_directory_path() / ("bn-rot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Draws the pattern once on a fresh 96 x 96 target, by either method, and returns the picture
    // read back from its PNG. The caller frees the surface.
    auto render = [&](bool rotatedCopy, float angle) {
        auto b = makeOffscreenBackend(96, 96);
        b->beginFrame(Color::black());
        // A 48 x 24 rect from (24, 36), centred on (48, 48). Its half diagonal is about 27 pixels,
        // so it stays on the target at any angle.
        const Rect dst{48 - 8 * 3, 48 - 4 * 3, 16 * 3, 8 * 3};  // scaled 3x, turned about its centre
        // Measured from the corner of dst, not from the target's origin.
        const Vec2 centre{24, 12};
        if (rotatedCopy) {
            b->drawRotatedRect(tex.get(), {0, 0, 16, 8}, dst, centre, angle, Color::white(), false, false);
        } else {
            const float r = angle * math::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
            auto at = [&](float x, float y, float u, float v) {  // clockwise on a y-down target
                // Moves the point so that the centre is the origin, turns it and moves it back. At
                // 90 degrees an offset of (24, 0) becomes (0, 24), which is downwards and so
                // clockwise on this target.
                float lx = x - centre.x, ly = y - centre.y;
                return RenderVertex{dst.x + centre.x + lx * cs - ly * sn, dst.y + centre.y + lx * sn + ly * cs, u, v,
                                    Color::white()};
            };
            // Two triangles that share the diagonal from (0, 0) to (48, 24), with texture
            // coordinates from 0 to 1.
            RenderVertex q[6] = {at(0, 0, 0, 0), at(48, 0, 1, 0),  at(48, 24, 1, 1),
                                 at(0, 0, 0, 0), at(48, 24, 1, 1), at(0, 24, 0, 1)};
            b->drawTriangles(tex.get(), q, 6);
        }
        b->endFrame();
        const fs::path file = dir / (std::string(rotatedCopy ? "copy" : "tris") + ".png");
        EXPECT_EQ(b->savePng(file.string()), "");
        return IMG_Load(file.c_str());
    };
    for (float angle : {30.f, 90.f, 135.f, -60.f}) {
        SDL_Surface* a = render(true, angle);
        SDL_Surface* t = render(false, angle);
        ASSERT_TRUE(a && t);
        // Both pictures are brought to one known byte order before single channels are compared.
        SDL_Surface* ac = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* tc = SDL_ConvertSurfaceFormat(t, SDL_PIXELFORMAT_RGBA32, 0);
        int covered = 0, differ = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                auto* pa = static_cast<std::uint8_t*>(ac->pixels) + y * ac->pitch + x * 4;
                auto* pt = static_cast<std::uint8_t*>(tc->pixels) + y * tc->pitch + x * 4;
                // Coverage is counted on the two-triangle picture, which serves as the reference.
                const bool lit = pt[0] > 128 || pt[2] > 128;
                covered += lit ? 1 : 0;
                // Only whether red and blue are over half strength is compared, so small
                // differences in shade do not count.
                const bool same = (pa[0] > 128) == (pt[0] > 128) && (pa[2] > 128) == (pt[2] > 128);
                differ += same ? 0 : 1;
            }
        EXPECT_NEAR(covered, 48 * 24, 48) << angle;
        // Edges: the outline (2 x (48 + 24) pixels) and the red / blue boundary inside (24).
        EXPECT_LE(differ, 2 * (48 + 24) + 24) << "only edge pixels may differ at " << angle << " degrees";
        for (SDL_Surface* s : {a, t, ac, tc}) SDL_FreeSurface(s);
    }
    fs::remove_all(dir);
}
