// SPDX-License-Identifier: MIT

#include "framework/rate/BonusRateManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Widgets.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PrefsFile.h"
#include "framework/core/UiBridge.h"
#include "framework/rate/RateManager.h"

namespace kesto {
namespace {
// Adds a star rating with a gift to the prompt machinery inherited from RatePromptManager. The
// dialog's popup and stars register themselves with the live manager, wireButton maps button tags
// to events, and showFirstScreen picks the opening screen. A star press runs starRoutine, which
// posts the bonus message, then moves to the store or feedback screen and saves the result. The
// saved gift flag outlives the dialog and sends later openings to the already-received screen. The
// popup must have registered before a screen is requested, or no screen is shown.
constexpr const char* kGiftReceived = "BonusRateManager::giftReceived";
constexpr const char* kRatedStars = "BonusRateManager::ratedstars";
constexpr const char* kBonusObserver = "BonusGift";
}  // namespace

bn::Ref<BonusRateManager> BonusRateManager::instance_;

void BonusRateManager::awake() {
    if (BonusRateManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void BonusRateManager::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void BonusRateManager::start() {
    // A duplicate waiting for destruction stops here, as does a manager whose shared start step
    // returns false.
    if (instance_.get() != this || !startCommon()) return;
    _isOldStandardRate = RateManager::isPreV2Rate();
    PrefsFile::SetInt("BonusRateManager::rateVersion", kRateVersion);
    bn::Log::info("-- RATE BONUS CheckRateVersions >> _isOldStandardRate {}", _isOldStandardRate ? "True" : "False");
    startEnd();
}

const RateSettings* BonusRateManager::ownRecord(const KestoSettings& s) const {
    if (!s.bonusRateSettings) return nullptr;
    const BonusRateSettings& b = *s.bonusRateSettings;
    // The values are matched by position, so their order must follow the fields of RateSettings;
    // two swapped booleans would still compile. The returned pointer refers to common_, which the
    // next call overwrites, so a caller that needs older values must copy them.
    common_ = RateSettings{b.rateGooglePlayURL,     b.rateIOSURL,       b.rateAmazonURL,      b.isAmazonStore,
                           b.debugTriggerInMinutes, b.useInstalledDate, b.afterInstalledDays, b.usePlayTime,
                           b.afterMinutesPlayed,    b.intervalMinutes,  b.fromLevel,          b.useNumLaunches,
                           b.afterNumLaunches,      b.launchAtStartup,  b.showRateLogs,       b.rateDialog,
                           b.activateCrosspromo};
    return &common_;
}

bool BonusRateManager::useStars() const {
    // Without a bonus record the answer comes from a default-built BonusRateSettings, which keeps
    // the default in one place.
    return settings && settings->bonusRateSettings ? settings->bonusRateSettings->useStars
                                                   : BonusRateSettings{}.useStars;
}

bool BonusRateManager::TryToShowRate(int currentLevel, RateCallback callback) {
    BonusRateManager* m = Instance();
    return m ? m->tryToShowRate(currentLevel, std::move(callback)) : false;
}

bool BonusRateManager::ShowNativeRate(RateCallback callback) {
    BonusRateManager* m = Instance();
    return m ? m->showNativeRate(std::move(callback)) : false;
}

void BonusRateManager::ButtonRateAction(RateCallback callback) {
    if (BonusRateManager* m = Instance()) m->buttonRateAction(std::move(callback));
}

bool BonusRateManager::IsOpened() {
    BonusRateManager* m = Instance();
    return m && m->enabled() && m->dialogOpen();
}

void BonusRateManager::ObserveBonus(const void* owner, std::function<void()> action) {
    MessageManager::main().AddObserver(
        BonusRateSucessMessageID,
        MessageObserver(owner, kBonusObserver, [action = std::move(action)](const Message&) { action(); }));
}

void BonusRateManager::StopObservingBonus(const void* owner) {
    // Owner and observer name repeat the pair used in ObserveBonus; the empty handler only fills
    // the constructor's last argument.
    MessageManager::main().RemoveObserver(BonusRateSucessMessageID,
                                          MessageObserver(owner, kBonusObserver, [](const Message&) {}));
}

int BonusRateManager::GetShownTimes() {
    // The class qualifier is essential: an unqualified call would pick this same method and
    // recurse without end.
    const int v = RatePromptManager::GetShownTimes();
    bn::Log::info("GetShownTimes: {}", v);
    return v;
}
int BonusRateManager::GetCloseTimes() {
    const int v = RatePromptManager::GetCloseTimes();
    bn::Log::info("GetCloseTimes: {}", v);
    return v;
}
int BonusRateManager::GetDismissTimes() {
    const int v = RatePromptManager::GetDismissTimes();
    bn::Log::info("GetDismissTimes: {}", v);
    return v;
}

void BonusRateManager::recordPlayedTime(float playedTime) {
    bn::Log::info("RATE ------------ playedTime: {}", playedTime);
    RatePromptManager::recordPlayedTime(playedTime);
}

void BonusRateManager::showFirstScreen() {
    ::BonusRatePopup* p = bonusRatePopup.get();
    if (PrefsFile::GetBool(kGiftReceived)) {
        // Remembered for afterRateStep, which adds "_post_gift" to its event name. It is set even
        // when no popup is registered.
        isRatefromPostBonusScreen = true;
        if (p) p->showAlreadyReceivedBonusScreen();
    } else if (p) {
        if (useStars()) p->showStarRateScreen();
        else p->showOkKoRateScreen();
    }
}

void BonusRateManager::wireButton(bn::GameObject& b) {
    // Press handlers receive the base type. The cast is unchecked and relies on the manager handed
    // in being a BonusRateManager.
    auto self = [](RatePromptManager& m) -> BonusRateManager& { return static_cast<BonusRateManager&>(m); };
    if (b.compareTag("RATE")) {
        onPress(b, [](RatePromptManager& m) { m.rateEvent(); });
        onPress(b, [](RatePromptManager& m) { m.closeDialog(); });
    } else if (b.compareTag("DISLIKERATE")) {
        onPress(b, [](RatePromptManager& m) {
            PrefsFile::SetInt("BonusRateManager::dismissTimes", m.GetDismissTimes() + 1);
        });
        onPress(b, [](RatePromptManager& m) { m.closeDialog(); });
    } else if (b.compareTag("CLOSERATE")) {
        // closeEvent asks the popup which screen is open, so it has to come before closeDialog.
        onPress(b, [self](RatePromptManager& m) { self(m).closeEvent(); });
        onPress(b, [](RatePromptManager& m) { m.closeDialog(); });
    } else if (b.compareTag("FEEDBACKRATE")) {
        onPress(b, [](RatePromptManager& m) { m.feedbackRateEvent(); });
        onPress(b, [](RatePromptManager& m) { m.closeDialog(); });
    } else if (b.compareTag("RATEOK")) {
        // The two answer buttons switch to another screen and, unlike the tags above, do not close
        // the dialog.
        onPress(b, [self](RatePromptManager& m) { self(m).yesEvent(); });
    } else if (b.compareTag("RATEKO")) {
        onPress(b, [self](RatePromptManager& m) { self(m).noEvent(); });
    }
}

void BonusRateManager::closeEvent() {
    PrefsFile::SetInt("BonusRateManager::closeTimes", RatePromptManager::GetCloseTimes() + 1);
    if (::BonusRatePopup* p = bonusRatePopup.get(); p && p->isStarsScreenOpened())
        postRateEvent("Bonus_Rate_Closed_From_StarsPage");
}

void BonusRateManager::yesEvent() {
    if (::BonusRatePopup* p = bonusRatePopup.get()) p->showRateOpenerScreen();
    PrefsFile::SetBool(kGiftReceived, true);
}

void BonusRateManager::noEvent() {
    if (::BonusRatePopup* p = bonusRatePopup.get()) p->showSendFeedbackScreen();
    PrefsFile::SetBool(kGiftReceived, true);
}

void BonusRateManager::afterRateStep() {
    // Players from the old rating go straight to the store, the others get the native prompt. A
    // third showing after the gift gives "Bonus_Rate_Rated_on_shown_3_post_gift"; the plain
    // "Rated" event follows on both paths.
    if (_isOldStandardRate) {
        gotoStore();
        postRateEvent("Bonus_Rate_goto_store_on_shown_" + std::to_string(GetShownTimes()));
    } else {
        showNativeRate(nullptr);
        std::string name = "Bonus_Rate_Rated_on_shown_" + std::to_string(GetShownTimes());
        if (isRatefromPostBonusScreen) name += "_post_gift";
        postRateEvent(name);
    }
    postRateEvent("Rated");
}

void BonusRateManager::AddStar(BonusRateStar* rateStar) {
    if (!rateStar) return;
    // Stored before the button test, so a star without a button is still drawn with the rest.
    // beforeLaunch empties the list, which keeps stars of an earlier dialog out.
    _rateStars.emplace_back(rateStar);
    bn::Button* button = rateStar->StarButton.get();
    if (!button) return;
    bn::Ref<BonusRateManager> self(this);
    bn::Ref<BonusRateStar> star(rateStar);
    ui::addClickListener(*button->gameObject(), [self, star] {
        if (BonusRateManager* m = self.get()) m->ButtonStarRateAction(star.get());
    });
}

void BonusRateManager::DrawRateStars(int numStars) {
    for (const auto& ref : _rateStars) {
        BonusRateStar* s = ref.get();
        if (!s) continue;
        // With numStars 3, stars 1 to 3 show their full image and stars 4 and 5 their empty one.
        const bool full = numStars >= s->numStar;
        if (bn::GameObject* f = s->FullStar.get()) f->setActive(full);
        if (bn::GameObject* e = s->EmptyStar.get()) e->setActive(!full);
    }
}

void BonusRateManager::ButtonStarRateAction(BonusRateStar* rateStar) {
    if (rateStar) startRoutine(starRoutine(rateStar->numStar));
}

// Takes the star's number by value, so the routine does not need the star object after its waits.
bn::Routine BonusRateManager::starRoutine(int numStar) {
    bn::Log::info("ButtonStarRateAction >> {}", numStar);
    DrawRateStars(numStar);
    // Lets the drawn stars be seen before the bonus message goes out; a second equal wait precedes
    // the screen change, about 0.4 s after the press.
    co_await bn::wait(kStarStepSeconds);
    MessageManager::Post(BonusRateSucessMessageID, this);
    co_await bn::wait(kStarStepSeconds);
    ::BonusRatePopup* p = bonusRatePopup.get();
    // The threshold is inclusive: 3 stars lead to the store opener, 2 to the feedback screen. The
    // popup is looked up only after the waits because the dialog may have gone meanwhile; the
    // rating and gift flag are saved either way.
    const bool good = numStar >= kGoodExperienceStars;
    if (p) {
        if (good) p->showRateOpenerScreen();
        else p->showSendFeedbackScreen();
    }
    PrefsFile::SetInt(kRatedStars, numStar);
    PrefsFile::SetBool(kGiftReceived, true);
    postRateEvent(good ? "Bonus_Rate_Good_experience" : "Bonus_Rate_Bad_experience");
}

// bonusRatePopup and _rateStars are not registered as fields, since the dialog's own components
// fill them at run time.
BN_REGISTER(BonusRateManager) {
    using M = BonusRateManager;
    c.field("_isOldStandardRate", &M::_isOldStandardRate).field("_isOldRAte", &M::_isOldRAte);
    c.field("isRatefromPostBonusScreen", &M::isRatefromPostBonusScreen);
    c.method("yesEvent", &M::yesEvent).method("noEvent", &M::noEvent).method("closeEvent", &M::closeEvent);
    c.method("DrawRateStars", &M::DrawRateStars);
}

}  // namespace kesto

void BonusRatePopup::awake() {
    if (kesto::BonusRateManager* m = kesto::BonusRateManager::Instance()) m->bonusRatePopup = this;
    // Every screen starts hidden, so nothing shows until the manager selects one through
    // changeScreen.
    for (auto* s : {&_okKoRateScreen, &_starRateScreen, &_rateOpenerScreen, &_sendFeedbackScreen,
                    &_alreadyReceivedBonusScreen, &_rateOpenerPostBonusScreen})
        if (bn::GameObject* g = s->get()) g->setActive(false);
}

void BonusRatePopup::changeScreen(bn::GameObject* next) { kesto::switchScreen(_currentScreen, _previousScreen, next); }

bool BonusRatePopup::isStarsScreenOpened() const {
    // The null test matters: before the first screen change, a dialog with no star screen would
    // otherwise compare null with null and report it open.
    return _currentScreen.get() != nullptr && _currentScreen.get() == _starRateScreen.get();
}

BN_REGISTER(BonusRatePopup) {
    using P = BonusRatePopup;
    c.field("_okKoRateScreen", &P::_okKoRateScreen).field("_starRateScreen", &P::_starRateScreen);
    c.field("_rateOpenerScreen", &P::_rateOpenerScreen).field("_sendFeedbackScreen", &P::_sendFeedbackScreen);
    c.field("_alreadyReceivedBonusScreen", &P::_alreadyReceivedBonusScreen);
    c.field("_rateOpenerPostBonusScreen", &P::_rateOpenerPostBonusScreen);
    c.method("showStarRateScreen", &P::showStarRateScreen).method("showOkKoRateScreen", &P::showOkKoRateScreen);
    c.method("showRateOpenerScreen", &P::showRateOpenerScreen)
        .method("showSendFeedbackScreen", &P::showSendFeedbackScreen);
    c.method("showAlreadyReceivedBonusScreen", &P::showAlreadyReceivedBonusScreen);
    c.method("showRateOpenerPostBonusScreen", &P::showRateOpenerPostBonusScreen);
}

void BonusRateStar::start() {
    // The value follows the position among all siblings, so the third child gets 3 and a sibling
    // that is no star shifts the count. Without a parent, numStar keeps the value it had.
    if (bn::GameObject* parent = gameObject()->parent()) {
        const auto& kids = parent->children();
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i] == gameObject()) numStar = static_cast<int>(i) + 1;
    }
    // Registration comes after numStar is settled, so the manager receives a star that already has
    // its value.
    if (kesto::BonusRateManager* m = kesto::BonusRateManager::Instance()) m->AddStar(this);
}

BN_REGISTER(BonusRateStar) {
    c.field("EmptyStar", &BonusRateStar::EmptyStar).field("FullStar", &BonusRateStar::FullStar);
    c.field("StarButton", &BonusRateStar::StarButton).field("numStar", &BonusRateStar::numStar);
}
