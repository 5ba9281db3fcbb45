// SPDX-License-Identifier: MIT

#include "engine/physics/TrajectoryPredictor.h"

#include <cmath>

namespace bn {

// Steps a point forward in fixed time steps and casts a ray along the segment of each step,
// stopping at the first hit. The static predict does all the work and keeps no state. predict2D
// copies the component's fields into a settings struct, runs predict and stores the result in
// last_.
RaycastHit2D raycastInternal(Vec2 origin, Vec2 dir, float distance, int mask, bool hitTriggers);  // Physics2D.cpp

BN_REGISTER(TrajectoryPredictor) {
    c.field("accuracy", &TrajectoryPredictor::accuracy);
    c.field("iterationLimit", &TrajectoryPredictor::iterationLimit);
    c.enumField("predictionType", &TrajectoryPredictor::predictionType, {"Prediction2D", "Prediction3D"});
    c.field("drawDebugOnPrediction", &TrajectoryPredictor::drawDebugOnPrediction);
    c.field("lineWidth", &TrajectoryPredictor::lineWidth);
    c.field("layerMask", &TrajectoryPredictor::layerMask);
    c.field("hitTriggers", &TrajectoryPredictor::hitTriggers);
}

TrajectoryResult TrajectoryPredictor::predict(Vec2 start, Vec2 velocity, Vec2 gravity, float drag,
                                              const TrajectorySettings& st, std::vector<Vec2>* path) {
    TrajectoryResult r;
    r.point = start;
    r.velocity = velocity;
    if (path) {
        path->clear();
        path->push_back(start);
    }
    // A NaN would pass both clamps below and spoil the whole path, so a non-finite accuracy falls
    // back to the default.
    float acc = std::isfinite(st.accuracy) ? st.accuracy : 0.95f;
    float dt = 1.f - acc;
    if (dt < 0.001f) dt = 0.001f;
    if (dt > 1.f) dt = 1.f;
    int limit = st.iterationLimit > 0 ? st.iterationLimit : 0;
    // Negative drag counts as zero, which keeps the divisor at 1 or more. Drag 2 with dt 0.05
    // gives 1 / 1.1, about 0.909 per step.
    float damp = 1.f / (1.f + dt * (drag > 0 ? drag : 0.f));
    Vec2 p = start, v = velocity;
    for (int i = 0; i < limit; ++i) {
        // Semi-implicit Euler with Box2D's damping form, as the bodies are integrated.
        v = (v + gravity * dt) * damp;
        Vec2 next = p + v * dt;
        Vec2 d = next - p;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        r.iterations = i + 1;
        if (len > 0) {
            RaycastHit2D h = raycastInternal(p, d, len, st.layerMask, st.hitTriggers);
            if (h) {
                r.hit = true;
                r.point = h.point;
                r.normal = h.normal;
                r.collider = h.collider;
                r.velocity = v;
                // A hit halfway along step i = 2 with dt 0.05 gives 0.1 + 0.025 = 0.125 s.
                r.time = float(i) * dt + dt * h.fraction;
                if (path) path->push_back(h.point);
                return r;
            }
        }
        p = next;
        if (path) path->push_back(p);
        // Written after each free step, so running out of iterations returns the last point
        // reached. A limit of 0 returns the start values.
        r.point = p;
        r.velocity = v;
        r.time = float(i + 1) * dt;
    }
    return r;
}

const TrajectoryResult& TrajectoryPredictor::predict2D(Vec2 start, Vec2 velocity, Vec2 gravity, float drag,
                                                       std::vector<Vec2>* path) {
    TrajectorySettings s;
    s.accuracy = accuracy;
    s.iterationLimit = iterationLimit;
    s.layerMask = layerMask;
    s.hitTriggers = hitTriggers;
    last_ = predict(start, velocity, gravity, drag, s, path);
    return last_;
}

}  // namespace bn
