// SPDX-License-Identifier: MIT

// Anchor layout at two screen sizes, the canvas scaler, the safe area, and fill-amount drawing
// counted in pixels of an offscreen render.
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "render_test_util.h"

using namespace bn;
using bn::test::Px;

namespace {

// Checks where anchored rectangles land on screen and how many pixels a filled image or label
// lights. The first fixture builds a canvas with elements on it and compares screenRect() with
// hand-computed rectangles. UIFill adds an offscreen target and counts white pixels instead.
// Engine, render backend and Application settings are global, so a test sets its backend or target
// before it measures, and table-driven tests reset the engine before each row.
class UILayout : public bn::test::RenderTest {
protected:
    GameObject* canvas(bool scaler = false) {
        auto* g = GameObject::create("Canvas");
        g->addComponent<Canvas>();
        if (scaler) {
            auto* s = g->addComponent<CanvasScaler>();
            s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
            s->referenceResolution = {1280, 720};
            // With height matching the scale is screen height / 720, so 1080 gives 1.5 and 360
            // gives 0.5.
            s->matchWidthOrHeight = 1;  // match height
        }
        return g;
    }
    // Anchors are fractions of the parent's rectangle, pos is the offset of the pivot from the
    // anchor, and size is added to the span between the anchors. A stretched element with size -40
    // on a 1280 wide canvas is therefore 1240 wide.
    RectTransform* element(GameObject* parent, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
        auto* g = GameObject::create("E", parent);
        auto* rt = g->addComponent<RectTransform>();
        rt->anchorMin = amin;
        rt->anchorMax = amax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
};

TEST_F(UILayout, AnchorsPlaceElementsAtTwoScreenSizes) {
    struct Case {
        const char* what;
        Vec2 amin, amax, pivot, pos, size;
        // Expected x, y, width and height with y pointing up. For the top-left row the pivot sits
        // at (20, 720 - 20) = (20, 700), and the 50 high box hangs below it, so y is 650; at
        // height 600 the same sum gives 530.
        Rect at1280x720, at800x600;
    } cases[] = {
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50}, {20, 650, 100, 50}, {20, 530, 100, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {60, 60}, {1210, 10, 60, 60}, {730, 10, 60, 60}},
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 310, 200, 100},
         {300, 250, 200, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10, 1240, 700},
         {20, 10, 760, 580}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}, {0, 520, 800, 80}},
    };
    for (auto& c : cases) {
        Engine::reset();
        RenderSystem::get().setBackend(makeNullBackend(1280, 720));
        auto* rt = element(canvas(), c.amin, c.amax, c.pivot, c.pos, c.size);
        EXPECT_EQ(rt->screenRect(), c.at1280x720) << c.what;
        // The same element is measured again with no tick in between, so screenRect() has to
        // follow the backend's current size.
        RenderSystem::get().setBackend(makeNullBackend(800, 600));
        EXPECT_EQ(rt->screenRect(), c.at800x600) << c.what;
    }
}

