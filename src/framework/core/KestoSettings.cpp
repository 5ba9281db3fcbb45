// SPDX-License-Identifier: MIT

#include "framework/core/KestoSettings.h"

#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/InputCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace kesto {
namespace {
using nlohmann::json;

// ---- field lists: one place describes each record for reading and writing ----

template <typename V>
void fields(V& v, AppLovinSettings& s) {
    // Each call hands the visitor a JSON key and a reference to the matching member. FieldNames
    // collects just the key, Reader fills the member from JSON and Writer copies it out. The
    // string is the key in stored files, so renaming it makes files with the old key fail as
    // having an unknown field.
    v("AppLovin_SDK_KEY", s.AppLovin_SDK_KEY);
    v("AndroidInterstitialAdUnitId", s.AndroidInterstitialAdUnitId);
    v("AndroidRewardedAdUnitId", s.AndroidRewardedAdUnitId);
    v("AndroidBannerAdUnitId", s.AndroidBannerAdUnitId);
    v("iosInterstitialAdUnitId", s.iosInterstitialAdUnitId);
    v("iosRewardedAdUnitId", s.iosRewardedAdUnitId);
    v("iosBannerAdUnitId", s.iosBannerAdUnitId);
    v("UseSpecialBannerConfiguration", s.UseSpecialBannerConfiguration);
    v("TransparentBanner", s.TransparentBanner);
    v("BannerWidthFixedPhone", s.BannerWidthFixedPhone);
    v("BannerWidthFixedTablet", s.BannerWidthFixedTablet);
}
template <typename V>
void fields(V& v, AppodealSettings& s) {
    v("Appodeal_APP_KEY", s.Appodeal_APP_KEY);
    v("AndroidInterstitialAdUnitId", s.AndroidInterstitialAdUnitId);
    v("AndroidRewardedAdUnitId", s.AndroidRewardedAdUnitId);
    v("AndroidBannerAdUnitId", s.AndroidBannerAdUnitId);
    v("iosInterstitialAdUnitId", s.iosInterstitialAdUnitId);
    v("iosRewardedAdUnitId", s.iosRewardedAdUnitId);
    v("iosBannerAdUnitId", s.iosBannerAdUnitId);
}
template <typename V>
void fields(V& v, IronsourceSettings& s) {
    // The same two key names also exist at the top level of the settings. The ones here sit inside
    // the IronsourceSettings object, and handOverKeys moves a non-empty top-level value into them.
    v("Ironsource_AppKeyAndroid", s.Ironsource_AppKeyAndroid);
    v("Ironsource_AppKeyIOS", s.Ironsource_AppKeyIOS);
}
template <typename V>
void fields(V& v, VendorAdsSettings& s) {
    v("VendorAds_GameIdAndroid", s.VendorAds_GameIdAndroid);
    v("VendorAds_GameIdIOS", s.VendorAds_GameIdIOS);
}
template <typename V>
void fields(V& v, AdMobBiddingSettings& s) {
    v("AndroidInterstitialKey", s.AndroidInterstitialKey);
    v("AndroidRewardedKey", s.AndroidRewardedKey);
    v("AndroidBannerKey", s.AndroidBannerKey);
    v("iosInterstitialKey", s.iosInterstitialKey);
    v("iosRewardedKey", s.iosRewardedKey);
    v("iosBannerKey", s.iosBannerKey);
}
template <typename V>
void fields(V& v, PlacementSettings& s) {
    v("AndroidAppId", s.AndroidAppId);
    v("AndroidInterstitialPlacement", s.AndroidInterstitialPlacement);
    v("AndroidRewardedPlacement", s.AndroidRewardedPlacement);
    v("AndroidBannerPlacement", s.AndroidBannerPlacement);
    v("iosAppId", s.iosAppId);
    v("iosInterstitialPlacement", s.iosInterstitialPlacement);
    v("iosRewardedPlacement", s.iosRewardedPlacement);
    v("iosBannerPlacement", s.iosBannerPlacement);
}
template <typename V>
void fields(V& v, AdColonySettings& s) {
    // The cast selects the PlacementSettings overload. Without it the call would pick this same
    // function again and recurse without end. The inherited keys appear directly in the AdColony
    // object, with no nested level for the base.
    fields(v, static_cast<PlacementSettings&>(s));
}
template <typename V>
void fields(V& v, FyberSettings& s) {
    fields(v, static_cast<PlacementSettings&>(s));
}
template <typename V>
void fields(V& v, VungleSettings& s) {
    fields(v, static_cast<PlacementSettings&>(s));
}
template <typename V>
void fields(V& v, DidomiSettings& s) {
    v("APIkey", s.APIkey);
    v("noticeId", s.noticeId);
}
template <typename V>
void fields(V& v, AnalyticsSettings& s) {
    v("dayToTrackRetention", s.dayToTrackRetention);
    v("homeScreen", s.homeScreen);
    v("login", s.login);
    v("share", s.share);
    v("invite", s.invite);
    v("rate", s.rate);
    v("levelsToTrack", s.levelsToTrack);
    v("movesAdded", s.movesAdded);
    v("coinsAdded", s.coinsAdded);
    v("IAP", s.IAP);
    v("appCurrencies", s.appCurrencies);
    v("userActions", s.userActions);
    v("resourcesUpdatesPlacements", s.resourcesUpdatesPlacements);
    v("numberOfInterstitialsToTrack", s.numberOfInterstitialsToTrack);
    v("numberOfRewardedToTrack", s.numberOfRewardedToTrack);
    v("trackAdView4LTV", s.trackAdView4LTV);
    v("SingularAPIKey", s.SingularAPIKey);
    v("SingularAPISecret", s.SingularAPISecret);
}
// RateSettings and BonusRateSettings have no common base, so this list is a template that relies
// on both having members of these names. A member added here must exist in both structs or the
// code does not compile.
template <typename V, typename R>
void rateFields(V& v, R& s) {
    v("rateGooglePlayURL", s.rateGooglePlayURL);
    v("rateIOSURL", s.rateIOSURL);
    v("rateAmazonURL", s.rateAmazonURL);
    v("isAmazonStore", s.isAmazonStore);
    v("debugTriggerInMinutes", s.debugTriggerInMinutes);
    v("useInstalledDate", s.useInstalledDate);
    v("afterInstalledDays", s.afterInstalledDays);
    v("usePlayTime", s.usePlayTime);
    v("afterMinutesPlayed", s.afterMinutesPlayed);
    v("intervalMinutes", s.intervalMinutes);
    v("fromLevel", s.fromLevel);
    v("useNumLaunches", s.useNumLaunches);
    v("afterNumLaunches", s.afterNumLaunches);
    v("launchAtStartup", s.launchAtStartup);
    v("showRateLogs", s.showRateLogs);
    v("rateDialog", s.rateDialog);
}
template <typename V>
void fields(V& v, RateSettings& s) {
    rateFields(v, s);
    v("activateCrosspromo", s.activateCrosspromo);
}
template <typename V>
void fields(V& v, BonusRateSettings& s) {
    rateFields(v, s);
    // This key belongs to the bonus record alone. Putting it under rateSettings stops the load
    // with the error rateSettings.useStars: unknown field.
    v("useStars", s.useStars);
    v("activateCrosspromo", s.activateCrosspromo);
}
template <typename V>
void fields(V& v, Notification& s) {
    v("ID", s.ID);
    v("Title", s.Title);
    v("Text", s.Text);
    v("Hours", s.Hours);
}
template <typename V>
void fields(V& v, NotificationsSettings& s) {
    v("ReminderNotifications", s.ReminderNotifications);
}
template <typename V>
void fields(V& v, LocalizedFont& s) {
    v("language", s.language);
    v("font", s.font);
}
template <typename V>
void fields(V& v, KestoSettings& s) {
    // A member of KestoSettings missing from this list would be rejected as an unknown field when
    // read and left out when written. The order decides which wrongly typed field is reported
    // first. It does not affect the written file, since nlohmann::json sorts object keys by
    // default.
    v("advertisementProviders", s.advertisementProviders);
    v("enableInterstitial", s.enableInterstitial);
    v("fromLevel", s.fromLevel);
    v("enableRewardedVideo", s.enableRewardedVideo);
    v("videoRewardAmount", s.videoRewardAmount);
    v("enableBanner", s.enableBanner);
    v("bannerPosition", s.bannerPosition);
    v("numLaunchesBeforeFirstInterstitial", s.numLaunchesBeforeFirstInterstitial);
    v("playedTimeBeforeFirstInterstitial", s.playedTimeBeforeFirstInterstitial);
    v("minutesBeforeFirstInterstitial", s.minutesBeforeFirstInterstitial);
    v("daysBeforeFirstInterstitial", s.daysBeforeFirstInterstitial);
    v("numLaunchesBeforeFirstBanner", s.numLaunchesBeforeFirstBanner);
    v("playedTimeBeforeFirstBanner", s.playedTimeBeforeFirstBanner);
    v("minutesBeforeFirstBanner", s.minutesBeforeFirstBanner);
    v("daysBeforeFirstBanner", s.daysBeforeFirstBanner);
    v("useTimeBetweenInterstitials", s.useTimeBetweenInterstitials);
    v("timePreventInterstitialFromReward", s.timePreventInterstitialFromReward);
    v("timePreventInterstitualFromInterstitial", s.timePreventInterstitualFromInterstitial);
    v("UsePauseMusicOnAndroid", s.UsePauseMusicOnAndroid);
    v("UsePauseGameOnAndroid", s.UsePauseGameOnAndroid);
    // The provider records are optional: a missing key or null leaves them without a value, and a
    // string names a separate asset file to read the record from.
    v("AppLovinSettings", s.AppLovinSettings);
    v("IronsourceSettings", s.IronsourceSettings);
    v("FyberSettings", s.FyberSettings);
    v("VungleSettings", s.VungleSettings);
    v("VendorAdsSettings", s.VendorAdsSettings);
    v("AdColonySettings", s.AdColonySettings);
    v("AdMobBiddingSettings", s.AdMobBiddingSettings);
    v("AppodealSettings", s.AppodealSettings);
    v("AdMob_AppKeyAndroid", s.AdMob_AppKeyAndroid);
    v("AdMob_AppKeyIOS", s.AdMob_AppKeyIOS);
    // These six older keys are still accepted. When the AdMobBiddingSettings record is present,
    // parsing moves their non-empty values into it and empties them here; when it is absent they
    // stay where they are.
    v("AdMobBidding_BannerKeyAndroid", s.AdMobBidding_BannerKeyAndroid);
    v("AdMobBidding_InterstitialKeyAndroid", s.AdMobBidding_InterstitialKeyAndroid);
    v("AdMobBidding_RewardedKeyAndroid", s.AdMobBidding_RewardedKeyAndroid);
    v("AdMobBidding_BannerKeyIOS", s.AdMobBidding_BannerKeyIOS);
    v("AdMobBidding_InterstitialKeyIOS", s.AdMobBidding_InterstitialKeyIOS);
    v("AdMobBidding_RewardedKeyIOS", s.AdMobBidding_RewardedKeyIOS);
    v("Ironsource_AppKeyAndroid", s.Ironsource_AppKeyAndroid);
    v("Ironsource_AppKeyIOS", s.Ironsource_AppKeyIOS);
    v("VendorAds_GameIdAndroid", s.VendorAds_GameIdAndroid);
    v("VendorAds_GameIdIOS", s.VendorAds_GameIdIOS);
    v("activateLog", s.activateLog);
    v("CMP_Provider", s.CMP_Provider);
    v("CMP_Settings", s.CMP_Settings);
    v("providersMustWaitForCMP", s.providersMustWaitForCMP);
    v("prefabs", s.prefabs);
    v("LoadAnalyticsModule", s.LoadAnalyticsModule);
    v("analyticsSettings", s.analyticsSettings);
    v("analyticsProviders", s.analyticsProviders);
    v("KochavaConfigurationPrefab", s.KochavaConfigurationPrefab);
    v("blockUiDisableColliders", s.blockUiDisableColliders);
    v("BlockUiPrefab", s.BlockUiPrefab);
    v("customBlockTouchPrefab", s.customBlockTouchPrefab);
    v("LoadRateManager", s.LoadRateManager);
    v("rateSettings", s.rateSettings);
    v("LoadBonusRateManager", s.LoadBonusRateManager);
    v("bonusRateSettings", s.bonusRateSettings);
    v("notificationsSettings", s.notificationsSettings);
    v("sceneToLoad", s.sceneToLoad);
    v("useLogoAnimation", s.useLogoAnimation);
    v("animationTime", s.animationTime);
    v("encryptedPlayerPrefs", s.encryptedPlayerPrefs);
    v("prefsFileKeyPrefix", s.prefsFileKeyPrefix);
    v("logoBackgroundSprite", s.logoBackgroundSprite);
    v("logoCorporationSprite", s.logoCorporationSprite);
    v("logoSoundClip", s.logoSoundClip);
    v("splashPanel", s.splashPanel);
    v("ToastPrefab", s.ToastPrefab);
    v("copyrightNotice", s.copyrightNotice);
    v("localizationFile", s.localizationFile);
    v("localizationLanguage", s.localizationLanguage);
    v("localizedFonts", s.localizedFonts);
    v("androidBuildVersionCode", s.androidBuildVersionCode);
    v("useCustomUpdatePopup", s.useCustomUpdatePopup);
    v("updateDialog", s.updateDialog);
    v("updateGooglePlayURL", s.updateGooglePlayURL);
    v("updateIOSURL", s.updateIOSURL);
    v("updateAmazonURL", s.updateAmazonURL);
    v("isAmazonStore", s.isAmazonStore);
    v("allowedUrlSchemes", s.allowedUrlSchemes);
    v("supportEmail", s.supportEmail);
}

// ---- enumerations by member name ----

template <typename E>
struct EnumNames;
// Reading and writing an enumeration both go through its specialisation, so an enum field without
// one does not compile.
template <>
struct EnumNames<AdvertisementProviders> {
    // The array size has to match the number of entries. Too many entries fail to compile, but too
    // few leave trailing pairs with an empty name and the value 0, so an empty string in the JSON
    // would then be accepted as the first member.
    static constexpr std::array<std::pair<std::string_view, AdvertisementProviders>, 11> list{{
        {"LabCave", AdvertisementProviders::LabCave},
        {"AdMob", AdvertisementProviders::AdMob},
        {"Ironsource", AdvertisementProviders::Ironsource},
        {"VendorAds", AdvertisementProviders::VendorAds},
        {"Chartboost", AdvertisementProviders::Chartboost},
        {"AppLovin", AdvertisementProviders::AppLovin},
        {"AdMobBidding", AdvertisementProviders::AdMobBidding},
        {"Fyber", AdvertisementProviders::Fyber},
        {"Vungle", AdvertisementProviders::Vungle},
        {"AdColony", AdvertisementProviders::AdColony},
        {"Appodeal", AdvertisementProviders::Appodeal},
    }};
};
template <>
struct EnumNames<BannerPosition> {
    static constexpr std::array<std::pair<std::string_view, BannerPosition>, 2> list{
        {{"top", BannerPosition::top}, {"bottom", BannerPosition::bottom}}};
};
template <>
struct EnumNames<CMPProvider> {
    // None is a real member here and is written as the string "None". A JSON null is rejected for
    // an enum field, unlike for an optional record.
    static constexpr std::array<std::pair<std::string_view, CMPProvider>, 4> list{
        {{"None", CMPProvider::None},
         {"GoogleUMP", CMPProvider::GoogleUMP},
         {"Didomi", CMPProvider::Didomi},
         {"Appodeal", CMPProvider::Appodeal}}};
};
template <>
struct EnumNames<AnalyticsProviders> {
    static constexpr std::array<std::pair<std::string_view, AnalyticsProviders>, 6> list{
        {{"Facebook", AnalyticsProviders::Facebook},
         {"Firebase", AnalyticsProviders::Firebase},
         {"Kochava", AnalyticsProviders::Kochava},
         {"Singular", AnalyticsProviders::Singular},
         {"Tenjin", AnalyticsProviders::Tenjin},
         {"Ironsource", AnalyticsProviders::Ironsource}}};
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Returns the type with its article so that it fits after "got" in the error messages. Fractional
// numbers are told apart from integers because 3.0 in an int field is refused, and the message has
// to show why.
std::string typeOf(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: return "a number with a fraction";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    default: return "an unsupported value";
    }
}

// Does not derive from std::exception, so a handler for that base would not catch it.
// parseKestoSettings catches it by this type and turns it into the result's error text.
struct ParseError {
    std::string message;
};

// A visitor that ignores the values, which lets readRecord learn a record's keys without changing
// the record. The views stay valid because the field lists pass string literals.
struct FieldNames {
    std::vector<std::string_view> list;
    template <typename T>
    void operator()(std::string_view name, T&) {
        list.push_back(name);
    }
};

// Reads one record from a JSON object; throws ParseError naming file and field path.
class Reader {
public:
    Reader(const json& obj, std::string file, std::string path)
        : obj_(obj), file_(std::move(file)), path_(std::move(path)) {}

