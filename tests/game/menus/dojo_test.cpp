// SPDX-License-Identifier: MIT

// The upgrade screen's four skill trees and the disguise shop, on the shipped "Select" scene with
// a fresh save: opening, selecting, buying through the screen's own buttons, and what the next
// level makes of the stored keys and the disguise in use.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/level/SkillTables.h"
#include "game/level_start.h"
#include "game/menus/Shop.h"
#include "game/menus/SkillTrees.h"
#include "menu_fixture.h"

using game::muako;
using game::upko;

namespace {

// One skill tree as the checks see it: the name of its page under "Dojo/", the stored key holding
// its level, and its prices. Both price lists start at node 1, so node n costs coins[n - 1] and
// gems[n - 1].
struct TreePage {
    const char* page;
    const char* key;
    std::vector<int> coins, gems;  // the scene's prices
};
// As tools/gen_menu_scenes.py sets them.
const TreePage kFi{"Fi", "FiLevel", {150, 300, 500, 800, 1200, 1800, 2500}, {0, 2, 4, 6, 10, 15, 25}};
// From level 1 the next node is 2, which costs coins[1] = 400 and gems[1] = 3. The cases at, and
// one below, those two balances rest on these entries.
const TreePage kHP{"HP", "HPLevel", {200, 400, 650, 1000, 1500, 2200, 3000}, {0, 3, 5, 8, 12, 18, 30}};
const TreePage kTrans{"Trans", "TransLevel", {120, 250, 400, 650, 1000, 1500, 2200}, {0, 2, 3, 5, 8, 12, 20}};
// Same prices as kFi except the last node, 2600 coins against 2500.
const TreePage kDash{"Dash", "DashLevel", {150, 300, 500, 800, 1200, 1800, 2600}, {0, 2, 4, 6, 10, 15, 25}};

// Drives the dojo by scene paths and button clicks, then reads back labels, marks and stored keys.
// The Shop fixture below builds on the same helpers.
class Dojo : public menutest::MenuWorld {
protected:
    std::string base(const TreePage& t) const { return std::string("Dojo/") + t.page; }
    // Looked up again on each call, so fetch the tree after openPage; a pointer kept from before
    // the scene was loaded would belong to the previous one.
    game::StarTree* tree(const TreePage& t) { return comp<game::StarTree>(base(t)); }
    // A missing label comes back as a message with its path, so a comparison fails and says which
    // label was absent instead of dereferencing null.
    std::string text(const std::string& path) {
        auto* l = comp<bn::Text>(path);
        return l ? l->text : "<no label " + path + ">";
    }
    // A missing label gives a default colour and no failure of its own, so pair it with a check
    // that the label exists.
    bn::Color colour(const std::string& path) {
        auto* l = comp<bn::Text>(path);
        return l ? l->color : bn::Color{};
    }
    // A missing button is a fatal failure, but ASSERT_NE returns only from this helper: the
    // calling test carries on with its next line.
    void click(const std::string& path) {
        auto* b = comp<bn::Button>(path);
        ASSERT_NE(b, nullptr) << path;
        b->click();
        // One frame runs before the caller reads the screen.
        frames(1);
    }
    // The menu scene, then the dojo on a page, the way the menu's buttons get there.
    void openPage(const char* page) {
        // Store the balances and levels the page should open with before calling openPage, because
        // the selection and the tree's state are worked out from them on opening.
        load("Select");
        click("CanvasMain/MainPanel/Upgrades");
        click(std::string("Dojo/Tab") + page);
    }
    // Counts how many of the seven nodes show the given child, not which ones. At level 3,
    // "Bought" should give 3.
    int litMarks(const TreePage& t, const char* mark) {
        int n = 0;
        for (int i = 1; i <= 7; ++i) n += shown(base(t) + "/Node" + std::to_string(i) + "/" + mark) ? 1 : 0;
        return n;
    }
    // Returns the number of the node whose "Sel" mark shows, or 0 when none does.
    int selectedNode(const TreePage& t) {
        int found = 0;
        for (int i = 1; i <= 7; ++i)
            if (shown(base(t) + "/Node" + std::to_string(i) + "/Sel")) {
                // found is still 0 at the first mark, so this fails only from the second one on;
                // the highest marked node is then returned.
                EXPECT_EQ(found, 0) << "two nodes selected";
                found = i;
            }
        return found;
    }
};

// ---- skill trees ----

struct OpenCase {
    const char* name;
    const TreePage* tree;
    int coin, dm, level;  // -1: key missing
    int selected;
    upko up;
    // Names the StarTree colour field the upgrade label should wear. The test compares it as text,
    // and any word other than "Sang" or "Toi" is read as KoDuCoin.
    const char* colour;  // "Sang", "Toi", "KoDuCoin"
    bool shield;
};

// Each row stores a save, opens the page and checks what opening alone produced, before anything
// on the page is clicked.
TEST_F(Dojo, OpeningATreeSelectsTheNextNodeWithItsPricesTextAndState) {
    const OpenCase cases[] = {
        {"fresh save: keys created, node 1, nothing lit", &kFi, -1, -1, -1, 1, upko::thieuTien, "KoDuCoin", false},
        {"coins exactly the price, no gems needed", &kFi, 150, 0, 0, 1, upko::okUpDc, "Sang", false},
        {"one coin short", &kFi, 149, 0, 0, 1, upko::thieuTien, "KoDuCoin", false},
        {"enough coins, one gem short", &kHP, 5000, 2, 1, 2, upko::thieuTien, "KoDuCoin", false},
        {"both exactly the price", &kHP, 400, 3, 1, 2, upko::okUpDc, "Sang", false},
        {"level 5 selects node 6", &kTrans, 0, 0, 5, 6, upko::thieuTien, "KoDuCoin", false},
        {"level 6 selects node 7", &kTrans, 99999, 999, 6, 7, upko::okUpDc, "Sang", false},
        {"dash level 5: no shield yet", &kDash, 0, 0, 5, 6, upko::thieuTien, "KoDuCoin", false},
        {"dash level 6: node 7 and the shield", &kDash, 0, 0, 6, 7, upko::thieuTien, "KoDuCoin", true},
        {"level 7: node 7 stays, all bought, refused", &kDash, 99999, 999, 7, 7, upko::upRoi, "Toi", true},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so a key left at -1 is really absent and not a leftover of the
        // row before.
        freshWorld();
        if (c.coin >= 0) setInt("Coin", c.coin);
        if (c.dm >= 0) setInt("DM", c.dm);
        if (c.level >= 0) setInt(c.tree->key, c.level);
        openPage(c.tree->page);
        game::StarTree* t = tree(*c.tree);
        ASSERT_NE(t, nullptr);
        // getInt gives -1 for a key that was not written, as the shop tests rely on. In the
        // fresh-save row the expected 0 therefore shows that the keys were created on the way to
        // the page.
        EXPECT_EQ(getInt("Coin"), std::max(c.coin, 0));
        EXPECT_EQ(getInt("DM"), std::max(c.dm, 0));
        EXPECT_EQ(getInt(c.tree->key), std::max(c.level, 0));
        EXPECT_EQ(selectedNode(*c.tree), c.selected);
        EXPECT_EQ(t->up, c.up);
        EXPECT_EQ(litMarks(*c.tree, "Bought"), std::max(c.level, 0));
        const std::string info = base(*c.tree) + "/Info/";
        // Nodes count from 1, the price lists from 0. At Trans level 5, node 6 is selected and
        // index 5 gives 1500 coins and 12 gems. At level 7 the selection stays on node 7, so the
        // index never passes 6.
        const auto i = static_cast<std::size_t>(c.selected - 1);
        EXPECT_EQ(text(info + "CoinPrice"), std::to_string(c.tree->coins[i]));
        EXPECT_EQ(text(info + "DMPrice"), std::to_string(c.tree->gems[i]));
        EXPECT_EQ(text(info + "InfoText"), t->nodeText(c.selected));
        const bn::Color want = std::string(c.colour) == "Sang"  ? t->Sang
                               : std::string(c.colour) == "Toi" ? t->Toi
                                                                : t->KoDuCoin;
        EXPECT_EQ(colour(info + "Upgrade/Label"), want);
        EXPECT_EQ(text("Dojo/CoinText"), std::to_string(std::max(c.coin, 0)));
        // The shield belongs to the Dash page alone; the column is ignored in the rows of the
        // other trees.
        if (std::string(c.tree->page) == "Dash") {
            EXPECT_EQ(shown("Dojo/Dash/Shield"), c.shield);
        }
    }
}

struct BuyCase {
    const char* name;
    const TreePage* tree;
    int coin, dm, level;
    int tap;  // node tapped before the upgrade (0: the one selected on opening)
    bool bought;
    // After a purchase the selection moves to the next node, stopping at 7. After a refusal it
    // stays where it was, on the tapped node if there was one.
    int coinAfter, dmAfter, levelAfter, selectedAfter;
};

// The rows cover both limits of a purchase, money and order. For example Fi at level 6 with 3000
// coins and 30 gems buys node 7 for 2500 and 25, leaving 500 and 5. Trans at level 1 with plenty
// of both still cannot buy node 3, since node 2 comes first.
TEST_F(Dojo, UpgradeBuysOnlyTheNextAffordableNodeAndWritesTheKeys) {
    const BuyCase cases[] = {
        {"exact balances buy, both become 0", &kHP, 400, 3, 1, 0, true, 0, 0, 2, 3},
        {"one coin short is refused", &kHP, 399, 3, 1, 0, false, 399, 3, 1, 2},
        {"one gem short is refused", &kHP, 400, 2, 1, 0, false, 400, 2, 1, 2},
        {"level 6 buys node 7", &kFi, 3000, 30, 6, 0, true, 500, 5, 7, 7},
        {"level 7 is refused", &kFi, 3000, 30, 7, 0, false, 3000, 30, 7, 7},
        {"a node beyond the next is refused", &kTrans, 9999, 99, 1, 3, false, 9999, 99, 1, 3},
        {"a bought node is refused", &kTrans, 9999, 99, 3, 2, false, 9999, 99, 3, 2},
        {"dash node 6 from level 5 brings the shield", &kDash, 1800, 15, 5, 0, true, 0, 0, 6, 7},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        setInt("Coin", c.coin);
        setInt("DM", c.dm);
        setInt(c.tree->key, c.level);
        openPage(c.tree->page);
        // Without a tap the upgrade applies to the node that opening selected, which is the next
        // one to buy.
        if (c.tap) click(base(*c.tree) + "/Node" + std::to_string(c.tap));
        click(base(*c.tree) + "/Info/Upgrade");
        EXPECT_EQ(getInt("Coin"), c.coinAfter);
        EXPECT_EQ(getInt("DM"), c.dmAfter);
        EXPECT_EQ(getInt(c.tree->key), c.levelAfter);
        EXPECT_EQ(litMarks(*c.tree, "Bought"), c.levelAfter);
        EXPECT_EQ(selectedNode(*c.tree), c.selectedAfter);
        EXPECT_EQ(text("Dojo/CoinText"), std::to_string(c.coinAfter));
        EXPECT_EQ(text("Dojo/DMText"), std::to_string(c.dmAfter));
        // Comparing addresses works because the rows point at the constants above. The row from
        // level 5 to 6 shows the shield appearing at once, without reopening the page.
        if (c.tree == &kDash) {
            EXPECT_EQ(shown("Dojo/Dash/Shield"), c.levelAfter >= 6);
        }
    }
}

TEST_F(Dojo, TappingANodeBeyondTheNextShowsItGreyedWithItsPricesAndText) {
    // The balances far exceed node 3's price of 400 coins and 3 gems, so the refusal can only come
    // from the order of the nodes.
    setInt("Coin", 99999);
    setInt("DM", 999);
    setInt("TransLevel", 1);
    openPage("Trans");
    click("Dojo/Trans/Node3");
    game::StarTree* t = tree(kTrans);
    // A node out of reach carries the same state as one already bought; the lock marks tell the
    // two apart.
    EXPECT_EQ(t->up, upko::upRoi);
    EXPECT_EQ(colour("Dojo/Trans/Info/Upgrade/Label"), t->Toi);
    EXPECT_EQ(text("Dojo/Trans/Info/CoinPrice"), "400");
    EXPECT_EQ(text("Dojo/Trans/Info/DMPrice"), "3");
    EXPECT_EQ(text("Dojo/Trans/Info/InfoText"), "Cooldown -1s");
    // Nodes beyond the next carry the lock mark: 3..7 from level 1.
    EXPECT_EQ(litMarks(kTrans, "Lock"), 5);
}

TEST_F(Dojo, NodeTextsAreTheSkillsEffects) {
    openPage("Dash");
    // The 23 blanks are part of the string nodeText returns. They separate the two effects, and
    // the label turns them into a line break only when it lays the text out.
    const std::string seven = "Cooldown -1s" + std::string(23, ' ') + "Destroys bear traps";
    EXPECT_EQ(tree(kDash)->nodeText(7), seven);
    // There are seven nodes; a number past the end gives an empty text.
    EXPECT_EQ(tree(kDash)->nodeText(8), "");
    click("Dojo/TabHP");
    EXPECT_EQ(tree(kHP)->nodeText(6), "Shield duration +3s");
    click("Dojo/TabFi");
    EXPECT_EQ(tree(kFi)->nodeText(3), "Critical chance +4%");
}

// The top dash node's two effects, laid out by the blanks between them, show on two lines.
TEST_F(Dojo, TopDashNodeTextShowsOnTwoLines) {
    // At level 6 opening selects node 7, the one with two effects, so no tap is needed.
    setInt("DashLevel", 6);
    openPage("Dash");
    auto* info = comp<bn::Text>("Dojo/Dash/Info/InfoText");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text, tree(kDash)->nodeText(7));
    // text keeps the raw string with its blanks, while laidOutText is what gets drawn, so both are
    // checked.
    EXPECT_EQ(info->laidOutText(), "Cooldown -1s\nDestroys bear traps");
    click("Dojo/Dash/Node1");
    EXPECT_EQ(info->laidOutText(), "Cooldown -1s") << "a one-line text stays one line";
}

