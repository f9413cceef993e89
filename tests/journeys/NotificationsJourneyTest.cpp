#include <gmock/gmock.h>

#include "core/data/Fields.h"
#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::SizeIs;

class NotificationsJourney : public EngineTest {
protected:
    /// What waits on the device, by the id of its catalogue entry.
    std::map<std::string, Json> Pending() const {
        std::map<std::string, Json> pending;
        const std::optional<std::string> text = Files::TryRead(DataFolder() / "notifications.json");
        if (!text) return pending;
        const Json device = Json::Parse(*text);
        for (const Json& notification : device["pending"].Items())
            pending[notification["intentData"].AsString()] = notification;
        return pending;
    }
    static DateTime FireTime(const Json& notification) { return FromJson<DateTime>(notification["fireTime"]); }

    static bool Asks(DrivenGame& game) { return game.ShowsText("Stay in the loop"); }
    /// From the first start, which goes straight into the first level, to a home screen with nothing to show.
    static void SkipToHome(DrivenGame& game) {
        game.Do("until playing");
        game.Do("skip 4");
        GoHome(game);
    }
    static void GoHome(DrivenGame& game) {
        game.Do("until home");
        game.Do("wait 3");
    }
};

TEST_F(NotificationsJourney, AtLevel10TheConsentPopupAsksOnceAndYesSendsTheRemindersWhenThePlayerLeaves) {
    {
        DrivenGame game(DataFolder());
        game.Do("until playing");
        game.Do("skip 8");
        GoHome(game);
        EXPECT_FALSE(Asks(game)) << "before daily rewards open";
        game.Do("skip 1");
        GoHome(game);
        // The daily rewards open first, for their first day.
        game.Press("day1");
        game.Press("DailyRewardsPanel/closeButton");
        game.Do("wait 2");
        ASSERT_TRUE(Asks(game));
        EXPECT_FALSE(game.Try("until NotificationsPopup/closeButton 0.5")["ok"].AsBool()) << "only its two answers";
        // The game closed while it asks is no answer.
        game.Quit();
    }
    EXPECT_THAT(Pending(), IsEmpty()) << "no choice, no notifications";
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / "Local Notifications" / "LocalNotificationsSettings.json"));
    {
        DrivenGame game(DataFolder(), {"--clock", "2027-01-05T09:00:00Z"});
        GoHome(game);
        ASSERT_TRUE(Asks(game)) << "closing the game was no answer";
        game.TakeEvents("notification_request_enabled");
        game.Press("enableButton");
        EXPECT_THAT(game.TakeEvents("notification_request_enabled"), SizeIs(1));
        // Nothing is scheduled until the home screen has settled.
        game.Do("wait 2");
        EXPECT_FALSE(Asks(game));
        game.Quit();
    }
    // Quitting is leaving: the reminders wait on the game's channel, each at its distance from the same moment.
    const std::map<std::string, Json> pending = Pending();
    ASSERT_TRUE(pending.contains("inactive_8h_reminder"));
    const DateTime left = FireTime(pending.at("inactive_8h_reminder")).AddHours(-8);
    EXPECT_GT(left, DateTime(2027, 1, 5, 9, 0, 0, DateTimeKind::Local));
    struct Reminder {
        const char* id;
        double hours;
    };
    for (const auto& [id, hours] :
         {Reminder{"inactive_24h_reminder", 24}, Reminder{"inactive_72h_reminder", 72},
          Reminder{"inactive_7d_reminder", 7 * 24}, Reminder{"inactive_10d_reminder", 10 * 24},
          Reminder{"inactive_30d_reminder", 30 * 24}}) {
        ASSERT_TRUE(pending.contains(id)) << id;
        EXPECT_EQ(FireTime(pending.at(id)), left.AddHours(hours)) << id;
    }
    for (const auto& [id, notification] : pending) {
        EXPECT_EQ(notification["channel"], Json("pfd_channel_main")) << id;
        EXPECT_FALSE(notification["title"].AsString().starts_with("notification_")) << id << " has its text";
    }
    {
        DrivenGame game(DataFolder(), {"--clock", "2027-01-05T10:00:00Z"});
        GoHome(game);
        EXPECT_THAT(Pending(), IsEmpty()) << "a start takes back what the last run left";
        EXPECT_FALSE(Asks(game)) << "answered once, for good";
        game.Do("away 3600");
        EXPECT_THAT(Pending(), IsEmpty()) << "coming back takes them back";
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Quit();
    }
}

TEST_F(NotificationsJourney, TheSettingsSwitchTurnsThemOnAndOffAndLeadsToTheDeviceWhenItRefuses) {
    {
        DrivenGame game(DataFolder());
        SkipToHome(game);
        game.Press("settingsButton");
        game.Press("notificationsButton");
        EXPECT_THAT(game.TakeEvents("toggle_notifications"), Contains(Json::Object({{"enabled", true}})));
        game.Quit();
    }
    EXPECT_TRUE(Pending().contains("inactive_8h_reminder"));
    {
        DrivenGame game(DataFolder());
        GoHome(game);
        game.Press("settingsButton");
        game.Press("notificationsButton");
        game.Quit();
    }
    EXPECT_THAT(Pending(), IsEmpty());

    // The player forbids the game's notifications in the device's own settings.
    Json device = Json::Parse(Files::Read(DataFolder() / "notifications.json"));
    device.Set("permission", 2);
    Files::Write(DataFolder() / "notifications.json", device.Dump());
    {
        DrivenGame game(DataFolder());
        GoHome(game);
        game.Press("settingsButton");
        game.Press("notificationsButton");
        EXPECT_THAT(game.TakeEvents("toggle_notifications"), IsEmpty()) << "refused, the choice is not touched";
        game.Do("until EnableNotificationsPopup");
        game.Press("openSettingsButton");
        game.Do("away 30");
        game.Press("notificationsButton");
        EXPECT_THAT(game.TakeEvents("toggle_notifications"), Contains(Json::Object({{"enabled", true}})));
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Quit();
    }
    EXPECT_TRUE(Pending().contains("inactive_8h_reminder"));
}

} // namespace
} // namespace pitfold
