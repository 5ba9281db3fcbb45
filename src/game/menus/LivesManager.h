// SPDX-License-Identifier: MIT

// The stock of play lives outside the levels: 5 lives plus up to 2 bought extra slots, one life
// back every 300 s of wall-clock time (also while the game is closed), a 15 s period of unlimited
// lives, and the two labels "TEXT_CURRENT_LIVES" and "TEXT_TIMER". The menu's lives panel
// (`LivesPanel`) calls its commands; the lives a level grants and loses during play are the level
// controller's own count, and starting a level does not spend one of these.
//
// Times are wall-clock seconds (WallClock.h), stored as decimal text. A clock set back (the user
// changed the date) never grants a life: a pending life or unlimited period that now lies further
// away than its full length is brought back to that length from now, so the countdown keeps
// running from at most 5:00 (or 0:15).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class LivesManager : public bn::Behaviour {
    BN_COMPONENT(LivesManager, bn::Behaviour)
public:
    static constexpr double kRegenerationSeconds = 300.0;  // per life
    static constexpr int kBaseMaxLives = 5;
    static constexpr int kExtraSlotLimit = 2;
    static constexpr double kUnlimitedSeconds = 15.0;
    static constexpr float kCheckPeriod = 1.0f;  // seconds of game time between checks

    static constexpr const char* ID_CURRENT_LIVES = "lm_current_lives";
    static constexpr const char* ID_REGENERATION_TIMESTAMP = "lm_reset_timestamp";
    static constexpr const char* ID_UNLIMITED_TIMESTAMP = "lm_unlimited_timestamp";
    static constexpr const char* ID_EXTRA_LIVE_SLOTS = "lm_extra_slots";
    static constexpr const char* ID_FIRST_TIME = "lm_first_time";
    static constexpr const char* kLivesLabel = "TEXT_CURRENT_LIVES";
    static constexpr const char* kTimerLabel = "TEXT_TIMER";

    int currentLives = 0;
    int extraLives = 0;
    std::string regenerationTimestamp = "0";
    std::string unlimitedTimestamp = "0";

    void awake() override;

    // Queries.
    int getMaxNumberOfLives() const { return kBaseMaxLives + extraLives; }
    bool canPlay() const;
    bool canLooseLife() const;
    bool canRefillLives() const;
    bool canGetUnlimitedLives() const;
    bool canGetExtraLifeSlot() const;
    bool unlimitedActive() const;
    double getRefillSecondsLeft() const;
    double getFullRefillSecondsLeft() const;
    double getUnlimitedSecondsLeft() const;
    std::string getCurrentLivesMsg() const;
    std::string getTimeLeftMsg() const;

    // Commands.
    void looseOneLife();
    void refillOneLife();
    void refillAllLives();
    void refillXLives(int n);
    void getUnlimitedLives();
    void getExtraLifeSlot();
    void reset();

    // The repeating checks (also run by name).
    void regenerationCheck();
    void unlimitedCheck();
    void refreshTexts() const;

    static double getCurrentTimeInSeconds();
    // "m:ss" below an hour (to the nearest second, halves to even), else whole hours rounded up
    // and " hrs"; a negative time shows as 0:00.
    static std::string secondsToTimeFormatter(double s);
    // The stored form of a time: decimal text, up to 15 significant digits.
    static std::string timeText(double t);
    // A stored time read back; text that is not a finite number counts as "0" (long past).
    static double parseTime(const std::string& s);

private:
    void startSequence();
    void setRegenerationTimer();
    void setUnlimitedTimer();
    void startRegenerationCheck();
    void startUnlimitedCheck();
    void storeLives();
    void storeTimestamp(const char* key, std::string& field, std::string value);
};

// The lives panel of the menu: spends a life, refills, buys a slot or starts the unlimited
// period, each after the manager's own query, paying with the menu's coins and gems.
class mainlv;
class LivesPanel : public bn::Behaviour {
    BN_COMPONENT(LivesPanel, bn::Behaviour)
public:
    bn::Ref<LivesManager> lives;
    bn::Ref<mainlv> main;
    int refillCoins = 100;  // coins for a full stock
    int slotGems = 20;      // gems for one extra slot
    int unlimitedGems = 5;  // gems for the unlimited period

    void UseLife();
    void RefillLives();
    void BuyLifeSlot();
    void StartUnlimited();

private:
    // Takes `amount` of the stored currency `key` when there is enough; false (refused sound) if not.
    bool pay(const char* key, int amount) const;
    void refused() const;
};

}  // namespace game
