// SPDX-License-Identifier: MIT

#include "game/menus/SkillTrees.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Widgets.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuCommon.h"

namespace game {

using bn::PlayerPrefs;

namespace {

// Texts are listed from node 1 up and picked by nodeText. They are wording only: the 29% these
// seven lines add up to is not computed from them.
constexpr StarTree::Texts kFiTexts = {"Critical chance +3%", "Critical chance +3%", "Critical chance +4%",
                                      "Critical chance +4%", "Critical chance +5%", "Critical chance +5%",
                                      "Critical chance +5%"};
// Life and shield alternate, starting and ending with life: +4 life and +7s of shield over the
// seven lines.
constexpr StarTree::Texts kHPTexts = {"Maximum life +1",     "Shield duration +2s", "Maximum life +1",
                                      "Shield duration +2s", "Maximum life +1",     "Shield duration +3s",
                                      "Maximum life +1"};
constexpr StarTree::Texts kTransTexts = {"Cooldown -1s",          "Disguise duration +1s", "Cooldown -1s",
                                         "Disguise duration +1s", "Cooldown -1s",          "Disguise duration +1s",
                                         "Cooldown -2s"};
// The top dash node's two lines are laid out by the 23 blanks.
constexpr StarTree::Texts kDashTexts = {"Cooldown -1s",
                                        "Cooldown -1s",
                                        "Cooldown -1s",
                                        "Cooldown -1s",
                                        "Cooldown -1s",
                                        "Cooldown -1s",
                                        "Cooldown -1s                       Destroys bear traps"};

// A key read as an int, created as 0 (and saved) when missing.
int readOrCreate(const char* key) {
    if (!PlayerPrefs::hasKey(key)) {
        PlayerPrefs::setInt(key, 0);
        PlayerPrefs::save();
    }
    return PlayerPrefs::getInt(key, 0);
}

void colour(const bn::Ref<bn::Text>& t, bn::Color c) {
    if (bn::Text* x = t.get()) x->color = c;
}

// An index outside the list is ignored, so a scene may fill in fewer marks than there are nodes.
void mark(const std::vector<bn::Ref<bn::GameObject>>& list, int k, bool on) {
    if (k >= 0 && k < static_cast<int>(list.size())) setActive(list[static_cast<std::size_t>(k)], on);
}

}  // namespace

// Nodes count from 1 while the arrays count from 0, hence the i - 1. A number out of range gives
// an empty text.
std::string_view StarTree::nodeText(int i) const {
    if (i < 1 || i > kNodes) return {};
    return texts()[static_cast<std::size_t>(i - 1)];
}

// A node without a price in the scene's lists can never be afforded (and is reported once).
int StarTree::price(const std::vector<int>& list, int node) const {
    // INT_MAX serves as "no price": Sellect finds it out of reach and ShowInfo prints it as "-".
    if (node < 1 || node > static_cast<int>(list.size())) return INT_MAX;
    return list[static_cast<std::size_t>(node - 1)];
}

void StarTree::loadBalances() {
    coin = readOrCreate(kCoinKey);
    dm = readOrCreate(kGemKey);
}

void StarTree::showBalances() {
    setText(coinText, std::to_string(coin));
    setText(dmText, std::to_string(dm));
}

// Balances and level are loaded before selectNext, because Sellect compares both with the node's
// prices. Reopening the page therefore starts from the stored state, with the next node to buy
// selected.
void StarTree::onEnable() {
    // The warned_ flag keeps the message from repeating each time the page is enabled.
    if (!warned_ && (coinPrice.size() != kNodes || dmPrice.size() != kNodes)) {
        warned_ = true;
        bn::Log::error("{} on {}: needs {} coin and gem prices, has {} and {}", classInfo()->name, gameObject()->path(),
                       kNodes, coinPrice.size(), dmPrice.size());
    }
    loadBalances();
    showBalances();
    const std::string key(levelKey());
    level = readOrCreate(key.c_str());
    BrightUp();
    DesellectAll();
    selectNext();
}

// Selects the node after the current level, capped at the last one. On a finished tree that is a
// node already bought.
void StarTree::selectNext() { Sellect(level < kNodes - 1 ? level + 1 : kNodes); }

// Takes the level from the store, not from the member, so a new level must be stored before this
// is called. At level 2, br is on for indexes 0 and 1 and lk from index 3 up; index 2, the next
// node to buy, has neither.
void StarTree::BrightUp() {
    level = PlayerPrefs::getInt(std::string(levelKey()), 0);
    for (int k = 0; k < kNodes; ++k) {
        mark(br, k, level > k);
        mark(lk, k, k + 1 > level + 1);
    }
}

void StarTree::DesellectAll() {
    for (const auto& m : v) setActive(m, false);
}

// Selects node i and works out in up whether UpgrageIt may buy it. An invalid number leaves the
// previous selection in place.
void StarTree::Sellect(int i) {
    if (i < 1 || i > kNodes) return;
    DesellectAll();
    mark(v, i - 1, true);
    selected_ = i;
    // Only the node right after the level can be bought, and both its coin and its gem price must
    // be covered. At level 2 that is node 3; nodes 1 and 2 are already bought and node 4 is still
    // locked, and all of these end in upRoi.
    if (i == level + 1) {
        const bool affordable = coin >= price(coinPrice, i) && dm >= price(dmPrice, i);
        colour(upgrageText, affordable ? Sang : KoDuCoin);
        up = affordable ? upko::okUpDc : upko::thieuTien;
    } else {
        colour(upgrageText, Toi);
        up = upko::upRoi;
    }
    ShowInfo(i);
}

void StarTree::ShowInfo(int i) {
    if (i < 1 || i > kNodes) return;
    auto shown = [](int p) { return p == INT_MAX ? std::string("-") : std::to_string(p); };
    setText(coinPriceText, shown(price(coinPrice, i)));
    setText(dmPriceText, shown(price(dmPrice, i)));
    // The localization key joins the tree's level key and the node number; the built-in English
    // text goes along with it.
    setText(infoText, localized("skill_" + std::string(levelKey()) + "_" + std::to_string(i), nodeText(i)));
}

void StarTree::UpgrageIt() {
    // The balances may have moved since the node was selected (a gift paid out, the shop spent
    // coins): work from the stored ones so a stale copy never overwrites them.
    const int storedCoin = PlayerPrefs::getInt(kCoinKey, 0), storedDm = PlayerPrefs::getInt(kGemKey, 0);
    // Selecting the same node again recomputes up from the fresh balances, so the test below does
    // not rely on an outdated answer.
    if (storedCoin != coin || storedDm != dm) {
        coin = storedCoin;
        dm = storedDm;
        Sellect(selected_);
    }
    mainlv* m = main.get();
    if (up != upko::okUpDc) {
        if (m) m->ClickLevelSellectFalse();
        return;
    }
    if (m) m->ClickBuy();
    // Sellect sets okUpDc only for node level + 1, so that is the node paid for. Both prices must
    // be taken before level goes up, or the following node's would be charged.
    coin -= price(coinPrice, level + 1);
    dm -= price(dmPrice, level + 1);
    level += 1;
    PlayerPrefs::setInt(kCoinKey, coin);
    PlayerPrefs::setInt(kGemKey, dm);
    PlayerPrefs::setInt(std::string(levelKey()), level);
    PlayerPrefs::save();
    // Follows the writes above because BrightUp reads the level back from the store. selectNext
    // then judges the next node by the reduced balances.
    BrightUp();
    selectNext();
    showBalances();
}

const StarTree::Texts& StarTreeFi::texts() const { return kFiTexts; }
const StarTree::Texts& StarTreeHP::texts() const { return kHPTexts; }
const StarTree::Texts& StarTreeTrans::texts() const { return kTransTexts; }
const StarTree::Texts& StarTreeDash::texts() const { return kDashTexts; }

// Picks the same node as the base version, and also switches the shield object on once the last
// node is next or already bought.
void StarTreeDash::selectNext() {
    if (level >= kNodes - 1) {
        Sellect(kNodes);
        setActive(shield, true);
    } else {
        Sellect(level + 1);
    }
}

// The tab image follows the page: the open sprite while the page is enabled, the closed one once
// it is disabled.
void PageTab::onEnable() {
    if (bn::Image* t = tab.get()) t->setSprite(open.get());
}
void PageTab::onDisable() {
    if (bn::Image* t = tab.get()) t->setSprite(closed.get());
}

BN_REGISTER(PageTab) { c.field("tab", &PageTab::tab).field("open", &PageTab::open).field("closed", &PageTab::closed); }

BN_REGISTER(StarTree) {
    using T = StarTree;
    c.field("v", &T::v).field("br", &T::br).field("lk", &T::lk);
    c.field("coinPrice", &T::coinPrice).field("dmPrice", &T::dmPrice);
    c.field("Sang", &T::Sang).field("Toi", &T::Toi).field("KoDuCoin", &T::KoDuCoin);
    c.field("coinPriceText", &T::coinPriceText).field("dmPriceText", &T::dmPriceText).field("infoText", &T::infoText);
    c.field("upgrageText", &T::upgrageText).field("coinText", &T::coinText).field("dmText", &T::dmText);
    c.field("coin", &T::coin).field("dm", &T::dm).field("main", &T::main);
    c.enumField("up", &T::up, {"okUpDc", "thieuTien", "upRoi"});
    c.method("Sellect", &T::Sellect).method("UpgrageIt", &T::UpgrageIt).method("BrightUp", &T::BrightUp);
    c.method("DesellectAll", &T::DesellectAll).method("ShowInfo", &T::ShowInfo);
}

// Each tree names its copy of the stored level after its skill.
BN_REGISTER(StarTreeFi) { c.field("fiLevel", static_cast<int StarTreeFi::*>(&StarTree::level)); }
// The level is declared in StarTree, so its member pointer belongs to the base class; the cast
// turns it into one of the derived class being registered.
BN_REGISTER(StarTreeHP) { c.field("hpLevel", static_cast<int StarTreeHP::*>(&StarTree::level)); }
BN_REGISTER(StarTreeTrans) { c.field("transLevel", static_cast<int StarTreeTrans::*>(&StarTree::level)); }
BN_REGISTER(StarTreeDash) {
    c.field("dashLevel", static_cast<int StarTreeDash::*>(&StarTree::level)).field("shield", &StarTreeDash::shield);
}

}  // namespace game
