/*
 * Notes the player's own score on the pooled leaderboard and the race, then has the save's
 * serializer build the snapshot. A snapshot that comes back overwrites this state.
 */
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/states/PlayFabSocialEventsState.h"
#include "game/startup/identity/IPlayerIdentity.h"

// The form in which the social events go to the backend and come back.

namespace pitfold {
namespace {

void CaptureLocalPlayerScore(PlayFabSocialEventsState::Events& events) {
    for (const char* key : {"pooledLeaderboard", "Race"}) {
        // An event that is missing, or present with a null pointer, is passed over.
        if (!events.contains(key) || !events.at(key)) continue;
        SocialEventData& event = *events.at(key);
        const auto local = std::ranges::find_if(event.PlayersData, [](const auto& participant) {
            // The null test comes first, so empty slots are skipped. The identity is asked for per
            // participant, and an event without participants does not need it.
            return participant && participant->id == Require(IPlayerIdentity::Default, "the identity")->GetPlayerId();
        });
        if (local != event.PlayersData.end()) event.LocalPlayerScore = (*local)->Score;
    }
}

} // namespace

std::optional<Json> PlayFabSocialEventsState::CreateServerSnapshot() {
    CaptureLocalPlayerScore(EventsData);
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void PlayFabSocialEventsState::ProcessServerSnapshot(const std::string& json) { PfdSaveGame::Overwrite(*this, json); }

} // namespace pitfold
