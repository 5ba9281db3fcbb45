// SPDX-License-Identifier: MIT

// Font names: a content path, an absolute path, or a bare name of the fonts folder.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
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

}  // namespace
