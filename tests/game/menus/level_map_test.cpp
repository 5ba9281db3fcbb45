// SPDX-License-Identifier: MIT

// The level map of the shipped menu scene: locks on a fresh save, the chapter scroll requirement
// at exactly its value and one below, the page shown first, the strip position after a finished
// level, the scroll indicator, select-then-play and refusals.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/input/InputDevices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Widgets.h"
#include "game/menus/LevelMap.h"
#include "game/menus/MainMenu.h"
#include "menu_fixture.h"

namespace {
using menutest::MenuWorld;

// The position in this array is the page number that ShowPage takes and shownPage returns, so the
// order must match the map's pages.
const char* kPages[] = {"Truc", "Rung", "Nui", "Boss"};

// A test writes its save keys first and then calls open(), which loads the menu scene and shows
// the map on that save. Until then map is null, and the tile lookups have no scene to search.
class LevelMap : public MenuWorld {
protected:
    game::LevelChoiseCanvas* map = nullptr;
    void open() {
        setInt("G11", 1);
        load("Select");
        comp<game::mainlv>("CanvasMain")->ShowMap();
        frames(1);
        map = comp<game::LevelChoiseCanvas>("LevelMap");
        ASSERT_NE(map, nullptr);
    }
    // The page is the part of the name before its first digit: "Truc12" gives "Truc" and the path
    // "LevelMap/Truc/Strip/Truc12". A name without a digit is used whole as the page.
    static std::string tile(const std::string& level) {
        std::string page = level.substr(0, level.find_first_of("0123456789"));
        return "LevelMap/" + page + "/Strip/" + level;
    }
    game::LevelButton* button(const std::string& level) { return comp<game::LevelButton>(tile(level)); }
    // No frame runs here, so a test that expects the tap to change the scene, or to leave it
    // alone, must run frames itself before it looks.
    void tap(const std::string& level) { comp<bn::Button>(tile(level))->click(); }
    void page(int i) {
        map->ShowPage(i);
        frames(1);
    }
    // Deals the total out from level 1 on, at most three to a level: 14 becomes 3, 3, 3, 3, 2 and
    // then zeros. All fifteen keys are written, so older counts are replaced, and anything above
    // 45 is dropped.
    static void fillScrolls(const std::string& chapter, int total) {
        // Writes the first level's key back with the value it had, so the key exists afterwards
        // and an unlock made before the call is kept.
        setInt(chapter + "1", PlayerPrefs_get(chapter + "1"));
        for (int i = 1; i <= 15; ++i) {
            const int n = std::min(3, total);
            total -= n;
            setInt(chapter + std::to_string(i) + "Scroll", n);
        }
    }
    // Raises a negative reading to 0, so fillScrolls cannot store one: 1 stays 1, while -1 becomes
    // 0.
    static int PlayerPrefs_get(const std::string& k) { return std::max(0, getInt(k)); }
};

TEST_F(LevelMap, FreshSaveOnlyTruc1IsPlayableAndEveryTotalIsZero) {
    open();
    for (int p = 0; p < 4; ++p) {
        // The page is shown before its keys are read, because showing a page is what creates them:
        // the test writes no level key, yet Truc1 must read 1 below.
        page(p);
        const std::string prefix = kPages[p];
        // The last page is checked for a single level, although its total is still written out of
        // 45 like the others.
        const int n = p == 3 ? 1 : 15;
        for (int i = 1; i <= n; ++i) {
            const std::string lv = prefix + std::to_string(i);
            auto* b = button(lv);
            ASSERT_NE(b, nullptr) << lv;
            const bool first = lv == "Truc1";
            EXPECT_EQ(b->canPlay, first) << lv;
            EXPECT_EQ(shown(tile(lv) + "/Lock"), !first) << lv;
            EXPECT_EQ(getInt(lv), first ? 1 : 0) << lv;
            if (!first) {
                EXPECT_EQ(getInt(lv + "Scroll"), 0) << lv;
            }
        }
        EXPECT_EQ(comp<bn::Text>("LevelMap/" + prefix + "/ScrollTotal/Text")->text, "0/45") << prefix;
    }
    EXPECT_EQ(getInt("Coin"), 0);
    EXPECT_EQ(getInt("DM"), 0);
}

struct RequirementCase {
    const char* name;
    const char* chapter;  // the page whose first level is gated
    const char* previous;
    int value;  // its requirement
    int collected;
    bool open;
    // Compared exactly with the scene's name, whose case can differ from the level's: level
    // "Rung1" runs in scene "rung1", while "Boss1" keeps its capital.
    const char* continueTo;  // the level the menu's Play button starts on the same save
};

class Requirement : public LevelMap, public ::testing::WithParamInterface<RequirementCase> {};

TEST_P(Requirement, FirstLevelOpensAtExactlyTheRequiredScrolls) {
    const RequirementCase& c = GetParam();
    setInt(std::string(c.previous) + "1", 1);
    fillScrolls(c.previous, c.collected);
    setInt(std::string(c.chapter) + "1", 1);  // unlocked by key
    open();
    // Gives the chapter's position in kPages; a chapter other than Rung or Nui counts as the last
    // page.
    const int p = std::string(c.chapter) == "Rung" ? 1 : std::string(c.chapter) == "Nui" ? 2 : 3;
    page(p);
    const std::string first = std::string(c.chapter) + "1";
    auto* slide = comp<game::MainSlideLevels>(std::string("LevelMap/") + c.chapter);
    EXPECT_EQ(slide->requiredValue, c.value);
    EXPECT_EQ(button(first)->canPlay, c.open);
    EXPECT_EQ(shown(tile(first) + "/Lock"), !c.open);
    const std::string req = std::string("LevelMap/") + c.chapter + "/Required";
    EXPECT_EQ(shown(req), !c.open);
    // Checked in the open cases as well, where the label is hidden, so the text must be filled in
    // whether or not the chapter is locked.
    EXPECT_EQ(comp<bn::Text>(req + "/Text")->text, "Required     x" + std::to_string(c.value));
    tap(first);
    EXPECT_EQ(shown("LevelMap/PlayButton"), c.open) << "a refused tap hides the play button";

    // The main menu's Play button applies the same rule: a chapter refused on the map is not
    // started from the menu either (the earlier chapters' first levels lack their scrolls too).
    comp<game::mainlv>("CanvasMain")->PlayContinue();
    frames(1);
    EXPECT_EQ(scene(), c.continueTo);
}

// Each pair stands on both sides of a limit: 14 and 15 for Rung, 19 and 20 for Nui, 24 and 25 for
// Boss. Only the chapter just before gets scrolls. One short of Nui, Rung holds 19 but Truc holds
// none, so Rung is refused too and Play goes back to truc1. The last argument names the cases;
// gtest accepts only letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(, Requirement,
                         ::testing::Values(RequirementCase{"RungOneShort", "Rung", "Truc", 15, 14, false, "truc1"},
                                           RequirementCase{"RungExactly", "Rung", "Truc", 15, 15, true, "rung1"},
                                           RequirementCase{"NuiOneShort", "Nui", "Rung", 20, 19, false, "truc1"},
                                           RequirementCase{"NuiExactly", "Nui", "Rung", 20, 20, true, "nui1"},
                                           RequirementCase{"BossOneShort", "Boss", "Nui", 25, 24, false, "truc1"},
                                           RequirementCase{"BossExactly", "Boss", "Nui", 25, 25, true, "Boss1"}),
                         [](const auto& i) { return std::string(i.param.name); });

