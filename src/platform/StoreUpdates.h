// SPDX-License-Identifier: MIT

// Stand-in for the store's in-app update service. Whether a newer build exists comes from the
// device profile ("store.update": "none" | "available" | "error"); every request answers after a
// short delay of engine real time, so callers poll the operation from a routine.
#pragma once
#include <memory>
#include <string>

namespace platform {

enum class UpdateAvailability {
    Unknown = 0,
    UpdateNotAvailable = 1,
    UpdateAvailable = 2,
    DeveloperTriggeredUpdateInProgress = 3
};

enum class AppUpdateErrorCode {
    NoError = 0,
    NoErrorPartiallyAllowed,
    ErrorUnknown,
    ErrorApiNotAvailable,
    ErrorInvalidRequest,
    ErrorUpdateUnavailable,
    ErrorUpdateNotAllowed,
    ErrorUpdateInProgress,
};
const char* errorCodeName(AppUpdateErrorCode code);
const char* availabilityName(UpdateAvailability a);

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    int availableVersionCode = 0;
};

struct AppUpdateOptions {
    bool immediate = true;
    bool allowAssetPackDeletion = false;
};

// An answer that arrives later: done once the engine's real clock reaches the due time.
class UpdateOperation {
public:
    bool isDone() const;
    bool isSuccessful() const { return isDone() && error_ == AppUpdateErrorCode::NoError; }
    AppUpdateErrorCode error() const { return isDone() ? error_ : AppUpdateErrorCode::NoError; }
    const AppUpdateInfo& result() const { return info_; }

private:
    friend class AppUpdateManager;
    double due_ = 0;
    AppUpdateErrorCode error_ = AppUpdateErrorCode::NoError;
    AppUpdateInfo info_;
};

class AppUpdateManager {
public:
    // Seconds of engine real time before an answer arrives.
    static constexpr double kAnswerDelay = 0.5;

    std::shared_ptr<UpdateOperation> GetAppUpdateInfo() const;
    // The immediate flow: the stand-in "installs" at once (done, no error) unless the profile's
    // "store.immediateUpdate" is "error".
    std::shared_ptr<UpdateOperation> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) const;
};

}  // namespace platform
