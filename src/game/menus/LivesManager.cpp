// SPDX-License-Identifier: MIT

#include "game/menus/LivesManager.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Widgets.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/WallClock.h"

namespace game {

using bn::PlayerPrefs;

namespace {
constexpr const char* kInfinity = "\u221e";
constexpr const char* kFull = "Full";
// These names must match the ones registered with c.method at the end of the file, because the
// repeating calls are started, queried and cancelled by name.
constexpr const char* kRegenerationCheck = "regenerationCheck";
constexpr const char* kUnlimitedCheck = "unlimitedCheck";
// Slack on "further away than a full interval": stored times keep 15 significant digits.
constexpr double kClockSlack = 1.0;

// The label on the object of this name; null when it is missing.
bn::Text* labelNamed(const char* name) {
    bn::GameObject* g = bn::Engine::get().find(name);
    return g ? g->getComponent<bn::Text>() : nullptr;
}
}  // namespace

// ---- time ----

double LivesManager::getCurrentTimeInSeconds() { return WallClock::get().nowSeconds(); }

// For a time near 1700000000 s, 15 significant digits leave five decimals, so a value read back
// can differ very slightly from the one computed; kClockSlack absorbs that.
std::string LivesManager::timeText(double t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", t);
    return buf;
}

// Text with no leading number, and values such as "inf" or an overflow, give 0. Trailing text
// after a number is ignored, so "12x" reads as 12.
double LivesManager::parseTime(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v)) return 0.0;
    return v;
}

// Examples: 125.4 gives "2:05", 124.5 rounds to the even 124 and gives "2:04", 3599.7 is still
// below the hour test and gives "60:00", and 3700 gives "2 hrs".
std::string LivesManager::secondsToTimeFormatter(double s) {
    if (s >= 3600.0) {
        const float hours = std::ceil(static_cast<float>(s) / 3600.0f);
        return std::to_string(static_cast<long long>(hours)) + " hrs";
    }
    const long long whole = s > 0 ? std::llrint(s) : 0;  // default rounding mode: halves to even
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", whole / 60, whole % 60);
    return buf;
}

// ---- queries ----

bool LivesManager::unlimitedActive() const { return getUnlimitedSecondsLeft() > 0; }
bool LivesManager::canPlay() const { return unlimitedActive() || currentLives > 0; }
bool LivesManager::canLooseLife() const { return currentLives >= 1 && !unlimitedActive(); }
bool LivesManager::canRefillLives() const { return currentLives < getMaxNumberOfLives() && !unlimitedActive(); }
bool LivesManager::canGetUnlimitedLives() const { return !unlimitedActive(); }
bool LivesManager::canGetExtraLifeSlot() const { return extraLives < kExtraSlotLimit; }

// Negative once the life is due; regenerationCheck works out the grants from that overdue amount.
double LivesManager::getRefillSecondsLeft() const {
    return parseTime(regenerationTimestamp) - getCurrentTimeInSeconds();
}

// The next life uses the running countdown and each further one a whole interval. With 2 of 5
// lives and 120 s left, that is 120 + 300 * 2 = 720 s.
double LivesManager::getFullRefillSecondsLeft() const {
    const int missing = getMaxNumberOfLives() - currentLives;
    if (missing <= 0) return 0;
    return getRefillSecondsLeft() + kRegenerationSeconds * (missing - 1);
}

double LivesManager::getUnlimitedSecondsLeft() const {
    return parseTime(unlimitedTimestamp) - getCurrentTimeInSeconds();
}

std::string LivesManager::getCurrentLivesMsg() const {
    return unlimitedActive() ? std::string(kInfinity) : std::to_string(currentLives);
}

// Unlimited time is tested first because starting it also fills the stock, and "Full" would then
// hide its countdown.
std::string LivesManager::getTimeLeftMsg() const {
    if (unlimitedActive()) return secondsToTimeFormatter(getUnlimitedSecondsLeft());
    if (currentLives == getMaxNumberOfLives()) return localized("lives_full", kFull);
    return secondsToTimeFormatter(getRefillSecondsLeft());
}

// ---- storage ----

void LivesManager::storeLives() {
    PlayerPrefs::setInt(ID_CURRENT_LIVES, currentLives);
    PlayerPrefs::save();
}

