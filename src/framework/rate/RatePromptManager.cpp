// SPDX-License-Identifier: MIT

#include "framework/rate/RatePromptManager.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/InvariantDate.h"
#include "framework/core/KestoManager.h"
#include "framework/core/MessageIds.h"
#include "framework/core/MessageManager.h"
#include "framework/core/PrefsFile.h"
#include "framework/core/UiBridge.h"
#include "framework/core/UiUtilities.h"
#include "platform/DeviceProfile.h"

namespace kesto {
namespace {
// Decides when a rating prompt may appear, builds its dialog and carries out the player's choice.
// A request passes the settings switch, the decision and the already-rated check before the dialog
// is instantiated, wired and counted. The buttons then lead to the store page, the native review
// or a feedback mail. Counters and dates live in the preference file under the prompt's own
// prefix, and the decision reads the last showing back from there. startCommon has to succeed
// before startEnd, since it supplies the settings and the launch count.
constexpr const char* kDialogParent = "LogoSceneManager";
const char* boolText(bool b) { return b ? "True" : "False"; }
}  // namespace

// ---------------- the old-player evaluation ----------------

bool isOldRatedPlayer() { return PrefsFile::HasKey("RateManager::isOldRated"); }

// The answer is worked out once and kept: -1 means not evaluated yet, 1 old, 0 not old. Later runs
// return the stored value, so it survives rateVersion being raised to 3.
bool isPreV2RatePlayer() {
    const int a = PrefsFile::GetInt("RateManager::isOldStandardRate", -1);
    if (a != -1) {
        bn::Log::info("-- RATE COMPR>> isPreV2Rate >> {} // isOldRated {}", boolText(a == 1),
                      boolText(isOldRatedPlayer()));
        return a == 1;
    }
    const int v = PrefsFile::GetInt("RateManager::rateVersion", 0);
    const int o = bn::PlayerPrefs::getInt(KestoManager::kNumAppLaunch, 0);  // kept by older versions
    const int n = KestoManager::GetNumAppLaunch();
    // Either launch counter is enough. With no stored version, counts of 0 and 2 give an old
    // player, while 0 and 1 give a new one; a stored version of 3 rules it out whatever the
    // counts.
    const bool old = v <= 2 && (o >= 2 || n >= 2);
    // Only the presence of the keys matters, here and in isOldRatedPlayer; the stored numbers are
    // not looked at.
    if (old && PrefsFile::HasKey("RateManager::rated")) PrefsFile::SetInt("RateManager::isOldRated", 1);
    PrefsFile::SetInt("RateManager::isOldStandardRate", old ? 1 : 0);
    bn::Log::info(
        "-- RATE COMPR>> isoldRATED >> {} // prefsOldRate {} // _isoldRated {} // rateVersion {} // "
        "oldKestoNumAppLaunch {} // currentAppLaunch {}",
        old ? "TRUE" : "FALSE", a, boolText(isOldRatedPlayer()), v, o, n);
    return old;
}

// ---------------- helpers ----------------

std::string RatePromptManager::MyEscapeURL(std::string_view url) {
    // Form-style encoding (unreserved characters kept, blank as "+", the rest as %XX of the UTF-8
    // bytes), then the blanks written as "%20": mail clients show a "+" literally.
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size() * 3);
    // The bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for UTF-8 bytes above
    // 127; the star, for instance, becomes "%E2%98%85".
    for (unsigned char c : url) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '*';
        if (keep) out += static_cast<char>(c);
        else if (c == ' ') out += '+';
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    std::string spaced;
    spaced.reserve(out.size());
    // A plus sign in the input is already "%2B" by now, so each "+" found here stands for a blank:
    // "a b+c" becomes "a+b%2Bc" and then "a%20b%2Bc".
    for (char c : out) {
        if (c == '+') spaced += "%20";
        else spaced += c;
    }
    return spaced;
}

const RateSettings& RatePromptManager::rateSettings() const {
    // Static, so the returned reference stays valid when the prompt has no record of its own.
    static const RateSettings defaults;
    const RateSettings* own = settings ? ownRecord(*settings) : nullptr;
    return own ? *own : defaults;
}

bool RatePromptManager::enabled() const { return settings && loadSwitch(*settings); }

std::string RatePromptManager::key(std::string_view suffix) const { return fmt::format("{}::{}", keyPrefix(), suffix); }

int RatePromptManager::counter(std::string_view suffix) { return PrefsFile::GetInt(key(suffix), 0); }

void RatePromptManager::addToCounter(std::string_view suffix) { PrefsFile::SetInt(key(suffix), counter(suffix) + 1); }

