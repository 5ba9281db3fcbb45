// SPDX-License-Identifier: MIT

// A direction the player holds while the controls are away (the level's fade-in, a death, a
// pause) runs the ninja once they come back. The level start runs the ninja right during the
// fade and stops it at the fade's end; a key or a finger held since then was never pressed on
// the controls, so it must be taken when they return. Played on a level of the template through
// the automation driver, with the key ("press") and a finger on the arrow pad ("touch").
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ScriptedPlayer.h"
#include "app/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/level/TouchControls.h"

using nlohmann::json;

namespace {

// A flat start: the ninja runs right from its start for well over 4 s without meeting anything.
constexpr const char* kLevel = "nui1";
constexpr const char* kArrowsPath = "Main Camera/TouchControls/Arrows";
constexpr long kControlsBackBy = 100;  // frames: the fade-in is over and the controls are up
constexpr long kRunCheck = 180;        // frames after the press at which the ninja must run (3 s)
constexpr long kProgressSpan = 30;     // frames over which a running ninja must move right
constexpr float kMinProgress = 1.5f;   // world units in that span (it runs about 4 in 30 frames)

enum class Source { Key, Finger };
const char* name(Source s) { return s == Source::Key ? "key" : "finger on the arrow pad"; }

}  // namespace

// Outside the anonymous namespace: the suite's files share one unity batch.
class HeldDirection : public PlaythroughTest {
protected:
    void SetUp() override {
        freshWorld("helddirection", 3);
        p = std::make_unique<ScriptedPlayer>(d, failure, "", 2);
    }
    void load() { ASSERT_EQ(p->ask({{"cmd", "load"}, {"scene", kLevel}}).value("ok", false), true); }

    // The right half of the arrow pad on the screen, read once the pad is on screen (it keeps its
    // place in the view, so the point holds for the whole run).
    bn::Vec2 padRightHalf() {
        load();
        p->step(kControlsBackBy);
        bn::GameObject* pad = bn::Engine::get().findByPath(kArrowsPath);
        EXPECT_TRUE(pad && pad->activeInHierarchy());
        const game::TouchArea* area = pad ? pad->getComponent<game::TouchArea>() : nullptr;
        const bn::Camera* cam = bn::Camera::main();
        if (!area || !cam) {
            ADD_FAILURE() << "no arrow pad or camera in " << kLevel;
            return {};
        }
        const bn::Vec3 at = pad->transform()->position() + bn::Vec3{area->size.x * 0.25f, 0, 0};
        return cam->worldToScreenPoint(at);
    }

    void hold(Source s, bn::Vec2 screen) {
        if (s == Source::Key) {
            p->press("right");
            return;
        }
        p->ask({{"cmd", "touch"}, {"phase", "began"}, {"index", 0}, {"x", screen.x}, {"y", screen.y}});
    }

    // Running right: the direction is on and the ninja moved right over the last span.
    void expectRunningRight(const std::string& what) {
        const float x0 = p->x();
        p->step(kProgressSpan);
        EXPECT_TRUE(p->ninjaField("Btn_Right_bool").get<bool>()) << what;
        EXPECT_GT(p->x() - x0, kMinProgress) << what << ": the ninja stands at x " << p->x();
        EXPECT_FALSE(p->dying()) << what;
    }

    app::AutomationDriver d;
    std::string failure;
    std::unique_ptr<ScriptedPlayer> p;
};

TEST_F(HeldDirection, HeldFromAnyMomentOfTheStartRunsTheNinja) {
    const bn::Vec2 screen = padRightHalf();
    struct Moment {
        const char* what;
        long frame;  // frames stepped after the load before the press
    };
    const Moment moments[] = {
        {"held from before the first frame", 0},
        {"pressed on the first frame", 1},
        {"pressed during the fade-in", 40},
        {"pressed after the controls came back", kControlsBackBy},
    };
    for (Source s : {Source::Key, Source::Finger})
        for (const Moment& m : moments) {
            const std::string what = std::string(name(s)) + ", " + m.what;
            SCOPED_TRACE(what);
            freshWorld("helddirection", 3);
            load();
            p->step(m.frame);
            hold(s, screen);
            p->step(kRunCheck - kProgressSpan);
            expectRunningRight(what);
        }
}

// The controls go away and come back while the direction stays held: after a death (control
// returns 1.5 s after the revive) and over a pause taken with the pause key.
TEST_F(HeldDirection, HeldThroughADeathOrAPauseRunsAgainWhenControlIsBack) {
    const bn::Vec2 screen = padRightHalf();
    constexpr long kDeathToControl = 60 * 9 / 2;  // frames: revive at 3.0 s, control at 4.5 s
    for (Source s : {Source::Key, Source::Finger}) {
        for (bool death : {true, false}) {
            const std::string what = std::string(name(s)) + (death ? ", through a death" : ", through a pause");
            SCOPED_TRACE(what);
            freshWorld("helddirection", 3);
            load();
            p->step(kControlsBackBy);
            hold(s, screen);
            p->step(30);
            if (death) {
                p->ask({{"cmd", "call"}, {"object", p->ninja()}, {"message", "NinjaDies"}});
                p->step(kDeathToControl + 10);
            } else {
                p->tap("pause");
                p->step(30);
                ASSERT_FALSE(p->active("PlayCanvas")) << "the pause takes the controls away";
                p->tap("pause");
            }
            expectRunningRight(what);
        }
    }
}
