// SPDX-License-Identifier: MIT

#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace bn {

BN_REGISTER(Graphic) {
    c.field("color", &Graphic::color);
    c.field("raycastTarget", &Graphic::raycastTarget);
}

BN_REGISTER(Image) {
    c.field("sprite", &Image::sprite);
    c.enumField("type", &Image::type, {"Simple", "Filled"});
    c.enumField("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"});
    c.field("fillOrigin", &Image::fillOrigin);
    c.field("fillAmount", &Image::fillAmount);
    c.field("fillClockwise", &Image::fillClockwise);
    c.field("preserveAspect", &Image::preserveAspect);
    c.method("SetFill", &Image::SetFill);
}

BN_REGISTER(Text) {
    c.field("text", &Text::text);
    c.field("font", &Text::font);
    c.field("fontSize", &Text::fontSize);
    c.field("outline", &Text::outline);
    c.field("wrap", &Text::wrap);
    c.enumField("alignment", &Text::alignment,
                {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                 "LowerCenter", "LowerRight"});
    c.method("SetText", &Text::SetText);
}

BN_REGISTER(Selectable) {
    c.field("interactable", &Selectable::interactable);
    c.field("targetGraphic", &Selectable::targetGraphic);
    c.field("normalColor", &Selectable::normalColor);
    c.field("pressedColor", &Selectable::pressedColor);
    c.field("disabledColor", &Selectable::disabledColor);
    c.field("focusedColor", &Selectable::focusedColor);
    c.field("focusScale", &Selectable::focusScale);
}

BN_REGISTER(Button) {
    // The data name "onClick" binds the list of call strings; the member named onClick is the
    // event for code listeners, and click() runs both.
    c.field("onClick", &Button::onClickCalls);
    c.field("onPress", &Button::onPressCalls);
    c.field("onRelease", &Button::onReleaseCalls);
    c.method("Click", &Button::Click);
}

BN_REGISTER(Slider) {
    c.field("minValue", &Slider::minValue);
    c.field("maxValue", &Slider::maxValue);
    c.field("wholeNumbers", &Slider::wholeNumbers);
    c.enumField("direction", &Slider::direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    c.field("fillRect", &Slider::fillRect);
    c.field("handleRect", &Slider::handleRect);
    c.field("onValueChanged", &Slider::onValueChangedCalls);
    // Binds the stored value itself, so writing this field does not go through setValue with its
    // clamping and notification.
    c.field("value", &Slider::value_);
    c.method("SetValue", &Slider::SetValue);
}

// ---------------- persistent calls ----------------

bool PersistentCall::parse(std::string_view text, PersistentCall& out, std::string& error) {
    // Splits "Door.Open(3)" into target "Door", method "Open" and the int 3. The reset means a
    // failed parse leaves no values from an earlier call in `out`.
    out = {};
    std::string_view head = text, argText;
    bool hasArg = false;
    if (auto open = text.find('('); open != std::string_view::npos) {
        if (text.back() != ')') {
            error = "unclosed argument in \"" + std::string(text) + "\"";
            return false;
        }
        head = text.substr(0, open);
        // Drops both brackets: for "A.B(12)" the size is 7 and `open` is 3, which leaves 7 - 3 - 2
        // = 2 characters, "12".
        argText = text.substr(open + 1, text.size() - open - 2);
        hasArg = true;
    }
    // The last dot before the bracket splits the name, so a target may contain dots itself, and
    // dots in the argument (as in 1.5) don't count.
    auto dot = head.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == head.size()) {
        error = "a call is \"Target.Method\" or \"Target.Method(arg)\": \"" + std::string(text) + "\"";
        return false;
    }
    out.target = std::string(head.substr(0, dot));
    out.method = std::string(head.substr(dot + 1));
    if (hasArg) {
        std::string a(argText);
        while (!a.empty() && a.front() == ' ') a.erase(a.begin());
        while (!a.empty() && a.back() == ' ') a.pop_back();
        // Quotes force a string: '12' gives the text 12, not a number. The size test keeps a lone
        // quote character from matching itself as a pair.
        if (a.size() >= 2 && (a.front() == '"' || a.front() == '\'') && a.back() == a.front()) {
            out.arg = a.substr(1, a.size() - 2);
        } else if (!a.empty()) {
            char* end = nullptr;
            // A number counts only if the whole text is used up. "12" becomes an int; "12.5" stops
            // at the dot and is read again as a float; "abc" fails both and stays a string. Empty
            // brackets leave the argument unset, as if there were none.
            long i = std::strtol(a.c_str(), &end, 10);
            if (*end == 0) out.arg = static_cast<int>(i);
            else {
                float f = std::strtof(a.c_str(), &end);
                if (*end == 0) out.arg = f;
                else out.arg = a;
            }
        }
    }
    return true;
}

