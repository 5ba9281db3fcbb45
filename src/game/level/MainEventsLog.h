// SPDX-License-Identifier: MIT

// The level controller (object and tag "MainEventLog"): level identity and the next level, the
// skill numbers of this run, currencies and HUD, cooldown dials, checkpoint purchase, pause,
// settings, music and volume, death, the out-of-lives board and its revives, the finish sequence,
// scene transitions, voice lines and sound effects, and the hidden level skip.
//
// Every operation below that a button, an animation event, the player controller, an enemy or a
// trap calls is a registered named operation; every designer setting is a registered field.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/shared/Progress.h"

namespace bn {
class Animator;
class AudioSource;
class Image;
class Slider;
struct Sprite;
class Text;
struct AudioClip;
struct AnimatorController;
}  // namespace bn

namespace kesto {
class AdCreator;
}

namespace game {

class NinjaMovementScript;
class CameraFollowTarget;
class HUDText;

using ClipList = std::vector<bn::AssetRef<bn::AudioClip>>;

class MainEventsLog : public bn::Behaviour {
    BN_COMPONENT(MainEventsLog, bn::Behaviour)
public:
    // ---- level catalogue: the progress module's, one list per chapter of its table ----
    const std::vector<std::vector<std::string>>& chapters() const { return LevelCatalogue::get().chapters; }
    const std::vector<std::string>& Chapter1() const { return LevelCatalogue::get().Chapter1(); }
    const std::vector<std::string>& Chapter2() const { return LevelCatalogue::get().Chapter2(); }
    const std::vector<std::string>& Chapter3() const { return LevelCatalogue::get().Chapter3(); }
    const std::vector<std::string>& FinalBoss() const { return LevelCatalogue::get().FinalBoss; }

    // ---- level identity ----
    std::string sceneName;       // active scene name, first letter upper-cased
    std::string sceneNameTheme;  // first three characters of the stored scene name
    std::string currentLevel;
    std::string nextLevel;
    std::string scrollKey;
    bool canCheck = false;

    // ---- numbers of this level run (from the skill tables) ----
    float dashCoolDown = 0;
    int crit = 0;
    int Life = 0;
    float timeBV = 0;
    float transCoolDown = 0;
    float transTime = 0;

    // ---- level-run state ----
    int coin = 0;
    int dM = 0;
    int oldScroll = 0;
    int newScroll = 0;
    int chet = 0;
    int hoisinhchua = 0;
    bool xemadchua = false;
    bool dieing = false;
    int kieucong = 0;
    bool musicOn = true;
    int randomtheme = 0;
    bool enoughToCheck = false;
    float FiGAdd = 0, fiGTime = 0;
    bool fiGing = false;
    bool isDashFill = false, isFiFill = false, isTransFill = false, isTrans2Fill = false;
    float timeDashFill = 0, timeFiFill = 0, timeTransFill = 0, timeTrans2Fill = 0;
    float dtime = 0, ftime = 0, ttime = 0, t2time = 0;
    float colD = 0, colF = 0, colT = 0, colT2 = 0;
    float timeToTalk = 0;
    float timeToEnemyXien = 0;
    int rand1 = 0, rand2 = 0;
    int ra1 = 0, ra2 = 0;
    int ran1 = 0, ran2 = 0;
    int clickToWin = 0;
    bool finished = false;  // the first Finish of this scene load was taken

    // ---- scene settings (read-only to the code) ----
    bn::Ref<NinjaMovementScript> NinjaMovScript;
    bn::Ref<CameraFollowTarget> cameraScript;
    bn::Ref<kesto::AdCreator> adCT;  // found at start on "AdController"

    bn::Ref<bn::GameObject> PlayCanvas, PlaySkillsCanvas, PauseCanvas, SettingCanvas, HoiSinhCanvas, NoMoneyCanvas,
        NoVideosCanvas, GameOverCamvas, FinishCavas, BlackScene, LoadingPanel, checkButton;
    bn::Ref<bn::Text> mangchet, Life_bar, CoinText, DMText, ScrollText, MusicText;
    bn::Ref<bn::Slider> AudioSlider;
    // The finish board's level name and what the run won, counted up beside their icons.
    bn::Ref<bn::Text> FinishLevelText, FinishCoinText, FinishGemText, FinishScrollText;
    // The music button's face for each state (the button is the music text's parent image).
    bn::AssetRef<bn::Sprite> MusicOnSprite, MusicOffSprite;
    bn::Ref<bn::Image> DashCoolDown, FiCoolDown, TransCoolDown, Trans2CoolDown, CheckCoolDown;
    bn::Ref<bn::Image> fiGSlide1, fiGSlide2, fiGSlideBorder;
    bn::Ref<HUDText> HUD, HUDOut, HUDCrit;

    int minCoinTo = 0, maxCoinTo = 0;
    int minCoinNho = 0, maxCoinNho = 0;
    int minDM = 0, maxDM = 0;
    int checkCoin = 0, checkDm = 0;
    bool lvBoss = false;

    bn::Ref<bn::AudioSource> AudioSource_themeMusic, AudioSource_Death, AudioSource_Jump_ManSound, AudioSource_Event,
        AudioSource_FootStep, AudioSource_EnemiesGback, AudioSource_Checkpoint, AudioSource_DashOk, AudioSource_Ting,
        AudioSource_SetGiat, AudioSource_SetFuego, AudioSource_EnemyXien, AudioSource_EnemyChem, AudioSource_EnemyDeath,
        AudioSource_baygau2, AudioSource_Click;

