// SPDX-License-Identifier: MIT

#include "game/menus/MainMenu.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Widgets.h"
#include "framework/ads/AdCreator.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/core/LocalizationManager.h"
#include "framework/rate/BonusRateManager.h"
#include "framework/rate/RateManager.h"
#include "game/menus/LevelMap.h"
#include "game/menus/MenuCommon.h"
#include "game/shared/Progress.h"

namespace game {

using bn::PlayerPrefs;
using namespace menus;

namespace {
// Runs the main menu and the quit button on top of values kept in PlayerPrefs. `mainlv::awake`
// fills in missing defaults, shows the stored volume, coins and gems, and offers a rating prompt
// or the map. From then on the control methods change a stored value and its label together, so
// the labels must be rewritten wherever the store may have changed, as `ClosePanel` does. Gifts
// arrive by callback: `ShowRewardAd` leads to `ShowComplete`, and the rating prompt leads to
// `BonusRateGift`. `Quit` counts its releases in the store and at times moves a rating board into
// view instead of quitting.
std::string musicLabel(bool on) { return localized(on ? "music_on" : "music_off", on ? "Music : On" : "Music : Off"); }

// A path below "CanvasMain", else a path from a scene root ("LevelMap/ShopPanel").
bn::GameObject* below(const bn::GameObject& root, const std::string& path) {
    if (bn::Transform* t = root.transform()->find(path)) return t->gameObject();
    return bn::Engine::get().findByPath(path);
}
}  // namespace

void mainlv::awake() {
    bn::Log::info("OCULTO BANNER");
    kesto::AdvertisementManager::HideBanner();
    // A missing "AudioValue" marks a first run, and the defaults are written together and saved
    // once.
    if (!PlayerPrefs::hasKey("AudioValue")) {
        PlayerPrefs::setFloat("AudioValue", 1.0f);
        PlayerPrefs::setInt("MusicOn", 1);
        PlayerPrefs::setString("TransInUse", "bienhinh_goccay");
        PlayerPrefs::setInt("bienhinh_goccay", 1);
        PlayerPrefs::save();
    }
    // Covers a store that already has "AudioValue" but no "TransInUse". After the block above has
    // run, this one finds its key and does nothing.
    if (!PlayerPrefs::hasKey("TransInUse")) {
        PlayerPrefs::setString("TransInUse", "bienhinh_goccay");
        PlayerPrefs::setInt("bienhinh_goccay", 1);
        PlayerPrefs::save();
    }
    if (PlayerPrefs::getInt("MusicOn", 1) == 1) play(themeMusic);
    // "G11" remembers that `hd` has been activated here, so this happens once for a given store
    // and not on each visit to the menu.
    if (!PlayerPrefs::hasKey("G11")) {
        PlayerPrefs::setInt("G11", 1);
        setActive(hd, true);
        PlayerPrefs::save();
    }
    // Volume and label come from the same stored number, and anything other than 0 reads as on.
    // `MusicOnOff` and `LanguageChanged` use the same test, so the three must stay in step.
    const float volume = PlayerPrefs::getFloat("AudioValue", 1.0f);
    bn::AudioListener::setVolume(volume);
    setText(musiconoff, musicLabel(volume != 0.0f));
    setText(coinText, std::to_string(PlayerPrefs::getInt(kCoinKey, 0)));
    setText(dmText, std::to_string(PlayerPrefs::getInt(kGemKey, 0)));
    activeGift = true;
    // A video asked for before this point can no longer pay out: `ShowComplete` refuses while the
    // flag is false.
    giftPending_ = false;
    // The star prompt with its gift waits for levels played and never comes with the other one.
    if (!kesto::RateManager::TryToShowRate(0))
        kesto::BonusRateManager::TryToShowRate(PlayerPrefs::getInt("ContadorNiveles", 0));
    // Back from a level: straight to the map, on that level's page.
    if (hasMapRequest()) ShowMap();
}

void mainlv::onEnable() {
    // The callback holds a `Ref` and checks it before use, so an announcement that finds no menu
    // behind it does nothing. `onDisable` ends the observation under the same `this` key.
    bn::Ref<mainlv> self(this);
    kesto::BonusRateManager::ObserveBonus(this, [self] {
        if (mainlv* m = self.get()) m->BonusRateGift();
    });
}

void mainlv::onDisable() { kesto::BonusRateManager::StopObservingBonus(this); }

void mainlv::BonusRateGift() {
    // Every star press announces the bonus; the player earns it once.
    if (PlayerPrefs::getInt("BonusRateGift", 0) == 1) return;
    const int coin = PlayerPrefs::getInt(kCoinKey, 0) + kBonusCoins;
    const int gem = PlayerPrefs::getInt(kGemKey, 0) + kBonusGems;
    PlayerPrefs::setInt(kCoinKey, coin);
    PlayerPrefs::setInt(kGemKey, gem);
    // The flag goes into the same save as the new balances, so the gift and the record of it are
    // written together. With 100 coins and 20 gems the store then holds 250, 25 and the flag, and
    // a second call returns at the top.
    PlayerPrefs::setInt("BonusRateGift", 1);
    PlayerPrefs::save();
    setText(coinText, std::to_string(coin));
    setText(dmText, std::to_string(gem));
    bn::Log::info("mainlv: bonus rate gift +{} coins +{} gems", kBonusCoins, kBonusGems);
}

// Compares the wanted state with `activeSelf` and acts on a difference only, so the object is not
// switched again each frame. `activeGift` follows the object at each switch. Once `ShowComplete`
// has used up `videosHas`, the next update hides the gift.
void mainlv::update() {
    const bool want = videosHas >= 1 && kesto::AdCreator::GiftAdReady();
    bn::GameObject* g = FreeGift.get();
    if (!g) return;
    if (want && !g->activeSelf()) {
        g->setActive(true);
        activeGift = true;
    } else if (!want && g->activeSelf()) {
        g->setActive(false);
        activeGift = false;
    }
}

void mainlv::lvLoad(const std::string& name) { showAndLoad(loading, name); }
void mainlv::ClickLevelSellect() { play(clickLevel); }
void mainlv::ClickLevelSellectFalse() { play(clickLevelFalse); }
void mainlv::ClickPlayButton() { play(clickPlay); }
void mainlv::ClickNomal() { play(clickNomal); }
void mainlv::ClickBuy() { play(clickBuy); }
void mainlv::ClickWin() { play(clickWin); }

void mainlv::ShowRewardAd() {
    if (videosHas < 1) return;
    // Set before the video is requested, so that a completion reported during the call itself is
    // already accepted.
    giftPending_ = true;
    // The relay routes a finished video back here ("CanvasMain".ShowComplete); with no video to
    // show nothing comes back and the menu simply stays as it is.
    kesto::AdCreator::ShowFullAD(0);
}

void mainlv::ShowComplete() {
    // Both conditions are needed: the flag ties a payment to one request, and the count limits how
    // many gifts there are. With `videosHas` at 1, the first report pays 200 coins and 10 gems and
    // lowers it to 0; a repeated report finds the flag cleared and pays nothing.
    if (!giftPending_ || videosHas < 1) return;
    giftPending_ = false;
    const int coin = PlayerPrefs::getInt(kCoinKey, 0) + kGiftCoins;
    const int gem = PlayerPrefs::getInt(kGemKey, 0) + kGiftGems;
    setText(coinText, std::to_string(coin));
    setText(dmText, std::to_string(gem));
    PlayerPrefs::setInt(kCoinKey, coin);
    PlayerPrefs::setInt(kGemKey, gem);
    PlayerPrefs::save();
    videosHas -= 1;
    setActive(addcoin, true);
}

// The countdown is saved before the store page opens, so the answer is kept even if the player
// does not come back to the game.
void mainlv::RateOK() {
    PlayerPrefs::setInt("RateCountDown", 100);
    PlayerPrefs::save();
    bn::Application::openURL("market://details?id=" + storePackage);
}
void mainlv::RateNo() {
    PlayerPrefs::setInt("RateCountDown", 30);
    PlayerPrefs::save();
}
void mainlv::RateLater() {
    PlayerPrefs::setInt("RateCountDown", 10);
    PlayerPrefs::save();
}

void mainlv::Policy() {
    if (!bn::Application::openURL(policyURL)) bn::Log::error("mainlv: privacy-policy address refused: {}", policyURL);
}

// `wasOff` describes the state before the press, which makes it the new "on" state as well, and so
// it goes straight into the label. The switch knows 0 and 1 only: a stored 0.4 counts as on and
// becomes 0, and the next press gives 1, not 0.4.
void mainlv::MusicOnOff() {
    const bool wasOff = PlayerPrefs::getFloat("AudioValue", 1.0f) == 0.0f;
    setText(musiconoff, musicLabel(wasOff));
    PlayerPrefs::setFloat("AudioValue", wasOff ? 1.0f : 0.0f);
    PlayerPrefs::save();
    bn::AudioListener::setVolume(PlayerPrefs::getFloat("AudioValue", 1.0f));
}

void mainlv::QuitGame() { bn::Application::quit(); }

void mainlv::ChangeLanguage() {
    // The next language of the localization file, round to the first again.
    const std::vector<std::string> all = kesto::LocalizationManager::Languages();
    // With fewer than two languages there is nothing to change to, and the button stays silent
    // too.
    if (all.size() < 2) return;
    const auto cur = std::find(all.begin(), all.end(), kesto::LocalizationManager::CurrentLanguage());
    // The remainder wraps the index: with three languages, index 2 gives (2 + 1) % 3 = 0. A
    // current language that is not in the list also leads to the first one.
    const std::size_t next = cur == all.end() ? 0 : (static_cast<std::size_t>(cur - all.begin()) + 1) % all.size();
    play(clickNomal);
    kesto::LocalizationManager::SetLanguage(all[next]);
}

void mainlv::LanguageChanged() { setText(musiconoff, musicLabel(PlayerPrefs::getFloat("AudioValue", 1.0f) != 0.0f)); }

void mainlv::ShowMap() {
    setActive(mainPanel, false);
    setActive(mapCanvas, true);
}

void mainlv::ShowMainMenu() {
    setActive(mapCanvas, false);
    setActive(mainPanel, true);
}

void mainlv::OpenPanel(const std::string& path) {
    if (bn::GameObject* p = below(*gameObject(), path)) p->setActive(true);
    else bn::Log::error("mainlv: no panel \"{}\" below {}", path, gameObject()->path());
}

void mainlv::ClosePanel(const std::string& path) {
    // The panel may be missing without an error here; the two labels below are refreshed either
    // way.
    if (bn::GameObject* p = below(*gameObject(), path)) p->setActive(false);
    // A closed dialog (the dojo, the lives panel) may have spent coins or gems.
    setText(coinText, std::to_string(PlayerPrefs::getInt(kCoinKey, 0)));
    setText(dmText, std::to_string(PlayerPrefs::getInt(kGemKey, 0)));
}

void mainlv::PlayContinue() {
    // The latest level of the catalogue the map would start too (its key set, its chapter's
    // scroll requirement met); the map when its scene is not built yet.
    std::vector<MainSlideLevels*> found;
    // Inactive pages must be included, because the map is normally hidden while the main panel
    // with this button is showing.
    if (bn::GameObject* m = mapCanvas.get()) m->getComponentsInChildren(found, /*includeInactive=*/true);
    const std::vector<const MainSlideLevels*> pages(found.begin(), found.end());
    std::string latest = "Truc1";
    // The loop does not stop at the first locked level, so the last startable one in catalogue
    // order wins. If the first, second and fourth can start, the fourth is chosen; if none can,
    // "Truc1" remains.
    for (const auto& name : LevelCatalogue::get().all())
        if (levelStartable(name, pages)) latest = name;
    if (sceneExists(latest)) {
        play(clickPlay);
        lvLoad(latest);
    } else {
        // The request is stored before the map becomes active, so it is already in place when the
        // map's components wake or enable.
        requestMapFor(latest);
        ShowMap();
    }
}

// ---- quit button ----

void Quit::awake() {
    // "Rate" stands for all three values: if it is missing, the other two are reset along with it,
    // whatever they held.
    if (!PlayerPrefs::hasKey("Rate")) {
        rate = 0;
        rated = 0;
        tx = 1;
        PlayerPrefs::setInt("Rate", 0);
        PlayerPrefs::setInt("Rated", 0);
        PlayerPrefs::setInt("Tanxuat", 1);
    } else {
        rate = PlayerPrefs::getInt("Rate", 0);
        rated = PlayerPrefs::getInt("Rated", 0);
        tx = PlayerPrefs::getInt("Tanxuat", 1);
    }
    tg = false;
    // The board is shown and put away by moving it, not by activating it. Its resting place has to
    // be read here, before `OnRelease_IE` can move it, because `QuitBoardAnswer` sends it back to
    // this spot.
    boardHome_ = placement(bang.get());
}

void Quit::OnPress_IE() {
    tg = true;
    if (bn::Graphic* g = ButtonEnabledSprite.get()) g->color = ColorON;
    play(click);
}

void Quit::OnRelease_IE() {
    if (bn::Graphic* g = ButtonEnabledSprite.get()) g->color = ColorOFF;
    // A release without a press on this button before it restores the colour and goes no further.
    if (!tg) return;
    tg = false;
    if (rated == 0 && PlayerPrefs::hasKey(gateKey) && PlayerPrefs::getInt(gateKey, 0) > 0) {
        // `rate` counts the quits since the board last came up. With `tx` at 1, the first release
        // raises it from 0 to 1 and quits, the second raises it to 2 and quits, and the third
        // finds 1 < 2, resets it to 0 and shows the board. The count is saved before quitting
        // because it has to last across runs.
        if (tx < rate) {
            rate = 0;
            PlayerPrefs::setInt("Rate", 0);
            PlayerPrefs::save();
            bn::Log::info("Do somethings here!");
            placeAt(bang.get(), Vec3);
            // Returning here keeps the game open while the board waits for an answer.
            return;
        }
        rate += 1;
        PlayerPrefs::setInt("Rate", rate);
        PlayerPrefs::save();
    }
    bn::Application::quit();
    bn::Log::info("Quit");
}

void Quit::QuitBoardAnswer(int answer) {
    PlayerPrefs::setInt("QuitBoardAnswer", answer);
    PlayerPrefs::save();
    bn::Log::info("Quit board answer {}", answer);
    placeAt(bang.get(), boardHome_);
}

// The strings are the names by which scenes and named calls, such as "CanvasMain".ShowComplete,
// reach these members. Renaming a C++ member is harmless as long as its string stays the same.
BN_REGISTER(mainlv) {
    using M = mainlv;
    c.field("loading", &M::loading).field("clickLevel", &M::clickLevel).field("clickLevelFalse", &M::clickLevelFalse);
    c.field("clickPlay", &M::clickPlay).field("clickNomal", &M::clickNomal).field("clickBuy", &M::clickBuy);
    c.field("clickWin", &M::clickWin).field("themeMusic", &M::themeMusic).field("hd", &M::hd);
    c.field("addcoin", &M::addcoin).field("FreeGift", &M::FreeGift).field("activeGift", &M::activeGift);
    c.field("videosHas", &M::videosHas).field("coinText", &M::coinText).field("dmText", &M::dmText);
    c.field("musiconoff", &M::musiconoff).field("gm", &M::gm).field("mainPanel", &M::mainPanel);
    c.field("mapCanvas", &M::mapCanvas).field("storePackage", &M::storePackage).field("policyURL", &M::policyURL);
    c.method("lvLoad", &M::lvLoad).method("ClickLevelSellect", &M::ClickLevelSellect);
    c.method("ClickLevelSellectFalse", &M::ClickLevelSellectFalse).method("ClickPlayButton", &M::ClickPlayButton);
    c.method("ClickNomal", &M::ClickNomal).method("ClickBuy", &M::ClickBuy).method("ClickWin", &M::ClickWin);
    c.method("ShowRewardAd", &M::ShowRewardAd)
        .method("ShowComplete", &M::ShowComplete)
        .method("BonusRateGift", &M::BonusRateGift);
    c.method("RateOK", &M::RateOK).method("RateNo", &M::RateNo).method("RateLater", &M::RateLater);
    c.method("Policy", &M::Policy).method("MusicOnOff", &M::MusicOnOff).method("QuitGame", &M::QuitGame);
    c.method("ChangeLanguage", &M::ChangeLanguage).method("LanguageChanged", &M::LanguageChanged);
    c.method("ShowMap", &M::ShowMap).method("ShowMainMenu", &M::ShowMainMenu);
    c.method("OpenPanel", &M::OpenPanel).method("ClosePanel", &M::ClosePanel).method("PlayContinue", &M::PlayContinue);
}

// `rate`, `rated` and `tx` are registered, but `awake` overwrites them from the store, so values
// set in a scene do not last. `gateKey` and `Vec3` keep theirs.
BN_REGISTER(Quit) {
    c.field("ColorON", &Quit::ColorON).field("ColorOFF", &Quit::ColorOFF);
    c.field("ButtonEnabledSprite", &Quit::ButtonEnabledSprite).field("click", &Quit::click).field("bang", &Quit::bang);
    c.field("Vec3", &Quit::Vec3).field("tg", &Quit::tg).field("rate", &Quit::rate).field("rated", &Quit::rated);
    c.field("tx", &Quit::tx).field("gateKey", &Quit::gateKey);
    c.method("OnPress_IE", &Quit::OnPress_IE).method("OnRelease_IE", &Quit::OnRelease_IE);
    c.method("QuitBoardAnswer", &Quit::QuitBoardAnswer);
}

}  // namespace game