// Every label showing a balance follows it: a node bought in the dojo opened from the map shows
// on the map's own labels once the dojo closes.
TEST_F(LevelMap, MapBalancesFollowAPurchaseThroughItsShopButton) {
    setInt("Coin", 600);
    setInt("DM", 4);
    open();
    EXPECT_EQ(comp<bn::Text>("LevelMap/CoinText")->text, "600");
    comp<bn::Button>("LevelMap/Shop")->click();
    frames(1);
    ASSERT_TRUE(shown("Dojo"));
    comp<bn::Button>("Dojo/Fi/Info/Upgrade")->click();  // Fi node 1: 150 coins
    frames(1);
    // 600 less the 150 of the node leaves 450. The test stops here if the purchase failed, as the
    // labels would then have no change to follow.
    ASSERT_EQ(getInt("Coin"), 450);
    comp<bn::Button>("Dojo/Close")->click();
    frames(1);
    EXPECT_FALSE(shown("Dojo"));
    EXPECT_EQ(comp<bn::Text>("LevelMap/CoinText")->text, "450");
    EXPECT_EQ(comp<bn::Text>("LevelMap/DMText")->text, "4");
    // A balance changed while the map shows (a gift paid out) shows too.
    setInt("DM", 9);
    // One frame is enough for the label to pick up the new value; the map is not closed and opened
    // again.
    frames(1);
    EXPECT_EQ(comp<bn::Text>("LevelMap/DMText")->text, "9");
}

