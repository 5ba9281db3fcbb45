// SPDX-License-Identifier: MIT

// Stand-in for the device's local notification service: channels, the permission to post, and
// scheduled notifications. It keeps its channels and its schedule in a JSON file in the data
// folder ("notifications.json"), rewritten after every change, so a run can be inspected after
// the fact. The user's answer to the permission request comes from the device profile
// ("notifications.allowed") after a short delay of engine real time and is remembered in the
// engine preference store under kPermissionKey, as the real service does.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class PermissionStatus {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5,
};
const char* permissionName(PermissionStatus s);

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canShowBadge = true;
    bool canBypassDnd = false;
    bool enableLights = false;
    bool enableVibration = false;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    int number = 0;  // badge number
};

// A pending permission request: RequestPending until the answer's due time.
class PermissionRequest {
public:
    PermissionStatus Status() const;

private:
    friend class NotificationService;
    double due_ = 0;
    PermissionStatus answer_ = PermissionStatus::Denied;
};

class NotificationService {
public:
    static constexpr const char* kPermissionKey = "notifications.PostPermission";
    static constexpr const char* kFileName = "notifications.json";
    static constexpr double kAnswerDelay = 0.5;

    static NotificationService& get();
    // Forgets channels and schedule (tests; the file is rewritten by the next change).
    static void reset();

    void RegisterNotificationChannel(const NotificationChannel& channel);
    // What the service knows now: the stored answer, else NotRequested.
    PermissionStatus UserPermissionToPost() const;
    // The stored answer as an int, -1 when there is none.
    static int StoredPermission();
    std::shared_ptr<PermissionRequest> RequestPermission();

    // Returns the identifier of the scheduled notification; -1 when the channel is unknown.
    int SendNotification(const LocalNotification& n, const std::string& channelId);
    void CancelNotification(int id);
    void CancelAllNotifications();

    struct Scheduled {
        int id;
        std::string channel;
        LocalNotification notification;
    };
    const std::vector<Scheduled>& scheduled() const { return scheduled_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }

private:
    void save() const;
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    int nextId_ = 1;
};

}  // namespace platform
