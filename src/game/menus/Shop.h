// SPDX-License-Identifier: MIT

// The disguise shop: `ShopCanvas` (the screen, its balances and the strip of tiles), `ItemScript`
// (one tile per disguise), `ChoiseBtn` (the confirm button shared by every tile: BUY / USE) and
// `DauBiNgo` (an ordinary or a pumpkin head, after the disguise in use).
//
// A bought disguise is remembered under its own name (1 = owned); exactly one is in use, stored
// by name under "TransInUse", which the player controller shows while transformed (shared/Disguises.h).
// Buying does not put a disguise in use: that takes a second confirm on "USE".
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"

namespace bn {
class Text;
}

namespace game {

class mainlv;
class ChoiseBtn;

// State of the selected item: owned and in use / owned, not in use / not owned, affordable /
// not owned, not affordable.
enum class muako : int { muaroidangdung = 0, muaroikodung = 1, chuamuonmua = 2, deodutienmua = 3 };

class ShopCanvas : public bn::Behaviour {
    BN_COMPONENT(ShopCanvas, bn::Behaviour)
public:
    static constexpr float kSlideSeconds = 1.0f;

    bn::Ref<bn::Text> coinText, dmText;
    bn::Ref<bn::GameObject> content;    // the strip of tiles
    bn::Ref<bn::GameObject> choiseBtn;  // the confirm button's object
    int coin = 0, dm = 0;
    int beginvalue = 1400;  // strip x at which the entrance slide starts

    void onEnable() override;
    void start() override;
    void onDestroy() override;
    void SlideLevel(float x);
    void RefreshAndSave();

private:
    bn::Tween slide_;
};

class ItemScript : public bn::Behaviour {
    BN_COMPONENT(ItemScript, bn::Behaviour)
public:
    bn::Ref<ChoiseBtn> choiseButton;
    bn::Ref<bn::GameObject> quangSang, tPrice, tBuyed, tInUse;
    std::string itemName;
    int price = 0;
    std::string inUse;
    bn::Ref<bn::Text> priceText;
    std::string specChar;  // not empty: a special item, owned without being sold

    void onEnable() override;
    void Reset();
    void Sellect();
};

class ChoiseBtn : public bn::Behaviour {
    BN_COMPONENT(ChoiseBtn, bn::Behaviour)
public:
    std::vector<bn::Ref<ItemScript>> item;
    bn::Ref<bn::Text> TextBtn, coinText;
    bn::Color gold{1, 0.84f, 0.3f, 1}, red{0.95f, 0.3f, 0.25f, 1}, gray{0.6f, 0.6f, 0.6f, 1};
    int coin = 0;
    std::string itemName, inUse;
    bn::Ref<ItemScript> curr;
    int price = 0;
    bn::Ref<mainlv> main;
    std::string specChar;
    muako mua = muako::muaroidangdung;

    void onEnable() override;
    void ItemSellected(const std::string& iName, int iPrice, ItemScript* t, const std::string& iSpecChar);
    void ClickOk();
    // The button's label ("BUY" / "USE") in the current language.
    void LanguageChanged();

private:
    std::string labelKey_;  // the label's localization key, empty before a selection
};

class DauBiNgo : public bn::Behaviour {
    BN_COMPONENT(DauBiNgo, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> dauThuong, dauBiNgo;
    void start() override;
};

// True when the item is owned: its key is 1, or it is special.
bool itemOwned(const std::string& itemName, const std::string& specChar);

}  // namespace game
