#pragma once

#include "game/meta/battles/teambattle/TeamBattleDTO.h"
#include "game/meta/template/LastSeenValue.h"
#include "game/meta/template/online/OnlineFeatureState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// The player's part in one battle.
class TeamBattleEventData : public OnlineFeatureEventData {
public:
    void Describe(Fields& fields) override;

    /// As the device counts them, and as each view last showed them.
    LastSeenInt CollectedItems;
    /// Steps of the player's ladder: the one current when the main screen last finished, and the last one claimed.
    int LastViewedMilestone = -1;
    int LastClaimedMilestone = -1;
    /// Places from 0, as last shown or paid.
    int LastKnownLeaderboardPlayerRank = 0;
    int LastKnownLeaderboardTeamRank = 0;
    /// The player's activity score as the answer that made the team's battle gave it, for a player who was the
    /// team's first member in it; later answers of the battle no longer carry it.
    std::optional<int> SeedPlayerActivityScore;
    /// The end record, as the JSON text of its parameters, and the id under which it goes, from the battle's end until
    /// the collector has it. It is written with the end's places, and sent once they are on the disk, so that a crash
    /// neither loses it nor lets a start that works the end out again send a second one.
    std::string EndRecordId;
    std::string EndRecord;
    /// The battle's start record went: a battle set aside on a clock set back, and joined again once its window
    /// comes, has started already.
    bool StartReported = false;
};

/// The team battle's saved state, synced with the backend, which reads the player's items from it.
class TeamBattleState : public OnlineFeatureState, public IGameStateSerializationListener {
public:
    std::string_view ServerStateKey() const override { return "TeamBattle"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;
    std::shared_ptr<OnlineFeatureEventData> CreateEventData() const override {
        return std::make_shared<TeamBattleEventData>();
    }

    /// Null while the player is in no battle.
    std::shared_ptr<TeamBattleEventData> CurrentBattle();
    std::shared_ptr<TeamBattleDTO> CachedBattle() const { return std::dynamic_pointer_cast<TeamBattleDTO>(CachedDTO); }
    /// Null when there is no record of that battle.
    std::shared_ptr<TeamBattleEventData> BattleData(const std::string& eventId) const;

    /// Whether the backend counts the player's items in the current battle.
    bool CanMyPlayerContribute = false;
    /// The battles' start records, each kept with the mark that its start went until the collector has it.
    std::vector<KeptEndRecord> EndRecords;
    /// Swallowed in the level being played; never saved.
    int ItemsCollectedDuringLevel = 0;

private:
    /// `EventsData` as the file holds it. The file does not name the records' type, so they are read through a map of
    /// the team battle's own records, or their items would be lost at every load.
    std::map<std::string, std::shared_ptr<TeamBattleEventData>> _savedBattles;
};

} // namespace pitfold
