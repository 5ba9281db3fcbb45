// SPDX-License-Identifier: MIT

#include "framework/core/UiBridge.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "framework/core/ClickRelay.h"

namespace kesto::ui {

// Thin calls that look up one component of an object and read or change it. Each call searches the
// object anew and keeps no state, so components may come and go between calls. A missing component
// gives nullopt, null, false or no action without a log line, while a sprite or clip that fails to
// load logs a warning. canvasGroup and addClickListener are the calls that may add a component.
std::optional<bn::Vec2> anchoredPosition(bn::GameObject& go) {
    auto* rt = go.getComponent<bn::RectTransform>();
    return rt ? std::optional(rt->anchoredPosition) : std::nullopt;
}
bool setAnchoredPosition(bn::GameObject& go, bn::Vec2 v) {
    auto* rt = go.getComponent<bn::RectTransform>();
    if (rt) rt->anchoredPosition = v;
    return rt != nullptr;
}
std::optional<bn::Vec2> sizeDelta(bn::GameObject& go) {
    auto* rt = go.getComponent<bn::RectTransform>();
    return rt ? std::optional(rt->sizeDelta) : std::nullopt;
}
bool setSizeDelta(bn::GameObject& go, bn::Vec2 v) {
    auto* rt = go.getComponent<bn::RectTransform>();
    if (rt) rt->sizeDelta = v;
    return rt != nullptr;
}

std::optional<float> alpha(bn::GameObject& go) {
    auto* cg = go.getComponent<bn::CanvasGroup>();
    return cg ? std::optional(cg->alpha) : std::nullopt;
}
bool setAlpha(bn::GameObject& go, float a) {
    auto* cg = go.getComponent<bn::CanvasGroup>();
    if (cg) cg->alpha = a;
    return cg != nullptr;
}
// An existing group is returned as it is, with its own raycast setting; blocksRaycastsWhenAdded
// touches a new one alone. If given, added is written on every path, so the caller need not
// initialise it.
bn::CanvasGroup* canvasGroup(bn::GameObject& go, bool addIfMissing, bool blocksRaycastsWhenAdded, bool* added) {
    if (added) *added = false;
    if (auto* cg = go.getComponent<bn::CanvasGroup>()) return cg;
    if (!addIfMissing) return nullptr;
    auto* cg = go.addComponent<bn::CanvasGroup>();
    cg->blocksRaycasts = blocksRaycastsWhenAdded;
    if (added) *added = true;
    return cg;
}

// False covers no Image, an empty reference and a failed load, and in all three the Image keeps
// its old sprite and aspect setting.
bool setImageSprite(bn::GameObject& go, const std::string& spriteRef, bool preserveAspect) {
    auto* img = go.getComponent<bn::Image>();
    if (!img || spriteRef.empty()) return false;
    std::string err;
    const bn::Sprite* s = bn::Assets::load<bn::Sprite>(spriteRef, err);
    if (!s) {
        bn::Log::warn("Kesto: sprite {} not loaded: {}", spriteRef, err);
        return false;
    }
    img->setSprite(s);
    img->preserveAspect = preserveAspect;
    return true;
}

bool setAudioClip(bn::GameObject& go, const std::string& clipRef) {
    auto* src = go.getComponent<bn::AudioSource>();
    if (!src || clipRef.empty()) return false;
    std::string err;
    const bn::AudioClip* c = bn::Assets::load<bn::AudioClip>(clipRef, err);
    if (!c) {
        bn::Log::warn("Kesto: clip {} not loaded: {}", clipRef, err);
        return false;
    }
    src->setClip(c);
    return true;
}

bool playAudio(bn::GameObject& go) {
    auto* src = go.getComponent<bn::AudioSource>();
    if (src) src->play();
    return src != nullptr;
}

bool setLabel(bn::GameObject& go, const std::string& text) {
    auto* t = go.getComponent<bn::Text>();
    if (t) t->setText(text);
    return t != nullptr;
}
bool setLabelFontSize(bn::GameObject& go, int size) {
    auto* t = go.getComponent<bn::Text>();
    if (t) t->fontSize = size;
    return t != nullptr;
}
// The reference is stored, not loaded here, so true does not tell that the font exists.
bool setLabelFont(bn::GameObject& go, const std::string& fontRef) {
    auto* t = go.getComponent<bn::Text>();
    if (t && !fontRef.empty()) t->font = fontRef;
    return t != nullptr && !fontRef.empty();
}

bool setAnimatorBool(bn::GameObject& go, std::string_view name, bool value) {
    auto* a = go.getComponent<bn::Animator>();
    if (a) a->setBool(name, value);
    return a != nullptr;
}
bool disableAnimator(bn::GameObject& go) {
    auto* a = go.getComponent<bn::Animator>();
    if (a) a->setEnabled(false);
    return a != nullptr;
}

// The two parts are independent: an object with a Canvas and no CanvasScaler gets just the render
// mode.
void makeOverlayScaling(bn::GameObject& go) {
    if (auto* c = go.getComponent<bn::Canvas>()) c->renderMode = bn::CanvasRenderMode::ScreenSpaceOverlay;
    if (auto* s = go.getComponent<bn::CanvasScaler>()) s->uiScaleMode = bn::ScaleMode::ScaleWithScreenSize;
}

// Tests the same two components as addClickListener and click; a further clickable kind has to be
// added to all three.
bool isClickable(const bn::GameObject& go) { return go.getComponent<bn::Button>() || go.getComponent<ClickRelay>(); }

void addClickListener(bn::GameObject& buttonObject, std::function<void()> action) {
    if (auto* b = buttonObject.getComponent<bn::Button>()) {
        b->onClick.add(std::move(action));
        return;
    }
    auto* relay = buttonObject.getComponent<ClickRelay>();
    // The relay is made for the first listener and shared by later ones, and from then on
    // isClickable is true for the object.
    if (!relay) relay = buttonObject.addComponent<ClickRelay>();
    relay->add(std::move(action));
}

// The Button wins when an object has both, as in addClickListener, so the handlers registered
// there are the ones that run.
void click(bn::GameObject& buttonObject) {
    if (auto* b = buttonObject.getComponent<bn::Button>()) b->click();
    else if (auto* r = buttonObject.getComponent<ClickRelay>()) r->OnClick();
}

}  // namespace kesto::ui
