// SPDX-License-Identifier: MIT

// Font names: a content path, an absolute path, or a bare name of the fonts folder; the black
// outline of rendered text, and the cache that renders a text again only when it changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Font.h"

namespace {

TEST(RenderFont, BareNamesPathsAndMissingFontsResolve) {
    const bn::Vec2 regular = bn::Fonts::measure("Level complete!", "fonts/DejaVuSans.ttf", 32);
    ASSERT_GT(regular.x, 0);
    struct Case {
        const char* font;
        bool warns;  // falls back to the system font
        bool bold;   // measured wider than the regular face
    } cases[] = {
        {"DejaVuSans-Bold", false, true},
        {"fonts/DejaVuSans-Bold.ttf", false, true},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", false, true},
        {"DejaVuSans", false, false},
        {"NoSuchFont", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        bn::LogCapture log;
        const bn::Vec2 m = bn::Fonts::measure("Level complete!", c.font, 32);
        EXPECT_EQ(log.contains("is missing"), c.warns);
        EXPECT_EQ(m.x > regular.x, c.bold) << m.x << " vs " << regular.x;
    }
    bn::Fonts::closeAll();
}

// A content folder whose fonts are missing or dangling links (fonts-dejavu-core's files moved away
// under an installed game): each font is taken from the system folder by its file name, so the
// bold face stays bold instead of turning into the regular one.
TEST(RenderFont, MissingContentFontsFallBackToTheSystemFileOfTheSameName) {
    namespace fs = std::filesystem;
    const bn::Vec2 regular = bn::Fonts::measure("Level complete!", "fonts/DejaVuSans.ttf", 32);
    const fs::path saved = bn::Paths::contentRoot();
    const fs::path root = fs::path(::testing::TempDir()) / ("bn-fonts-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "fonts");
    fs::create_symlink("../../no/such/DejaVuSans-Bold.ttf", root / "fonts/DejaVuSans-Bold.ttf");
    bn::Paths::setContentRoot(root);
    bn::Fonts::closeAll();
    struct Case {
        const char* font;
        bool bold;
    } cases[] = {{"fonts/DejaVuSans-Bold.ttf", true}, {"DejaVuSans", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        bn::LogCapture log;
        const bn::Vec2 m = bn::Fonts::measure("Level complete!", c.font, 32);
        EXPECT_TRUE(log.contains("is missing"));
        EXPECT_EQ(m.x > regular.x, c.bold) << m.x << " vs " << regular.x;
    }
    bn::Fonts::closeAll();
    bn::Paths::setContentRoot(saved);
    fs::remove_all(root);
}

// Counts the opaque pixels of a rendered text: black ones (the rim) and white ones (the glyphs).
struct Ink {
    int black = 0, white = 0;
};
Ink inkOf(const bn::Texture& t) {
    Ink ink;
    SDL_Surface* s = t.surface();
    if (!s) return ink;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const std::uint8_t* p = row + 4 * x;
            if (p[3] < 250) continue;
            if (p[0] < 20 && p[1] < 20 && p[2] < 20) ++ink.black;
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++ink.white;
        }
    }
    return ink;
}

TEST(RenderFont, OutlinedTextHasABlackRimAroundWhiteGlyphs) {
    const auto plain = bn::Fonts::render("x 12", "DejaVuSans", 32);
    const auto rimmed = bn::Fonts::render("x 12", "DejaVuSans", 32, 2);
    ASSERT_TRUE(plain && rimmed);
    EXPECT_EQ(rimmed->width, plain->width + 4) << "two pixels more on either side";
    EXPECT_EQ(rimmed->height, plain->height + 4);
    const Ink a = inkOf(*plain), b = inkOf(*rimmed);
    EXPECT_EQ(a.black, 0);
    EXPECT_GT(b.black, a.white / 2) << "a rim all round the glyphs";
    EXPECT_GT(b.white, a.white / 2) << "the glyphs stay white over it (the tint colours them)";
    // The shared font is left without an outline for the next plain text.
    const auto again = bn::Fonts::render("x 12", "DejaVuSans", 32);
    EXPECT_EQ(again->width, plain->width);
    EXPECT_EQ(inkOf(*again).black, 0);

    bn::TextCache cache;
    const bn::Texture* first = cache.get("7", "DejaVuSans", 32, 2);
    const int rimmedWidth = first->width;
    EXPECT_EQ(cache.get("7", "DejaVuSans", 32, 2), first) << "unchanged: not rendered again";
    EXPECT_EQ(cache.get("7", "DejaVuSans", 32, 0)->width, rimmedWidth - 4) << "the outline is part of the key";
    bn::Fonts::closeAll();
}

}  // namespace
