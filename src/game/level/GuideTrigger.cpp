// SPDX-License-Identifier: MIT

#include "game/level/GuideTrigger.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "game/level/LevelObjectContacts.h"
#include "game/level/TouchControls.h"
#include "game/shared/UiText.h"

namespace game {

namespace {
double realNow() { return bn::Time::state().realtime; }

void setAll(const std::vector<bn::Ref<bn::GameObject>>& list, bool on) {
    for (const auto& r : list)
        if (bn::GameObject* o = r.get()) o->setActive(on);
}
}  // namespace

bn::Button* GuideTrigger::button() const {
    bn::GameObject* b = mainBtn.get();
    return b ? b->getComponent<bn::Button>() : nullptr;
}

void GuideTrigger::awake() {
    action = imdone = canresume = false;
    resumePending_ = false;
    if (bn::Button* b = button()) {
        buttonAction = b->onClick.add([self = bn::Ref<GuideTrigger>(this)] {
            if (GuideTrigger* g = self.get()) g->Resume();
        });
        clickButton_ = b;
    }
    // A world-space control is not a UI button: a press of its touch area counts as its click.
    if (bn::GameObject* b = mainBtn.get())
        if (TouchArea* a = b->getComponent<TouchArea>()) {
            touchAction = a->onPress.add([self = bn::Ref<GuideTrigger>(this)](int) {
                if (GuideTrigger* g = self.get()) g->Resume();
            });
            touchArea_ = a;
        }
    if (!bn::PlayerPrefs::hasKey(G)) {
        bn::PlayerPrefs::setInt(G, 0);
        bn::PlayerPrefs::save();
    }
    if (bn::PlayerPrefs::getInt(G) != 1) {
        setActive(mainBtn, false);
    } else {
        action = imdone = true;
        setActive(mainBtn, true);
    }
}

void GuideTrigger::onTriggerEnter2D(bn::Collider2D& other) { contact(contactObject(other)); }

void GuideTrigger::contact(bn::GameObject* other) {
    if (action || !isPlayerObject(other)) return;
    setAll(ShowObj, true);
    setActive(mainBtn, true);
    setActive(pauseButton, false);
    action = true;
    bn::Time::setTimeScale(0);
    const double now = realNow();
    timeToResume = now + timeFreeze;
    resumePending_ = true;
    resumeDue_ = now + static_cast<double>(timeFreeze) * kAutoResumeFactor;
}

void GuideTrigger::update() {
    const double now = realNow();
    // The resumable check comes first, so an automatic resume due in the same frame sees it.
    if (action && !imdone && now > timeToResume) canresume = true;
    // The taught action from the keyboard or a gamepad is a press of the control, while the
    // lesson runs (before it, the control is hidden; after it, its handlers are gone).
    if (action && !imdone && !mainAction.empty() && bn::Input::getActionDown(mainAction)) {
        Resume();
        return;
    }
    if (resumePending_ && now >= resumeDue_) Resume();
}

void GuideTrigger::Resume() {
    resumePending_ = false;
    if (!canresume) return;
    setAll(HideObj, false);
    setActive(pauseButton, true);
    imdone = true;
    bn::Time::setTimeScale(1);
    bn::PlayerPrefs::setInt(G, 1);
    bn::PlayerPrefs::save();
    removeClickHandler();
}

void GuideTrigger::removeClickHandler() {
    if (buttonAction != 0) {
        if (bn::Button* b = clickButton_.get()) b->onClick.remove(buttonAction);
        buttonAction = 0;
        clickButton_.reset();
    }
    if (touchAction != 0) {
        if (TouchArea* a = touchArea_.get()) a->onPress.remove(touchAction);
        touchAction = 0;
        touchArea_.reset();
    }
}

// The handler captures this component: it must not outlive it.
void GuideTrigger::onDestroy() { removeClickHandler(); }

BN_REGISTER(GuideTrigger) {
    c.field("G", &GuideTrigger::G)
        .field("ShowObj", &GuideTrigger::ShowObj)
        .field("HideObj", &GuideTrigger::HideObj)
        .field("pauseButton", &GuideTrigger::pauseButton)
        .field("mainBtn", &GuideTrigger::mainBtn)
        .field("timeFreeze", &GuideTrigger::timeFreeze)
        .field("mainAction", &GuideTrigger::mainAction)
        .method("Resume", &GuideTrigger::Resume);
}

}  // namespace game