TEST_F(UILayout, ChildrenFollowTheirParentAndItsScale) {
    RenderSystem::get().setBackend(makeNullBackend(1000, 500));
    auto* panel = element(canvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* child = element(panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    // The panel spans (300, 150) to (700, 350), and the child hangs from its top-right corner: 700
    // - 50 = 650 and 350 - 50 = 300.
    EXPECT_EQ(child->screenRect(), (Rect{650, 300, 50, 50}));
    // A popup scaling in about its centre takes its children along.
    panel->transform()->setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(panel->screenRect(), (Rect{400, 200, 200, 100}));
    // The shrunken panel's top-right corner is (600, 300) and the child is now 25 wide, which puts
    // its left edge at 575 and its lower edge at 275.
    EXPECT_EQ(child->screenRect(), (Rect{575, 275, 25, 25}));
    EXPECT_EQ(child->rect(), (Rect{650, 300, 50, 50})) << "rect() ignores local scales, relative to the canvas";
}

TEST_F(UILayout, ScalerKeepsTheReferenceLayoutOnOtherScreens) {
    RenderSystem::get().setBackend(makeNullBackend(1920, 1080));
    auto* rt = element(canvas(true), {0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50});
    // The 720-high layout would be {20, 650, 100, 50}; times 1.5 it is this rectangle. Both sizes
    // here are 16:9, so the factor is the same along either axis.
    EXPECT_EQ(rt->screenRect(), (Rect{30, 975, 150, 75}));
    RenderSystem::get().setBackend(makeNullBackend(640, 360));
    EXPECT_EQ(rt->screenRect(), (Rect{10, 325, 50, 25}));
}

TEST_F(UILayout, SafeAreaFitterFollowsTheSafeRectangle) {
    RenderSystem::get().setBackend(makeNullBackend(1000, 500));
    Application::setScreenSize(1000, 500);
    Application::setSafeArea({50, 0, 900, 480});
    auto* g = GameObject::create("Safe", canvas());
    g->addComponent<RectTransform>();
    g->addComponent<SafeAreaFitter>();
    auto* rt = g->getComponent<RectTransform>();
    // No tick has run yet, so the fitter has to apply the safe area as soon as it is added.
    EXPECT_EQ(rt->screenRect(), (Rect{50, 0, 900, 480}));
    Application::setSafeArea({0, 20, 1000, 480});
    // A later change of the safe area is picked up by a tick.
    Engine::get().tick(0.016);
    EXPECT_EQ(rt->screenRect(), (Rect{0, 20, 1000, 480}));
    // These static values would otherwise carry over into the next test.
    Application::reset();
}

class UIFill : public UILayout {
protected:
    // A 100 x 100 white image filling a 100 x 100 target.
    Image* image() {
        offscreen(100, 100);
        // Full-stretch anchors with a zero size delta make the image exactly as large as the
        // target, so a fill of 0.25 should light 2500 pixels.
        auto* rt = element(canvas(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* img = rt->gameObject()->addComponent<Image>();
        img->type = ImageType::Filled;
        return img;
    }
};

TEST_F(UIFill, FilledPixelsFollowTheFillAmount) {
    struct Case {
        FillMethod method;
        // The rows show the meaning per method: horizontal 0 is left and 1 right, vertical 0 is
        // bottom and 1 top, radial 0 is bottom, 1 right and 2 top.
        int origin;
        bool clockwise;
        float fill;
        int expected;          // of 10000 pixels
        Vec2 inside, outside;  // target pixels (top-left origin) that must / must not be drawn
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.5f, 5000, {10, 50}, {90, 50}},
        {FillMethod::Horizontal, 1, true, 0.25f, 2500, {90, 50}, {10, 50}},
        {FillMethod::Vertical, 0, true, 0.3f, 3000, {50, 90}, {50, 10}},
        {FillMethod::Vertical, 1, true, 0.3f, 3000, {50, 10}, {50, 90}},
        {FillMethod::Radial360, 2, true, 0.25f, 2500, {75, 25}, {25, 25}},   // from the top, clockwise: top-right
                                                                             // quarter
        {FillMethod::Radial360, 2, false, 0.25f, 2500, {25, 25}, {75, 25}},  // anticlockwise: top-left
        {FillMethod::Radial360, 0, true, 0.5f, 5000, {25, 50}, {75, 50}},    // from the bottom, clockwise: left half
        {FillMethod::Radial360, 2, true, 0.125f, 1250, {60, 10}, {90, 40}},  // an eighth: up to the corner
        {FillMethod::Radial360, 1, true, 0.75f, 7500, {50, 90}, {75, 25}},
        {FillMethod::Radial360, 2, true, 1.f, 10000, {5, 5}, {-1, -1}},
        {FillMethod::Radial360, 2, true, 0.f, 0, {-1, -1}, {50, 50}},
    };
    for (auto& c : cases) {
        Engine::reset();
        auto* img = image();
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.fill;
        int n = count(isWhite);
        // The tolerance of 150 pixels, 1.5% of the target, leaves room for edge pixels along
        // slanted radial borders.
        EXPECT_NEAR(n, c.expected, 150) << int(c.method) << " origin " << c.origin << " fill " << c.fill;
        // A negative coordinate marks a row without that probe: an empty fill has no pixel inside,
        // a full one none outside.
        if (c.inside.x >= 0) {
            EXPECT_TRUE(isWhite(pixel(int(c.inside.x), int(c.inside.y)))) << int(c.method) << " " << c.fill;
        }
        if (c.outside.x >= 0) {
            EXPECT_FALSE(isWhite(pixel(int(c.outside.x), int(c.outside.y)))) << int(c.method) << " " << c.fill;
        }
    }
}

TEST_F(UIFill, FillIsClampedAndSimpleImagesIgnoreIt) {
    auto* img = image();
    img->fillMethod = FillMethod::Horizontal;
    img->setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount, 1.f);
    EXPECT_EQ(count(isWhite), 10000);
    // Written straight to the field; a Filled image would now light about 2000 pixels, while a
    // Simple one still covers the target.
    img->fillAmount = 0.2f;
    img->type = ImageType::Simple;
    EXPECT_EQ(count(isWhite), 10000);
}

TEST_F(UIFill, CanvasGroupAlphaAndInactiveObjectsHideTheImage) {
    auto* img = image();
    img->type = ImageType::Simple;
    // The group sits on the canvas, the image's parent, so its alpha has to reach children.
    auto* cg = img->gameObject()->parent()->addComponent<CanvasGroup>();
    cg->alpha = 0;
    EXPECT_EQ(count(isWhite), 0);
    cg->alpha = 0.5f;
    // Called for the frame it draws, which pixel() then reads; the count itself is not needed.
    count(isWhite);
    Px p = pixel(50, 50);
    EXPECT_GT(p.r, 100);
    EXPECT_LT(p.r, 200) << "half-transparent white over the dark clear colour";
    // Full alpha again, so only the inactive object can explain the zero below.
    cg->alpha = 1;
    img->gameObject()->setActive(false);
    EXPECT_EQ(count(isWhite), 0);
}

TEST_F(UIFill, LabelDrawsTextInsideItsRect) {
    offscreen(200, 100);
    auto* rt = element(canvas(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = rt->gameObject()->addComponent<Text>();
    t->text = "Volume";
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleLeft;
    int lit = count(isWhite);
    EXPECT_GT(lit, 200);
    // Looks at the left 100 columns of the frame already drawn by count() above.
    EXPECT_GT(countNoDraw(isWhite, {0, 0, 100, 100}), lit / 2) << "left-aligned text sits in the left half";
    t->text.clear();
    EXPECT_EQ(count(isWhite), 0);
}

}  // namespace
