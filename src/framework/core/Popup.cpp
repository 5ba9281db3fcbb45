// SPDX-License-Identifier: MIT

#include "framework/core/Popup.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "framework/core/UIAnimation.h"
#include "framework/core/UiBridge.h"

namespace kesto {

// Runs the life of a dialog through Hidden, Showing, Shown and Hidding. Show starts a fade and a
// scale animation, and the end of the scale makes the dialog Shown; Hide fades it out and
// finishHide reports the result and destroys the object. Initialize has to come first, since state
// defaults to Shown and Show works only from Hidden.
bn::CanvasGroup* UIWidget::CG() { return ui::canvasGroup(*gameObject(), true, true); }

bn::GameObject& Popup::container() const {
    bn::GameObject* c = animContainer.get();
    return c ? *c : *gameObject();
}

void Popup::Initialize() {
    gameObject()->setActive(false);
    CG()->alpha = 0;
    state = State::Hidden;
}

bool Popup::Show(std::any inData, PopupClosed cb) {
    callback = std::move(cb);
    if (state != State::Hidden) return false;
    state = State::Showing;
    gameObject()->setActive(true);

    UIAnimation* fade = UIAnimation::Alpha(*gameObject(), 0, 1, animDuration);
    fade->style = UIAnimation::Style::EaseOut;
    fade->startOnFirstFrame = true;
    fade->Play();

    bn::GameObject& body = container();
    UIAnimation* sx = UIAnimation::ScaleX(body, 0, 1, animDuration);
    sx->style = UIAnimation::Style::Custom;
    sx->animationCurve = animCurve;
    sx->startOnFirstFrame = true;
    sx->Play();
    UIAnimation* sy = UIAnimation::ScaleY(body, 0, 1, animDuration);
    sy->style = UIAnimation::Style::Custom;
    sy->animationCurve = animCurve;
    sy->startOnFirstFrame = true;
    // The Y scale alone reports the end, as X runs for the same time. The popup may be gone by
    // then, so it is reached through a checked reference.
    bn::Ref<Popup> self(this);
    sy->OnAnimationFinished = [self](bn::GameObject*) {
        if (Popup* p = self.get(); p && p->state == State::Showing) p->state = State::Shown;
    };
    sy->Play();

    OnShowing(inData);
    return true;
}

void Popup::Hide(bool cancelled, std::any outData) {
    if (state == State::Hidden || state == State::Hidding) return;
    // Stops the unfinished show animations, which would otherwise go on changing alpha and scale
    // against the fade out.
    if (state == State::Showing) {
        UIAnimation::DestroyAllAnimations(*gameObject());
        UIAnimation::DestroyAllAnimations(container());
    }
    state = State::Hidding;
    UIAnimation* fade = UIAnimation::Alpha(*gameObject(), 1, 0, animDuration);
    fade->style = UIAnimation::Style::EaseOut;
    fade->startOnFirstFrame = true;
    bn::Ref<Popup> self(this);
    fade->OnAnimationFinished = [self, cancelled, outData](bn::GameObject*) {
        if (Popup* p = self.get()) p->finishHide(cancelled, outData);
    };
    // Without a canvas group the fade cannot run; close at once rather than stay half-closed.
    if (!fade->Play()) finishHide(cancelled, outData);
}

void Popup::finishHide(bool cancelled, const std::any& outData) {
    // Lets one closing report once: after the first call the state is Hidden and a second call
    // returns here.
    if (state != State::Hidding) return;
    state = State::Hidden;
    gameObject()->setActive(false);
    if (callback) {
        // Runs a copy, so a callback that assigns the member anew does not destroy the function
        // being executed.
        auto cb = callback;
        cb(cancelled, outData);
    }
    OnHiding();
}

void Popup::OnHiding() { bn::destroy(gameObject()); }

BN_REGISTER(UIWidget) {}
BN_REGISTER(Popup) {
    c.field("canAndroidBackClose", &Popup::canAndroidBackClose);
    c.field("animDuration", &Popup::animDuration);
    c.field("animCurve", &Popup::animCurve);
    c.field("animContainer", &Popup::animContainer);
    // The names stand in the order of the enum values, 0 to 3.
    c.enumField("state", &Popup::state, {"Shown", "Hidden", "Showing", "Hidding"});
    c.method("Close", &Popup::Close);
    c.method("Cancel", &Popup::Cancel);
}

}  // namespace kesto
