#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/assets/Assets.h"
#include "engine/scene/FrameLoop.h"
#include "game/notifications/DesktopNotificationBridge.h"
#include "game/notifications/NotificationsService.h"
#include "platform/notify/DeviceNotifications.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::UnorderedElementsAre;
using enum NotificationState;

// Gives a time in January 2027 of Local kind, so At(5, 10, 1) is 10:01 on the 5th. Tests can then
// write only the day and time that matter to a limit or a cooldown.
DateTime At(int day, int hour, int minute = 0) {
    return DateTime(2027, 1, day, hour, minute, 0, DateTimeKind::Local);
}

// The text keys are built from the id: "early" has the title key "early_title". The slot comes
// before the offset here, while the constructor takes the offset before the slot, so keep the two
// orders apart when adding a parameter.
std::shared_ptr<NotificationDefinition> Definition(std::string id, int priority = 1,
                                                   NotificationSlotId slot = NotificationSlotId::Regular,
                                                   int secondsOffset = 0) {
    return std::make_shared<NotificationDefinition>(id, id + "_title", id + "_message", priority, secondsOffset,
                                                    NotificationCategory::Daily, slot);
}

// Returns the key inside the text, so an assertion on a sent title also proves which key was
// looked up.
struct Echo final : INotificationsLocalizer {
    std::string GetLocalizedString(const std::string& key) override { return "text of " + key; }
};

// Starts as switched on and already chosen, so that a test which does not touch it is not refused
// for the player's sake.
struct Preference final : INotificationsUserPreference {
    bool GetPreference() override { return on; }
    // Any call counts as a choice, also one that sets the value it already had.
    void SetPreference(bool value) override { on = value, setOnce = true; }
    bool IsPreferenceSetOnce() override { return setOnce; }
    bool on = true;
    bool setOnce = true;
};

/// Proposes what it is given.
struct Proposer : INotificationProcessor {
    explicit Proposer(std::vector<Notification> proposals, bool answer = true)
        : proposals(std::move(proposals)), answer(answer) {}
    bool GenerateNotifications(std::vector<Notification>& notifications) override {
        // Replaces the list instead of adding to it, and does so even when the answer is false. A
        // caller that ignored the answer would therefore be found out by the extra notification.
        notifications = proposals;
        return answer;
    }
    std::vector<Notification> proposals;
    bool answer;
};

// Behaves like its base but is a type of its own. A second processor of a type already registered
// is turned away, so a test that needs two proposers at once needs two types.
struct OtherProposer final : Proposer {
    using Proposer::Proposer;
};

// Both the type's name and the exception's text turn up in the expected log line, so renaming
// either breaks that test.
struct Thrower final : INotificationProcessor {
    bool GenerateNotifications(std::vector<Notification>&) override { throw std::runtime_error("no state"); }
};

class NotificationsTest : public EngineTest {
protected:
    // Grants the permission before the test body runs. A test that wants a refusal sets its own
    // status afterwards.
    NotificationsTest() { DeviceNotifications::SetPermissionStatus(DevicePermissionStatus::Allowed); }

    // Passes on the fixture's catalogue and slots as they stand at this call, so fill them first.
    // The preference is shared by pointer, which lets a test flip it while the service is alive.
    std::unique_ptr<NotificationsService> Service(std::vector<std::shared_ptr<INotificationProcessor>> processors,
                                                  int cooldown = 60) {
        return std::make_unique<NotificationsService>(catalog, slots, cooldown, nullptr, std::move(processors),
                                                      std::make_shared<Echo>(), preference);
    }
    // The intent data carries the notification's text id, while the device's own id is a number
    // derived from it. The order is that of the device's list.
    static std::vector<std::string> PendingIds() {
        std::vector<std::string> ids;
        for (const DeviceNotification& notification : DeviceNotifications::Pending())
            ids.push_back(notification.IntentData);
        return ids;
    }

    NotificationsCatalog catalog;
    std::vector<NotificationSlotDefinition> slots;
    std::shared_ptr<Preference> preference = std::make_shared<Preference>();
};

