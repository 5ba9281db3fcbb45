// SPDX-License-Identifier: MIT

// The four skill trees of the upgrade screen: `StarTreeFi` (shuriken: critical chance),
// `StarTreeHP` (health: lives and shield time), `StarTreeTrans` (disguise cooldown and duration)
// and `StarTreeDash` (dash cooldown; its top node lets a dash break bear traps).
//
// A tree is a chain of seven nodes bought strictly in order for a coin and a gem price each; its
// level (0..7, the nodes bought) is stored under "FiLevel", "HPLevel", "TransLevel" or "DashLevel",
// which the level controller turns into each run's numbers (SkillTables.h). Nothing here changes
// play directly. The four classes share one design and differ in their key, their node texts and
// the dash tree's `shield` decoration.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace bn {
class Image;
class Text;
}  // namespace bn

namespace game {

class mainlv;

// State of the selected node: the next one and affordable / the next one but a balance falls
// short / any other node (already bought, or beyond the next).
enum class upko : int { okUpDc = 0, thieuTien = 1, upRoi = 2 };

class StarTree : public bn::Behaviour {
    BN_COMPONENT(StarTree, bn::Behaviour)
public:
    static constexpr int kNodes = 7;
    using Texts = std::array<std::string_view, kNodes>;

    int level = 0;                            // nodes bought; registered under each tree's own name
    std::vector<bn::Ref<bn::GameObject>> v;   // selection marks, entry i-1 for node i
    std::vector<bn::Ref<bn::GameObject>> br;  // bought marks, entry k lit while level > k
    // Lock marks, entry k lit while node k+1 is beyond the next one (optional decoration).
    std::vector<bn::Ref<bn::GameObject>> lk;
    std::vector<int> coinPrice, dmPrice;  // node i at entry i-1
    bn::Color Sang{1, 0.95f, 0.55f, 1}, Toi{0.55f, 0.55f, 0.55f, 1}, KoDuCoin{0.95f, 0.3f, 0.25f, 1};
    bn::Ref<bn::Text> coinPriceText, dmPriceText, infoText, upgrageText, coinText, dmText;
    int coin = 0, dm = 0;
    bn::Ref<mainlv> main;
    upko up = upko::upRoi;

    void onEnable() override;
    void Sellect(int i);
    void UpgrageIt();
    void BrightUp();
    void DesellectAll();
    void ShowInfo(int i);

    int selected() const { return selected_; }
    virtual std::string_view levelKey() const = 0;
    // The effect text of node i (1..7), empty outside.
    std::string_view nodeText(int i) const;

protected:
    virtual const Texts& texts() const = 0;
    // Step 5 of opening and of a purchase: the node to select after the level changed.
    virtual void selectNext();

private:
    void loadBalances();
    void showBalances();
    int price(const std::vector<int>& list, int node) const;

    int selected_ = 0;
    bool warned_ = false;
};

class StarTreeFi : public StarTree {
    BN_COMPONENT(StarTreeFi, StarTree)
public:
    std::string_view levelKey() const override { return "FiLevel"; }

protected:
    const Texts& texts() const override;
};

class StarTreeHP : public StarTree {
    BN_COMPONENT(StarTreeHP, StarTree)
public:
    std::string_view levelKey() const override { return "HPLevel"; }

protected:
    const Texts& texts() const override;
};

class StarTreeTrans : public StarTree {
    BN_COMPONENT(StarTreeTrans, StarTree)
public:
    std::string_view levelKey() const override { return "TransLevel"; }

protected:
    const Texts& texts() const override;
};

class StarTreeDash : public StarTree {
    BN_COMPONENT(StarTreeDash, StarTree)
public:
    bn::Ref<bn::GameObject> shield;  // shown once the dash level is 6 or more
    std::string_view levelKey() const override { return "DashLevel"; }

protected:
    const Texts& texts() const override;
    void selectNext() override;
};

// On a dojo page: while the page shows, its tab wears the `open` sprite, else `closed`, so the
// tabs tell which page is open.
class PageTab : public bn::Behaviour {
    BN_COMPONENT(PageTab, bn::Behaviour)
public:
    bn::Ref<bn::Image> tab;
    bn::AssetRef<bn::Sprite> open, closed;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
