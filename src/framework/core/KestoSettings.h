// SPDX-License-Identifier: MIT

// The framework settings asset and its records, loaded from JSON by resource name
// (content/resources/<name>.json). Asset references (templates, sprites, clips) are content paths;
// an empty text means none. A record that is absent is std::nullopt.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

enum class AdvertisementProviders {
    LabCave = 0,
    AdMob = 1,
    Ironsource = 2,
    VendorAds = 3,
    Chartboost = 4,
    AppLovin = 5,
    AdMobBidding = 6,
    Fyber = 7,
    Vungle = 8,
    AdColony = 9,
    Appodeal = 10
};
enum class BannerPosition { top = 0, bottom = 1 };
enum class CMPProvider { None = 0, GoogleUMP = 1, Didomi = 2, Appodeal = 3 };
enum class AnalyticsProviders { Facebook = 0, Firebase = 1, Kochava = 2, Singular = 3, Tenjin = 4, Ironsource = 5 };

using AssetRef = std::string;  // content path of a template, sprite, clip or canvas; empty = none

struct AppLovinSettings {
    std::string AppLovin_SDK_KEY;
    std::string AndroidInterstitialAdUnitId, AndroidRewardedAdUnitId, AndroidBannerAdUnitId;
    std::string iosInterstitialAdUnitId, iosRewardedAdUnitId, iosBannerAdUnitId;
    bool UseSpecialBannerConfiguration = true;
    bool TransparentBanner = false;
    int BannerWidthFixedPhone = 0;
    int BannerWidthFixedTablet = 0;
};

struct AppodealSettings {
    std::string Appodeal_APP_KEY;
    std::string AndroidInterstitialAdUnitId, AndroidRewardedAdUnitId, AndroidBannerAdUnitId;
    std::string iosInterstitialAdUnitId, iosRewardedAdUnitId, iosBannerAdUnitId;
};

struct IronsourceSettings {
    std::string Ironsource_AppKeyAndroid, Ironsource_AppKeyIOS;
};

struct VendorAdsSettings {
    std::string VendorAds_GameIdAndroid, VendorAds_GameIdIOS;
};

struct AdMobBiddingSettings {
    std::string AndroidInterstitialKey, AndroidRewardedKey, AndroidBannerKey;
    std::string iosInterstitialKey, iosRewardedKey, iosBannerKey;
};

// Layout shared by AdColonySettings, FyberSettings and VungleSettings.
struct PlacementSettings {
    std::string AndroidAppId, AndroidInterstitialPlacement, AndroidRewardedPlacement, AndroidBannerPlacement;
    std::string iosAppId, iosInterstitialPlacement, iosRewardedPlacement, iosBannerPlacement;
};
struct AdColonySettings : PlacementSettings {};
struct FyberSettings : PlacementSettings {};
struct VungleSettings : PlacementSettings {};

// Account values of the Didomi consent provider: an account key (a 36-character UUID) and a notice
// id (8 characters). Kept for the provider; nothing reads them yet.
struct DidomiSettings {
    std::string APIkey;
    std::string noticeId;
};

struct AnalyticsSettings {
    std::vector<int> dayToTrackRetention{3, 7, 28};
    bool homeScreen = false;
    bool login = false;
    bool share = false;
    bool invite = false;
    bool rate = false;
    std::vector<int> levelsToTrack;
    bool movesAdded = false;
    bool coinsAdded = false;
    bool IAP = false;
    std::vector<std::string> appCurrencies{"Coins "};
    std::vector<std::string> userActions{"Unknown"};
    std::vector<std::string> resourcesUpdatesPlacements{"Unknown"};
    std::vector<int> numberOfInterstitialsToTrack{100, 200, 300};
    std::vector<int> numberOfRewardedToTrack{25, 50, 100};
    bool trackAdView4LTV = false;
    std::string SingularAPIKey;
    std::string SingularAPISecret;
};