    ClipList themeMusicClip;
    ClipList AudioClip_Death, AudioClip_DeathKillZone, AudioClip_DeathDoc, AudioClip_DeathChay;
    ClipList AudioClip_Jump, AudioClip_DashOk, AudioClip_Checkpoint;
    ClipList AudioClip_EnemyXienkg, AudioClip_EnemyXienkk, AudioClip_EnemyChem, AudioClip_EnemyChemK;
    ClipList AudioClip_EnemyDeath, AudioClip_EnemiesGback_clip, AudioClip_FootStep;
    ClipList AudioClip_DinhBayGau, AudioClip_DinhBayLong, AudioClip_Set, AudioFuego_Set;
    bn::AssetRef<bn::AudioClip> AudioClip_3mang, AudioClip_gameOver, tingting;

    // ---- called by the player controller ----
    void FadeIn();
    void FadeInDone();
    void FadeInDonelv1(int i);
    void PlayerDied(const std::string& kind);
    void HetMang();
    void ComeBackCP();
    void AnTien(int big, bn::GameObject* where);
    void AnTien(int big);  // named form: the gain is shown at the player controller's object
    void AnDM(bn::GameObject* where);
    void AnScroll();
    void AnMau();
    void Step();
    void playerJump();
    void playerDashOk(int kills);
    void playerDinhBayGau();
    void playerDinhBayLong();
    void EnemyDeath();
    void TingTing();
    void FiGPress(float t);
    void FiGRelease();
    void TruPhiCheck();
    void DashCoolDownFill(float t);
    void FiCoolDownFill(float t);
    void TransCoolDownFill(float t);
    void Trans2CoolDownFill(float t);
    void BienHinh(int transformed);  // non-zero: transformed
    void RemoveControl();
    void GetControl();
    void Finish(int kind);

    // ---- called by enemies, traps and bosses ----
    void EnemyXienKG();
    void EnemyXienKK();
    void EnemyChem();
    void EnemyChemK();
    void EnemiesGoBack1();
    void CritHUD(bn::Vec3 p);
    void SetGiat(bn::Vec3 p);
    void SetFuego(bn::Vec3 p);

    // ---- bound to buttons ----
    void Pause();
    void Resume();
    void Setting();
    void Restart();
    void RestartNoAd2();
    void BackToMain();
    void BackToMainNoAds();
    void BackToMainNoAds2();
    void NextLevel();
    void AudioChange();
    void MusicOnOff();
    // Writes the settings board's volume to the saves (each way the board closes calls it).
    void storeVolume();
    void live3000();
    void liveVideo();
    void BackToRebornBoard();
    void nothanks();

    // ---- from the scene (animation event, hidden control) ----
    void HackWin();
    void disableMove();

    // ---- from other components ----
    void XemXongVideo();
    void hoisinh(int lives);

    // ---- run by name after a delay ----
    void FinishBusiness();
    void FinishBoard();
    void ShowInterstitital();
    void chuahoisinh();
    void hoisinhroi();

    // ---- tween callbacks ----
    void UpdateValue1(float v);
    void UpdateValue2(float v);
    void UpdateValue3(float v);
    void UpdateValue4(float v);
    void FiGCoolDownFill(float t);

    // ---- helpers, also named ----
    void CheckEnough();
    void SaveResuil();

    // ---- engine hooks ----
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    // The window lost focus (another application, a call): the pause board opens, as on a tap of
    // the pause button, unless the level is already held (dead, finished, a board or lesson up).
    void onApplicationPause(bool paused) override;
    // Opens the pause board while the level plays (not dying, finished, frozen or on a board).
    void pauseIfPlaying();

    // Revive price on the out-of-lives board.
    static constexpr int kReviveCoins = 4000;
    static constexpr int kReviveCoinLives = 5;
    static constexpr int kMaxBoardRevives = 3;

    // Index into `count` clips other than `last1` and `last2`. With fewer than three clips the
    // rule cannot always hold: two clips give the one other than `last1`, one clip gives 0.
    static int pickAvoiding(int count, int last1, int last2);

private:
    std::uint32_t padsLost_ = 0;  // Input::padsLost() as last seen
    void applySkills();
    void identifyLevel(const std::string& activeScene);
    void playRandom(bn::AudioSource* src, const ClipList& list);
    void playClip(bn::AudioSource* src, const bn::AudioClip* clip);
    void click();
    void show(bn::GameObject* o, bool on);
    void setText(bn::Text* t, const std::string& s);
    void showMusic(bool on);     // the music text and the button face
    void showControls(bool on);  // the play canvas and the world-space touch controls
    // Presses the direction the player holds on the controls that just came back.
    void takeHeldDirection(bn::GameObject* touchControls);
    void showTrans2(bool on);  // the disguised ninja's transform button and its dial
    void setFill(bn::Image* i, float f);
    void stopDials();
    void leaveTo(const std::string& scene, bool adFirst);
    void backToMap(bool adFirst);
    void restartScene(bool adFirst);
    bn::GameObject* playerObject() const;

    bn::Animator* fadeAnimator();

    bn::Ref<bn::Animator> fadeAnimator_;  // taken from BlackScene
    int startCoin_ = 0, startDm_ = 0;     // the saves' totals when the level began
    float finishCount_ = -1;              // seconds into the finish board's count-up; < 0: idle
    void showFinishCount();
    bool videoPending_ = false;  // a revive video was started and has not rewarded yet
};

// The full-screen fade overlay on the BlackScene object; its animation reports the end of the fade.
class BlackScreen : public bn::Behaviour {
    BN_COMPONENT(BlackScreen, bn::Behaviour)
public:
    bn::Ref<MainEventsLog> mainEventsLog;  // found by tag when created
    // The first level's longer intro.
    static constexpr const char* kFirstLevelIntro = "Black Scene lv1";

    void awake() override;
    void start() override;
    void okmen();
    void okmenlv1(int i);
};

}  // namespace game
