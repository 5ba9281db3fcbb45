// SPDX-License-Identifier: MIT

#include "framework/core/NotificationsManager.h"

#include <chrono>
#include <ctime>
#include "engine/core/Clock.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/core/UiUtilities.h"

namespace kesto {
namespace {

// Schedules the reminder notifications of the game and asks for permission to post them. The
// manager's awake makes a child object with the component that wraps the platform centre and
// registers the channel; start then checks the permission and either runs Init or first waits for
// the user's answer in a routine. Init clears what was scheduled and schedules the configured
// reminders anew. A single manager is active at a time, held in instance_, and a second one
// destroys its own object.
std::string localText(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // The format gives 19 characters, as in 01/31/2030 08:05:09, so the buffer has room to spare
    // for the terminator.
    char buf[40];
    std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &tm);
    return buf;
}

}  // namespace

// ---------------- platform centre ----------------

void AndroidNotificationsPlatform::Initialize() {
    platform::NotificationChannel ch;
    ch.id = kComebackChannelId;
    ch.name = "Come Back Notifications Channel";
    ch.description = "Come Back to Game notifications";
    ch.importance = platform::Importance::Default;
    ch.canShowBadge = true;
    ch.canBypassDnd = false;
    ch.enableLights = false;
    ch.enableVibration = false;
    platform::NotificationService::get().RegisterNotificationChannel(ch);
}

void AndroidNotificationsPlatform::ScheduleNotification(const std::string& ID, double seconds, const std::string& title,
                                                        const std::string& body) {
    auto& service = platform::NotificationService::get();
    // One pending notification for each ID: an earlier one is cancelled first, so two reminders
    // with the same ID leave the later one scheduled.
    if (auto it = ScheduledIDs.find(ID); it != ScheduledIDs.end()) {
        service.CancelNotification(it->second);
        ScheduledIDs.erase(it);
    }
    platform::LocalNotification n;
    n.title = title;
    n.text = body;
    // The delay is a double in seconds, so it needs a cast to the clock's own tick; any finer
    // fraction is cut off.
    n.fireTime = bn::Clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                        std::chrono::duration<double>(seconds));
    n.number = 1;
    ScheduledIDs[ID] = service.SendNotification(n, kComebackChannelId);
    if (bn::Application::isDevelopmentBuild())
        bn::Log::info("[KESTO.DEBUG] Notificatión {} planificada para {}", ID, localText(n.fireTime));
}

void AndroidNotificationsPlatform::CancelAllNotifications() {
    // Goes through the service rather than ScheduledIDs, because that map lives in memory and is
    // empty after a restart, when it knows no reminder of the previous run.
    platform::NotificationService::get().CancelAllNotifications();
    ScheduledIDs.clear();
}

// ---------------- manager ----------------

bn::Ref<NotificationsManager> NotificationsManager::instance_;

// A 24 hour reminder waits 86400 s, or 120 s in a development build.
double NotificationsManager::reminderDelaySeconds(int hours) {
    return static_cast<double>(hours) * (bn::Application::isDevelopmentBuild() ? 5.0 : 3600.0);
}

void NotificationsManager::awake() {
    // The duplicate leaves before it creates the child object or registers the channel. Its start
    // and onDestroy compare against instance_ too, so it neither asks for permission nor clears
    // the reference to the first manager.
    if (NotificationsManager* cur = instance_.get(); cur && cur != this) {
        bn::destroy(gameObject());
        return;
    }
    instance_ = this;
    bn::GameObject* g = bn::GameObject::create("GameNotificationsManager", gameObject());
    manager_ = g->addComponent<GameNotificationsManager>();
    manager_->Initialize();
}

void NotificationsManager::onDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void NotificationsManager::start() {
    if (instance_.get() != this) return;
    const int stored = platform::NotificationService::StoredPermission();
    const auto permission = platform::NotificationService::get().UserPermissionToPost();
    bn::Log::info("KESTO: NotificationsManager prefs_post :: {} // UserPermissionToPost {}", stored,
                  platform::permissionName(permission));
    // A stored value of -1 leads to the request even when the permission already reads as allowed.
    // If neither branch applies, Init does not run and nothing is cancelled or scheduled.
    if (permission == platform::PermissionStatus::NotRequested || stored == -1) startRoutine(requestPermission());
    else if (permission == platform::PermissionStatus::Allowed) Init();
}

bn::Routine NotificationsManager::requestPermission() {
    auto request = platform::NotificationService::get().RequestPermission();
    // The lambda holds a plain pointer; request stays in the routine's frame across the wait and
    // keeps the object alive for it.
    const platform::PermissionRequest* pending = request.get();
    co_await bn::waitUntil([pending] { return pending->Status() != platform::PermissionStatus::RequestPending; });
    const auto result = request->Status();
    bn::Log::info("Kesto:NotificationsManager RequestNotificationPermission Permission : {}",
                  platform::permissionName(result));
    if (result == platform::PermissionStatus::Allowed) Init();
}

void NotificationsManager::Init() {
    bn::Log::info("Kesto::NotificationsManager Init");
    settings = resolveSettings(settings, bootSettingsFor(*gameObject()));
    GameNotificationsManager* m = manager_.get();
    if (!m) return;
    // Cancelled before the settings are checked, so a game without notification settings ends up
    // with no reminders rather than old ones.
    m->CancelAllNotifications();
    if (!settings || !settings->notificationsSettings) return;
    for (const Notification& n : settings->notificationsSettings->ReminderNotifications)
        m->ScheduleNotification(n.ID, reminderDelaySeconds(n.Hours),
                                n.Title.empty() ? bn::Application::productName() : n.Title, n.Text);
}

BN_REGISTER(GameNotificationsManager) {}
BN_REGISTER(NotificationsManager) { c.method("Init", &NotificationsManager::Init); }

}  // namespace kesto