    // Checks the keys first, then lets the field list pull each value in. It throws on the first
    // problem, which can leave the record partly filled, so callers read into a fresh object and
    // drop it on failure. It is static because nested records and separate asset files each get
    // their own Reader.
    template <typename R>
    static void readRecord(const json& obj, R& record, const std::string& file, const std::string& path) {
        if (!obj.is_object()) fail(file, path, "expected an object, got " + typeOf(obj));
        // Unknown fields first, so a misspelt field is reported as such.
        FieldNames names;
        fields(names, record);
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (auto n : names.list) known = known || n == it.key();
            // The path grows with the nesting: with path "rateSettings" and key "useStars" the
            // message names "rateSettings.useStars", while at the top level, where the path is
            // empty, it is just the key.
            if (!known) fail(file, join(path, it.key()), "unknown field");
        }
        Reader r(obj, file, path);
        fields(r, record);
    }

    template <typename T>
    void operator()(std::string_view name, T& field) {
        // Matching is driven by the field list rather than by the JSON, so a key that is absent is
        // simply never assigned.
        auto it = obj_.find(name);
        if (it == obj_.end()) return;  // keeps the default
        read(*it, field, join(path_, name));
    }

private:
    static std::string join(const std::string& path, std::string_view name) {
        return path.empty() ? std::string(name) : path + "." + std::string(name);
    }
    // The static form serves readRecord, which has to report errors before a Reader exists. The
    // member form below adds the reader's own file name.
    [[noreturn]] static void fail(const std::string& file, const std::string& path, const std::string& what) {
        throw ParseError{file + ": field \"" + path + "\": " + what};
    }
    [[noreturn]] void fail(const std::string& path, const std::string& what) const { fail(file_, path, what); }

