// SPDX-License-Identifier: MIT

#include "framework/rate/RateManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/core/PrefsFile.h"

namespace kesto {

// Runs the single live rate prompt and the screens inside its dialog. Class-wide calls go through
// the registered instance to the shared prompt machinery, which launches the dialog, hands its
// tagged buttons to wireButton and then asks for the first screen. A yes or no answer switches the
// popup to the next screen and posts an event. The start step must settle whether this is an old
// player before a prompt can open, because that flag later picks the store page or the native
// review.
bn::Ref<RateManager> RateManager::instance_;

// The old screen is hidden before the new one is shown, so passing the screen already showing
// leaves it visible. A null next hides the current screen and leaves none selected.
void switchScreen(bn::Ref<bn::GameObject>& current, bn::Ref<bn::GameObject>& previous, bn::GameObject* next) {
    previous = current;
    if (bn::GameObject* c = current.get()) c->setActive(false);
    if (next) next->setActive(true);
    current = next;
}

void RateManager::awake() {
    // A second manager destroys its own game object and leaves the first one registered.
    if (RateManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void RateManager::onDestroy() {
    // A duplicate being destroyed must not unregister the surviving manager, hence the comparison.
    if (instance_.get() == this) instance_.reset();
}

void RateManager::start() {
    if (instance_.get() != this || !startCommon()) return;
    // Must run before the version is written: the evaluation reads the stored rateVersion, and
    // finding 3 there would class every player as new.
    _isOldRAte = isPreV2Rate();
    PrefsFile::SetInt("RateManager::rateVersion", kRateVersion);
    bn::Log::info("-- RATE CheckRateVersions >> _isOldRAte {}", _isOldRAte ? "True" : "False");
    startEnd();
}

bool RateManager::TryToShowRate(int currentLevel, RateCallback callback) {
    RateManager* m = Instance();
    return m ? m->tryToShowRate(currentLevel, std::move(callback)) : false;
}

bool RateManager::ShowNativeRate(RateCallback callback) {
    RateManager* m = Instance();
    return m ? m->showNativeRate(std::move(callback)) : false;
}

void RateManager::ButtonRateAction(RateCallback callback) {
    if (RateManager* m = Instance()) m->buttonRateAction(std::move(callback));
}

bool RateManager::IsOpened() {
    RateManager* m = Instance();
    return m && m->enabled() && m->dialogOpen();
}

void RateManager::wireButton(bn::GameObject& b) {
    if (b.compareTag("RATE")) {
        onPress(b, [](RatePromptManager& m) { m.rateEvent(); });
        onPress(b, [](RatePromptManager& m) { m.closeDialog(); });
    } else if (b.compareTag("CLOSERATE")) {
        onPress(b, [](RatePromptManager& m) { PrefsFile::SetInt("RateManager::closeTimes", m.GetCloseTimes() + 1); });
        onPress(b, [](RatePromptManager& m) { m.closeDialog(); });
    } else if (b.compareTag("FEEDBACKRATE")) {
        onPress(b, [](RatePromptManager& m) { m.feedbackRateEvent(); });
        onPress(b, [](RatePromptManager& m) { m.closeDialog(); });
    } else if (b.compareTag("RATEOK")) {
        // The cast holds because onPress passes back the manager that wired the button, which here
        // is a RateManager.
        onPress(b, [](RatePromptManager& m) { static_cast<RateManager&>(m).yesEvent(); });
    } else if (b.compareTag("RATEKO")) {
        onPress(b, [](RatePromptManager& m) { static_cast<RateManager&>(m).noEvent(); });
    }
}

void RateManager::showFirstScreen() {
    if (::RatePopup* p = ratePopup.get()) p->showOkKoRateScreen();
}

void RateManager::yesEvent() {
    if (::RatePopup* p = ratePopup.get()) p->showRateOpenerScreen();
    postRateEvent("Rate_Good_experience");
}

void RateManager::noEvent() {
    if (::RatePopup* p = ratePopup.get()) p->showSendFeedbackScreen();
    postRateEvent("Rate_Bad_experience");
}

void RateManager::afterRateStep() {
    if (_isOldRAte) gotoStore();
    else showNativeRate(nullptr);
    // launchForm has already counted this showing, so a rating given in the very first dialog
    // posts "Rated_on_shown_1".
    postRateEvent("Rated_on_shown_" + std::to_string(GetShownTimes()));
    postRateEvent("Rated");
}

BN_REGISTER(RateManager) {
    c.field("_isOldRAte", &RateManager::_isOldRAte);
    c.method("yesEvent", &RateManager::yesEvent).method("noEvent", &RateManager::noEvent);
}

}  // namespace kesto

void RatePopup::awake() {
    // The manager reaches the screens through this link; without it the answers still post their
    // events but no screen changes.
    if (kesto::RateManager* m = kesto::RateManager::Instance()) m->ratePopup = this;
    for (auto* s : {&_okKoRateScreen, &_rateOpenerScreen, &_sendFeedbackScreen})
        if (bn::GameObject* g = s->get()) g->setActive(false);
}

void RatePopup::changeScreen(bn::GameObject* next) { kesto::switchScreen(_currentScreen, _previousScreen, next); }

BN_REGISTER(RatePopup) {
    c.field("_okKoRateScreen", &RatePopup::_okKoRateScreen).field("_RateScreen", &RatePopup::_RateScreen);
    c.field("_rateOpenerScreen", &RatePopup::_rateOpenerScreen)
        .field("_sendFeedbackScreen", &RatePopup::_sendFeedbackScreen);
    c.method("showRateScreen", &RatePopup::showRateScreen).method("showOkKoRateScreen", &RatePopup::showOkKoRateScreen);
    c.method("showRateOpenerScreen", &RatePopup::showRateOpenerScreen);
    c.method("showSendFeedbackScreen", &RatePopup::showSendFeedbackScreen);
}
