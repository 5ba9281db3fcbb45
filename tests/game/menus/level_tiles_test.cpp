// SPDX-License-Identifier: MIT

// A board of numbered world-space level tiles loaded from a scene file and pressed through the
// camera's touch dispatcher: the key each tile creates, the sprite per stored value, arming on
// press, the load on release, and the board that opens every tile.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/menus/LevelMap.h"
#include "menu_fixture.h"

namespace {

using game::LevelSelectButton;

const bn::Color kPressed{0.5f, 0.5f, 0.5f, 1};
constexpr const char* kPlayable = "3";  // given a scene by the tests that load one

class NumberedBoard : public menutest::MenuWorld {
protected:
    std::filesystem::path savedRoot;
    void SetUp() override {
        MenuWorld::SetUp();
        savedRoot = bn::Paths::contentRoot();
        bn::Paths::setContentRoot(std::string(BN_SOURCE_DIR) + "/tests/fixtures/game");
        bn::Engine::get().scenes().setBuildList({});
    }
    void TearDown() override {
        bn::Paths::setContentRoot(savedRoot);
        MenuWorld::TearDown();
    }
    void openBoard(const char* file = "scenes/numbered_board.json") {
        ASSERT_TRUE(bn::Engine::get().scenes().loadFileAdditive(file));
        cam = comp<bn::Camera>("Main Camera");
        cam->overrideWidth = 1280;
        cam->overrideHeight = 720;
        frames(1);
    }
    static std::string tile(int n) { return "Board/Tile" + std::to_string(n); }
    static LevelSelectButton* button(int n) { return comp<LevelSelectButton>(tile(n)); }
    static std::string starSprite(int n) {
        const bn::Sprite* s = comp<bn::SpriteRenderer>(tile(n) + "/Stars")->getSprite();
        return s ? s->name : std::string("(none)");
    }
    void touch(int n, bn::TouchPhase phase) {
        const bn::Vec3 p = at(tile(n))->transform()->position();
        bn::Input::touchEvent(0, phase, cam->worldToScreenPoint(p));
        frames(1);
    }
    bn::Camera* cam = nullptr;
};

struct StoredCase {
    int level;
    int stored;  // -100: no key yet
    int key;     // the value the key holds after the tile started
    const char* sprite;
    bool arms;
};

TEST_F(NumberedBoard, EachTileShowsItsNumberAndTheSpriteOfItsKey) {
    const StoredCase cases[] = {
        {1, -100, 1, "star0", true},  // level 1 starts open
        {2, -100, 0, "lock", false}, {3, 4, 4, "star3", true},
        {4, 3, 3, "star2", true},    {5, 7, 7, "unset", true},  // beyond the table: the scene's sprite stays
    };
    for (const StoredCase& c : cases)
        if (c.stored != -100) setInt(std::to_string(c.level), c.stored);
    openBoard();
    for (const StoredCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelSelectButton* b = button(c.level);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->levelKey, std::to_string(c.level));
        EXPECT_EQ(comp<bn::TextMesh>(tile(c.level) + "/Number")->text, std::to_string(c.level));
        EXPECT_EQ(getInt(b->levelKey), c.key);
        EXPECT_EQ(starSprite(c.level), c.sprite);
        touch(c.level, bn::TouchPhase::Began);
        EXPECT_EQ(b->tg, c.arms);
        EXPECT_EQ(b->ButtonEnabledSprite->color, kPressed);
        touch(c.level, bn::TouchPhase::Ended);
        EXPECT_EQ(b->ButtonEnabledSprite->color, bn::Color::white());
    }
    // The keys it created were saved.
    bn::PlayerPrefs::reset();
    EXPECT_EQ(getInt("1"), 1);
    EXPECT_EQ(getInt("2"), 0);
}

TEST_F(NumberedBoard, ValueTwoShowsTheSecondStarStep) {
    setInt("2", 2);
    setInt("4", 1);
    openBoard();
    EXPECT_EQ(starSprite(2), "star1");
    EXPECT_EQ(starSprite(4), "star0");
}

TEST_F(NumberedBoard, ArmedReleaseShowsTheLoadingObjectAndLoadsTheScene) {
    bn::Engine::get().scenes().setBuildList({{kPlayable, "scenes/level_controller.json"}});
    setInt(kPlayable, 1);
    openBoard();
    touch(3, bn::TouchPhase::Began);
    EXPECT_TRUE(comp<bn::AudioSource>("Click")->isPlaying()) << "the press clicks";
    EXPECT_FALSE(shown("Loading")) << "nothing happens before the release";
    touch(3, bn::TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(scene(), kPlayable);
}

TEST_F(NumberedBoard, LockedTileClicksButNeverLoads) {
    openBoard();
    touch(2, bn::TouchPhase::Began);
    EXPECT_TRUE(comp<bn::AudioSource>("Click")->isPlaying());
    EXPECT_FALSE(button(2)->tg);
    touch(2, bn::TouchPhase::Ended);
    frames(1);
    EXPECT_FALSE(shown("Loading"));
    EXPECT_EQ(scene(), "");
}

TEST_F(NumberedBoard, ReleaseWithoutAPressOnlyRestoresTheTint) {
    bn::Engine::get().scenes().setBuildList({{kPlayable, "scenes/level_controller.json"}});
    setInt(kPlayable, 1);
    openBoard();
    LevelSelectButton* b = button(3);
    b->ButtonEnabledSprite->color = kPressed;
    b->OnRelease_IE();
    frames(1);
    EXPECT_EQ(b->ButtonEnabledSprite->color, bn::Color::white());
    EXPECT_FALSE(shown("Loading"));
    EXPECT_EQ(scene(), "");
}

// Tile 1 is open, but the build has no scene "1": the board stays usable, with no loading
// screen over a load that will not come, and a second release does not try again.
TEST_F(NumberedBoard, OpenTileWithoutASceneStaysOnTheBoard) {
    openBoard();
    touch(1, bn::TouchPhase::Began);
    touch(1, bn::TouchPhase::Ended);
    frames(1);
    EXPECT_FALSE(shown("Loading"));
    EXPECT_FALSE(button(1)->tg) << "the release disarmed it";
    EXPECT_EQ(scene(), "");
}

TEST_F(NumberedBoard, UnlockAllOpensKeysOneToThirtyFiveAndSavesThem) {
    setInt("3", 0);
    setInt("36", 0);
    openBoard("scenes/numbered_board_unlocked.json");
    // Its tiles come before it in the scene and still read the opened keys.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(starSprite(n), "star1") << n;
    bn::PlayerPrefs::reset();  // what is on disk
    for (int n = 1; n <= 35; ++n) EXPECT_EQ(getInt(std::to_string(n)), 2) << n;
    EXPECT_FALSE(bn::PlayerPrefs::hasKey("0"));
    EXPECT_EQ(getInt("36"), 0) << "36 is not one of the keys";
}

}  // namespace