    void read(const json& j, bool& out, const std::string& path) {
        if (!j.is_boolean()) fail(path, "expected a boolean, got " + typeOf(j));
        out = j.get<bool>();
    }
    void read(const json& j, int& out, const std::string& path) {
        // Holds for signed and unsigned JSON integers but not for floats, so 5.0 is refused even
        // though its value is whole.
        if (!j.is_number_integer()) fail(path, "expected an integer, got " + typeOf(j));
        // The parser stores non-negative integers as unsigned, and these are compared as unsigned
        // so that a huge value cannot turn negative and slip through. For example, 2147483648 is
        // one above the int maximum and fails here, while -2147483648 takes the signed branch and
        // is accepted.
        if (j.is_number_unsigned()
                ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                   j.get<std::int64_t>() > std::numeric_limits<int>::max()))
            fail(path, "integer out of range");
        out = static_cast<int>(j.get<std::int64_t>());
    }
    void read(const json& j, float& out, const std::string& path) {
        // Integers pass this check too, so a float field may be written as 3 or 3.0.
        if (!j.is_number()) fail(path, "expected a number, got " + typeOf(j));
        if (!bn::jsonToFloat(j, out)) fail(path, "number out of range: " + bn::numberText(j.get<double>()));
    }
    void read(const json& j, double& out, const std::string& path) {
        if (!j.is_number()) fail(path, "expected a number, got " + typeOf(j));
        out = j.get<double>();
    }
    void read(const json& j, std::string& out, const std::string& path) {
        if (!j.is_string()) fail(path, "expected a string, got " + typeOf(j));
        out = j.get<std::string>();
    }
    // Members are matched by exact, case-sensitive name, and numeric values are refused. For
    // bannerPosition, "Top" fails with the message that "Top" is not one of top, bottom.
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void read(const json& j, E& out, const std::string& path) {
        if (!j.is_string()) fail(path, "expected the name of a member, got " + typeOf(j));
        const std::string name = j.get<std::string>();
        for (const auto& [n, value] : EnumNames<E>::list)
            if (n == name) {
                out = value;
                return;
            }
        std::string names;
        for (const auto& [n, value] : EnumNames<E>::list) names += (names.empty() ? "" : ", ") + std::string(n);
        fail(path, "\"" + name + "\" is not one of " + names);
    }
    template <typename T>
    void read(const json& j, std::vector<T>& out, const std::string& path) {
        if (!j.is_array()) fail(path, "expected an array, got " + typeOf(j));
        // Items are gathered in a separate vector and replace the field in one move at the end.
        // The array therefore replaces the defaults instead of adding to them: allowedUrlSchemes
        // given as ["market"] no longer contains "amzn".
        std::vector<T> items;
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Each element starts from its type's own defaults, so a localizedFonts entry that
            // gives only a font gets the language "base".
            T item{};
            // The zero-based index becomes part of the path, so a bad value in the second reminder
            // is reported at notificationsSettings.ReminderNotifications[1].Hours.
            read(j[i], item, path + "[" + std::to_string(i) + "]");
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
    // Null clears the record, a string loads it from its own file, and anything else must be an
    // object. The string form exists only for optional fields; a record inside an array has to be
    // written in place.
    template <typename R>
    void read(const json& j, std::optional<R>& out, const std::string& path) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // The record is built from its defaults and assigned only after it was read completely, so
        // a partial object gets default values for the rest.
        R record{};
        if (j.is_string()) {
            // A separate asset: content/resources/<name>.json holding just this record.
            const std::string res = j.get<std::string>();
            const auto file = bn::Paths::content("resources/" + res + ".json");
            std::string text;
            // A missing asset is reported against the field that refers to it, since that is where
            // the wrong name stands.
            if (!bn::readWholeFile(file, text))
                fail(path, "record asset \"" + res + "\" not found at " + file.string());
            json doc;
            if (auto e = bn::parseJson(text, doc)) throw ParseError{file.string() + ": not valid JSON: " + e.text()};
            // From here on errors name the asset file, and the path starts again from empty
            // because the record is that file's top level. The file must hold an object; another
            // string naming a further asset is refused.
            readRecord(doc, record, file.string(), "");
        } else {
            read(j, record, path);
        }
        out = std::move(record);
    }
    // Reached by the record structs only. std::string has its own non-template overload, and the
    // vector and optional overloads are more specialised, so they win for those types.
    template <typename R, std::enable_if_t<std::is_class_v<R>, int> = 0>
    void read(const json& j, R& out, const std::string& path) {
        readRecord(j, out, file_, path);
    }

    // Held by reference, so the JSON object must outlive the reader. In readRecord the reader is a
    // local that ends before the object does.
    const json& obj_;
    std::string file_;
    std::string path_;
};

