#include "game/meta/battles/teambattle/TeamBattleState.h"

namespace pitfold {

REGISTER_TYPE(TeamBattleEventData);
REGISTER_TYPE(TeamBattleState);

void TeamBattleEventData::Describe(Fields& fields) {
    OnlineFeatureEventData::Describe(fields);
    fields("CollectedItems", CollectedItems);
    fields("LastViewedMilestone", LastViewedMilestone);
    fields("LastClaimedMilestone", LastClaimedMilestone);
    fields("LastKnownLeaderboardPlayerRank", LastKnownLeaderboardPlayerRank);
    fields("LastKnownLeaderboardTeamRank", LastKnownLeaderboardTeamRank);
}

void TeamBattleState::Describe(Fields& fields) {
    OnlineFeatureState::Describe(fields);
    fields("CanMyPlayerContribute", CanMyPlayerContribute);
}

std::shared_ptr<TeamBattleEventData> TeamBattleState::BattleData(const std::string& eventId) const {
    const auto found = EventsData.find(eventId);
    return found == EventsData.end() ? nullptr : std::dynamic_pointer_cast<TeamBattleEventData>(found->second);
}

} // namespace pitfold
