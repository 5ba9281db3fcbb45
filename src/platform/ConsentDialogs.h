// SPDX-License-Identifier: MIT

// Stand-in for the older consent-dialog package: whether GDPR applies (the device profile's
// "consent.required"), per-purpose consent states kept in the shared application preferences,
// a terms-of-service dialog and a detailed consent dialog built from sections. The dialogs answer
// as the profile says ("consent.termsAnswer": "accept" | "decline", default accept), on the SDK
// thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ConsentState { Unknown = 0, No = 1, Yes = 2 };

struct ConsentToggleSection {
    std::string identifier, title, description;
    bool initialValue = false;
};
struct ConsentButtonSection {
    std::function<void()> onPress;
    std::string title, description, buttonLabel;
};

class ConsentDialogs {
public:
    static bool IsGDPRApplicable();
    static ConsentState GetConsentState(const std::string& identifier);
    static void SetConsentState(const std::string& identifier, ConsentState state);
    static ConsentState GetTermsOfServiceState();
    // onClosed runs on the SDK thread.
    static void ShowTermsOfServiceDialog(const std::string& termsLink, const std::string& privacyLink,
                                         std::function<void()> onClosed);
    // Stores each toggle's value (the stand-in user keeps the initial values) and closes.
    static void ShowDetailedDialog(const std::vector<ConsentToggleSection>& toggles,
                                   const std::vector<ConsentButtonSection>& buttons,
                                   const std::vector<std::string>& privacyLinks, std::function<void()> onClosed);
};

}  // namespace platform