// Writes every field.
class Writer {
public:
    json out = json::object();
    template <typename T>
    void operator()(std::string_view name, T& field) {
        out[std::string(name)] = write(field);
    }

private:
    static json write(bool v) { return v; }
    static json write(int v) { return v; }
    // JSON numbers are held as double, so a float is widened and its rounding shows in the text:
    // 0.1f is written as 0.10000000149011612.
    static json write(float v) { return v; }
    static json write(double v) { return v; }
    static json write(std::string& v) { return v; }
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    static json write(E v) {
        for (const auto& [n, value] : EnumNames<E>::list)
            if (value == v) return std::string(n);
        // Reached only for a value that has no entry in the name list. Reader does not accept null
        // for an enum, so such a file would not load again.
        return nullptr;
    }
    template <typename T>
    static json write(std::vector<T>& v) {
        json a = json::array();
        for (auto& x : v) a.push_back(write(x));
        return a;
    }
    template <typename R>
    static json write(std::optional<R>& v) {
        // An absent record is written as an explicit null, which Reader takes back as no record.
        // Records are written in place, even if they were loaded from a separate asset.
        return v ? write(*v) : json(nullptr);
    }
    template <typename R, std::enable_if_t<std::is_class_v<R>, int> = 0>
    static json write(R& r) {
        Writer w;
        fields(w, r);
        return w.out;
    }
};

