// SPDX-License-Identifier: MIT

// Every board of the shipped scenes (a paper or wooden panel: the level's pause, finish, game-over
// and offer boards, the menu's dialogs, the dojo's info boards and the shop's cards) shown at
// 1280x720: each picture and text on it lies inside the board's rim, no two of its texts overlap,
// on paper no text crosses the red rules printed near its top and bottom edges, and no board
// carries an empty band across it (rows left over when a board lost a line).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "menu_fixture.h"

namespace {

constexpr int kScreenW = 1280, kScreenH = 720;
constexpr float kSlackPx = 1.0f;  // rounding of a rect edge

// The panel pictures (tools/gen_fx_ui.py draws them 256 px square, stretched over the board):
// the rim on each side as a share of the picture, and the red rules of the paper.
struct PanelArt {
    const char* sprite;
    float side, top, bottom;         // rim shares (the bottom one holds the drop shadow)
    float ruleTop, ruleBottom;       // centre of each rule from the top / the bottom; 0: none
    float ruleInset, ruleHalfWidth;  // the rules' ends from the sides, half their thickness
};
constexpr PanelArt kPanels[] = {
    {"ui/panel_paper", 6 / 256.f, 6 / 256.f, 10 / 256.f, 18 / 256.f, 22 / 256.f, 26 / 256.f, 1.2f / 256.f},
    {"ui/panel_wood", 8 / 256.f, 8 / 256.f, 12 / 256.f, 0, 0, 0, 0},
};

bool inside(const bn::Rect& a, const bn::Rect& outer) {
    return a.x >= outer.x - kSlackPx && a.y >= outer.y - kSlackPx && a.x + a.w <= outer.x + outer.w + kSlackPx &&
           a.y + a.h <= outer.y + outer.h + kSlackPx;
}
bool overlap(const bn::Rect& a, const bn::Rect& b) {
    return a.x < b.x + b.w - kSlackPx && b.x < a.x + a.w - kSlackPx && a.y < b.y + b.h - kSlackPx &&
           b.y < a.y + a.h - kSlackPx;
}
std::string str(const bn::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f) %.0fx%.0f", r.x, r.y, r.w, r.h);
    return buf;
}

// Where a label's letters are on screen (bottom-left origin): its line box at its alignment.
bn::Rect inkOf(const bn::Text& t) {
    const auto* rt = t.getComponent<bn::RectTransform>();
    const bn::Rect box = rt->screenRect();
    const bn::Rect ui = rt->rect();
    const float scale = ui.h > 0 ? box.h / ui.h : 1.f;
    const bn::Vec2 size = bn::Fonts::measure(t.text, t.font, static_cast<int>(std::lround(float(t.fontSize) * scale)));
    const bn::Vec2 pv = bn::textAnchorPivot(t.alignment);
    const float ax = box.x + box.w * pv.x, ay = box.y + box.h * pv.y;
    return {ax - size.x * pv.x, ay - size.y * pv.y, size.x, size.y};
}

const PanelArt* panelArtOf(const bn::GameObject& g) {
    const auto* img = g.getComponent<bn::Image>();
    if (!img || !g.getComponent<bn::RectTransform>()) return nullptr;
    for (const PanelArt& p : kPanels)
        if (img->sprite.path == p.sprite) return &p;
    return nullptr;
}

void collect(bn::GameObject& g, std::vector<bn::GameObject*>& out) {
    for (bn::GameObject* c : g.children()) {
        if (!c->activeInHierarchy()) continue;
        if (panelArtOf(*c)) continue;  // a board on a board is a board of its own
        out.push_back(c);
        collect(*c, out);
    }
}