namespace {
// Relative luminance of an sRGB colour and the contrast ratio of two (1 .. 21).
double luminance(double r, double g, double b) {
    // Undoes the sRGB curve for a channel in 0..1: a straight line near black, a power above it.
    // The weights add up to 1, so white has luminance 1 and black 0.
    auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, and two equal
// colours give 1. Pass only real luminances: faceLuminance's -1 has to be ruled out first.
double contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }
// Mean luminance of a button's opaque pixels (its face, where the label sits).
double faceLuminance(const std::string& path) {
    // The object at path must exist. A missing image, sprite, texture or surface gives -1, which
    // no real luminance can be.
    auto* img = bn::Engine::get().findByPath(path)->getComponent<bn::Image>();
    const bn::Sprite* s = img ? img->sprite.get() : nullptr;
    SDL_Surface* px = s && s->texture ? s->texture->surface() : nullptr;
    if (!px) return -1;
    double sum = 0;
    int n = 0;
    const auto* bytes = static_cast<const unsigned char*>(px->pixels);
    // The middle half of the sprite's frame in its atlas.
    const int x0 = static_cast<int>(s->rect.x), y0 = static_cast<int>(s->rect.y);
    // Only the middle half each way is sampled, which leaves out the border and rounded corners. A
    // frame 64 high at y0 is read from y0 + 16 up to, but not including, y0 + 48.
    const int w = static_cast<int>(s->rect.w), h = static_cast<int>(s->rect.h);
    for (int y = y0 + h / 4; y < y0 + h * 3 / 4; ++y)
        for (int x = x0 + w / 4; x < x0 + w * 3 / 4; ++x) {
            // Rows are stepped by pitch, the surface's own bytes per row, which can be more than
            // width times 4. The pixels are read as four bytes with red first and alpha last.
            const unsigned char* p = bytes + y * px->pitch + x * 4;
            if (p[3] < 200) continue;
            // Each pixel is converted before averaging, because the curve is not linear: the
            // luminance of a mean colour would be a different number.
            sum += luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0);
            ++n;
        }
    return n ? sum / n : -1;
}
}  // namespace

