// SPDX-License-Identifier: MIT

#include "platform/ConsentDialogs.h"

#include "platform/ConsentSdk.h"
#include "platform/DeviceProfile.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {
constexpr const char* kStatePrefix = "ConsentDialog.";
constexpr const char* kTermsKey = "ConsentDialog.TermsOfService";

// An absent preference compares unequal to both digits and reads as Unknown, as does any other
// text. The digits must match the numeric values of ConsentState, because text() writes those.
ConsentState parse(const std::optional<std::string>& s) {
    if (s == "2") return ConsentState::Yes;
    if (s == "1") return ConsentState::No;
    return ConsentState::Unknown;
}
std::string text(ConsentState s) { return std::to_string(static_cast<int>(s)); }
}  // namespace

bool ConsentDialogs::IsGDPRApplicable() { return DeviceProfile::current().get<bool>("consent.required", false); }

// The id is appended to the prefix, so an id of "TermsOfService" would share its key with the
// terms answer.
ConsentState ConsentDialogs::GetConsentState(const std::string& id) {
    return parse(SharedPreferences::GetString(kStatePrefix + id));
}
void ConsentDialogs::SetConsentState(const std::string& id, ConsentState s) {
    SharedPreferences::SetString(kStatePrefix + id, text(s));
}
ConsentState ConsentDialogs::GetTermsOfServiceState() { return parse(SharedPreferences::GetString(kTermsKey)); }

void ConsentDialogs::ShowTermsOfServiceDialog(const std::string&, const std::string&, std::function<void()> onClosed) {
    const bool accept = DeviceProfile::current().get<std::string>("consent.termsAnswer", "accept") == "accept";
    // The answer comes from the device profile and is stored before the callback is posted, so
    // onClosed can already read it.
    SharedPreferences::SetString(kTermsKey, text(accept ? ConsentState::Yes : ConsentState::No));
    SdkThread::post([cb = std::move(onClosed)] {
        if (cb) cb();
    });
}

void ConsentDialogs::ShowDetailedDialog(const std::vector<ConsentToggleSection>& toggles,
                                        const std::vector<ConsentButtonSection>&, const std::vector<std::string>&,
                                        std::function<void()> onClosed) {
    // Each toggle's initial value is stored as its answer, Yes or No, never Unknown. With no
    // toggles nothing is stored, yet onClosed is still posted.
    for (const auto& t : toggles) SetConsentState(t.identifier, t.initialValue ? ConsentState::Yes : ConsentState::No);
    SdkThread::post([cb = std::move(onClosed)] {
        if (cb) cb();
    });
}

}  // namespace platform
