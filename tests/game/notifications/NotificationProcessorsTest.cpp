/*
 * Checks which reminders each processor proposes and for what moment, given a fixed clock and a
 * prepared save. Most tests set up player, team or feature data and compare the result of
 * Proposed, which runs a processor on an empty list and keeps ids and times in the order they
 * came. The shared start and ending rules are tested directly on their helper functions first. The
 * last two tests go through the feature registry and the feature manager, where events and
 * template features supply reminders of their own.
 */
#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "features/testfeature/TestFeatureController.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/IApp.h"
#include "game/framework/IPopupManager.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/meta/daily/DailyRewardsManager.h"
#include "game/meta/daily/DailyRewardsNotificationProcessor.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/template/MetaFeatureLogicService.h"
#include "game/meta/template/MetaFeatureTestSupport.h"
#include "game/notifications/processors/GameNotificationProcessors.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

/// Each proposal as its id and time.
std::vector<std::pair<std::string, DateTime>> Proposed(INotificationProcessor& processor) {
    // The list is new on each call and the processor's return value is ignored, so repeated calls
    // do not add up and ElementsAre checks the order as well.
    std::vector<Notification> notifications;
    processor.GenerateNotifications(notifications);
    std::vector<std::pair<std::string, DateTime>> proposed;
    for (const Notification& notification : notifications)
        proposed.emplace_back(notification.Id, notification.ScheduledTime);
    return proposed;
}

/// Shows nothing.
struct QuietPopupManager final : IPopupManager {
    Task<> OnHomeAsync() override { return Task<>::Completed(); }
    Task<> RegisterRequest(AutoPopupRequest) override { return Task<>::Completed(); }
    void Clear() override {}
};

/// The clock stands on Monday 4 January 2027 at 09:00 UTC, in a zone that is UTC too.
class NotificationProcessorsTest : public MetaFeatureTest {
protected:
    // Gives the same hours as At but marked as local time, for reminders that follow the device's
    // clock.
    static DateTime Local(int day, int hour, int minute = 0) {
        return DateTime(2027, 1, day, hour, minute, 0, DateTimeKind::Local);
    }
};

TEST_F(NotificationProcessorsTest, StartRemindersComeTwoHoursInForPlayersWhoHaveNotJoinedAndEndingsADayBefore) {
    using namespace NotificationProcessorUtils;
    struct StartCase {
        const char* name;
        DateTime start;
        bool participating, onboarded;
        std::optional<DateTime> next;
        std::optional<DateTime> expected;
    };
    // A start still ahead is used for a player who has neither joined nor seen the window: 09:30
    // gives 11:30. Otherwise the next window is used, if there is one. The window open since 08:00
    // gives nothing, although two hours in would be 10:00 and still ahead of 09:00: it is the
    // start that must be in the future.
    const StartCase starts[] = {
        {"a window that opens in 30 minutes", At(4, 9, 30), false, false, std::nullopt, At(4, 11, 30)},
        {"a player in the running window waits for the next", At(4, 8), true, false, At(11, 8), At(11, 10)},
        {"a player who saw the window likewise", At(6, 8), false, true, At(13, 8), At(13, 10)},
        {"a window already open", At(4, 8), false, false, std::nullopt, std::nullopt},
        {"the zero time counts as past", DateTime::MinValue(), false, false, At(5, 8), At(5, 10)},
    };
    for (const StartCase& test : starts) {
        std::vector<Notification> proposed;
        TryCreateEventStartOrNext(Now(), "start", test.start, test.participating, test.onboarded, test.next, proposed);
        // Stops a case that proposed nothing before proposed[0] is read.
        ASSERT_EQ(proposed.size(), test.expected ? 1u : 0u) << test.name;
        if (test.expected) EXPECT_EQ(proposed[0].ScheduledTime, *test.expected) << test.name;
    }

    struct EndCase {
        const char* name;
        DateTime end;
        std::optional<DateTime> expected;
    };
    // The reminder falls one day before the end and must still be ahead. An end on 5 January at
    // 05:00 would put it on 4 January at 05:00, four hours ago, so none is made.
    const EndCase ends[] = {
        {"an end in three days", At(7, 9), At(6, 9)},
        {"an end in twenty hours", At(5, 5), std::nullopt},
        {"no end", DateTime::MinValue(), std::nullopt},
    };
    for (const EndCase& test : ends) {
        std::vector<Notification> proposed;
        EXPECT_EQ(TryCreateEventEnding(Now(), "ending", test.end, proposed), bool(test.expected)) << test.name;
        if (test.expected) EXPECT_EQ(proposed.at(0).ScheduledTime, *test.expected) << test.name;
    }
    std::vector<Notification> proposed;
    // This end is 1000 ticks after the earliest time, so it does not count as "no end", but a day
    // cannot be taken from it. The exception is caught and logged, and the call returns false.
    EXPECT_FALSE(TryCreateEventEnding(Now(), "ending", DateTime(1000, DateTimeKind::Utc), proposed));
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::StartsWith("Exception on event end notification. Now: ")));
}