void RatePromptManager::optionalLog(const std::string& text) const {
    if (rateSettings().showRateLogs) bn::Log::info("{}{}", logPrefix(), text);
}

void RatePromptManager::postRateEvent(const std::string& eventName) {
    MessageManager::Post(MessageIds::AnalyticsManagerTrackCustomRateEvent, this, MessageData{{"eventName", eventName}});
}

void RatePromptManager::flushLater() {
    // The lambda captures nothing, so it does not depend on this manager still existing when it
    // runs.
    Dispatcher::InvokeAsync([] { PrefsFile::Flush(); });
}

// ---------------- start ----------------

bool RatePromptManager::startCommon() {
    // Settings assigned beforehand win, then the boot settings for this object, then the ones
    // KestoManager holds.
    if (!settings) settings = bootSettingsFor(*gameObject());
    if (!settings) settings = KestoManager::settings();
    if (!enabled()) {
        // This switches off the whole game object, not just this component.
        gameObject()->setActive(false);
        return false;
    }
    numAppLaunch = KestoManager::GetNumAppLaunch();
    // The store's own schemes named by the settings may be opened besides the standard ones.
    for (const std::string& scheme : settings->allowedUrlSchemes)
        if (!bn::Application::allowUrlScheme(scheme))
            bn::Log::error("Kesto: allowedUrlSchemes: \"{}\" is not a URL scheme", scheme);
    return true;
}

void RatePromptManager::startEnd() {
    // The level passed is 0, so outside the development override a fromLevel above 0 keeps the
    // start-up prompt closed.
    if (rateSettings().launchAtStartup) tryToShowRate(0, nullptr);
}

// ---------------- decision and launch ----------------

bool RatePromptManager::tryToShowRate(int currentLevel, RateCallback callback) {
    if (!enabled()) return false;
    // Stored before the decision, so a refused request still replaces the previous callback; a
    // switched-off prompt leaves it alone.
    rateCallback = std::move(callback);
    if (!makeDecision(currentLevel)) return false;
    // Checked after the decision, so even a forced development prompt stays closed once the player
    // has rated.
    if (PrefsFile::GetInt(key("rated"), 0) > 0) {
        optionalLog("Ya ha valorado el juego, no mostramos el popup.");
        return false;
    }
    return launchForm();
}

bool RatePromptManager::makeDecision(int currentLevel) {
    const RateSettings& s = rateSettings();
    const float playedTime = KestoManager::GetGameTime();
    const float playedMinutes = playedTime / kSecondsPerMinute;
    const float lastShow = PrefsFile::GetFloat(key("showPlayedTime"), 0.f);
    // Measured in played time, not clock time: 900 seconds played with the last showing at 300
    // gives 10 minutes.
    const float intervalPassed = (playedTime - lastShow) / kSecondsPerMinute;
    optionalLog(fmt::format("playedTime: {} // lastShowAtPlayedTime {} // playedMinutes {} // intervalPassedMinutes {}",
                            playedTime, lastShow, playedMinutes, intervalPassed));
    // The checks do not return early, so the log names every unmet condition of one request.
    bool ok = true;
    // A last showing of 0 means none was recorded, so the first prompt has no waiting time. The
    // limit itself still blocks: exactly 10 minutes passed with an interval of 10 is too soon.
    if (intervalPassed <= static_cast<float>(s.intervalMinutes) && lastShow != 0.f) {
        optionalLog(fmt::format("No ha pasado el tiempo de espera : {} / {}", intervalPassed, s.intervalMinutes));
        ok = false;
    }
    if (currentLevel < s.fromLevel) {
        optionalLog(fmt::format("No ha llegado al nivel : {} / {}", currentLevel, s.fromLevel));
        ok = false;
    }
    if (s.useNumLaunches && numAppLaunch < s.afterNumLaunches) {
        optionalLog(fmt::format("No ha llegado al numero de lanzamientos : {} / {}", numAppLaunch, s.afterNumLaunches));
        ok = false;
    }
    if (s.useInstalledDate) {
        // Fractions of a day count: 36 hours after installation is 1.5 days, which fails a limit
        // of 2.
        const double days = static_cast<double>((utcNow() - KestoManager::GetInstallDate()).count()) / kSecondsPerDay;
        if (days < s.afterInstalledDays) {
            optionalLog(fmt::format("No ha pasado el tiempo de instalación : {} / {}", days, s.afterInstalledDays));
            ok = false;
        }
    }
    if (s.usePlayTime && playedMinutes < static_cast<float>(s.afterMinutesPlayed)) {
        optionalLog(fmt::format("No ha pasado el tiempo de juego : {} / {}", playedMinutes, s.afterMinutesPlayed));
        ok = false;
    }
    // In a development build either trigger overrides all the conditions above. A
    // debugTriggerInMinutes of 0 or less disables the timed one.
    if (bn::Application::isDevelopmentBuild()) {
        const bool timed = s.debugTriggerInMinutes > 0 && bn::Time::realtimeSinceStartup() / kSecondsPerMinute >
                                                              static_cast<float>(s.debugTriggerInMinutes);
        // A development device profile may ask for the prompts on every request ("rate.force").
        const bool forced = platform::DeviceProfile::current().get<bool>("rate.force", false);
        if (timed || forced) {
            optionalLog("FORZAMOS RATE POR DEBUG");
            return true;
        }
    }
    return ok;
}