// The upgrade label when the coins fall short, and every state of the buy label, read against
// their buttons (contrast 3:1 or more, the floor for large text).
TEST_F(Dojo, UpgradeAndBuyLabelsReadAgainstTheirButtons) {
    // With no coins, node 1 at 150 is out of reach, so KoDuCoin is the colour the upgrade label
    // wears here.
    setInt("Coin", 0);
    openPage("Fi");
    const double upgrade = faceLuminance("Dojo/Fi/Info/Upgrade");
    ASSERT_GE(upgrade, 0);
    game::StarTree* t = tree(kFi);
    const bn::Color& c = t->KoDuCoin;
    EXPECT_GE(contrast(luminance(c.r, c.g, c.b), upgrade), 3.0) << "Upgrade, coins short";
    click("Dojo/TabShop");
    auto* buy = comp<game::ChoiseBtn>("Dojo/Shop/Confirm");
    const double face = faceLuminance("Dojo/Shop/Confirm");
    ASSERT_GE(face, 0);
    // The label's three states: gold when the item can be bought or put in use, red when the coins
    // fall short, gray when it is already in use. The colours are read from the button's fields,
    // so no purchase is needed to reach them.
    for (const bn::Color& c : {buy->gold, buy->red, buy->gray}) {
        SCOPED_TRACE(testing::Message() << "BUY in " << c.r << " " << c.g << " " << c.b);
        EXPECT_GE(contrast(luminance(c.r, c.g, c.b), face), 3.0);
    }
}

