// SPDX-License-Identifier: MIT

// UI widgets: images (fill amount), labels, buttons, sliders, and the events they raise.
//
// Scene binding of widget events: a list of calls, each "Target/Path.Method" or
// "Target/Path.Method(arg)" (arg: an integer, a number, or text, quoted or bare):
//   {"class": "Button", "onClick": ["MainEventLog.Pause"]}
//   {"class": "Slider", "onValueChanged": ["MainEventLog.AudioChange"]}
// The target is found by object path when the event fires (active or not; a path from a root),
// then the named operation runs through GameObject::sendMessage (an error is logged when nothing
// receives it). A slider call without an argument passes the slider's value (operations without
// an argument ignore it).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace bn {

class RenderBackend;
struct UIXform;

// A call bound in a scene file (see the header comment).
struct PersistentCall {
    std::string target;  // object path
    std::string method;
    Arg arg;  // monostate: none given
    // Parses "Target.Method(arg)". False with `error` set.
    static bool parse(std::string_view text, PersistentCall& out, std::string& error);
    // Runs it; `dynamicArg` is used when no argument was given. False when the target is missing.
    bool invoke(const Arg& dynamicArg = {}) const;
};
// Runs a list of scene-bound calls; parse errors are logged with the owner's path.
void runCalls(const std::vector<std::string>& calls, const Arg& dynamicArg, const GameObject* owner);

// Handlers added and removed at run time. Removing (or adding) inside a handler is safe: the
// change applies after the current invoke.
template <typename... A>
class UIEvent {
public:
    using Handler = std::function<void(A...)>;
    using Id = std::uint32_t;
    Id add(Handler h) {
        entries_.push_back({++next_, std::move(h), true});
        return next_;
    }
    bool remove(Id id) {
        for (auto& e : entries_)
            if (e.id == id && e.live) {
                e.live = false;
                dirty_ = true;
                if (depth_ == 0) compact();
                return true;
            }
        return false;
    }
    void removeAll() {
        for (auto& e : entries_) e.live = false;
        dirty_ = true;
        if (depth_ == 0) compact();
    }
    int count() const {
        int n = 0;
        for (auto& e : entries_) n += e.live ? 1 : 0;
        return n;
    }
    void invoke(A... a) {
        ++depth_;
        const std::size_t n = entries_.size();  // handlers added during the call wait for the next one
        for (std::size_t i = 0; i < n; ++i)
            if (entries_[i].live) entries_[i].fn(a...);
        if (--depth_ == 0 && dirty_) compact();
    }

private:
    struct Entry {
        Id id;
        Handler fn;
        bool live;
    };
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        dirty_ = false;
    }
    std::vector<Entry> entries_;
    Id next_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

// Base of drawn UI elements.
class Graphic : public Behaviour {
    BN_COMPONENT(Graphic, Behaviour)
public:
    Color color = Color::white();
    bool raycastTarget = true;  // takes touches (and so keeps them from the world)
    // Tint applied by a button on top of `color` (pressed / disabled states).
    Color stateTint = Color::white();

    // Draws into `rect` (UI space) through `xf`, with the inherited alpha.
    virtual void drawUI(RenderBackend& /*b*/, Rect /*rect*/, const UIXform& /*xf*/, float /*alpha*/, bool /*yDown*/) {}
};

enum class ImageType : int { Simple, Filled };
enum class FillMethod : int { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
    BN_COMPONENT(Image, Graphic)
public:
    AssetRef<Sprite> sprite;  // none: a plain rectangle of `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left (where the filled arc starts).
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1, used when type is Filled
    bool fillClockwise = true;
    bool preserveAspect = false;

    void setFillAmount(float f) { fillAmount = math::clamp01(f); }
    void setSprite(const Sprite* s);
    // Operation by name: "SetFill"(float).
    void SetFill(float f) { setFillAmount(f); }
    void drawUI(RenderBackend& b, Rect rect, const UIXform& xf, float alpha, bool yDown) override;
};