TEST_F(NotificationProcessorsTest, LivesAreDueWhenTheLastMissingOneHasComeBack) {
    LivesNotificationProcessor lives;
    const int max = IApp::Settings().MaxLives();
    ASSERT_EQ(max, 5);
    Player().SetLives(3);
    Player().LivesTimer = Now().AddMinutes(10);
    // Two of five lives are missing. The first comes back at 09:10 when the timer ends and the
    // second 1800 seconds later, so the reminder is for 09:40.
    EXPECT_THAT(Proposed(lives), ElementsAre(Pair("lives_refill", Local(4, 9, 10).AddSeconds(1800))));

    Player().SetLives(max);
    EXPECT_THAT(Proposed(lives), IsEmpty());
    Player().SetLives(1);
    // One life would normally be due a reminder, so the empty result comes from the unlimited
    // lives alone.
    Player().UnlimitedLivesTimer = Now().AddMinutes(30);
    EXPECT_THAT(Proposed(lives), IsEmpty()) << "while unlimited lives run";

    // A team's help can be asked for again once its cooldown is over, whatever the device's zone.
    Clock::SetUtcOffset(TimeSpan::FromHours(-5));
    PlayFabTeamState& team = PfdSaveGame::Get<PlayFabTeamState>();
    team.TeamID = "team";
    team.LastHelpRequestSentTime = Now().AddMinutes(-10);
    // The request was sent ten minutes ago and 3:50 remain of a four-hour cooldown. The local
    // clock now reads 04:00, so the reminder is for 07:50 local time. Unlimited lives still run,
    // which is why the refill reminder is absent.
    EXPECT_THAT(Proposed(lives), ElementsAre(Pair("team_lives_request", Clock::Now().AddHours(3).AddMinutes(50))));
}

TEST_F(NotificationProcessorsTest, TheDailyGiftIsProposedForEightInTheMorning) {
    DailyRewardsNotificationProcessor daily;
    std::vector<Notification> proposed;
    // The reminder compares the saved level itself with the unlock level (10), where the home badge adds one.
    for (const auto& [level, unlocked] : {std::pair{2, false}, {9, false}, {10, true}}) {
        Player().SetLevel(level);
        EXPECT_EQ(daily.GenerateNotifications(proposed), unlocked) << "saved level " << level;
    }
    Player().SetLevel(40);
    Spawn(R"({"DayManager": {}})");

    struct Case {
        int hour, minute;
        bool claimedToday;
        DateTime expected;
    };
    // At 06:00 an unclaimed gift is announced for 08:00 the same day. At 07:30 it moves to the
    // next day although 08:00 is still half an hour away, so a reminder that close is not used. A
    // gift already claimed, or a time past 08:00, also means the next day.
    for (const Case& test : {Case{6, 0, false, Local(4, 8)}, Case{7, 30, false, Local(5, 8)},
                             Case{6, 0, true, Local(5, 8)}, Case{8, 30, false, Local(5, 8)}}) {
        Clock::Set(DateTime::Utc(2027, 1, 4, test.hour, test.minute));
        // As the day is kept, a day of the calendar, and as an older save kept it, counted from the first launch.
        const int today = DailyRewardsManager::TodayOnTheCalendar();
        // Each case runs twice, once for each way of counting: today or 1 when claimed, yesterday
        // or 0 when not. Both must give the same reminder.
        for (const int claimed : {test.claimedToday ? today : today - 1, test.claimedToday ? 1 : 0}) {
            PfdSaveGame::Get<DailyRewardsState>().LastDayClaimed = claimed;
            EXPECT_THAT(Proposed(daily), ElementsAre(Pair("daily_reward_claim", test.expected)))
                << test.hour << ":" << test.minute << (test.claimedToday ? " claimed" : "") << " on day " << claimed;
        }
    }
}

