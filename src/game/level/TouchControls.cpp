// SPDX-License-Identifier: MIT

#include "game/level/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "game/level/NinjaMovementScript.h"

namespace game {

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

// ---------------------------------------------------------------------------------------------
// Touch areas

namespace {
// Raw pointers to the areas that are currently enabled; pick() walks this list instead of
// searching the scene. As a function-local static it is built on first use, so it does not depend
// on the initialisation order of other files' statics. The list owns nothing, so an area must
// leave it before its memory goes.
std::vector<TouchArea*>& areaList() {
    static std::vector<TouchArea*> list = [] {
        std::vector<TouchArea*> v;
        v.reserve(64);
        return v;
    }();
    return list;
}

// Removing an area that is not in the list does nothing, so disable, destroy and the destructor
// can all call this for the same object.
void forget(TouchArea* a) {
    auto& l = areaList();
    l.erase(std::remove(l.begin(), l.end(), a), l.end());
}

// The enabled dispatchers, kept so that the static pressHeldOn() can reach them without being
// handed one. Same ownership rule as areaList().
std::vector<CameraTouchControl*>& dispatcherList() {
    static std::vector<CameraTouchControl*> list = [] {
        std::vector<CameraTouchControl*> v;
        v.reserve(4);
        return v;
    }();
    return list;
}

void forgetDispatcher(CameraTouchControl* d) {
    auto& l = dispatcherList();
    l.erase(std::remove(l.begin(), l.end(), d), l.end());
}

// The range check comes first because shifting by a negative amount or by 32 and more is
// undefined. The cast to unsigned keeps layer 31 from dragging the sign bit along. Example: mask 5
// holds layers 0 and 2, as 5 >> 2 is 1 and its lowest bit is set, while layer 1 gives 2 and fails.
bool inMask(int mask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

// Looks the player up by tag only while `ref` is empty and leaves the result in it, so later calls
// skip the search. Still null when no tagged object has the script, which is why callers test the
// result.
NinjaMovementScript* findPlayer(bn::Ref<NinjaMovementScript>& ref) {
    if (!ref) {
        if (GameObject* p = bn::findWithTag("Player")) ref = p->getComponent<NinjaMovementScript>();
    }
    return ref.get();
}

// An unassigned sprite is skipped, so a button works without its highlight.
void tint(bn::Ref<bn::SpriteRenderer>& s, bn::Color c) {
    if (bn::SpriteRenderer* r = s.get()) r->color = c;
}
}  // namespace

bool TouchArea::contains(Vec2 world) const {
    const Vec3 s = transform()->lossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    const Vec3 p = transform()->position();
    const Vec2 c{p.x + offset.x * sx, p.y + offset.y * sy};
    const Vec2 d = world - c;
    if (shape == TouchShape::Circle) {
        // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 with
        // scale (2, 1) gives 1. Squared lengths are compared to avoid a square root.
        const float r = radius * std::max(sx, sy);
        return d.sqrLength() <= r * r;
    }
    return std::fabs(d.x) <= size.x * sx * 0.5f && std::fabs(d.y) <= size.y * sy * 0.5f;
}

void TouchArea::onEnable() {
    auto& l = areaList();
    // The search keeps an area from being listed twice if it is enabled again while still
    // registered.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void TouchArea::onDisable() { forget(this); }
void TouchArea::onDestroy() { forget(this); }
TouchArea::~TouchArea() { forget(this); }

const std::vector<TouchArea*>& TouchArea::all() { return areaList(); }

// ---------------------------------------------------------------------------------------------
// Dispatcher

std::array<Vec3, CameraTouchControl::kTouchSlots> CameraTouchControl::inputHitPos{};
// World-space points per touch slot, the slot being the index into the frame's touch list.
// inputHitPos is where the last rayCast() hit; DragPos also follows the finger while it is held.
// Both are static, so buttons read them without knowing the dispatcher, and every dispatcher
// writes the same slots.
std::array<Vec3, CameraTouchControl::kTouchSlots> CameraTouchControl::DragPos{};

void CameraTouchControl::start() {
    // The arrays are static and outlive a scene, so points left from an earlier one are cleared
    // here.
    inputHitPos.fill(Vec3{});
    DragPos.fill(Vec3{});
}

void CameraTouchControl::onEnable() {
    auto& l = dispatcherList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void CameraTouchControl::onDisable() { forgetDispatcher(this); }
void CameraTouchControl::onDestroy() { forgetDispatcher(this); }
CameraTouchControl::~CameraTouchControl() { forgetDispatcher(this); }

// A camera on the same object wins over the main camera. The result can be null, which pick() and
// update() both handle.
bn::Camera* CameraTouchControl::camera() const {
    if (bn::Camera* c = getComponent<bn::Camera>()) return c;
    return bn::Camera::main();
}

// Finds the nearest enabled area under a screen point without touching the shared arrays. For each
// area the ray is cut with the plane at that area's z, and the cut point is tested with
// contains(). `hit` is written only when an area is found.
bool CameraTouchControl::pick(Vec2 screen, TouchRayHit& hit) const {
    const bn::Camera* cam = camera();
    if (!cam) return false;
    const bn::Ray ray = cam->screenPointToRay(screen);
    // A ray running parallel to the area planes never crosses them, and the division below would
    // blow up.
    if (std::fabs(ray.direction.z) < 1e-6f) return false;
    float best = kRayLength;
    bool found = false;
    for (TouchArea* a : TouchArea::all()) {
        if (!a->isActiveAndEnabled() || !inMask(IncludeThisLayer, a->gameObject()->layer())) continue;
        const float z = a->transform()->position().z;
        // Distance along the ray to the area's plane: from origin z -10 with direction z 1, an
        // area at z 0 gives 10. A negative value lies behind the origin.
        const float d = (z - ray.origin.z) / ray.direction.z;
        // `best` starts at the ray length, so areas beyond it drop out here too. On an equal
        // distance the area found first is kept; the `found` test still lets a first hit at
        // exactly the full length through.
        if (d < 0 || d > best || (found && d == best)) continue;
        const Vec3 p = ray.getPoint(d);
        if (!a->contains(p)) continue;
        best = d;
        found = true;
        hit.object = a->gameObject();
        hit.point = {p.x, p.y, z};
    }
    return found;
}

// pick() plus bookkeeping: a hit stores its point in both arrays, a miss leaves the slot's old
// points alone. Handlers rely on this having run before their message arrives.
GameObject* CameraTouchControl::rayCast(Vec2 screen, int i) {
    if (i < 0 || i >= kTouchSlots) return nullptr;
    TouchRayHit hit;
    if (!pick(screen, hit)) return nullptr;
    inputHitPos[static_cast<std::size_t>(i)] = hit.point;
    DragPos[static_cast<std::size_t>(i)] = hit.point;
    return hit.object;
}

void CameraTouchControl::press(Vec2 screen, int i) {
    if (i < 0 || i >= kTouchSlots) return;
    deliverPress(rayCast(screen, i), i);
}

void CameraTouchControl::deliverPress(GameObject* go, int i) {
    // Set before the message goes out, and read back after it, so that the raw `go` is not used
    // once receivers have run.
    lastGo = go;
    if (!go) return;
    go->sendMessage("OnPress_IE", i);
    // The message's receivers may have deactivated the object; its area still reports the press.
    if (GameObject* hit = lastGo.get())
        if (TouchArea* a = hit->getComponent<TouchArea>()) a->onPress.invoke(i);
}

// Presses `target` with a finger that is already down on it, whatever the phase in which it got
// there. Fingers being lifted and those the UI took are passed over. The first match wins, so one
// call delivers at most one press.
bool CameraTouchControl::pressHeld(GameObject* target) {
    const int n = std::min(bn::Input::touchCount(), kTouchSlots);
    for (int i = 0; i < n; ++i) {
        const bn::Touch& t = bn::Input::getTouch(i);
        if (t.phase == bn::TouchPhase::Ended || t.phase == bn::TouchPhase::Canceled) continue;
        if (bn::UI::consumesTouch(t.fingerId)) continue;
        TouchRayHit hit;
        if (!pick(t.position, hit) || hit.object != target) continue;
        inputHitPos[static_cast<std::size_t>(i)] = hit.point;
        DragPos[static_cast<std::size_t>(i)] = hit.point;
        deliverPress(target, i);
        return true;
    }
    return false;
}

bool CameraTouchControl::pressHeldOn(GameObject* target) {
    // A delivered press returns at once, so handlers that enable or disable dispatchers cannot
    // upset this loop over the list.
    for (CameraTouchControl* d : dispatcherList())
        if (d->isActiveAndEnabled() && d->pressHeld(target)) return true;
    return false;
}

// The message goes to the area under the finger as it lifts, which need not be the one pressed;
// TouchMenuButton's `tg` flag exists for that case. Lifting off every area sends nothing.
// rayCast() refreshes inputHitPos first, and Touch_BTN_Arrows::OnRelease_IE reads it.
void CameraTouchControl::release(Vec2 screen, int i) {
    if (i < 0 || i >= kTouchSlots) return;
    GameObject* go = rayCast(screen, i);
    lastGo = go;
    if (!go) return;
    // OnClick_IE goes out before OnRelease_IE.
    if (rayCast(screen, i) == go) go->sendMessage("OnClick_IE");
    go->sendMessage("OnRelease_IE", i);
    lastGo.reset();
}

void CameraTouchControl::drag(Vec2 screen, int i) {
    if (i < 0 || i >= kTouchSlots) return;
    TouchRayHit hit;
    if (pick(screen, hit)) DragPos[static_cast<std::size_t>(i)] = hit.point;
}

// Keeps DragPos comparable with buttons that move with the camera. If the camera moves 0.3 to the
// right while the finger is off every area, the stored x grows by 0.3 as well, so the finger stays
// on the same side of the arrow pad.
void CameraTouchControl::hold(Vec2 screen, int i, Vec3 cameraMoved) {
    if (i < 0 || i >= kTouchSlots) return;
    TouchRayHit hit;
    // The buttons travel with the camera: a finger still over one must follow it in world space,
    // and one held off every area keeps its place on the screen.
    if (pick(screen, hit)) DragPos[static_cast<std::size_t>(i)] = hit.point;
    else DragPos[static_cast<std::size_t>(i)] += cameraMoved;
}

void CameraTouchControl::update() {
    const bn::Camera* cam = camera();
    const Vec3 camNow = cam ? cam->transform()->position() : Vec3{};
    // Without a position from the previous update the movement is zero; otherwise the first frame,
    // or the first after a missing camera, would count the camera's whole position as movement.
    const Vec3 cameraMoved = haveCameraPos_ ? camNow - lastCameraPos_ : Vec3{};
    lastCameraPos_ = camNow;
    haveCameraPos_ = cam != nullptr;
    // Touches past the last slot are ignored, as the arrays have no room for them.
    const int n = std::min(bn::Input::touchCount(), kTouchSlots);
    for (int i = 0; i < n; ++i) {
        const bn::Touch& t = bn::Input::getTouch(i);
        if (bn::UI::consumesTouch(t.fingerId)) continue;  // the UI took this touch
        switch (t.phase) {
        case bn::TouchPhase::Began: press(t.position, i); break;
        case bn::TouchPhase::Ended: release(t.position, i); break;
        case bn::TouchPhase::Moved:
        case bn::TouchPhase::Stationary: hold(t.position, i, cameraMoved); break;
        case bn::TouchPhase::Canceled: break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Arrow pad

NinjaMovementScript* Touch_BTN_Arrows::player() { return findPlayer(NinjaMovScript); }

void Touch_BTN_Arrows::awake() {
    IsPressed = false;
    RightSide = false;
    LeftSide = false;
}

void Touch_BTN_Arrows::OnPress_IE(int i) {
    if (i < 0 || i >= CameraTouchControl::kTouchSlots) return;
    // Remembered so that lateUpdate() and OnRelease_IE() look at this finger's slot.
    StoredTouchID = i;
    IsPressed = true;
    NinjaMovementScript* p = player();
    // The pad is one area split at its centre; a hit exactly on the centre counts as right. The
    // right half lights ButtonLeft_EnableSprite and the left half ButtonRight_EnableSprite, and
    // the other methods follow the same pairing.
    if (CameraTouchControl::inputHitPos[static_cast<std::size_t>(i)].x >= transform()->position().x) {
        tint(ButtonLeft_EnableSprite, ColorON);
        RightSide = true;
        if (p) p->Button_Right_press();
    } else {
        tint(ButtonRight_EnableSprite, ColorON);
        LeftSide = true;
        if (p) p->Button_Left_press();
    }
}

// Lets a held finger slide from one direction to the other without lifting. With the pad at x 5, a
// finger going from 5.4 to 4.9 while right is held switches to left. Both comparisons are strict,
// so a finger exactly on the centre keeps the side it had.
void Touch_BTN_Arrows::lateUpdate() {
    if (!IsPressed) return;
    const float x = CameraTouchControl::DragPos[static_cast<std::size_t>(StoredTouchID)].x;
    const float b = transform()->position().x;
    NinjaMovementScript* p = player();
    if (RightSide && x < b) {
        RightSide = false;
        LeftSide = true;
        tint(ButtonRight_EnableSprite, ColorON);
        tint(ButtonLeft_EnableSprite, ColorOFF);
        if (p) {
            // The old direction is released before the new one is pressed, so the player script is
            // not told to hold both.
            p->Button_Right_release();
            p->Button_Left_press();
        }
    } else if (!RightSide && x > b) {
        RightSide = true;
        LeftSide = false;
        tint(ButtonRight_EnableSprite, ColorOFF);
        tint(ButtonLeft_EnableSprite, ColorON);
        if (p) {
            p->Button_Left_release();
            p->Button_Right_press();
        }
    }
}

void Touch_BTN_Arrows::pressHeldTouch() {
    // Picks up a finger that was resting on the pad already. The press comes back through
    // OnPress_IE(), which sets the flags; the IsPressed test stops a second press on top of a held
    // one.
    if (!IsPressed && isActiveAndEnabled()) CameraTouchControl::pressHeldOn(gameObject());
}

// Lets go of whatever is held, since a disabled pad no longer runs lateUpdate() and the player
// would keep running. The flags are cleared even when no player is found.
void Touch_BTN_Arrows::onDisable() {
    if (!IsPressed) return;
    NinjaMovementScript* p = player();
    if (p && RightSide) p->Button_Right_release();
    if (p && LeftSide) p->Button_Left_release();
    tint(ButtonLeft_EnableSprite, ColorOFF);
    tint(ButtonRight_EnableSprite, ColorOFF);
    IsPressed = RightSide = LeftSide = false;
}

void Touch_BTN_Arrows::OnRelease_IE(int /*i*/) {
    // The point where the finger lifted, stored by release() just before it sent this message.
    const float x = CameraTouchControl::inputHitPos[static_cast<std::size_t>(StoredTouchID)].x;
    NinjaMovementScript* p = player();
    bool rightHalf = transform()->position().x <= x;
    // A finger can cross the middle and lift within one frame: then the side it lifted on is not
    // the held one, and releasing that side alone would leave the other direction stuck on.
    if (rightHalf && !RightSide && LeftSide) rightHalf = false;
    else if (!rightHalf && !LeftSide && RightSide) rightHalf = true;
    // Example: pad at x 5, right held, finger lifts at 4.8 before lateUpdate() saw the crossing.
    // The point says left, but only RightSide is set, so the correction above turns it back and
    // right is released.
    if (rightHalf) {
        RightSide = false;
        if (p) p->Button_Right_release();
        tint(ButtonLeft_EnableSprite, ColorOFF);
    } else {
        LeftSide = false;
        if (p) p->Button_Left_release();
        tint(ButtonRight_EnableSprite, ColorOFF);
    }
    // A second finger can add the other side's flag, so the pad counts as released only when
    // neither is set.
    if (!RightSide && !LeftSide) IsPressed = false;
}

// ---------------------------------------------------------------------------------------------
// Jump

NinjaMovementScript* Touch_BTN_Jump::player() { return findPlayer(NinjaMovScript); }

void Touch_BTN_Jump::OnPress_IE(int) {
    if (NinjaMovementScript* p = player()) p->Button_Jump_press();
    tint(ButtonEnabledSprite, ColorON);
}

void Touch_BTN_Jump::OnRelease_IE(int) {
    if (NinjaMovementScript* p = player()) p->Button_Jump_release();
    tint(ButtonEnabledSprite, ColorOFF);
}

// ---------------------------------------------------------------------------------------------
// Menu-style buttons

void TouchMenuButton::OnPress_IE(int) {
    tint(ButtonEnabledSprite, ColorON);
    if (bn::AudioSource* s = ClickSound.get()) s->play();
    // Arms the button; OnRelease_IE() acts only when armed, so a finger that slides in from
    // elsewhere and lifts here triggers nothing.
    tg = true;
}

void TouchMenuButton::OnRelease_IE(int) {
    tint(ButtonEnabledSprite, ColorOFF);
    if (!tg) return;
    // Disarmed before act(), so a second release cannot run the action again. With staysArmed_
    // set, `tg` is left on and later releases act too.
    if (!staysArmed_) tg = false;
    act();
}

void Touch_BTN_Back::act() { bn::Engine::get().scenes().loadScene("LevelSelect"); }
void Touch_BTN_Play::act() { bn::Engine::get().scenes().loadScene("LevelSelect"); }
// The explicit string_view selects loading by name; loadScene() also takes an index, as the
// restart button uses.
void Touch_BTN_Next::act() { bn::Engine::get().scenes().loadScene(std::string_view(nextLevel)); }
void Touch_BTN_Restart::act() {
    bn::SceneManager& sm = bn::Engine::get().scenes();
    // Loading the active scene again by its index is what restarts the level.
    sm.loadScene(sm.activeSceneIndex());
}

// ---------------------------------------------------------------------------------------------
// Corner placement

void TouchCornerAnchor::place() {
    const bn::Camera* cam = bn::Camera::main();
    if (!cam) return;
    // Starts as the whole camera view and is narrowed below when a panel with a usable rectangle
    // is set.
    bn::Rect v = cam->worldViewRect();
    if (const GameObject* g = panel.get())
        if (const auto* rt = g->getComponent<bn::RectTransform>()) {
            // The panel's screen rectangle as fractions of the screen, applied to the view.
            const bn::Rect r = rt->screenRect();
            // At least 1, so a zero screen size cannot cause a division by zero.
            const float W = static_cast<float>(std::max(1, bn::Application::screenWidth()));
            const float H = static_cast<float>(std::max(1, bn::Application::screenHeight()));
            // Example: on a 1600 pixel wide screen, a panel at x 400 and 800 wide covers the
            // second and third quarters. For a view from -8 with width 16 that gives x -4 and
            // width 8. An empty panel rectangle leaves the full view in use.
            if (r.w > 0 && r.h > 0) v = {v.x + v.w * r.x / W, v.y + v.h * r.y / H, v.w * r.w / W, v.h * r.h / H};
        }
    const Vec3 p = transform()->position();
    // The anchor is a fraction of the rectangle and the offset is in world units: anchor.x 1 and
    // offset.x -1 in a view from -8 with width 16 land at 7. z is kept, as pick() uses it to order
    // the areas.
    transform()->setPosition({v.x + anchor.x * v.w + offset.x, v.y + anchor.y * v.h + offset.y, p.z});
}

// ---------------------------------------------------------------------------------------------
// Drawn for the device in hand

namespace {
bool keysOrPad(bn::InputDevice d) { return d == bn::InputDevice::Keyboard || d == bn::InputDevice::Gamepad; }

// The root itself counts as under it. A null root matches nothing, because the loop ends before
// `o` becomes null.
bool isUnder(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

// Collects the sprites and canvas groups once; sprites added under the controls later are not
// faded.
void TouchControlsView::start() {
    std::vector<bn::SpriteRenderer*> found;
    for (const auto& r : worldControls)
        if (GameObject* o = r.get()) o->getComponentsInChildren(found, true);
    for (bn::SpriteRenderer* f : found) sprites_.emplace_back(f);
    for (const auto& r : canvasControls)
        if (GameObject* o = r.get()) {
            bn::CanvasGroup* g = o->getComponent<bn::CanvasGroup>();
            // A control without a CanvasGroup gets one, so that apply() has an alpha to set for
            // each.
            groups_.push_back(g ? g : o->addComponent<bn::CanvasGroup>());
        }
    // Taken as the baseline, so presses made before this view started do not look new in the first
    // update().
    presses_ = bn::Input::devicePresses();
    // Both values are set together so the controls open fully shown or fully hidden, with no fade.
    // They show only on a touch screen whose last used device was not a keyboard or gamepad.
    target_ = opacity_ = bn::Input::hasTouchScreen() && !keysOrPad(bn::Input::lastDevice()) ? 1.f : 0.f;
    apply();
}

// True only for a touch that began this frame, so a finger resting on the screen does not keep
// bringing the controls back.
bool TouchControlsView::pointerPressOnField() const {
    const int n = bn::Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const bn::Touch& t = bn::Input::getTouch(i);
        if (t.phase != bn::TouchPhase::Began) continue;
        if (!bn::UI::consumesTouch(t.fingerId)) return true;  // the play field or a world control
        // A press the UI took counts only on one of the faded buttons (not the pause button).
        const GameObject* hit = bn::UI::raycast(t.position);
        for (const auto& r : canvasControls)
            if (hit && isUnder(hit, r.get())) return true;
    }
    return false;
}

// Showing is immediate and hiding is gradual. A touch is tested first, so it wins over a key
// pressed in the same frame.
void TouchControlsView::update() {
    const std::uint32_t presses = bn::Input::devicePresses();
    const bool pressed = presses != presses_;
    // Stored on every update, so one press is reported as new only once.
    presses_ = presses;
    if (pointerPressOnField()) {
        target_ = opacity_ = 1;  // at once: the finger is already on its way to a button
    } else if (pressed && keysOrPad(bn::Input::lastDevice())) {
        target_ = 0;
    }
    // Only ever fades down, and stops at the target. A frame lasting a tenth of kFadeSeconds takes
    // 0.1 off the opacity. Unscaled time lets the fade run on while game time is slowed or
    // stopped.
    if (opacity_ > target_) opacity_ = std::max(target_, opacity_ - bn::Time::unscaledDeltaTime() / kFadeSeconds);
    apply();
}

void TouchControlsView::apply() {
    // Writes `fade` rather than the colour, so the highlight colours set by tint() are kept.
    for (auto& r : sprites_)
        if (bn::SpriteRenderer* sr = r.get()) sr->fade = opacity_;
    for (auto& g : groups_)
        if (bn::CanvasGroup* cg = g.get()) cg->alpha = opacity_;
}

// ---------------------------------------------------------------------------------------------
// Dash after-images, footsteps, show/hide groups

void PlayerDash::ShowGhost(int i) {
    if (i < 0 || i >= static_cast<int>(DGhost.size())) return;
    GameObject* g = DGhost[static_cast<std::size_t>(i)].get();
    if (!g) return;
    const NinjaMovementScript* p = playerScript.get();
    // Without a player script the ghost faces right.
    const bool right = p ? p->PlayerLooksRight : true;
    // A negative x scale mirrors the ghost to match the player. This sets the whole local scale,
    // replacing any size given to the ghost object.
    g->transform()->setLocalScale({right ? 1.f : -1.f, 1, 1});
    if (bn::Animator* a = g->getComponent<bn::Animator>()) a->setTrigger("Show");
    g->transform()->setPosition(transform()->position());
}

void PlayerDash::Step() {
    // The level controller plays the footstep.
    if (GameObject* level = bn::findObject("MainEventLog")) level->sendMessage("Step");
}

void MainBtn::HireAndShow() {
    // Showing comes before hiding, so an object in both lists ends up hidden.
    for (auto& o : ShowItem)
        if (GameObject* g = o.get()) g->setActive(true);
    for (auto& o : HireItems)
        if (GameObject* g = o.get()) g->setActive(false);
}

// ---------------------------------------------------------------------------------------------

BN_REGISTER(TouchArea) {
    // The strings are the names data uses, for example a map property "TouchArea.shape", so
    // changing one breaks data that sets it.
    c.enumField("shape", &TouchArea::shape, {"Rect", "Circle"});
    c.field("size", &TouchArea::size).field("radius", &TouchArea::radius).field("offset", &TouchArea::offset);
}

BN_REGISTER(CameraTouchControl) {
    c.field("lastGo", &CameraTouchControl::lastGo).field("IncludeThisLayer", &CameraTouchControl::IncludeThisLayer);
}

BN_REGISTER(Touch_BTN_Arrows) {
    using A = Touch_BTN_Arrows;
    c.field("NinjaMovScript", &A::NinjaMovScript).field("IsPressed", &A::IsPressed);
    c.field("RightSide", &A::RightSide).field("LeftSide", &A::LeftSide);
    c.field("ColorON", &A::ColorON).field("ColorOFF", &A::ColorOFF);
    c.field("ButtonLeft_EnableSprite", &A::ButtonLeft_EnableSprite);
    c.field("ButtonRight_EnableSprite", &A::ButtonRight_EnableSprite);
    c.field("StoredTouchID", &A::StoredTouchID);
    // These names match the strings CameraTouchControl passes to sendMessage(); the two sides have
    // to change together.
    c.method("OnPress_IE", &A::OnPress_IE).method("OnRelease_IE", &A::OnRelease_IE);
}

BN_REGISTER(Touch_BTN_Jump) {
    using J = Touch_BTN_Jump;
    c.field("NinjaMovScript", &J::NinjaMovScript).field("ColorON", &J::ColorON).field("ColorOFF", &J::ColorOFF);
    c.field("ButtonEnabledSprite", &J::ButtonEnabledSprite);
    c.method("OnPress_IE", &J::OnPress_IE).method("OnRelease_IE", &J::OnRelease_IE);
}

BN_REGISTER(TouchMenuButton) {
    using M = TouchMenuButton;
    c.field("ColorON", &M::ColorON).field("ColorOFF", &M::ColorOFF);
    c.field("ButtonEnabledSprite", &M::ButtonEnabledSprite).field("ClickSound", &M::ClickSound);
    c.field("tg", &M::tg);
    c.method("OnPress_IE", &M::OnPress_IE).method("OnRelease_IE", &M::OnRelease_IE);
}
BN_REGISTER(Touch_BTN_Back) {}
BN_REGISTER(Touch_BTN_Play) {}
BN_REGISTER(Touch_BTN_Next) { c.field("nextLevel", &Touch_BTN_Next::nextLevel); }
BN_REGISTER(Touch_BTN_Restart) {}
BN_REGISTER(Touch_BTN_Resume) {}
BN_REGISTER(Touch_BTN_ShareFB) {}
BN_REGISTER(Touch_BTN_ShareTwinter) {}

BN_REGISTER(TouchCornerAnchor) {
    c.field("anchor", &TouchCornerAnchor::anchor)
        .field("offset", &TouchCornerAnchor::offset)
        .field("panel", &TouchCornerAnchor::panel);
}

BN_REGISTER(TouchControlsView) {
    // Only the two authored lists are registered; the sprites and groups that get faded are
    // derived from them in start().
    c.field("worldControls", &TouchControlsView::worldControls)
        .field("canvasControls", &TouchControlsView::canvasControls);
}

BN_REGISTER(PlayerDash) {
    c.field("DGhost", &PlayerDash::DGhost)
        .field("playerScript", &PlayerDash::playerScript)
        .field("anim", &PlayerDash::anim);
    c.method("ShowGhost", &PlayerDash::ShowGhost).method("Step", &PlayerDash::Step);
}

BN_REGISTER(MainBtn) {
    c.field("ShowItem", &MainBtn::ShowItem).field("HireItems", &MainBtn::HireItems);
    c.method("HireAndShow", &MainBtn::HireAndShow);
}

BN_REGISTER(CameraTarget) {}
BN_REGISTER(TransFormer) {}

}  // namespace game
