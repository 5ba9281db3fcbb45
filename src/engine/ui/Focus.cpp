// SPDX-License-Identifier: MIT

#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace bn {

namespace {
// A candidate straight ahead beats one off to the side: sideways distance counts this much more.
constexpr float kSidewaysWeight = 2.0f;
// Centres closer than this (screen pixels) along the move count as level, not ahead.
constexpr float kAheadEpsilon = 1.0f;

// Navigation state shared by FocusScope and FocusNavigator. Enabling and disabling a scope edits
// `scopes`, setFocus is the one place that writes `focused`, and `scratch` is refilled by each
// move that finds a scope, so steady navigation reuses its storage.
struct State {
    std::vector<Ref<FocusScope>> scopes;  // enabled scopes
    std::uint64_t sequence = 0;
    Ref<Selectable> focused;
    std::vector<Selectable*> scratch;
};
State& st() {
    static State s;
    return s;
}

// A widget without a RectTransform is placed at the screen origin, so it still takes part in the
// distance test.
Vec2 centre(const Selectable& s) {
    const auto* rt = s.gameObject()->getComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->screenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// Depth-first, a parent before its children. This order is what Move::Next steps through and what
// picks the default first widget. An inactive object cuts off its whole subtree.
void collectBelow(const GameObject& g, std::vector<Selectable*>& out) {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !s->destroyed() && s->isInteractable()) out.push_back(s);
    for (const GameObject* ch : g.children()) collectBelow(*ch, out);
}

// The early return tests isFocused() too: a widget that was disabled has dropped its own flag
// while `focused` still points at it, and it must be focusable again. The old widget is shrunk
// back before the new one grows, and `focused` is set before FocusEnter goes out, so a receiver
// that asks for the focus sees the new widget.
void setFocus(Selectable* s) {
    Selectable* old = st().focused.get();
    if (old == s && (!s || s->isFocused())) return;
    if (old && old != s) old->setFocused(false);
    st().focused = s;
    if (s) {
        s->setFocused(true);
        s->gameObject()->sendMessage("FocusEnter");
    }
}

// The nearest candidate ahead of `from` in direction `dir`; nullptr when none.
Selectable* nearest(const Selectable& from, Vec2 dir, const std::vector<Selectable*>& list) {
    // Splits the offset into a part along `dir` and a part across it. Going up, a widget at (0,
    // 100) costs 100 and one at (30, 50) costs 50 + 2 * 30 = 110, so the straight one wins. On
    // equal cost the earlier one in scene order stays.
    const Vec2 c = centre(from);
    Selectable* best = nullptr;
    float bestCost = std::numeric_limits<float>::infinity();
    for (Selectable* s : list) {
        if (s == &from) continue;
        const Vec2 d = centre(*s) - c;
        const float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead < kAheadEpsilon) continue;
        const float side = std::fabs(d.x * dir.y - d.y * dir.x);
        const float cost = ahead + kSidewaysWeight * side;
        if (cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    }
    return best;
}

}  // namespace

void FocusScope::onEnable() {
    // A scope that is enabled again gets a fresh, higher number and so takes charge again.
    sequence_ = ++st().sequence;
    st().scopes.push_back(this);
}

void FocusScope::onDisable() {
    // Entries whose scope no longer exists are swept out along with this one.
    std::erase_if(st().scopes, [this](const Ref<FocusScope>& r) { return r.get() == nullptr || r.get() == this; });
}

namespace {
// A panel parked off-screen (boards slid in and out of view) is not in charge.
bool onScreen(const FocusScope& s) {
    const auto* rt = s.gameObject()->getComponent<RectTransform>();
    const Canvas* c = rt ? rt->canvas() : nullptr;
    // Only a panel on an overlay canvas can be tested against the screen; the others count as
    // visible.
    if (!rt || !c || !c->isOverlay()) return true;
    const Rect r = rt->screenRect();
    const Vec2 screen = Canvas::screenSize();
    // Strict comparisons: on a 1280 wide screen a panel starting at x = 1280 is out.
    return r.x < screen.x && r.y < screen.y && r.x + r.w > 0 && r.y + r.h > 0;
}
}  // namespace