// Sets the field and its stored copy together, so the queries, which read the field, agree with
// what the next start loads.
void LivesManager::storeTimestamp(const char* key, std::string& field, std::string value) {
    field = std::move(value);
    PlayerPrefs::setString(key, field);
    PlayerPrefs::save();
}

void LivesManager::setRegenerationTimer() {
    storeTimestamp(ID_REGENERATION_TIMESTAMP, regenerationTimestamp,
                   timeText(getCurrentTimeInSeconds() + kRegenerationSeconds));
}

void LivesManager::setUnlimitedTimer() {
    storeTimestamp(ID_UNLIMITED_TIMESTAMP, unlimitedTimestamp, timeText(getCurrentTimeInSeconds() + kUnlimitedSeconds));
}

// ---- start ----

void LivesManager::awake() { startSequence(); }

// Seeds the store on the first run, loads it into the fields, then starts just the checks that
// have something to count. reset() deletes the first-time key so that this seeding runs again.
void LivesManager::startSequence() {
    if (PlayerPrefs::getInt(ID_FIRST_TIME, 0) == 0) {
        bn::Log::info("First Time Init");
        PlayerPrefs::setInt(ID_CURRENT_LIVES, kBaseMaxLives);
        PlayerPrefs::setString(ID_REGENERATION_TIMESTAMP, "0");
        PlayerPrefs::setString(ID_UNLIMITED_TIMESTAMP, "0");
        PlayerPrefs::setInt(ID_EXTRA_LIVE_SLOTS, 0);
        PlayerPrefs::setInt(ID_FIRST_TIME, 1);
        PlayerPrefs::save();
    }
    // A stored value outside its range (an edited save) is read as the nearest one inside it.
    extraLives = std::clamp(PlayerPrefs::getInt(ID_EXTRA_LIVE_SLOTS, 0), 0, kExtraSlotLimit);
    // Needs extraLives loaded first, since the maximum depends on it: with 2 slots a stored 7
    // stays 7, but with extraLives still 0 it would be cut to 5.
    currentLives = std::clamp(PlayerPrefs::getInt(ID_CURRENT_LIVES, 0), 0, getMaxNumberOfLives());
    regenerationTimestamp = PlayerPrefs::getString(ID_REGENERATION_TIMESTAMP, "0");
    unlimitedTimestamp = PlayerPrefs::getString(ID_UNLIMITED_TIMESTAMP, "0");
    // A period that ended while the game was closed is cleared, so a clock set back later cannot
    // bring it back.
    if (parseTime(unlimitedTimestamp) != 0.0 && !unlimitedActive())
        storeTimestamp(ID_UNLIMITED_TIMESTAMP, unlimitedTimestamp, "0");
    refreshTexts();
    if (currentLives < getMaxNumberOfLives()) startRegenerationCheck();
    if (unlimitedActive()) startUnlimitedCheck();
}

void LivesManager::startRegenerationCheck() {
    if (isInvoking(kRegenerationCheck)) return;
    // Runs once at once, so lives earned while the game was closed are granted without waiting a
    // period. That run may fill the stock, and its cancelInvoke comes before any repeat exists,
    // hence the second test below.
    regenerationCheck();
    if (currentLives < getMaxNumberOfLives()) invokeRepeating(kRegenerationCheck, kCheckPeriod, kCheckPeriod);
}

void LivesManager::startUnlimitedCheck() {
    if (isInvoking(kUnlimitedCheck)) return;
    unlimitedCheck();
    // The immediate check resets the timestamp to "0" when the period is over; repeating is
    // pointless then.
    if (parseTime(unlimitedTimestamp) != 0.0) invokeRepeating(kUnlimitedCheck, kCheckPeriod, kCheckPeriod);
}

// ---- checks ----

