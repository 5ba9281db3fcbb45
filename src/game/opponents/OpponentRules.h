// SPDX-License-Identifier: MIT

// Rules shared by every opponent: finding the ninja and the level controller, the activation
// range, the sight and strike rays, the critical draw, moving toward a point and facing it.
// Traps and bosses build on the same helpers, so each rule lives here once.
#pragma once
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/level/MovingPlatform.h"  // moveTowards: the straight move-toward shared with platforms

namespace bn {
class Animator;
class Rigidbody2D;
}  // namespace bn

namespace game {

class NinjaMovementScript;
class MainEventsLog;
class EffectController;

// ---- tuning shared by the soldier family (units: world units, seconds) ----
inline constexpr float kActivationRange = 35.f;    // along x from the ninja; farther soldiers sleep
inline constexpr float kPlayerHeightLimit = 30.f;  // the ninja is noticed only below this y
inline constexpr float kStrikeRayShortening = 0.5f;
inline constexpr float kDeathCleanupDelay = 3.f;
inline constexpr int kCritDrawMax = 98;  // critical draw: 0..98 inclusive
// The ninja's origin is at its feet: lines of sight aim this high above it, at the body's middle,
// so that a line to a ninja standing on the ground does not graze the ground first.
inline constexpr float kPlayerAimHeight = 0.5f;
// The physics layers the opponents' rays look through, by their names in
// content/settings/physics.json ("layers"); a test holds these indices to that file.
struct NamedLayer {
    std::string_view name;
    int index;
};
inline constexpr NamedLayer kRayLayers[] = {{"Default", 0}, {"Player", 8}, {"Ground", 10}, {"Platform", 16}};
// The mask of the named layers (each must be one of kRayLayers: an unknown name does not compile).
consteval int layerMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int bit = -1;
        for (const NamedLayer& l : kRayLayers)
            if (l.name == n) bit = l.index;
        if (bit < 0) throw "layerMask: a layer name missing from kRayLayers";
        mask |= 1 << bit;
    }
    return mask;
}
// Layers the sight, line-of-sight and strike rays see by default.
inline constexpr int kDefaultSightLayers = layerMask({"Default", "Player", "Ground", "Platform"});

// The ninja's object and controller, and the level controller, found by tag once.
struct OpponentLinks {
    bn::Ref<bn::GameObject> player;
    bn::Ref<NinjaMovementScript> playerScript;
    bn::Ref<MainEventsLog> mainEvent;
    // Looks both up ("Player" and "MainEventLog"); missing ones stay empty.
    static OpponentLinks find();
};

// What a ray or line met first: the object of the collider and the point.
struct SightHit {
    bn::GameObject* object = nullptr;
    bn::Vec2 point{};
    explicit operator bool() const { return object != nullptr; }
    bool isPlayer() const { return object && object->compareTag("Player"); }
};
SightHit castRay(bn::Vec2 from, bn::Vec2 dir, float length, int mask);
SightHit castLine(bn::Vec2 from, bn::Vec2 to, int mask);
// The two looks of a watcher on guard. One that sees the ninja loses it when the line from its eye
// to the ninja's middle meets something else first; one that does not spots it when the ray along
// its facing meets the ninja first within `distance`.
bool sightBlocked(bn::Vec2 eye, bn::Vec3 playerPos, int mask);
bool spotsPlayer(bn::Vec2 eye, bn::Vec2 facing, float distance, int mask);

// True when `x` is farther than the activation range from the ninja's x, on either side.
inline bool outOfActivationRange(float x, float playerX) { return std::fabs(x - playerX) > kActivationRange; }
// The ninja may be noticed: strictly between the outer borders' x and below the height limit.
inline bool insideWatch(bn::Vec3 playerPos, float outL, float outR) {
    return playerPos.x > outL && playerPos.x < outR && playerPos.y < kPlayerHeightLimit;
}
// The critical draw: r uniform in 0..98 inclusive; critical when r <= crit.
bool criticalDraw(int crit);

// Turns a sprite (its x scale sign is the facing) toward `targetX`, keeping `originalScale`'s x
// magnitude and the current y; updates `dir` to (-1, 0) / (1, 0). Returns true when it faces right.
bool faceToward(bn::GameObject& sprite, bn::Vec3 originalScale, float selfX, float targetX, bn::Vec2& dir);

// Switches a sleeping opponent's visual, animator and (when given) body on or off.
void setAwakeParts(bn::Animator* anim, bn::Rigidbody2D* body, bool on);

bn::Rigidbody2D* bodyOf(bn::GameObject& g);
// Zeroes the body's velocity (no-op without a body).
void stopBody(bn::GameObject& g);
// Disables every collider of the object and its children.
void disableColliders(bn::GameObject& g);
// The world x of an object; the caller checked it exists (a soldier's borders are part of its set-up).
inline float xOf(const bn::GameObject* g) {
    assert(g && "xOf needs an object");
    return g->transform()->position().x;
}

// One guard step of a soldier or the boss, on the names both give their parts. A ninja that hides
// from the watcher (`hidden`: in a disguise that fools it) or stands outside the outer borders
// ends the chase and the watcher patrols; an attacking watcher stands. Otherwise a watcher that
// sees the ninja chases it and, when `checksLineAfterChase()` holds after that chase step, loses
// it behind cover; one that does not looks along its facing and patrols.
template <class Watcher, class CheckLine>
void guardStep(Watcher& w, float dt, bool hidden, CheckLine checksLineAfterChase) {
    const bn::Vec3 pp = w.player->transform()->position();
    if (!hidden && w.attacking) return;
    if (hidden || !insideWatch(pp, xOf(w.boderOutL.get()), xOf(w.boderOutR.get()))) {
        if (w.canSeePlayer) w.setSeeing(false);
        w.DiTuan(dt);
        return;
    }
    if (w.canSeePlayer) {
        w.DiXien(dt);
        if (checksLineAfterChase() && sightBlocked(w.startPoint->transform()->position(), pp, w.layer))
            w.setSeeing(false);
    } else {
        if (spotsPlayer(w.startPoint->transform()->position(), w.dir, w.watchDistance, w.layer)) w.setSeeing(true);
        w.DiTuan(dt);
    }
}

}  // namespace game