TEST_F(NotificationsTest, TheDayLimitsAndTheCooldownDecideWhatIsSent) {
    struct Proposal {
        const char* id;
        DateTime time;
        int priority = 1;
    };
    // One row is a full run of a fresh registry. Its limit goes to the Regular slot, its cooldown
    // is in minutes, and expected names the state of every proposal, including those turned down.
    struct Case {
        const char* name;
        int limit;
        int cooldown;
        std::vector<Proposal> proposals;
        std::map<std::string, NotificationState> expected;
    };
    // In the second row 11:00 is 60 minutes after 10:00 and is refused, while 12:01 is 61 minutes
    // after the refused one. In the fourth, d is the earliest and has the lowest value but was
    // registered fourth with a limit of 3, so the limit takes it out, and a at 10:00 is not held
    // back by the dropped 9:30. A cooldown of 0 turns the check off: in the first row two at the
    // same instant both stay. In the last, 23:00 and 01:00 fall on different dates and do not
    // share a limit.
    const Case cases[] = {
        {"no cooldown: only the day's limit", 3, 0,
         {{"a", At(5, 10)}, {"b", At(5, 10)}, {"c", At(5, 10, 1)}, {"d", At(5, 10, 2)}},
         {{"a", Scheduled}, {"b", Scheduled}, {"c", Scheduled}, {"d", LimitPerDayReached}}},
        {"exactly the cooldown apart counts as within it", 9, 60,
         {{"a", At(5, 10)}, {"b", At(5, 11)}, {"c", At(5, 12, 1)}},
         {{"a", Scheduled}, {"b", WithinCooldownPeriod}, {"c", Scheduled}}},
        {"at one instant the lower priority value wins", 9, 1,
         {{"a", At(5, 10), 3}, {"b", At(5, 10), 1}},
         {{"a", WithinCooldownPeriod}, {"b", Scheduled}}},
        {"the first registered stay, whatever their time or priority", 3, 60,
         {{"a", At(5, 10), 5}, {"b", At(5, 12), 5}, {"c", At(5, 14), 5}, {"d", At(5, 9, 30), 1}},
         {{"a", Scheduled}, {"b", Scheduled}, {"c", Scheduled}, {"d", LimitPerDayReached}}},
        {"a limit of 0 keeps nothing", 0, 60, {{"a", At(5, 10)}}, {{"a", LimitPerDayReached}}},
        {"each calendar date has a limit of its own", 1, 60,
         {{"a", At(5, 23)}, {"b", At(6, 1)}, {"c", At(6, 5)}},
         {{"a", Scheduled}, {"b", Scheduled}, {"c", LimitPerDayReached}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        NotificationsCatalog known;
        // The catalogue must know an id before it is registered, because unknown ids are left out
        // of the result.
        for (const Proposal& proposal : test.proposals) known.AddOrUpdate(Definition(proposal.id, proposal.priority));
        NotificationsRegistry registry(known, {{NotificationSlotId::Regular, test.limit}});
        // Registered in the order of the row, which decides who gets the places of a day.
        for (const Proposal& proposal : test.proposals) registry.RegisterNotification({proposal.id, proposal.time});
        std::vector<ScheduledNotification> result;
        // Called with true, the result also lists the entries that were turned down, and their
        // State tells why.
        registry.GetNotifications(result, true, test.cooldown);
        std::map<std::string, NotificationState> states;
        // Keyed by id, so the comparison does not depend on the order of entries that share a
        // time. Ids must be unique within a row.
        for (const ScheduledNotification& entry : result) states[entry.Definition->Id()] = entry.State;
        EXPECT_EQ(states, test.expected);
        // The registry has to sort by time itself, since the fourth row registers its 9:30 entry
        // last. Equal times are allowed.
        EXPECT_TRUE(std::ranges::is_sorted(result, {}, &ScheduledNotification::ScheduledDateTime));
    }
}

TEST_F(NotificationsTest, ASlotWithoutALimitIsUnlimitedAndASlotThatDoesNotExistIsLeftOut) {
    // Starts with neither catalogue nor slots, so the first check reads a slot for which no
    // definition was ever given.
    NotificationsRegistry registry({}, {});
    EXPECT_EQ(registry.GetSlot(NotificationSlotId::LiveOps).MaxNotificationsPerDay, NotificationsRegistry::Unlimited);

    // Settings that came from outside: an unknown slot must not be taken for an index.
    const NotificationSettings settings = NotificationSettingsSerializer::Deserialize(R"({
        "cooldownPeriod": 30,
        "_catalog": {"_notifications": [
            {"id": "lost", "title": "t", "message": "m", "priority": 1, "slotID": 7},
            {"id": "kept", "title": "t", "message": "m", "priority": 1, "slotID": 1}]},
        "_slots": [{"id": 7, "maxNotificationsPerDay": 1}, {"id": -1, "maxNotificationsPerDay": 1},
                   {"id": 1, "maxNotificationsPerDay": 4}]})");
    registry.UpdateCatalog(settings.Catalog);
    registry.UpdateSlots(settings.Slots);
    // One warning for the catalogue entry that points to slot 7 and one for each of the two slot
    // definitions out of range, above and below. Taking them here leaves the list empty for the
    // check at the end.
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("lost"), HasSubstr("slot 7"), HasSubstr("slot -1")));
    EXPECT_FALSE(registry.CurrentCatalog().TryGet("lost"));
    // Id 1 in the text is the LiveOps slot, and its limit arrives although the two definitions
    // before it were rejected.
    EXPECT_EQ(registry.GetSlot(NotificationSlotId::LiveOps).MaxNotificationsPerDay, 4);

    registry.RegisterNotification({"lost", At(5, 10)});
    registry.RegisterNotification({"kept", At(5, 10)});
    std::vector<ScheduledNotification> result;
    // Both are registered for the same instant, so a cooldown of 0 makes sure that "lost" is
    // missing for being unknown and not for being too close to "kept".
    registry.GetNotifications(result, true, 0);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].Definition->Id(), "kept");
    EXPECT_THAT(TakeWarnings(), ElementsAre("[LocalNotifications]::Notification with id lost is not in catalog!"));
}

