// SPDX-License-Identifier: MIT

// Result vocabulary of ads and the callback shapes the game and the framework exchange.
#pragma once
#include <functional>
#include <string>

namespace kesto {

// What an ad reports. One ad can report several results in turn: Shown when it opens, then
// Skipped, Failed or Closed when it ends; a rewarded video also reports Rewarded.
enum class AdResult : int { Skipped = 0, Failed = 1, NotReady = 2, Closed = 3, Rewarded = 4, Shown = 5 };

enum class InterstitialKind : int {
    Static = 0,
    Video = 1,
    PauseZone = 2,
    WinZone = 3,
    LoseZone = 4,
    StartLevelZone = 5,
    OnNewGameZone = 6,
    OnMainMenu = 7,
    OnLevelUP = 8,
    Any = 9,
};

const char* adResultName(AdResult r);

using InterstitialCallback = std::function<void(AdResult)>;
using RewardedAdCallback = std::function<void(AdResult result, const std::string& rewardType, double amount)>;

}  // namespace kesto
