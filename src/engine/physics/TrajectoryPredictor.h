// SPDX-License-Identifier: MIT

// Forward-simulates a thrown point (position, velocity, gravity, linear drag, the same
// integration Box2D uses) and reports the first point where its path meets a collider of a
// layer mask. Add it to an object and set the fields, or call TrajectoryPredictor::predict.
//
// accuracy (0..1) sets the time step of one iteration: dt = (1 - accuracy) seconds, at least
// 0.001 s (0.95 -> 0.05 s). iterationLimit bounds the iterations; the path thus covers at most
// iterationLimit * dt seconds. Each iteration's segment is a line cast; triggers are ignored
// unless hitTriggers. The start point is allowed to lie inside a collider (the thrower's own):
// a collider containing a segment's start is never reported, as for rays (Physics2D.h).
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

namespace bn {

enum class PredictionMode : int { Prediction2D = 0, Prediction3D = 1 };  // only 2D is simulated

struct TrajectoryResult {
    bool hit = false;
    // The first collision point; without a hit, the last point simulated.
    Vec2 point{};
    Vec2 normal{};                   // surface normal at the hit (zero without one)
    Vec2 velocity{};                 // velocity at `point`
    Collider2D* collider = nullptr;  // what was hit
    float time = 0;                  // simulated seconds from the start to `point`
    int iterations = 0;              // segments cast
};

struct TrajectorySettings {
    float accuracy = 0.95f;
    int iterationLimit = 150;
    int layerMask = Physics2D::kDefaultRaycastLayers;
    bool hitTriggers = false;
};

class TrajectoryPredictor : public Behaviour {
    BN_COMPONENT(TrajectoryPredictor, Behaviour)
public:
    float accuracy = 0.95f;
    int iterationLimit = 150;
    PredictionMode predictionType = PredictionMode::Prediction2D;
    bool drawDebugOnPrediction = false;  // kept for scenes; the predictor draws nothing itself
    float lineWidth = 0.025f;
    int layerMask = Physics2D::kDefaultRaycastLayers;
    bool hitTriggers = false;

    // Predicts with this component's settings; the result is also kept in lastResult().
    // `path`, when given, receives the simulated points (start included), cleared first.
    const TrajectoryResult& predict2D(Vec2 start, Vec2 velocity, Vec2 gravity, float linearDrag = 0,
                                      std::vector<Vec2>* path = nullptr);
    const TrajectoryResult& lastResult() const { return last_; }
    // The predicted collision point (the last point when nothing was hit).
    Vec2 hitPoint() const { return last_.point; }

    static TrajectoryResult predict(Vec2 start, Vec2 velocity, Vec2 gravity, float linearDrag,
                                    const TrajectorySettings& settings, std::vector<Vec2>* path = nullptr);

private:
    TrajectoryResult last_;
};

}  // namespace bn
