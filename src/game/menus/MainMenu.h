// SPDX-License-Identifier: MIT

// The menu controller `mainlv` (object "CanvasMain" of the menu scene "Select") and the quit
// button `Quit` with its quit-time rating board.
//
// Besides the operations of the menu's controls, `mainlv` switches between its main panel and
// the level map (`ShowMap`, `ShowMainMenu`), opens and closes its dialogs by path below
// "CanvasMain" (`OpenPanel`, `ClosePanel`), and `PlayContinue` starts the latest unlocked level.
// A level left through its finish board or pause menu asks for the map (MenuCommon.h): then the
// menu opens on the map instead of its main panel.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace bn {
class AudioSource;
class Graphic;
class Text;
}  // namespace bn

namespace game {

class mainlv : public bn::Behaviour {
    BN_COMPONENT(mainlv, bn::Behaviour)
public:
    static constexpr int kGiftCoins = 200;
    static constexpr int kGiftGems = 10;
    // The bonus rate prompt's gift (once per player, kept under "BonusRateGift").
    static constexpr int kBonusCoins = 150;
    static constexpr int kBonusGems = 5;

    bn::Ref<bn::GameObject> loading;
    bn::Ref<bn::AudioSource> clickLevel, clickLevelFalse, clickPlay, clickNomal, clickBuy, clickWin, themeMusic;
    bn::Ref<bn::GameObject> hd, addcoin, FreeGift;
    bool activeGift = true;
    int videosHas = 1;
    bn::Ref<bn::Text> coinText, dmText, musiconoff;
    bool gm = false;  // test switch: every level selectable
    // Pages of the scene.
    bn::Ref<bn::GameObject> mainPanel, mapCanvas;
    // Addresses (settings of the scene; opened through Application::openURL's scheme check).
    std::string storePackage = "com.kesto.bambooninja";
    std::string policyURL = "https://kesto.example/privacy";

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Grants the bonus rate prompt's gift unless it was granted before.
    void BonusRateGift();
    void lvLoad(const std::string& name);
    void ClickLevelSellect();
    void ClickLevelSellectFalse();
    void ClickPlayButton();
    void ClickNomal();
    void ClickBuy();
    void ClickWin();
    void ShowRewardAd();
    // Grants the gift of one watched video; a second report for the same video grants nothing.
    void ShowComplete();
    void RateOK();
    void RateNo();
    void RateLater();
    void Policy();
    void MusicOnOff();
    void QuitGame();
    // The settings' language button: the next language of the localization file.
    void ChangeLanguage();
    // The labels it writes itself follow a language change.
    void LanguageChanged();

    void ShowMap();
    void ShowMainMenu();
    void OpenPanel(const std::string& path);
    void ClosePanel(const std::string& path);
    void PlayContinue();

    bool giftPending() const { return giftPending_; }

private:
    bool giftPending_ = false;  // a gift video was asked for and has not paid out yet
};

class Quit : public bn::Behaviour {
    BN_COMPONENT(Quit, bn::Behaviour)
public:
    bn::Color ColorON{0.8f, 0.8f, 0.8f, 1}, ColorOFF = bn::Color::white();
    bn::Ref<bn::Graphic> ButtonEnabledSprite;
    bn::Ref<bn::AudioSource> click;
    bn::Ref<bn::GameObject> bang;
    bn::Vec3 Vec3{0, 0, 0};
    bool tg = false;
    int rate = 0, rated = 0, tx = 1;
    // The stored value that must be above 0 before the board may show: by default the count of
    // levels passed, so nobody is asked for a rating before they have played.
    std::string gateKey = "ContadorNiveles";

    void awake() override;
    void OnPress_IE();
    void OnRelease_IE();
    // The board's answers (1 rate now, 2 later, 3 no): stored under "QuitBoardAnswer"; the board
    // goes away and the game stays open.
    void QuitBoardAnswer(int answer);

private:
    bn::Vec3 boardHome_{};
};

}  // namespace game
