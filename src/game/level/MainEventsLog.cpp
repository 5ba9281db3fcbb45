// SPDX-License-Identifier: MIT

#include "game/level/MainEventsLog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorldHash.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "framework/ads/AdCreator.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "game/level/CameraFollowTarget.h"
#include "game/level/HUDText.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level/SkillTables.h"
#include "game/level/TouchControls.h"
#include "game/shared/Progress.h"
#include "game/shared/UiText.h"

namespace game {

using bn::GameObject;
using bn::PlayerPrefs;
using bn::Vec3;

namespace {
// Runs one level from its first frame to the finish board. awake() turns stored skills and the
// scene name into the level's numbers, start() loads the stored totals and sets up boards, music
// and HUD, and update() drives the dials, the hold bar and the finish count. Through the
// registered methods other components report deaths, pickups and hits, which change shared
// counters and the texts showing them. Out-of-lives and finish handling continue through delayed
// calls by name, and totals go back to PlayerPrefs at death, checkpoint return and finish.
// BlackScreen passes the fade overlay's calls on to the controller.
constexpr const char* kTouchControlsPath = "Main Camera/TouchControls";
constexpr float kFinishCountSeconds = 1.2f;  // real seconds the finish board's numbers count up

// The music slots of each chapter in `themeMusicClip`, by the first three characters of the
// stored scene name: three themes each, drawn at the level's start. The snow level ("Tuyet1")
// has its own three after the boss fortress's.
struct MusicRange {
    const char* prefix;
    // Index of the chapter's first slot. Its themes sit at first, first + 1 and first + 2, so
    // "nui" covers slots 3 to 5.
    int first;
};
// start() compares the whole string and case matters, so a prefix must be written just as
// identifyLevel() delivers it, the capital in "Bos" included.
constexpr MusicRange kMusicRanges[] = {{"tru", 0}, {"nui", 3}, {"run", 6}, {"Bos", 9}, {"Tuy", 12}};
constexpr int kThemesPerChapter = 3;

// The dials' end times and the pauses between voice lines are all taken from this one clock, so
// they can be compared with it directly.
float now() { return bn::Time::time(); }
std::string lifeText(int n) { return "x  " + std::to_string(n); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Small helpers

void MainEventsLog::show(GameObject* o, bool on) {
    // Accepts null, so a reference the scene leaves unset needs no check at the call site.
    if (o) o->setActive(on);
}

// Changes the flag, the label and the button face together, but does not start or stop the music
// itself: start() and MusicOnOff() do that right beside this call.
void MainEventsLog::showMusic(bool on) {
    musicOn = on;
    setText(MusicText.get(), localized(on ? "on" : "off", on ? "On" : "Off"));
    // The button is reached as the parent of its label. With no sprite for the new state, or no
    // Image on that parent, the old face stays.
    const bn::Sprite* face = on ? MusicOnSprite.get() : MusicOffSprite.get();
    if (bn::Text* t = MusicText.get(); t && face)
        if (GameObject* button = t->transform()->parent() ? t->transform()->parent()->gameObject() : nullptr)
            if (auto* img = button->getComponent<bn::Image>()) img->setSprite(face);
}

void MainEventsLog::setText(bn::Text* t, const std::string& s) {
    if (t) t->setText(s);
}

void MainEventsLog::setFill(bn::Image* i, float f) {
    if (i) i->setFillAmount(f);
}

// A null clip is no error: the source then plays the clip it already holds.
void MainEventsLog::playClip(bn::AudioSource* src, const bn::AudioClip* clip) {
    if (!src) return;
    if (clip) src->setClip(clip);
    src->play();
}

// The upper bound of the draw is exclusive, so a list of four gives an index from 0 to 3. An empty
// list returns before the draw and leaves the source as it was.
void MainEventsLog::playRandom(bn::AudioSource* src, const ClipList& list) {
    if (!src || list.empty()) return;
    playClip(src, list[static_cast<std::size_t>(bn::Random::range(0, static_cast<int>(list.size())))].get());
}

void MainEventsLog::click() {
    if (bn::AudioSource* s = AudioSource_Click.get()) s->play();
}

GameObject* MainEventsLog::playerObject() const {
    if (NinjaMovementScript* n = NinjaMovScript.get()) return n->gameObject();
    return nullptr;
}

// Looks the animator up on first use and keeps it. If the kept reference is empty the lookup runs
// again, and without a BlackScene the result is null, which the callers test.
bn::Animator* MainEventsLog::fadeAnimator() {
    if (!fadeAnimator_)
        if (GameObject* b = BlackScene.get()) fadeAnimator_ = b->getComponent<bn::Animator>();
    return fadeAnimator_.get();
}

// Picks a clip index other than the last two played. Two clips can only alternate, so there just
// last1 counts. A count of zero also gives 0, which is no valid index, so callers must rule out an
// empty list first.
int MainEventsLog::pickAvoiding(int count, int last1, int last2) {
    if (count <= 1) return 0;
    if (count == 2) return (last1 == 0 || last1 == 1) ? 1 - last1 : bn::Random::range(0, 2);
    // Uniform over the indices that are neither of the last two (same draw as redrawing until
    // one differs, without an open-ended loop).
    const bool skip1 = last1 >= 0 && last1 < count;
    // When both history slots hold the same index it must be taken off once, not twice, or allowed
    // would be one too small and one clip could not be drawn.
    const bool skip2 = last2 >= 0 && last2 < count && last2 != last1;
    const int allowed = count - (skip1 ? 1 : 0) - (skip2 ? 1 : 0);
    // r counts free indices, not clips. With count 5, last1 1 and last2 3, allowed is 3 and the
    // free indices are 0, 2 and 4; a draw of r = 1 passes 0, skips 1 and returns 2.
    int r = bn::Random::range(0, allowed);
    for (int i = 0; i < count; ++i) {
        if ((skip1 && i == last1) || (skip2 && i == last2)) continue;
        if (r-- == 0) return i;
    }
    // A fallback for the compiler and for a loop that finds nothing; with three or more clips and
    // at most two skipped, the loop has returned by now.
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Creation: skills, catalogue, identity

void MainEventsLog::applySkills() {
    // Only the absent keys get their 0: the dojo stores just the tree it sells from, and a node
    // bought there before the first level must not be lost.
    bool created = false;
    for (const char* k : {"DashLevel", "FiLevel", "HPLevel", "TransLevel"})
        if (!PlayerPrefs::hasKey(k)) {
            PlayerPrefs::setInt(k, 0);
            created = true;
        }
    // One save covers the whole set of new keys, and none is made when they were all there
    // already.
    if (created) PlayerPrefs::save();
    const int dashLevel = PlayerPrefs::getInt("DashLevel", 0);
    const int fiLevel = PlayerPrefs::getInt("FiLevel", 0);
    const int hpLevel = PlayerPrefs::getInt("HPLevel", 0);
    const int transLevel = PlayerPrefs::getInt("TransLevel", 0);
    // The flag is set both ways, so a dash level other than 7 also clears a value left on the
    // ninja by the scene.
    if (NinjaMovementScript* n = NinjaMovScript.get()) n->MaxSkillDash = (dashLevel == 7);
    // The four levels and lvBoss go through one table function, so balance changes belong there
    // and not here. The Life set below is what start() later writes on the HUD.
    const SkillNumbers s = skillNumbers(dashLevel, fiLevel, hpLevel, transLevel, lvBoss);
    dashCoolDown = s.dashCoolDown;
    crit = s.crit;
    Life = s.Life;
    timeBV = s.timeBV;
    transCoolDown = s.transCoolDown;
    transTime = s.transTime;
}

void MainEventsLog::identifyLevel(const std::string& activeScene) {
    // The qualifier is needed: inside the class, the plain name would find this member function
    // instead of the free one.
    const LevelIdentity id = game::identifyLevel(activeScene);
    sceneName = id.sceneName;
    sceneNameTheme = id.sceneNameTheme;
    // The scroll key, the ad calls, the finish board's title and the map page are all based on
    // this copy, so it has to be set before start() runs.
    currentLevel = sceneName;
    nextLevel = id.nextLevel;
    canCheck = id.canCheck;
}

void MainEventsLog::awake() {
    // Takes the present count as the baseline, so a pad lost before this level does not open the
    // pause board in the first update().
    padsLost_ = bn::Input::padsLost();
    applySkills();
    identifyLevel(bn::Engine::get().scenes().activeSceneName());
}

// Drops the tweens started with this object as owner, such as the one in FiGCoolDownFill().
void MainEventsLog::onDestroy() { bn::Tween::cancel(this); }

// ---------------------------------------------------------------------------------------------
// Level start

void MainEventsLog::start() {
    // 1. The pause text lives under the pause canvas; it is found while the canvas is shown.
    if (GameObject* pc = PauseCanvas.get()) {
        // Shown just for the lookup below; step 8 hides it again with the other boards.
        pc->setActive(true);
        if (GameObject* tex = pc->findChild("PauseTex"))
            if (!tex->getComponent<bn::Button>()) tex->addComponent<bn::Button>();
    }
    // 2.
    isDashFill = isFiFill = isTransFill = isTrans2Fill = false;
    // 3.
    const int nCheck = static_cast<int>(AudioClip_Checkpoint.size());
    const int nJump = static_cast<int>(AudioClip_Jump.size());
    // The history slots start on random indices, so the first voice line of a level is already
    // drawn around up to two arbitrary clips instead of from the whole list.
    rand1 = bn::Random::range(0, nCheck);
    rand2 = bn::Random::range(0, nCheck);
    ra1 = bn::Random::range(0, nJump);
    ra2 = bn::Random::range(0, nJump);
    // The later tests ask for a time strictly greater than this, so voice lines become possible
    // once the clock has moved on from the start.
    timeToTalk = now();
    timeToEnemyXien = now();
    // 4.
    fadeAnimator();
    // 5.
    scrollKey = game::scrollKey(currentLevel);
    if (!PlayerPrefs::hasKey(scrollKey)) {
        PlayerPrefs::setInt(scrollKey, 0);
        PlayerPrefs::save();
    }
    // oldScroll is the stored best and newScroll counts this run from zero. SaveResuil() compares
    // the two at the finish.
    oldScroll = PlayerPrefs::getInt(scrollKey, 0);
    newScroll = 0;
    // 6.
    for (const char* k : {kCoinKey, kGemKey, "Chet"}) {
        if (!PlayerPrefs::hasKey(k)) {
            PlayerPrefs::setInt(k, 0);
            PlayerPrefs::save();
        }
    }
    coin = PlayerPrefs::getInt(kCoinKey, 0);
    dM = PlayerPrefs::getInt(kGemKey, 0);
    // Kept for the finish board, which shows what was gained since this point and not the totals.
    startCoin_ = coin;
    startDm_ = dM;
    chet = PlayerPrefs::getInt("Chet", 0);
    // 7.
    setText(CoinText.get(), std::to_string(coin));
    setText(DMText.get(), std::to_string(dM));
    setText(ScrollText.get(), "x 0");
    // Life was worked out in awake() by applySkills(), so the text already includes the bought
    // life levels.
    setText(Life_bar.get(), lifeText(Life));
    // 8.
    for (GameObject* o : {PauseCanvas.get(), SettingCanvas.get(), NoMoneyCanvas.get(), NoVideosCanvas.get(),
                          HoiSinhCanvas.get(), GameOverCamvas.get(), FinishCavas.get()})
        show(o, false);
    // The ninja starts undisguised, so the second transform button stays away until BienHinh() is
    // called with a non-zero value.
    showTrans2(false);
    // 9.
    if (!PlayerPrefs::hasKey("AudioValue")) {
        PlayerPrefs::setFloat("AudioValue", 1.0f);
        PlayerPrefs::save();
    }
    bn::AudioListener::setVolume(PlayerPrefs::getFloat("AudioValue", 1.0f));
    // Set without notifying, so that showing the stored volume is not taken for a move of the
    // slider by the player.
    if (bn::Slider* s = AudioSlider.get()) s->setValueWithoutNotify(bn::AudioListener::volume());
    // 10.
    const auto range = std::find_if(std::begin(kMusicRanges), std::end(kMusicRanges),
                                    [&](const MusicRange& r) { return sceneNameTheme == r.prefix; });
    if (range != std::end(kMusicRanges)) {
        // The upper bound is exclusive: for "nui" the call is range(3, 6) and draws 3, 4 or 5. A
        // chapter without a row skips the draw and leaves both randomtheme and the stored "Theme"
        // as they were.
        randomtheme = bn::Random::range(range->first, range->first + kThemesPerChapter);
        PlayerPrefs::setInt("Theme", randomtheme);
    }
    if (bn::AudioSource* m = AudioSource_themeMusic.get(); m && !themeMusicClip.empty()) {
        // A scene with fewer theme clips than the index plays the clip the index wraps to.
        const std::size_t at = static_cast<std::size_t>(randomtheme) % themeMusicClip.size();
        // For example, index 13 with a list of six clips plays clip 13 % 6 = 1. The test for an
        // empty list above also keeps the modulo from dividing by zero.
        m->setClip(themeMusicClip[at].get());
    }
    bn::Log::debug("Escena: {} Tema: {}", sceneNameTheme, randomtheme);
    // 11.
    if (!PlayerPrefs::hasKey("MusicOn")) {
        PlayerPrefs::setInt("MusicOn", 1);
        PlayerPrefs::save();
    }
    if (PlayerPrefs::getInt("MusicOn", 1) == 1) {
        showMusic(true);
        if (bn::AudioSource* m = AudioSource_themeMusic.get()) m->play();
    } else {
        showMusic(false);
        if (bn::AudioSource* m = AudioSource_themeMusic.get()) m->stop();
    }
    // 12.
    show(checkButton.get(), canCheck);
    // Has to come after coin and dM are read, since it compares them with the checkpoint price.
    CheckEnough();
    for (bn::Image* i : {fiGSlideBorder.get(), fiGSlide1.get(), fiGSlide2.get()})
        if (i) i->gameObject()->setActive(false);
    // 13.
    if (GameObject* ad = bn::findObject("AdController")) adCT = ad->getComponent<kesto::AdCreator>();
    bn::Log::debug("MUESTRO BANNER");
    kesto::AdvertisementManager::ShowBanner();
}

// ---------------------------------------------------------------------------------------------
// Fade

void MainEventsLog::FadeIn() {
    showControls(false);
    show(BlackScene.get(), true);
    // The speed is lowered by a step and not set to a value, so each call adds up. FadeInDone()
    // and FadeInDonelv1(0) give the same 2 back; a change here must be matched there.
    if (CameraFollowTarget* cam = cameraScript.get()) cam->FollowSpeed -= 2.0f;
    if (bn::Animator* a = fadeAnimator()) a->setTrigger("FadeIn");
}

void MainEventsLog::FadeInDone() {
    show(BlackScene.get(), false);
    // The direction flags are cleared before the controls return, because showControls(true)
    // presses the direction really held at that moment. The other way round, this call would wipe
    // that press out.
    disableMove();
    showControls(true);
    if (CameraFollowTarget* cam = cameraScript.get()) cam->FollowSpeed += 2.0f;
    // The spot where the ninja stands when the fade ends becomes the active checkpoint.
    if (NinjaMovementScript* n = NinjaMovScript.get()) n->ActiveCheckpoint = n->transform()->position();
}

// The first level's variant splits the end of the fade in two: a call with 0 just gives the camera
// its speed back, and a call with another value removes the overlay, returns the controls and sets
// the checkpoint.
void MainEventsLog::FadeInDonelv1(int i) {
    if (i == 0) {
        if (CameraFollowTarget* cam = cameraScript.get()) cam->FollowSpeed += 2.0f;
        return;
    }
    show(BlackScene.get(), false);
    disableMove();
    showControls(true);
    if (NinjaMovementScript* n = NinjaMovScript.get()) n->ActiveCheckpoint = n->transform()->position();
}

void MainEventsLog::disableMove() {
    if (NinjaMovementScript* n = NinjaMovScript.get()) {
        n->Btn_Left_bool = false;
        n->Btn_Right_bool = false;
    }
}

// ---------------------------------------------------------------------------------------------
// HUD and dials

void MainEventsLog::update() {
    // The pad in hand unplugged: the pause board waits for the player to pick another device.
    if (const std::uint32_t lost = bn::Input::padsLost(); lost != padsLost_) {
        // Stored before the pause is tried, so one lost pad leads to one attempt even when
        // pauseIfPlaying() declines.
        padsLost_ = lost;
        pauseIfPlaying();
    }
    // A negative finishCount_ means no count is running; FinishBoard() starts one by setting it to
    // 0.
    if (finishCount_ >= 0) {
        // Real time is used so that the numbers keep counting whatever the time scale is.
        finishCount_ += bn::Time::unscaledDeltaTime();
        showFinishCount();
        // The end is tested after drawing. The step that passes 1.2 seconds has then already shown
        // the full amounts, because showFinishCount() caps its fraction at 1.
        if (finishCount_ >= kFinishCountSeconds) finishCount_ = -1;
    }
    if (fiGing) {
        FiGAdd += bn::Time::deltaTime();
        // The hold bar fills upwards: with fiGTime 2 and 0.5 seconds held, f is 0.25. A hold time
        // of zero or less counts as full at once, which also avoids the division.
        const float f = fiGTime > 0 ? FiGAdd / fiGTime : 1.f;
        setFill(fiGSlide1.get(), f);
        setFill(fiGSlide2.get(), f);
    }
    // The members are held by reference, so the loop below writes straight into the controller's
    // own flags and fractions and one piece of code serves all four dials.
    struct Dial {
        bool& running;
        float& end;
        float& duration;
        float& fraction;
        bn::Image* image;
    };
    Dial dials[4] = {{isDashFill, timeDashFill, dtime, colD, DashCoolDown.get()},
                     {isFiFill, timeFiFill, ftime, colF, FiCoolDown.get()},
                     {isTransFill, timeTransFill, ttime, colT, TransCoolDown.get()},
                     {isTrans2Fill, timeTrans2Fill, t2time, colT2, Trans2CoolDown.get()}};
    const float t = now();
    for (Dial& d : dials) {
        if (!d.running) continue;
        // The cooldown dials empty as time passes. One started at time 10 for 4 seconds has its
        // end at 14, so at time 13 it shows (14 - 13) / 4 = 0.25. A duration of zero gives 0 and
        // ends the dial in this pass.
        d.fraction = d.duration > 0 ? (d.end - t) / d.duration : 0.f;
        if (d.fraction <= 0) {
            // The fraction can fall below zero between two frames, so the image gets an exact 0
            // before the dial stops.
            setFill(d.image, 0);
            d.running = false;
        } else {
            setFill(d.image, d.fraction);
        }
    }
}

// Keeps the end time and the duration; update() works out the fill from them. A second call while
// the dial runs simply restarts it with the new length. The three methods that follow do the same
// for their own dials.
void MainEventsLog::DashCoolDownFill(float t) {
    isDashFill = true;
    dtime = t;
    timeDashFill = now() + t;
}

void MainEventsLog::FiCoolDownFill(float t) {
    isFiFill = true;
    ftime = t;
    timeFiFill = now() + t;
}

void MainEventsLog::TransCoolDownFill(float t) {
    isTransFill = true;
    ttime = t;
    timeTransFill = now() + t;
}

void MainEventsLog::Trans2CoolDownFill(float t) {
    isTrans2Fill = true;
    t2time = t;
    timeTrans2Fill = now() + t;
}

void MainEventsLog::stopDials() {
    // Clearing the flags matters as much as emptying the images: a dial still marked as running
    // would be filled again by the next update().
    isDashFill = isFiFill = isTransFill = isTrans2Fill = false;
    for (bn::Image* i : {DashCoolDown.get(), FiCoolDown.get(), TransCoolDown.get(), Trans2CoolDown.get()})
        setFill(i, 0);
}

// These four set a dial's image directly. While the matching dial is running, the next update()
// overwrites the value.
void MainEventsLog::UpdateValue1(float v) { setFill(DashCoolDown.get(), v); }
void MainEventsLog::UpdateValue2(float v) { setFill(FiCoolDown.get(), v); }
void MainEventsLog::UpdateValue3(float v) { setFill(TransCoolDown.get(), v); }
void MainEventsLog::UpdateValue4(float v) { setFill(Trans2CoolDown.get(), v); }

void MainEventsLog::FiGCoolDownFill(float t) {
    // The callback holds a reference it can test instead of a bare this, so a step that arrives
    // after the controller is gone does nothing.
    bn::Ref<MainEventsLog> self(this);
    // Runs the fill from 1 down to 0 over t seconds through UpdateValue3(), which is the
    // TransCoolDown image.
    bn::Tween::value(this, 1.f, 0.f, t, [self](float v) {
        if (MainEventsLog* m = self.get()) m->UpdateValue3(v);
    });
}

// The skill canvas and the second transform button exclude each other: a non-zero value hides the
// first and shows the second, and zero swaps them back.
void MainEventsLog::BienHinh(int transformed) {
    show(PlaySkillsCanvas.get(), transformed == 0);
    showTrans2(transformed != 0);
}

void MainEventsLog::showTrans2(bool on) {
    // The second transform button (its dial's parent) is for the disguised ninja only: on screen
    // before that it would sit over the coins.
    bn::Image* dial = Trans2CoolDown.get();
    if (!dial) return;
    dial->gameObject()->setActive(on);
    // The parent is switched only if it carries a Button and is not the play canvas itself.
    // Without that test, a dial placed directly on the canvas would take the whole canvas away
    // with it.
    if (bn::GameObject* button = dial->transform()->parent() ? dial->transform()->parent()->gameObject() : nullptr;
        button && button != PlayCanvas.get() && button->getComponent<bn::Button>())
        button->setActive(on);
}

void MainEventsLog::RemoveControl() { showControls(false); }

void MainEventsLog::showControls(bool on) {
    show(PlayCanvas.get(), on);
    // The arrow pad and the jump button hang under the camera, outside the play canvas: they go
    // and come back with it.
    GameObject* touch = bn::Engine::get().findByPath(kTouchControlsPath);
    // The controls must be shown before a held direction is taken over.
    show(touch, on);
    if (on) takeHeldDirection(touch);
}

void MainEventsLog::takeHeldDirection(GameObject* touchControls) {
    // A direction held while the controls were away (from the level's first frame, through a
    // death or a pause) was never pressed on them: it runs now, as the player holding it expects.
    // Keyboard and gamepad first, then a finger on the arrow pad.
    if (NinjaMovementScript* n = NinjaMovScript.get()) n->pressHeldDirection();
    // The pad is searched for among the children, and a scene without touch controls skips this
    // part; the keyboard and gamepad direction has been handled by then.
    if (touchControls)
        if (auto* pad = touchControls->getComponentInChildren<Touch_BTN_Arrows>()) pad->pressHeldTouch();
}
void MainEventsLog::GetControl() { showControls(true); }

// ---------------------------------------------------------------------------------------------
// Checkpoint purchase

void MainEventsLog::CheckEnough() {
    // Both prices must be covered. At a price of 100 coins and 1 gem, 150 coins with no gem is not
    // enough. The full cover image and the false flag go together, and FiGPress() reads the flag.
    if (coin < checkCoin || dM < checkDm) {
        setFill(CheckCoolDown.get(), 1);
        enoughToCheck = false;
    } else {
        setFill(CheckCoolDown.get(), 0);
        enoughToCheck = true;
    }
}

// Starts the hold for a checkpoint, with t as the time it takes to fill the bar. Without enough
// coins and gems nothing appears and no hold starts. No payment is made here; that is
// TruPhiCheck().
void MainEventsLog::FiGPress(float t) {
    if (!enoughToCheck) return;
    for (bn::Image* i : {fiGSlideBorder.get(), fiGSlide1.get(), fiGSlide2.get()})
        if (i) i->gameObject()->setActive(true);
    fiGTime = t;
    FiGAdd = 0;
    fiGing = true;
}

// Ends a hold whether or not the bar was full. PlayerDied() calls it too, so a hold cut short by
// death does not go on filling.
void MainEventsLog::FiGRelease() {
    for (bn::Image* i : {fiGSlideBorder.get(), fiGSlide1.get(), fiGSlide2.get()})
        if (i) i->gameObject()->setActive(false);
    FiGAdd = 0;
    fiGing = false;
}

// Takes the price without testing the balance itself. The caller relies on the hold having begun
// in FiGPress(), which needs enoughToCheck. The price is shown as negative amounts over the
// player.
void MainEventsLog::TruPhiCheck() {
    coin -= checkCoin;
    dM -= checkDm;
    setText(CoinText.get(), std::to_string(coin));
    setText(DMText.get(), std::to_string(dM));
    if (HUDText* h = HUDOut.get()) {
        h->ShowCoinHudOut(-checkCoin, playerObject());
        h->ShowDMHudOut(-checkDm, playerObject());
    }
    // Having paid, the player may no longer afford the next checkpoint, so the cover and the flag
    // are worked out again.
    CheckEnough();
}

// ---------------------------------------------------------------------------------------------
// Rewards

void MainEventsLog::AnTien(int big, GameObject* where) {
    // A non-zero big draws from the larger range. The upper bounds are exclusive, so a range set
    // to 5 and 10 pays 5 to 9 coins.
    const int amount = big != 0 ? bn::Random::range(minCoinTo, maxCoinTo) : bn::Random::range(minCoinNho, maxCoinNho);
    coin += amount;
    setText(CoinText.get(), std::to_string(coin));
    if (HUDText* h = HUDOut.get()) h->ShowCoinHudOut(amount, where);
    // A pickup can lift the player over the checkpoint price, so the button is checked at once.
    CheckEnough();
}

void MainEventsLog::AnTien(int big) { AnTien(big, playerObject()); }

void MainEventsLog::AnDM(GameObject* where) {
    const int amount = bn::Random::range(minDM, maxDM);
    dM += amount;
    setText(DMText.get(), std::to_string(dM));
    // Without a place for the floating number it appears at the player.
    if (HUDText* h = HUDOut.get()) h->ShowDMHudOut(amount, where ? where : playerObject());
    CheckEnough();
}

void MainEventsLog::AnScroll() {
    // Counts for this run alone; nothing is stored until the level is finished, so leaving early
    // keeps the old best.
    newScroll += 1;
    setText(ScrollText.get(), "x " + std::to_string(newScroll));
}

void MainEventsLog::AnMau() {
    Life += 1;
    setText(Life_bar.get(), lifeText(Life));
}

void MainEventsLog::CritHUD(Vec3 p) {
    // The text appears two units above the point handed in, clear of the hit itself.
    if (HUDText* h = HUDCrit.get()) h->ShowHudPos(p + Vec3{0, 2, 0});
    if (NinjaMovementScript* n = NinjaMovScript.get()) n->CritEnemy();
}

// ---------------------------------------------------------------------------------------------
// Death, out of lives, revive

void MainEventsLog::PlayerDied(const std::string& kind) {
    const NinjaMovementScript* ninja = NinjaMovScript.get();
    // A checkpoint marked free costs no life on death. If there is no ninja to ask, the life is
    // taken.
    if (!ninja || !ninja->ActiveCheckpointFree) Life -= 1;
    if (Life < 0) Life = 0;
    else setText(Life_bar.get(), lifeText(Life));
    // While this is set, pauseIfPlaying() and playerDashOk() do nothing. ComeBackCP() clears it.
    dieing = true;
    // Voice lines and the trap sound are cut off so that they do not run over the death sound
    // below.
    for (bn::AudioSource* s : {AudioSource_DashOk.get(), AudioSource_Checkpoint.get(), AudioSource_Jump_ManSound.get(),
                               AudioSource_baygau2.get()})
        if (s) s->stop();
    // The general list is the default, so a kind of death without a list of its own still gets a
    // sound.
    const ClipList* list = &AudioClip_Death;
    if (kind == "KillZone") list = &AudioClip_DeathKillZone;
    else if (kind == "Doc") list = &AudioClip_DeathDoc;
    else if (kind == "Chay") list = &AudioClip_DeathChay;
    playRandom(AudioSource_Death.get(), *list);
    chet += 1;
    // Coins and gems picked up so far are stored along with the death count, so they are kept if
    // the player quits from here.
    PlayerPrefs::setInt(kCoinKey, coin);
    PlayerPrefs::setInt(kGemKey, dM);
    PlayerPrefs::setInt("Chet", chet);
    PlayerPrefs::save();
    stopDials();
    // Death ends the disguise on the HUD: the normal skills come back and the second transform
    // dial goes, whatever state BienHinh() had set.
    show(PlaySkillsCanvas.get(), true);
    if (bn::Image* t2 = Trans2CoolDown.get()) t2->gameObject()->setActive(false);
    FiGRelease();
}

void MainEventsLog::ComeBackCP() {
    PlayerPrefs::setInt(kCoinKey, coin);
    PlayerPrefs::setInt(kGemKey, dM);
    PlayerPrefs::save();
    dieing = false;
    // The draw gives 0 to 99, so about 30 of 100 returns are spoken. The empty test has to come
    // before pickAvoiding(), which would hand back 0 for an empty list.
    if (bn::Random::range(0, 100) < 30 && !AudioClip_Checkpoint.empty()) {
        const int k = pickAvoiding(static_cast<int>(AudioClip_Checkpoint.size()), rand1, rand2);
        // The older slot is filled first; the other order would put the new index in both slots
        // and forget the previous line.
        rand2 = rand1;
        rand1 = k;
        // The death voice may still be running, and the two lines would overlap.
        if (bn::AudioSource* d = AudioSource_Death.get()) d->stop();
        playClip(AudioSource_Checkpoint.get(), AudioClip_Checkpoint[static_cast<std::size_t>(k)].get());
        // Keeps jump lines quiet for four seconds while this one plays.
        timeToTalk = now() + 4.0f;
    }
    // The ad calls are static and do not go through the pointer; adCT just tells whether the scene
    // has an ad controller.
    if (adCT) kesto::AdCreator::TryShowInterstitial(currentLevel);
}

void MainEventsLog::HetMang() {
    // Out of lives. While fewer than kMaxBoardRevives revives have been used in this level the
    // revive board comes, after that the game-over board. The short delay leaves the last moment
    // on screen. The strings must match the names registered at the end of the file.
    if (hoisinhchua < kMaxBoardRevives) {
        invoke("chuahoisinh", 0.7f);
        playClip(AudioSource_Event.get(), AudioClip_3mang.get());
    } else {
        invoke("hoisinhroi", 1.0f);
        playClip(AudioSource_Event.get(), AudioClip_gameOver.get());
    }
    if (adCT) kesto::AdCreator::ResetInterrstitialTimer();
}

void MainEventsLog::chuahoisinh() {
    show(GameOverCamvas.get(), false);
    show(HoiSinhCanvas.get(), true);
    // The count stands where the text has "{n}".
    std::string died = localized("died_times", "You have died {n} times");
    // The 3 is the length of "{n}". A translated text without the marker is shown as it stands.
    if (const auto at = died.find("{n}"); at != std::string::npos) died.replace(at, 3, std::to_string(chet));
    setText(mangchet.get(), died);
}

void MainEventsLog::hoisinhroi() {
    show(GameOverCamvas.get(), true);
    show(HoiSinhCanvas.get(), false);
}

void MainEventsLog::nothanks() {
    click();
    hoisinhroi();
}

void MainEventsLog::live3000() {
    click();
    // Having exactly the price is enough. The new balance is stored before the revive, so the
    // coins stay spent if the game is closed right after.
    if (coin >= kReviveCoins) {
        coin -= kReviveCoins;
        PlayerPrefs::setInt(kCoinKey, coin);
        PlayerPrefs::save();
        setText(CoinText.get(), std::to_string(coin));
        // Coin and video revives share this counter, which HetMang() compares with its limit.
        hoisinhchua += 1;
        hoisinh(kReviveCoinLives);
    } else {
        show(NoMoneyCanvas.get(), true);
    }
}

void MainEventsLog::liveVideo() {
    click();
    if (!adCT) return;
    if (kesto::AdvertisementManager::IsRewardedVideoReady()) {
        // Set before the ad is opened, so the reward report finds it even if it comes back at
        // once.
        videoPending_ = true;
        // Once a video has been started, leaving or restarting shows no further ad for the rest of
        // this level.
        xemadchua = true;
        kesto::AdCreator::ShowFullAD(1);
    } else {
        show(NoVideosCanvas.get(), true);
    }
}

void MainEventsLog::XemXongVideo() {
    // One revive per started video: a repeated or unrequested reward report grants nothing.
    if (!videoPending_) return;
    // Cleared before the revive, so a second report for the same video stops at the test above.
    videoPending_ = false;
    hoisinhchua += 1;
    hoisinh(1);
}

void MainEventsLog::BackToRebornBoard() {
    click();
    show(NoMoneyCanvas.get(), false);
    show(NoVideosCanvas.get(), false);
}

// The common end of both revives. The life count is replaced, not added to, and both boards are
// hidden before the ninja is told to come back.
void MainEventsLog::hoisinh(int lives) {
    show(GameOverCamvas.get(), false);
    show(HoiSinhCanvas.get(), false);
    Life = lives;
    setText(Life_bar.get(), lifeText(lives));
    if (NinjaMovementScript* n = NinjaMovScript.get()) n->iReborn();
}

// ---------------------------------------------------------------------------------------------
// Finish

void MainEventsLog::Finish(int kind) {
    // A level is finished once per scene load: a second gate or zone would count it again.
    if (finished) return;
    // Besides blocking a second finish, this keeps pauseIfPlaying() from opening the pause board
    // during the finish.
    finished = true;
    kieucong = kind;
    // Saved before the delayed steps begin, so the result is kept even if the player quits before
    // the board appears.
    SaveResuil();
    // The finish is a chain of delayed calls. For kind 2 the overlay starts after 6 seconds, the
    // board comes 1 second later and the ad half a second after that, at 7.5 seconds; for other
    // kinds each comes 3 seconds earlier.
    invoke("FinishBusiness", kind == 2 ? 6.0f : 3.0f);
}

void MainEventsLog::SaveResuil() {
    // The name of the next level is itself the key that marks it as unlocked. An empty name means
    // there is none to unlock.
    if (!nextLevel.empty()) PlayerPrefs::setInt(nextLevel, 1);
    // The stored number is a best result: with 2 stored, a run with 1 scroll changes nothing and a
    // run with 3 replaces it.
    if (oldScroll < newScroll) {
        PlayerPrefs::setInt(scrollKey, newScroll);
        PlayerPrefs::save();
    }
    PlayerPrefs::setInt(kCoinKey, coin);
    PlayerPrefs::setInt(kGemKey, dM);
    PlayerPrefs::save();
    // Counts every finish, repeats of the same level included, and goes to analytics as the
    // progression number.
    const int n = PlayerPrefs::getInt("ContadorNiveles", 0) + 1;
    PlayerPrefs::setInt("ContadorNiveles", n);
    PlayerPrefs::save();
    kesto::AnalyticsManager::TrackLevelProgression(n);
    bn::Log::debug("Niveles Pasados:{}", n);
}

void MainEventsLog::FinishBusiness() {
    show(BlackScene.get(), true);
    if (bn::Animator* a = fadeAnimator()) a->setTrigger("Hit");
    invoke("FinishBoard", 1.0f);
}

void MainEventsLog::showFinishCount() {
    // Runs from 0 to 1 over kFinishCountSeconds and is held within that range, so a late frame
    // cannot show more than was won.
    const float t = std::min(1.f, std::max(0.f, finishCount_) / kFinishCountSeconds);
    // With 30 coins won and 0.6 of 1.2 seconds gone, t is 0.5 and the text shows 15. Rounding to
    // the nearest makes the last step land on the exact amount.
    auto count = [t](int won) { return std::to_string(static_cast<int>(std::lround(static_cast<float>(won) * t))); };
    // Checkpoints or a revive can cost more than the level gave; the board then shows 0 and not a
    // negative number.
    setText(FinishCoinText.get(), count(std::max(0, coin - startCoin_)));
    setText(FinishGemText.get(), count(std::max(0, dM - startDm_)));
    setText(FinishScrollText.get(), count(newScroll));
}

void MainEventsLog::FinishBoard() {
    setText(FinishLevelText.get(), levelDisplayName(currentLevel));
    finishCount_ = 0;
    // Drawn once before the board is shown, so the first frame has zeros instead of the texts left
    // in the scene.
    showFinishCount();
    if (GameObject* f = FinishCavas.get()) {
        f->setActive(true);
        // Kind 0 has its own entry animation and every other kind shares the second one.
        if (auto* a = f->getComponent<bn::Animator>()) a->setTrigger(kieucong == 0 ? "Hit" : "Hit1");
    }
    // The first level is left without an ad on its finish board.
    if (currentLevel != "Truc1") invoke("ShowInterstitital", 0.5f);
}

void MainEventsLog::ShowInterstitital() {
    kesto::AdvertisementManager::ShowInterstitial(0, {}, kesto::InterstitialKind::Any);
}

// ---------------------------------------------------------------------------------------------
// Scene transitions

void MainEventsLog::leaveTo(const std::string& scene, bool adFirst) {
    click();
    // A scene this build lacks is reported (by the scene manager) and the board stays usable:
    // no loading panel is left over it, the game time keeps its state.
    if (!bn::Engine::get().scenes().loadScene(scene)) return;
    bn::Time::setTimeScale(1);
    show(LoadingPanel.get(), true);
    // Reached after the scene manager has accepted the load, so a refused scene shows no ad
    // either.
    if (adFirst && adCT && !xemadchua) kesto::AdCreator::ShowAD();
}

void MainEventsLog::restartScene(bool adFirst) {
    // Restart is also offered while the game is paused with a time scale of 0, which would
    // otherwise carry over.
    bn::Time::setTimeScale(1);
    click();
    show(LoadingPanel.get(), true);
    if (adFirst && adCT && !xemadchua) kesto::AdCreator::ShowAD();
    auto& sm = bn::Engine::get().scenes();
    // A scene without an index in the list is loaded again by its name.
    if (sm.activeSceneIndex() >= 0) sm.loadScene(sm.activeSceneIndex());
    else sm.loadScene(sm.activeSceneName());
}

void MainEventsLog::Restart() { restartScene(true); }
void MainEventsLog::RestartNoAd2() { restartScene(false); }
// Leaving for the menu opens its map on the page of the level just played.
void MainEventsLog::BackToMain() { backToMap(false); }
void MainEventsLog::BackToMainNoAds() { backToMap(true); }
void MainEventsLog::BackToMainNoAds2() { backToMap(false); }

void MainEventsLog::backToMap(bool adFirst) {
    // The page is requested before the load, so it is already set when the menu scene comes up.
    requestMapFor(currentLevel);
    leaveTo(kMenuScene, adFirst);
}

// The next level, or the map on its page (now unlocked) when it ends a chapter or is not built yet.
void MainEventsLog::NextLevel() {
    const std::string scene = nextLevelScene(nextLevel);
    // The name is tested here so that a level without a scene leads to the map instead of a
    // refused load.
    if (scene == kMenuScene || !sceneExists(scene)) {
        // An empty nextLevel has no page of its own, so the map opens at the level just played.
        requestMapFor(nextLevel.empty() ? currentLevel : nextLevel);
        leaveTo(kMenuScene, false);
        return;
    }
    leaveTo(scene, false);
}

// ---------------------------------------------------------------------------------------------
// Pause, settings, music, volume

void MainEventsLog::onApplicationPause(bool paused) {
    if (paused) pauseIfPlaying();
}

void MainEventsLog::pauseIfPlaying() {
    // A time scale of 0 means the game is already stopped; Pause() sets exactly that value, so the
    // equality test holds.
    if (dieing || finished || bn::Time::timeScale() == 0.f) return;
    // A board already open, or a scene change under its loading panel, must not get the pause
    // board on top.
    for (GameObject* board : {PauseCanvas.get(), SettingCanvas.get(), HoiSinhCanvas.get(), GameOverCamvas.get(),
                              FinishCavas.get(), LoadingPanel.get()})
        if (board && board->activeSelf()) return;
    Pause();
}

void MainEventsLog::storeVolume() {
    // The slider's moves change the sound alone; this is where the value is stored. A scene
    // without a slider keeps the stored one.
    if (bn::Slider* s = AudioSlider.get()) PlayerPrefs::setFloat("AudioValue", s->value());
    PlayerPrefs::save();
}

void MainEventsLog::Pause() {
    bn::Log::debug("OCULTO BANNER");
    kesto::AdvertisementManager::HideBanner();
    click();
    // Has to come before the settings board is hidden below, because being visible is how a return
    // from the settings is recognised.
    if (SettingCanvas && SettingCanvas->activeSelf()) storeVolume();  // back from the settings
    bn::Time::setTimeScale(0);
    showControls(false);
    show(PauseCanvas.get(), true);
    show(SettingCanvas.get(), false);
}

void MainEventsLog::Resume() {
    bn::Log::debug("MUESTRO BANNER");
    kesto::AdvertisementManager::ShowBanner();
    bn::Time::setTimeScale(1);
    // Also picks up a direction the player kept holding during the pause.
    showControls(true);
    click();
    show(PauseCanvas.get(), false);
    show(SettingCanvas.get(), false);
    storeVolume();
}

void MainEventsLog::Setting() {
    click();
    show(SettingCanvas.get(), true);
    show(PauseCanvas.get(), false);
}

void MainEventsLog::AudioChange() {
    // Runs while the slider moves and does not write to PlayerPrefs; Pause() and Resume() store
    // the result.
    if (bn::Slider* s = AudioSlider.get()) bn::AudioListener::setVolume(s->value());
}

void MainEventsLog::MusicOnOff() {
    if (!musicOn) {
        showMusic(true);
        click();
        if (bn::AudioSource* m = AudioSource_themeMusic.get()) m->play();
        PlayerPrefs::setInt("MusicOn", 1);
    } else {
        // No click is played when switching off, unlike when switching on.
        showMusic(false);
        if (bn::AudioSource* m = AudioSource_themeMusic.get()) m->stop();
        PlayerPrefs::setInt("MusicOn", 0);
    }
    PlayerPrefs::save();
}

// ---------------------------------------------------------------------------------------------
// Voice lines and sound effects

void MainEventsLog::playerJump() {
    // Three conditions for a jump line: the pause since the last line is over, the draw is 0 to
    // 59, so about 60 of 100 jumps, and there is a clip. A failed draw starts no pause, so the
    // next jump tries again.
    if (!(now() > timeToTalk) || bn::Random::range(0, 100) > 59 || AudioClip_Jump.empty()) return;
    const int k = pickAvoiding(static_cast<int>(AudioClip_Jump.size()), ra1, ra2);
    ra2 = ra1;
    ra1 = k;
    playClip(AudioSource_Jump_ManSound.get(), AudioClip_Jump[static_cast<std::size_t>(k)].get());
    // Shorter than the four seconds after dash and checkpoint lines; those also block jump lines
    // through this same time.
    timeToTalk = now() + 2.5f;
}

void MainEventsLog::playerDashOk(int kills) {
    if (dieing || kills <= 0 || AudioClip_DashOk.empty()) return;
    // A single kill is praised in about 40 of 100 cases, draws 0 to 39. Two or more kills skip the
    // draw and are praised each time. timeToTalk is not consulted, so this line can follow closely
    // on another.
    if (kills == 1 && bn::Random::range(0, 100) > 39) return;
    const int k = pickAvoiding(static_cast<int>(AudioClip_DashOk.size()), ran1, ran2);
    ran2 = ran1;
    ran1 = k;
    playClip(AudioSource_DashOk.get(), AudioClip_DashOk[static_cast<std::size_t>(k)].get());
    timeToTalk = now() + 4.0f;
}

void MainEventsLog::EnemyXienKG() {
    // About 90 of 100 calls get through. This method and EnemyXienKK() share the source and the
    // timer, so a sound from one holds back the other for three seconds too.
    if (!(now() > timeToEnemyXien) || bn::Random::range(0, 100) > 89) return;
    playRandom(AudioSource_EnemyXien.get(), AudioClip_EnemyXienkg);
    timeToEnemyXien = now() + 3.0f;
}

void MainEventsLog::EnemyXienKK() {
    if (!(now() > timeToEnemyXien) || bn::Random::range(0, 100) > 89) return;
    playRandom(AudioSource_EnemyXien.get(), AudioClip_EnemyXienkk);
    timeToEnemyXien = now() + 3.0f;
}

void MainEventsLog::EnemyChem() { playRandom(AudioSource_EnemyChem.get(), AudioClip_EnemyChem); }
void MainEventsLog::EnemyChemK() { playRandom(AudioSource_EnemyChem.get(), AudioClip_EnemyChemK); }
void MainEventsLog::EnemyDeath() { playRandom(AudioSource_EnemyDeath.get(), AudioClip_EnemyDeath); }
void MainEventsLog::EnemiesGoBack1() { playRandom(AudioSource_EnemiesGback.get(), AudioClip_EnemiesGback_clip); }
void MainEventsLog::Step() { playRandom(AudioSource_FootStep.get(), AudioClip_FootStep); }

void MainEventsLog::playerDinhBayGau() {
    if (bn::AudioSource* s = AudioSource_baygau2.get()) s->play();
    // Uses the dash voice source, so it replaces a dash line still playing there.
    playRandom(AudioSource_DashOk.get(), AudioClip_DinhBayGau);
}

void MainEventsLog::playerDinhBayLong() {
    if (bn::AudioSource* s = AudioSource_baygau2.get()) s->play();
    playRandom(AudioSource_DashOk.get(), AudioClip_DinhBayLong);
}

void MainEventsLog::SetGiat(Vec3 p) {
    // The source is moved before it plays, so the sound comes from the place of the event.
    if (bn::AudioSource* s = AudioSource_SetGiat.get()) s->transform()->setPosition(p);
    playRandom(AudioSource_SetGiat.get(), AudioClip_Set);
}

void MainEventsLog::SetFuego(Vec3 p) {
    if (bn::AudioSource* s = AudioSource_SetFuego.get()) s->transform()->setPosition(p);
    playRandom(AudioSource_SetFuego.get(), AudioFuego_Set);
}

void MainEventsLog::TingTing() { playClip(AudioSource_Ting.get(), tingting.get()); }

// ---------------------------------------------------------------------------------------------
// Hidden level skip

void MainEventsLog::HackWin() {
    // Nothing happens for the first ten calls; the eleventh does the work.
    clickToWin += 1;
    if (clickToWin < 11) return;
    auto& engine = bn::Engine::get();
    // Scenes write some object names in two ways, so the second is tried when the first is not
    // found.
    GameObject* enemies = engine.find("Enemies");
    if (!enemies) enemies = engine.find("enemies");
    if (enemies) enemies->setActive(false);
    GameObject* player = engine.find("NinjaPlayer");
    GameObject* gate = engine.find("CongChao");
    if (!gate) gate = engine.find("Cong Portal");
    GameObject* root = engine.find("NINJA_PlatformRoot");
    // The counter is not reset on this way out, so the next press tries again at once.
    if (!player || !gate || !root) {
        bn::Log::warn("HackWin: the player, the gate or the platform root is missing");
        return;
    }
    const Vec3 g = gate->transform()->position();
    if (GameObject* scrolls = engine.find("Scrolls")) {
        bn::Transform* st = scrolls->transform();
        for (std::size_t k = 0; k < st->childCount(); ++k) {
            bn::Transform* c = st->child(k);
            const Vec3 lp = c->localPosition();
            // Lines the scrolls up in a row 0.8 apart, at 0.8, 1.6, 2.4 and so on from their
            // parent, keeping each one's depth.
            c->setLocalPosition({0.8f * static_cast<float>(k + 1), -3.f, lp.z});
        }
        // The parent goes 9 units left of the gate, which puts the first scrolls between the gate
        // and the player's new place.
        st->setPosition({g.x - 9.f, g.y, st->position().z});
    }
    const Vec3 r = root->transform()->position();
    // The position is local to the platform root, so the root's own place is subtracted. With the
    // gate at x 100 and an unscaled root at x 20, the local x is 70, which is 90 in the world and
    // 10 short of the gate.
    player->transform()->setLocalPosition({g.x - r.x - 10.f, g.y - r.y + 0.2f, player->transform()->position().z});
    clickToWin = 0;
    // Takes the pause board down and sets the game time running again.
    Resume();
}

// ---------------------------------------------------------------------------------------------
// Fade overlay

void BlackScreen::awake() {
    // Found by tag here, which replaces a reference set by the scene. If no such object exists the
    // scene's reference stays, and the methods below do nothing when it is empty.
    if (GameObject* o = bn::findWithTag("MainEventLog")) mainEventsLog = o->getComponent<MainEventsLog>();
    const LevelIdentity id = identifyLevel(bn::Engine::get().scenes().activeSceneName());
    if (id.sceneName == "Truc1") {
        // The first level swaps in its own intro before the animator is used; if that controller
        // cannot be loaded, the overlay keeps the usual one.
        if (auto* a = gameObject()->getComponent<bn::Animator>())
            if (const bn::AnimatorController* c = bn::AnimatorController::load(kFirstLevelIntro)) a->setController(c);
    }
}

void BlackScreen::start() {
    // The first level hides the play canvas during its intro. It comes back when okmenlv1() is
    // called with a value other than 0.
    if (identifyLevel(bn::Engine::get().scenes().activeSceneName()).sceneName != "Truc1") return;
    if (MainEventsLog* m = mainEventsLog.get())
        if (GameObject* pc = m->PlayCanvas.get()) pc->setActive(false);
}

void BlackScreen::okmen() {
    if (MainEventsLog* m = mainEventsLog.get()) m->FadeInDone();
}

void BlackScreen::okmenlv1(int i) {
    if (MainEventsLog* m = mainEventsLog.get()) m->FadeInDonelv1(i);
}

// The level controller's counters and the ninja's state are part of what a replay must reproduce.
[[maybe_unused]] static const bool kHashedForReplays =
    bn::WorldHash::addClass("MainEventsLog") && bn::WorldHash::addClass("NinjaMovementScript");

BN_REGISTER(BlackScreen) {
    c.field("mainEventsLog", &BlackScreen::mainEventsLog);
    // Registered by name, so the strings must stay as they are for whatever calls them by these
    // names.
    c.method("okmen", &BlackScreen::okmen).method("okmenlv1", &BlackScreen::okmenlv1);
}

// ---------------------------------------------------------------------------------------------
// Registration

BN_REGISTER(MainEventsLog) {
    using M = MainEventsLog;
    // identity and run state (read by other components)
    c.field("sceneName", &M::sceneName).field("sceneNameTheme", &M::sceneNameTheme);
    c.field("currentLevel", &M::currentLevel).field("nextLevel", &M::nextLevel).field("scrollKey", &M::scrollKey);
    c.field("canCheck", &M::canCheck);
    c.field("dashCoolDown", &M::dashCoolDown).field("crit", &M::crit).field("Life", &M::Life);
    c.field("timeBV", &M::timeBV).field("transCoolDown", &M::transCoolDown).field("transTime", &M::transTime);
    c.field("coin", &M::coin).field("dM", &M::dM).field("oldScroll", &M::oldScroll).field("newScroll", &M::newScroll);
    c.field("chet", &M::chet).field("hoisinhchua", &M::hoisinhchua).field("xemadchua", &M::xemadchua);
    c.field("dieing", &M::dieing).field("kieucong", &M::kieucong).field("musicOn", &M::musicOn);
    c.field("randomtheme", &M::randomtheme).field("enoughToCheck", &M::enoughToCheck);
    c.field("clickToWin", &M::clickToWin);
    // settings
    c.field("NinjaMovScript", &M::NinjaMovScript).field("cameraScript", &M::cameraScript).field("adCT", &M::adCT);
    c.field("PlayCanvas", &M::PlayCanvas).field("PlaySkillsCanvas", &M::PlaySkillsCanvas);
    c.field("PauseCanvas", &M::PauseCanvas).field("SettingCanvas", &M::SettingCanvas);
    c.field("HoiSinhCanvas", &M::HoiSinhCanvas).field("NoMoneyCanvas", &M::NoMoneyCanvas);
    c.field("NoVideosCanvas", &M::NoVideosCanvas).field("GameOverCamvas", &M::GameOverCamvas);
    c.field("FinishCavas", &M::FinishCavas).field("BlackScene", &M::BlackScene);
    c.field("LoadingPanel", &M::LoadingPanel).field("checkButton", &M::checkButton);
    c.field("mangchet", &M::mangchet).field("Life_bar", &M::Life_bar).field("CoinText", &M::CoinText);
    c.field("DMText", &M::DMText).field("ScrollText", &M::ScrollText).field("MusicText", &M::MusicText);
    c.field("FinishLevelText", &M::FinishLevelText).field("FinishCoinText", &M::FinishCoinText);
    c.field("FinishGemText", &M::FinishGemText).field("FinishScrollText", &M::FinishScrollText);
    c.field("MusicOnSprite", &M::MusicOnSprite).field("MusicOffSprite", &M::MusicOffSprite);
    c.field("AudioSlider", &M::AudioSlider);
    c.field("DashCoolDown", &M::DashCoolDown).field("FiCoolDown", &M::FiCoolDown);
    c.field("TransCoolDown", &M::TransCoolDown).field("Trans2CoolDown", &M::Trans2CoolDown);
    c.field("CheckCoolDown", &M::CheckCoolDown);
    c.field("fiGSlide1", &M::fiGSlide1).field("fiGSlide2", &M::fiGSlide2).field("fiGSlideBorder", &M::fiGSlideBorder);
    c.field("HUD", &M::HUD).field("HUDOut", &M::HUDOut).field("HUDCrit", &M::HUDCrit);
    c.field("minCoinTo", &M::minCoinTo).field("maxCoinTo", &M::maxCoinTo);
    c.field("minCoinNho", &M::minCoinNho).field("maxCoinNho", &M::maxCoinNho);
    c.field("minDM", &M::minDM).field("maxDM", &M::maxDM);
    c.field("checkCoin", &M::checkCoin).field("checkDm", &M::checkDm).field("lvBoss", &M::lvBoss);
    c.field("AudioSource_themeMusic", &M::AudioSource_themeMusic).field("AudioSource_Death", &M::AudioSource_Death);
    c.field("AudioSource_Jump_ManSound", &M::AudioSource_Jump_ManSound)
        .field("AudioSource_Event", &M::AudioSource_Event);
    c.field("AudioSource_FootStep", &M::AudioSource_FootStep)
        .field("AudioSource_EnemiesGback", &M::AudioSource_EnemiesGback);
    c.field("AudioSource_Checkpoint", &M::AudioSource_Checkpoint).field("AudioSource_DashOk", &M::AudioSource_DashOk);
    c.field("AudioSource_Ting", &M::AudioSource_Ting).field("AudioSource_SetGiat", &M::AudioSource_SetGiat);
    c.field("AudioSource_SetFuego", &M::AudioSource_SetFuego).field("AudioSource_EnemyXien", &M::AudioSource_EnemyXien);
    c.field("AudioSource_EnemyChem", &M::AudioSource_EnemyChem)
        .field("AudioSource_EnemyDeath", &M::AudioSource_EnemyDeath);
    c.field("AudioSource_baygau2", &M::AudioSource_baygau2).field("AudioSource_Click", &M::AudioSource_Click);
    c.field("themeMusicClip", &M::themeMusicClip);
    c.field("AudioClip_Death", &M::AudioClip_Death).field("AudioClip_DeathKillZone", &M::AudioClip_DeathKillZone);
    c.field("AudioClip_DeathDoc", &M::AudioClip_DeathDoc).field("AudioClip_DeathChay", &M::AudioClip_DeathChay);
    c.field("AudioClip_Jump", &M::AudioClip_Jump).field("AudioClip_DashOk", &M::AudioClip_DashOk);
    c.field("AudioClip_Checkpoint", &M::AudioClip_Checkpoint);
    c.field("AudioClip_EnemyXienkg", &M::AudioClip_EnemyXienkg)
        .field("AudioClip_EnemyXienkk", &M::AudioClip_EnemyXienkk);
    c.field("AudioClip_EnemyChem", &M::AudioClip_EnemyChem).field("AudioClip_EnemyChemK", &M::AudioClip_EnemyChemK);
    c.field("AudioClip_EnemyDeath", &M::AudioClip_EnemyDeath)
        .field("AudioClip_EnemiesGback_clip", &M::AudioClip_EnemiesGback_clip);
    c.field("AudioClip_FootStep", &M::AudioClip_FootStep);
    c.field("AudioClip_DinhBayGau", &M::AudioClip_DinhBayGau).field("AudioClip_DinhBayLong", &M::AudioClip_DinhBayLong);
    c.field("AudioClip_Set", &M::AudioClip_Set).field("AudioFuego_Set", &M::AudioFuego_Set);
    c.field("AudioClip_3mang", &M::AudioClip_3mang).field("AudioClip_gameOver", &M::AudioClip_gameOver);
    c.field("tingting", &M::tingting);

    // operations
    c.method("FadeIn", &M::FadeIn).method("FadeInDone", &M::FadeInDone).method("FadeInDonelv1", &M::FadeInDonelv1);
    c.method("PlayerDied", &M::PlayerDied).method("HetMang", &M::HetMang).method("ComeBackCP", &M::ComeBackCP);
    // The cast picks the version with one argument, which shows the amount at the player; without
    // it the overloaded name would be ambiguous.
    c.method("AnTien", static_cast<void (M::*)(int)>(&M::AnTien));
    c.method("AnDM", &M::AnDM).method("AnScroll", &M::AnScroll).method("AnMau", &M::AnMau).method("Step", &M::Step);
    c.method("playerJump", &M::playerJump).method("playerDashOk", &M::playerDashOk);
    c.method("playerDinhBayGau", &M::playerDinhBayGau).method("playerDinhBayLong", &M::playerDinhBayLong);
    c.method("EnemyDeath", &M::EnemyDeath).method("TingTing", &M::TingTing);
    c.method("FiGPress", &M::FiGPress).method("FiGRelease", &M::FiGRelease).method("TruPhiCheck", &M::TruPhiCheck);
    c.method("DashCoolDownFill", &M::DashCoolDownFill).method("FiCoolDownFill", &M::FiCoolDownFill);
    c.method("TransCoolDownFill", &M::TransCoolDownFill).method("Trans2CoolDownFill", &M::Trans2CoolDownFill);
    c.method("BienHinh", &M::BienHinh).method("RemoveControl", &M::RemoveControl).method("GetControl", &M::GetControl);
    c.method("Finish", &M::Finish);
    c.method("EnemyXienKG", &M::EnemyXienKG).method("EnemyXienKK", &M::EnemyXienKK);
    c.method("EnemyChem", &M::EnemyChem)
        .method("EnemyChemK", &M::EnemyChemK)
        .method("EnemiesGoBack1", &M::EnemiesGoBack1);
    c.method("CritHUD", &M::CritHUD).method("SetGiat", &M::SetGiat).method("SetFuego", &M::SetFuego);
    c.method("Pause", &M::Pause).method("Resume", &M::Resume).method("Setting", &M::Setting);
    c.method("Restart", &M::Restart).method("RestartNoAd2", &M::RestartNoAd2).method("BackToMain", &M::BackToMain);
    c.method("BackToMainNoAds", &M::BackToMainNoAds).method("BackToMainNoAds2", &M::BackToMainNoAds2);
    c.method("NextLevel", &M::NextLevel).method("AudioChange", &M::AudioChange).method("MusicOnOff", &M::MusicOnOff);
    c.method("live3000", &M::live3000).method("liveVideo", &M::liveVideo);
    c.method("BackToRebornBoard", &M::BackToRebornBoard).method("nothanks", &M::nothanks);
    c.method("HackWin", &M::HackWin).method("disableMove", &M::disableMove);
    c.method("XemXongVideo", &M::XemXongVideo).method("hoisinh", &M::hoisinh);
    // These, with the two revive boards, are also the targets of the delayed calls above, which
    // pass the same strings to invoke(). A rename must change both places.
    c.method("FinishBusiness", &M::FinishBusiness).method("FinishBoard", &M::FinishBoard);
    c.method("ShowInterstitital", &M::ShowInterstitital).method("chuahoisinh", &M::chuahoisinh);
    c.method("hoisinhroi", &M::hoisinhroi);
    c.method("UpdateValue1", &M::UpdateValue1).method("UpdateValue2", &M::UpdateValue2);
    c.method("UpdateValue3", &M::UpdateValue3).method("UpdateValue4", &M::UpdateValue4);
    c.method("FiGCoolDownFill", &M::FiGCoolDownFill);
    c.method("CheckEnough", &M::CheckEnough).method("SaveResuil", &M::SaveResuil);
}

}  // namespace game