// The tree remembers its state from opening, but a purchase has to go by the stored balance at the
// moment of the click.
TEST_F(Dojo, ABalanceSpentWhileATreeIsOpenIsNotWrittenBack) {
    setInt("Coin", 150);
    setInt("DM", 0);
    openPage("Fi");
    ASSERT_EQ(tree(kFi)->up, upko::okUpDc);
    // The tree still says okUpDc from the 150 coins it opened with. Trusting that would sell the
    // node for coins that are gone, and writing back the remembered balance less the price would
    // store 0.
    setInt("Coin", 100);  // spent elsewhere in the menu meanwhile
    click("Dojo/Fi/Info/Upgrade");
    EXPECT_EQ(getInt("Coin"), 100);
    EXPECT_EQ(getInt("FiLevel"), 0);
    // The other direction: 500 - 150 = 350. Working from the remembered 150 would leave 0 and lose
    // the gift.
    setInt("Coin", 500);  // and a gift paid out
    click("Dojo/Fi/Info/Upgrade");
    EXPECT_EQ(getInt("Coin"), 350);
    EXPECT_EQ(getInt("FiLevel"), 1);
}

// ---- shop ----

class Shop : public Dojo {
protected:
    // A tile carries the name of its item, which is also the item's stored key and the value of
    // "TransInUse" while it is worn.
    static std::string tile(const char* item) { return std::string("Dojo/Shop/Strip/") + item; }
    // One confirm button serves the whole strip and acts on the tile tapped last; its field mua
    // holds what the next click would do.
    game::ChoiseBtn* confirm() { return comp<game::ChoiseBtn>("Dojo/Shop/Confirm"); }
    std::string label() { return text("Dojo/Shop/Confirm/Label"); }
    bn::Color labelColour() { return colour("Dojo/Shop/Confirm/Label"); }
    // Which of the tile's three marks shows: "price", "owned", "in use" (or a mix, spelled out).
    std::string marks(const char* item) {
        // Two marks at once give a joined name such as "price+owned", which matches none of the
        // expected single words. No mark gives an empty string.
        std::string m;
        if (shown(tile(item) + "/Price")) m += "price";
        if (shown(tile(item) + "/Owned")) m += m.empty() ? "owned" : "+owned";
        if (shown(tile(item) + "/InUse")) m += m.empty() ? "in use" : "+in use";
        return m;
    }
};

