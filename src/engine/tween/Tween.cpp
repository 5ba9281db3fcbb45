// SPDX-License-Identifier: MIT

#include "engine/tween/Tween.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"

namespace bn {

// Shapes eased progress and runs timed changes of floats, vectors and object transforms. The
// static functions of Tween fill a slot in TweenSystem and return its index plus a generation; the
// setters look the slot up by that pair and do nothing once it is stale. Each frame animate passes
// the live slots to step, which counts off the delay, reads the start value, eases the progress
// with evaluateEase, then writes the transform or calls the value callback. A finished slot is
// released before its completion callback runs. Callbacks may grow the slot vector, so no Slot
// reference may be used after one.
float evaluateEase(Ease e, float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    constexpr float pi = math::kPi;
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    // Four parabolas of equal curvature, each shifted to its own centre and lifted so that they
    // meet. The comma operator moves x before the square is taken: x = 0.5 falls in the second
    // arc, becomes 0.5 - 0.5455 = -0.0455, and gives 7.5625 * 0.00207 + 0.75 = 0.7656.
    auto outBounce = [](float x) {
        constexpr float n = 7.5625f, d = 2.75f;
        if (x < 1 / d) return n * x * x;
        if (x < 2 / d) return x -= 1.5f / d, n * x * x + 0.75f;
        if (x < 2.5f / d) return x -= 2.25f / d, n * x * x + 0.9375f;
        return x -= 2.625f / d, n * x * x + 0.984375f;
    };
    // Some formulas below miss the end points, for example InExpo gives 2^-10, about 0.001, at 0.
    // Returning the ends here makes them exact for every curve.
    if (t == 0 || t == 1) return t;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
    // The Back and Elastic curves leave the 0 to 1 range on the way: OutBack at 0.5 is 1 - 0.3377
    // + 0.4254 = 1.0877. Code that takes eased progress must cope with that.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic: return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * pi / 3));
    case Ease::OutElastic: return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * (2 * pi / 4.5f))) / 2
                        : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * (2 * pi / 4.5f))) / 2 + 1;
    case Ease::InBounce: return 1 - outBounce(1 - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is not one of the listed curves, which then acts as linear.
    return t;
}

// The tween runner: slots reused through a free list, updated in the animate phase.
class TweenSystem : public EngineSystem {
public:
    enum class Kind { Value, Value3, Move, MoveLocal, Rotate, Scale };
    struct Slot {
        // Starts at 1 because generation 0 in a handle means no tween.
        std::uint32_t generation = 1;
        // `started` marks that the start value has been read, which happens once, after the delay.
        bool live = false, started = false, ignoreTimeScale = false;
        Kind kind = Kind::Value;
        ObjectId owner;   // cancel-by-owner key and lifetime
        ObjectId target;  // moved object (transform kinds)
        int axes = 7;     // bit 0 x, 1 y, 2 z: which axes a transform tween drives
        Vec3 from{}, to{};
        float duration = 0, delay = 0, elapsed = 0;
        Ease ease = Ease::Linear;
        std::function<void(float)> onValue;
        std::function<void(Vec3)> onValue3;
        std::function<void(float)> onProgress;
        std::function<void()> onComplete;
    };

    // Creates the system on first use, so only the functions that start tweens call it. Everything
    // else goes through find, which returns null when there is no engine or no system yet.
    static TweenSystem& get() {
        if (auto* s = Engine::get().system<TweenSystem>()) return *s;
        return *Engine::get().ownSystem<TweenSystem>();
    }
    static TweenSystem* find() { return Engine::exists() ? Engine::get().system<TweenSystem>() : nullptr; }

    TweenSystem() {
        slots_.reserve(64);
        free_.reserve(64);
    }

