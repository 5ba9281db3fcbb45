// SPDX-License-Identifier: MIT

// Asks the store whether a newer build exists and, when one does, runs the store's immediate update
// flow or shows the framework's own update dialog. The boot waits for CheckUpdates().
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/core/Future.h"
#include "framework/core/KestoSettings.h"
#include "framework/core/Popup.h"
#include "platform/StoreUpdates.h"

namespace kesto {

class UpdateMananger : public bn::Behaviour {
    BN_COMPONENT(UpdateMananger, bn::Behaviour)
public:
    static constexpr float kMinimumWait = 1.f;  // real seconds CheckUpdates always takes

    KestoSettings* settings = nullptr;
    // Set by code rather than the scene, so not a registered field: a copy keeps it.
    void onCloned(const bn::Component& src) override { settings = static_cast<const UpdateMananger&>(src).settings; }
    bool _isUpdateChecked = false;

    UpdateMananger() = default;

    static UpdateMananger* Instance() { return instance_.get(); }
    // Completes (with true) once the check is over, never sooner than 1 s of real time after the call.
    std::shared_ptr<Future<bool>> CheckUpdates();

    bn::GameObject* dialog() const { return dialog_.get(); }
    Popup* popup() const { return popup_.get(); }

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    bn::Routine checkRoutine();
    bn::Routine immediateUpdate();
    bn::Routine waitForCheck(std::shared_ptr<Future<bool>> done);
    void showCustomDialog();
    static void updateLog(const std::string& message);

    platform::AppUpdateManager appUpdateManager_;
    platform::AppUpdateOptions appUpdateOptions_;
    platform::AppUpdateInfo appUpdateInfo_;
    bn::Ref<bn::GameObject> dialog_;
    bn::Ref<Popup> popup_;
    static bn::Ref<UpdateMananger> instance_;
};

}  // namespace kesto
