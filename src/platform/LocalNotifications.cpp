// SPDX-License-Identifier: MIT

#include "platform/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "platform/DeviceProfile.h"

namespace platform {
namespace {

// Simulates a notification service that keeps channels and scheduled notifications in memory and
// writes them to a JSON file after each change. A channel has to be registered before a
// notification can be sent to it. The permission takes another path: the answer comes from the
// device profile, is stored in the player preferences and is also handed out as a request object
// that stays pending for a while.
std::string utcText(std::chrono::system_clock::time_point t) {
    // Rounds down, so a fire time of 10:15:03.9 is written as 10:15:03. Taking whole days off the
    // result leaves the time of day.
    auto secs = std::chrono::floor<std::chrono::seconds>(t);
    auto days = std::chrono::floor<std::chrono::days>(secs);
    std::chrono::year_month_day ymd{days};
    std::chrono::hh_mm_ss hms{secs - days};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::unique_ptr<NotificationService>& slot() {
    static std::unique_ptr<NotificationService> s;
    return s;
}

}  // namespace

const char* permissionName(PermissionStatus s) {
    switch (s) {
    case PermissionStatus::NotRequested: return "NotRequested";
    case PermissionStatus::Allowed: return "Allowed";
    case PermissionStatus::Denied: return "Denied";
    case PermissionStatus::DeniedDontAskAgain: return "DeniedDontAskAgain";
    case PermissionStatus::RequestPending: return "RequestPending";
    case PermissionStatus::NotificationsBlockedForApp: return "NotificationsBlockedForApp";
    }
    // Reached only by a value outside the enumeration, such as one cast from an unchecked number.
    return "NotRequested";
}

PermissionStatus PermissionRequest::Status() const {
    // The status is worked out anew on each call, with no timer: a request made at 20 s is pending
    // while the clock is below 20 s plus the delay and answered from then on.
    if (bn::Time::state().realtime < due_) return PermissionStatus::RequestPending;
    return answer_;
}

NotificationService& NotificationService::get() {
    auto& s = slot();
    if (!s) s = std::make_unique<NotificationService>();
    return *s;
}

// Destroys the service, so references from an earlier get() must not be used again; the next get()
// creates a new one. The file and the stored permission stay as they are.
void NotificationService::reset() { slot().reset(); }

void NotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
    // The id is the key: registering it again replaces the settings in place, so the list never
    // holds the same id twice.
    for (auto& c : channels_)
        if (c.id == channel.id) {
            c = channel;
            save();
            return;
        }
    channels_.push_back(channel);
    save();
}

int NotificationService::StoredPermission() {
    // -1 stands for "never asked", which is different from every status value stored by
    // RequestPermission().
    return bn::PlayerPrefs::hasKey(kPermissionKey) ? bn::PlayerPrefs::getInt(kPermissionKey, -1) : -1;
}

PermissionStatus NotificationService::UserPermissionToPost() const {
    int stored = StoredPermission();
    // The range is checked before the cast, so a damaged or foreign number in the preferences
    // reads as NotRequested.
    if (stored < 0 || stored > static_cast<int>(PermissionStatus::NotificationsBlockedForApp))
        return PermissionStatus::NotRequested;
    return static_cast<PermissionStatus>(stored);
}

std::shared_ptr<PermissionRequest> NotificationService::RequestPermission() {
    auto r = std::make_shared<PermissionRequest>();
    r->due_ = bn::Time::state().realtime + kAnswerDelay;
    r->answer_ = DeviceProfile::current().get<bool>("notifications.allowed", true) ? PermissionStatus::Allowed
                                                                                   : PermissionStatus::Denied;
    // The answer is what the user will give; the service remembers it as soon as it is given.
    bn::PlayerPrefs::setInt(kPermissionKey, static_cast<int>(r->answer_));
    // Stored when the request is made, not when it falls due: UserPermissionToPost() already gives
    // the final answer while the request object still says RequestPending.
    bn::PlayerPrefs::save();
    return r;
}

int NotificationService::SendNotification(const LocalNotification& n, const std::string& channelId) {
    bool known = false;
    for (auto& c : channels_) known = known || c.id == channelId;
    // An unknown channel uses up no id and leaves the schedule and its file unchanged; callers
    // recognise it by the -1.
    if (!known) {
        bn::Log::warn("notification stand-in: unknown channel \"{}\"", channelId);
        return -1;
    }
    int id = nextId_++;
    scheduled_.push_back({id, channelId, n});
    save();
    return id;
}

void NotificationService::CancelNotification(int id) {
    // An id that isn't scheduled removes nothing and is no error; the file is rewritten all the
    // same.
    std::erase_if(scheduled_, [id](const Scheduled& s) { return s.id == id; });
    save();
}

void NotificationService::CancelAllNotifications() {
    // Channels stay registered and the id counter goes on, so an old id can't later cancel a newer
    // notification.
    scheduled_.clear();
    save();
}

void NotificationService::save() const {
    nlohmann::json doc;
    // Set explicitly, as is "scheduled" below, so that an empty list is written as [] and the key
    // is still there.
    doc["channels"] = nlohmann::json::array();
    for (auto& c : channels_)
        doc["channels"].push_back({{"id", c.id},
                                   {"name", c.name},
                                   {"description", c.description},
                                   {"importance", static_cast<int>(c.importance)},
                                   {"canShowBadge", c.canShowBadge},
                                   {"canBypassDnd", c.canBypassDnd},
                                   {"enableLights", c.enableLights},
                                   {"enableVibration", c.enableVibration}});
    doc["scheduled"] = nlohmann::json::array();
    for (auto& s : scheduled_)
        doc["scheduled"].push_back({{"id", s.id},
                                    {"channel", s.channel},
                                    {"title", s.notification.title},
                                    {"text", s.notification.text},
                                    {"fireTime", utcText(s.notification.fireTime)},
                                    {"number", s.notification.number}});
    // Both lists are written in full each time. After a failed write the lists in memory stay
    // valid, and the next successful save brings the file up to date.
    auto err = bn::writeFileAtomically(bn::Paths::dataDir() / kFileName, doc.dump(2) + "\n");
    if (!err.empty()) bn::Log::warn("notification stand-in: schedule not saved: {}", err);
}

}  // namespace platform
