/*
 * Registers one analytics manager, destroys the object of any later copy, and passes level reports
 * to its virtual hook, which does nothing unless a derived class overrides it.
 */
#include "framework/analytics/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kesto {

bn::Ref<AnalyticsManager> AnalyticsManager::instance_;

void AnalyticsManager::awake() {
    if (AnalyticsManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void AnalyticsManager::onDestroy() {
    // A destroyed duplicate must not unregister the live manager.
    if (instance_.get() == this) instance_.reset();
}

void AnalyticsManager::TrackLevelProgression(int currentLevel) {
    if (AnalyticsManager* m = Instance()) m->trackLevelProgression(currentLevel);
}

BN_REGISTER(AnalyticsManager) {}

}  // namespace kesto