TEST_F(Shop, BuyThenUseThenInUseAndASecondItemTakesOver) {
    setInt("Coin", 400);  // rock 150 + bush 250
    openPage("Shop");
    EXPECT_FALSE(shown("Dojo/Shop/Confirm")) << "the confirm button waits for a tile";
    EXPECT_EQ(marks("bienhinh_goccay"), "in use");
    EXPECT_EQ(marks("bienhinh_da"), "price");
    EXPECT_EQ(text(tile("bienhinh_da") + "/Price"), "150");

    // The state expected after each action. The rows form one continuous walk on a single save, so
    // each depends on those before it and they cannot be reordered.
    struct Step {
        const char* tap;  // tile tapped first, or nullptr for a confirm only
        const char* label;
        const char* colour;
        muako state;
        int coin;
        const char* inUse;
        // Watched in the bush's rows too: buying the bush leaves the rock in use, and only putting
        // the bush in use turns the rock back to "owned".
        const char* rockMarks;
    };
    const Step steps[] = {
        {"bienhinh_da", "BUY", "gold", muako::chuamuonmua, 400, "bienhinh_goccay", "price"},
        {nullptr, "USE", "gold", muako::muaroikodung, 250, "bienhinh_goccay", "owned"},  // bought, not used
        {nullptr, "USE", "gray", muako::muaroidangdung, 250, "bienhinh_da", "in use"},   // now in use
        {nullptr, "USE", "gray", muako::muaroidangdung, 250, "bienhinh_da", "in use"},   // refused, nothing changes
        {"bienhinh_bui", "BUY", "gold", muako::chuamuonmua, 250, "bienhinh_da", "in use"},
        {nullptr, "USE", "gold", muako::muaroikodung, 0, "bienhinh_da", "in use"},
        {nullptr, "USE", "gray", muako::muaroidangdung, 0, "bienhinh_bui", "owned"},  // the bush takes over
    };
    bool first = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.tap ? s.tap : "confirm") + " -> " + s.label);
        if (s.tap) click(tile(s.tap));
        else click("Dojo/Shop/Confirm");
        // The button was hidden when the page opened, so the first tap on a tile has to bring it
        // up.
        if (first) {
            EXPECT_TRUE(shown("Dojo/Shop/Confirm"));
        }
        first = false;
        EXPECT_EQ(label(), s.label);
        EXPECT_EQ(labelColour(), std::string(s.colour) == "gold" ? confirm()->gold : confirm()->gray);
        EXPECT_EQ(confirm()->mua, s.state);
        EXPECT_EQ(getInt("Coin"), s.coin);
        EXPECT_EQ(bn::PlayerPrefs::getString("TransInUse"), s.inUse);
        EXPECT_EQ(marks("bienhinh_da"), s.rockMarks);
    }
    EXPECT_EQ(getInt("bienhinh_da"), 1);
    EXPECT_EQ(getInt("bienhinh_bui"), 1);
    // The default disguise lost its place when the rock was put in use, but it stays owned.
    EXPECT_EQ(marks("bienhinh_goccay"), "owned");
    EXPECT_EQ(marks("bienhinh_bui"), "in use");
    EXPECT_EQ(text("Dojo/CoinText"), "0");
}

