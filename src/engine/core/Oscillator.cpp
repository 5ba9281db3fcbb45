// SPDX-License-Identifier: MIT

#include "engine/core/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // Whole periods are taken off at once, so a huge step or a tiny period cannot loop for long;
    // a phase that is no longer a number starts again from 0.
    const double phase = static_cast<double>(phase_) + static_cast<double>(Time::deltaTime()) / period;
    if (!std::isfinite(phase)) {
        phase_ = 0;
        return;
    }
    const double whole = std::floor(phase);
    const double room = static_cast<double>(std::numeric_limits<int>::max()) - swings;
    swings += static_cast<int>(std::min(whole, room));
    phase_ = static_cast<float>(phase - whole);
    if (phase_ >= 1) phase_ = 0;  // rounding of a phase just below a whole number
    float s = amplitude * std::sin(phase_ * 2 * math::kPi);
    transform()->setLocalPosition(origin_ + axis * s);
}

void Oscillator::Reset() {
    phase_ = 0;
    swings = 0;
    transform()->setLocalPosition(origin_);
}

}  // namespace bn