struct RateSettings {
    std::string rateGooglePlayURL = "market://details?id=";
    std::string rateIOSURL = "https://apps.apple.com/app/id";
    std::string rateAmazonURL = "amzn://apps/android?p=";
    bool isAmazonStore = false;
    int debugTriggerInMinutes = 0;
    bool useInstalledDate = false;
    int afterInstalledDays = 1;
    bool usePlayTime = false;
    int afterMinutesPlayed = 30;
    int intervalMinutes = 0;
    int fromLevel = 0;
    bool useNumLaunches = false;
    int afterNumLaunches = 10;
    bool launchAtStartup = false;
    bool showRateLogs = false;
    AssetRef rateDialog;
    bool activateCrosspromo = false;
};

struct BonusRateSettings {
    std::string rateGooglePlayURL = "market://details?id=";
    std::string rateIOSURL = "https://apps.apple.com/app/id";
    std::string rateAmazonURL = "amzn://apps/android?p=";
    bool isAmazonStore = false;
    int debugTriggerInMinutes = 0;
    bool useInstalledDate = false;
    int afterInstalledDays = 1;
    bool usePlayTime = false;
    int afterMinutesPlayed = 30;
    int intervalMinutes = 20;
    int fromLevel = 0;
    bool useNumLaunches = false;
    int afterNumLaunches = 10;
    bool launchAtStartup = false;
    bool showRateLogs = false;
    AssetRef rateDialog;
    bool useStars = true;
    bool activateCrosspromo = false;
};

struct Notification {
    std::string ID;
    std::string Title;  // empty: the product name
    std::string Text;
    int Hours = 0;
};

struct NotificationsSettings {
    std::vector<Notification> ReminderNotifications{
        {"1days", "We miss you!", "Come play with us!", 24},
        {"3days", "We miss you!", "Come play with us!", 72},
        {"7days", "We really miss you!", "Come play with us!", 168},
    };
};

struct LocalizedFont {
    std::string language = "base";
    AssetRef font;
};

