// SPDX-License-Identifier: MIT

// The advertisement manager: banners, interstitials and rewarded videos under the framework's
// limits. The game reaches it only through the class-wide operations below, which are safe to call
// while no manager exists: they then do nothing and answer false.
//
// The instance hooks (protected, virtual) are where the limits and the network mediation live.
// Without networks they answer "not ready".
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/ads/AdTypes.h"

namespace kesto {

class AdvertisementManager : public bn::Behaviour {
    BN_COMPONENT(AdvertisementManager, bn::Behaviour)
public:
    static AdvertisementManager* Instance() { return instance_.get(); }

    // ---- class-wide operations used by the game ----
    static bool ShowBanner();
    static void HideBanner();
    static bool ShowInterstitial(int currentLevel, InterstitialCallback callback = {},
                                 InterstitialKind kind = InterstitialKind::Any);
    static bool IsRewardedVideoReady();
    static bool ShowRewardedVideo(RewardedAdCallback callback);

    void awake() override;
    void onDestroy() override;

protected:
    virtual bool showBanner() { return false; }
    virtual void hideBanner() {}
    virtual bool showInterstitial(int currentLevel, const InterstitialCallback& callback, InterstitialKind kind);
    virtual bool isRewardedVideoReady() const { return false; }
    virtual bool showRewardedVideo(const RewardedAdCallback& callback);

private:
    static bn::Ref<AdvertisementManager> instance_;
};

}  // namespace kesto