bool PersistentCall::invoke(const Arg& dynamicArg) const {
    auto& e = Engine::get();
    // The target is tried as a path first, then as a name.
    GameObject* g = e.findByPath(target);
    if (!g) g = e.find(target);
    if (!g) {
        Log::error("UI call {}.{}: no object \"{}\"", target, method, target);
        return false;
    }
    // An argument written in the call text wins over the one supplied by the widget; a slider's
    // value is passed on only when the text gives none.
    const Arg& a = std::holds_alternative<std::monostate>(arg) ? dynamicArg : arg;
    g->sendMessage(method, a, true);
    return true;
}

// Runs the calls in list order. A malformed entry is logged and skipped, and the rest still run.
void runCalls(const std::vector<std::string>& calls, const Arg& dynamicArg, const GameObject* owner) {
    for (const auto& text : calls) {
        PersistentCall pc;
        std::string err;
        if (!PersistentCall::parse(text, pc, err)) {
            Log::error("{}: {}", owner ? owner->path() : "UI", err);
            continue;
        }
        pc.invoke(dynamicArg);
    }
}

namespace {

Color mul(Color a, Color b, float alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }
}  // namespace

// ---------------- Image ----------------

void Image::setSprite(const Sprite* s) {
    sprite.asset = s;
    // Assigned in place (no temporary): keeps steady frames off the heap.
    if (s) sprite.path = s->name;
    else sprite.path.clear();
}

