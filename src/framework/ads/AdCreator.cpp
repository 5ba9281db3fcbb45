// SPDX-License-Identifier: MIT

#include "framework/ads/AdCreator.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "framework/ads/AdvertisementManager.h"

namespace kesto {

// Decides when the game asks for an ad and where a video's reward goes. One instance registers
// itself in awake and survives scene changes, and the class-wide calls go through it and return
// early while there is none. Interstitial requests pass a time check and a purchase check before
// AdvertisementManager, and rewarded requests note the asking screen in lv, which RewardedVideoOk
// reads later.
bn::Ref<AdCreator> AdCreator::instance_;

void AdCreator::awake() {
    if (AdCreator* cur = instance_.get(); cur && cur != this) {
        bn::destroy(this);  // one relay: a second one removes only itself
        return;
    }
    instance_ = this;
}

void AdCreator::start() {
    // A duplicate may still get here after awake, so it must leave before it can wipe the
    // preferences.
    if (instance_.get() != this) return;
    if (ResetGameData) bn::PlayerPrefs::deleteAll();
    bn::dontDestroyOnLoad(gameObject());  // one relay for the whole run
    bn::Application::setSleepTimeout(kSleepNever);
    if (bn::PlayerPrefs::getString(kTransInUse).empty()) {
        bn::PlayerPrefs::setString(kTransInUse, kDefaultTrans);
        bn::PlayerPrefs::save();
    }
}

void AdCreator::onDestroy() {
    // A removed duplicate must not clear the handle of the relay that stays.
    if (instance_.get() == this) instance_.reset();
}

void AdCreator::ShowAD() {
    if (!Instance()) return;
    if (bn::PlayerPrefs::getInt(kRemoveAds, 0) == 1) return;
    AdvertisementManager::ShowInterstitial(0, {}, InterstitialKind::Any);
}

void AdCreator::TryShowInterstitial(const std::string& currentLevel) {
    if (!Instance()) return;
    const float last = bn::PlayerPrefs::getFloat(kLastShownInterstitial, 0.f);
    const float now = bn::Time::realtimeSinceStartup();
    const float d = now - last;
    bn::Log::info("TryShowInterstitial : lastDeathTime : {} // playedTime : {} // timeBetweenDeaths : {}", last, now,
                  d);
    // The stamp is stored but the clock restarts with the app, so a negative gap means an earlier
    // run: last 500, now 20 gives -480 and passes. A gap of exactly 60 does not.
    if ((d > kInterstitialSpacing || d < 0) && currentLevel != "Truc1") {
        bn::Log::info("ShowInterstitial");
        bn::PlayerPrefs::setFloat(kLastShownInterstitial, now);
        ShowAD();
    }
}

void AdCreator::ResetInterrstitialTimer() {
    if (!Instance()) return;
    bn::PlayerPrefs::setFloat(kLastShownInterstitial, bn::Time::realtimeSinceStartup());
}

void AdCreator::ShowFullAD(int i) {
    AdCreator* self = Instance();
    if (!self) return;
    self->lv = i;
    bn::Ref<AdCreator> ref(self);
    AdvertisementManager::ShowRewardedVideo([ref](AdResult r, const std::string& type, double amount) {
        if (AdCreator* a = ref.get()) a->RewardedVideoOk(r, type, amount);
    });
}

// The relay itself always offers the gift; without a relay (a missing component) the answer is false.
bool AdCreator::GiftAdReady() { return Instance() != nullptr; }

void AdCreator::RewardedVideoOk(AdResult result, const std::string&, double) {
    // A video can report Skipped after Rewarded; only the reward itself is passed on.
    if (result != AdResult::Rewarded) return;
    if (lv != 0) {
        if (bn::GameObject* o = bn::findObject("MainEventLog")) o->sendMessage("XemXongVideo");
    } else {
        if (bn::GameObject* o = bn::findObject("CanvasMain")) o->sendMessage("ShowComplete");
    }
}

BN_REGISTER(AdCreator) {
    c.field("ResetGameData", &AdCreator::ResetGameData);
    c.field("lv", &AdCreator::lv);
}

}  // namespace kesto
