#pragma once

#include "core/data/ValueBounds.h"
#include "core/time/DateTime.h"
#include "game/save/IGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// The team event: whether the player is in it, and which of the team's three rewards were claimed.
class TeamEventState : public IGameState, public IGameStateSerializationListener {
public:
    std::string_view ServerStateKey() const override { return "TeamEvents"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// Keeps only the latest `MaxLetGoEventIds` of a file or a download, as play does.
    void OnAfterDeserialize() override;

    /// Throws `std::out_of_range` for an index other than 0, 1 or 2.
    void SetRewardClaimed(int index, bool value);

    bool ProgressionPopUpOpenedForThisEvent = false;
    bool PlayerIsInTeamEvent = false;
    /// In ticks, as the backend's event data gives it.
    int64_t CurrentTeamEventStartTimestamp = 0;
    /// Granted at the end of the level being played.
    int ItemsCollectedDuringLevel = 0;
    bool HasSeenTutorial = false;
    bool IndividualRewardsClaimed = false;
    bool HasPlayerSeenEventOverAndNoRewardsToClaim = false;
    /// Ticks of the server-anchored clock.
    int64_t PlayerExcludedFromEventsUntil = 0;
    int NumberOfLevelsPlayedSinceEventIsOver = 0;
    int NumberOfTeamEventJoined = 0;
    int NumberOfRewardsCollected = 0;
    /// One flag for each of the team's three checkpoint rewards.
    std::vector<bool> RewardsClaimed = {false, false, false};
    /// The team's total as the bars last showed it; a higher one animates them.
    int CurrentProgress = 0;
    std::optional<DateTime> LastEventEndedTime;
    bool HasSentEndAnalyticsForThisEvent = false;
    /// The ids of the events let go on a clock set back, whose start went: joined again once the clock reaches them,
    /// they start no more. The latest few: a clock that keeps leaping ahead and back must not grow the state without end.
    std::vector<std::string> LetGoEventIds;
    static constexpr size_t MaxLetGoEventIds = ValueBounds::MaxItemsOf("TeamEvents", "LetGoEventIds");
    /// Adds `id` as the latest let go, dropping the oldest past the most kept.
    void KeepLetGo(std::string id);
    /// The event's end record, kept from the write of the mark that it is reported until the collector has it, and the
    /// start record of the event joined, kept from the write of the join.
    std::vector<KeptEndRecord> EndRecords;
    /// The start of the event joined by a state that stands in for one lost from its file (in ticks, as
    /// `CurrentTeamEventStartTimestamp`), whose start record waits for the services' copy: one that holds the event
    /// joined had sent it before the loss. 0 for none.
    int64_t StartHeldFor = 0;
    void OnServicesCopyTaken() override { StartHeldFor = 0; }
};

} // namespace pitfold
