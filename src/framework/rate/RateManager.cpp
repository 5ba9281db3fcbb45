// SPDX-License-Identifier: MIT

#include "framework/rate/RateManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kesto {

bn::Ref<RateManager> RateManager::instance_;

void RateManager::awake() {
    if (RateManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
}

void RateManager::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

bool RateManager::TryToShowRate(int currentLevel, RateCallback callback) {
    RateManager* m = Instance();
    return m ? m->tryToShowRate(currentLevel, callback) : false;
}

BN_REGISTER(RateManager) {}

}  // namespace kesto
