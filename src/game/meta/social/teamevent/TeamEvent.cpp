/*
 * Plugs the team event into the game's shared feature registry: its manager, saved state, home
 * check, Play lock, reminders and page hooks. The registrar at the end is built during static
 * initialization and holds the functions above it, which the game calls later at its own moments.
 * Each function fetches the manager or the save afresh, and those that use the manager do nothing
 * or answer false while there is none. State comes in by two roads, from the player's data and
 * from older preferences.
 */
#include "game/backend/hosted/PlayfabTeamEventModule.h"
#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/meta/social/teamevent/TeamEventServices.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/notifications/Notification.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/ISaveGame.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/states/GameRecordType.h"

namespace pitfold {
namespace {

Task<> CheckTeamEvent() {
    if (const auto manager = TeamEventServices::Manager()) co_await manager->CheckGardeningEvent();
}

/// Play waits for the join popup, and for a claim that the home visit has started.
bool IsTeamEventAboutToShow() {
    // Without a manager nothing holds Play back; with one, either of the two conditions is enough.
    const auto manager = TeamEventServices::Manager();
    return manager && (manager->ShowPopUpDuringRewardsLoop() || manager->IsHomeAnimationsLockEnabled());
}

/// Replaces the saved state with the one in the player's data, when it holds one that can be read.
void PreloadData(const OrderedMap<std::string, std::string>& userDataRecords) {
    const auto found = userDataRecords.find(PlayfabTeamEventModule::TeamEventUserDataKey);
    // A player with no record of the event keeps the state already in the save.
    if (found == userDataRecords.end() || !TeamEventServices::Save()) return;
    try {
        // The new state is read in full before it replaces the saved one. If the text cannot be
        // parsed, the exception skips Replace, the saved state stays as it was, and the error is
        // only logged.
        auto state = std::make_shared<TeamEventState>();
        ReadJson(Json::Parse(found->second), *state);
        TeamEventServices::Save()->Replace(state);
    } catch (const std::exception& error) {
        Log::Error("[PlayfabTeamEventModule]: The saved team event cannot be restored - {}", error.what());
    }
}

/// The event as the older version kept it in the preferences.
void MigrateTeamEvent() {
    namespace Older = MigrateFromPreferencesToGameStates::OlderKeys;
    // A reference to the state being filled, so each assignment below writes straight into it.
    auto& team = MigrateFromPreferencesToGameStates::StateToFill<TeamEventState>();
    team.ProgressionPopUpOpenedForThisEvent = Older::Flag("TeamEvent_ProgressionPopUpOpenedForThisEvent");
    team.PlayerIsInTeamEvent = Older::Flag("TeamEvent_IsPlayerInTeamEvent");
    // The timestamp was kept as text and is parsed to a 64-bit number; a missing one becomes 0,
    // which the event id code treats as no event.
    team.CurrentTeamEventStartTimestamp = Older::Long(Older::Text("TeamEvent_StartTimestamp", "0"));
    team.ItemsCollectedDuringLevel = Older::Int("TeamEvent_ItemsCollectedDuringLevel");
    team.HasSeenTutorial = Older::Flag("TeamEvent_HasSeenTuto");
    team.IndividualRewardsClaimed = Older::Flag("TeamEvent_IndividualRewardsClaimed");
    team.HasPlayerSeenEventOverAndNoRewardsToClaim =
        Older::Flag("TeamEvent_PlayerSawThatTheEventIsOverAndHasNoRewardsToClaim");
    // With nothing stored, the limit is the lowest 64-bit value, a moment earlier than any real
    // date, so it excludes nobody.
    team.PlayerExcludedFromEventsUntil =
        Older::Long(Older::Text("TeamEvent_ExcludedUntil", std::to_string(std::numeric_limits<int64_t>::min())));
    team.NumberOfLevelsPlayedSinceEventIsOver = Older::Int("TeamEvent_NumberOfLevelsSinceAutomaticRewardsIsPossible");
    team.NumberOfTeamEventJoined = Older::Int("TeamEvent_NumberOfTeamEventJoined");
    team.NumberOfRewardsCollected = Older::Int("TeamEvent_NumberOfRewardsCollected");
    // The claims were kept under one key for each reward, from TeamEvent_RewardClaimed_0 to
    // TeamEvent_RewardClaimed_2.
    for (int index = 0; index < 3; ++index)
        team.SetRewardClaimed(index, Older::Flag(fmt::format("TeamEvent_RewardClaimed_{}", index)));
    team.CurrentProgress = Older::Int("TeamEvent_LastProgressShown");
}

/// A reminder of an event that runs for the player's team, one a day before its end, and one at its end.
void ProposeReminders(DateTime utcNow, std::vector<Notification>& notifications) {
    const auto manager = TeamEventServices::Manager();
    // An excluded player, or an event already over, gets no reminder of any kind.
    if (!manager || manager->IsExcludedFromEvents() || manager->IsTeamEventOver()) return;
    std::optional<std::pair<DateTime, DateTime>> window;
    // The loaded event data comes first. While it is not there, the window that the manager
    // remembers for the player serves instead, so reminders can be planned without the full event.
    if (const auto& event = manager->CurrentTeamEventData())
        window = {DateTime(event->StartTimestamp, DateTimeKind::Utc), DateTime(event->EndTimestamp, DateTimeKind::Utc)};
    else if (const auto& known = manager->CurrentTeamEventWindowForPlayer)
        window = {DateTime(known->Start, DateTimeKind::Utc), DateTime(known->End, DateTimeKind::Utc)};
    if (!window) return;
    const bool participating = TeamEventManager::State().PlayerIsInTeamEvent;
    // The start reminder is proposed before the check on taking part, so a player who has not
    // joined can get it as well; the helper is told which case it is.
    if (manager->TeamEventEnabled())
        NotificationProcessorUtils::TryCreateEventStartOrNext(
            utcNow, PfdNotificationIDs::TeamGardeningStart, window->first, participating,
            manager->PopUpShownThisSession, manager->NextTimeEventStartTime, notifications);
    // The reminders about the end concern only a player who has joined.
    if (!participating) return;
    NotificationProcessorUtils::TryCreateEventEnding(utcNow, PfdNotificationIDs::TeamGardeningEnding, window->second,
                                                     notifications);
    // Planned for the very end of the window. The check at the top has already turned away an
    // event that is over.
    notifications.emplace_back(PfdNotificationIDs::TeamGardeningEnded, window->second);
}

/// The event's progress over the team page's chat, while the team still has rewards to unlock in it.
bool TeamPageBar() {
    // The manager is tested first, as the other conditions read through it. The last one turns the
    // presence of event data into the answer, so the bar stays away until the data is loaded.
    const auto event = TeamEventServices::Manager();
    return event && event->TeamEventEnabled() && !event->AllTeamRewardsUnlocked && !event->IsTeamEventOver() &&
           event->CurrentTeamEventData();
}

/// Back on the home page, the lock that held the home's animations for the event is let go.
void HomePageSelected(std::string_view page) {
    // The hook receives the name of the selected page, and pages other than the home one leave the
    // lock alone.
    if (page != "home") return;
    if (const auto manager = TeamEventServices::Manager()) manager->CheckIfHomeLoopAnimationIsPending();
}

// The state's player data key is the same constant that PreloadData looks up, and the two must
// stay equal for the saved event to be found again.
const FeatureRegistrar Registered({
    .Name = "TeamEvent",
    .Factory = [] { return std::make_shared<TeamEventManager>(); },
    .States = {{.Type = StateType::Of<TeamEventState>(),
                .PlayerDataKey = PlayfabTeamEventModule::TeamEventUserDataKey,
                .Record = GameRecordType::UpdateTeamEvent,
                .Slot = "TeamEvent"}},
    .LossRows = {"screens/teamevent/loss_row"},
    .HomeChecks = {{"CheckTeamEvent", CheckTeamEvent}},
    .PlayLocks = {{"TeamEvent", IsTeamEventAboutToShow}},
    .PreferenceCopies = {{"TeamEvent", MigrateTeamEvent}},
    .PreloadPlayerData = PreloadData,
    .EventNotifications = {{"TeamEvent", ProposeReminders}},
    .TeamPageBar = TeamPageBar,
    .HomePageSelected = HomePageSelected,
});

} // namespace
} // namespace pitfold