// The faults of one board, shown with its ancestors active.
std::vector<std::string> boardFaults(bn::GameObject& board, const PanelArt& art) {
    std::vector<std::string> faults;
    const bn::Rect b = board.getComponent<bn::RectTransform>()->screenRect();
    const bn::Rect rim{b.x + b.w * art.side, b.y + b.h * art.bottom, b.w * (1 - 2 * art.side),
                       b.h * (1 - art.top - art.bottom)};
    std::vector<bn::GameObject*> parts;
    collect(board, parts);
    std::vector<std::pair<bn::GameObject*, bn::Rect>> texts;
    std::vector<std::pair<float, float>> rows;  // the heights the parts cover
    for (bn::GameObject* p : parts) {
        const auto* rt = p->getComponent<bn::RectTransform>();
        if (!rt) continue;
        if (const auto* g = p->getComponent<bn::Graphic>(); g && g->color.a > 0) {
            const auto* label = p->getComponent<bn::Text>();
            // An empty label's box stands for the text the board shows in it (the dojo's info).
            const bn::Rect r = label && !label->text.empty() ? inkOf(*label) : rt->screenRect();
            rows.emplace_back(r.y, r.y + r.h);
        }
        if (const auto* t = p->getComponent<bn::Text>(); t && !t->text.empty() && t->color.a > 0) {
            const bn::Rect ink = inkOf(*t);
            texts.emplace_back(p, ink);
            if (!inside(ink, rim))
                faults.push_back("text \"" + t->text + "\" of " + p->path() + " at " + str(ink) + " leaves the rim " +
                                 str(rim));
            if (art.ruleTop > 0) {
                for (float from : {art.ruleTop, 1 - art.ruleBottom}) {
                    const float y = b.y + b.h * (1 - from), half = std::max(1.f, b.h * art.ruleHalfWidth);
                    const bn::Rect rule{b.x + b.w * art.ruleInset, y - half, b.w * (1 - 2 * art.ruleInset), 2 * half};
                    if (overlap(ink, rule))
                        faults.push_back("text \"" + t->text + "\" of " + p->path() + " crosses a red rule at y " +
                                         std::to_string(static_cast<int>(y)));
                }
            }
        } else if (const auto* img = p->getComponent<bn::Image>(); img && img->color.a > 0) {
            const bn::Rect r = rt->screenRect();
            if (!inside(r, rim))
                faults.push_back("picture " + p->path() + " at " + str(r) + " leaves the rim " + str(rim));
        }
    }
    // An empty band taller than the board's tallest part is a row the board lost.
    float tallest = 0;
    for (const auto& [lo, hi] : rows) tallest = std::max(tallest, hi - lo);
    std::sort(rows.begin(), rows.end());
    float covered = rim.y;
    rows.emplace_back(rim.y + rim.h, rim.y + rim.h);
    for (const auto& [lo, hi] : rows) {
        if (lo - covered > tallest)
            faults.push_back("an empty band from y " + std::to_string(static_cast<int>(covered)) + " to " +
                             std::to_string(static_cast<int>(lo)) + " across the board");
        covered = std::max(covered, hi);
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (overlap(texts[i].second, texts[j].second))
                faults.push_back("texts of " + texts[i].first->path() + " and " + texts[j].first->path() + " overlap");
    return faults;
}

class BoardLayout : public menutest::MenuWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(BoardLayout, EveryBoardHoldsItsPartsInsideItsRimAndItsTextsApart) {
    bn::Application::setScreenSize(kScreenW, kScreenH);
    setInt("G11", 1);
    load(GetParam());
    std::vector<bn::GameObject*> boards;
    for (const auto& g : bn::Engine::get().objects())
        if (g && !g->destroyed() && panelArtOf(*g)) boards.push_back(g.get());
    ASSERT_FALSE(boards.empty());
    for (bn::GameObject* board : boards) {
        SCOPED_TRACE(board->path());
        std::vector<bn::GameObject*> hidden;
        for (bn::GameObject* a = board; a; a = a->parent())
            if (!a->activeSelf()) hidden.push_back(a);
        for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) (*it)->setActive(true);
        frames(1);
        for (const std::string& f : boardFaults(*board, *panelArtOf(*board))) ADD_FAILURE() << f;
        for (bn::GameObject* a : hidden) a->setActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(, BoardLayout, ::testing::Values("truc1", "Select"),
                         [](const auto& i) { return std::string(i.param); });

// The menu's own screens: what one part must not hide or cross of another.
class MenuLayout : public menutest::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        bn::Application::setScreenSize(kScreenW, kScreenH);
        setInt("G11", 1);
        load("Select");
    }
    static bn::Rect rectOf(const std::string& path) {
        auto* rt = comp<bn::RectTransform>(path);
        EXPECT_NE(rt, nullptr) << path;
        return rt ? rt->screenRect() : bn::Rect{};
    }
    static void show(const std::string& path) {
        for (bn::GameObject* a = at(path); a; a = a->parent()) a->setActive(true);
    }
};

