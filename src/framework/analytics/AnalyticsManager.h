// The analytics manager: filters the game's reports and fans them out to the provider
// controllers. The class-wide operations do nothing while no manager exists.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kesto {

class AnalyticsManager : public bn::Behaviour {
    BN_COMPONENT(AnalyticsManager, bn::Behaviour)
public:
    static AnalyticsManager* Instance() { return instance_.get(); }

    // One level-progression report with the running number of completed levels.
    static void TrackLevelProgression(int currentLevel);

    void awake() override;
    void onDestroy() override;

protected:
    virtual void trackLevelProgression(int /*currentLevel*/) {}

private:
    static bn::Ref<AnalyticsManager> instance_;
};

}  // namespace kesto
