// SPDX-License-Identifier: MIT

// The in-level touch controls: sprites placed in the world in front of the camera. The dispatcher
// on the camera casts a ray from the camera through every touch against the world-space touch
// areas on its layers and sends the hit object "OnPress_IE", "OnClick_IE" and "OnRelease_IE". The
// buttons react to those messages: the arrow pad and the jump button drive the player controller,
// the menu-style buttons give press feedback and some load a scene.
//
// Touches that began on the UI belong to the UI and are never cast. Keyboard and gamepad actions
// reach the player controller on their own path, beside these buttons.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Widgets.h"

namespace bn {
class Animator;
class CanvasGroup;
class AudioSource;
class Camera;
class SpriteRenderer;
}  // namespace bn

namespace game {

class NinjaMovementScript;

// A touch target in world units on its object: a rectangle (`size`) or a circle (`radius`) around
// the object's position plus `offset`, both scaled by the object's world scale.
enum class TouchShape : int { Rect, Circle };

class TouchArea : public bn::Behaviour {
    BN_COMPONENT(TouchArea, bn::Behaviour)
public:
    TouchShape shape = TouchShape::Rect;
    bn::Vec2 size{1, 1};
    float radius = 0.5f;
    bn::Vec2 offset{0, 0};

    // Raised after the dispatcher has sent "OnPress_IE" for a press on this area, with the touch
    // index. Run-time handlers only: a copy starts without any.
    bn::UIEvent<int> onPress;

    TouchArea() = default;
    ~TouchArea() override;

    bool contains(bn::Vec2 world) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Active areas, in the order they were enabled.
    static const std::vector<TouchArea*>& all();
};

struct TouchRayHit {
    bn::GameObject* object = nullptr;
    bn::Vec3 point;
};

class CameraTouchControl : public bn::Behaviour {
    BN_COMPONENT(CameraTouchControl, bn::Behaviour)
public:
    static constexpr int kTouchSlots = 20;
    static constexpr float kRayLength = 200.f;

    // Shared by every dispatcher: where each touch index last hit an area at its press or release,
    // and while it moved.
    static std::array<bn::Vec3, kTouchSlots> inputHitPos;
    static std::array<bn::Vec3, kTouchSlots> DragPos;

    bn::Ref<bn::GameObject> lastGo;
    int IncludeThisLayer = ~0;  // layer mask the touch rays see

    CameraTouchControl() = default;
    ~CameraTouchControl() override;

    void start() override;   // clears the shared positions
    void update() override;  // dispatches this frame's touches
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The three touch actions for a screen point (pixels, bottom-left origin) and a touch index.
    // Indices outside 0..19 are ignored.
    void press(bn::Vec2 screen, int i);
    void release(bn::Vec2 screen, int i);
    void drag(bn::Vec2 screen, int i);
    // A held touch (moved or still) while the camera moved by `cameraMoved` since the last frame.
    void hold(bn::Vec2 screen, int i, bn::Vec3 cameraMoved);

    // A finger already down over `target` (one that came on screen under it) presses it now, as
    // if it had just touched it: true when one did. The first such touch of this dispatcher counts.
    bool pressHeld(bn::GameObject* target);
    // The same through every enabled dispatcher, until one finds such a touch.
    static bool pressHeldOn(bn::GameObject* target);

    // Casts through a screen point; on a hit stores the point in entry i of both arrays.
    bn::GameObject* rayCast(bn::Vec2 screen, int i);
    // The nearest area along the camera's ray through a screen point, without storing anything.
    bool pick(bn::Vec2 screen, TouchRayHit& hit) const;

private:
    bn::Camera* camera() const;
    // "OnPress_IE" with index i to the object a press hit (none: nothing), then its area's event.
    void deliverPress(bn::GameObject* go, int i);
    bn::Vec3 lastCameraPos_;
    bool haveCameraPos_ = false;
};

// The left/right pad: one object whose x divides it into a left and a right half.
class Touch_BTN_Arrows : public bn::Behaviour {
    BN_COMPONENT(Touch_BTN_Arrows, bn::Behaviour)
public:
    bn::Ref<NinjaMovementScript> NinjaMovScript;  // found by tag "Player" when unset
    bool IsPressed = false;
    bool RightSide = false;
    bool LeftSide = false;
    bn::Color ColorON{1, 1, 1, 1};
    bn::Color ColorOFF{1, 1, 1, 0.45f};
    bn::Ref<bn::SpriteRenderer> ButtonLeft_EnableSprite;   // lit while the right half is held
    bn::Ref<bn::SpriteRenderer> ButtonRight_EnableSprite;  // lit while the left half is held
    int StoredTouchID = 0;

    void awake() override;
    // The slide check runs after the dispatcher's update, so a crossing is seen in the same frame.
    void lateUpdate() override;
    // Hidden while held (control removed): the held side is let go, as no release will come.
    void onDisable() override;
    // Back on screen with a finger still on it: that finger presses the pad now (no press of it
    // will come). Called by the level controller when it gives control back.
    void pressHeldTouch();

    void OnPress_IE(int i);
    void OnRelease_IE(int i);

private:
    NinjaMovementScript* player();
};

class Touch_BTN_Jump : public bn::Behaviour {
    BN_COMPONENT(Touch_BTN_Jump, bn::Behaviour)
public:
    bn::Ref<NinjaMovementScript> NinjaMovScript;  // found by tag "Player" when unset
    bn::Color ColorON{1, 1, 1, 1};
    bn::Color ColorOFF{1, 1, 1, 0.45f};
    bn::Ref<bn::SpriteRenderer> ButtonEnabledSprite;

