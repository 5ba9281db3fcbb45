// SPDX-License-Identifier: MIT

// What every ad network adapter offers the advertisement manager.
#pragma once
#include <string>

#include "framework/ads/AdTypes.h"
#include "framework/core/KestoSettings.h"

namespace kesto {

class IAdManager {
public:
    virtual ~IAdManager() = default;
    virtual int Order() const = 0;  // position in the settings' provider list; negative: not listed
    virtual bool isInterstitialReady() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual bool IsBannerReady() = 0;
    virtual void ShowInterstitialByZone(const std::string& zone, InterstitialCallback resultCallback) = 0;
    virtual void ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) = 0;
    virtual void ShowRewardedVideo(RewardedAdCallback resultCallback) = 0;
    virtual void ShowMediationTest() = 0;
    virtual void ShowConsentWindow() = 0;
    virtual void ShowBanner(BannerPosition bannerPosition) = 0;
    virtual void HideBanner() = 0;
};

// The name of an interstitial kind as a placement ("WinZone", "Any", ...).
const char* interstitialKindName(InterstitialKind k);

}  // namespace kesto
