// SPDX-License-Identifier: MIT

#include "platform/StoreUpdates.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/DeviceProfile.h"

namespace platform {

// Answers update checks and update starts from the device profile. Both calls settle the outcome
// at once, store it in a shared operation and stamp it with a due time half a second ahead on the
// engine's realtime clock; polling only compares that clock with the stamp. The info from a
// finished check is what a start takes as its input.
const char* errorCodeName(AppUpdateErrorCode code) {
    switch (code) {
    case AppUpdateErrorCode::NoError: return "NoError";
    case AppUpdateErrorCode::NoErrorPartiallyAllowed: return "NoErrorPartiallyAllowed";
    case AppUpdateErrorCode::ErrorUnknown: return "ErrorUnknown";
    case AppUpdateErrorCode::ErrorApiNotAvailable: return "ErrorApiNotAvailable";
    case AppUpdateErrorCode::ErrorInvalidRequest: return "ErrorInvalidRequest";
    case AppUpdateErrorCode::ErrorUpdateUnavailable: return "ErrorUpdateUnavailable";
    case AppUpdateErrorCode::ErrorUpdateNotAllowed: return "ErrorUpdateNotAllowed";
    case AppUpdateErrorCode::ErrorUpdateInProgress: return "ErrorUpdateInProgress";
    }
    return "ErrorUnknown";
}

const char* availabilityName(UpdateAvailability a) {
    switch (a) {
    case UpdateAvailability::Unknown: return "Unknown";
    case UpdateAvailability::UpdateNotAvailable: return "UpdateNotAvailable";
    case UpdateAvailability::UpdateAvailable: return "UpdateAvailable";
    case UpdateAvailability::DeveloperTriggeredUpdateInProgress: return "DeveloperTriggeredUpdateInProgress";
    }
    return "Unknown";
}

// Asked at realtime 20.0, an operation is done from 20.5 on; nothing has to run in between.
bool UpdateOperation::isDone() const { return bn::Time::state().realtime >= due_; }

// The error is already stored on return but reads as NoError until the due time, so callers test
// isDone() first.
std::shared_ptr<UpdateOperation> AppUpdateManager::GetAppUpdateInfo() const {
    auto op = std::make_shared<UpdateOperation>();
    op->due_ = bn::Time::state().realtime + kAnswerDelay;
    const auto answer = DeviceProfile::current().get<std::string>("store.update", "none");
    if (answer == "available") {
        op->info_.availability = UpdateAvailability::UpdateAvailable;
        op->info_.availableVersionCode = DeviceProfile::current().get<int>("store.availableVersionCode", 0);
    } else if (answer == "error") {
        op->error_ = AppUpdateErrorCode::ErrorApiNotAvailable;
    } else {
        // A misspelt profile value is logged and then treated as no update, not as an error.
        if (answer != "none") bn::Log::warn("store stand-in: unknown store.update \"{}\", answering none", answer);
        op->info_.availability = UpdateAvailability::UpdateNotAvailable;
    }
    return op;
}

std::shared_ptr<UpdateOperation> AppUpdateManager::StartUpdate(const AppUpdateInfo& info,
                                                               const AppUpdateOptions&) const {
    auto op = std::make_shared<UpdateOperation>();
    op->due_ = bn::Time::state().realtime + kAnswerDelay;
    // The caller's info is copied, so the result shows what the start was asked for even when it
    // fails.
    op->info_ = info;
    // Availability is tested first: info that offers no update gives ErrorUpdateUnavailable
    // whatever the profile says about the immediate flow.
    if (info.availability != UpdateAvailability::UpdateAvailable)
        op->error_ = AppUpdateErrorCode::ErrorUpdateUnavailable;
    else if (DeviceProfile::current().get<std::string>("store.immediateUpdate", "done") == "error")
        op->error_ = AppUpdateErrorCode::ErrorUpdateNotAllowed;
    return op;
}

}  // namespace platform
