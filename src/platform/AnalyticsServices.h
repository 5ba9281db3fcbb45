// SPDX-License-Identifier: MIT

// Stand-ins for the analytics services. Each call of the Singular and Firebase stand-ins appends
// one JSON line to a file per service in the data folder (analytics_singular.jsonl,
// analytics_firebase.jsonl): time, service, call, event name, parameters and the consent flags in
// force, so a publisher can follow them with `tail -f`. Account keys and secrets are held in
// memory for the session and never written anywhere.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace platform {

// The per-service line files.
class AnalyticsLog {
public:
    static std::filesystem::path filePath(std::string_view service);
    // Appends {"time", "service", "call", ...fields, "consent"} as one line. Main thread.
    static void append(std::string_view service, std::string_view call, const nlohmann::json& fields,
                       const nlohmann::json& consent);
};

// The Singular SDK component (placed on a child object by the Singular controller).
class SingularSDK : public bn::Behaviour {
    BN_COMPONENT(SingularSDK, bn::Behaviour)
public:
    static constexpr std::string_view kService = "singular";

    bool InitializeOnAwake = true;

    // Account values: memory only, never logged, written or exposed as registry fields.
    void SetCredentials(std::string apiKey, std::string apiSecret);
    bool HasCredentials() const { return !apiKey_.empty() && !apiSecret_.empty(); }
    void SetLimitDataSharing(bool limit) { limitDataSharing_ = limit; }
    void TrackingOptIn() { trackingOptIn_ = true; }
    void SetCustomUserId(std::string id) { customUserId_ = std::move(id); }
    // Starts the session; false (and an error line in the log) without credentials.
    bool InitializeSingularSDK();
    bool Initialized() const { return initialized_; }

    // Calls before initialisation are dropped, as the service drops them.
    void Event(const std::string& name, const nlohmann::json& args);
    void InAppPurchase(const std::string& productId, const nlohmann::json& attributes, bool isRestored);
    void Revenue(const std::string& currency, double amount);
    // One paid ad impression: platform, currency, revenue, ad type, placement, unit, network, precision.
    void AdRevenue(const nlohmann::json& adData);

    void awake() override;

private:
    nlohmann::json consent() const;
    void write(std::string_view call, nlohmann::json fields) const;
    std::string apiKey_, apiSecret_, customUserId_;
    bool limitDataSharing_ = true, trackingOptIn_ = false, initialized_ = false;
};

// Firebase Analytics: process-wide, as the service is.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableUpdating
};
const char* dependencyStatusName(DependencyStatus s);
enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class ConsentGrant { Granted, Denied };

class FirebaseAnalytics {
public:
    static constexpr std::string_view kService = "firebase";
    static void SetAnalyticsCollectionEnabled(bool on);
    // Answers on the SDK thread after the profile's "analytics.firebaseLatencySeconds" (default
    // 0.2 s) with "analytics.firebaseDependencies" ("available", else unavailable).
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onSdkThread);
    static void SetConsent(const std::map<ConsentType, ConsentGrant>& consent);
    static void LogEvent(const std::string& name, const nlohmann::json& params);
    static bool collectionEnabled();
    static void reset();  // tests: a new process
};

}  // namespace platform
