/*
 * Drives the notifications host inside a saved game, through its own log lines, the pausing and
 * resuming of the frame loop, and the switch in the settings screen. Pausing is what makes the
 * host schedule, and resuming is when the switch reads the device's permission again, so the tests
 * steer both with FrameLoop::SetPaused. The player's choice lives in the save, while permission
 * and channel live in DeviceNotifications, and the switch shows on only when both agree.
 */
#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/render/Display.h"
#include "game/notifications/PfdLocalNotifications.h"
#include "game/save/states/SystemsState.h"
#include "game/ui/settings/UISettingsPopup.h"
#include "platform/notify/DeviceNotifications.h"
#include "support/SavedGameTest.h"
#include "support/UiDriving.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;

class PfdLocalNotificationsTest : public SavedGameTest {
protected:
    static Ref<PfdLocalNotifications> StartHost() {
        Spawn(R"({"PfdLocalNotifications": {"_settingsContainer": "config/remote/LOCAL_NOTIFICATION_SETTINGS"}})");
        return PfdLocalNotifications::Instance();
    }
    // One trip out of the game and back. No frame runs after the resume, so whatever a test checks
    // next must have reacted to the resume itself.
    static void Leave() { FrameLoop::SetPaused(true), RunFrames(), FrameLoop::SetPaused(false); }

    std::vector<std::string> TakeInfo() {
        // Hands over the lines and leaves the list empty, so each check sees only what was logged
        // since the one before.
        return std::exchange(_info, {});
    }

    PfdLocalNotificationsTest() {
        _listener.emplace([this](LogSeverity severity, std::string_view text) {
            if (severity == LogSeverity::Info && text.starts_with("[PfdLocalNotifications]")) _info.emplace_back(text);
        });
    }

private:
    std::vector<std::string> _info;
    // Declared after the list it writes to. Members are destroyed in reverse order, so the
    // listener goes before the list does.
    std::optional<Log::Listener> _listener;
};

TEST_F(PfdLocalNotificationsTest, StartingTakesBackWhatAnEarlierRunLeftAndPausingOutsideTheGameSendsNothing) {
    // Sent before the host exists and due a day later, so it can only vanish because the host
    // clears the device when it starts.
    DeviceNotifications::Send({.Id = 5, .Channel = "pfd_channel_main", .FireTime = Clock::Now().AddDays(1)});
    const Ref<PfdLocalNotifications> host = StartHost();
    EXPECT_THAT(DeviceNotifications::Pending(), IsEmpty());
    EXPECT_THAT(TakeInfo(), testing::ElementsAre("[PfdLocalNotifications]: Initializing...",
                                                 "[PfdLocalNotifications]: Initialization completed!"));

    host->SetUserPreference(true);
    EXPECT_TRUE(PfdSaveGame::Get<SystemsState>().IsNotificationsUserPreferenceSetOnce);
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<SystemsState>());
    // The log lines are expected without running a frame, so the host must act within the pause
    // call.
    FrameLoop::SetPaused(true);
    EXPECT_THAT(TakeInfo(), testing::ElementsAre("[PfdLocalNotifications]: PlayFabManager or GameManger is missing!",
                                                 "[PfdLocalNotifications]: Game is not ready to schedule, skipping..."));
    FrameLoop::SetPaused(false);

    // Skipped once: the pause does nothing at all, and the resume ends the skip.
    host->ToggleOffScheduleNotificationsInPauseOnce();
    FrameLoop::SetPaused(true);
    EXPECT_THAT(TakeInfo(), IsEmpty());
    // This resume uses up the skip, and the next pause behaves as usual again.
    FrameLoop::SetPaused(false);
    FrameLoop::SetPaused(true);
    EXPECT_THAT(TakeInfo(), Contains("[PfdLocalNotifications]: Game is not ready to schedule, skipping..."));
    FrameLoop::SetPaused(false);
}

TEST_F(PfdLocalNotificationsTest, TheSettingsSwitchShowsTheChoiceAndTheDevicesAnswerAgainAfterEachReturn) {
    const Ref<PfdLocalNotifications> host = StartHost();
    Display::SetSize({1080, 1920});
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas", "children": [{"use": "screens/settings/settings"}]})");
    RunFrames();
    // Searches inactive nodes too, as the popup is looked up before it is opened.
    const Ref<UISettingsPopup> settings = canvas->GetInChildren<UISettingsPopup>(Search::IncludeInactive);
    settings->Open();
    RunSeconds(1);
    // Also checks that exactly one of the two pictures is active, so a switch showing both or
    // neither fails at every use.
    const auto showsOn = [&] {
        EXPECT_NE(canvas->Find("notificationsButton/on")->IsActive(), canvas->Find("notificationsButton/off")->IsActive());
        return canvas->Find("notificationsButton/on")->IsActive();
    };
    EXPECT_FALSE(showsOn()) << "a new player has not said yes";

    Ui::Tap("notificationsButton");
    RunFrames(2);
    EXPECT_TRUE(host->GetUserPreference());
    EXPECT_EQ(DeviceNotifications::PermissionStatus(), DevicePermissionStatus::Allowed) << "turning on asks the device";
    EXPECT_TRUE(showsOn());

    // The player switches the game's channel off in the device's settings while away.
    DeviceNotifications::SetChannelEnabled("pfd_channel_main", false);
    // Still on, because the device is not asked again until the player returns.
    EXPECT_TRUE(showsOn());
    Leave();
    EXPECT_FALSE(showsOn());
    // The choice is already yes, so this tap could only have switched it off. With the channel off
    // it must leave the choice alone.
    Ui::Tap("notificationsButton");
    EXPECT_TRUE(host->GetUserPreference()) << "refused by the device, the choice stays as it was";

    DeviceNotifications::SetChannelEnabled("pfd_channel_main", true);
    Leave();
    EXPECT_TRUE(showsOn());
    // With the device agreeing again, the same tap now does change the choice.
    Ui::Tap("notificationsButton");
    EXPECT_FALSE(host->GetUserPreference());
    EXPECT_FALSE(showsOn());
}

} // namespace
} // namespace pitfold