void RatePromptManager::recordPlayedTime(float playedTime) { PrefsFile::SetFloat(key("showPlayedTime"), playedTime); }

bool RatePromptManager::launchForm() {
    // One dialog at a time; a request made while one is open changes no counter.
    if (dialogOpen()) return false;
    const RateSettings& s = rateSettings();
    std::string err;
    const bn::Prefab* pf = s.rateDialog.empty() ? nullptr : bn::Assets::load<bn::Prefab>(s.rateDialog, err);
    if (!pf || !pf->root) {
        // Nothing could close a dialog that never appeared: stay closed and count nothing.
        bn::Log::error("Kesto:> {} dialog \"{}\" not loaded: {}", keyPrefix(), s.rateDialog,
                       err.empty() ? "no dialog set" : err);
        return false;
    }
    isOpened = true;
    rated = false;
    beforeLaunch();
    bn::GameObject* d = bn::Engine::get().instantiate(*pf->root, bn::findObject(kDialogParent));
    dialog = d;
    popup = d->getComponentInChildren<Popup>(true);
    if (UIBlock* block = UIBlock::Instance()) block->blockUiPopup(d);
    if (Popup* p = popup.get()) {
        p->Initialize();
        // The popup's callback may run after this manager is gone, so it goes through a checked
        // reference instead of a raw this.
        bn::Ref<RatePromptManager> self(this);
        p->Show({}, [self](bool, const std::any&) {
            if (RatePromptManager* m = self.get()) m->isOpened = false;
        });
    }
    // Depth-first walk over the whole dialog. Children are pushed in reverse so they are popped in
    // their own order, parents before children.
    std::vector<bn::GameObject*> stack{d};
    while (!stack.empty()) {
        bn::GameObject* g = stack.back();
        stack.pop_back();
        if (ui::isClickable(*g)) wireButton(*g);
        for (auto it = g->children().rbegin(); it != g->children().rend(); ++it) stack.push_back(*it);
    }
    PrefsFile::SetString(key("showDate"), toInvariantText(utcNow()));
    // Counted before any button can be pressed, so events that quote the number of showings
    // include this one.
    addToCounter("showTimes");
    // Starts the waiting interval that makeDecision measures. It is virtual, so a prompt can
    // record the time differently.
    recordPlayedTime(KestoManager::GetGameTime());
    optionalLog("Launch Custom Rate Popup");
    showFirstScreen();
    return true;
}

bool RatePromptManager::dialogOpen() {
    // The query also repairs the state: a dialog object destroyed from outside would otherwise
    // block every later launch. update runs it too, so the flag is corrected without anyone
    // asking.
    if (isOpened && !dialog.get()) {
        bn::Log::info("Kesto:> {} dialog gone without closing; the prompt counts as closed", keyPrefix());
        isOpened = false;
    }
    return isOpened;
}

void RatePromptManager::update() { dialogOpen(); }

void RatePromptManager::onPress(bn::GameObject& button, std::function<void(RatePromptManager&)> action) {
    // The click listener may outlive the manager; a press after that does nothing.
    bn::Ref<RatePromptManager> self(this);
    ui::addClickListener(button, [self, action = std::move(action)] {
        if (RatePromptManager* m = self.get()) action(*m);
    });
}

void RatePromptManager::closeDialog() {
    if (Popup* p = popup.get()) {
        // isOpened is left set here; the callback given to Show in launchForm clears it. The
        // direct path below has no such callback and clears it itself.
        p->Hide(false);
        return;
    }
    if (bn::GameObject* d = dialog.get()) bn::destroy(d);
    isOpened = false;
}

// ---------------- the steps ----------------

void RatePromptManager::rateEvent() {
    rated = true;
    // Written before the store or review step, so tryToShowRate refuses from now on even if that
    // step fails.
    PrefsFile::SetInt(key("rated"), 1);
    PrefsFile::SetString(key("ratedDate"), toInvariantText(utcNow()));
    afterRateStep();
}