// A label (SDL2_ttf); `fontSize` is in canvas units. Not a touch target unless asked.
class Text : public Graphic {
    BN_COMPONENT(Text, Graphic)
public:
    Text() { raycastTarget = false; }
    std::string text;
    std::string font = Fonts::kDefaultFont;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    int outline = 0;  // black rim around the glyphs, in pixels at fontSize (0: none)
    // Lines wider than the label's rect break at blanks (Fonts::wrap); each line then sits in the
    // block by the alignment's horizontal part.
    bool wrap = false;

    void setText(std::string t) { text = std::move(t); }
    // Operation by name: "SetText"(string).
    void SetText(const std::string& t) { text = t; }
    void drawUI(RenderBackend& b, Rect rect, const UIXform& xf, float alpha, bool yDown) override;
    // The text as it shows at `fontSize` in the label's rect: broken into lines when `wrap` is set.
    std::string laidOutText() const;

private:
    // The wrapped text for a size and width, kept until one of them or the text changes.
    const std::string& wrapped(int px, float width);
    TextCache cache_;
    std::string wrapSource_, wrapped_;
    int wrapPx_ = 0;
    float wrapWidth_ = 0;
};

// Base of widgets that react to touches.
class Selectable : public Behaviour {
    BN_COMPONENT(Selectable, Behaviour)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state; default: the Graphic on this object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Color focusedColor{1.0f, 0.86f, 0.42f, 1};  // keyboard / gamepad focus (see Focus.h)
    float focusScale = 1.08f;

    // Interactable, enabled, active, and no canvas group above forbids it.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isFocused() const { return focused_; }
    // Focus tints the widget and scales it up by focusScale about its pivot (restored on leave).
    void setFocused(bool on);
    Graphic* graphic() const;

    // Pointer events from the UI system (positions in screen pixels, bottom-left origin).
    virtual void pointerDown(int fingerId, Vec2 screen);
    virtual void pointerDrag(int fingerId, Vec2 screen) {
        (void)fingerId;
        (void)screen;
    }
    virtual void pointerUp(int fingerId, Vec2 screen, bool inside);
    // True when Left/Right belong to the widget itself (a horizontal slider is set by them), so the
    // focus navigator does not move the focus away on those presses.
    virtual bool takesHorizontalMoves() const { return false; }
    void lateUpdate() override { updateTint(); }
    void onDisable() override;
    void updateTint();

protected:
    bool pressed_ = false;
    bool focused_ = false;
    Vec3 unfocusedScale_{1, 1, 1};
};

class Button : public Selectable {
    BN_COMPONENT(Button, Selectable)
public:
    Button() = default;
    // Scene-bound calls (field "onClick").
    std::vector<std::string> onClickCalls;
    // Scene-bound calls of a held button (fields "onPress", "onRelease"): the press runs when a
    // pointer goes down on it, the release when that pointer lets go anywhere or the button goes
    // away while held, so every press is followed by exactly one release.
    std::vector<std::string> onPressCalls, onReleaseCalls;
    // Run-time handlers.
    UIEvent<> onClick;

    // Runs the scene-bound calls, then the handlers (what a completed tap does).
    void click();
    // Operation by name: "Click".
    void Click() { click(); }
    void pointerDown(int fingerId, Vec2 screen) override;
    void pointerUp(int fingerId, Vec2 screen, bool inside) override;
    void onDisable() override;

private:
    bool holding_ = false;  // the press calls ran and the release calls are owed
    void releaseHold();
};

enum class SliderDirection : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
    BN_COMPONENT(Slider, Selectable)
public:
    Slider() = default;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<GameObject> fillRect;                      // its RectTransform's anchorMax (or Min) follows the value
    Ref<GameObject> handleRect;                    // its anchors sit at the value
    std::vector<std::string> onValueChangedCalls;  // field "onValueChanged"
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); raises onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(math::lerp(minValue, maxValue, t)); }
    // Operation by name: "SetValue"(float).
    void SetValue(float v) { setValue(v); }

    void onEnable() override { updateVisuals(); }
    void pointerDown(int fingerId, Vec2 screen) override;
    void pointerDrag(int fingerId, Vec2 screen) override;
    bool takesHorizontalMoves() const override {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    }
    void updateVisuals();

    float value_ = 1;  // the "value" field (public for the registry)

private:
    void setFromScreen(Vec2 screen);
};

}  // namespace bn