void LivesManager::regenerationCheck() {
    const double now = getCurrentTimeInSeconds();
    // The clock went back: the next life can never be more than one interval away.
    if (parseTime(regenerationTimestamp) - now > kRegenerationSeconds + kClockSlack) {
        bn::Log::info("LivesManager: the clock went back; next life in {} s", kRegenerationSeconds);
        setRegenerationTimer();
    }
    // Read again because the branch above may have replaced the timestamp; the result is then
    // about a full interval, so a clock set back grants nothing.
    const double d = parseTime(regenerationTimestamp) - now;
    if (d <= 0) {
        // One life was due at the timestamp itself and one more per whole interval since. Overdue
        // by 650 s with 1 of 5 lives: 650 / 300 + 1 = 3 grants, giving 4 lives, with a remainder
        // of 50 s.
        const auto overdue = static_cast<std::int64_t>(std::trunc(static_cast<float>(std::fabs(d))));
        const std::int64_t interval = static_cast<std::int64_t>(kRegenerationSeconds);
        // Grants beyond the missing lives would each stop at the maximum: leave them out.
        const std::int64_t grants =
            std::min<std::int64_t>(overdue / interval + 1, getMaxNumberOfLives() - currentLives);
        for (std::int64_t k = 0; k < grants; ++k) refillOneLife();
        const std::int64_t r = overdue % interval;
        // refillOneLife has just set the timer to a full interval from now. The time already
        // waited is taken off here: with a remainder of 50 s the next life comes in 250 s. With no
        // remainder the full interval is right as it stands.
        if (r >= 1)
            storeTimestamp(ID_REGENERATION_TIMESTAMP, regenerationTimestamp,
                           timeText(now + kRegenerationSeconds - static_cast<double>(r)));
    }
    // Also the way out after a refill from elsewhere: a full stock needs no countdown, so the
    // repeat ends and the timestamp returns to "0".
    if (currentLives >= getMaxNumberOfLives()) {
        cancelInvoke(kRegenerationCheck);
        storeTimestamp(ID_REGENERATION_TIMESTAMP, regenerationTimestamp, "0");
    }
    refreshTexts();
}

void LivesManager::unlimitedCheck() {
    const double left = getUnlimitedSecondsLeft();
    // A period can't have more than its full length left unless the clock moved back. It restarts
    // at that length, and the repeating check goes on.
    if (left > kUnlimitedSeconds + kClockSlack) {
        bn::Log::info("LivesManager: the clock went back; unlimited lives end in {} s", kUnlimitedSeconds);
        setUnlimitedTimer();
    } else if (left <= 0) {
        storeTimestamp(ID_UNLIMITED_TIMESTAMP, unlimitedTimestamp, "0");
        cancelInvoke(kUnlimitedCheck);
    }
    refreshTexts();
}

// Looks the labels up by name on every call. The timer label is updated only when the lives label
// exists too.
void LivesManager::refreshTexts() const {
    bn::Text* l = labelNamed(kLivesLabel);
    if (!l) return;
    l->setText(getCurrentLivesMsg());
    bn::Text* t = labelNamed(kTimerLabel);
    if (!t) return;
    t->setText(getTimeLeftMsg());
}

// ---- commands ----

void LivesManager::looseOneLife() {
    if (currentLives == 0) return;
    currentLives -= 1;
    storeLives();
    // Only the loss that leaves a full stock (5 to 4) starts the countdown; a later loss (4 to 3)
    // must not push back the life already on its way.
    if (currentLives == getMaxNumberOfLives() - 1) {
        // Must come before the check starts: a full stock may hold the timestamp "0", and the
        // immediate check would take that as overdue and give the life straight back.
        setRegenerationTimer();
        startRegenerationCheck();
    }
    refreshTexts();
}

// Below the maximum, each grant restarts the countdown at a full interval. It neither refreshes
// the labels nor stops the repeating check; regenerationCheck does both.
void LivesManager::refillOneLife() {
    if (currentLives >= getMaxNumberOfLives()) return;
    currentLives += 1;
    storeLives();
    if (currentLives < getMaxNumberOfLives()) setRegenerationTimer();
}

void LivesManager::refillAllLives() {
    while (currentLives < getMaxNumberOfLives()) refillOneLife();
}

// Zero or a negative n does nothing, and grants past the maximum are ignored by refillOneLife.
void LivesManager::refillXLives(int n) {
    for (int k = 0; k < n; ++k) refillOneLife();
}

void LivesManager::getUnlimitedLives() {
    if (unlimitedActive()) return;
    refillAllLives();
    // The timestamp has to be set before the check starts, because unlimitedCheck would find the
    // old one expired and clear it. The check also refreshes the labels.
    setUnlimitedTimer();
    startUnlimitedCheck();
}

void LivesManager::getExtraLifeSlot() {
    // At the limit a caller that skipped canGetExtraLifeSlot gets nothing (the slots stay 0..2).
    if (!canGetExtraLifeSlot()) return;
    // Raises the maximum before the refill, so the new slot is filled as well: 3 of 5 lives become
    // 6 of 6.
    extraLives += 1;
    PlayerPrefs::setInt(ID_EXTRA_LIVE_SLOTS, extraLives);
    PlayerPrefs::save();
    refillAllLives();
    refreshTexts();
}