TEST_F(NotificationsTest, LaterSettingsReplaceEntriesInPlaceAndKeepThoseTheyLack) {
    catalog.AddOrUpdate(Definition("a", 1));
    catalog.AddOrUpdate(Definition("b", 1));
    slots = {{NotificationSlotId::Regular, 3}};
    // No processors are needed, because only the merging of settings is looked at.
    const auto service = Service({});
    NotificationSettings later;
    later.CooldownPeriod = 15;
    later.Catalog.AddOrUpdate(Definition("b", 7));
    later.Catalog.AddOrUpdate(Definition("c", 2));
    // The same slot twice in one update: 1 is applied, then 2, and 2 must remain.
    later.Slots = {{NotificationSlotId::Regular, 1}, {NotificationSlotId::Regular, 2}};
    service->UpdateSettings(later);

    std::vector<std::pair<std::string, int>> entries;
    for (const auto& definition : service->Registry().CurrentCatalog().Notifications())
        entries.emplace_back(definition->Id(), definition->Priority());
    // The order is part of the check. "b" gets priority 7 but keeps its second place, "a" survives
    // although the update lacks it, and the new "c" goes to the end.
    EXPECT_THAT(entries, ElementsAre(Pair("a", 1), Pair("b", 7), Pair("c", 2)));
    EXPECT_EQ(service->Registry().Slots()[0].MaxNotificationsPerDay, 2) << "the later definition of a slot wins";
    EXPECT_EQ(service->CooldownPeriod(), 15);
}

