// SPDX-License-Identifier: MIT

// The consent front: one consent-management provider chosen in the settings (Google's UMP through
// GoogleCMPManager, or the Didomi placeholder), four answers for the other components, the form
// before an ad while consent is still to be collected, and the readiness and consent-change
// messages the ad adapters and analytics controllers observe.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageIds.h"
#include "framework/core/MessageManager.h"

namespace kesto::CMP {

// True when the consent form was shown and dismissed without error.
using CMPCallback = std::function<void(bool _shown)>;

class IConsentManager {
public:
    virtual ~IConsentManager() = default;
    virtual bool IsCMPReady() = 0;
    virtual bool ShouldConsentBeCollected() = 0;
    virtual bool IsConsentRequired() = 0;
    virtual void SetUserDisagreeToAll() = 0;
    virtual void UserShowConsentPopup(CMPCallback callback) = 0;
    virtual void ShowConsentPopup(CMPCallback callback) = 0;
    virtual void OnCmpReady(const MessageData& data) = 0;
    virtual void OnConsentChanged(const MessageData& data) = 0;
};

class CMPManager : public bn::Behaviour {
    BN_COMPONENT(CMPManager, bn::Behaviour)
public:
    static constexpr std::string_view ReadyMessageID = MessageIds::CMPManagerReady;
    static constexpr std::string_view ConsentChangedMessageID = MessageIds::CMPManagerConsentChanged;
    static constexpr std::string_view UserShowConsentBannerMessageID = MessageIds::CMPManagerUserShowConsentBanner;
    static constexpr std::string_view InitCompletedMessageID = MessageIds::CMPManagerInitCompleted;
    static constexpr std::string_view InitFailedMessageID = MessageIds::CMPManagerInitFailed;

    IConsentManager* provider = nullptr;
    KestoSettings* settings = nullptr;  // resolved at start when unset

    static CMPManager* Instance() { return instance_.get(); }
    void Init();
    // True when the consent form is being shown (the caller's ad waits); else the callback has
    // already been called with false.
    bool TryShowConsentBanner(CMPCallback callback);
    bool IsCMPReady();
    bool ShouldConsentBeCollected();
    bool IsConsentRequired();
    // Read from the TCF strings whichever provider is chosen.
    static bool IsConsentEnabledForVendor(int vendorID);
    void OnCmpReady(const MessageData& data);
    void OnConsentChanged(const MessageData& data);

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void OnUserShowConsentBanner(const Message&);
    bool observing_ = false;
    static bn::Ref<CMPManager> instance_;
};

// The Google UMP provider over the consent SDK stand-in (platform/ConsentSdk.h).
class GoogleCMPManager : public bn::Behaviour, public IConsentManager {
    BN_COMPONENT(GoogleCMPManager, bn::Behaviour)
public:
    static constexpr std::string_view IABTCF_PurposeConsents = "IABTCF_PurposeConsents";
    static constexpr std::string_view IABTCF_PurposeLegitimateInterests = "IABTCF_PurposeLegitimateInterests";
    static constexpr std::string_view IABTCF_VendorConsents = "IABTCF_VendorConsents";
    static constexpr std::string_view IABTCF_VendorLegitimateInterests = "IABTCF_VendorLegitimateInterests";
    static constexpr std::string_view IABTCF_PublisherConsent = "IABTCF_PublisherConsent";
    static constexpr std::string_view IABTCF_PublisherLegitimateInterests = "IABTCF_PublisherLegitimateInterests";
    static constexpr int IABTCF_GOOGLE_VENDOR_ID = 755;
    static constexpr float kToastSeconds = 3.f;
    static constexpr const char* kErrorToast = "Error, try again later.";

    bool isReady = false;

    bool IsCMPReady() override { return isReady; }
    bool ShouldConsentBeCollected() override;
    bool IsConsentRequired() override;
    void SetUserDisagreeToAll() override;
    void UserShowConsentPopup(CMPCallback callback) override;
    void ShowConsentPopup(CMPCallback callback) override;
    void OnCmpReady(const MessageData& data) override;
    void OnConsentChanged(const MessageData& data) override;

    // TCF reads (positions count from 1).
    static bool HasConsent(std::string_view purposeString, std::string_view vendorString, int purposeId,
                           std::optional<int> vendorId = std::nullopt);
    static bool HasPurposeConsent(int purposeId, std::optional<int> vendorId = std::nullopt);
    static bool HasLegitimateInterest(int purposeId, std::optional<int> vendorId = std::nullopt);
    static bool HasPublisherConsent(int purposeId);
    static bool HasPublisherLegitimateInterest(int purposeId);
    static bool IsBitSet(int nonZeroBasedBitIndex, const std::optional<std::string>& bitString);
    static bool IsconsentEnabledForVendor(int vendorId);

    void awake() override;

private:
    static void errorToast();
};

// Placeholder over the Didomi SDK: never ready, so the front shows nothing with it.
class DidomiManager : public bn::Behaviour, public IConsentManager {
    BN_COMPONENT(DidomiManager, bn::Behaviour)
public:
    static constexpr float kNoticeDelay = 0.5f;
    int OriginalOrientation = 0;
    bool CambiadaOrientacionScreen = false;

    static DidomiManager* Instance() { return instance_.get(); }
    bool IsCMPReady() override { return false; }
    bool ShouldConsentBeCollected() override { return false; }
    bool IsConsentRequired() override { return false; }
    void SetUserDisagreeToAll() override {}
    void UserShowConsentPopup(CMPCallback callback) override;
    void ShowConsentPopup(CMPCallback callback) override;
    void OnCmpReady(const MessageData& data) override;
    void OnConsentChanged(const MessageData& data) override;
    void RevisarOrientacion();
    void DidomiSetupUI() {}
    void DidomiShowNotice() {}

    void awake() override;
    void onDestroy() override;

private:
    static bn::Ref<DidomiManager> instance_;
};

}  // namespace kesto::CMP

namespace kesto {

// The menu's privacy-options button: shown only where a privacy-options entry is required. It sits
// on a holder object and shows or hides `button` (default: its first child), because an inactive
// object runs no routine; a press of that button posts "CMPManager.UserShowConsentBanner".
class ConsentBannerButton : public bn::Behaviour {
    BN_COMPONENT(ConsentBannerButton, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> button;
    bn::GameObject* buttonObject() const;
    void ShowConsentBanner();
    bn::Routine EnableButtonTask();
    void awake() override;
    void onEnable() override;

private:
    bool created_ = false;
};

}  // namespace kesto
