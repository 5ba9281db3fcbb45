// SPDX-License-Identifier: MIT

// Ids of the framework's message centre: component name, a dot, an action.
#pragma once
#include <array>
#include <string_view>

namespace kesto::MessageIds {

// Defines the texts under which messages are posted and observed, one constant for each id, and
// gathers them in All. Each constant is a view of a string literal, so it stays valid for the
// whole run and can be kept without copying. MessageManager finds observers by comparing the whole
// text, case included, so poster and observer must use the same constant. A changed text still
// compiles, but it no longer reaches code that spells the old one out.
inline constexpr std::string_view AdvertisementManagerPauseMusic = "AdvertisementManager.PauseMusic";
inline constexpr std::string_view AdvertisementManagerUnpauseMusic = "AdvertisementManager.UnpauseMusic";
inline constexpr std::string_view AdvertisementManagerShowBanner = "AdvertisementManager.ShowBanner";
inline constexpr std::string_view AdvertisementManagerShowInterstitial = "AdvertisementManager.ShowInterstitial";
inline constexpr std::string_view AdvertisementManagerShowRewarded = "AdvertisementManager.ShowRewarded";

// These texts differ from the advertisement ids above even where the endings look alike. An
// observer of AdvertisementManager.ShowInterstitial hears nothing of
// AnalyticsManager.TrackInterstitial, so code that wants both must post or observe both.
inline constexpr std::string_view AnalyticsManagerTrackBase = "AnalyticsManager.TrackBase";
inline constexpr std::string_view AnalyticsManagerTrackInterstitial = "AnalyticsManager.TrackInterstitial";
inline constexpr std::string_view AnalyticsManagerTrackRewardedVideo = "AnalyticsManager.TrackRewardedVideo";
inline constexpr std::string_view AnalyticsManagerTrackCustomRateEvent = "AnalyticsManager.TrackCustomRateEvent";
inline constexpr std::string_view AnalyticsManagerTrackScreen = "AnalyticsManager.TrackScreen";
inline constexpr std::string_view AnalyticsManagerTrackLogin = "AnalyticsManager.TrackLogin";
inline constexpr std::string_view AnalyticsManagerTrackShare = "AnalyticsManager.TrackShare";
inline constexpr std::string_view AnalyticsManagerTrackInvite = "AnalyticsManager.TrackInvite";
inline constexpr std::string_view AnalyticsManagerTrackRate = "AnalyticsManager.TrackRate";
inline constexpr std::string_view AnalyticsManagerTrackLevelProgression = "AnalyticsManager.TrackLevelProgression";
inline constexpr std::string_view AnalyticsManagerTrackMovesAdded = "AnalyticsManager.TrackMovesAdded";
inline constexpr std::string_view AnalyticsManagerTrackObtainedCoins = "AnalyticsManager.TrackObtainedCoins";
inline constexpr std::string_view AnalyticsManagerTrackShowRatePopup = "AnalyticsManager.TrackShowRatePopup";
inline constexpr std::string_view AnalyticsManagerTrackIAP = "AnalyticsManager.TrackIAP";

// The outcome of initialisation is split over InitCompleted and InitFailed. Observers match one
// exact id, with no prefix or wildcard, so a listener that must learn of either outcome has to
// register twice.
inline constexpr std::string_view CMPManagerReady = "CMPManager.Ready";
inline constexpr std::string_view CMPManagerConsentChanged = "CMPManager.ConsentChanged";
inline constexpr std::string_view CMPManagerUserShowConsentBanner = "CMPManager.UserShowConsentBanner";
inline constexpr std::string_view CMPManagerInitCompleted = "CMPManager.InitCompleted";
inline constexpr std::string_view CMPManagerInitFailed = "CMPManager.InitFailed";

// The bonus rate prompt's own key style (manager name and "::"), kept as it stands.
inline constexpr std::string_view BonusRateManagerBonusSuccess = "BonusRateManager::bonus_success";

// Scores, BestScores and AddScore are three separate lists of observers in spite of the shared
// word. In FBScoreMessageID the ending is part of the text itself, so it must not be trimmed from
// the literal alone.
inline constexpr std::string_view BackEndManagerAddPlayer = "BackEndManager.AddPlayer";
inline constexpr std::string_view BackEndManagerAddScore = "BackEndManager.AddScore";
inline constexpr std::string_view BackEndManagerScores = "BackEndManager.Scores";
inline constexpr std::string_view BackEndManagerFBScoreMessageID = "BackEndManager.FBScoreMessageID";
inline constexpr std::string_view BackEndManagerBestScores = "BackEndManager.BestScores";

// As elsewhere, the constant's name is its text without the dot. Keeping to that lets a logged id
// be searched for in the code by its two halves.
inline constexpr std::string_view FacebookManagerLoginMessage = "FacebookManager.LoginMessage";
inline constexpr std::string_view FacebookManagerShareMessage = "FacebookManager.ShareMessage";
inline constexpr std::string_view FacebookManagerInviteMessage = "FacebookManager.InviteMessage";
inline constexpr std::string_view FacebookManagerProfilePicture = "FacebookManager.ProfilePicture";
inline constexpr std::string_view FacebookManagerFriendPicture = "FacebookManager.FriendPicture";
inline constexpr std::string_view FacebookManagerName = "FacebookManager.Name";

// The length is written out and must follow the groups above: 5 + 14 + 5 + 1 + 5 + 6 = 36. A 37th
// entry without a new length does not compile, while a length raised without an entry leaves an
// empty view at the end, an id for which nothing is posted. A constant added above is not listed
// here by itself.
inline constexpr std::array<std::string_view, 36> All = {
    AdvertisementManagerPauseMusic,
    AdvertisementManagerUnpauseMusic,
    AdvertisementManagerShowBanner,
    AdvertisementManagerShowInterstitial,
    AdvertisementManagerShowRewarded,
    AnalyticsManagerTrackBase,
    AnalyticsManagerTrackInterstitial,
    AnalyticsManagerTrackRewardedVideo,
    AnalyticsManagerTrackCustomRateEvent,
    AnalyticsManagerTrackScreen,
    AnalyticsManagerTrackLogin,
    AnalyticsManagerTrackShare,
    AnalyticsManagerTrackInvite,
    AnalyticsManagerTrackRate,
    AnalyticsManagerTrackLevelProgression,
    AnalyticsManagerTrackMovesAdded,
    AnalyticsManagerTrackObtainedCoins,
    AnalyticsManagerTrackShowRatePopup,
    AnalyticsManagerTrackIAP,
    CMPManagerReady,
    CMPManagerConsentChanged,
    CMPManagerUserShowConsentBanner,
    CMPManagerInitCompleted,
    CMPManagerInitFailed,
    BonusRateManagerBonusSuccess,
    BackEndManagerAddPlayer,
    BackEndManagerAddScore,
    BackEndManagerScores,
    BackEndManagerFBScoreMessageID,
    BackEndManagerBestScores,
    FacebookManagerLoginMessage,
    FacebookManagerShareMessage,
    FacebookManagerInviteMessage,
    FacebookManagerProfilePicture,
    FacebookManagerFriendPicture,
    FacebookManagerName,
};

}  // namespace kesto::MessageIds