TEST_F(NotificationsTest, TheDefaultSettingsHaveTheirWholeCatalogueAndABadTextResetsOnlyTheCooldown) {
    const NotificationSettings settings =
        NotificationSettingsSerializer::Deserialize(Assets::ReadJson("config/remote/LOCAL_NOTIFICATION_SETTINGS").Dump());
    const auto& entries = settings.Catalog.Notifications();
    // These numbers mirror the shipped settings file, so adding, removing or disabling an entry
    // there means changing them here as well.
    ASSERT_EQ(entries.size(), 38u);
    EXPECT_EQ(entries.front()->Id(), "lives_refill");
    EXPECT_EQ(std::ranges::count_if(entries, [](const auto& entry) { return entry->Disabled(); }), 6);
    for (const char* present : {"jungle_treasure_ending_soon", "endless_treasure_ending_soon",
                                "jungle_treasure_offer_available", "endless_treasure_available", "battle_royale_start",
                                "team_battle_start", "team_battle_end"})
        EXPECT_TRUE(settings.Catalog.TryGet(present)) << present;
    EXPECT_EQ(settings.CooldownPeriod, 60);
    ASSERT_EQ(settings.Slots.size(), 3u);
    EXPECT_EQ(settings.Slots[2].MaxNotificationsPerDay, 9999);

    // Reads, writes and reads again. The texts are compared because the catalogue holds its
    // definitions by pointer, and two equal catalogues would still hold different pointers.
    const NotificationSettings again =
        NotificationSettingsSerializer::Deserialize(NotificationSettingsSerializer::Serialize(settings));
    EXPECT_EQ(NotificationSettingsSerializer::Serialize(again), NotificationSettingsSerializer::Serialize(settings));

    // The text stops right after the colon, so parsing fails. The error is logged and not thrown,
    // and the caller gets an empty catalogue with a cooldown of 60.
    const NotificationSettings broken = NotificationSettingsSerializer::Deserialize("{\"cooldownPeriod\": ");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Error deserializing notification settings: ")));
    EXPECT_EQ(broken.CooldownPeriod, 60);
    EXPECT_TRUE(broken.Catalog.Notifications().empty());
}

TEST_F(NotificationsTest, TheDefaultCatalogueSendsTheBattleRoyalesInvitation) {
    const NotificationSettings settings =
        NotificationSettingsSerializer::Deserialize(Assets::ReadJson("config/remote/LOCAL_NOTIFICATION_SETTINGS").Dump());
    // Uses the shipped catalogue and slots in place of test definitions, so an id that a processor
    // proposes but the settings lack would show up as a warning.
    catalog = settings.Catalog;
    slots = settings.Slots;
    const auto service = Service({std::make_shared<Proposer>(std::vector<Notification>{{"battle_royale_start", At(5, 8)}})});

    service->ScheduleAllNotifications();
    EXPECT_THAT(PendingIds(), ElementsAre("battle_royale_start"));
    // The title key comes from the shipped entry and does not follow the id, unlike the keys that
    // Definition makes.
    EXPECT_EQ(DeviceNotifications::Pending()[0].Title, "text of notification_battleroyale_unlock_title");
    EXPECT_THAT(TakeWarnings(), IsEmpty()) << "nothing is dropped as unknown";
}

TEST_F(NotificationsTest, ARunSendsWhatSurvivesWithItsTextsAndOffsetsAndNothingWhenRefused) {
    catalog.AddOrUpdate(Definition("early", 1, NotificationSlotId::Regular, -600));
    // Proposed for 12:30, 30 minutes after "early", which is inside the default cooldown of 60. It
    // loses its place for that reason alone.
    catalog.AddOrUpdate(Definition("late", 1));
    catalog.AddOrUpdate(Definition("off", 1));
    // The last entry added is "off". Its time is 20:00, far from the others, and no slot has a
    // limit, so only the disabled flag can keep it from being sent.
    catalog.Notifications().back()->SetDisabled(true);
    const auto service = Service({std::make_shared<Proposer>(std::vector<Notification>{
        {"early", At(4, 12)}, {"late", At(4, 12, 30)}, {"off", At(4, 20)}})});

    service->ScheduleAllNotifications();
    EXPECT_THAT(PendingIds(), ElementsAre("early"));
    // A copy, so it stays valid whatever happens to the pending list later.
    const DeviceNotification sent = DeviceNotifications::Pending()[0];
    EXPECT_EQ(sent.Channel, "pfd_channel_main");
    EXPECT_EQ(sent.Title, "text of early_title");
    EXPECT_EQ(sent.Text, "text of early_message");
    // The offset of -600 seconds brings 12:00 forward to 11:50.
    EXPECT_EQ(sent.FireTime, At(4, 11, 50)) << "the offset moves it";
    EXPECT_THAT(TakeWarnings(), IsEmpty()) << "a disabled entry goes without a word";

    struct Refusal {
        DevicePermissionStatus permission;
        bool preference;
    };
    // Each row has a single reason to refuse, which shows that the device's permission and the
    // player's preference are both required.
    for (const auto& [permission, on] : {Refusal{DevicePermissionStatus::Denied, true},
                                         Refusal{DevicePermissionStatus::Blocked, true},
                                         Refusal{DevicePermissionStatus::Allowed, false}}) {
        DeviceNotifications::SetPermissionStatus(permission);
        preference->on = on;
        // "early" still waits from the run above. It has to go first, or the empty list below
        // would say nothing about the new run.
        service->ClearAllNotifications();
        service->ScheduleAllNotifications();
        EXPECT_THAT(PendingIds(), IsEmpty()) << EnumName(permission) << " " << on;
    }
}