// The older value wins over one already in the record: record "B" with older "A" ends as record
// "A" and older empty. Emptying the source makes a second run harmless, since it then returns at
// once and leaves the record alone.
void handOverOne(std::string& recordField, std::string& olderField) {
    if (olderField.empty()) return;
    recordField = olderField;
    olderField.clear();
}

// Owns the loaded assets for as long as they stay in the map. The mutex guards the map, not the
// contents of the settings that callers get pointers to. The transparent comparator lets find take
// a string_view without building a std::string.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<KestoSettings>, std::less<>> byName;
};
// The local static is created on first use and in a thread-safe way, so the cache also works when
// called during the start-up initialisation of another source file.
Cache& cache() {
    static Cache c;
    return c;
}
}  // namespace

// On success the result has settings and an empty error; on failure it has a null pointer and the
// error text. The settings object is published only after every step has passed, so a half-read
// one never leaves this function.
SettingsLoadResult parseKestoSettings(std::string_view jsonText, std::string_view fileName) {
    SettingsLoadResult result;
    const std::string file(fileName);
    json doc;
    if (auto e = bn::parseJson(jsonText, doc)) {
        result.error = file + ": not valid JSON: " + e.text();
        return result;
    }
    auto settings = std::make_shared<KestoSettings>();
    try {
        Reader::readRecord(doc, *settings, file, "");
    } catch (const ParseError& e) {
        result.error = e.message;
        return result;
    }
    // Runs only for records that are present. It must use the forms that take the main settings:
    // loadSettingsResource calls this function while holding the cache mutex, and the one-argument
    // forms would lock that mutex a second time.
    if (settings->AdMobBiddingSettings) handOverKeys(*settings->AdMobBiddingSettings, *settings);
    if (settings->IronsourceSettings) handOverKeys(*settings->IronsourceSettings, *settings);
    if (settings->VendorAdsSettings) handOverKeys(*settings->VendorAdsSettings, *settings);
    result.settings = std::move(settings);
    return result;
}

