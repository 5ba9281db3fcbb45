// SPDX-License-Identifier: MIT

// The control lesson: the first time the ninja reaches it, the level freezes (time scale 0), the
// taught control appears and the pause button hides. A press of the taught control resumes the
// level once `timeFreeze` real seconds have passed; with no press the level resumes by itself
// after `timeFreeze` x 5 real seconds. A press that comes too early does not resume and also
// cancels the automatic resume, so the player has to press again. The taught control is pressed
// through its UI button, its world-space touch area (the arrow pad, the jump button), or the input
// action it stands for (`mainAction`: keyboard and gamepad). Finishing stores `G` = 1, after
// which the lesson shows its control from the start and never freezes the level again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace bn {
class Button;
}

namespace game {

class TouchArea;

class GuideTrigger : public bn::Behaviour {
    BN_COMPONENT(GuideTrigger, bn::Behaviour)
public:
    GuideTrigger() = default;

    // ---- scene settings ----
    std::string G;                                 // preference key of this lesson (0 not done, 1 done)
    std::vector<bn::Ref<bn::GameObject>> ShowObj;  // shown when the lesson starts (missing entries skipped)
    std::vector<bn::Ref<bn::GameObject>> HideObj;  // hidden when it ends (missing entries skipped)
    bn::Ref<bn::GameObject> pauseButton;
    bn::Ref<bn::GameObject> mainBtn;  // the control being taught: an object with a Button
    float timeFreeze = 1;             // real seconds before a press may resume
    std::string mainAction;           // input action of the taught control ("jump", "right", ...)

    // ---- state ----
    bool action = false;             // started
    bool imdone = false;             // finished
    bool canresume = false;          // timeFreeze has passed
    double timeToResume = 0;         // real time from which a press resumes
    std::uint32_t buttonAction = 0;  // id of the click handler added to mainBtn's button (0: none)
    std::uint32_t touchAction = 0;   // id of the press handler added to mainBtn's touch area (0: none)

    static constexpr float kAutoResumeFactor = 5.f;

    bool resumePending() const { return resumePending_; }

    // A trigger contact by `other`.
    void contact(bn::GameObject* other);
    // A click on the taught control, or the automatic resume.
    void Resume();

    void awake() override;
    void update() override;
    void onDestroy() override;
    void onTriggerEnter2D(bn::Collider2D& other) override;

private:
    bn::Button* button() const;
    void removeClickHandler();

    bool resumePending_ = false;
    double resumeDue_ = 0;             // real time of the automatic resume
    bn::Ref<bn::Button> clickButton_;  // the button that holds buttonAction
    bn::Ref<TouchArea> touchArea_;     // the touch area that holds touchAction
};

}  // namespace game
