// SPDX-License-Identifier: MIT

// The game's ad relay (object "AdController", one per scene): interstitials between deaths and on
// leaving a level, the revive and gift videos, and routing a video's reward back to the level
// controller ("MainEventLog") or the main menu ("CanvasMain"). Every class-wide operation does
// nothing (and answers false) while no relay exists.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ads/AdTypes.h"

namespace kesto {

class AdCreator : public bn::Behaviour {
    BN_COMPONENT(AdCreator, bn::Behaviour)
public:
    static constexpr const char* kRemoveAds = "RemoveAds";
    static constexpr const char* kLastShownInterstitial = "lastShownInterstitial";
    static constexpr float kInterstitialSpacing = 60.0f;  // seconds of real time between spaced requests

    bool ResetGameData = false;
    int lv = 0;  // which screen asked for the last rewarded video: non-zero the level, 0 the main menu

    static AdCreator* Instance() { return instance_.get(); }

    // ---- class-wide operations used by the game ----
    static void ShowAD();
    static void TryShowInterstitial(const std::string& currentLevel);
    static void ResetInterrstitialTimer();
    static void ShowFullAD(int i);
    static bool GiftAdReady();

    // The rewarded video's callback: a reward goes to the screen that asked for the video.
    void RewardedVideoOk(AdResult result, const std::string& rewardType, double amount);

    void awake() override;
    void onDestroy() override;

private:
    static bn::Ref<AdCreator> instance_;
};

}  // namespace kesto