void Image::drawUI(RenderBackend& b, Rect rect, const UIXform& xf, float alpha, bool) {
    // stateTint comes from the Selectable that uses this graphic, so its state colours multiply
    // `color` without overwriting it.
    Color c = mul(color, stateTint, alpha);
    if (c.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
    const Sprite* s = sprite.get();
    const Texture* tex = s ? s->texture : nullptr;
    Rect src = s ? s->rect : Rect{};
    if (preserveAspect && s && s->rect.w > 0 && s->rect.h > 0) {
        // Shrinks the rect around its centre to the sprite's shape. A 200x100 sprite (ratio 2) in
        // a 300x100 box becomes 200 wide and moves right by 50; in a 100x100 box it becomes 50
        // high and moves up by 25.
        float ar = s->rect.w / s->rect.h;
        if (rect.w / rect.h > ar) {
            float w = rect.h * ar;
            rect.x += (rect.w - w) * 0.5f;
            rect.w = w;
        } else {
            float h = rect.w / ar;
            rect.y += (rect.h - h) * 0.5f;
            rect.h = h;
        }
    }
    const bool flipX = xf.scale.x<0, flipY = xf.scale.y> 0;  // UI is y-up, targets y-down
    float fill = math::clamp01(fillAmount);
    // A Simple image ignores fillAmount. A full horizontal or vertical fill is the same as the
    // plain image, while a radial one goes on to the fan below even when full.
    if (type == ImageType::Simple || (fillMethod != FillMethod::Radial360 && fill >= 1)) {
        b.drawRect(tex, src, xf.apply(rect), c, flipX, flipY);
        return;
    }
    if (fill <= 0) return;
    // The rect and its source are cut by the same fraction, so the image is uncovered rather than
    // squeezed. A 200 wide image at 0.25 draws 50 units; with origin 1 they start at 150, against
    // the right edge.
    if (fillMethod == FillMethod::Horizontal) {
        Rect r = rect, sr = src;
        r.w = rect.w * fill;
        sr.w = src.w * fill;
        if (fillOrigin == 1) {
            r.x = rect.x + rect.w - r.w;
            sr.x = src.x + src.w - sr.w;
        }
        b.drawRect(tex, sr, xf.apply(r), c, flipX, flipY);
        return;
    }
    // Source rows count from the top and UI y from the bottom, so one origin shifts the rect and
    // the other shifts the source.
    if (fillMethod == FillMethod::Vertical) {
        Rect r = rect, sr = src;
        r.h = rect.h * fill;
        sr.h = src.h * fill;
        if (fillOrigin == 1) r.y = rect.y + rect.h - r.h;  // from the top: the image's top rows
        else sr.y = src.y + src.h - sr.h;                  // from the bottom: its bottom rows
        b.drawRect(tex, sr, xf.apply(r), c, flipX, flipY);
        return;
    }
    // Radial: a fan from the centre along the rect's edges, split at the corners so each piece
    // is one straight edge.
    const float startDeg[4] = {-90, 0, 90, 180};
    // Angles are in degrees, counterclockwise from the right, so origins 0 to 3 start at the
    // bottom, right, top and left. Values outside that range are clamped to it.
    float a0 = startDeg[std::clamp(fillOrigin, 0, 3)];
    float sweep = 360 * fill * (fillClockwise ? -1.f : 1.f);
    float angles[8];
    int n = 0;
    angles[n++] = 0;
    const Vec2 half{rect.w / 2, rect.h / 2};
    const Vec2 ctr{rect.x + half.x, rect.y + half.y};
    // Direction of the top right corner seen from the centre: 45 for a square, less for a wide
    // rect. The other three follow by symmetry.
    const float cornerDeg = std::atan2(half.y, half.x) * math::kRad2Deg;
    const float corners[4] = {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg};
    float offs[4];
    int nc = 0;
    for (float cd : corners) {
        // Offset along the sweep direction from the start, in (0, |sweep|).
        float d = fillClockwise ? a0 - cd : cd - a0;
        // Brings the offset into 0 to 360. Clockwise from the top of a square, the corner at 315
        // gives 90 - 315 = -225, which becomes 135.
        d = std::fmod(std::fmod(d, 360.f) + 360.f, 360.f);
        // A corner on the start or end of the sweep is left out, as it would add a triangle with
        // no area. For a clockwise quarter from the top of a square only offset 45 remains, giving
        // the angles 0, 45, 90 and two triangles.
        if (d > 1e-4f && d < std::fabs(sweep) - 1e-4f) offs[nc++] = d;
    }
    for (int i = 1; i < nc; ++i)  // at most four: insertion sort
        for (int j = i; j > 0 && offs[j - 1] > offs[j]; --j) std::swap(offs[j - 1], offs[j]);
    for (int i = 0; i < nc; ++i) angles[n++] = offs[i];
    angles[n++] = std::fabs(sweep);
    const float tw = tex ? static_cast<float>(tex->width) : 1, th = tex ? static_cast<float>(tex->height) : 1;
    auto vertex = [&](Vec2 p) {
        // No division by zero here: empty rects returned at the top of the method.
        float fx = (p.x - rect.x) / rect.w, fy = (p.y - rect.y) / rect.h;  // fy from the bottom
        float u = tex ? (src.x + src.w * fx) / tw : 0, v = tex ? (src.y + src.h * (1 - fy)) / th : 0;
        Vec2 t = xf.apply(p);
        return RenderVertex{t.x, t.y, u, v, c};
    };
    auto edgePoint = [&](float offset) {
        float deg = a0 + (fillClockwise ? -offset : offset);
        float r = deg * math::kDeg2Rad, dx = std::cos(r), dy = std::sin(r);
        // Distances along the ray to the vertical and the horizontal edges; the nearer one is
        // where it leaves the rect. The huge value stands for a ray parallel to an edge.
        float tx = std::fabs(dx) > 1e-6f ? half.x / std::fabs(dx) : 1e30f;
        float ty = std::fabs(dy) > 1e-6f ? half.y / std::fabs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return Vec2{ctr.x + dx * t, ctr.y + dy * t};
    };
    // The start, up to four corners and the end make five triangles at most, 15 vertices, so the
    // array has room.
    RenderVertex verts[21];
    int nv = 0;
    RenderVertex cv = vertex(ctr);
    for (int i = 0; i + 1 < n; ++i) {
        // The centre is repeated for each piece, because the vertices form separate triangles.
        verts[nv++] = cv;
        verts[nv++] = vertex(edgePoint(angles[i]));
        verts[nv++] = vertex(edgePoint(angles[i + 1]));
    }
    b.drawTriangles(tex, verts, nv);
}

// ---------------- Text ----------------

void Text::drawUI(RenderBackend& b, Rect rect, const UIXform& xf, float alpha, bool) {
    Color c = mul(color, stateTint, alpha);
    if (text.empty() || c.a <= 0 || !b.draws()) return;
    // The text is rendered at its final pixel size instead of being stretched: size 20 at scale
    // 1.5 gives 30 px.
    int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * std::fabs(xf.scale.y)));
    if (px <= 0) return;
    // The rim scales with the text, and widens the box on every side by its width.
    const int rim =
        outline > 0 ? std::max(1, static_cast<int>(std::lround(float(outline) * float(px) / float(fontSize)))) : 0;
    Vec2 pv = textAnchorPivot(alignment);
    // The wrap width is turned into target pixels as well, to match `px`: 200 units at scale 1.5
    // wrap at 300.
    const std::string& shown = wrap ? wrapped(px, rect.w * std::fabs(xf.scale.x)) : text;
    const Texture* t = cache_.get(shown, font, px, rim, pv.x);
    if (!t) return;
    // The same fraction of the rect and of the texture meet at this point. Centred in a rect 200
    // wide, it lies at 100 and the texture starts half its own width to the left.
    Vec2 anchor = xf.apply(Vec2{rect.x + rect.w * pv.x, rect.y + rect.h * pv.y});
    float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // Target y grows downwards when the transform flips y (screen canvases).
    float top = xf.scale.y < 0 ? anchor.y - h * (1 - pv.y) : anchor.y - h * pv.y;
    b.drawRect(t, {}, {anchor.x - w * pv.x, top, w, h}, c, false, false);
}