bool RatePromptManager::showNativeRate(RateCallback callback) {
    rateCallback = std::move(callback);
    if (rateSettings().isAmazonStore) gotoStore();
    else startRoutine(reviewRoutine());
    optionalLog("Call NATIVE RATE");
    // True means the step was started; the review itself continues in the routine and its errors
    // are only logged.
    return true;
}

bn::Routine RatePromptManager::reviewRoutine() {
    auto request = _reviewManager.RequestReviewFlow();
    // Trivially destructible predicates only: the awaiter is a temporary of the coroutine frame.
    const platform::ReviewOperation* op = request.get();
    co_await bn::waitUntil([op] { return op->isDone(); });
    if (request->error() != platform::ReviewErrorCode::NoError) {
        bn::Log::error("Kesto:> {} Error {}", keyPrefix(), platform::reviewErrorName(request->error()));
        // Without a successful request there is no review info to launch with, so the routine ends
        // here.
        co_return;
    }
    _playReviewInfo = request->result();
    auto launch = _reviewManager.LaunchReviewFlow(_playReviewInfo);
    const platform::ReviewOperation* lop = launch.get();
    co_await bn::waitUntil([lop] { return lop->isDone(); });
    _playReviewInfo = {};
    if (launch->error() != platform::ReviewErrorCode::NoError)
        bn::Log::error("Kesto:> {} Error {}", keyPrefix(), platform::reviewErrorName(launch->error()));
}

void RatePromptManager::buttonRateAction(RateCallback callback) {
    rateEvent();
    // Reports true as soon as the rate step has been started, without waiting for the store or
    // review. This callback is called directly and does not replace rateCallback.
    if (callback) callback(true);
}

std::string RatePromptManager::storePageURL() const {
    const RateSettings& s = rateSettings();
    // The iOS test comes first, so isAmazonStore has no effect there. A profile without device.os
    // counts as android.
    if (platform::DeviceProfile::current().get<std::string>("device.os", "android") == "ios")
        return s.rateIOSURL + "?action=write-review";
    return s.isAmazonStore ? s.rateAmazonURL : s.rateGooglePlayURL;
}

void RatePromptManager::gotoStore() {
    optionalLog("gotoStore");
    const std::string url = storePageURL();
    if (!bn::Application::openURL(url)) bn::Log::error("Kesto:> {}: store page refused: {}", keyPrefix(), url);
}

std::string RatePromptManager::feedbackMailURL() const {
    const std::string subject =
        MyEscapeURL(fmt::format("★ {} ★ (Version: {} - {}) FeedbackRate Mail", bn::Application::productName(),
                                bn::Application::version(), bn::Application::systemLanguage()));
    // The hyphens pass through unescaped and the line break becomes "%0A", so the body is 37
    // hyphens followed by that code.
    const std::string body = MyEscapeURL(std::string(kFeedbackRuleLength, '-') + "\n");
    const std::string address = settings ? settings->supportEmail : KestoSettings{}.supportEmail;
    return "mailto:" + address + "?subject=" + subject + "&body=" + body;
}

void RatePromptManager::feedbackRateEvent() {
    optionalLog("feedbackRateEvent");
    const std::string url = feedbackMailURL();
    if (!bn::Application::openURL(url)) bn::Log::error("Kesto:> {}: feedback mail refused: {}", keyPrefix(), url);
    // Posted even when the mail address was refused; it records the choice, not a sent mail.
    postRateEvent(feedbackEventName());
}

void RatePromptManager::dislikeEvent() {
    if (bn::GameObject* d = dialog.get()) {
        // Hidden first so the dialog leaves the screen whenever the destruction takes effect. The
        // popup's Hide is not used on this path.
        d->setActive(false);
        bn::destroy(d);
    }
    if (rateCallback) {
        // Called through a copy, because the callback may make a new request that replaces
        // rateCallback while it is still running.
        auto cb = rateCallback;
        cb(false);
    }
    isOpened = false;
    addToCounter("dismissTimes");
}

BN_REGISTER(RatePromptManager) {
    using M = RatePromptManager;
    c.field("isOpened", &M::isOpened).field("rated", &M::rated).field("numAppLaunch", &M::numAppLaunch);
    c.method("rateEvent", &M::rateEvent).method("feedbackRateEvent", &M::feedbackRateEvent);
    c.method("dislikeEvent", &M::dislikeEvent).method("closeDialog", &M::closeDialog);
}

}  // namespace kesto
