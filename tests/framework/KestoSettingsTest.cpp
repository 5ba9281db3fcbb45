// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <fstream>

#include "FrameworkTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/PrefsFile.h"

using namespace kesto;

namespace {

// Checks how the settings JSON becomes a KestoSettings object, and how errors, defaults, separate
// record files and the cache behave. Each test points the content root at its own temporary
// folder; writeResource puts files there and loadSettingsResource reads them, while
// parseKestoSettings works on a string alone. Loaded settings are cached across calls, so a test
// that rewrites a file after a successful load has to clear the cache first. The asset that ships
// with the program is read through the saved original root.
class KestoSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        original_ = bn::Paths::contentRoot();
        dir_ = fwtest::makeTempDir("content");
        std::filesystem::create_directories(dir_ / "resources");
        bn::Paths::setContentRoot(dir_);
        // Settings cached under the previous root would otherwise be returned in place of this
        // test's files.
        clearSettingsCache();
    }
    void TearDown() override {
        clearSettingsCache();
        bn::Paths::setContentRoot(original_);
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot break the
        // teardown.
        std::filesystem::remove_all(dir_, ec);
    }
    void writeResource(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a loader opens the file.
        std::ofstream(dir_ / "resources" / (name + ".json")) << text;
    }
    std::filesystem::path original_, dir_;
};

TEST_F(KestoSettingsTest, TheShippedAssetLoadsAndAgreesWithThePreferenceFileDefaults) {
    auto loaded = loadKestoSettingsFile(original_ / "resources" / "QorelSettings.json");
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_TRUE(loaded.settings->encryptedPlayerPrefs);
    // The prefix is given in three places, the asset, the struct's default and PrefsFile, and they
    // have to stay equal.
    EXPECT_EQ(loaded.settings->prefsFileKeyPrefix, PrefsFile::kDefaultKeyPrefix);
    EXPECT_EQ(KestoSettings{}.prefsFileKeyPrefix, PrefsFile::kDefaultKeyPrefix);
    EXPECT_TRUE(PrefsFile::setKeyPrefix(loaded.settings->prefsFileKeyPrefix));
}

TEST_F(KestoSettingsTest, MissingFieldsKeepTheDefaultsOfANewAsset) {
    // An empty object still creates its record, filled with that record's defaults, while a record
    // left out altogether stays unset, as AppLovinSettings does below.
    auto r =
        parseKestoSettings(R"({"fromLevel": 4, "rateSettings": {}, "bonusRateSettings": {}, "analyticsSettings": {},
                                    "notificationsSettings": {}})",
                           "QorelSettings.json");
    ASSERT_TRUE(r.settings) << r.error;
    const KestoSettings& s = *r.settings;
    EXPECT_EQ(s.fromLevel, 4);
    EXPECT_EQ(s.bannerPosition, BannerPosition::bottom);
    EXPECT_EQ(s.timePreventInterstitialFromReward, 30);
    EXPECT_EQ(s.timePreventInterstitualFromInterstitial, 40);
    EXPECT_EQ(s.animationTime, 3);
    EXPECT_EQ(s.localizationLanguage, "base");
    EXPECT_EQ(s.rateSettings->intervalMinutes, 0);
    EXPECT_EQ(s.bonusRateSettings->intervalMinutes, 20);
    EXPECT_TRUE(s.bonusRateSettings->useStars);
    EXPECT_EQ(s.analyticsSettings->numberOfRewardedToTrack, (std::vector<int>{25, 50, 100}));
    // The trailing space belongs to the default value.
    EXPECT_EQ(s.analyticsSettings->appCurrencies, std::vector<std::string>{"Coins "});
    ASSERT_EQ(s.notificationsSettings->ReminderNotifications.size(), 3u);
    EXPECT_EQ(s.notificationsSettings->ReminderNotifications[2].Hours, 168);
    EXPECT_FALSE(s.AppLovinSettings.has_value());
}