// A player who went through the bamboo forest by "Next" never showed its page, so the key "Truc1"
// was never made; the scrolls recorded by the finished levels still open the forest.
TEST_F(LevelMap, ScrollsCountWhenTheChaptersPageNeverShowed) {
    // Starts at 2 so that the key "Truc1" stays unmade. Fourteen levels with 2 scrolls each give
    // 28, well over the 15 that Rung asks for.
    for (int i = 2; i <= 15; ++i) setInt("Truc" + std::to_string(i) + "Scroll", 2);
    setInt("Rung1", 1);
    open();
    // The order of the pages matters: with Rung1 unlocked the map opens on page 1, so Truc stays
    // unshown while Rung1 is checked. Calling page(0) earlier would create the missing key and
    // defeat the test.
    page(1);
    EXPECT_TRUE(button("Rung1")->canPlay);
    EXPECT_FALSE(shown(tile("Rung1") + "/Lock"));
    page(0);
    EXPECT_EQ(comp<bn::Text>("LevelMap/Truc/ScrollTotal/Text")->text, "28/45");
}

struct PageCase {
    const char* name;
    // Save keys set to 1 before the map opens; no scrolls are written with them.
    std::vector<const char*> unlocked;
    const char* request;  // a level just left (empty: none)
    int page;
};

class FirstPage : public LevelMap, public ::testing::WithParamInterface<PageCase> {};

TEST_P(FirstPage, ShownByProgressOrByTheLevelJustLeft) {
    const PageCase& c = GetParam();
    for (const char* k : c.unlocked) setInt(k, 1);
    // The request has to be made before open(), because it decides the page the map shows first.
    if (*c.request) game::requestMapFor(c.request);
    open();
    EXPECT_EQ(map->shownPage(), c.page);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(shown(std::string("LevelMap/") + kPages[p]), p == c.page) << kPages[p];
    EXPECT_FALSE(shown("LevelMap/PlayButton"));
    EXPECT_FALSE(shown("LevelMap/ScrollX3"));
}

