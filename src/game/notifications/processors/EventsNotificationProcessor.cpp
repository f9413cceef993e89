/*
 * Collects event notifications by walking one fixed table of rules from top to bottom. A rule with
 * a function of its own is called directly; for the others the registry is asked for a running
 * feature under that name, and a slot without one adds nothing. The same table supplies the slot
 * names declared to the feature system, so the two cannot drift apart. All rules receive the same
 * UTC time.
 */
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/GameNotificationProcessors.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

using namespace NotificationProcessorUtils;

/// The weekly leaderboard of the home screen's trophy page.
void ProposeLeaderboard(DateTime utcNow, std::vector<Notification>& notifications) {
    if (!PlayfabManager::HasInstance()) return;
    const Ref<PlayfabLeaderboardModule> leaderboards = PlayfabManager::Instance()->LeaderboardModule;
    // Until the leaderboards are preloaded nothing is proposed, even if the saved state holds an
    // event.
    if (!leaderboards || !leaderboards->IsPreloaded) return;
    const PlayFabSocialEventsState::Events& events = PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData;
    const auto found = events.find("pooledLeaderboard");
    if (found == events.end() || !found->second) return;
    const DateTime start = DateTime::FromBinary(found->second->StartDate);
    const DateTime end = DateTime::FromBinary(found->second->EndDate);
    const bool onboarded = PfdSaveGame::Get<PlayerState>().HasFlag("TUTO_Leaderboard");
    // The end is passed as the next start, so a player who is onboarded, or for whom this window
    // has already opened, is reminded of the following one. With a window from Monday 00:00 to the
    // next Monday 00:00, a call on Wednesday proposes the start message for next Monday 02:00, the
    // ending message for Sunday 00:00 and the ended message for Monday 00:00.
    TryCreateEventStartOrNext(utcNow, PfdNotificationIDs::RankStart, start, false, onboarded, end, notifications);
    if (utcNow < end.AddDays(-1)) notifications.emplace_back(PfdNotificationIDs::RankEnding, end.AddDays(-1));
    if (utcNow < end) notifications.emplace_back(PfdNotificationIDs::RankEnded, end);
}

struct EventRule {
    const char* name;
    /// Null for a slot that the event fills from its own folder.
    void (*propose)(DateTime utcNow, std::vector<Notification>& notifications) = nullptr;
};

/// In the order in which their proposals compete for a day's places.
constexpr EventRule Rules[] = {
    {"SoloEvent"}, {"ClassicRace"}, {"FlashEvent"}, {"TeamEvent"}, {"Ladder"},
    {"RaceSolo"},  {"StarTournament"}, {"Leaderboard", ProposeLeaderboard}, {"ChainOffers"},
};

// Rules with a function are left out, since no feature may fill their slot.
std::vector<std::string> SlotNames() {
    std::vector<std::string> slots;
    for (const EventRule& rule : Rules)
        if (!rule.propose) slots.emplace_back(rule.name);
    return slots;
}

// Built during static initialization; `Rules` is a compile-time constant and therefore ready by
// then.
const FeatureSlots EventNotificationList(FeatureHookList::EventNotifications, SlotNames());

} // namespace

bool EventsNotificationProcessor::GenerateNotifications(std::vector<Notification>& notifications) {
    const DateTime utcNow = PlayfabManager::GetSecuredDateTime();
    for (const EventRule& rule : Rules) {
        if (rule.propose) {
            rule.propose(utcNow, notifications);
        } else if (const FeatureRegistration* feature =
                       FeatureRegistry::Global().Running(FeatureHookList::EventNotifications, rule.name)) {
            // `at` throws if the registration has no entry under this name.
            feature->EventNotifications.at(rule.name)(utcNow, notifications);
        }
    }
    return !notifications.empty();
}

} // namespace pitfold