TEST_F(NotificationsTest, AFailingProcessorIsLoggedAndTheOthersStillRun) {
    catalog.AddOrUpdate(Definition("a"));
    catalog.AddOrUpdate(Definition("b"));
    // The one that throws comes first, so the rest only run if the service catches the exception
    // for each processor separately. The two proposed times are two hours apart, which rules out
    // the cooldown as the reason for the missing "a".
    const auto service = Service({std::make_shared<Thrower>(),
                                  std::make_shared<Proposer>(std::vector<Notification>{{"a", At(4, 12)}}, false),
                                  std::make_shared<OtherProposer>(std::vector<Notification>{{"b", At(4, 14)}})});
    service->ScheduleAllNotifications();
    EXPECT_THAT(PendingIds(), ElementsAre("b")) << "a processor that answers false adds nothing";
    EXPECT_THAT(TakeErrors(), ElementsAre("[LocalNotifications]::Error on processor: Thrower Exception: no state."));

    // Refused because of its type, even though it is a different object with nothing to propose.
    service->RegisterProcessor(std::make_shared<Proposer>(std::vector<Notification>{}));
    service->RegisterProcessor(nullptr);
    EXPECT_THAT(TakeWarnings(), ElementsAre("[Notifications]: Tried to register processor 'Proposer' again.",
                                            "[Notifications]: Tried registering a null processor!"));
}

TEST_F(NotificationsTest, TheDeviceKeepsOneOfEachIdAndDropsWhatIsAlreadyPast) {
    DesktopNotificationBridge bridge(std::make_shared<Echo>());
    // The same value on every run and device: it is what replaces an earlier notification.
    EXPECT_EQ(DesktopNotificationBridge::DeviceId("inactive_8h_reminder"), 53530089);
    EXPECT_EQ(DesktopNotificationBridge::DeviceId("lives_refill"), 8868130);
    EXPECT_EQ(DesktopNotificationBridge::DeviceId(""), 371857150);
    // Text outside ASCII must give a stable number too, and the number may be negative, so an id
    // below zero is no sign of an error.
    EXPECT_EQ(DesktopNotificationBridge::DeviceId("🔔x"), -1712092747);

    // Read once, so that the expected times below are counted from exactly the value that was
    // passed in.
    const DateTime now = Clock::Now();
    bridge.ScheduleNotification(*Definition("a"), now.AddHours(1));
    // The same id leads to the same device id, so this one takes the place of the first instead of
    // standing beside it.
    bridge.ScheduleNotification(*Definition("a"), now.AddHours(2));
    // One second in the past, with an offset that would move it almost an hour ahead. It is
    // dropped all the same, because the test looks at the time before the offset.
    bridge.ScheduleNotification(*Definition("past", 1, NotificationSlotId::Regular, 3600), now.AddSeconds(-1));
    // The reverse case: ten seconds ahead passes the test, then the offset of -60 puts the fire
    // time 50 seconds in the past, and it is kept.
    bridge.ScheduleNotification(*Definition("soon", 1, NotificationSlotId::Regular, -60), now.AddSeconds(10));
    const std::vector<DeviceNotification> pending = DeviceNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].IntentData, "a");
    EXPECT_EQ(pending[0].FireTime, now.AddHours(2)) << "the one sent last";
    EXPECT_EQ(pending[1].FireTime, now.AddSeconds(-50)) << "the offset comes after the test for the past";

    // A UTC time reaches the device in its local time.
    Clock::SetUtcOffset(TimeSpan::FromHours(2));
    // With the local time two hours ahead of UTC, passing the UTC value on unconverted would fire
    // two hours off. The exact comparison relies on the clock standing still between the two
    // calls.
    bridge.ScheduleNotification(*Definition("b"), Clock::UtcNow().AddHours(1));
    EXPECT_EQ(DeviceNotifications::Pending().back().FireTime, Clock::Now().AddHours(1));
    EXPECT_EQ(DeviceNotifications::Pending().back().FireTime.Kind(), DateTimeKind::Local);

    // The argument is the device id written as a number. A text that is not a number removes
    // nothing and does not throw, so "a", "soon" and "b" remain.
    bridge.ClearWithID("abc");
    EXPECT_EQ(DeviceNotifications::Pending().size(), 3u);
    bridge.ClearWithID(std::to_string(DesktopNotificationBridge::DeviceId("a")));
    EXPECT_EQ(DeviceNotifications::Pending().size(), 2u);
    bridge.ClearAll();
    EXPECT_THAT(DeviceNotifications::Pending(), IsEmpty());
}