SettingsLoadResult loadKestoSettingsFile(const std::filesystem::path& file) {
    std::string text;
    // A missing file gets its own short message, while other read faults pass on the reader's
    // text.
    if (auto read = bn::readFile(file, text); !read)
        return {nullptr, read.fault == bn::ReadFault::Missing ? file.string() + ": file not found" : read.error};
    return parseKestoSettings(text, file.string());
}

KestoSettings* loadSettingsResource(std::string_view name) {
    Cache& c = cache();
    // The lock is held during the file read and parse as well, so two threads asking for the same
    // name load it once and get the same pointer.
    std::lock_guard lock(c.mutex);
    if (auto it = c.byName.find(name); it != c.byName.end()) return it->second.get();
    auto loaded = loadKestoSettingsFile(bn::Paths::content("resources/" + std::string(name) + ".json"));
    // A failure is not remembered, so each later call tries the file again and logs again until it
    // loads.
    if (!loaded.settings) {
        bn::Log::error("Kesto: settings \"{}\" not loaded: {}", name, loaded.error);
        return nullptr;
    }
    // The pointer is not owning: the asset belongs to the cache and stays valid until
    // clearSettingsCache.
    return c.byName.emplace(std::string(name), std::move(loaded.settings)).first->second.get();
}

// Destroys the cached assets, so pointers handed out earlier by loadSettingsResource must no
// longer be used. The next request reads the file afresh.
void clearSettingsCache() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.byName.clear();
}

