// SPDX-License-Identifier: MIT

#include "framework/ads/AdvertisementManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kesto {

bn::Ref<AdvertisementManager> AdvertisementManager::instance_;

const char* adResultName(AdResult r) {
    switch (r) {
        case AdResult::Skipped: return "Skipped";
        case AdResult::Failed: return "Failed";
        case AdResult::NotReady: return "NotReady";
        case AdResult::Closed: return "Closed";
        case AdResult::Rewarded: return "Rewarded";
        case AdResult::Shown: return "Shown";
    }
    return "?";
}

void AdvertisementManager::awake() {
    if (AdvertisementManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void AdvertisementManager::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

bool AdvertisementManager::ShowBanner() {
    AdvertisementManager* m = Instance();
    return m ? m->showBanner() : false;
}

void AdvertisementManager::HideBanner() {
    if (AdvertisementManager* m = Instance()) m->hideBanner();
}

bool AdvertisementManager::ShowInterstitial(int currentLevel, InterstitialCallback callback, InterstitialKind kind) {
    AdvertisementManager* m = Instance();
    return m ? m->showInterstitial(currentLevel, callback, kind) : false;
}

bool AdvertisementManager::IsRewardedVideoReady() {
    AdvertisementManager* m = Instance();
    return m ? m->isRewardedVideoReady() : false;
}

bool AdvertisementManager::ShowRewardedVideo(RewardedAdCallback callback) {
    AdvertisementManager* m = Instance();
    return m ? m->showRewardedVideo(callback) : false;
}

bool AdvertisementManager::showInterstitial(int, const InterstitialCallback& callback, InterstitialKind) {
    if (callback) callback(AdResult::NotReady);
    return false;
}

bool AdvertisementManager::showRewardedVideo(const RewardedAdCallback& callback) {
    if (callback) callback(AdResult::NotReady, std::string(), 0.0);
    return false;
}

BN_REGISTER(AdvertisementManager) {
    (void)c;
}

}  // namespace kesto
