// SPDX-License-Identifier: MIT

// The rate prompt manager: opens the store-rating dialog when the framework's rate conditions
// hold. The class-wide operation does nothing and answers false while no manager exists.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kesto {

using RateCallback = std::function<void(bool rated)>;

class RateManager : public bn::Behaviour {
    BN_COMPONENT(RateManager, bn::Behaviour)
public:
    static RateManager* Instance() { return instance_.get(); }

    // True when the rate dialog opened.
    static bool TryToShowRate(int currentLevel, RateCallback callback = {});

    void awake() override;
    void onDestroy() override;

protected:
    virtual bool tryToShowRate(int /*currentLevel*/, const RateCallback& /*callback*/) { return false; }

private:
    static bn::Ref<RateManager> instance_;
};

}  // namespace kesto