void LivesManager::reset() {
    // Only the lives' own keys: the rest of the store is the player's progress.
    for (const char* k :
         {ID_CURRENT_LIVES, ID_REGENERATION_TIMESTAMP, ID_UNLIMITED_TIMESTAMP, ID_EXTRA_LIVE_SLOTS, ID_FIRST_TIME})
        PlayerPrefs::deleteKey(k);
    PlayerPrefs::save();
    // Cancelled before startSequence, so that a check it starts is not cancelled along with the
    // old ones.
    cancelInvoke();
    startSequence();
}

// ---- the menu's lives panel ----

void LivesPanel::refused() const {
    if (mainlv* m = main.get()) m->ClickLevelSellectFalse();
}

// Charges even when there is no main menu object; only the labels and the purchase feedback depend
// on it. A balance equal to the price is enough and leaves 0.
bool LivesPanel::pay(const char* key, int amount) const {
    const int have = PlayerPrefs::getInt(key, 0);
    if (have < amount) return false;
    PlayerPrefs::setInt(key, have - amount);
    PlayerPrefs::save();
    if (mainlv* m = main.get()) {
        setText(m->coinText, std::to_string(PlayerPrefs::getInt(kCoinKey, 0)));
        setText(m->dmText, std::to_string(PlayerPrefs::getInt(kGemKey, 0)));
        m->ClickBuy();
    }
    return true;
}

void LivesPanel::UseLife() {
    LivesManager* l = lives.get();
    if (!l || !l->canLooseLife()) return refused();
    l->looseOneLife();
    if (mainlv* m = main.get()) m->ClickNomal();
}

void LivesPanel::RefillLives() {
    LivesManager* l = lives.get();
    // The order matters: pay comes last because it takes the coins, so a missing manager or a full
    // stock is refused without charge.
    if (!l || !l->canRefillLives() || !pay(kCoinKey, refillCoins)) return refused();
    l->refillAllLives();
    // refillAllLives leaves the countdown and labels as they were; this check sees the full stock,
    // stops the repeat and updates the texts.
    l->regenerationCheck();
}

void LivesPanel::BuyLifeSlot() {
    LivesManager* l = lives.get();
    // The slot limit is tested before paying, since getExtraLifeSlot returns silently at the limit
    // and the gems would already be gone.
    if (!l || !l->canGetExtraLifeSlot() || !pay(kGemKey, slotGems)) return refused();
    l->getExtraLifeSlot();
    l->regenerationCheck();
}

void LivesPanel::StartUnlimited() {
    LivesManager* l = lives.get();
    // Refused while a period is running, so gems are never spent on a call that getUnlimitedLives
    // would ignore.
    if (!l || !l->canGetUnlimitedLives() || !pay(kGemKey, unlimitedGems)) return refused();
    l->getUnlimitedLives();
}

BN_REGISTER(LivesManager) {
    using L = LivesManager;
    c.field("currentLives", &L::currentLives).field("extraLives", &L::extraLives);
    c.field("regenerationTimestamp", &L::regenerationTimestamp).field("unlimitedTimestamp", &L::unlimitedTimestamp);
    c.method("looseOneLife", &L::looseOneLife).method("refillOneLife", &L::refillOneLife);
    c.method("refillAllLives", &L::refillAllLives).method("refillXLives", &L::refillXLives);
    c.method("getUnlimitedLives", &L::getUnlimitedLives).method("getExtraLifeSlot", &L::getExtraLifeSlot);
    // regenerationCheck and unlimitedCheck are registered for the repeating calls; renaming them
    // here means changing the constants at the top too.
    c.method("reset", &L::reset).method("regenerationCheck", &L::regenerationCheck);
    c.method("unlimitedCheck", &L::unlimitedCheck);
}

BN_REGISTER(LivesPanel) {
    using P = LivesPanel;
    c.field("lives", &P::lives).field("main", &P::main).field("refillCoins", &P::refillCoins);
    c.field("slotGems", &P::slotGems).field("unlimitedGems", &P::unlimitedGems);
    c.method("UseLife", &P::UseLife).method("RefillLives", &P::RefillLives).method("BuyLifeSlot", &P::BuyLifeSlot);
    c.method("StartUnlimited", &P::StartUnlimited);
}

}  // namespace game