FocusScope* FocusScope::top() {
    FocusScope* best = nullptr;
    for (const auto& r : st().scopes)
        if (FocusScope* s = r.get();
            s && s->isActiveAndEnabled() && onScreen(*s) && (!best || s->sequence_ > best->sequence_))
            best = s;
    return best;
}

void FocusScope::collect(std::vector<Selectable*>& out) const { collectBelow(*gameObject(), out); }

Selectable* FocusNavigator::focused() { return st().focused.get(); }

void FocusNavigator::clear() { setFocus(nullptr); }

void FocusNavigator::move(Move m) {
    FocusScope* scope = FocusScope::top();
    if (!scope || m == Move::None) return;
    auto& list = st().scratch;
    list.clear();
    scope->collect(list);
    if (list.empty()) return;
    Selectable* cur = st().focused.get();
    // A focus left in another panel, or on a widget that can't be used now, counts as no focus.
    const bool inScope = cur && std::find(list.begin(), list.end(), cur) != list.end();
    if (!inScope) {
        // The first key only shows where the focus is.
        Selectable* first = nullptr;
        if (GameObject* f = scope->firstSelected.get())
            for (Selectable* s : list)
                if (s->gameObject() == f) first = s;
        setFocus(first ? first : list.front());
        return;
    }
    Selectable* next = nullptr;
    switch (m) {
    case Move::Next: {
        auto it = std::find(list.begin(), list.end(), cur);
        // With three widgets the third leads back to the first. With a single one `next` equals
        // `cur` and setFocus does nothing.
        next = (it + 1 == list.end()) ? list.front() : *(it + 1);
        break;
    }
    case Move::Up: next = nearest(*cur, {0, 1}, list); break;  // screen y grows upwards
    case Move::Down: next = nearest(*cur, {0, -1}, list); break;
    case Move::Left: next = nearest(*cur, {-1, 0}, list); break;
    case Move::Right: next = nearest(*cur, {1, 0}, list); break;
    case Move::None: break;
    }
    // With nothing ahead the focus stays where it is.
    if (next) setFocus(next);
}

void FocusNavigator::submit() {
    Selectable* cur = st().focused.get();
    FocusScope* scope = FocusScope::top();
    // The focus may be stale here, for instance when a dialog has opened over the focused menu. It
    // is then dropped and the key press only shows the focus in the scope in charge, so a covered
    // button isn't clicked.
    if (!cur || !scope || !cur->isInteractable() || !cur->gameObject()->isDescendantOf(scope->gameObject())) {
        if (scope && cur != nullptr) setFocus(nullptr);
        move(Move::Next);  // nothing focused yet: show the focus first
        return;
    }
    // Other kinds of Selectable keep the focus but don't react to submit.
    if (auto* b = dynamic_cast<Button*>(cur)) b->click();
}

void FocusNavigator::cancel() {
    if (FocusScope* scope = FocusScope::top()) runCalls(scope->onCancelCalls, {}, scope->gameObject());
}

void FocusNavigator::step(bool touchBegan) {
    // The order matters: touches first, then stale focus, then keys, so a key pressed in the same
    // frame works on a cleaned-up focus.
    if (touchBegan) setFocus(nullptr);
    // A focused widget that was hidden or disabled meanwhile gives the focus up.
    if (Selectable* cur = st().focused.get(); cur && (!cur->isInteractable() || !cur->isFocused())) setFocus(nullptr);
    if (!FocusScope::top()) return;
    if (Input::getActionDown("ui_up")) move(Move::Up);
    if (Input::getActionDown("ui_down")) move(Move::Down);
    // Read again after up and down, since these may have moved the focus to a widget that wants
    // left and right for itself.
    const Selectable* cur = st().focused.get();
    const bool widgetTakesLeftRight = cur && cur->takesHorizontalMoves();
    if (Input::getActionDown("ui_left") && !widgetTakesLeftRight) move(Move::Left);
    if (Input::getActionDown("ui_right") && !widgetTakesLeftRight) move(Move::Right);
    if (Input::getActionDown("ui_next")) move(Move::Next);
    if (Input::getActionDown("ui_submit")) submit();
    if (Input::getActionDown("ui_cancel")) cancel();
}

BN_REGISTER(FocusScope) {
    c.field("firstSelected", &FocusScope::firstSelected);
    c.field("onCancel", &FocusScope::onCancelCalls);
}

}  // namespace bn