struct KestoSettings {
    std::vector<AdvertisementProviders> advertisementProviders;
    bool enableInterstitial = true;
    int fromLevel = 0;
    bool enableRewardedVideo = true;
    int videoRewardAmount = 0;
    bool enableBanner = true;
    BannerPosition bannerPosition = BannerPosition::bottom;
    int numLaunchesBeforeFirstInterstitial = 0;
    float playedTimeBeforeFirstInterstitial = 0;
    double minutesBeforeFirstInterstitial = 0;
    double daysBeforeFirstInterstitial = 0;
    int numLaunchesBeforeFirstBanner = 0;
    float playedTimeBeforeFirstBanner = 0;
    double minutesBeforeFirstBanner = 0;
    double daysBeforeFirstBanner = 0;
    bool useTimeBetweenInterstitials = true;
    int timePreventInterstitialFromReward = 30;
    int timePreventInterstitualFromInterstitial = 40;
    bool UsePauseMusicOnAndroid = false;
    bool UsePauseGameOnAndroid = false;
    std::optional<kesto::AppLovinSettings> AppLovinSettings;
    std::optional<kesto::IronsourceSettings> IronsourceSettings;
    std::optional<kesto::FyberSettings> FyberSettings;
    std::optional<kesto::VungleSettings> VungleSettings;
    std::optional<kesto::VendorAdsSettings> VendorAdsSettings;
    std::optional<kesto::AdColonySettings> AdColonySettings;
    std::optional<kesto::AdMobBiddingSettings> AdMobBiddingSettings;
    std::optional<kesto::AppodealSettings> AppodealSettings;
    std::string AdMob_AppKeyAndroid;
    std::string AdMob_AppKeyIOS;
    std::string AdMobBidding_BannerKeyAndroid, AdMobBidding_InterstitialKeyAndroid, AdMobBidding_RewardedKeyAndroid;
    std::string AdMobBidding_BannerKeyIOS, AdMobBidding_InterstitialKeyIOS, AdMobBidding_RewardedKeyIOS;
    std::string Ironsource_AppKeyAndroid, Ironsource_AppKeyIOS;
    std::string VendorAds_GameIdAndroid, VendorAds_GameIdIOS;
    bool activateLog = false;
    CMPProvider CMP_Provider = CMPProvider::None;
    // The consent provider's own record (the Didomi record is the only kind); nothing reads it yet.
    std::optional<kesto::DidomiSettings> CMP_Settings;
    bool providersMustWaitForCMP = false;
    std::vector<AssetRef> prefabs;
    bool LoadAnalyticsModule = false;
    std::optional<kesto::AnalyticsSettings> analyticsSettings;
    std::vector<AnalyticsProviders> analyticsProviders;
    AssetRef KochavaConfigurationPrefab;
    bool blockUiDisableColliders = false;
    AssetRef BlockUiPrefab;
    AssetRef customBlockTouchPrefab;
    bool LoadRateManager = false;
    std::optional<kesto::RateSettings> rateSettings;
    bool LoadBonusRateManager = false;
    std::optional<kesto::BonusRateSettings> bonusRateSettings;
    std::optional<kesto::NotificationsSettings> notificationsSettings;
    std::string sceneToLoad;
    bool useLogoAnimation = true;
    int animationTime = 3;
    bool encryptedPlayerPrefs = true;
    // First half of the framework preference file's cipher key (4 ASCII characters). It must stay the
    // same across versions that read each other's files.
    std::string prefsFileKeyPrefix = "Qx7k";
    AssetRef logoBackgroundSprite;
    AssetRef logoCorporationSprite;
    AssetRef logoSoundClip;
    AssetRef splashPanel;
    AssetRef ToastPrefab;
    std::string copyrightNotice;
    std::string localizationFile;
    std::string localizationLanguage = "base";
    std::vector<LocalizedFont> localizedFonts;
    int androidBuildVersionCode = 0;
    bool useCustomUpdatePopup = false;
    AssetRef updateDialog;
    std::string updateGooglePlayURL, updateIOSURL, updateAmazonURL;
    bool isAmazonStore = false;
    // Store schemes ("<scheme>://") the rate prompts may open besides https, http, market and mailto.
    std::vector<std::string> allowedUrlSchemes{"market", "amzn"};
    // The publisher's address of the rate prompts' feedback e-mail.
    std::string supportEmail = "support@kesto.example";
};

inline constexpr std::string_view kSettingsResourceName = "QorelSettings";

struct SettingsLoadResult {
    std::shared_ptr<KestoSettings> settings;  // null on failure
    std::string error;                        // names the file and the field
};

// Strict parse: an unknown field or a wrong type is an error; a missing field keeps its default.
// A record may be an object, null (none) or the resource name of a separate JSON asset that holds
// the record. Runs the key hand-over of the older ad network fields on the parsed asset.
SettingsLoadResult parseKestoSettings(std::string_view jsonText, std::string_view fileName);
SettingsLoadResult loadKestoSettingsFile(const std::filesystem::path& file);

// Loads content/resources/<name>.json once and hands back the same asset on every later call.
// Logs the error and returns nullptr when it is missing or invalid.
KestoSettings* loadSettingsResource(std::string_view name = kSettingsResourceName);
void clearSettingsCache();

// The lookup every manager uses: its own reference, else the boot scene controller's settings (found
// by the caller on the manager's object or a parent), else the asset loaded by name.
KestoSettings* resolveSettings(KestoSettings* own, KestoSettings* bootSettings);

// Key hand-over: each non-empty older field of main replaces the record's key and is then emptied.
// The forms without main load "QorelSettings" and do nothing when that fails (returning false).
void handOverKeys(AdMobBiddingSettings& record, KestoSettings& main);
void handOverKeys(IronsourceSettings& record, KestoSettings& main);
void handOverKeys(VendorAdsSettings& record, KestoSettings& main);
bool handOverKeys(AdMobBiddingSettings& record);
bool handOverKeys(IronsourceSettings& record);
bool handOverKeys(VendorAdsSettings& record);

// The asset as JSON (every field), e.g. to write a new asset with the defaults.
std::string settingsToJson(const KestoSettings& settings);

}  // namespace kesto
