// SPDX-License-Identifier: MIT

#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace bn {

// Simulates and draws particles from a pool whose first alive_ entries are the living ones. play
// sets the flags and fires the first burst; each simulate then moves the living particles before
// it emits new ones through emit and spawn, and drawWorld turns the same entries into six vertices
// each. emitting_ ends with the emission, while playing_ normally lasts until the last particle
// has died. pool_ and verts_ are sized together in awake and must stay in step, since drawWorld
// indexes one by the count of the other.
BN_REGISTER(ParticleSystem) {
    c.field("duration", &ParticleSystem::duration);
    c.field("loop", &ParticleSystem::loop);
    c.field("playOnAwake", &ParticleSystem::playOnAwake);
    c.field("maxParticles", &ParticleSystem::maxParticles);
    c.field("startLifetime", &ParticleSystem::startLifetime);
    c.field("startSpeed", &ParticleSystem::startSpeed);
    c.field("startSize", &ParticleSystem::startSize);
    c.field("gravityModifier", &ParticleSystem::gravityModifier);
    c.field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    c.field("rateOverTime", &ParticleSystem::rateOverTime);
    c.field("burstCount", &ParticleSystem::burstCount);
    c.field("direction", &ParticleSystem::direction);
    c.field("spreadAngle", &ParticleSystem::spreadAngle);
    c.field("shapeRadius", &ParticleSystem::shapeRadius);
    c.field("shapeBox", &ParticleSystem::shapeBox);
    c.field("startColor", &ParticleSystem::startColor);
    c.field("endColor", &ParticleSystem::endColor);
    c.field("endSizeFactor", &ParticleSystem::endSizeFactor);
    c.field("fadeIn", &ParticleSystem::fadeIn);
    c.field("fadeOut", &ParticleSystem::fadeOut);
    c.field("swayAmplitude", &ParticleSystem::swayAmplitude);
    c.field("swayFrequency", &ParticleSystem::swayFrequency);
    c.field("spinSpeed", &ParticleSystem::spinSpeed);
    c.field("sprite", &ParticleSystem::sprite);
    c.field("sortingLayer", &ParticleSystem::sortingLayer);
    c.field("sortingOrder", &ParticleSystem::sortingOrder);
    c.field("seed", &ParticleSystem::seed);
    c.method("Play", &ParticleSystem::Play);
    c.method("Stop", &ParticleSystem::Stop);
    c.method("Clear", &ParticleSystem::Clear);
    c.method("Emit", &ParticleSystem::Emit);
}

namespace {
// Shared by the systems with seed 0: each awake advances it by an odd step, with wraparound, so
// systems waking one after another start from different states.
std::uint64_t gSeedCounter = 0x9E3779B97F4A7C15ull;
}

