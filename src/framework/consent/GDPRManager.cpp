// SPDX-License-Identifier: MIT

#include "framework/consent/GDPRManager.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/core/Dispatcher.h"
#include "platform/ConsentDialogs.h"

using platform::ConsentDialogs;
using platform::ConsentState;

// Asks for the player's terms and privacy consent through ConsentDialogs, which holds the answers;
// the manager keeps only the callback waiting for the result. TryShowGDPRConsent decides whether
// to ask, ShowGDPRConsent opens the dialog, and TermsOfServiceDialogClosed turns the answer into
// the ads and analytics consents before calling back. Dialog answers return to the main thread
// through the Dispatcher. TransparencyManager only keeps a single instance of itself.
bn::Ref<GDPRManager> GDPRManager::instance_;
bn::Ref<TransparencyManager> TransparencyManager::instance_;

namespace {
// Percent-encodes the app name for a query value. A space (0x20) has high half 2 and low half 0,
// so "My Game" becomes "My%20Game". The loop variable is unsigned because a negative char would
// break both isalnum and the index into hex.
std::string urlEscape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
// A package answer (SDK thread) continues on the main thread while the manager lives.
std::function<void()> onMain(GDPRManager* m, void (GDPRManager::*step)()) {
    // If the manager is destroyed while a dialog is open, the step is skipped, and with it the
    // caller's result callback.
    bn::Ref<GDPRManager> self(m);
    return [self, step] {
        kesto::Dispatcher::InvokeAsync([self, step] {
            if (GDPRManager* g = self.get()) (g->*step)();
        });
    };
}
}  // namespace

void GDPRManager::awake() {
    // The first instance stays; a later one takes its whole game object down with it.
    if (GDPRManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}
void GDPRManager::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

std::string GDPRManager::TermsOfServiceLink() {
    return publisherSite + "/GDPR/terms_conditions.php?appName=" + urlEscape(bn::Application::productName());
}
std::string GDPRManager::PrivacyPolicyLink() {
    return publisherSite + "/GDPR/private_policy.php?appName=" + urlEscape(bn::Application::productName());
}
bool GDPRManager::IsGDPRApplicable() { return ConsentDialogs::IsGDPRApplicable(); }
// Only an explicit Yes counts; an Unknown state reads as not accepted, as in the two consent
// checks below.
bool GDPRManager::IsTermsOfServiceAccepted() { return ConsentDialogs::GetTermsOfServiceState() == ConsentState::Yes; }
bool GDPRManager::IsAdsConsent() { return ConsentDialogs::GetConsentState(ADS_CONSENT) == ConsentState::Yes; }
bool GDPRManager::IsAnalyticsConsent() {
    return ConsentDialogs::GetConsentState(ANALYTICS_CONSENT) == ConsentState::Yes;
}

void GDPRManager::TryShowGDPRConsent(std::function<void()> resultCallback) {
    const ConsentState analytics = ConsentDialogs::GetConsentState(ANALYTICS_CONSENT);
    const ConsentState ads = ConsentDialogs::GetConsentState(ADS_CONSENT);
    // The dialog is skipped where GDPR does not apply or both consents are already decided, even
    // if decided as No. Ads Yes with analytics Unknown still asks, and the new answer then
    // replaces both. When skipped, the callback runs before this method returns.
    if (!IsGDPRApplicable() || (analytics != ConsentState::Unknown && ads != ConsentState::Unknown)) {
        ShowGDPRConsentCallback = std::move(resultCallback);
        if (ShowGDPRConsentCallback) ShowGDPRConsentCallback();
        return;
    }
    ShowGDPRConsent(std::move(resultCallback));
}

void GDPRManager::ShowGDPRConsent(std::function<void()> resultCallback) {
    // There is one slot: a second call before the dialog closes replaces the first callback, which
    // then never runs. It is filled before the dialog opens because the closing step reads it.
    ShowGDPRConsentCallback = std::move(resultCallback);
    ConsentDialogs::ShowTermsOfServiceDialog(TermsOfServiceLink(), PrivacyPolicyLink(),
                                             onMain(this, &GDPRManager::TermsOfServiceDialogClosed));
}

void GDPRManager::TermsOfServiceDialogClosed() {
    // One answer decides both consents. Outside GDPR it is Yes whatever the terms state; inside,
    // anything but accepted terms gives No.
    const ConsentState s = (!IsGDPRApplicable() || IsTermsOfServiceAccepted()) ? ConsentState::Yes : ConsentState::No;
    ConsentDialogs::SetConsentState(ADS_CONSENT, s);
    ConsentDialogs::SetConsentState(ANALYTICS_CONSENT, s);
    // Called after both states are stored, so the callback can read IsAdsConsent and
    // IsAnalyticsConsent and get the new values.
    if (ShowGDPRConsentCallback) ShowGDPRConsentCallback();
}

void GDPRManager::ShowGdprSeleccionar() {
    // Outside GDPR nothing opens and nothing is reported to the caller.
    if (!IsGDPRApplicable()) return;
    // Only the ads consent gets a switch; analytics is offered as a button whose action here is a
    // log line.
    std::vector<platform::ConsentToggleSection> toggles{{ADS_CONSENT, "Ads Personalization",
                                                         "When enabled, you'll see ads that are more relevant to you. "
                                                         "Otherwise, you will still receive ads, but they will no "
                                                         "longer be tailored toward you.",
                                                         true}};
    std::vector<platform::ConsentButtonSection> buttons{{[] { bn::Log::info("GDPR: analytics dashboard requested"); },
                                                         "Game analytics",
                                                         "The collected data allows us to optimize the gameplay and "
                                                         "update the game with new enjoyable content. You can see your "
                                                         "collected data or change your settings from the dashboard.",
                                                         "Open Analytics Dashboard"}};
    std::vector<std::string> links{"https://www.applovin.com/privacy/", "https://www.libsdl.org/",
                                   publisherSite + "/privacy"};
    bn::Ref<GDPRManager> self(this);
    // This code stores nothing when the dialog closes; it only logs the ads consent as
    // ConsentDialogs then reports it.
    ConsentDialogs::ShowDetailedDialog(toggles, buttons, links, [self] {
        kesto::Dispatcher::InvokeAsync([self] {
            if (self.get()) bn::Log::info("GDPR: ads consent {}", IsAdsConsent() ? "Yes" : "No");
        });
    });
}

void TransparencyManager::awake() {
    if (TransparencyManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}
void TransparencyManager::onDestroy() {
    // A rejected duplicate must not clear the surviving instance.
    if (instance_.get() == this) instance_.reset();
}

BN_REGISTER(GDPRManager) {
    c.method("TermsOfServiceDialogClosed", &GDPRManager::TermsOfServiceDialogClosed);
    c.method("ShowGdprSeleccionar", &GDPRManager::ShowGdprSeleccionar);
}
BN_REGISTER(TransparencyManager) {}
