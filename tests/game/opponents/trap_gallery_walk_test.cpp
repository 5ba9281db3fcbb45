// SPDX-License-Identifier: MIT

// The trap gallery played through the automation driver: for each hazard the ninja is put down
// beside it (or above it, or in its path) and walks, stands or throws; the hazard must kill it
// with its own death kind, hold it, or pay out. With BN_TRAPS_SHOTS=<folder> set, the run also
// writes traps_<case>.png at the moment each case is decided.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "../ScriptedPlayer.h"
#include "app/Automation.h"

using nlohmann::json;

namespace {

enum class Act { Walk, Stand, Throw };
enum class Outcome { Death, Held, Coins, Enemy, Opened, Finished };

struct Case {
    const char* name;
    const char* object;  // under Map/Objects
    float dx, dy;        // where the ninja is put, from the object's origin
    Act act;
    Outcome outcome;
    const char* death;  // the death kind for Outcome::Death
    long limit;         // frames for the outcome to show
};

// clang-format off
const Case kCases[] = {
    {"spikes",            "Spikes",               -2.5f, 0.1f,  Act::Walk,  Outcome::Death,    "Trap",     240},
    {"falling_logs",      "FallingLogs",          -3.5f, 0.1f,  Act::Walk,  Outcome::Death,    "Trap",     300},
    {"saw_blade",         "SawBlade",             -2.5f, -0.4f, Act::Walk,  Outcome::Death,    "Trap",     240},
    {"lava_vent",         "LavaVent",             -2.5f, 0.1f,  Act::Walk,  Outcome::Death,    "Chay",     240},
    {"flame",             "FlameTrap",             2.0f, -0.4f, Act::Stand, Outcome::Death,    "Chay",     480},
    {"electric",          "ElectricTrap",          0.0f, -3.9f, Act::Stand, Outcome::Death,    "Giat",     480},
    {"poison_stream",     "PoisonPillar",          0.0f, 3.2f,  Act::Stand, Outcome::Death,    "Doc",      120},
    {"poison_spill",      "PoisonPillar_blocked",  0.0f, 2.05f, Act::Stand, Outcome::Death,    "Doc",      240},
    {"poison_spray",      "PoisonSpray",           0.0f, 2.1f,  Act::Stand, Outcome::Death,    "Doc",      480},
    {"collapsing_ground", "CollapsingGround",      0.0f, 0.05f, Act::Stand, Outcome::Death,    "KillZone", 480},
    {"cage",              "CageTrap",             -2.5f, 0.1f,  Act::Walk,  Outcome::Death,    "Xien",     480},
    {"bear_trap",         "BearTrap",             -2.5f, 0.1f,  Act::Walk,  Outcome::Held,     "",         240},
    {"jar_coins",         "Jar_coins",            -1.2f, 0.1f,  Act::Throw, Outcome::Coins,    "",         400},
    {"jar_big_coins",     "Jar_big_coins",        -1.2f, 0.1f,  Act::Throw, Outcome::Coins,    "",         400},
    {"jar_enemy",         "Jar_enemy",            -1.2f, 0.1f,  Act::Throw, Outcome::Enemy,    "",         120},
    {"door",              "Door",                 -3.0f, 0.1f,  Act::Throw, Outcome::Opened,   "",         240},
    {"gate",              "CongChao",             -3.0f, 0.1f,  Act::Walk,  Outcome::Finished, "",         600},
};
// clang-format on

class GalleryPlayer : public ScriptedPlayer {
public:
    GalleryPlayer(app::AutomationDriver& d, std::string& failure, std::string shots)
        : ScriptedPlayer(d, failure, std::move(shots), 2) {}

    int coins() { return get("MainEventLog", "MainEventsLog", "coin").get<int>(); }
    std::string deathKind() { return ninjaField("deathKind").get<std::string>(); }
    bool active(const char* path) {
        json list = ask({{"cmd", "objects"}, {"under", path}})["objects"];
        return !list.empty() && list[0].value("active", false);
    }
};

class TrapGalleryWalk : public PlaythroughTest {};

// What the case waits for, read through the driver.
bool decided(GalleryPlayer& p, const Case& c, const std::string& obj, int coinsBefore) {
    switch (c.outcome) {
    case Outcome::Death: return p.dying() || !p.deathKind().empty();
    case Outcome::Held: return p.ninjaField("Freezz").get<bool>();
    case Outcome::Coins: return p.coins() > coinsBefore;
    case Outcome::Enemy: return p.has("LinhCamKiem");
    case Outcome::Opened: return p.get(obj, "HamMo", "opened").get<bool>();
    case Outcome::Finished: return p.active("FinishCavas");
    }
    return false;
}

TEST_F(TrapGalleryWalk, EveryHazardKillsHoldsOrPaysOut) {
    const char* shots = std::getenv("BN_TRAPS_SHOTS");
    if (shots) std::filesystem::create_directories(shots);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        freshWorld(std::string("traps-") + c.name, 7);
        std::string failure;
        app::AutomationDriver d;
        GalleryPlayer p(d, failure, shots ? shots : "");
        ASSERT_EQ(p.ask({{"cmd", "load"}, {"scene", "traps"}}).value("ok", false), true);
        p.step(60);  // past the fade-in
        const std::string obj = std::string("Map/Objects/") + c.object;
        const json at = p.get(obj, "Transform", "position");
        ASSERT_TRUE(at.is_array()) << obj;
        const float ox = at[0].get<float>(), oy = at[1].get<float>();
        p.teleport(ox + c.dx, oy + c.dy);
        p.step(20);  // settle; the camera follows
        const int coinsBefore = p.coins();
        if (c.act == Act::Walk) p.press("right");
        long thrown = 0;
        const bool ok = p.until(
            [&] {
                // Shurikens every half second until the prop gives; for coins, walk on to the bag.
                if (c.act == Act::Throw && p.frame() % 30 == 0 && thrown < 3 && p.has(obj)) {
                    p.tap("shuriken");
                    ++thrown;
                }
                if (c.outcome == Outcome::Coins && thrown > 0 && !p.has(obj)) p.press("right");
                return decided(p, c, obj, coinsBefore);
            },
            c.limit, std::string(c.name) + " decides");
        EXPECT_TRUE(ok) << failure;
        p.screenshot((std::string("traps_") + c.name + ".png").c_str());
        if (c.outcome == Outcome::Death) {
            p.step(2);
            EXPECT_EQ(p.deathKind(), c.death);
        } else {
            EXPECT_EQ(p.deathKind(), "") << "the ninja survives a " << c.name;
        }
        if (c.outcome == Outcome::Coins) {
            EXPECT_GT(p.coins(), coinsBefore);
        }
        p.release("right");
    }
}

}  // namespace