float ParticleSystem::rnd() {
    // xorshift64*: particles keep their own sequence so effects never shift the game's draws.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits of the product divided by 2^24: a float holds these exactly, so the result
    // runs from 0 to just below 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

// Also run by play and emit when the pool is still empty, so a system can be started before its
// own awake has come.
void ParticleSystem::awake() {
    int n = std::clamp(maxParticles, 0, 100000);
    pool_.assign(static_cast<std::size_t>(n), Particle{});
    verts_.assign(static_cast<std::size_t>(n) * 6, RenderVertex{});
    rng_ =
        seed != 0 ? static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ull : (gSeedCounter += 0x9E3779B97F4A7C15ull);
    // A zero state would stay zero through the shifts and xors, and each draw would return 0.
    if (rng_ == 0) rng_ = 1;
}

void ParticleSystem::onEnable() {
    auto& rs = RenderSystem::get();
    rs.addParticles(this);
    rs.addWorld(this);
    // Children are left out here: they follow their own playOnAwake when they are enabled.
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    // Like a hidden effect: its particles go with it.
    playing_ = false;
    emitting_ = false;
    alive_ = 0;
    if (auto* rs = RenderSystem::find()) {
        rs->removeParticles(this);
        rs->removeWorld(this);
    }
}

// Goes depth first and also descends through objects that have no particle system, so systems
// below a plain grouping object are reached.
template <typename Fn>
static void visitChildSystems(GameObject& g, Fn& fn) {
    for (auto* ch : g.children()) {
        if (auto* p = ch->getComponent<ParticleSystem>()) fn(*p);
        visitChildSystems(*ch, fn);
    }
}

template <typename Fn>
static void forSelfAndChildren(ParticleSystem& self, bool withChildren, Fn fn) {
    fn(self);
    if (withChildren && self.gameObject()) visitChildSystems(*self.gameObject(), fn);
}

// Restarts the cycle from time zero and drops the fraction of a particle carried over; living
// particles are not touched.
void ParticleSystem::play(bool withChildren) {
    forSelfAndChildren(*this, withChildren, [](ParticleSystem& p) {
        if (p.pool_.empty() && p.maxParticles > 0) p.awake();
        p.playing_ = true;
        p.emitting_ = true;
        p.time_ = 0;
        p.emitAccum_ = 0;
        if (p.burstCount > 0 && p.isActiveAndEnabled()) p.emit(p.burstCount);
    });
}

// Without clearAll, playing_ stays set so that the remaining particles finish their lives;
// simulate clears it once none is left.
void ParticleSystem::stop(bool withChildren, bool clearAll) {
    forSelfAndChildren(*this, withChildren, [clearAll](ParticleSystem& p) {
        p.emitting_ = false;
        if (clearAll) {
            p.alive_ = 0;
            p.playing_ = false;
        }
    });
}

void ParticleSystem::clear(bool withChildren) {
    forSelfAndChildren(*this, withChildren, [](ParticleSystem& p) { p.alive_ = 0; });
}

bool ParticleSystem::isAlive(bool withChildren) const {
    bool alive = false;
    forSelfAndChildren(const_cast<ParticleSystem&>(*this), withChildren,
                       [&alive](ParticleSystem& p) { alive = alive || p.playing_ || p.alive_ > 0; });
    return alive;
}

void ParticleSystem::emit(int n) {
    if (!isActiveAndEnabled()) return;
    if (pool_.empty() && maxParticles > 0) awake();
    // Requests beyond the free slots are dropped, not queued: with 98 of 100 alive, emit(5) spawns
    // 2.
    for (int i = 0; i < n && alive_ < static_cast<int>(pool_.size()); ++i) spawn();
}

// Needs a free slot, which emit checks. The slot may hold a dead particle's values, so each field
// has to be set here. For a fixed seed the order of the rnd calls is part of the effect: adding or
// moving one changes the particles that follow.
void ParticleSystem::spawn() {
    Particle& p = pool_[static_cast<std::size_t>(alive_++)];
    Vec3 origin = transform()->position();
    float base = std::atan2(direction.y, direction.x) * math::kRad2Deg + transform()->rotationZ();
    // The spread is centred on the base direction: a base of 90 degrees with a spread of 60 gives
    // angles from 60 to 120.
    float ang = (base + (rnd() - 0.5f) * spreadAngle) * math::kDeg2Rad;
    Vec2 dir{std::cos(ang), std::sin(ang)};
    if (shapeBox.x > 0 || shapeBox.y > 0) {
        const float bx = (rnd() - 0.5f) * shapeBox.x;
        p.position = Vec2{origin.x + bx, origin.y + (rnd() - 0.5f) * shapeBox.y};
    } else {
        // The square root spreads births evenly over the disc's area; a plain rnd() would crowd
        // the centre. A draw of 0.25 lands at half the radius, which encloses a quarter of the
        // area.
        float r = shapeRadius * std::sqrt(rnd());
        float ra = rnd() * 2 * math::kPi;
        p.position = Vec2{origin.x + r * std::cos(ra), origin.y + r * std::sin(ra)};
    }
    p.velocity = dir * math::lerp(startSpeed.x, startSpeed.y, rnd());
    // The lower bound keeps age / lifetime in drawWorld from dividing by zero.
    p.lifetime = std::max(1e-3f, math::lerp(startLifetime.x, startLifetime.y, rnd()));
    p.size = math::lerp(startSize.x, startSize.y, rnd());
    p.age = 0;
    // Drawn only for the systems that use them, so the others keep their sequence of draws.
    p.phase = swayAmplitude != 0 ? rnd() * 2 * math::kPi : 0;
    p.spin = spinSpeed.x != 0 || spinSpeed.y != 0 ? math::lerp(spinSpeed.x, spinSpeed.y, rnd()) : 0;
    p.angle = p.spin != 0 ? rnd() * 360 : 0;
}

void ParticleSystem::simulate(float dt, float unscaledDt) {
    float d = useUnscaledTime ? unscaledDt : dt;
    if (d <= 0) return;
    // The change of velocity for this step, applied before the move: with a modifier of 1 and d =
    // 0.1 it is -0.981.
    const float g = -9.81f * gravityModifier * d;
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<std::size_t>(i)];
        p.age += d;
        if (p.age >= p.lifetime) {
            p = pool_[static_cast<std::size_t>(--alive_)];  // swap-remove: order does not matter
            // i is not advanced, because the slot now holds the former last particle, which still
            // needs its step.
            continue;
        }
        p.velocity.y += g;
        p.position += p.velocity * d;
        // Sway shifts the position directly and leaves the velocity alone, so it does not build up
        // over time.
        if (swayAmplitude != 0)
            p.position.x += swayAmplitude * std::sin(2 * math::kPi * swayFrequency * p.age + p.phase) * d;
        p.angle += p.spin * d;
        ++i;
    }
    if (!playing_) return;
    if (emitting_) {
        float before = time_;
        time_ += d;
        // Only the part of the step inside the duration emits: from 0.95 with d = 0.1 and a
        // duration of 1, the span is 0.05. A looping system has no such end and counts the whole
        // step.
        float span = std::min(time_, duration) - std::min(before, duration);
        if (loop) span = d;
        emitAccum_ += span * std::max(0.f, rateOverTime);
        int n = static_cast<int>(emitAccum_ + 1e-4f);  // 0.1 s x 20/s is 2, not 1.9999
        // The small nudge above can round up past the real sum, so the remainder is kept from
        // going below zero.
        emitAccum_ = std::max(0.f, emitAccum_ - static_cast<float>(n));
        if (n > 0) emit(n);
        if (time_ >= duration) {
            if (loop) {
                // Keeps the overshoot, so 1.05 in a cycle of 1 becomes 0.05. A step spanning
                // several cycles still gives a single burst. The lower bound avoids a fmod by
                // zero.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                if (burstCount > 0) emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && alive_ == 0) playing_ = false;
}

int ParticleSystem::drawSortingLayer() const {
    auto* rs = RenderSystem::find();
    return rs ? rs->sortingLayerIndex(sortingLayer) : 0;
}

void ParticleSystem::drawWorld(RenderBackend& b, const Camera& cam) {
    if (alive_ == 0) return;
    const Sprite* s = sprite.get();
    const float ppu = cam.pixelsPerUnit();
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (s && s->texture) {
        float tw = static_cast<float>(s->texture->width), th = static_cast<float>(s->texture->height);
        // The sprite's rectangle is in texture pixels: x = 32 and w = 32 in a texture 128 wide
        // give u from 0.25 to 0.5.
        u0 = s->rect.x / tw;
        v0 = s->rect.y / th;
        u1 = (s->rect.x + s->rect.w) / tw;
        v1 = (s->rect.y + s->rect.h) / th;
    }
    int n = 0;
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[static_cast<std::size_t>(i)];
        // Stays below 1, since simulate removes a particle as soon as its age reaches its
        // lifetime.
        float t = p.age / p.lifetime;
        Color c{math::lerp(startColor.r, endColor.r, t), math::lerp(startColor.g, endColor.g, t),
                math::lerp(startColor.b, endColor.b, t), math::lerp(startColor.a, endColor.a, t)};
        // Both fades multiply the alpha that comes from the colours: with fadeIn 0.2, a particle
        // at t = 0.1 has half of it.
        if (fadeIn > 0 && t < fadeIn) c.a *= t / fadeIn;
        if (fadeOut > 0 && t > 1 - fadeOut) c.a *= (1 - t) / fadeOut;
        // Half the side in pixels: size 0.2 at 100 pixels per unit, with no change over life,
        // gives 10.
        float half = p.size * math::lerp(1.f, endSizeFactor, t) * 0.5f * ppu;
        Vec2 c0 = cam.worldToTarget(p.position);
        RenderVertex* q = &verts_[static_cast<std::size_t>(n) * 6];
        // spawn leaves the angle at exactly 0 for particles without spin, so these skip the sine
        // and cosine.
        if (p.angle == 0) {
            float l = c0.x - half, r = c0.x + half, tp = c0.y - half, bt = c0.y + half;
            q[0] = {l, tp, u0, v0, c};
            q[1] = {r, tp, u1, v0, c};
            q[2] = {r, bt, u1, v1, c};
            q[3] = {l, tp, u0, v0, c};
            q[4] = {r, bt, u1, v1, c};
            q[5] = {l, bt, u0, v1, c};
        } else {
            // The quad's corners turned about its centre (screen y points down: turn the other way).
            const float a = -p.angle * math::kDeg2Rad, cs = std::cos(a) * half, sn = std::sin(a) * half;
            auto at = [&](float x, float y) { return Vec2{c0.x + x * cs - y * sn, c0.y + x * sn + y * cs}; };
            const Vec2 lt = at(-1, -1), rt = at(1, -1), rb = at(1, 1), lb = at(-1, 1);
            q[0] = {lt.x, lt.y, u0, v0, c};
            q[1] = {rt.x, rt.y, u1, v0, c};
            q[2] = {rb.x, rb.y, u1, v1, c};
            q[3] = {lt.x, lt.y, u0, v0, c};
            q[4] = {rb.x, rb.y, u1, v1, c};
            q[5] = {lb.x, lb.y, u0, v1, c};
        }
        ++n;
    }
    // One call draws the whole system, so its particles share a texture; with none they are plain
    // coloured squares.
    b.drawTriangles(s ? s->texture : nullptr, verts_.data(), n * 6);
}

}  // namespace bn
