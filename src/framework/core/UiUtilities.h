// SPDX-License-Identifier: MIT

// Persistent screen helpers of the framework: the input blocker, the toast queue, the safe-area
// fitter, music pausing around full-screen ads, the logo sound relay and the sleep switch.
#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/MessageManager.h"

namespace kesto {

// Looks for the boot controller's settings on the object or a parent (the managers' lookup).
KestoSettings* bootSettingsFor(const bn::GameObject& go);

class UIBlock : public bn::Behaviour {
    BN_COMPONENT(UIBlock, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> spinnerImage;
    bn::Ref<bn::GameObject> bgImage;
    float rotationSpeed = 250;
    KestoSettings* settings = nullptr;
    // Set by code rather than the scene, so not a registered field: a copy keeps it.
    void onCloned(const bn::Component& src) override { settings = static_cast<const UIBlock&>(src).settings; }

    UIBlock() = default;

    static UIBlock* Instance() { return instance_.get(); }
    void BlockUi();
    void UnblockUi();
    // Puts the touch-blocking layer behind the dialog's content.
    void blockUiPopup(bn::GameObject* popup);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    std::vector<bn::Ref<bn::Collider2D>> _enabledColliders;
    static bn::Ref<UIBlock> instance_;
};

class KestoToast : public bn::Behaviour {
    BN_COMPONENT(KestoToast, bn::Behaviour)
public:
    static constexpr float kHideSeconds = 1.f;
    bn::Ref<bn::GameObject> textContainer;
    bn::Ref<bn::GameObject> animator;
    bool isShowing = false;

    KestoToast() = default;

    static KestoToast* instance() { return instance_.get(); }
    void ShowMessage(const std::string& msg, float time);
    void TestMessage(const std::string& text) { ShowMessage(text, 3.f); }
    // Scheduled steps (by name).
    void HideToast();
    void CompleteHide();

    // Text of the toast on screen (empty when none) and the number still waiting.
    const std::string& currentText() const { return current_; }
    std::size_t queued() const { return queue_.size(); }

    void awake() override;
    void onDestroy() override;

private:
    void showOldest();
    void setChildrenActive(bool on);
    std::deque<std::pair<std::string, float>> queue_;
    std::string current_;
    static bn::Ref<KestoToast> instance_;
};

class SafeArea : public bn::Behaviour {
    BN_COMPONENT(SafeArea, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> Panel;
    bn::Rect LastSafeArea{};
    bool isBottomPanel = false;
    // Anchors computed by the last application (also written to the panel's rect transform).
    bn::Vec2 anchorMin{0, 0};
    bn::Vec2 anchorMax{1, 1};
    void awake() override;
    void ApplySafeArea(bn::Rect r);
};

class PauseMusic : public bn::Behaviour {
    BN_COMPONENT(PauseMusic, bn::Behaviour)
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void OnPauseMusic(const Message& m);
    void OnUnpauseMusic(const Message& m);

private:
    bn::Ref<bn::AudioSource> source_;
};

class AnimationEvent : public bn::Behaviour {
    BN_COMPONENT(AnimationEvent, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> logoSound;  // object with the audio source
    void PlayLogoSound();
};

class PreventDeviceFromSleep : public bn::Behaviour {
    BN_COMPONENT(PreventDeviceFromSleep, bn::Behaviour)
public:
    void awake() override;
};

}  // namespace kesto
