/*
 * Saves and loads the player's battles, keeping the template's map of records in step with one
 * typed for this battle. Before a save the typed map is filled from `EventsData`; after a load
 * `EventsData` is rebuilt from it. Everything else here works on `EventsData`, so the typed map
 * matters only around serialization.
 */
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
    fields("SeedPlayerActivityScore", SeedPlayerActivityScore);
    fields("EndRecordId", EndRecordId);
    fields("EndRecord", EndRecord);
    fields("StartReported", StartReported);
}

void TeamBattleState::Describe(Fields& fields) {
    // The online state's fields, with the battles' records of their own type.
    MetaFeatureState::Describe(fields);
    fields("CurrentEventId", CurrentEventId);
    fields("EventsData", _savedBattles, Mark::Replace);
    fields("LastEndedEventExpiresAt", LastEndedEventExpiresAt);
    fields("CanMyPlayerContribute", CanMyPlayerContribute);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
}

void TeamBattleState::OnBeforeSerialize() {
    _savedBattles.clear();
    // A record that is not the battle's own type fails the cast and is left out of the save.
    for (const auto& [id, data] : EventsData)
        if (auto battle = std::dynamic_pointer_cast<TeamBattleEventData>(data)) _savedBattles[id] = std::move(battle);
}

void TeamBattleState::OnAfterDeserialize() {
    EventsData.clear();
    for (const auto& [id, battle] : _savedBattles)
        if (battle) EventsData[id] = battle;
}

std::shared_ptr<TeamBattleEventData> TeamBattleState::CurrentBattle() {
    const std::shared_ptr<OnlineFeatureEventData> data = CurrentEventData();
    if (!data) return nullptr;
    if (auto battle = std::dynamic_pointer_cast<TeamBattleEventData>(data)) return battle;
    // A record of the template's own kind knows only how far the battle's end has gone.
    auto battle = std::make_shared<TeamBattleEventData>();
    battle->EventStatus = data->EventStatus;
    battle->Onboarded = data->Onboarded;
    // The new record takes the old one's place, so that what callers change through the pointer is
    // saved, and the next call finds it by the cast above.
    EventsData[CurrentEventId] = battle;
    return battle;
}

std::shared_ptr<TeamBattleEventData> TeamBattleState::BattleData(const std::string& eventId) const {
    const auto found = EventsData.find(eventId);
    // Null also for a record of the template's own kind: unlike CurrentBattle, this const lookup
    // converts nothing.
    return found == EventsData.end() ? nullptr : std::dynamic_pointer_cast<TeamBattleEventData>(found->second);
}

} // namespace pitfold
