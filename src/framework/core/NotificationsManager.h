// SPDX-License-Identifier: MIT

// Reminder notifications: asks for permission to post and, when allowed, replaces the scheduled
// reminders on every start, so a reminder only fires when the player stays away its whole delay.
#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/core/KestoSettings.h"
#include "platform/LocalNotifications.h"

namespace kesto {

inline constexpr const char* kComebackChannelId = "comeback_channel_id";

// The platform centre (Android form): registers the channel and keeps reminder ids.
class AndroidNotificationsPlatform {
public:
    void Initialize();
    void ScheduleNotification(const std::string& ID, double seconds, const std::string& title, const std::string& body);
    void CancelAllNotifications();
    std::map<std::string, int> ScheduledIDs;
};

class GameNotificationsManager : public bn::Behaviour {
    BN_COMPONENT(GameNotificationsManager, bn::Behaviour)
public:
    GameNotificationsManager() = default;
    void Initialize() { platform_.Initialize(); }
    void ScheduleNotification(const std::string& ID, double seconds, const std::string& title,
                              const std::string& body) {
        platform_.ScheduleNotification(ID, seconds, title, body);
    }
    void CancelAllNotifications() { platform_.CancelAllNotifications(); }
    const AndroidNotificationsPlatform& centre() const { return platform_; }

private:
    AndroidNotificationsPlatform platform_;
};

class NotificationsManager : public bn::Behaviour {
    BN_COMPONENT(NotificationsManager, bn::Behaviour)
public:
    KestoSettings* settings = nullptr;
    // Set by code rather than the scene, so not a registered field: a copy keeps it.
    void onCloned(const bn::Component& src) override {
        settings = static_cast<const NotificationsManager&>(src).settings;
    }

    NotificationsManager() = default;

    static NotificationsManager* Instance() { return instance_.get(); }
    GameNotificationsManager* gameNotifications() const { return manager_.get(); }
    // Delay of a reminder: Hours x 3600 s, or Hours x 5 s in a development build.
    static double reminderDelaySeconds(int hours);

    void awake() override;
    void start() override;
    void onDestroy() override;
    void Init();

private:
    bn::Routine requestPermission();
    bn::Ref<GameNotificationsManager> manager_;
    static bn::Ref<NotificationsManager> instance_;
};

}  // namespace kesto
