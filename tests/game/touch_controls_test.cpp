// SPDX-License-Identifier: MIT

// The touch dispatcher and the on-screen buttons, driven through real input frames: the arrow
// pad's press, slide across the middle and release, a lift-off outside every area, the mouse as
// touch 0, touch indices past the arrays, and the small presentation components.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/NinjaMovementScript.h"
#include "game/level/TouchControls.h"

using bn::GameObject;
using bn::Vec2;
using bn::Vec3;

namespace {

using game::CameraTouchControl;
using game::Touch_BTN_Arrows;

// A layer number, not a mask: the dispatcher's mask needs the matching bit, 1 << 5 = 32.
constexpr int kControlsLayer = 5;
const bn::Color kOn{1, 1, 1, 1};
const bn::Color kOff{0.2f, 0.2f, 0.2f, 1};

// Fixture with one camera carrying the dispatcher, one arrow pad and one player. Input reaches the
// pad as it does in play: an event is queued in screen pixels, a tick hands it out, and the pad's
// effect is read back from the player's button flags.
class TouchControls : public ::testing::Test {
protected:
    void SetUp() override {
        bn::Engine::reset();
        bn::Input::reset();
        GameObject* c = bn::Engine::get().createObject("Main Camera");
        // Ten units in front of the z = 0 plane the pad stands on, so a smaller z means nearer to
        // the camera.
        c->transform()->setPosition({0, 0, -10});
        cam = c->addComponent<bn::Camera>();
        // A fixed 1280 x 720 view keeps the world-to-pixel conversion the same whatever window the
        // tests run with.
        cam->overrideWidth = 1280;
        cam->overrideHeight = 720;
        dispatcher = c->addComponent<CameraTouchControl>();
        dispatcher->IncludeThisLayer = 1 << kControlsLayer;

        GameObject* pl = bn::Engine::get().createObject("Ninja");
        pl->setActive(false);  // only its control entry points are used
        player = pl->addComponent<game::NinjaMovementScript>();

        GameObject* p = bn::Engine::get().createObject("Arrows");
        p->setLayer(kControlsLayer);
        // With the 4 x 2 area below, the pad covers x -7 to -3 and y -4 to -2. Its middle, x = -5,
        // divides left from right in every test here.
        p->transform()->setPosition({-5, -3, 0});
        auto* area = p->addComponent<game::TouchArea>();
        area->size = {4, 2};
        pad = p->addComponent<Touch_BTN_Arrows>();
        pad->NinjaMovScript = player;
        pad->ColorON = kOn;
        pad->ColorOFF = kOff;
        leftLamp = bn::Engine::get().createObject("L", p)->addComponent<bn::SpriteRenderer>();
        rightLamp = bn::Engine::get().createObject("R", p)->addComponent<bn::SpriteRenderer>();
        pad->ButtonLeft_EnableSprite = leftLamp;
        pad->ButtonRight_EnableSprite = rightLamp;
        frame();  // starts everything
    }
    void TearDown() override {
        // Engine and input are global state, so both are cleared again to keep touches and objects
        // out of the next test.
        bn::Engine::reset();
        bn::Input::reset();
    }

    // Uses the camera's position at the moment of the call: once the camera has moved, the same
    // world point gives another pixel.
    Vec2 screen(float x, float y) const { return cam->worldToScreenPoint({x, y, 0}); }
    // Queues one event and runs one frame, so the checks after a call see what that single frame
    // did with it.
    void touch(int i, bn::TouchPhase ph, float x, float y) {
        bn::Input::touchEvent(i, ph, screen(x, y));
        frame();
    }
    static void frame() { bn::Engine::get().tick(1.0 / 60); }
    bool left() const { return player->Btn_Left_bool; }
    bool right() const { return player->Btn_Right_bool; }

