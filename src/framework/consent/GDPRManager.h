// SPDX-License-Identifier: MIT

// The older consent entry over the consent-dialog package (platform/ConsentDialogs.h): a
// terms-of-service dialog and per-purpose states for ads ("Publicidad") and analytics
// ("Analiticas"). Nothing in the boot calls it; menu buttons may. TransparencyManager stands for
// the tracking-authorisation request, which this platform does not have.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class GDPRManager : public bn::Behaviour {
    BN_COMPONENT(GDPRManager, bn::Behaviour)
public:
    static constexpr const char* ADS_CONSENT = "Publicidad";
    static constexpr const char* ANALYTICS_CONSENT = "Analiticas";
    // The publisher site the two links start with.
    static inline std::string publisherSite = "https://www.kestogames.com";

    std::function<void()> ShowGDPRConsentCallback;

    static GDPRManager* Instance() { return instance_.get(); }
    static std::string TermsOfServiceLink();
    static std::string PrivacyPolicyLink();
    static bool IsGDPRApplicable();
    static bool IsTermsOfServiceAccepted();
    static bool IsAdsConsent();
    static bool IsAnalyticsConsent();
    void TryShowGDPRConsent(std::function<void()> resultCallback);
    void ShowGDPRConsent(std::function<void()> resultCallback);
    void TermsOfServiceDialogClosed();
    void ShowGdprSeleccionar();

    void awake() override;
    void onDestroy() override;

private:
    static bn::Ref<GDPRManager> instance_;
};

class TransparencyManager : public bn::Behaviour {
    BN_COMPONENT(TransparencyManager, bn::Behaviour)
public:
    static constexpr const char* ATT_authorized = "authorized";
    static constexpr const char* ATT_not_authorized = "not-authorized";
    std::function<void(const std::string&)> currentTransparencyManagerCallback;
    static TransparencyManager* Instance() { return instance_.get(); }
    void awake() override;
    void onDestroy() override;

private:
    static bn::Ref<TransparencyManager> instance_;
};