TEST_F(NotificationsTest, ThePermissionFollowsTheDeviceAndItsChannel) {
    using enum NotificationPermissionAvailability;
    DesktopNotificationBridge bridge(std::make_shared<Echo>());
    struct Case {
        DevicePermissionStatus status;
        bool channelOn;
        NotificationPermissionAvailability availability;
        NotificationPermissionAvailability afterRequest;
    };
    // A channel that is off turns a granted permission into Forbidden, but it does not matter
    // before the player was asked: that stays None, and a request ends in Allowed. The value 9
    // lies outside the named statuses and is treated like a question not yet put.
    const Case cases[] = {
        {DevicePermissionStatus::NotRequested, true, None, Allowed},
        {DevicePermissionStatus::NotRequested, false, None, Allowed},
        {DevicePermissionStatus::RequestPending, true, None, Allowed},
        {DevicePermissionStatus::Allowed, true, Allowed, Allowed},
        {DevicePermissionStatus::Allowed, false, Forbidden, Forbidden},
        {DevicePermissionStatus::Denied, true, Forbidden, Forbidden},
        {DevicePermissionStatus::DeniedDoNotAskAgain, true, Forbidden, Forbidden},
        {DevicePermissionStatus::Blocked, true, Forbidden, Forbidden},
        {DevicePermissionStatus(9), true, None, Allowed},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} {}", int(test.status), test.channelOn));
        // Status and channel are both set for every row, since they outlive a row and would
        // otherwise leak into the next one.
        DeviceNotifications::SetPermissionStatus(test.status);
        DeviceNotifications::SetChannelEnabled(DesktopNotificationBridge::ChannelID, test.channelOn);
        EXPECT_EQ(bridge.GetCurrentPermissionAvailability(), test.availability);
        EXPECT_EQ(Await(bridge.RequestPermissionAsync()), test.afterRequest);
        // Once the answer is no, a request must return without asking again. An unchanged status
        // shows that.
        if (test.availability == Forbidden) EXPECT_EQ(DeviceNotifications::PermissionStatus(), test.status) << "not asked";
    }
}

TEST_F(NotificationsTest, WhileInTheBackgroundThoseDueAreShownAndNoLongerWait) {
    DesktopNotificationBridge bridge(std::make_shared<Echo>());
    bridge.ScheduleNotification(*Definition("soon"), Clock::Now().AddMinutes(1));
    bridge.ScheduleNotification(*Definition("later"), Clock::Now().AddHours(1));
    // Two minutes make "soon" due and leave "later" with 58 minutes to go.
    Clock::Advance(TimeSpan::FromMinutes(2));
    RunFrames();
    EXPECT_EQ(DeviceNotifications::Pending().size(), 2u) << "nothing is shown while the game is in front";

    // Due notifications are only shown in frames that run while the loop is paused, which stands
    // for the game being in the background.
    FrameLoop::SetPaused(true);
    RunFrames();
    FrameLoop::SetPaused(false);
    EXPECT_THAT(PendingIds(), ElementsAre("later"));
    // Drops what is held in memory for what was stored, so this also proves that the removal of
    // "soon" was saved.
    DeviceNotifications::Reload();
    EXPECT_THAT(PendingIds(), ElementsAre("later")) << "kept in the data folder";
}

} // namespace
} // namespace pitfold