    void OnPress_IE(int i);
    void OnRelease_IE(int i);

private:
    NinjaMovementScript* player();
};

// Press feedback (colour, click sound) and, for some, a scene load on an armed release.
class TouchMenuButton : public bn::Behaviour {
    BN_COMPONENT(TouchMenuButton, bn::Behaviour)
public:
    bn::Color ColorON{1, 1, 1, 1};
    bn::Color ColorOFF{1, 1, 1, 0.45f};
    bn::Ref<bn::SpriteRenderer> ButtonEnabledSprite;
    bn::Ref<bn::AudioSource> ClickSound;
    bool tg = false;

    void OnPress_IE(int i);
    void OnRelease_IE(int i);

protected:
    virtual void act() {}
    bool staysArmed_ = false;  // arms before colouring and never disarms
};

class Touch_BTN_Back : public TouchMenuButton {
    BN_COMPONENT(Touch_BTN_Back, TouchMenuButton)
protected:
    void act() override;
};
class Touch_BTN_Play : public TouchMenuButton {
    BN_COMPONENT(Touch_BTN_Play, TouchMenuButton)
public:
    Touch_BTN_Play() { staysArmed_ = true; }

protected:
    void act() override;
};
class Touch_BTN_Next : public TouchMenuButton {
    BN_COMPONENT(Touch_BTN_Next, TouchMenuButton)
public:
    std::string nextLevel;

protected:
    void act() override;
};
class Touch_BTN_Restart : public TouchMenuButton {
    BN_COMPONENT(Touch_BTN_Restart, TouchMenuButton)
protected:
    void act() override;
};
class Touch_BTN_Resume : public TouchMenuButton {
    BN_COMPONENT(Touch_BTN_Resume, TouchMenuButton)
};
class Touch_BTN_ShareFB : public TouchMenuButton {
    BN_COMPONENT(Touch_BTN_ShareFB, TouchMenuButton)
};
class Touch_BTN_ShareTwinter : public TouchMenuButton {
    BN_COMPONENT(Touch_BTN_ShareTwinter, TouchMenuButton)
};

// Keeps a world-space control at a corner of the camera's view: `anchor` is the point of the view
// (0..1 in x and y), `offset` world units from it. Lets the buttons sit in the corners at any
// window shape. With a `panel` (the HUD's panel, which the banner placement keeps out of the banner
// band and inside the safe area) the corners are that panel's, so the controls stay clear of the
// banner; without a banner the panel is the whole screen.
class TouchCornerAnchor : public bn::Behaviour {
    BN_COMPONENT(TouchCornerAnchor, bn::Behaviour)
public:
    bn::Vec2 anchor{0, 0};
    bn::Vec2 offset{1.5f, 1.5f};
    bn::Ref<bn::GameObject> panel;  // a UI object with a RectTransform on an overlay canvas
    void onEnable() override { place(); }
    void lateUpdate() override { place(); }
    void place();
};

// Draws the on-screen controls only while the player plays with a pointer. A key or pad press
// fades them out; a touch or a mouse press on the play field (or on one of the controls) brings
// them back at once. A level starts with them hidden on a machine without a touch screen, or
// after a key or pad was the last thing pressed. Only their drawing changes: touch areas, buttons,
// cooldowns and lessons work the same shown or hidden.
class TouchControlsView : public bn::Behaviour {
    BN_COMPONENT(TouchControlsView, bn::Behaviour)
public:
    static constexpr float kFadeSeconds = 0.3f;  // real seconds from shown to hidden

    std::vector<bn::Ref<bn::GameObject>> worldControls;   // world-space touch sprites (and children)
    std::vector<bn::Ref<bn::GameObject>> canvasControls;  // UI buttons, faded through a canvas group

    bool shown() const { return target_ > 0; }
    float opacity() const { return opacity_; }

    void start() override;
    // Runs on real time: the level may be frozen (a lesson, the pause board).
    void update() override;

private:
    bool pointerPressOnField() const;
    void apply();

    float target_ = 1;
    float opacity_ = 1;
    std::uint32_t presses_ = 0;
    std::vector<bn::Ref<bn::SpriteRenderer>> sprites_;
    std::vector<bn::Ref<bn::CanvasGroup>> groups_;
};

// Dash after-images and footsteps, called by the dash and run animations' events.
class PlayerDash : public bn::Behaviour {
    BN_COMPONENT(PlayerDash, bn::Behaviour)
public:
    std::vector<bn::Ref<bn::GameObject>> DGhost;  // each with an animator
    bn::Ref<NinjaMovementScript> playerScript;
    bn::Ref<bn::Animator> anim;

    void ShowGhost(int i);
    void Step();
};

// Shows one group of objects and hides another.
class MainBtn : public bn::Behaviour {
    BN_COMPONENT(MainBtn, bn::Behaviour)
public:
    std::vector<bn::Ref<bn::GameObject>> ShowItem;
    std::vector<bn::Ref<bn::GameObject>> HireItems;
    void HireAndShow();
};

// Markers without data or behaviour: the camera target and the disguise object.
class CameraTarget : public bn::Behaviour {
    BN_COMPONENT(CameraTarget, bn::Behaviour)
};
class TransFormer : public bn::Behaviour {
    BN_COMPONENT(TransFormer, bn::Behaviour)
};

}  // namespace game
