#pragma once

#include "core/object/Event.h"
#include "core/time/DateTime.h"
#include "game/backend/hosted/records/GroupDBEntry.h"
#include "game/save/IGameState.h"
#include "game/util/WeeklyStatistic.h"

namespace pitfold {

/// The saved form of one team.
struct PlayFabTeamEntry {
    std::string ID;
    std::string GroupId;
    std::string GroupName;
    std::string GroupDescription;
    std::string LogoId;
    std::string Country;
    bool IsClosed = false;
    int RequiredLevel = 0;
    int MembersCount = 0;
    int Score = 0;
    OrderedMap<std::string, int> MembersScore;
    std::string Season;
    std::optional<HostedError> Error;
    int ExperimentStatus = 0;

    void Describe(Fields& fields);
};

namespace PlayFabTeamEntryExtensions {
/// The list of members is not saved, so it comes back empty.
GroupDBEntry ToGroupDBEntry(const PlayFabTeamEntry& teamEntry);
PlayFabTeamEntry ToPlayFabTeamEntry(const GroupDBEntry& groupDBEntry);
} // namespace PlayFabTeamEntryExtensions

/// The player's team, the lives given and received, and the teams seen lately.
class PlayFabTeamState : public IGameState, public IGameStateSerializationListener {
public:
    using TeamEntries = std::map<std::string, PlayFabTeamEntry>;

    void AddReceivedHelpCount(int count);
    /// Keeps the oldest gifts.
    void ClampTeamHelp(int maxPendingLives);

    std::string_view ServerStateKey() const override { return "Team"; }
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;
    void Describe(Fields& fields) override;

    /// Empty when the player has no team.
    std::string TeamID;
    std::string TeamName;
    std::string TeamEmblemId;
    DateTime LastWeeklyScoreReinitDateTime;
    /// Wins made while no weekly board ran, which the next one starts with.
    int PendingWeeklyScore = 0;
    int SendHelpCountTotal = 0;
    int SendHelpCountWeekly = 0;
    std::optional<WeeklyStatistic> SentHelpWeeklyResetting;
    int ReceivedHelpCount = 0;
    bool HasSeenLifeRequestAvailability = false;
    DateTime LastHelpRequestSentTime;
    int LastPendingLivesPreloadTimestamp = 0;
    /// Gifted lives that wait to be claimed.
    std::vector<std::string> PendingTeamHelp;
    int TotalClaimedLives = 0;
    /// The lives given whose reward has been paid, counted as the services count every life the player gave; -1 until
    /// the first count, which a save from before it is kept takes as paid.
    int PaidGivenLives = -1;
    TeamEntries CachedTeamEntries;
    TeamEntries SavableCachedTeamEntries;

    Event<int> ReceivedHelpCountChanged;
};

} // namespace pitfold
