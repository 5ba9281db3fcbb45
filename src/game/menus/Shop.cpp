// SPDX-License-Identifier: MIT

#include "game/menus/Shop.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuCommon.h"
#include "game/shared/Disguises.h"

namespace game {

using bn::PlayerPrefs;

namespace {
// Creates a missing key as 0 and saves it at once, so a first visit to the shop leaves a real
// balance in the store. An existing value is returned untouched.
int readOrCreate(const char* key) {
    if (!PlayerPrefs::hasKey(key)) {
        PlayerPrefs::setInt(key, 0);
        PlayerPrefs::save();
    }
    return PlayerPrefs::getInt(key, 0);
}
}  // namespace

// The default disguise is every player's from the start, whether or not a save wrote it down.
bool itemOwned(const std::string& itemName, const std::string& specChar) {
    // Three ways to own an item, tried in order: a non-empty specChar, the default disguise's
    // name, or a stored 1 under the item's own name. The first two hold without a look at the
    // store.
    return !specChar.empty() || itemName == kDefaultDisguise || PlayerPrefs::getInt(itemName, 0) == 1;
}

// ---- shop screen ----

void ShopCanvas::onEnable() {
    // Balances are read again each time the screen is enabled, so coins earned or spent while it
    // was hidden show up here.
    coin = readOrCreate(kCoinKey);
    dm = readOrCreate(kGemKey);
    setText(coinText, std::to_string(coin));
    setText(dmText, std::to_string(dm));
    setActive(choiseBtn, false);
}

// Slides the strip from beginvalue to 0 over kSlideSeconds: with the default 1400 it starts 1400
// units to the right and slows down as it settles.
void ShopCanvas::start() {
    slide_ = bn::Tween::value(this, static_cast<float>(beginvalue), 0.0f, kSlideSeconds, [this](float x) {
                 SlideLevel(x);
             }).setEase(bn::Ease::OutQuad);
}

// The tween's callback captures this, so it has to be stopped before the component goes away.
void ShopCanvas::onDestroy() { slide_.cancel(); }

// Moves only x and leaves the other coordinates alone. A strip with a RectTransform is moved by
// its anchored position, any other object by its local position; without a strip nothing happens.
void ShopCanvas::SlideLevel(float x) {
    bn::GameObject* c = content.get();
    if (!c) return;
    if (auto* rt = c->getComponent<bn::RectTransform>()) {
        rt->anchoredPosition.x = x;
    } else {
        bn::Vec3 p = c->transform()->localPosition();
        p.x = x;
        c->transform()->setLocalPosition(p);
    }
}

void ShopCanvas::RefreshAndSave() {
    setText(coinText, std::to_string(coin));
    setText(dmText, std::to_string(dm));
    PlayerPrefs::setInt(kCoinKey, coin);
    PlayerPrefs::setInt(kGemKey, dm);
    PlayerPrefs::save();
}

// ---- item tile ----

void ItemScript::onEnable() {
    // Special items are not sold, so their price text is left as it is. The text is looked up on
    // tPrice only when none was assigned.
    if (specChar.empty()) {
        if (!priceText)
            if (bn::GameObject* p = tPrice.get()) priceText = p->getComponent<bn::Text>();
        setText(priceText, std::to_string(price));
    }
    Reset();
}

// Shows one of the three marks: in use wins over owned, and the price appears only when neither
// holds. The highlight goes off too, which is how selecting one tile clears the others.
void ItemScript::Reset() {
    setActive(quangSang, false);
    inUse = PlayerPrefs::getString("TransInUse");
    const bool current = itemName == inUse;
    const bool owned = !current && itemOwned(itemName, specChar);
    setActive(tPrice, !current && !owned);
    setActive(tBuyed, owned);
    setActive(tInUse, current);
}

void ItemScript::Sellect() {
    ChoiseBtn* b = choiseButton.get();
    if (!b) return;
    setActive(b->gameObject(), true);
    b->ItemSellected(itemName, price, this, specChar);
    // The highlight must come last: ItemSellected resets the tiles in its list, and that would
    // switch it off again.
    setActive(quangSang, true);
}

// ---- confirm button ----

void ChoiseBtn::onEnable() {
    coin = PlayerPrefs::getInt(kCoinKey, 0);
    setText(coinText, std::to_string(coin));
}

// Takes over the tile's data and decides what the next ClickOk will do. The result is kept in mua,
// with the label and its colour to match.
void ChoiseBtn::ItemSellected(const std::string& iName, int iPrice, ItemScript* t, const std::string& iSpecChar) {
    for (const auto& tile : item)
        if (ItemScript* s = tile.get()) s->Reset();
    itemName = iName;
    price = iPrice;
    curr = t;
    specChar = iSpecChar;
    inUse = PlayerPrefs::getString("TransInUse");
    // The stored balance, not the one read when the button came up: a purchase elsewhere in the
    // menu may have spent coins since.
    coin = PlayerPrefs::getInt(kCoinKey, 0);
    // Starting values for an owned item that is not in use: the USE label in gold. The branches
    // below change only what differs.
    labelKey_ = "shop_use";
    bn::Color c = gold;
    // The order of the tests matters: ownership is settled before the price, so an owned item is
    // never refused for lack of coins. With 300 coins, an unowned item at 500 gets a red BUY, and
    // one at exactly 300 can be bought.
    if (itemName == inUse) {
        mua = muako::muaroidangdung;
        c = gray;
    } else if (itemOwned(itemName, specChar)) {
        mua = muako::muaroikodung;
    } else if (coin < price) {
        mua = muako::deodutienmua;
        labelKey_ = "shop_buy";
        c = red;
    } else {
        mua = muako::chuamuonmua;
        labelKey_ = "shop_buy";
    }
    LanguageChanged();
    if (bn::Text* l = TextBtn.get()) l->color = c;
}

// Before the first selection labelKey_ is empty and the text stays as it is. ItemSellected calls
// this as well, so the label is written in one place.
void ChoiseBtn::LanguageChanged() {
    if (bn::Text* l = TextBtn.get(); l && !labelKey_.empty())
        l->setText(localized(labelKey_, labelKey_ == "shop_buy" ? "BUY" : "USE"));
}

// Acts on the state ItemSellected left in mua. The main menu object is optional: without it the
// choice or purchase is still stored.
void ChoiseBtn::ClickOk() {
    mainlv* m = main.get();
    switch (mua) {
    case muako::muaroidangdung:
    case muako::deodutienmua:
        if (m) m->ClickLevelSellectFalse();
        break;
    // Overwriting the one stored name also takes the previous disguise out of use.
    case muako::muaroikodung:
        if (m) m->ClickNomal();
        PlayerPrefs::setString("TransInUse", itemName);
        PlayerPrefs::save();
        break;
    case muako::chuamuonmua:
        if (m) m->ClickBuy();
        // ItemSellected reached this state only with coin >= price, so the balance it read does
        // not go below zero: 500 coins at a price of 300 leave 200. The new balance and the
        // ownership mark are written before the one save.
        coin -= price;
        PlayerPrefs::setInt(kCoinKey, coin);
        PlayerPrefs::setInt(itemName, 1);
        PlayerPrefs::save();
        setText(coinText, std::to_string(coin));
        break;
    }
    // Selects the same tile again so that marks, label and mua follow the change. After a purchase
    // the button turns to USE, and after USE it goes gray.
    if (ItemScript* t = curr.get()) t->gameObject()->sendMessage("Sellect");
}

// ---- head swap ----

void DauBiNgo::start() {
    // Read once at start; a disguise chosen later does not change the head of an object that has
    // already started.
    const std::string t = PlayerPrefs::getString("TransInUse");
    const bool pumpkin = t == "bienhinh_bingo" || t == "bienhinh_bingo2";
    setActive(dauBiNgo, pumpkin);
    setActive(dauThuong, !pumpkin);
}

BN_REGISTER(ShopCanvas) {
    using S = ShopCanvas;
    c.field("coinText", &S::coinText).field("dmText", &S::dmText).field("content", &S::content);
    c.field("choiseBtn", &S::choiseBtn).field("coin", &S::coin).field("dm", &S::dm).field("beginvalue", &S::beginvalue);
    c.method("SlideLevel", &S::SlideLevel).method("RefreshAndSave", &S::RefreshAndSave);
}

BN_REGISTER(ItemScript) {
    using I = ItemScript;
    c.field("choiseButton", &I::choiseButton).field("quangSang", &I::quangSang).field("tPrice", &I::tPrice);
    c.field("tBuyed", &I::tBuyed).field("tInUse", &I::tInUse).field("itemName", &I::itemName).field("price", &I::price);
    c.field("inUse", &I::inUse).field("priceText", &I::priceText).field("specChar", &I::specChar);
    c.method("Reset", &I::Reset).method("Sellect", &I::Sellect);
}

BN_REGISTER(ChoiseBtn) {
    using B = ChoiseBtn;
    c.field("item", &B::item).field("TextBtn", &B::TextBtn).field("coinText", &B::coinText);
    c.field("gold", &B::gold).field("red", &B::red).field("gray", &B::gray).field("coin", &B::coin);
    c.field("itemName", &B::itemName).field("inUse", &B::inUse).field("curr", &B::curr).field("price", &B::price);
    c.field("main", &B::main).field("specChar", &B::specChar);
    // The names stand in the order of the enum's values, 0 to 3, and must keep to it.
    c.enumField("mua", &B::mua, {"muaroidangdung", "muaroikodung", "chuamuonmua", "deodutienmua"});
    c.method("ClickOk", &B::ClickOk).method("LanguageChanged", &B::LanguageChanged);
}

BN_REGISTER(DauBiNgo) { c.field("dauThuong", &DauBiNgo::dauThuong).field("dauBiNgo", &DauBiNgo::dauBiNgo); }

}  // namespace game
