// SPDX-License-Identifier: MIT

// The executable's screenshot mode renders the demo scene offscreen (no display needed).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Runs the built executable as a separate process on the demo scene, then loads the PNG it wrote
// and checks its size and how varied its colours are. BN_EXE overrides the default path, and the
// test is skipped when no executable exists there.
TEST(RenderScreenshot, DemoSceneIsDrawnWithManyColours) {
    const char* exe = std::getenv("BN_EXE");
    std::string bin = exe ? exe : std::string(BN_BINARY_DIR) + "/bamboo-ninja";
    if (!std::filesystem::exists(bin)) GTEST_SKIP() << "no executable at " << bin;
    auto dir = std::filesystem::temp_directory_path() / "bn-render-shot";
    std::filesystem::create_directories(dir);
    auto png = dir / "demo.png";
    // The directory name is the same on each run, so a picture left by an earlier one could
    // otherwise pass for new output.
    std::filesystem::remove(png);
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + bin + "' --screenshot '" + png.string() +
                      "' --scene demo --frames 5 --data-dir '" + (dir / "data").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    // Colours quantised to 3 bits per channel: sky, hills, ground, sprites, HUD and text.
    std::set<int> colours;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4) {
            auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // Packs the three 3-bit values into one key from 0 to 511: (255, 128, 0) gives 7, 4, 0
            // and so 448 + 32 + 0 = 480.
            colours.insert((p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5));
        }
    SDL_FreeSurface(s);
    EXPECT_GE(colours.size(), 20u);
    std::filesystem::remove_all(dir);
}

}  // namespace