TEST_F(MenuLayout, TheLivesBarAndTheGiftsWordsLeaveTheLogoAndTheGiftClear) {
    show("CanvasMain/MainPanel/FreeGift");
    frames(1);
    EXPECT_FALSE(overlap(rectOf("CanvasMain/Lives"), rectOf("CanvasMain/MainPanel/Logo")))
        << "lives " << str(rectOf("CanvasMain/Lives")) << ", logo " << str(rectOf("CanvasMain/MainPanel/Logo"));
    const bn::Rect words = inkOf(*comp<bn::Text>("CanvasMain/MainPanel/FreeGift/Label"));
    EXPECT_FALSE(overlap(words, rectOf("CanvasMain/MainPanel/FreeGift")))
        << "\"Free gift\" " << str(words) << " lies across the gift " << str(rectOf("CanvasMain/MainPanel/FreeGift"));
}

// The strip of tiles slides under the arrows: they must sit above or below every tile's row.
TEST_F(MenuLayout, TheMapsArrowsSitClearOfEveryTilesRow) {
    for (const char* page : {"LevelMap/Truc", "LevelMap/Rung", "LevelMap/Nui"}) {
        SCOPED_TRACE(page);
        show(page);
        frames(1);
        const std::string strip = std::string(page) + "/Strip";
        ASSERT_TRUE(at(strip));
        for (const char* arrow : {"/Left", "/Right"}) {
            const bn::Rect a = rectOf(page + std::string(arrow));
            for (bn::GameObject* tile : at(strip)->children()) {
                const bn::Rect t = tile->getComponent<bn::RectTransform>()->screenRect();
                EXPECT_FALSE(a.y < t.y + t.h && t.y < a.y + a.h)
                    << arrow << " " << str(a) << " shares a row with " << tile->name() << " " << str(t);
            }
        }
    }
}

TEST_F(MenuLayout, TheDojoTabOfTheOpenPageStandsOutAndNodeNumbersClearThePadlocks) {
    const char* pages[] = {"Fi", "HP", "Trans", "Dash", "Shop"};
    comp<bn::Button>("CanvasMain/MainPanel/Upgrades")->click();
    frames(1);
    for (const char* open : pages) {
        SCOPED_TRACE(open);
        comp<bn::Button>(std::string("Dojo/Tab") + open)->click();
        frames(1);
        ASSERT_TRUE(shown(std::string("Dojo/") + open));
        for (const char* page : pages) {
            const bn::Image* tab = comp<bn::Image>(std::string("Dojo/Tab") + page);
            ASSERT_NE(tab, nullptr);
            const bool orange = tab->sprite.get() && tab->sprite.get()->name.ends_with("button_orange");
            EXPECT_EQ(orange, page == open) << "tab " << page << " wears " << tab->sprite.path;
        }
        if (std::string(open) == "Shop") continue;
        for (int n = 1; n <= 7; ++n) {
            const std::string node = std::string("Dojo/") + open + "/Node" + std::to_string(n);
            show(node + "/Lock");
            frames(1);
            EXPECT_FALSE(overlap(inkOf(*comp<bn::Text>(node + "/Number")), rectOf(node + "/Lock")))
                << node << ": its number lies under the padlock";
        }
    }
}

}  // namespace
