// SPDX-License-Identifier: MIT

#include "engine/ui/UI.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"

namespace bn {

// The pass reads the touches of the current frame, so its place among the engine systems has to
// come after the input update.
UISystem::UISystem() { order = -100; }

// Creates the system on first use; later calls find the one already owned by the engine.
UISystem& UISystem::get() {
    if (auto* s = Engine::get().system<UISystem>()) return *s;
    return *Engine::get().ownSystem<UISystem>();
}

void UI::ensureSystem() { UISystem::get(); }

// Tests canvases in list order but keeps the hit from the highest one. `best` changes only on a
// hit, so a canvas on top with nothing under the point lets a lower one take it.
GameObject* UI::raycast(Vec2 screen) {
    auto* rs = RenderSystem::find();
    if (!rs) return nullptr;
    // Topmost canvas first: highest sorting order, later registration on ties.
    const Canvas* best = nullptr;
    GameObject* hit = nullptr;
    for (Canvas* c : rs->canvases()) {
        if (!c->isOverlay() || !c->isActiveAndEnabled()) continue;
        // A canvas nested below another canvas is not tested as a root of its own.
        if (c->gameObject()->parent() && ui::rootCanvas(*c->gameObject()->parent())) continue;
        // After a hit at sorting order 5, a canvas of order 3 is skipped without a hit test; one
        // of order 5 is tested only if its drawSequence is not lower.
        if (best && (c->sortingOrder < best->sortingOrder ||
                     (c->sortingOrder == best->sortingOrder && c->drawSequence < best->drawSequence)))
            continue;
        if (GameObject* h = ui::hitCanvas(*c, screen)) {
            best = c;
            hit = h;
        }
    }
    return hit;
}

bool UI::isPointerOverUI(Vec2 screen) { return raycast(screen) != nullptr; }

// Looks the system up without creating it, so asking has no side effect.
bool UI::consumesTouch(int fingerId) {
    if (!Engine::exists()) return false;
    auto* s = Engine::get().system<UISystem>();
    return s && s->consumes(fingerId);
}

bool UISystem::consumes(int fingerId) const {
    for (const auto& c : captures_)
        if (c.active && c.fingerId == fingerId) return true;
    return false;
}

void UISystem::beginFrame() {
    // Captures that ended last frame are freed only now, so consumes() stayed true for the rest of
    // the frame in which the touch ended.
    for (auto& c : captures_)
        if (c.endedThisFrame) c = Capture{};
    const int n = Input::touchCount();
    bool began = false;
    // Touches that vanished without an end (input reset) release their widget.
    for (auto& c : captures_) {
        if (!c.active) continue;
        bool present = false;
        for (int i = 0; i < n; ++i) present = present || Input::getTouch(i).fingerId == c.fingerId;
        if (!present) {
            // Released as outside, so a button ends its hold but does not click.
            if (Selectable* w = c.widget.get()) w->pointerUp(c.fingerId, {}, false);
            c = Capture{};
        }
    }
    for (int i = 0; i < n; ++i) {
        const Touch& t = Input::getTouch(i);
        Capture* cap = nullptr;
        for (auto& c : captures_)
            if (c.active && c.fingerId == t.fingerId) cap = &c;
        if (t.phase == TouchPhase::Began) {
            began = true;
            if (cap) *cap = Capture{};
            GameObject* hit = UI::raycast(t.position);
            if (!hit) continue;
            for (auto& c : captures_)
                if (!c.active) {
                    cap = &c;
                    break;
                }
            if (!cap) continue;
            cap->active = true;
            cap->fingerId = t.fingerId;
            Selectable* widget = nullptr;
            // Climbs from the graphic that was hit to the nearest enabled widget, so touching a
            // label inside a button presses the button. With no widget found the capture stays,
            // with a null widget, and the touch still belongs to the UI.
            for (GameObject* g = hit; g && !widget; g = g->parent())
                for (auto& comp : g->components())
                    if (auto* s = dynamic_cast<Selectable*>(comp.get());
                        s && !s->destroyed() && s->isActiveAndEnabled()) {
                        widget = s;
                        break;
                    }
            cap->widget = widget;
            if (widget) widget->pointerDown(t.fingerId, t.position);
            continue;
        }
        if (!cap) continue;
        Selectable* w = cap->widget.get();
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            if (w) w->pointerDrag(t.fingerId, t.position);
        } else {  // Ended or Canceled
            cap->endedThisFrame = true;
            if (w) {
                // The release point is tested afresh. Ending on the widget or a child of it counts
                // as inside; a canceled touch does not, so it can't click.
                GameObject* over = t.phase == TouchPhase::Ended ? UI::raycast(t.position) : nullptr;
                bool inside = over && (over == w->gameObject() || over->isDescendantOf(w->gameObject()));
                w->pointerUp(t.fingerId, t.position, inside);
            }
        }
    }
    // Runs after routing, so a touch that began this frame hides the focus before keys are read.
    FocusNavigator::step(began);
}

}  // namespace bn