// Without a request the page is that of the furthest chapter whose first level is unlocked; later
// Truc levels do not move it, and missing scrolls do not hold it back. A request wins over
// progress: leaving Rung3 shows page 1 although Nui1 would give 2. "Tuyet1" belongs to page 3 even
// on a fresh save, and an unknown level such as "Sandbox" falls back to progress.
INSTANTIATE_TEST_SUITE_P(
    , FirstPage,
    ::testing::Values(PageCase{"Fresh", {}, "", 0}, PageCase{"AfterTruc7", {"Truc2", "Truc8"}, "", 0},
                      PageCase{"Forest", {"Rung1"}, "", 1}, PageCase{"Mountain", {"Rung1", "Nui1"}, "", 2},
                      PageCase{"Boss", {"Rung1", "Nui1", "Boss1"}, "", 3},
                      PageCase{"LeftRung3", {"Rung1", "Nui1"}, "Rung3", 1}, PageCase{"LeftTuyet1", {}, "Tuyet1", 3},
                      PageCase{"UnknownRequest", {"Rung1"}, "Sandbox", 1}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(LevelMap, AfterTruc7WithTwoScrollsTheStripSitsOnTruc8AndShowsTwoScrolls) {
    for (int i = 1; i <= 8; ++i) setInt("Truc" + std::to_string(i), 1);
    setInt("Truc7Scroll", 2);
    open();
    auto* slide = comp<game::MainSlideLevels>("LevelMap/Truc");
    // Gives the strip time to finish its slide, so that the position compared below is the one
    // where it rests.
    seconds(1.1);
    EXPECT_EQ(slide->lvMax, 8);
    // The targets count from 0, so level 8 is target[7].
    EXPECT_FLOAT_EQ(comp<bn::RectTransform>("LevelMap/Truc/Strip")->anchoredPosition.x, slide->target[7]);
    // Truc7 is tapped rather than Truc8, on which the strip rests, because only Truc7 has scrolls
    // recorded. Its 2 must light the first two images and leave the third gray.
    tap("Truc7");
    EXPECT_TRUE(shown("LevelMap/ScrollX3"));
    auto* ind = comp<game::ScrollNumb>("LevelMap/ScrollX3");
    EXPECT_EQ(ind->scroll1->color, ind->colorBright);
    EXPECT_EQ(ind->scroll2->color, ind->colorBright);
    EXPECT_EQ(ind->scroll3->color, ind->colorGray);
    EXPECT_EQ(comp<bn::Text>("LevelMap/Truc/ScrollTotal/Text")->text, "2/45");
}

TEST_F(LevelMap, ScrollIndicatorTable) {
    open();
    auto* ind = comp<game::ScrollNumb>("LevelMap/ScrollX3");
    // Row by row this belongs to n below. Counts outside 0 to 3 act like the nearest end: 7 lights
    // all three images and -2 lights none.
    const int bright[][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}};
    const int n[] = {0, 1, 2, 3, 7, -2};
    for (int row = 0; row < 6; ++row) {
        ind->ShowStar(n[row]);
        bn::Image* imgs[] = {ind->scroll1.get(), ind->scroll2.get(), ind->scroll3.get()};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(imgs[k]->color, bright[row][k] ? ind->colorBright : ind->colorGray) << n[row] << " #" << k;
    }
}

TEST_F(LevelMap, Boss1SelectionShowsNoScrollIndicator) {
    setInt("Boss1", 1);
    setInt("Nui1", 1);
    // 30 scrolls are above the 25 that Boss asks for, so the tap is accepted. The visible play
    // button then proves that the indicator is hidden for this level and not because of a refusal.
    fillScrolls("Nui", 30);
    open();
    ASSERT_EQ(map->shownPage(), 3);
    tap("Boss1");
    EXPECT_TRUE(shown("LevelMap/PlayButton"));
    EXPECT_FALSE(shown("LevelMap/ScrollX3"));
}

// clickNum is 1 on a level that is not selected and 2 once it has been tapped; a tap at 2 plays.
// Here Truc1 goes to 2, drops back to 1 when Truc3 is tapped, returns to 2 with the next tap and
// plays on the one after.
TEST_F(LevelMap, ANewlySelectedLevelNeedsAFreshFirstTap) {
    setInt("Truc2", 1);
    setInt("Truc3", 1);
    open();
    tap("Truc1");
    EXPECT_EQ(button("Truc1")->clickNum, 2);
    EXPECT_TRUE(shown(tile("Truc1") + "/Highlight"));
    tap("Truc3");
    EXPECT_EQ(button("Truc1")->clickNum, 1) << "selecting another level drops the first";
    EXPECT_FALSE(shown(tile("Truc1") + "/Highlight"));
    tap("Truc1");
    // A scene change needs frames to happen, so the check that nothing started would mean little
    // right after the tap.
    frames(2);
    EXPECT_EQ(scene(), "Select") << "that tap only selects again";
    EXPECT_EQ(comp<game::PlayButton>("LevelMap/PlayButton")->lvname, "Truc1");
    tap("Truc1");
    frames(2);
    EXPECT_EQ(scene(), "truc1") << "the second tap plays";
}

TEST_F(LevelMap, LockedLevelIsRefusedAndCannotBeStarted) {
    open();
    tap("Truc1");
    ASSERT_TRUE(shown("LevelMap/PlayButton"));
    tap("Truc2");
    EXPECT_FALSE(shown("LevelMap/PlayButton"));
    EXPECT_FALSE(shown("LevelMap/ScrollX3"));
    EXPECT_EQ(button("Truc1")->clickNum, 1) << "the refusal drops the previous selection";
    // A second tap on the locked level must not count as the one that plays: a refused tap selects
    // nothing.
    tap("Truc2");
    frames(2);
    EXPECT_EQ(scene(), "Select");
}

TEST_F(LevelMap, TestSwitchMakesEveryLevelSelectable) {
    open();
    // Set after the map is open, and no frame runs before the tap, so the switch has to be read
    // when the level is tapped and not when the map is built.
    comp<game::mainlv>("CanvasMain")->gm = true;
    tap("Truc9");
    EXPECT_TRUE(shown("LevelMap/PlayButton"));
    EXPECT_EQ(comp<game::PlayButton>("LevelMap/PlayButton")->lvname, "Truc9");
}

// "Boss1" is in the catalogue before its scene is in the build list.
TEST_F(LevelMap, PlayButtonStaysOnTheMapForALevelNotBuiltYet) {
    // A negative index means that the scene is not in the build list. Once it is there this case
    // has nothing left to check, and it is reported as skipped rather than passed.
    if (bn::Engine::get().scenes().indexOf("Boss1") >= 0) GTEST_SKIP() << "every level has its scene";
    setInt("Boss1", 1);
    open();
    page(3);
    tap("Boss1");
    comp<bn::Button>("LevelMap/PlayButton")->click();
    frames(2);
    EXPECT_EQ(scene(), "Select");
    EXPECT_FALSE(shown("LoadingPanel")) << "no loading panel over a scene that will not come";
}

}  // namespace