TEST_F(Shop, PriceEqualToTheBalanceBuysOneLessIsRefused) {
    struct Case {
        int coin;
        const char* label;
        muako state;
        int coinAfter, owned;
    };
    // The rock costs 150. An exact balance buys it and leaves 0; with 149 the label still says
    // BUY, but in red, and the click changes nothing.
    const Case cases[] = {{150, "BUY", muako::chuamuonmua, 0, 1}, {149, "BUY", muako::deodutienmua, 149, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coin);
        freshWorld();
        setInt("Coin", c.coin);
        openPage("Shop");
        click(tile("bienhinh_da"));
        EXPECT_EQ(label(), c.label);
        EXPECT_EQ(confirm()->mua, c.state);
        if (c.state == muako::deodutienmua) {
            EXPECT_EQ(labelColour(), confirm()->red);
        }
        click("Dojo/Shop/Confirm");
        EXPECT_EQ(getInt("Coin"), c.coinAfter);
        // A refused purchase must leave the key absent, read as -1, rather than write a 0.
        EXPECT_EQ(getInt("bienhinh_da"), c.owned ? 1 : -1);
        // Buying alone does not change the disguise in use; that takes a second click.
        EXPECT_EQ(bn::PlayerPrefs::getString("TransInUse"), "bienhinh_goccay");
    }
}

