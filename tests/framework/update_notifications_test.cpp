// SPDX-License-Identifier: MIT

// Reminder notifications: permission paths, the schedule and its delays, replacement on each start.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "boot_support.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/core/NotificationsManager.h"

using kesto::NotificationsManager;
using platform::NotificationService;

namespace {

// Starts the notifications manager with a given permission answer and checks what the notification
// service then holds, in memory and on disk. start() sets the answer, adds the manager and waits
// until the answer has come, so the schedule is complete when it returns. The service and the
// stored preferences outlive an engine reset, which the last test uses to act out a second run and
// the first test has to clear between its cases.
class NotificationsTest : public boottest::BootFixture {
protected:
    NotificationsManager* start(bool allowed) {
        platform::DeviceProfile::set({{"notifications", {{"allowed", allowed}}}});
        auto* m = bn::GameObject::create("Managers")->addComponent<NotificationsManager>();
        run(1.0);  // the permission answer comes after 0.5 s
        return m;
    }
    static std::vector<double> delaysFromNow() {
        std::vector<double> out;
        // Read once, so that all delays are measured from the same moment.
        auto now = std::chrono::system_clock::now();
        for (auto& s : NotificationService::get().scheduled())
            out.push_back(std::chrono::duration<double>(s.notification.fireTime - now).count());
        return out;
    }
};

TEST_F(NotificationsTest, DefaultRemindersUseHoursInReleaseAndFiveSecondsPerHourInDevelopment) {
    struct Case {
        bool development;
        std::vector<double> delays;
    };
    // The reminders are due after 24, 72 and 168 hours. At 5 s per hour that is 120, 360 and 840
    // s; at 3600 s per hour it is 86400, 259200 and 604800 s.
    const Case cases[] = {{true, {120, 360, 840}}, {false, {86400, 259200, 604800}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.development);
        bn::Engine::reset();
        NotificationService::reset();
        // Drops the stored permission answer as well. With it in place the second case would not
        // ask again, and the request line expected below would be missing.
        bn::PlayerPrefs::deleteAll();
        bn::Application::setDevelopmentBuild(c.development);
        bn::LogCapture log;
        start(true);
        auto delays = delaysFromNow();
        ASSERT_EQ(delays.size(), c.delays.size());
        // Fire times are real system times set a little before they are measured here, so 2 s of
        // difference is allowed.
        for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], c.delays[i], 2.0);
        auto& s = NotificationService::get().scheduled();
        EXPECT_EQ(s[0].notification.title, "We miss you!");
        EXPECT_EQ(s[2].notification.title, "We really miss you!");
        EXPECT_EQ(s[1].notification.text, "Come play with us!");
        EXPECT_EQ(s[0].notification.number, 1);
        EXPECT_EQ(s[0].channel, kesto::kComebackChannelId);
        EXPECT_TRUE(log.contains("Kesto:NotificationsManager RequestNotificationPermission Permission : Allowed"));
        // Comparing with the flag checks both ways: the line is there in a development build and
        // absent in a release build.
        EXPECT_EQ(log.contains("[KESTO.DEBUG] Notificatión 1days planificada para "), c.development);
    }
}

TEST_F(NotificationsTest, ChannelAndScheduleAreWrittenToTheDataFolder) {
    start(true);
    std::string text;
    // Reads the file itself, so the checks below cover what was written and not what the service
    // holds in memory.
    ASSERT_TRUE(bn::readWholeFile(bn::Paths::dataDir() / NotificationService::kFileName, text));
    auto doc = nlohmann::json::parse(text);
    ASSERT_EQ(doc["channels"].size(), 1u);
    EXPECT_EQ(doc["channels"][0]["id"], "comeback_channel_id");
    EXPECT_EQ(doc["channels"][0]["name"], "Come Back Notifications Channel");
    EXPECT_EQ(doc["channels"][0]["description"], "Come Back to Game notifications");
    EXPECT_EQ(doc["channels"][0]["importance"], 3);
    EXPECT_EQ(doc["channels"][0]["enableVibration"], false);
    EXPECT_EQ(doc["scheduled"].size(), 3u);
}

TEST_F(NotificationsTest, DeniedPermissionSchedulesNothing) {
    bn::LogCapture log;
    start(false);
    EXPECT_TRUE(NotificationService::get().scheduled().empty());
    EXPECT_TRUE(log.contains("Permission : Denied"));
    // A denied answer stops the manager before its Init step, so no reminder is planned.
    EXPECT_FALSE(log.contains("Kesto::NotificationsManager Init"));
}

TEST_F(NotificationsTest, EveryStartReplacesTheRemindersInsteadOfAddingMore) {
    start(true);
    // Plain auto makes a copy, which keeps the old ids after the second start has changed the
    // service's list.
    auto firstIds = NotificationService::get().scheduled();
    bn::Engine::reset();  // a new run: the service keeps its schedule, the stored answer is "Allowed"
    bn::LogCapture log;
    start(true);
    EXPECT_TRUE(log.contains("KESTO: NotificationsManager prefs_post :: 1 // UserPermissionToPost Allowed"));
    EXPECT_FALSE(log.contains("RequestNotificationPermission")) << "an earlier answer is not asked again";
    // Adding to the old schedule would give 6. The ids are compared too, because 3 reminders could
    // also be the old ones left untouched.
    ASSERT_EQ(NotificationService::get().scheduled().size(), 3u);
    for (auto& s : NotificationService::get().scheduled())
        for (auto& old : firstIds) EXPECT_NE(s.id, old.id);
}

}  // namespace
