// SPDX-License-Identifier: MIT

// What every analytics provider controller answers to. Parameter maps are the message centre's
// maps (values of any type); they are handed on by pointer, never copied, and may be absent.
#pragma once
#include <string>

#include "framework/core/MessageManager.h"

namespace kesto {

using EventParams = MessageData;

class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;
    virtual void TrackScreen(const std::string& screenName) = 0;
    virtual void TrackLogin(const std::string& socialNetwork) = 0;
    virtual void TrackInvite(int amount, const std::string& socialNetwork) = 0;
    virtual void TrackShare(const std::string& socialNetwork) = 0;
    virtual void TrackLevelProgression(int currentLevel) = 0;
    virtual void TrackMovesAdded() = 0;
    virtual void TrackObtainedCoins(const std::string& origin, int coins) = 0;
    virtual void TrackRate(const std::string& origin) = 0;
    virtual void TrackShowRatePopup(const std::string& origin) = 0;
    virtual void TrackCustomRateEvent(const std::string& eventName, EventParams* eventParams) = 0;
    virtual void TrackIAP(const std::string& bundleID, float price, const std::string& currency,
                          EventParams* eventParams) = 0;
    virtual void TrackInterstitial(int numAds) = 0;
    virtual void TrackRewardedVideo(int numAds) = 0;
    virtual void TrackEvent(const std::string& eventName, EventParams* eventParams) = 0;
    virtual void TrackAdView4LTV(const std::string& networkName, const std::string& adType,
                                 const std::string& placement, const std::string& size) = 0;
    virtual bool IsInitialized() = 0;
};

}  // namespace kesto
