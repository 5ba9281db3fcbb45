// SPDX-License-Identifier: MIT

#include "framework/core/UiUtilities.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "framework/core/LogoManager.h"
#include "framework/core/MessageIds.h"
#include "framework/core/UiBridge.h"

namespace kesto {

// Components for a blocked UI, queued toasts, safe-area layout, music pauses and device sleep,
// registered at the end. The blocker and the toast each keep a static instance, set in awake and
// released in onDestroy. BlockUi and UnblockUi work as a pair through _enabledColliders, and the
// toast runs a timed cycle from ShowMessage through HideToast to CompleteHide, which starts the
// next message. The music component follows two messages while it is enabled, and bootSettingsFor
// gives the blocker the settings of a LogoSceneManager found among its parents.
KestoSettings* bootSettingsFor(const bn::GameObject& go) {
    if (auto* boot = go.getComponentInParent<LogoSceneManager>()) return boot->settings();
    return nullptr;
}

// ---------------- UIBlock ----------------

bn::Ref<UIBlock> UIBlock::instance_;

void UIBlock::awake() {
    // The first instance stays and a later one destroys its whole object. The return keeps the
    // duplicate from taking over instance_.
    if (UIBlock* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
    bn::dontDestroyOnLoad(gameObject());
}

void UIBlock::onDestroy() {
    // The check matters for a duplicate removed by awake: its end must not clear the reference to
    // the one that stays.
    if (instance_.get() == this) instance_.reset();
}

void UIBlock::start() { settings = resolveSettings(settings, bootSettingsFor(*gameObject())); }

void UIBlock::BlockUi() {
    bn::Log::info("Kesto: UIBlock.Blocked");
    if (auto* s = spinnerImage.get()) s->setActive(true);
    if (auto* b = bgImage.get()) b->setActive(true);
    // Also freezes UIAnimation runs, which count game time.
    bn::Time::setTimeScale(0);
    if (settings && settings->blockUiDisableColliders) {
        _enabledColliders.clear();
        std::vector<bn::Collider2D*> colliders;
        for (auto& g : bn::Engine::get().objects()) {
            if (!g || g->destroyed() || !g->inScene()) continue;
            colliders.clear();
            g->getComponents(colliders);
            for (bn::Collider2D* c : colliders)
                if (c->enabled()) {
                    // Just the enabled ones are noted, so with three colliders of which one is
                    // off, UnblockUi turns two back on and leaves the third off.
                    _enabledColliders.emplace_back(c);
                    c->setEnabled(false);
                }
        }
    }
}

void UIBlock::UnblockUi() {
    bn::Log::info("Kesto: UIBlock.Unblocked");
    if (auto* s = spinnerImage.get()) s->setActive(false);
    if (auto* b = bgImage.get()) b->setActive(false);
    if (settings && settings->blockUiDisableColliders)
        for (auto& r : _enabledColliders)
            if (bn::Collider2D* c = r.get()) c->setEnabled(true);
    bn::Time::setTimeScale(1);
}

void UIBlock::update() {
    if (auto* s = spinnerImage.get()) {
        bn::Vec3 e = s->transform()->localEulerAngles();
        // A fixed step per update, without delta time, so the zero time scale of BlockUi does not
        // shrink it: a rotationSpeed of 200 turns the spinner by 2 degrees each call.
        e.z -= rotationSpeed / 100.f;
        s->transform()->setLocalEulerAngles(e);
    }
}

void UIBlock::blockUiPopup(bn::GameObject* popup) {
    const std::string prefabPath = settings ? settings->customBlockTouchPrefab : std::string{};
    const bn::Prefab* pf = nullptr;
    if (popup && !prefabPath.empty()) pf = bn::Assets::load<bn::Prefab>(prefabPath);
    if (!popup || !pf || !pf->root) {
        bn::Log::error("Kesto: No se ha asignado un prefab de bloqueo de clicks");
        return;
    }
    bn::GameObject* blocker = bn::Engine::get().instantiate(*pf->root, popup);
    // First sibling: every other child stays after it, in its order.
    blocker->setSiblingIndex(0);
}

// ---------------- KestoToast ----------------

bn::Ref<KestoToast> KestoToast::instance_;

// Switches the children and leaves the toast's own object active, as this component still has to
// take messages and run its timed calls.
void KestoToast::setChildrenActive(bool on) {
    for (auto* ch : gameObject()->children()) ch->setActive(on);
}

void KestoToast::awake() {
    instance_ = this;
    setChildrenActive(false);
    ui::makeOverlayScaling(*gameObject());
}

void KestoToast::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void KestoToast::ShowMessage(const std::string& msg, float time) {
    queue_.emplace_back(msg, time);
    showOldest();
}

void KestoToast::showOldest() {
    if (queue_.empty() || isShowing) return;
    // Moved into a local pair first, because pop_front destroys the element.
    auto [msg, time] = std::move(queue_.front());
    queue_.pop_front();
    current_ = msg;
    if (auto* t = textContainer.get()) ui::setLabel(*t, msg);
    setChildrenActive(true);
    if (auto* a = animator.get()) ui::setAnimatorBool(*a, "show", true);
    // time is the wait before hiding begins: with time 2 the children are switched off
    // kHideSeconds after those 2 seconds, and the next message can start just then.
    invoke("HideToast", time);
    isShowing = true;
}

void KestoToast::HideToast() {
    if (auto* a = animator.get()) ui::setAnimatorBool(*a, "show", false);
    invoke("CompleteHide", kHideSeconds);
}

void KestoToast::CompleteHide() {
    setChildrenActive(false);
    // Has to be cleared before showOldest, which returns at once while it is set.
    isShowing = false;
    current_.clear();
    showOldest();
}

// ---------------- SafeArea ----------------

void SafeArea::awake() {
    Panel = gameObject();
    bn::Rect r = bn::Application::safeArea();
    if (!(r == LastSafeArea)) ApplySafeArea(r);
}

void SafeArea::ApplySafeArea(bn::Rect r) {
    LastSafeArea = r;
    const float sw = static_cast<float>(bn::Application::screenWidth());
    const float sh = static_cast<float>(bn::Application::screenHeight());
    // Without a screen size the divisions below have no meaning, so the panel keeps its anchors.
    if (sw <= 0 || sh <= 0) return;
    // Turns pixels into fractions of the screen. On 1080 x 2400 with a safe area of y = 60 and h =
    // 2220, the anchors run from 60 / 2400 = 0.025 to 2280 / 2400 = 0.95 in y; a bottom panel
    // starts at 0 instead.
    anchorMin = {r.x / sw, isBottomPanel ? 0.f : r.y / sh};
    anchorMax = {(r.x + r.w) / sw, (r.y + r.h) / sh};
    if (bn::GameObject* p = Panel.get())
        if (auto* rt = p->getComponent<bn::RectTransform>()) {
            // Offsets zero: the rect is exactly the anchor box.
            rt->setAnchors(anchorMin, anchorMax);
            rt->sizeDelta = {0, 0};
            rt->anchoredPosition = {0, 0};
        }
    bn::Log::info("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                  gameObject()->name(), r.x, r.y, r.w, r.h, static_cast<int>(sw), static_cast<int>(sh));
}

// ---------------- PauseMusic ----------------

void PauseMusic::awake() { source_ = gameObject()->getComponent<bn::AudioSource>(); }

// Observing is tied to the enabled state, so a disabled component neither pauses nor resumes its
// source.
void PauseMusic::onEnable() {
    MessageManager::main().AddObserver(MessageIds::AdvertisementManagerPauseMusic,
                                       MessageObserver(this, &PauseMusic::OnPauseMusic));
    MessageManager::main().AddObserver(MessageIds::AdvertisementManagerUnpauseMusic,
                                       MessageObserver(this, &PauseMusic::OnUnpauseMusic));
}

// Must name the same ids, object and methods as onEnable, or an observer stays behind for a
// disabled component.
void PauseMusic::onDisable() {
    MessageManager::main().RemoveObserver(MessageIds::AdvertisementManagerPauseMusic,
                                          MessageObserver(this, &PauseMusic::OnPauseMusic));
    MessageManager::main().RemoveObserver(MessageIds::AdvertisementManagerUnpauseMusic,
                                          MessageObserver(this, &PauseMusic::OnUnpauseMusic));
}

void PauseMusic::OnPauseMusic(const Message&) {
    if (bn::AudioSource* s = source_.get()) s->pause();
}

void PauseMusic::OnUnpauseMusic(const Message&) {
    if (bn::AudioSource* s = source_.get()) s->unPause();
}

// ---------------- small ones ----------------

void AnimationEvent::PlayLogoSound() {
    if (bn::GameObject* g = logoSound.get()) ui::playAudio(*g);
}

void PreventDeviceFromSleep::awake() { bn::Application::setSleepTimeout(-1); }

BN_REGISTER(UIBlock) {
    c.field("spinnerImage", &UIBlock::spinnerImage);
    c.field("bgImage", &UIBlock::bgImage);
    c.field("rotationSpeed", &UIBlock::rotationSpeed);
    c.method("BlockUi", &UIBlock::BlockUi);
    c.method("UnblockUi", &UIBlock::UnblockUi);
}
BN_REGISTER(KestoToast) {
    c.field("textContainer", &KestoToast::textContainer);
    c.field("animator", &KestoToast::animator);
    c.method("TestMessage", &KestoToast::TestMessage);
    // HideToast and CompleteHide are also the strings passed to invoke above, so a rename has to
    // cover both places.
    c.method("HideToast", &KestoToast::HideToast);
    c.method("CompleteHide", &KestoToast::CompleteHide);
}
BN_REGISTER(SafeArea) { c.field("isBottomPanel", &SafeArea::isBottomPanel); }
BN_REGISTER(PauseMusic) {}
BN_REGISTER(AnimationEvent) {
    c.field("logoSound", &AnimationEvent::logoSound);
    c.method("PlayLogoSound", &AnimationEvent::PlayLogoSound);
}
BN_REGISTER(PreventDeviceFromSleep) {}

}  // namespace kesto