namespace {

// Desktop players drive the menu without a mouse, from the keyboard or a gamepad, through the
// devices' own events: keys or the pad alone reach the map, back out of it, return, select Truc1
// and start it.
enum class Device { Keyboard, Gamepad };
// The values index the scancode and button arrays in deviceEvent, so a change of order or a new
// key must be made in both arrays as well.
enum class Key { Down, Right, Submit, Cancel };

// Builds a press or a release of the same input from one table, so the two halves match. Submit,
// for instance, is index 2: Return on the keyboard, A on the pad.
SDL_Event deviceEvent(Device d, Key k, bool down) {
    SDL_Event e{};
    if (d == Device::Keyboard) {
        const SDL_Scancode codes[] = {SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = codes[static_cast<int>(k)];
    } else {
        const SDL_GameControllerButton buttons[] = {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                    SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 3;
        e.cbutton.button = static_cast<Uint8>(buttons[static_cast<int>(k)]);
    }
    return e;
}

// The parameter picks the device for the whole test, so the same walk through the menu must work
// on either one alone. The device state is reset on both sides so that no held key or last used
// device passes between the runs.
class MenuWithoutMouse : public MenuWorld, public ::testing::WithParamInterface<Device> {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        bn::InputDevices::reset();
    }
    void TearDown() override {
        bn::InputDevices::reset();
        MenuWorld::TearDown();
    }
    // A frame runs after the press and another after the release, so the menu sees the key go down
    // and come up. Two calls with the same key then count as two separate presses.
    void key(Key k) {
        bn::InputDevices::handleEvent(deviceEvent(GetParam(), k, true));
        frames(1);
        bn::InputDevices::handleEvent(deviceEvent(GetParam(), k, false));
        frames(1);
    }
    // An empty name stands for no focus, which is a normal state: a button that gets hidden gives
    // its focus up.
    static std::string focused() {
        bn::Selectable* s = bn::FocusNavigator::focused();
        return s ? s->gameObject()->name() : std::string();
    }
};

TEST_P(MenuWithoutMouse, OpensTheMapBacksOutAndStartsTruc1) {
    setInt("G11", 1);
    load("Select");
    key(Key::Down);
    EXPECT_EQ(focused(), "Play") << "the first key shows the focus on the menu's first button";
    key(Key::Down);
    EXPECT_EQ(focused(), "Map");
    key(Key::Submit);
    ASSERT_TRUE(shown("LevelMap"));
    key(Key::Cancel);
    EXPECT_TRUE(shown("CanvasMain/MainPanel")) << "back from the map";
    EXPECT_FALSE(shown("LevelMap"));
    key(Key::Down);
    EXPECT_EQ(focused(), "Play") << "a hidden button gave its focus up; the panel starts again";
    // The first Down after the return only brought the focus to Play, so one more is needed to
    // reach Map before Submit.
    key(Key::Down);
    key(Key::Submit);
    ASSERT_TRUE(shown("LevelMap"));
    key(Key::Right);
    EXPECT_EQ(focused(), "Truc1");
    // The two Submits act like the two taps: the first selects Truc1 and shows the play button,
    // the second starts the level, with no direction key between them.
    key(Key::Submit);
    EXPECT_TRUE(shown("LevelMap/PlayButton"));
    key(Key::Submit);
    frames(2);
    EXPECT_EQ(scene(), "truc1");
}

INSTANTIATE_TEST_SUITE_P(, MenuWithoutMouse, ::testing::Values(Device::Keyboard, Device::Gamepad), [](const auto& i) {
    return std::string(i.param == Device::Keyboard ? "Keyboard" : "Gamepad");
});

// Keyboard focus on a level button slides its strip to the level its name carries; a name that is
// not the chapter and a number (a renamed button, an overlong number) slides to the first level
// and throws nothing.
TEST_F(LevelMap, FocusSlidesToTheNumberInTheButtonsNameOrTheFirstLevel) {
    for (int i = 1; i <= 8; ++i) setInt("Truc" + std::to_string(i), 1);
    open();
    auto* slide = comp<game::MainSlideLevels>("LevelMap/Truc");
    // Fetched before the loop because button() finds the object by its name, which the loop
    // changes; the pointer stays good through the renaming.
    bn::GameObject* b = button("Truc6")->gameObject();
    // Only "Truc6" is the chapter followed by a plain number that fits an int. The others have no
    // number, one too large, a letter after it, or another chapter in front, and each must give 1.
    const std::pair<const char*, int> cases[] = {{"Truc6", 6},           {"T", 1},      {"Truc", 1},
                                                 {"Truc99999999999", 1}, {"Truc6x", 1}, {"Rung6", 1}};
    for (const auto& [name, expected] : cases) {
        // Moves the target to 3 first, which no row expects, so a result of 6 or 1 can only come
        // from the focus message and not from the row before.
        slide->SlideTo(3);
        b->setName(name);
        // The message goes straight to the button's object, so the test does not depend on how the
        // focus would travel there.
        b->sendMessage("FocusEnter");
        EXPECT_EQ(slide->slideTarget(), expected) << name;
    }
}

}  // namespace