// Keeps the last result, so a label that stays the same is not wrapped again for each draw. The
// reference points at the stored string and its content changes with the next new wrap.
const std::string& Text::wrapped(int px, float width) {
    if (px != wrapPx_ || width != wrapWidth_ || text != wrapSource_) {
        wrapPx_ = px;
        wrapWidth_ = width;
        wrapSource_ = text;
        wrapped_ = Fonts::wrap(text, font, px, width);
    }
    return wrapped_;
}

// Measures at fontSize against the width in canvas units, so the result does not depend on the
// screen scale. Without a RectTransform there is no width and the text comes back unwrapped.
std::string Text::laidOutText() const {
    if (!wrap) return text;
    const RectTransform* rt = getComponent<RectTransform>();
    return rt ? Fonts::wrap(text, font, fontSize, rt->rect().w) : text;
}

// ---------------- Selectable ----------------

Graphic* Selectable::graphic() const {
    // An explicit target wins over the graphic on the same object. The result may be null, which
    // callers check.
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableFor(*gameObject());
}

void Selectable::updateTint() {
    // Disabled beats pressed, and pressed beats focused. The tint is not refreshed by itself: it
    // follows the state at the time of this call.
    if (Graphic* g = graphic())
        g->stateTint = !isInteractable() ? disabledColor
                       : pressed_        ? pressedColor
                       : focused_        ? focusedColor
                                         : normalColor;
}

void Selectable::pointerDown(int, Vec2) {
    // A press on a widget that can't be used leaves pressed_ false, and the subclasses rely on
    // that to ignore it.
    pressed_ = isInteractable();
    updateTint();
}

void Selectable::pointerUp(int, Vec2, bool) {
    pressed_ = false;
    updateTint();
}

void Selectable::setFocused(bool on) {
    // Without this test a second call with true would store the enlarged scale as the normal one,
    // and the widget would grow each time: with a focusScale of 1.1, 1.1 and then 1.21. Losing
    // focus puts the stored scale back, so a scale set in between is lost.
    if (on == focused_) return;
    focused_ = on;
    Transform* t = gameObject()->transform();
    if (on) {
        unfocusedScale_ = t->localScale();
        t->setLocalScale(unfocusedScale_ * focusScale);
    } else {
        t->setLocalScale(unfocusedScale_);
    }
    updateTint();
}

// setFocused(false) restores the scale but also updates the tint, which can pick disabledColor now
// that the widget is off. The last line therefore comes after it and leaves the normal colour.
// FocusNavigator::step notices the cleared flag and lets go of the widget.
void Selectable::onDisable() {
    pressed_ = false;
    if (focused_) setFocused(false);
    if (Graphic* g = graphic()) g->stateTint = normalColor;
}

// ---------------- Button ----------------

void Button::click() {
    // Shared by pointer release and keyboard submit, so the check sits here. The calls from data
    // run before the code listeners.
    if (!isInteractable()) return;
    runCalls(onClickCalls, {}, gameObject());
    onClick.invoke();
}

