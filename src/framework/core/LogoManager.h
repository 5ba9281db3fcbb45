// SPDX-License-Identifier: MIT

// The boot scene controllers: show the publisher's logo, create the framework's managers, wait for
// the update check and load the game's first scene. The boot scene carries one of the two.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "framework/core/KestoSettings.h"

namespace kesto {

class LogoManager : public bn::Behaviour {
    BN_COMPONENT(LogoManager, bn::Behaviour)
public:
    bn::Ref<bn::GameObject> backgroundImage;
    bn::Ref<bn::GameObject> logoImage;
    bn::Ref<bn::GameObject> logoAnimator;
    bn::Ref<bn::GameObject> audioSource;
    bn::AssetRef<bn::Prefab> KestoPrefab;
    bool _yaLanzado = false;

    static KestoSettings* settings();
    static std::string sceneToLoad();
    static int animationTime();
    static bool encryptedPlayerPrefs();

    // Waits for the update check, then loads the first scene once.
    void LoadScene();

    void start() override;

    // The managers object created by the boot (tests, diagnostics).
    bn::GameObject* managers() const { return managers_.get(); }

private:
    bn::Routine boot();
    bn::Routine loadSceneAfterUpdateCheck();
    bn::Ref<bn::GameObject> managers_;
};

class LogoSceneManager : public bn::Behaviour {
    BN_COMPONENT(LogoSceneManager, bn::Behaviour)
public:
    bn::AssetRef<bn::Prefab> ManagersPrefab;
    // Resource name of a settings asset to use instead of "QorelSettings" (empty: none).
    std::string settings_Qorel;
    bn::Ref<bn::GameObject> backgroundImage;
    bn::Ref<bn::GameObject> logoImage;
    bn::Ref<bn::GameObject> audioSource;
    bool isAnimationOver = false;
    bool yaLanzado = false;

    LogoSceneManager() = default;

    // Resolved once and cached; without an asset the app quits with exit code -1.
    KestoSettings* settings();

    void LoadSplash();
    void LoadGDPR();
    void LoadTransparency();
    void OnAuthorizationRequestDone(int status);
    void TermsOfServiceDialogClosed();
    void LoadScene();

    void awake() override;
    void start() override;

private:
    KestoSettings* _settings = nullptr;
};

// Starts loading the settings' localization file into the live LocalizationManager, if any.
void startLocalization(KestoSettings& s);

// Instantiates a splash panel under `parent` and hooks its first active button to `onClick`.
// Returns false when the panel has no button (the caller then moves on after a wait).
bool showSplash(const std::string& panelPath, bn::GameObject* parent, std::function<void()> onClick);

}  // namespace kesto
