// SPDX-License-Identifier: MIT

#include "framework/core/LogoManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/core/KestoManager.h"
#include "framework/core/LocalizationManager.h"
#include "framework/core/MessageIds.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PrefsFile.h"
#include "framework/core/UiBridge.h"
#include "framework/core/UpdateMananger.h"

namespace kesto {
namespace {

// Runs the boot sequence in two alternative forms: LogoManager as a coroutine, LogoSceneManager as
// a chain of delayed calls and callbacks. Both apply the logo images and sound from the settings,
// set up the preference file, create the managers, start localization and finally load the first
// game scene. Preferences must be configured before localization starts, because the stored
// language is read from them, and the managers must exist by then too. An optional splash panel
// holds the sequence until its button is clicked. A flag in each class keeps the scene from being
// loaded twice.
bn::GameObject* firstActiveButton(bn::GameObject& root) {
    if (!root.activeInHierarchy()) return nullptr;
    // Tested before the children, so a clickable parent wins over clickable objects inside it.
    if (ui::isClickable(root)) return &root;
    for (auto* ch : root.children())
        if (auto* b = firstActiveButton(*ch)) return b;
    return nullptr;
}

void applyBootScreen(const KestoSettings& s, bn::GameObject* background, bn::GameObject* logo, bn::GameObject* audio) {
    if (background) ui::setImageSprite(*background, s.logoBackgroundSprite, false);
    if (logo) ui::setImageSprite(*logo, s.logoCorporationSprite, true);
    if (audio) ui::setAudioClip(*audio, s.logoSoundClip);
}

void configurePrefsFile(const KestoSettings& s) {
    PrefsFile::setKeyPrefix(s.prefsFileKeyPrefix);
    PrefsFile::EnableEncryption(s.encryptedPlayerPrefs);
}

}  // namespace

void startLocalization(KestoSettings& s) {
    LocalizationManager* l = LocalizationManager::instance();
    if (!l || s.localizationFile.empty()) return;
    // A settings reference that is already set is kept.
    if (!l->settings) l->settings = &s;
    const std::string language = LocalizationManager::StartLanguage(s.localizationLanguage);
    l->LoadLocalizedText(s.localizationFile, language);
    // A stored choice the file no longer holds: the settings' language instead.
    const auto known = LocalizationManager::Languages();
    // With "French" stored, a file holding English and Spanish, and "English" in the settings, the
    // table is loaded twice and ends up in English. If the first load failed, IsReady() is false
    // and no second attempt is made.
    if (l->IsReady() && language != s.localizationLanguage &&
        std::find(known.begin(), known.end(), language) == known.end())
        l->LoadLocalizedText(s.localizationFile, s.localizationLanguage);
}

// False has two causes: the prefab did not load and nothing was created, or the panel has no
// active clickable object and stays on screen without a listener.
bool showSplash(const std::string& panelPath, bn::GameObject* parent, std::function<void()> onClick) {
    std::string err;
    const bn::Prefab* pf = bn::Assets::load<bn::Prefab>(panelPath, err);
    if (!pf || !pf->root) {
        bn::Log::error("Kesto: splash panel {} not loaded: {}", panelPath, err);
        return false;
    }
    bn::GameObject* panel = bn::Engine::get().instantiate(*pf->root, parent);
    bn::GameObject* button = firstActiveButton(*panel);
    if (!button) return false;
    ui::addClickListener(*button, std::move(onClick));
    return true;
}

// ---------------- LogoManager ----------------

KestoSettings* LogoManager::settings() { return KestoManager::settings(); }
std::string LogoManager::sceneToLoad() {
    auto* s = settings();
    return s ? s->sceneToLoad : std::string{};
}
int LogoManager::animationTime() {
    auto* s = settings();
    return s ? s->animationTime : 0;
}
// Without settings, encryption is reported as on.
bool LogoManager::encryptedPlayerPrefs() {
    auto* s = settings();
    return s ? s->encryptedPlayerPrefs : true;
}

void LogoManager::start() { startRoutine(boot()); }

bn::Routine LogoManager::boot() {
    KestoSettings* s = settings();
    if (!s) {
        bn::Log::error("Qorel Settings not found!");
        co_return;
    }
    // The result is in seconds: an animationTime of 3 gives 3000 / 1000.f = 3.f.
    const float wait = static_cast<float>(s->animationTime * 1000) / 1000.f;
    applyBootScreen(*s, backgroundImage.get(), logoImage.get(), audioSource.get());
    configurePrefsFile(*s);

    // The prefab comes first because startLocalization does nothing unless a LocalizationManager
    // is already live. If the prefab is not set, the error is logged and localization is still
    // tried.
    auto createManagers = [this, s] {
        if (const bn::Prefab* pf = KestoPrefab.get(); pf && pf->root)
            managers_ = bn::Engine::get().instantiate(*pf->root, nullptr);
        else bn::Log::error("Kesto: KestoPrefab is not set on {}", gameObject()->name());
        startLocalization(*s);
    };
    // Both branches wait equally long. With the animation the managers are created after the wait;
    // without it they are created first and the animator is switched off.
    if (s->useLogoAnimation) {
        co_await bn::waitRealtime(wait);
        createManagers();
    } else {
        createManagers();
        if (bn::GameObject* a = logoAnimator.get()) ui::disableAnimator(*a);
        co_await bn::waitRealtime(wait);
    }

    // Written before setLogEnabled applies the setting reported here.
    if (bn::Log::verbose())
        bn::Log::write(bn::LogLevel::Debug, std::string("DEBUG ACTIVADO = ") + (s->activateLog ? "True" : "False"));
    bn::Application::setLogEnabled(s->activateLog);

    if (!s->splashPanel.empty()) {
        bn::GameObject* bg = backgroundImage.get();
        // Parenting to the background's parent makes the panel a sibling of the background.
        bn::GameObject* parent = bg ? bg->parent() : gameObject();
        // The click may come after this object is gone, so the callback holds a Ref and does
        // nothing once it is empty.
        bn::Ref<LogoManager> self(this);
        if (showSplash(s->splashPanel, parent, [self] {
                if (LogoManager* m = self.get()) m->LoadScene();
            }))
            co_return;
        co_await bn::waitRealtime(wait);
    }
    LoadScene();
}

void LogoManager::LoadScene() { startRoutine(loadSceneAfterUpdateCheck()); }

bn::Routine LogoManager::loadSceneAfterUpdateCheck() {
    if (UpdateMananger* um = UpdateMananger::Instance()) {
        // `done` stays in the coroutine frame during the wait, while the predicate reads the
        // future through a raw pointer. Any state other than Pending or Processing ends the wait;
        // the result itself is not looked at.
        auto done = um->CheckUpdates();
        const Future<bool>* f = done.get();
        co_await bn::waitUntil(
            [f] { return f->state() != FutureState::Pending && f->state() != FutureState::Processing; });
    }
    // Checked after the wait, because several clicks can each start a routine that waits here. The
    // first to resume loads the scene and the others stop.
    if (_yaLanzado) co_return;
    bn::Engine::get().scenes().loadScene(sceneToLoad());
    MessageManager::Post(MessageIds::AnalyticsManagerTrackBase);
    bn::Log::info("KESTO:: SceneLOADED LoadScene");
    _yaLanzado = true;
}

// ---------------- LogoSceneManager ----------------

KestoSettings* LogoSceneManager::settings() {
    // The asset named by settings_Qorel is tried first, then the default one. A null result is not
    // cached, and quit() does not replace the return, so callers have to check for null.
    if (_settings) return _settings;
    _settings = settings_Qorel.empty() ? nullptr : loadSettingsResource(settings_Qorel);
    if (!_settings) _settings = loadSettingsResource(kSettingsResourceName);
    if (!_settings) {
        bn::Log::error("Qorel Settings not found!");
        bn::Application::quit(-1);
    }
    return _settings;
}

void LogoSceneManager::awake() {
    KestoSettings* s = settings();
    if (!s) return;
    configurePrefsFile(*s);
    bn::GameObject* bg = backgroundImage.get();
    // The background is inactive while the sprites and clip are assigned, so it comes back with
    // them in place. It ends up active even if it was inactive before.
    if (bg) bg->setActive(false);
    applyBootScreen(*s, bg, logoImage.get(), audioSource.get());
    if (bg) bg->setActive(true);
}

void LogoSceneManager::start() {
    KestoSettings* s = settings();
    if (!s) return;
    // An empty path is skipped and a failed load is only logged, so one prefab does not hold up
    // the other.
    for (const std::string* path : {&s->ToastPrefab, &s->BlockUiPrefab}) {
        if (path->empty()) continue;
        if (const bn::Prefab* pf = bn::Assets::load<bn::Prefab>(*path); pf && pf->root)
            bn::Engine::get().instantiate(*pf->root, gameObject());
        else bn::Log::error("Kesto: prefab {} not loaded", *path);
    }
    // Without a scene name the sequence ends here, after the prefabs above have been created.
    if (s->sceneToLoad.empty()) return;
    invoke(s->splashPanel.empty() ? "LoadGDPR" : "LoadSplash", static_cast<float>(s->animationTime));
}

// A click on the panel leads to LoadGDPR; if showSplash returns false, the same step follows after
// animationTime seconds.
void LogoSceneManager::LoadSplash() {
    KestoSettings* s = settings();
    if (!s) return;
    bn::GameObject* bg = backgroundImage.get();
    bn::Ref<LogoSceneManager> self(this);
    if (!showSplash(s->splashPanel, bg ? bg->parent() : gameObject(), [self] {
            if (LogoSceneManager* m = self.get()) m->LoadGDPR();
        }))
        invoke("LoadGDPR", static_cast<float>(s->animationTime));
}

// Only raises isAnimationOver and starts no further step. The way on to the scene goes through
// TermsOfServiceDialogClosed.
void LogoSceneManager::LoadGDPR() {
    bn::Log::info("LoadGDPR");
    isAnimationOver = true;
}

void LogoSceneManager::LoadTransparency() { bn::Log::info("LoadTransparency NUEVO"); }

// The status is ignored, so every outcome continues with LoadGDPR.
void LogoSceneManager::OnAuthorizationRequestDone(int) {
    bn::Log::info("OnAuthorizationRequestDone llamamos GDPR");
    LoadGDPR();
}

// Creates the managers before starting localization, which needs a live LocalizationManager, then
// asks for the scene one second later.
void LogoSceneManager::TermsOfServiceDialogClosed() {
    if (const bn::Prefab* pf = ManagersPrefab.get(); pf && pf->root)
        bn::Engine::get().instantiate(*pf->root, gameObject());
    if (KestoSettings* s = settings()) startLocalization(*s);
    invoke("LoadScene", 1.f);
}

void LogoSceneManager::LoadScene() {
    KestoSettings* s = settings();
    // An empty scene name returns without setting yaLanzado, so a later call can still load the
    // scene.
    if (yaLanzado || !s || s->sceneToLoad.empty()) return;
    MessageManager::Post(MessageIds::AnalyticsManagerTrackBase);
    bn::Engine::get().scenes().loadScene(s->sceneToLoad);
    yaLanzado = true;
}

BN_REGISTER(LogoManager) {
    c.field("backgroundImage", &LogoManager::backgroundImage);
    c.field("logoImage", &LogoManager::logoImage);
    c.field("logoAnimator", &LogoManager::logoAnimator);
    c.field("audioSource", &LogoManager::audioSource);
    c.field("KestoPrefab", &LogoManager::KestoPrefab);
    c.method("LoadScene", &LogoManager::LoadScene);
}

BN_REGISTER(LogoSceneManager) {
    c.field("ManagersPrefab", &LogoSceneManager::ManagersPrefab);
    c.field("settings_Qorel", &LogoSceneManager::settings_Qorel);
    c.field("backgroundImage", &LogoSceneManager::backgroundImage);
    c.field("logoImage", &LogoSceneManager::logoImage);
    c.field("audioSource", &LogoSceneManager::audioSource);
    // start(), LoadSplash and TermsOfServiceDialogClosed pass some of these names to invoke as
    // plain strings, so a rename has to be made in both places.
    c.method("LoadSplash", &LogoSceneManager::LoadSplash);
    c.method("LoadGDPR", &LogoSceneManager::LoadGDPR);
    c.method("LoadTransparency", &LogoSceneManager::LoadTransparency);
    c.method("OnAuthorizationRequestDone", &LogoSceneManager::OnAuthorizationRequestDone);
    c.method("TermsOfServiceDialogClosed", &LogoSceneManager::TermsOfServiceDialogClosed);
    c.method("LoadScene", &LogoSceneManager::LoadScene);
}

}  // namespace kesto
