// SPDX-License-Identifier: MIT

#include "platform/AnalyticsServices.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include "engine/core/Clock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "platform/DeviceProfile.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {
constexpr double kDefaultFirebaseLatencySeconds = 0.2;

// Formats the engine clock's time in UTC with milliseconds, so the lines do not depend on the
// device's time zone. The remainder by 1000 keeps just the part below one second: 1234567 ms gives
// 567.
std::string utcNow() {
    using namespace std::chrono;
    const auto now = bn::Clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// These strings become the keys of the logged consent object, so renaming one changes the line
// format.
const char* consentTypeName(ConsentType t) {
    switch (t) {
    case ConsentType::AnalyticsStorage: return "analytics_storage";
    case ConsentType::AdStorage: return "ad_storage";
    case ConsentType::AdUserData: return "ad_user_data";
    case ConsentType::AdPersonalization: return "ad_personalization";
    }
    return "?";
}

struct FirebaseState {
    bool collection = false;
    nlohmann::json consent = nlohmann::json::object();
};
// One state for the whole process, shared by the static FirebaseAnalytics methods. Collection
// starts off and no consent type is recorded until SetConsent names it.
FirebaseState& firebase() {
    static FirebaseState s;
    return s;
}
}  // namespace

// ---------------- AnalyticsLog ----------------

std::filesystem::path AnalyticsLog::filePath(std::string_view service) {
    return bn::Paths::dataDir() / ("analytics_" + std::string(service) + ".jsonl");
}

void AnalyticsLog::append(std::string_view service, std::string_view call, const nlohmann::json& fields,
                          const nlohmann::json& consent) {
    nlohmann::json line = {{"time", utcNow()}, {"service", service}, {"call", call}};
    // Fields are merged at the top level after the fixed entries, so a field called "time",
    // "service" or "call" would replace that entry. Consent is assigned last and wins over a field
    // of the same name.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    line["consent"] = consent;
    const auto file = filePath(service);
    // Opened in append mode and closed again on each call, so earlier lines stay and a finished
    // line reaches the file without waiting for the session to end.
    std::ofstream out(file, std::ios::app);
    // The replace handler turns invalid UTF-8 into the replacement character; the default handler
    // would throw on it. An indent of -1 keeps the object on one line, which the
    // one-object-per-line format needs.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // A failed open leaves the stream in its failed state through the write, so this one test
    // reports it. The caller gets no error, just the warning in the log.
    if (!out) bn::Log::warn("analytics stand-in: cannot append to {}", file.string());
}

// ---------------- Singular ----------------

void SingularSDK::SetCredentials(std::string apiKey, std::string apiSecret) {
    apiKey_ = std::move(apiKey);
    apiSecret_ = std::move(apiSecret);
}

void SingularSDK::awake() {
    // With InitializeOnAwake set, credentials must be in place before awake runs; otherwise the
    // session stays closed until InitializeSingularSDK is called again.
    if (InitializeOnAwake) InitializeSingularSDK();
}

bool SingularSDK::InitializeSingularSDK() {
    // A repeated call succeeds without writing a second "init" line.
    if (initialized_) return true;
    if (!HasCredentials()) {
        bn::Log::error("Singular stand-in: no account key or secret configured; the session does not start");
        return false;
    }
    initialized_ = true;
    // The user id is recorded as it stands now; SetCustomUserId after this point changes the
    // member but writes no line.
    write("init", {{"customUserId", customUserId_}});
    return true;
}

nlohmann::json SingularSDK::consent() const {
    return {{"limitDataSharing", limitDataSharing_}, {"trackingOptIn", trackingOptIn_}};
}

// Consent is read at the moment of writing, so a change of the sharing or opt-in flag shows from
// the next line on. There is no session check here; the public calls make it first.
void SingularSDK::write(std::string_view call, nlohmann::json fields) const {
    AnalyticsLog::append(kService, call, fields, consent());
}

void SingularSDK::Event(const std::string& name, const nlohmann::json& args) {
    if (!initialized_) return;
    write("event", {{"event", name}, {"params", args}});
}

void SingularSDK::InAppPurchase(const std::string& productId, const nlohmann::json& attributes, bool isRestored) {
    if (!initialized_) return;
    write("inAppPurchase",
          {{"event", "__iap__"},
           {"params", {{"product", productId}, {"attributes", attributes}, {"restored", isRestored}}}});
}

void SingularSDK::Revenue(const std::string& currency, double amount) {
    if (!initialized_) return;
    write("revenue", {{"event", "__REVENUE__"}, {"params", {{"currency", currency}, {"amount", amount}}}});
}

void SingularSDK::AdRevenue(const nlohmann::json& adData) {
    if (!initialized_) return;
    write("adRevenue", {{"event", "__ADMON_USER_LEVEL_REVENUE__"}, {"params", adData}});
}

BN_REGISTER(SingularSDK) { c.field("InitializeOnAwake", &SingularSDK::InitializeOnAwake); }

// ---------------- Firebase ----------------

const char* dependencyStatusName(DependencyStatus s) {
    switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    }
    // Reached by a value outside the listed enumerators, for example one cast from an integer.
    return "UnavailableOther";
}

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool on) {
    firebase().collection = on;
    // Written whatever the new value is, so switching collection off also leaves a line, unlike
    // LogEvent, which is silent while it is off.
    AnalyticsLog::append(kService, "setAnalyticsCollectionEnabled", {{"enabled", on}}, firebase().consent);
}

void FirebaseAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onSdkThread) {
    const auto& p = DeviceProfile::current();
    const double latency = p.get<double>("analytics.firebaseLatencySeconds", kDefaultFirebaseLatencySeconds);
    const bool available = p.get<std::string>("analytics.firebaseDependencies", "available") == "available";
    // The profile is read on the calling thread and the posted task carries just the resulting
    // status. Any configured text other than "available" counts as UnavailableMissing.
    const DependencyStatus status = available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    SdkThread::post(
        [cb = std::move(onSdkThread), status] {
            // Calling an empty std::function would throw, so a caller may pass none.
            if (cb) cb(status);
        },
        latency);
}

void FirebaseAnalytics::SetConsent(const std::map<ConsentType, ConsentGrant>& consent) {
    // Merges into the earlier answers: a type absent from the map keeps its last value. Granting
    // AdStorage and later denying AnalyticsStorage alone leaves both entries, one "granted" and
    // one "denied".
    for (const auto& [type, status] : consent)
        firebase().consent[consentTypeName(type)] = status == ConsentGrant::Granted ? "granted" : "denied";
    AnalyticsLog::append(kService, "setConsent", nlohmann::json::object(), firebase().consent);
}

void FirebaseAnalytics::LogEvent(const std::string& name, const nlohmann::json& params) {
    // Events sent before collection is enabled are dropped, not queued for later.
    if (!firebase().collection) return;
    AnalyticsLog::append(kService, "logEvent", {{"event", name}, {"params", params}}, firebase().consent);
}

bool FirebaseAnalytics::collectionEnabled() { return firebase().collection; }
// Clears the collection flag and the consent answers; lines already in the file stay.
void FirebaseAnalytics::reset() { firebase() = FirebaseState{}; }

}  // namespace platform