    bn::Camera* cam = nullptr;
    CameraTouchControl* dispatcher = nullptr;
    game::NinjaMovementScript* player = nullptr;
    Touch_BTN_Arrows* pad = nullptr;
    bn::SpriteRenderer* leftLamp = nullptr;
    bn::SpriteRenderer* rightLamp = nullptr;
};

TEST_F(TouchControls, PressOnEachHalfHoldsThatDirectionAndLightsTheOppositeLamp) {
    touch(0, bn::TouchPhase::Began, -6, -3);  // left half
    EXPECT_TRUE(pad->IsPressed);
    EXPECT_TRUE(pad->LeftSide);
    EXPECT_TRUE(left());
    EXPECT_FALSE(right());
    EXPECT_EQ(rightLamp->color, kOn);
    // The dispatcher records the hit in world units, not pixels, in a static array indexed by
    // touch.
    EXPECT_NEAR(CameraTouchControl::inputHitPos[0].x, -6, 1e-3f);
    touch(0, bn::TouchPhase::Ended, -6, -3);
    EXPECT_FALSE(pad->IsPressed);
    EXPECT_FALSE(left());
    EXPECT_EQ(rightLamp->color, kOff);

    touch(0, bn::TouchPhase::Began, 0, 2);    // a finger on empty screen ...
    touch(3, bn::TouchPhase::Began, -4, -3);  // ... and one on the right half: the loop index counts
    // The finger was sent as 3 but is second in the list of live touches, so the pad stores 1.
    EXPECT_EQ(pad->StoredTouchID, 1);
    EXPECT_TRUE(right());
    EXPECT_EQ(leftLamp->color, kOn);
    // Lifted before finger 0, while it still has index 1, the one the pad stored at the press.
    touch(3, bn::TouchPhase::Ended, -4, -3);
    touch(0, bn::TouchPhase::Ended, 0, 2);
    EXPECT_FALSE(right());
    EXPECT_FALSE(pad->IsPressed);
    EXPECT_EQ(leftLamp->color, kOff);
}

TEST_F(TouchControls, SlideAcrossTheMiddleSwitchesDirectionInTheSameFrame) {
    touch(0, bn::TouchPhase::Began, -6, -3);
    ASSERT_TRUE(left());
    touch(0, bn::TouchPhase::Moved, -4.5f, -3);  // crosses x = -5 in this frame
    EXPECT_TRUE(right());
    EXPECT_FALSE(left());
    EXPECT_TRUE(pad->RightSide);
    EXPECT_FALSE(pad->LeftSide);
    EXPECT_EQ(leftLamp->color, kOn);
    EXPECT_EQ(rightLamp->color, kOff);
    touch(0, bn::TouchPhase::Moved, -5.5f, -3);  // and back
    EXPECT_TRUE(left());
    EXPECT_FALSE(right());
    EXPECT_EQ(rightLamp->color, kOn);
    EXPECT_EQ(leftLamp->color, kOff);
    touch(0, bn::TouchPhase::Ended, -5.5f, -3);
    EXPECT_FALSE(left());
    EXPECT_FALSE(pad->IsPressed);
}

TEST_F(TouchControls, LiftingOutsideEveryAreaKeepsTheDirectionHeld) {
    touch(0, bn::TouchPhase::Began, -6, -3);
    touch(0, bn::TouchPhase::Moved, 0, 2);  // off the pad: the drag point stays where it was
    EXPECT_TRUE(left());
    touch(0, bn::TouchPhase::Ended, 0, 2);
    EXPECT_TRUE(left());
    EXPECT_TRUE(pad->IsPressed);
    // The lift hit nothing, so the dispatcher is left without a target, although the pad still
    // counts as pressed.
    EXPECT_EQ(dispatcher->lastGo.get(), nullptr);
    // Touching the pad again and lifting on it lets go.
    touch(0, bn::TouchPhase::Began, -6, -3);
    touch(0, bn::TouchPhase::Ended, -6, -3);
    EXPECT_FALSE(left());
    EXPECT_FALSE(pad->IsPressed);
}

TEST_F(TouchControls, AHeldTouchKeepsItsSideWhileThePadTravelsWithTheCamera) {
    // The pad hangs under the camera as in a level; the camera runs right for two seconds.
    pad->transform()->setParent(cam->transform());
    // The pad's middle is x = -5, so a press at -4 must hold right and one at -6 left. The third
    // case takes the finger off the pad before the camera starts.
    struct Case {
        const char* name;
        float padX;  // where the finger is, in world x at the press
        bool holdOnPad;
    } cases[] = {{"right half, still", -4, true}, {"left half, still", -6, true}, {"slid off the pad", -4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the camera at x = 12. Moving it back takes its child, the pad,
        // along, so each case presses the same spots.
        cam->transform()->setPosition({0, 0, -10});
        frame();
        // Converted once, before the camera moves: a still finger keeps its pixel while the world
        // point under it changes.
        const Vec2 at = screen(c.padX, -3);
        bn::Input::touchEvent(0, bn::TouchPhase::Began, at);
        frame();
        const bool wantRight = c.padX > -5;
        Vec2 held = at;
        if (!c.holdOnPad) {
            held = screen(0, 2);  // off every area
            bn::Input::touchEvent(0, bn::TouchPhase::Moved, held);
            frame();
        }
        for (int f = 0; f < 120; ++f) {
            // Runs from x = 0.1 to 12. The pad's middle passes the world point of a press at -4
            // once the camera is beyond x = 1 (frame 10), so a side worked out from the old world
            // point would flip there.
            cam->transform()->setPosition({0.1f * static_cast<float>(f + 1), 0, -10});
            bn::Input::touchEvent(0, bn::TouchPhase::Stationary, held);
            frame();
            ASSERT_EQ(right(), wantRight) << "frame " << f;
            ASSERT_EQ(left(), !wantRight) << "frame " << f;
        }
        // The pad has travelled 12 units, so the press at -4 is now repeated at 8, right of the
        // new middle at 7. A fresh press and a lift on the pad are needed because a lift outside
        // it would leave the direction held.
        bn::Input::touchEvent(0, bn::TouchPhase::Began, screen(c.padX + 12.f, -3));
        frame();
        bn::Input::touchEvent(0, bn::TouchPhase::Ended, screen(c.padX + 12.f, -3));
        frame();
        EXPECT_FALSE(left());
        EXPECT_FALSE(right());
    }
}

TEST_F(TouchControls, CrossingAndLiftingInOneFrameReleasesTheHeldSide) {
    touch(0, bn::TouchPhase::Began, -6, -3);
    // The side to let go is the left one held since the press, not the right one under the finger
    // as it lifts.
    touch(0, bn::TouchPhase::Ended, -4, -3);  // no move reported: it ends on the right half
    EXPECT_FALSE(left());
    EXPECT_FALSE(right());
    EXPECT_FALSE(pad->IsPressed);
}

TEST_F(TouchControls, MouseDrivesTouchZeroWithoutFingers) {
    bn::Input::mouseEvent(true, screen(-4, -3));
    frame();
    EXPECT_TRUE(right());
    EXPECT_EQ(pad->StoredTouchID, 0);
    bn::Input::mouseEvent(false, screen(-4, -3));
    frame();
    EXPECT_FALSE(right());
}

TEST_F(TouchControls, TouchIndicesPastTheArraysAreNotDelivered) {
    // The array is static and may hold hits from earlier tests; zeroing it makes any stray write
    // show up in the loop below.
    CameraTouchControl::inputHitPos.fill(Vec3{});
    // Called directly to choose the index freely. The point lies on the pad, so only the index can
    // be the reason nothing is pressed.
    dispatcher->press(screen(-6, -3), 20);
    dispatcher->press(screen(-6, -3), -1);
    EXPECT_FALSE(pad->IsPressed);
    EXPECT_EQ(dispatcher->rayCast(screen(-6, -3), 20), nullptr);
    dispatcher->drag(screen(-6, -3), 25);
    dispatcher->release(screen(-6, -3), 20);
    // The pad's own entry point must refuse the index too, without the dispatcher in front of it.
    pad->OnPress_IE(20);
    EXPECT_FALSE(pad->IsPressed);
    EXPECT_FALSE(left());
    for (const Vec3& p : CameraTouchControl::inputHitPos) EXPECT_EQ(p, Vec3{});
    // Index 19 is the last one served.
    dispatcher->press(screen(-6, -3), 19);
    EXPECT_TRUE(pad->IsPressed);
    EXPECT_EQ(pad->StoredTouchID, 19);
}

TEST_F(TouchControls, RaysSeeOnlyAreasOnTheDispatchersLayers) {
    // Bit 6 instead of bit 5: the pad is under the finger but outside the mask.
    dispatcher->IncludeThisLayer = 1 << (kControlsLayer + 1);
    touch(0, bn::TouchPhase::Began, -6, -3);
    EXPECT_FALSE(pad->IsPressed);
    touch(0, bn::TouchPhase::Ended, -6, -3);
    // Of two overlapping areas the one nearer the camera takes the touch.
    dispatcher->IncludeThisLayer = ~0;
    GameObject* front = bn::Engine::get().createObject("Front");
    // At z = -1 it is 9 units from the camera and the pad 10, both under the same screen point.
    front->transform()->setPosition({-6, -3, -1});
    front->addComponent<game::TouchArea>()->shape = game::TouchShape::Circle;
    game::TouchRayHit hit;
    ASSERT_TRUE(dispatcher->pick(screen(-6, -3), hit));
    EXPECT_EQ(hit.object, front);
    // An inactive area no longer stops the ray, so the pad behind it answers.
    front->setActive(false);
    ASSERT_TRUE(dispatcher->pick(screen(-6, -3), hit));
    EXPECT_EQ(hit.object, pad->gameObject());
}

TEST_F(TouchControls, DashGhostsFaceThePlayerAndIgnoreUnknownIndices) {
    GameObject* d = bn::Engine::get().createObject("Dash");
    d->transform()->setPosition({2, 1, 0});
    auto* dash = d->addComponent<game::PlayerDash>();
    GameObject* ghost = bn::Engine::get().createObject("Ghost");
    // One after-image, so 0 is the only valid index; 1 is the first past the end.
    dash->DGhost = {ghost};
    dash->playerScript = player;
    // Looking left shows as a mirrored ghost, x scale -1.
    player->PlayerLooksRight = false;
    dash->ShowGhost(0);
    EXPECT_EQ(ghost->transform()->localScale(), (Vec3{-1, 1, 1}));
    EXPECT_EQ(ghost->transform()->position(), (Vec3{2, 1, 0}));
    // Nothing is checked after these two calls: the test passes if they return without failing.
    dash->ShowGhost(1);  // no such after-image
    dash->ShowGhost(-1);
}

TEST_F(TouchControls, MainBtnShowsOneGroupAndHidesTheOther) {
    GameObject* a = bn::Engine::get().createObject("A");
    GameObject* b = bn::Engine::get().createObject("B");
    // Starts hidden while B starts visible, so showing A and hiding B are both real changes.
    a->setActive(false);
    GameObject* m = bn::Engine::get().createObject("Menu");
    auto* btn = m->addComponent<game::MainBtn>();
    btn->ShowItem = {a};
    // A is in both lists, and the hiding pass runs after the showing one, so A ends inactive. With
    // A taken out of this list, the second call leaves it shown.
    btn->HireItems = {b, a};  // hidden last wins
    btn->HireAndShow();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    btn->HireItems = {b};
    btn->HireAndShow();
    EXPECT_TRUE(a->activeSelf());
}

}  // namespace