// The first non-null argument wins, and only when both are null is the cache or the disk touched.
// The result can still be null if that load fails.
KestoSettings* resolveSettings(KestoSettings* own, KestoSettings* bootSettings) {
    if (own) return own;
    if (bootSettings) return bootSettings;
    return loadSettingsResource(kSettingsResourceName);
}

// The two sides order the words differently: AndroidInterstitialKey in the record matches
// AdMobBidding_InterstitialKeyAndroid in the main settings. All are plain strings, so the compiler
// would not notice a swapped pair.
void handOverKeys(AdMobBiddingSettings& r, KestoSettings& m) {
    handOverOne(r.AndroidInterstitialKey, m.AdMobBidding_InterstitialKeyAndroid);
    handOverOne(r.AndroidRewardedKey, m.AdMobBidding_RewardedKeyAndroid);
    handOverOne(r.AndroidBannerKey, m.AdMobBidding_BannerKeyAndroid);
    handOverOne(r.iosInterstitialKey, m.AdMobBidding_InterstitialKeyIOS);
    handOverOne(r.iosRewardedKey, m.AdMobBidding_RewardedKeyIOS);
    handOverOne(r.iosBannerKey, m.AdMobBidding_BannerKeyIOS);
}
void handOverKeys(IronsourceSettings& r, KestoSettings& m) {
    handOverOne(r.Ironsource_AppKeyAndroid, m.Ironsource_AppKeyAndroid);
    handOverOne(r.Ironsource_AppKeyIOS, m.Ironsource_AppKeyIOS);
}
void handOverKeys(VendorAdsSettings& r, KestoSettings& m) {
    handOverOne(r.VendorAds_GameIdAndroid, m.VendorAds_GameIdAndroid);
    handOverOne(r.VendorAds_GameIdIOS, m.VendorAds_GameIdIOS);
}
// Takes the keys from the shared cached asset and empties them there, so a second record handed
// over later gets nothing from them. If the asset has its own record of this kind, parsing has
// already moved the keys and this one stays unchanged. True means only that the asset was loaded,
// not that a key was moved.
bool handOverKeys(AdMobBiddingSettings& r) {
    KestoSettings* m = loadSettingsResource();
    if (m) handOverKeys(r, *m);
    return m != nullptr;
}
bool handOverKeys(IronsourceSettings& r) {
    KestoSettings* m = loadSettingsResource();
    if (m) handOverKeys(r, *m);
    return m != nullptr;
}
bool handOverKeys(VendorAdsSettings& r) {
    KestoSettings* m = loadSettingsResource();
    if (m) handOverKeys(r, *m);
    return m != nullptr;
}

std::string settingsToJson(const KestoSettings& settings) {
    // The field lists take non-const references because Reader writes through them, so the const
    // argument is copied first.
    KestoSettings copy = settings;
    Writer w;
    fields(w, copy);
    // Indents by two spaces and ends with a newline. dump throws if a string is not valid UTF-8.
    return w.out.dump(2) + "\n";
}

}  // namespace kesto
