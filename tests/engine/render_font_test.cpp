// SPDX-License-Identifier: MIT

// Font names: a content path, an absolute path, or a bare name of the fonts folder; the black
// outline of rendered text, the cache that renders a text again only when it changes, wrapping at
// blanks and lines placed by the alignment.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Font.h"

namespace {

TEST(RenderFont, BareNamesPathsAndMissingFontsResolve) {
    const bn::Vec2 regular = bn::Fonts::measure("Level complete!", "fonts/DejaVuSans.ttf", 32);
    ASSERT_GT(regular.x, 0);
    const std::filesystem::path garbage =
        std::filesystem::temp_directory_path() / ("bn-garbage-" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(garbage, std::ios::binary) << "this is no font at all";
    struct Case {
        std::string font;
        const char* warning;  // falls back to the system font, saying this; empty: no fallback
        bool bold;            // measured wider than the regular face
    } cases[] = {
        {"DejaVuSans-Bold", "", true},
        {"fonts/DejaVuSans-Bold.ttf", "", true},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "", true},
        {"DejaVuSans", "", false},
        {"NoSuchFont", "is missing", false},
        {garbage.string(), "cannot be read as a font", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        bn::LogCapture log;
        const bn::Vec2 m = bn::Fonts::measure("Level complete!", c.font, 32);
        if (*c.warning) {
            EXPECT_TRUE(log.contains(c.warning));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        EXPECT_FALSE(*c.warning && std::string(c.warning) != "is missing" && log.contains("is missing"));
        EXPECT_EQ(m.x > regular.x, c.bold) << m.x << " vs " << regular.x;
    }
    bn::Fonts::closeAll();
    std::filesystem::remove(garbage);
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

TEST(RenderFont, WrapBreaksAtBlanksWithinTheWidth) {
    const char* f = "DejaVuSans";
    const float word = bn::Fonts::measure("Cooldown -1s", f, 25).x;
    struct Case {
        const char* text;
        float width;
        const char* lines;
    } cases[] = {
        {"Cooldown -1s", word, "Cooldown -1s"},       // fits exactly
        {"Cooldown -1s", word - 1, "Cooldown\n-1s"},  // one pixel short
        {"Cooldown -1s          Destroys bear traps", word * 1.5f, "Cooldown -1s\nDestroys bear traps"},
        {"Cooldown -1s  x", word * 3, "Cooldown -1s  x"},   // blanks inside a line stay
        {"a\nCooldown -1s", word - 1, "a\nCooldown\n-1s"},  // given breaks stay
        {"  Cooldown", 1, "  Cooldown"},                    // a wide word keeps its own line
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bn::Fonts::wrap(c.text, f, 25, c.width), c.lines);
    }
    bn::Fonts::closeAll();
}

// The first column holding ink in each rendered line band (-1: none).
int firstInkColumn(const bn::Texture& t, int y0, int y1) {
    SDL_Surface* s = t.surface();
    for (int x = 0; s && x < s->w; ++x)
        for (int y = y0; y < y1 && y < s->h; ++y)
            if ((static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[4 * x + 3] > 128) return x;
    return -1;
}

TEST(RenderFont, LinesSitInTheBlockByTheAlignment) {
    const char* f = "DejaVuSans";
    const float longW = bn::Fonts::measure("MMMMMMMM", f, 32).x, shortW = bn::Fonts::measure("MM", f, 32).x;
    const int h = static_cast<int>(bn::Fonts::measure("MM", f, 32).y);
    for (float align : {0.f, 0.5f, 1.f}) {
        SCOPED_TRACE(align);
        const auto t = bn::Fonts::render("MMMMMMMM\nMM", f, 32, 0, align);
        ASSERT_TRUE(t);
        const int shortStart = firstInkColumn(*t, h, 2 * h), longStart = firstInkColumn(*t, 0, h);
        EXPECT_NEAR(shortStart - longStart, (longW - shortW) * align, 2.0);
    }
    bn::Fonts::closeAll();
}

}  // namespace