void Button::pointerDown(int fingerId, Vec2 screen) {
    Selectable::pointerDown(fingerId, screen);
    // holding_ limits onPress to one run per hold, even when a second finger lands on the button.
    // Each hold is later matched by one onRelease.
    if (!pressed_ || holding_) return;
    holding_ = true;
    runCalls(onPressCalls, {}, gameObject());
}

void Button::releaseHold() {
    if (!holding_) return;
    // Cleared before the calls run: if one of them disables this button, onDisable comes back here
    // and must not run the release calls twice.
    holding_ = false;
    runCalls(onReleaseCalls, {}, gameObject());
}

void Button::pointerUp(int fingerId, Vec2 screen, bool inside) {
    // Read before the base method clears it. A click needs a press that began while the button was
    // usable and a release inside. The release calls run first, wherever the finger lifts, and
    // click() then checks again whether the button can still be used.
    bool wasPressed = pressed_;
    Selectable::pointerUp(fingerId, screen, inside);
    releaseHold();
    if (wasPressed && inside) click();
}

void Button::onDisable() {
    Selectable::onDisable();
    // A button hidden while held still runs its onRelease calls, so whatever onPress started gets
    // its end.
    releaseHold();
}

// ---------------- Slider ----------------

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range works: with min 10 and max 0, the
    // value 5 gives -5 / -10 = 0.5.
    if (maxValue == minValue) return 0;
    return math::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setValueWithoutNotify(float v) {
    // clamp needs ordered bounds, and minValue may be the larger one. With a range of 0 to 10 and
    // whole numbers, 12.6 becomes 10 and 3.4 becomes 3.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = math::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    updateVisuals();
}

void Slider::setValue(float v) {
    float before = value_;
    setValueWithoutNotify(v);
    // Compares what was stored, not what was asked for. With whole numbers, a drag from 3.1 to 3.4
    // stays at 3 and notifies nobody.
    if (value_ == before) return;
    runCalls(onValueChangedCalls, value_, gameObject());
    onValueChanged.invoke(value_);
}

void Slider::updateVisuals() {
    // Moves anchors rather than sizes, so the parts follow when the slider is resized. At 0.3 the
    // fill spans 0 to 0.3, or 0.7 to 1 when reversed. The handle's two anchors meet at one point,
    // and the other axis is left alone.
    float t = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (GameObject* f = fillRect.get())
        if (auto* rt = f->getComponent<RectTransform>()) {
            float& mn = horizontal ? rt->anchorMin.x : rt->anchorMin.y;
            float& mx = horizontal ? rt->anchorMax.x : rt->anchorMax.y;
            if (reverse) {
                mn = 1 - t;
                mx = 1;
            } else {
                mn = 0;
                mx = t;
            }
        }
    if (GameObject* h = handleRect.get())
        if (auto* rt = h->getComponent<RectTransform>()) {
            float pos = reverse ? 1 - t : t;
            if (horizontal) rt->anchorMin.x = rt->anchorMax.x = pos;
            else rt->anchorMin.y = rt->anchorMax.y = pos;
        }
}

void Slider::setFromScreen(Vec2 screen) {
    Rect r;
    UIXform xf;
    ui::resolve(*gameObject(), r, xf);
    // The slider's rect in screen pixels, the space the touch position is in.
    Rect sr = xf.apply(r);
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // Share of the way along the slider: with the rect starting at 100 and 200 wide, a touch at
    // 150 gives 0.25, or 0.75 from right to left. A rect with no size would divide by zero.
    // Touches beyond the ends are clamped below.
    float t = horizontal ? (sr.w > 0 ? (screen.x - sr.x) / sr.w : 0) : (sr.h > 0 ? (screen.y - sr.y) / sr.h : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    setNormalizedValue(math::clamp01(t));
}

void Slider::pointerDown(int fingerId, Vec2 screen) {
    Selectable::pointerDown(fingerId, screen);
    // The value jumps to the pressed point at once, without waiting for a drag.
    if (pressed_) setFromScreen(screen);
}

void Slider::pointerDrag(int, Vec2 screen) {
    // The touch stays with the slider when it leaves the rect, so dragging goes on outside it.
    // Disabling the slider in mid-drag freezes the value.
    if (pressed_ && isInteractable()) setFromScreen(screen);
}

}  // namespace bn
