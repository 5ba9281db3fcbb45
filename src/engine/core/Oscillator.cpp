/*
 * Swings an object around the local position it had at start(), following a sine of the running
 * phase.
 */
#include "engine/core/Oscillator.h"

#include <cmath>

namespace bn {

BN_REGISTER(Oscillator) {
    c.field("axis", &Oscillator::axis);
    c.field("amplitude", &Oscillator::amplitude);
    c.field("period", &Oscillator::period);
    c.field("swings", &Oscillator::swings);
    c.method("Reset", &Oscillator::Reset);
}

void Oscillator::start() { origin_ = transform()->localPosition(); }

void Oscillator::update() {
    if (period <= 0) return;
    phase_ += Time::deltaTime() / period;
    // A loop, since one long frame can span several periods: from phase 0 with period 2, a step of
    // 5 seconds gives 2.5, which becomes 0.5 with swings up by 2.
    while (phase_ >= 1) {
        phase_ -= 1;
        ++swings;
    }
    float s = amplitude * std::sin(phase_ * 2 * math::kPi);
    transform()->setLocalPosition(origin_ + axis * s);
}

void Oscillator::Reset() {
    phase_ = 0;
    swings = 0;
    transform()->setLocalPosition(origin_);
}

}  // namespace bn
