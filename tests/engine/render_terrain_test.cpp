// SPDX-License-Identifier: MIT

// Terrain polygons: ear-clipping triangulation, the textured fill on a world-space grid and the
// edge strips on upward faces, checked on offscreen pixels.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/TerrainPolygonRenderer.h"
#include "render_test_util.h"

using namespace bn;
using bn::test::Px;

namespace {

float polygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

std::vector<Vec2> reversed(std::vector<Vec2> p) { return {p.rbegin(), p.rend()}; }

// An L: the top-right quarter of an 8 x 8 square is cut away (area 48).
const std::vector<Vec2> kL = {{-4, -4}, {4, -4}, {4, 0}, {0, 0}, {0, 4}, {-4, 4}};
// A ramp rising to the right: bottom (-4,-4)..(4,-4), right side up to (4,0).
const std::vector<Vec2> kRamp = {{-4, -4}, {4, -4}, {4, 0}};

TEST(TerrainTriangulation, CoversConcavePolygonsInEitherWinding) {
    struct Case {
        const char* what;
        std::vector<Vec2> pts;
    };
    const Case cases[] = {
        {"L shape", kL},
        {"L shape, clockwise", reversed(kL)},
        {"arrow with a reflex tip", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}},
        {"slope with a collinear point on its base", {{0, 0}, {2, 0}, {5, 0}, {5, 3}}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
    };
    for (const Case& c : cases) {
        std::vector<int> idx;
        ASSERT_TRUE(triangulatePolygon(c.pts, idx)) << c.what;
        ASSERT_FALSE(idx.empty()) << c.what;
        ASSERT_LE(idx.size(), (c.pts.size() - 2) * 3) << c.what;
        float sum = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const Vec2 a = c.pts[static_cast<std::size_t>(idx[t])], b = c.pts[static_cast<std::size_t>(idx[t + 1])],
                       d = c.pts[static_cast<std::size_t>(idx[t + 2])];
            const float cr = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
            EXPECT_GT(cr, 0) << c.what << ": triangle " << t / 3 << " is not counter-clockwise";
            sum += cr * 0.5f;
        }
        // Ears never overlap and never leave the outline, so their areas add up to the polygon's.
        EXPECT_NEAR(sum, polygonArea(c.pts), 1e-4f) << c.what;
    }
}

TEST(TerrainTriangulation, RefusesWhatIsNotASimplePolygon) {
    const std::vector<std::vector<Vec2>> bad = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}},          // no area
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},  // bow tie
    };
    for (const auto& pts : bad) {
        std::vector<int> idx{1, 2, 3};
        EXPECT_FALSE(triangulatePolygon(pts, idx)) << pts.size() << " points";
        EXPECT_TRUE(idx.empty());
    }
}

class RenderTerrain : public bn::test::RenderTest {
protected:
    // A camera at the origin showing 10 x 10 world units on 100 x 100 pixels (10 px per unit).
    void camera() {
        offscreen(100, 100);
        auto* g = GameObject::create("Cam");
        g->transform()->setPosition({0, 0, -10});
        auto* c = g->addComponent<Camera>();
        c->orthographicSize = 5;
        c->backgroundColor = Color::black();
    }
    TerrainPolygonRenderer* terrain(const std::vector<Vec2>& pts, Vec3 pos = {}) {
        auto* g = GameObject::create("Slope");
        g->transform()->setPosition(pos);
        auto* t = g->addComponent<TerrainPolygonRenderer>();
        t->points = pts;
        return t;
    }
    static void setSprite(AssetRef<Sprite>& ref, const char* path) {
        std::string err;
        ref.asset = Assets::load<Sprite>(path, err);
        ref.path = path;
        ASSERT_TRUE(ref.asset) << err;
    }
    // Pixel of a world point (camera above).
    Px at(float wx, float wy) { return pixel(static_cast<int>(50 + wx * 10), static_cast<int>(50 - wy * 10)); }
    // sprites/big.png: 64 x 32 pixels, left half red, right half blue, 16 pixels per unit: frames
    // "whole" (4 x 2 units, pivot bottom-left) and "blue" (2 x 2). The software renderer maps texture
    // coordinates to whole texels, so tiles need more than a handful of pixels to sample cleanly.
    void makeBigSheet() {
        makeContent();
        test::writeRedBluePng(tmp_ / "sprites/big.png", 64, 32);
        writeFile("sprites/big.json", R"({"image": "big.png", "pixelsPerUnit": 16,
            "frames": {"whole": {"rect": [0, 0, 64, 32], "pivot": [0, 0]}, "red": {"rect": [0, 0, 32, 32]},
                       "blue": {"rect": [32, 0, 32, 32]}}})");
    }
    static bool isBlack(Px p) { return p.r < 30 && p.g < 30 && p.b < 30; }
};

