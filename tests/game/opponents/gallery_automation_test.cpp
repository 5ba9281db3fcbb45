// SPDX-License-Identifier: MIT

// The gallery level driven through the automation driver, one table row per opponent kind: the
// kind kills the ninja standing where it looks, and the ninja kills the kind with what the kind
// gives way to (shurikens from the front or from behind, the dash, or a stomp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/ScriptedPlayer.h"

using nlohmann::json;

namespace {

enum class Kill { Shuriken, ShurikenFromBehind, Dash, Stomp, None };

struct Row {
    const char* kind;
    int section;      // index of its gallery section (col = 21 + 18 * section)
    float killsFrom;  // the ninja stands this far from it (negative: to its left) to be killed
    bool kills;       // it can kill the ninja at all
    Kill killedBy;
    const char* deadField;  // the component's death flag ("EnemyDead", or "alive" inverted)
};

const Row kRows[] = {
    {"LinhCamKiem", 0, -3.f, true, Kill::Shuriken, "EnemyDead"},
    {"LinhDash", 1, -3.f, true, Kill::Shuriken, "EnemyDead"},
    {"LinhGacKG", 2, -3.f, true, Kill::Shuriken, "EnemyDead"},
    {"LinhGacSung", 3, -6.f, true, Kill::Shuriken, "EnemyDead"},
    {"LinhGacKK", 4, -3.f, true, Kill::Shuriken, "EnemyDead"},
    {"LinhGai", 5, -3.f, true, Kill::ShurikenFromBehind, "EnemyDead"},
    {"LinhNemBom", 6, -6.f, true, Kill::Shuriken, "EnemyDead"},
    {"BanTen", 7, -6.f, true, Kill::ShurikenFromBehind, "alive"},
    {"Sniper", 8, -6.f, true, Kill::ShurikenFromBehind, "alive"},
    {"OngDan", 9, -2.f, true, Kill::Dash, "EnemyDead"},  // it hovers at the feet, under the shurikens
    {"Enemy_FlyA", 10, -2.f, true, Kill::Shuriken, "EnemyDead"},
    {"Enemy_FlyingA", 11, -2.f, true, Kill::Stomp, "EnemyDead"},
    {"EnemyOnGround", 12, -2.f, false, Kill::None, ""},
};

constexpr float kFloorY = 2.f;

class GalleryAutomation : public PlaythroughTest {
protected:
    static std::string path(const Row& r) {
        return "Map/Enemies/" + std::string(r.kind) + "_" + std::to_string(21 + 18 * r.section);
    }
    static float homeX(const Row& r) { return float(21 + 18 * r.section) + 0.5f; }
};

struct Driver : ScriptedPlayer {
    Driver(app::AutomationDriver& d, std::string& f) : ScriptedPlayer(d, f, "", 3), raw(d) {}
    using ScriptedPlayer::ask;
    // A question whose failure is an answer (the object may be gone).
    json quietAsk(const json& cmd) { return json::parse(raw.handleLine(cmd.dump())); }
    app::AutomationDriver& raw;
};

bool dead(Driver& p, const Row& r, const std::string& at) {
    json a = p.quietAsk({{"cmd", "get"}, {"object", at}, {"component", r.kind}, {"field", r.deadField}});
    if (!a.value("ok", false)) return true;  // destroyed
    const bool v = a["value"].get<bool>();
    return std::string(r.deadField) == "alive" ? !v : v;
}

}  // namespace

TEST_F(GalleryAutomation, EachKindKillsTheNinjaAndIsKilledByIt) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.kind);
        freshWorld(std::string("gallery-") + r.kind, 9);
        std::string failure;
        app::AutomationDriver d;
        Driver p(d, failure);
        ASSERT_TRUE(p.ask({{"cmd", "load"}, {"scene", "gallery"}}).value("ok", false));
        p.step(150);
        const std::string at = path(r);
        const float ex = p.get(at, "Transform", "position")[0].get<float>();

        // 1. It kills the ninja standing where it looks.
        p.teleport(ex + r.killsFrom, kFloorY + 0.02f);
        bool died = false;
        for (int i = 0; i < 400 && !died; ++i) {
            p.step();
            died = p.dying();
        }
        EXPECT_EQ(died, r.kills) << "kills the ninja " << -r.killsFrom << " units in front";
        if (r.killedBy == Kill::None) continue;

        // 2. A fresh run: the ninja kills it.
        freshWorld(std::string("gallery2-") + r.kind, 9);
        app::AutomationDriver d2;
        Driver q(d2, failure);
        ASSERT_TRUE(q.ask({{"cmd", "load"}, {"scene", "gallery"}}).value("ok", false));
        q.step(150);
        const float hx = q.get(at, "Transform", "position")[0].get<float>();
        const float hy = q.get(at, "Transform", "position")[1].get<float>();
        if (r.killedBy == Kill::Stomp) {
            q.teleport(hx, hy + 1.6f);
        } else if (r.killedBy == Kill::ShurikenFromBehind) {
            q.teleport(hx + 2.5f, kFloorY + 0.02f);
            q.tap("left");  // face it
        } else {
            // Past the section's checkpoint post (a shuriken stops at it), shielded against blades,
            // shots, blasts and stings while it throws.
            q.teleport(hx - (r.section >= 9 ? 5.f : 8.f), kFloorY + 0.02f);  // flyers come down to it
        }
        q.ask({{"cmd", "set"},
               {"object", q.ninja()},
               {"component", "NinjaMovementScript"},
               {"field", "tgbv"},
               {"value", 1e9}});
        bool gone = false;
        for (int i = 0; i < 600 && !gone; ++i) {
            if (r.killedBy == Kill::Dash) {
                // Dash once it is on the ninja (the dash strikes what is around the ninja).
                const float bx = q.get(at, "Transform", "position")[0].get<float>();
                if (std::abs(bx - q.x()) < 0.8f) q.tap("dash");
                else q.step();
            } else if (r.killedBy != Kill::Stomp && r.killedBy != Kill::Dash && i % 35 == 0) q.tap("shuriken");
            else q.step();
            gone = dead(q, r, at);
        }
        EXPECT_TRUE(gone) << "killed by the ninja";
    }
}
