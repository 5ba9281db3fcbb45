// SPDX-License-Identifier: MIT

// Stand-in for the consent-management SDK (consent information, consent form, privacy-options
// form) and for the platform's shared application preferences where it writes the IAB TCF v2
// strings. The device profile's "consent" record says how the simulated user and region behave:
//   "required"              the user is in a consent region (default false)
//   "updateLatencySeconds"  how long the consent-information update takes (default 0.3)
//   "updateFails"           the update answers with an error (default false)
//   "formFails"             loading the form answers with an error (default false)
//   "answer"                what the user answers in a headless run: "accept" | "reject" (default accept)
//   "interactive"           show the dialogs even in a headless run (tests press their buttons)
// In a window both forms are real dialogs (content/prefabs/ConsentForm.json) with their buttons.
// Every answer arrives on the SDK thread (platform::SdkThread), as the real SDK's do.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

struct FormError {
    int errorCode = 0;
    std::string message;
};
using FormCallback = std::function<void(std::optional<FormError>)>;

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    bool debugGeography = false;
};

class ConsentInformation {
public:
    static void Update(const ConsentRequestParameters& params, FormCallback onSdkThread);
    static ConsentStatus GetConsentStatus();
    static PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus();
    static void reset();  // tests: a fresh install
};

class ConsentForm {
public:
    // Shows the consent form when consent is required and not yet obtained; else answers at once.
    static void LoadAndShowConsentFormIfRequired(FormCallback onSdkThread);
    // Shows the privacy-options form (where options are required); else answers with an error.
    static void ShowPrivacyOptionsForm(FormCallback onSdkThread);
    // The form on screen, if any (windowed runs): its buttons are "Accept" and "Reject".
    static bool formOnScreen();
    // Presses a button of the form on screen (tests and automation); false when there is none.
    static bool press(std::string_view button);
};

// The shared application preferences (a JSON object of strings in <data>/shared_prefs.json).
class SharedPreferences {
public:
    static std::filesystem::path filePath();
    static std::optional<std::string> GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static void Remove(std::string_view key);
};

}  // namespace platform