TEST_F(RenderTerrain, ConcaveFillCoversItsAreaAndLeavesTheNotchEmpty) {
    for (bool clockwise : {false, true}) {
        Engine::reset();
        camera();
        TerrainPolygonRenderer* t = terrain(clockwise ? reversed(kL) : kL);
        t->color = Color::white();
        const int white = count(isWhite);
        EXPECT_NEAR(white, 4800, 4800 * 0.03) << (clockwise ? "clockwise" : "counter-clockwise");
        EXPECT_TRUE(isBlack(at(2, 2))) << "the cut-away quarter stays background";
        EXPECT_TRUE(isWhite(at(-2, 2)));
        EXPECT_TRUE(isWhite(at(2, -2)));
        EXPECT_TRUE(isBlack(at(4.5f, -2)));
    }
}

TEST_F(RenderTerrain, FillSpriteRepeatsOnTheWorldGrid) {
    makeBigSheet();
    camera();
    // "whole" is 4 x 2 units: red on x mod 4 in [0, 2), blue on [2, 4), wherever the object sits.
    TerrainPolygonRenderer* t = terrain({{-5, -4}, {3, -4}, {3, 0}, {-1, 0}, {-1, 4}, {-5, 4}}, {1, 0, 0});
    setSprite(t->fillSprite, "big/whole");
    const int red = count(isRed), blue = countNoDraw(isBlue);
    EXPECT_NEAR(red + blue, 4800, 4800 * 0.03);
    EXPECT_NEAR(red, 2400, 2400 * 0.05);
    struct Probe {
        float x, y;
        bool red;
    };
    const Probe probes[] = {{-3.5f, -2, true}, {-1.5f, 3, false},    {0.5f, -2, true},
                            {2.5f, -3, false}, {-2.5f, -3.5f, true}, {1.5f, -0.5f, true}};
    for (const Probe& pr : probes) {
        const Px p = at(pr.x, pr.y);
        EXPECT_TRUE(pr.red ? isRed(p) : isBlue(p)) << "at " << pr.x << ", " << pr.y;
    }
    EXPECT_TRUE(isBlack(at(2, 2)));
    // Moving the object moves the outline, not the grid: the fill re-tiles.
    t->transform()->setPosition({0, 0, 0});
    count(isRed);
    EXPECT_TRUE(isBlue(at(-4.5f, -2))) << "x = -4.5 is in a blue column of the world grid";
    EXPECT_TRUE(isRed(at(-3.5f, -2)));
    EXPECT_TRUE(isBlack(at(3.5f, -2)));
}

TEST_F(RenderTerrain, EdgeStripRunsOnlyAlongUpwardFaces) {
    makeBigSheet();
    for (bool clockwise : {false, true}) {
        Engine::reset();
        camera();
        TerrainPolygonRenderer* t = terrain(clockwise ? reversed(kRamp) : kRamp);
        setSprite(t->edgeSprite, "big/blue");
        t->edgeThickness = 1;
        const char* what = clockwise ? "clockwise" : "counter-clockwise";
        // White fill, a blue strip 1 unit deep under the ramp's top (length sqrt(80)).
        const int blue = count(isBlue);
        EXPECT_NEAR(blue, std::sqrt(80.f) * 100, 120) << what;
        EXPECT_TRUE(isBlue(at(0, -2.4f))) << what << ": just under the ramp";
        EXPECT_TRUE(isBlue(at(3, -0.8f))) << what << ": near the top end";
        EXPECT_TRUE(isWhite(at(0, -3.6f))) << what << ": deeper than the strip";
        EXPECT_TRUE(isWhite(at(3.6f, -2.5f))) << what << ": along the right side, which faces sideways";
        EXPECT_TRUE(isWhite(at(2, -3.8f))) << what << ": along the bottom, which faces down";
        EXPECT_TRUE(isBlack(at(-2, 0))) << what << ": above the ramp";
    }
}

TEST_F(RenderTerrain, SteadyFramesReuseTheGeometry) {
    makeBigSheet();
    camera();
    TerrainPolygonRenderer* t = terrain(kL);
    setSprite(t->fillSprite, "big/red");
    setSprite(t->edgeSprite, "big/blue");
    const int fill = t->fillVertexCount();
    const int edge = t->edgeVertexCount();
    // The L's flat tops face up (two edges), its sides and bottom do not.
    EXPECT_EQ(edge, 6 * (4 + 4));  // 1-unit pieces (2 x 2 frame at thickness 1) on two 4-unit tops
    EXPECT_GT(fill, 0);
    count(isRed);
    const int* tri = t->triangles().data();
    count(isRed);
    EXPECT_EQ(t->triangles().data(), tri) << "nothing changed: the triangulation is kept";
    t->points[3] = {1, 0};  // widen the notch's corner: rebuilt on the next frame
    count(isRed);
    EXPECT_NE(t->fillVertexCount(), 0);
    EXPECT_TRUE(isRed(at(0.3f, 2))) << "inside the new slanted side";
}

TEST_F(RenderTerrain, BrokenOutlineDrawsNothingAndWarnsOnce) {
    camera();
    LogCapture log;
    TerrainPolygonRenderer* t = terrain({{-3, -3}, {3, 3}, {3, -3}, {-3, 3}});
    EXPECT_EQ(count(isWhite), 0);
    count(isWhite);
    int warnings = 0;
    for (auto& l : log.lines()) warnings += l.find("not a simple polygon") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(t->triangles().empty());
}

}  // namespace
