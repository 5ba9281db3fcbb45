// SPDX-License-Identifier: MIT

// Moves its object back and forth along an axis: a small behaviour for demo and example scenes.
#pragma once
#include "engine/core/Engine.h"

namespace bn {

class Oscillator : public Behaviour {
    BN_COMPONENT(Oscillator, Behaviour)
public:
    Vec3 axis{1, 0, 0};
    float amplitude = 1;
    float period = 2;  // seconds per full swing
    int swings = 0;    // completed periods (read by tests and tools)

    void start() override;
    void update() override;
    void Reset();

private:
    Vec3 origin_{};
    float phase_ = 0;
};

}  // namespace bn