// A save that switched away from the default disguise without ever writing it down as bought
// (older saves, a reset): the default stays owned, offered for use, never at its price of 0.
TEST_F(Shop, TheDefaultDisguiseIsOwnedAfterASwitchWhateverTheSave) {
    bn::PlayerPrefs::setFloat("AudioValue", 1);  // not a first start: the menu keeps the save as it is
    // Removes the record of ownership, so the shop has to treat the default as owned without it.
    bn::PlayerPrefs::deleteKey("bienhinh_goccay");
    bn::PlayerPrefs::setString("TransInUse", "bienhinh_da");
    setInt("bienhinh_da", 1);
    openPage("Shop");
    EXPECT_EQ(marks("bienhinh_goccay"), "owned");
    click(tile("bienhinh_goccay"));
    EXPECT_EQ(label(), "USE");
    EXPECT_EQ(confirm()->mua, muako::muaroikodung);
    // A single click puts it in use, since there is no purchase to make first.
    click("Dojo/Shop/Confirm");
    EXPECT_EQ(bn::PlayerPrefs::getString("TransInUse"), "bienhinh_goccay");
    EXPECT_EQ(marks("bienhinh_da"), "owned");
}

TEST_F(Shop, ASpecialItemIsOfferedForUseWithoutEverBeingBought) {
    openPage("Shop");
    // An ordinary tile shows its price as a number here, as the rock shows "150".
    EXPECT_EQ(text(tile("bienhinh_bingo2") + "/Price"), "Gift") << "its price label keeps the scene's text";
    EXPECT_EQ(marks("bienhinh_bingo2"), "owned");
    click(tile("bienhinh_bingo2"));
    EXPECT_EQ(label(), "USE");
    EXPECT_EQ(confirm()->mua, muako::muaroikodung);
    click("Dojo/Shop/Confirm");
    EXPECT_EQ(bn::PlayerPrefs::getString("TransInUse"), "bienhinh_bingo2");
    EXPECT_EQ(getInt("bienhinh_bingo2"), -1) << "never written as bought";
    EXPECT_EQ(getInt("Coin"), 0);
}

TEST_F(Shop, ThePortraitWearsThePumpkinHeadOnlyForThePumpkins) {
    for (const char* worn : {"bienhinh_bingo", "bienhinh_bingo2", "bienhinh_da"}) {
        SCOPED_TRACE(worn);
        freshWorld();
        setInt("MusicOn", 1);
        bn::PlayerPrefs::setFloat("AudioValue", 1);  // a later visit: the menu keeps the disguise in use
        bn::PlayerPrefs::setString("TransInUse", worn);
        openPage("Shop");
        // Both bingo items count as pumpkins; the rock stands for the rest.
        const bool pumpkin = std::string(worn) != "bienhinh_da";
        EXPECT_EQ(shown("Dojo/Shop/Portrait/Pumpkin"), pumpkin);
        EXPECT_EQ(shown("Dojo/Shop/Portrait/Head"), !pumpkin);
    }
}

