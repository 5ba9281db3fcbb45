// SPDX-License-Identifier: MIT

// The framework's small layer over the engine's UI, drawing and audio components (rect
// transforms, graphics, canvas groups, images, labels, buttons, animators, audio sources), so the
// screen components read as their behaviour and every missing part degrades to "does nothing".
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace kesto::ui {

// Rect values of an element; nullopt / false without a RectTransform.
std::optional<bn::Vec2> anchoredPosition(bn::GameObject& go);
bool setAnchoredPosition(bn::GameObject& go, bn::Vec2 v);
std::optional<bn::Vec2> sizeDelta(bn::GameObject& go);
bool setSizeDelta(bn::GameObject& go, bn::Vec2 v);

// Opacity of an object's canvas group; nullopt / false without one.
std::optional<float> alpha(bn::GameObject& go);
bool setAlpha(bn::GameObject& go, float a);
// The object's canvas group, else a new one with raycast blocking as given; `added` tells which.
bn::CanvasGroup* canvasGroup(bn::GameObject& go, bool addIfMissing, bool blocksRaycastsWhenAdded,
                             bool* added = nullptr);

// Puts a sprite (content reference "<sheet>/<frame>") into the Image of `go`.
bool setImageSprite(bn::GameObject& go, const std::string& spriteRef, bool preserveAspect);
// Puts a clip ("sfx/logo_sting") into the AudioSource of `go`.
bool setAudioClip(bn::GameObject& go, const std::string& clipRef);
bool playAudio(bn::GameObject& go);
// Label text, size and font of a Text on `go`.
bool setLabel(bn::GameObject& go, const std::string& text);
bool setLabelFontSize(bn::GameObject& go, int size);
bool setLabelFont(bn::GameObject& go, const std::string& fontRef);
// Animator bool parameter / switching the animator off.
bool setAnimatorBool(bn::GameObject& go, std::string_view name, bool value);
bool disableAnimator(bn::GameObject& go);
// Canvas of a screen overlay that scales with the screen size (toasts).
void makeOverlayScaling(bn::GameObject& go);

// Objects that take clicks: a Button, or a ClickRelay on objects without one.
bool isClickable(const bn::GameObject& go);
// Adds a click action: to the Button's run-time handlers, else to the object's ClickRelay.
void addClickListener(bn::GameObject& buttonObject, std::function<void()> action);
// What a completed tap does (tests and automation).
void click(bn::GameObject& buttonObject);

}  // namespace kesto::ui