TEST_F(NotificationProcessorsTest, APackThatOpensOnADateIsAnnouncedAtFiveInTheAfternoonUtc) {
    UseLevels({"Normal"});
    auto pack = [](std::string id, std::string date) {
        auto made = std::make_shared<LevelPackData>(LevelPackData{std::move(id), 0});
        made->UnlockDate = std::move(date);
        return made;
    };
    // Dates are read as month/day/year, with or without a time, so "03/01/2027" is the first of
    // March. A date already past, one in another layout and an empty one give no reminder. The
    // results keep the order of the packs and not of the dates.
    LevelPackConfig config{"test",
                           {pack("christmas", "12/24/2027 00:00:00"), pack("space", "03/01/2027"),
                            pack("gone", "01/01/2027"), pack("other layout", "2027-12-24"), pack("none", "")},
                           {}};
    // The config holds the packs by shared pointer, so a level added now still reaches it. Only
    // the first pack gets one, and the second is announced without any.
    config.CoreLevelPacks.front()->LevelDatas.push_back(std::make_shared<LevelData>(LevelData{.Name = "l"}));
    DVR::ProgressionDataLive().SetValue(ToJson(config).Dump());
    Await(ProgressionService::Instance()->Initialize());
    TakeErrors();

    ContentUnlockNotificationProcessor content;
    EXPECT_THAT(Proposed(content), ElementsAre(Pair("new_content_unlocked_christmas", DateTime::Utc(2027, 12, 24, 17)),
                                               Pair("new_content_unlocked", DateTime::Utc(2027, 3, 1, 17))));
}

TEST_F(NotificationProcessorsTest, EventsAddTheirRemindersFromTheirOwnRegistrationInTheListsOrder) {
    // Makes a hook that proposes one reminder a day from now, which from the fixture's clock is 5
    // January at 09:00.
    const auto propose = [](const char* id) {
        return [id](DateTime utcNow, std::vector<Notification>& notifications) {
            notifications.emplace_back(id, utcNow.AddDays(1));
        };
    };
    // Stand-ins take two slots from the events that fill them; the cooking party would add its own reminder.
    for (const char* slot : {"StarTournament", "SoloEvent", "TeamEvent"})
        if (const FeatureRegistration* event =
                FeatureRegistry::Global().Filling(FeatureHookList::EventNotifications, slot))
            FeatureRegistry::Global().Remove(std::string(event->Name));
    // The tournament is registered before the team event but comes second in the result, so the
    // slots' own order decides. The "Picnic" hook names no known slot and is left out, and the
    // emptied "SoloEvent" slot adds nothing.
    FeatureRegistry::Global().Add({.Name = "LaterEvent", .EventNotifications = {{"StarTournament", propose("star")}}});
    FeatureRegistry::Global().Add({.Name = "EarlierEvent", .EventNotifications = {{"TeamEvent", propose("team")}}});
    FeatureRegistry::Global().Add({.Name = "NoSuchSlot", .EventNotifications = {{"Picnic", propose("picnic")}}});
    EventsNotificationProcessor events;
    EXPECT_THAT(Proposed(events), ElementsAre(Pair("team", At(5, 9)), Pair("star", At(5, 9))));
    TakeErrors();
}

TEST_F(NotificationProcessorsTest, ATemplateFeatureProposesThroughItsNotificationsHandler) {
    Config::Initialized = true;
    MetaFeatureManager::RestoreBackendData({});
    IPopupManager::Instance = std::make_shared<QuietPopupManager>();
    // Three days instead of one, so the window ends on 7 January at 08:00 and its ending reminder,
    // a day earlier, is still ahead. With the fixture's 24 hours it would fall at 08:00 today,
    // already past. It is set before the feature is initialized, which is when the schedule is
    // read.
    Remote("_START_DATE_AND_DURATION", std::string("1_8_72"));
    // The controller has to be registered before the manager loads states and initializes, or
    // GetFeature would have nothing to find.
    TestFeatureController::Register();
    if (MetaFeatureManager::Instance) MetaFeatureManager::Instance->Dispose();
    Await(MetaFeatureManager::GetOrCreate().LoadOrCreateStatesAsync());
    Await(MetaFeatureManager::Instance->Initialize());
    const auto feature = MetaFeatureManager::Instance->GetFeature<TestFeatureController>();
    ASSERT_TRUE(feature && feature->IsInitialized());

    MetaFeatureNotificationProcessor features;
    // The next window opens on 11 January at 08:00, and the reminder comes two hours in.
    EXPECT_THAT(Proposed(features), ElementsAre(Pair("team_gardening_start", At(11, 10))))
        << "the window is open but not joined: the next one";
    // Joining goes through the live feature's own service, and the same processor sees it on its
    // next run without being made again.
    feature->LogicService()->Onboard();
    EXPECT_THAT(Proposed(features),
                ElementsAre(Pair("team_gardening_start", At(11, 10)), Pair("team_gardening_ending", At(6, 8))))
        << "joined: the next window still has its reminder";
    TakeWarnings();
}

} // namespace
} // namespace pitfold