TEST_F(Shop, TheStripSlidesInOnceOverASecond) {
    openPage("Shop");
    // Reads the strip's position anew at each call, so the same expression can follow the slide.
    auto x = [&] { return game::menus::placement(at("Dojo/Shop/Strip")).x; };
    EXPECT_GT(x(), 100.f);
    seconds(0.5);
    EXPECT_GT(x(), 0.f);
    // 1.1 seconds in total, a little past the one-second slide, so the strip has to rest at
    // exactly 0.
    seconds(0.6);
    EXPECT_FLOAT_EQ(x(), 0.f);
    click("Dojo/TabFi");
    click("Dojo/TabShop");
    EXPECT_FLOAT_EQ(x(), 0.f) << "the second opening does not slide again";
}

// ---- what the next level makes of it ----

TEST_F(Dojo, TheDisguiseInUseIsTheSpriteTheNinjaShowsInTheNextLevel) {
    struct Case {
        const char* inUse;
        const char* sprite;
    };
    // A known item takes its picture from "disguises/". An unknown name leaves the scene's own
    // sprite, which has a different path from the default item's, so the two outcomes can be told
    // apart.
    const Case cases[] = {{"bienhinh_bunhin", "disguises/bienhinh_bunhin"},
                          {"bienhinh_goccay", "disguises/bienhinh_goccay"},
                          {"bienhinh_nosuchthing", "ninja/bienhinh_goccay_0"}};  // unknown: the scene's stump stays
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inUse);
        freshWorld();
        gametest::markGuideLessonsDone();
        bn::PlayerPrefs::setString("TransInUse", c.inUse);
        load("truc1");
        auto* r = comp<bn::SpriteRenderer>("NinjaPlayer/Visual/Sprite/Transformer");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sprite.path, c.sprite);
        // The path alone would match even if no picture could be loaded from it.
        EXPECT_NE(r->getSprite(), nullptr);
    }
}

}  // namespace

namespace {

// Every node says what the level controller's tables make of it (SkillTables.h).
TEST(SkillTreeTexts, EachNodeDescribesTheChangeInTheRunNumbers) {
    using T = game::SkillTables;
    // The trees are built bare, with no scene or save: nodeText needs only the node's number.
    game::StarTreeFi fi;
    game::StarTreeHP hp;
    game::StarTreeTrans trans;
    game::StarTreeDash dash;
    // Casts to int, which drops any fraction, so the table steps compared here have to be whole
    // numbers.
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    // The tables hold the value at each level, with level 0 at index 0, so node i is the step from
    // i - 1 to i. Fi's node 3 reads "+4%", the difference between crit[3] and crit[2].
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fi.nodeText(i), "Critical chance +" + n(T::crit[i] - T::crit[i - 1]) + "%");
        // Life is looked at first, and a node that leaves it unchanged must lengthen the shield
        // instead. Node 6 is such a one: its text is "Shield duration +3s".
        if (T::life[i] != T::life[i - 1]) {
            EXPECT_EQ(hp.nodeText(i), "Maximum life +" + n(T::life[i] - T::life[i - 1]));
        } else {
            EXPECT_EQ(hp.nodeText(i), "Shield duration +" + n(T::timeBV[i] - T::timeBV[i - 1]) + "s");
        }
        // Cooldowns fall as the level rises, so the subtraction runs from the old value to the new
        // one to keep the number after the minus sign positive.
        if (T::transCoolDown[i] != T::transCoolDown[i - 1]) {
            EXPECT_EQ(trans.nodeText(i), "Cooldown -" + n(T::transCoolDown[i - 1] - T::transCoolDown[i]) + "s");
        } else {
            EXPECT_EQ(trans.nodeText(i), "Disguise duration +" + n(T::transTime[i] - T::transTime[i - 1]) + "s");
        }
        // Only the start is compared, because node 7 goes on with its second effect after the
        // blanks.
        EXPECT_TRUE(dash.nodeText(i).starts_with("Cooldown -" + n(T::dashCoolDown[i - 1] - T::dashCoolDown[i]) + "s"));
    }
}

}  // namespace