    // Takes a free slot if there is one, otherwise appends. The slot is reset to defaults so that
    // nothing of its previous tween remains, except the generation, which has to carry on for old
    // handles to stay stale.
    Tween add(Kind k, ObjectId owner, ObjectId target, Vec3 from, Vec3 to, float duration, int axes) {
        std::uint32_t i;
        if (!free_.empty()) {
            i = free_.back();
            free_.pop_back();
        } else {
            i = std::uint32_t(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[i];
        std::uint32_t gen = s.generation;
        s = Slot{};
        s.generation = gen;
        s.live = true;
        s.kind = k;
        s.owner = owner;
        s.target = target;
        s.from = from;
        s.to = to;
        s.duration = duration;
        s.axes = axes;
        ++live_;
        return Tween(i, gen);
    }

    // Returns null for an empty handle, a finished tween, or a slot that now holds a newer tween.
    // The pointer is good only until the next add, which may reallocate the vector.
    Slot* slot(const Tween& t) {
        if (t.generation_ == 0 || t.index_ >= slots_.size()) return nullptr;
        Slot& s = slots_[t.index_];
        return s.live && s.generation == t.generation_ ? &s : nullptr;
    }

    void release(std::uint32_t i) {
        Slot& s = slots_[i];
        // A second release would put the index on the free list twice, and two new tweens would
        // then share one slot.
        if (!s.live) return;
        s.live = false;
        // From here on every handle to the old tween fails the comparison in slot, even after the
        // slot is reused.
        ++s.generation;
        // Drop the callbacks now: they may hold resources of the owner.
        s.onValue = nullptr;
        s.onValue3 = nullptr;
        s.onProgress = nullptr;
        s.onComplete = nullptr;
        free_.push_back(i);
        --live_;
    }

    // Matches the target as well as the owner and returns the number released. Completion
    // callbacks are dropped without being called.
    int cancelOwner(ObjectId owner) {
        int n = 0;
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live && (slots_[i].owner == owner || slots_[i].target == owner)) {
                release(i);
                ++n;
            }
        return n;
    }
    void cancelAll() {
        // Dead slots need no test here, since release ignores them.
        for (std::uint32_t i = 0; i < slots_.size(); ++i) release(i);
    }
    int live() const { return live_; }
    bool ownerBusy(ObjectId owner) const {
        for (auto& s : slots_)
            if (s.live && (s.owner == owner || s.target == owner)) return true;
        return false;
    }

    void animate(float dt, float unscaledDt) override {
        // Index loop: callbacks may add tweens (the vector may grow) or cancel any.
        std::size_t n = slots_.size();
        // The count is taken before the loop, so a tween appended by a callback first runs next
        // frame. One that reuses a free slot further along is still stepped in this frame.
        for (std::uint32_t i = 0; i < n; ++i) {
            if (!slots_[i].live) continue;
            std::uint32_t gen = slots_[i].generation;
            step(i, slots_[i].ignoreTimeScale ? unscaledDt : dt);
            // A callback inside step may have cancelled this tween and started another in the same
            // slot. The generation check keeps that new tween from being completed in place of the
            // old one.
            if (i < slots_.size() && slots_[i].live && slots_[i].generation == gen && finished_) {
                // The callback is moved out first because release clears it, and called last so
                // that it sees the tween as ended and may start a new one in the same slot.
                auto done = std::move(slots_[i].onComplete);
                release(i);
                if (done) done();
            }
        }
    }

    // Nothing is cancelled here. A tween whose owner no longer resolves is released by its next
    // step, and one without an owner keeps running.
    void sceneUnloaded() override {}

private:
    static Vec3 lerp(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Takes from v the axes whose bit is set and keeps the others from base. With axes = 1, base
    // {2, 3, 4} and v {5, 0, 0} give {5, 3, 4}.
    static Vec3 pick(Vec3 base, Vec3 v, int axes) {
        return {(axes & 1) ? v.x : base.x, (axes & 2) ? v.y : base.y, (axes & 4) ? v.z : base.z};
    }

    Vec3 current(const Slot& s, GameObject* g) const {
        Transform* t = g->transform();
        switch (s.kind) {
        case Kind::Move: return t->position();
        case Kind::MoveLocal: return t->localPosition();
        case Kind::Rotate: return t->localEulerAngles();
        case Kind::Scale: return t->localScale();
        default: return s.from;
        }
    }

    // Advances one tween by dt and leaves in finished_ whether it reached its end. An early return
    // leaves finished_ false, so animate does not complete a tween that was released or is still
    // waiting.
    void step(std::uint32_t i, float dt) {
        finished_ = false;
        Slot& s = slots_[i];
        // An id that is not valid means the tween has no owner, and this check is skipped.
        if (s.owner.valid() && !Object::resolve(s.owner)) {
            release(i);
            return;
        }
        GameObject* g = nullptr;
        bool drivesTransform = s.kind != Kind::Value && s.kind != Kind::Value3;
        if (drivesTransform) {
            // The cast relies on transform tweens being created with the id of a GameObject, as
            // transformTween does. An object may still resolve after it was marked destroyed,
            // hence the second test.
            g = static_cast<GameObject*>(Object::resolve(s.target));
            if (!g || g->destroyed()) {
                release(i);
                return;
            }
        }
        if (s.delay > 0) {
            s.delay -= dt;
            if (s.delay > 0) return;
            // With 0.010 s of delay left and a frame of 0.016 s, the delay becomes -0.006 and the
            // tween starts with 0.006 s already elapsed, so no time is lost.
            dt = -s.delay;  // the part of this frame past the delay
            s.delay = 0;
        }
        if (!s.started) {
            s.started = true;
            // Read only now, so that movement during the delay counts and tweens chained by delay
            // start where the previous one ended.
            if (drivesTransform) s.from = current(s, g);
        }
        s.elapsed += dt;
        // A duration of zero or less completes on the first step after the delay, without a
        // division by zero.
        float p = s.duration > 0 ? s.elapsed / s.duration : 1.f;
        if (p >= 1) p = 1;
        float e = p >= 1 ? 1.f : evaluateEase(s.ease, p);
        // The last step uses `to` itself, since the interpolation could miss it by a rounding
        // error.
        Vec3 v = p >= 1 ? s.to : lerp(s.from, s.to, e);
        switch (s.kind) {
        case Kind::Value:
            if (s.onValue) {
                // Calling a copy matters because release would clear the stored function while it
                // runs, and a new tween could move it by growing the vector.
                auto fn = s.onValue;  // the callback may cancel this tween
                fn(v.x);
            }
            break;
        case Kind::Value3:
            if (s.onValue3) {
                auto fn = s.onValue3;
                fn(v);
            }
            break;
        // The current position is read again on every step, so the axes this tween does not drive
        // stay free for other tweens or code.
        case Kind::Move: g->transform()->setPosition(pick(g->transform()->position(), v, s.axes)); break;
        case Kind::MoveLocal: g->transform()->setLocalPosition(pick(g->transform()->localPosition(), v, s.axes)); break;
        case Kind::Rotate:
            g->transform()->setLocalEulerAngles(pick(g->transform()->localEulerAngles(), v, s.axes));
            break;
        case Kind::Scale: g->transform()->setLocalScale(v); break;
        }
        // The slot is looked up by index again, because the value callback may have released it or
        // reallocated the vector.
        if (i < slots_.size() && slots_[i].live && slots_[i].onProgress) {
            auto fn = slots_[i].onProgress;
            fn(e);
        }
        finished_ = p >= 1;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    int live_ = 0;
    // Result of the latest step, read by animate right after the call.
    bool finished_ = false;
};

namespace {
ObjectId idOf(const Object* o) { return o ? o->id() : ObjectId{}; }
// A null object gives an empty handle, on which all setters do nothing. The start value is left at
// zero because step reads the real one when the tween starts.
Tween transformTween(TweenSystem::Kind k, GameObject* g, Vec3 to, float d, int axes) {
    if (!g) return {};
    return TweenSystem::get().add(k, g->id(), g->id(), {}, to, d, axes);
}
}  // namespace

Tween Tween::value(const Object* owner, float from, float to, float duration, std::function<void(float)> fn) {
    Tween t = TweenSystem::get().add(TweenSystem::Kind::Value, idOf(owner), {}, {from, 0, 0}, {to, 0, 0}, duration, 1);
    // The slot was added on the line before, so the lookup cannot return null.
    TweenSystem::get().slot(t)->onValue = std::move(fn);
    return t;
}
Tween Tween::value(const Object* owner, Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> fn) {
    Tween t = TweenSystem::get().add(TweenSystem::Kind::Value3, idOf(owner), {}, from, to, duration, 7);
    TweenSystem::get().slot(t)->onValue3 = std::move(fn);
    return t;
}
Tween Tween::move(GameObject* g, Vec3 to, float d) { return transformTween(TweenSystem::Kind::Move, g, to, d, 7); }
// The zeros in the target are placeholders: mask 1 lets only x through. The other single-axis
// functions use 2 for y and 4 for z.
Tween Tween::moveX(GameObject* g, float to, float d) {
    return transformTween(TweenSystem::Kind::Move, g, {to, 0, 0}, d, 1);
}
Tween Tween::moveY(GameObject* g, float to, float d) {
    return transformTween(TweenSystem::Kind::Move, g, {0, to, 0}, d, 2);
}
Tween Tween::moveLocal(GameObject* g, Vec3 to, float d) {
    return transformTween(TweenSystem::Kind::MoveLocal, g, to, d, 7);
}
Tween Tween::moveLocalX(GameObject* g, float to, float d) {
    return transformTween(TweenSystem::Kind::MoveLocal, g, {to, 0, 0}, d, 1);
}
Tween Tween::moveLocalY(GameObject* g, float to, float d) {
    return transformTween(TweenSystem::Kind::MoveLocal, g, {0, to, 0}, d, 2);
}
Tween Tween::rotate(GameObject* g, Vec3 to, float d) { return transformTween(TweenSystem::Kind::Rotate, g, to, d, 7); }
Tween Tween::rotateZ(GameObject* g, float to, float d) {
    return transformTween(TweenSystem::Kind::Rotate, g, {0, 0, to}, d, 4);
}
Tween Tween::scale(GameObject* g, Vec3 to, float d) { return transformTween(TweenSystem::Kind::Scale, g, to, d, 7); }

Tween& Tween::setEase(Ease e) {
    if (auto* s = TweenSystem::find() ? TweenSystem::find()->slot(*this) : nullptr) s->ease = e;
    return *this;
}
Tween& Tween::setDelay(float d) {
    // Set on a tween that already runs, a delay pauses it; the elapsed time and the start value
    // are kept.
    if (auto* s = TweenSystem::find() ? TweenSystem::find()->slot(*this) : nullptr) s->delay = d > 0 ? d : 0;
    return *this;
}
Tween& Tween::setIgnoreTimeScale(bool on) {
    if (auto* s = TweenSystem::find() ? TweenSystem::find()->slot(*this) : nullptr) s->ignoreTimeScale = on;
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto* s = TweenSystem::find() ? TweenSystem::find()->slot(*this) : nullptr) s->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(std::function<void(float)> fn) {
    if (auto* s = TweenSystem::find() ? TweenSystem::find()->slot(*this) : nullptr) s->onProgress = std::move(fn);
    return *this;
}
void Tween::cancel() {
    if (auto* sys = TweenSystem::find())
        if (sys->slot(*this)) sys->release(index_);
}
bool Tween::isActive() const {
    auto* sys = TweenSystem::find();
    return sys && sys->slot(*this) != nullptr;
}
int Tween::cancel(const Object* owner) {
    auto* sys = TweenSystem::find();
    // Null cancels nothing, so tweens created without an owner cannot be cancelled as a group
    // here.
    return sys && owner ? sys->cancelOwner(owner->id()) : 0;
}
void Tween::cancelAll() {
    if (auto* sys = TweenSystem::find()) sys->cancelAll();
}
int Tween::activeCount() {
    auto* sys = TweenSystem::find();
    return sys ? sys->live() : 0;
}
bool Tween::isTweening(const Object* owner) {
    auto* sys = TweenSystem::find();
    return sys && owner && sys->ownerBusy(owner->id());
}

}  // namespace bn
