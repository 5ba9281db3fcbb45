// The tornado in the trap gallery: it turns about the vertical line through its own column, so it
// spins where it was placed instead of swinging about the world origin.
#include <gtest/gtest.h>

#include <cmath>

#include "../ScriptedPlayer.h"
#include "game/opponents/SmallTraps.h"

using nlohmann::json;

namespace {

class TornadoGallery : public PlaythroughTest {};

TEST_F(TornadoGallery, SpinsInPlaceAboutItsOwnColumn) {
    freshWorld("tornado", 7);
    app::AutomationDriver d;
    ASSERT_TRUE(json::parse(d.handleLine(json{{"cmd", "load"}, {"scene", "traps"}}.dump())).value("ok", false));
    d.handleLine(json{{"cmd", "step"}, {"frames", 2}}.dump());
    bn::GameObject* t = bn::Engine::get().findByPath("Map/Objects/Tornado");
    ASSERT_TRUE(t);
    auto* spin = t->getComponent<game::RotateTornado>();
    ASSERT_TRUE(spin);
    const bn::Vec3 at = t->transform()->position();
    EXPECT_GT(at.x, 100.f) << "placed far from x = 0";
    EXPECT_FLOAT_EQ(spin->pivot.x, at.x);
    EXPECT_FLOAT_EQ(spin->pivot.y, 50.f);
    const float yaw0 = t->transform()->eulerAngles().y;
    d.handleLine(json{{"cmd", "step"}, {"frames", 120}}.dump());
    const bn::Vec3 now = t->transform()->position();
    EXPECT_NEAR(now.x, at.x, 1e-3) << "no swing about a far pivot";
    EXPECT_NEAR(now.y, at.y, 1e-3);
    EXPECT_GT(std::fabs(t->transform()->eulerAngles().y - yaw0), 30.f) << "it turns";
}

}  // namespace