TEST_F(KestoSettingsTest, UnknownFieldsAndWrongTypesAreErrorsNamingFileAndField) {
    struct Case {
        const char* json;
        // The path as it appears in the message, in quotes: nested fields are joined with dots and
        // list positions count from 0, so the second provider is [1].
        const char* field;
        const char* what;
    };
    // Values are not converted to fit: 1.5 is not rounded, "3" is not read as a number, 1 is not
    // taken as true, and 3000000000 is refused because it exceeds the int maximum of 2147483647.
    const std::vector<Case> cases = {
        {R"({"enableInterstitals": true})", "\"enableInterstitals\"", "unknown field"},
        {R"({"rateSettings": {"afterMinutes": 3}})", "\"rateSettings.afterMinutes\"", "unknown field"},
        {R"({"fromLevel": "3"})", "\"fromLevel\"", "expected an integer, got a string"},
        {R"({"fromLevel": 1.5})", "\"fromLevel\"", "expected an integer"},
        {R"({"fromLevel": 3000000000})", "\"fromLevel\"", "out of range"},
        {R"({"enableBanner": 1})", "\"enableBanner\"", "expected a boolean, got an integer"},
        {R"({"sceneToLoad": null})", "\"sceneToLoad\"", "expected a string, got null"},
        {R"({"bannerPosition": "middle"})", "\"bannerPosition\"", "\"middle\" is not one of top, bottom"},
        {R"({"bannerPosition": 1})", "\"bannerPosition\"", "expected the name of a member"},
        {R"({"advertisementProviders": ["AppLovin", "Unity"]})", "\"advertisementProviders[1]\"", "not one of"},
        {R"({"analyticsSettings": {"dayToTrackRetention": [3, "7"]}})", "\"analyticsSettings.dayToTrackRetention[1]\"",
         "expected an integer"},
        {R"({"AppLovinSettings": 5})", "\"AppLovinSettings\"", "expected an object"},
        {R"({"notificationsSettings": {"ReminderNotifications": [{"ID": "1", "Hours": "24"}]}})",
         "\"notificationsSettings.ReminderNotifications[0].Hours\"", "expected an integer"},
        {R"({"IronsourceSettings": "MissingAsset"})", "\"IronsourceSettings\"",
         "record asset \"MissingAsset\" not found"},
    };
    for (const auto& c : cases) {
        auto r = parseKestoSettings(c.json, "resources/QorelSettings.json");
        // One bad field yields no settings at all, not a partly filled object.
        EXPECT_FALSE(r.settings) << c.json;
        EXPECT_NE(r.error.find("resources/QorelSettings.json: field " + std::string(c.field)), std::string::npos)
            << c.json << " -> " << r.error;
        EXPECT_NE(r.error.find(c.what), std::string::npos) << c.json << " -> " << r.error;
    }
    auto bad = parseKestoSettings("{\"fromLevel\": ", "Q.json");
    EXPECT_FALSE(bad.settings);
    // rfind with position 0 matches only at the start, so the message has to begin with the file
    // name.
    EXPECT_EQ(bad.error.rfind("Q.json: not valid JSON", 0), 0u) << bad.error;
    // Valid JSON, but the top level has to be an object.
    EXPECT_FALSE(parseKestoSettings("[]", "Q.json").settings);
}

TEST_F(KestoSettingsTest, OlderAdNetworkKeysAreHandedOverOnce) {
    // Older keys sit at the top level, newer ones inside a record per network. On reading, a
    // non-empty older key replaces the record's value and is then emptied, so "older-android"
    // takes the place of "record-android".
    auto r = parseKestoSettings(R"({
        "Ironsource_AppKeyAndroid": "older-android", "Ironsource_AppKeyIOS": "",
        "IronsourceSettings": {"Ironsource_AppKeyAndroid": "record-android", "Ironsource_AppKeyIOS": "record-ios"},
        "AdMobBidding_RewardedKeyIOS": "older-rewarded-ios",
        "AdMobBiddingSettings": {"iosRewardedKey": "r", "AndroidBannerKey": "keep"},
        "VendorAds_GameIdIOS": "older-game"
    })",
                                "QorelSettings.json");
    ASSERT_TRUE(r.settings) << r.error;
    KestoSettings& s = *r.settings;
    EXPECT_EQ(s.IronsourceSettings->Ironsource_AppKeyAndroid, "older-android");
    EXPECT_EQ(s.IronsourceSettings->Ironsource_AppKeyIOS, "record-ios");  // empty older field: record kept
    EXPECT_EQ(s.Ironsource_AppKeyAndroid, "");
    EXPECT_EQ(s.AdMobBiddingSettings->iosRewardedKey, "older-rewarded-ios");
    EXPECT_EQ(s.AdMobBiddingSettings->AndroidBannerKey, "keep");
    EXPECT_EQ(s.AdMobBidding_RewardedKeyIOS, "");
    EXPECT_EQ(s.VendorAds_GameIdIOS, "older-game");  // no record to take it

    // A second hand-over finds the older fields empty and keeps the record's values.
    handOverKeys(*s.IronsourceSettings, s);
    EXPECT_EQ(s.IronsourceSettings->Ironsource_AppKeyAndroid, "older-android");

    // Without a loadable main asset the hand-over does nothing.
    IronsourceSettings lone{"a", "b"};
    // Called without a settings object, it has to find the main asset itself; the temporary folder
    // holds none, so it reports false and leaves the record alone.
    EXPECT_FALSE(handOverKeys(lone));
    EXPECT_EQ(lone.Ironsource_AppKeyAndroid, "a");
}

TEST_F(KestoSettingsTest, ARecordMayBeItsOwnAsset) {
    writeResource("QorelAppLovin", R"({"AppLovin_SDK_KEY": "k", "BannerWidthFixedPhone": 320})");
    // A string in place of the record names another resource, here resources/QorelAppLovin.json.
    writeResource("QorelSettings", R"({"AppLovinSettings": "QorelAppLovin"})");
    KestoSettings* s = loadSettingsResource();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->AppLovinSettings->AppLovin_SDK_KEY, "k");
    EXPECT_EQ(s->AppLovinSettings->BannerWidthFixedPhone, 320);
    // Not given in the record's file, so the default applies there too.
    EXPECT_TRUE(s->AppLovinSettings->UseSpecialBannerConfiguration);

    // Without this the next load would return the settings cached above and not see the broken
    // file.
    clearSettingsCache();
    writeResource("QorelAppLovin", R"({"AppLovin_SDK_KEY": 5})");
    bn::LogCapture log;
    // An error in a record's own file fails the main asset as well, and the log names the record's
    // file.
    EXPECT_EQ(loadSettingsResource(), nullptr);
    EXPECT_TRUE(log.contains("QorelAppLovin.json: field \"AppLovin_SDK_KEY\""));
}

TEST_F(KestoSettingsTest, TheConsentProvidersRecordIsReadInlineOrAsItsOwnAsset) {
    auto shipped = loadKestoSettingsFile(original_ / "resources" / "QorelSettings.json");
    ASSERT_TRUE(shipped.settings) << shipped.error;
    EXPECT_FALSE(shipped.settings->CMP_Settings.has_value()) << "the shipped asset names no Didomi account";

    const std::string key = "0f8fad5b-d9cb-469f-a165-70867728950e";
    writeResource("QorelDidomi", R"({"APIkey": ")" + key + R"(", "noticeId": "Ab12Cd34"})");
    // The same record in both forms, first as a resource name and then inline; either must give
    // the same values.
    for (const std::string& record :
         {std::string(R"("QorelDidomi")"), R"({"APIkey": ")" + key + R"(", "noticeId": "Ab12Cd34"})"}) {
        SCOPED_TRACE(record);
        clearSettingsCache();
        writeResource("QorelSettings", R"({"CMP_Provider": "Didomi", "CMP_Settings": )" + record + "}");
        KestoSettings* s = loadSettingsResource();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->CMP_Settings.has_value());
        EXPECT_EQ(s->CMP_Settings->APIkey, key);
        EXPECT_EQ(s->CMP_Settings->noticeId, "Ab12Cd34");
    }
    // Field names are case-sensitive: noticeID is not noticeId and counts as unknown.
    auto bad = parseKestoSettings(R"({"CMP_Settings": {"noticeID": "x"}})", "mem.json");
    EXPECT_FALSE(bad.settings);
    EXPECT_NE(bad.error.find("noticeID"), std::string::npos) << bad.error;
}

TEST_F(KestoSettingsTest, LoadByNameIsCachedAndLookupPrefersOwnThenBootSettings) {
    bn::LogCapture log;
    // Nothing has been written yet, so the load fails and the missing file is named in the log.
    EXPECT_EQ(loadSettingsResource(), nullptr);
    EXPECT_TRUE(log.contains("QorelSettings.json"));
    writeResource("QorelSettings", R"({"sceneToLoad": "Title"})");
    // Succeeds without clearing the cache, so the failed attempt above was not remembered.
    KestoSettings* loaded = loadSettingsResource();
    ASSERT_NE(loaded, nullptr);
    // The same pointer, not merely equal content, shows that the second call came from the cache.
    EXPECT_EQ(loadSettingsResource(), loaded);
    EXPECT_EQ(loaded->sceneToLoad, "Title");

    KestoSettings own, boot;
    EXPECT_EQ(resolveSettings(&own, &boot), &own);
    EXPECT_EQ(resolveSettings(nullptr, &boot), &boot);
    // With neither of the two given, the lookup falls back to the asset loaded by name.
    EXPECT_EQ(resolveSettings(nullptr, nullptr), loaded);
}

TEST_F(KestoSettingsTest, WrittenSettingsReadBackTheSame) {
    KestoSettings s;
    s.advertisementProviders = {AdvertisementProviders::AppLovin, AdvertisementProviders::Appodeal};
    s.CMP_Provider = CMPProvider::GoogleUMP;
    s.CMP_Settings = DidomiSettings{"key", "notice12"};
    s.playedTimeBeforeFirstBanner = 0.1f;
    // Like 0.1f above, a value without an exact short decimal form, so the writer has to print
    // enough digits to read it back unchanged.
    s.daysBeforeFirstInterstitial = 1.0 / 3.0;
    // The record is optional and has to be created before its fields are set.
    s.rateSettings.emplace();
    s.rateSettings->rateDialog = "prefabs/RateDialog.json";
    s.localizedFonts = {{"vi", "fonts/vi.ttf"}};
    const std::string text = settingsToJson(s);
    auto r = parseKestoSettings(text, "mem.json");
    ASSERT_TRUE(r.settings) << r.error;
    // Comparing the two texts checks the written fields in one go, including lists, enum names and
    // optional records.
    EXPECT_EQ(settingsToJson(*r.settings), text);
}

}  // namespace
