/*
 * Saves the player's team, the help sent and received, and a cache of other teams, and migrates
 * all of these from the older preferences. Cached teams are kept as `PlayFabTeamEntry`, and two
 * conversion functions translate between that form and the service's `GroupDBEntry`. Play uses
 * `CachedTeamEntries`, while the serialization hooks pass its contents to and from the savable map
 * that `Describe` lists.
 */
#include "game/backend/hosted/states/PlayFabTeamState.h"

#include "game/registry/FeatureRegistration.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/states/CollectionsHelper.h"

namespace pitfold {
namespace {

void MigratePlayFabTeam() {
    namespace Migration = MigrateFromPreferencesToGameStates;
    namespace Older = Migration::OlderKeys;
    PlayFabTeamState& team = Migration::StateToFill<PlayFabTeamState>();
    team.HasSeenLifeRequestAvailability = Older::Flag("LIFE_REQUEST_AVAILABILITY_SEEN");
    team.LastPendingLivesPreloadTimestamp = Older::Int("LastPendingLivesPreload");
    team.PendingWeeklyScore = Older::Int("WeeklyScore");
    // The earliest date is set first, so that a stored text that is not a number leaves a defined
    // value and the rest of the migration goes on.
    team.LastWeeklyScoreReinitDateTime = DateTime::MinValue();
    try {
        team.LastWeeklyScoreReinitDateTime =
            Migration::ParseBinaryDateTimeUtc(Older::Long(Older::Text("LastPendingWeeklyReinitTicks", "0")));
    } catch (const std::invalid_argument&) {
    }
    team.TeamID = Older::Text("TeamId");
    team.TeamName = Older::Text("TeamName");
    team.TeamEmblemId = Older::Text("TeamEmblemId");
    team.SendHelpCountTotal = Older::Int("SendHelpCount");
    team.ReceivedHelpCount = Older::Int("ReceivedHelpCount");
    team.LastHelpRequestSentTime = Older::Packed("LastHelpRequestSentTime");
    const auto pending = Older::FromText<std::vector<std::string>>("PendingTeamHelp", "[]");
    if (!pending.empty()) {
        // Older gifts go behind those already in the list, and the clamp cuts from the end. With
        // 12 gifts held and 6 older ones, the list grows to 18 and the last 3 are dropped.
        team.PendingTeamHelp.insert(team.PendingTeamHelp.end(), pending.begin(), pending.end());
        team.ClampTeamHelp(15);
    }
    for (const auto& [id, entry] : Older::FromText<std::map<std::string, GroupDBEntry>>("TeamsInfoCache", "{}"))
        team.CachedTeamEntries[id] = PlayFabTeamEntryExtensions::ToPlayFabTeamEntry(entry);
}

const FeatureRegistrar registered(FeatureRegistration::GameState("PlayFabTeam", StateType::Of<PlayFabTeamState>(),
                                                                 MigratePlayFabTeam));

} // namespace

// A new field needs a line here and in both conversions below, or it is lost when a team is saved
// or converted.
void PlayFabTeamEntry::Describe(Fields& fields) {
    fields("ID", ID);
    fields("GroupId", GroupId);
    fields("GroupName", GroupName);
    fields("GroupDescription", GroupDescription);
    fields("LogoId", LogoId);
    fields("Country", Country);
    fields("IsClosed", IsClosed);
    fields("RequiredLevel", RequiredLevel);
    fields("MembersCount", MembersCount);
    fields("Score", Score);
    fields("MembersScore", MembersScore);
    fields("Season", Season);
    fields("Error", Error);
    fields("ExperimentStatus", ExperimentStatus);
}

GroupDBEntry PlayFabTeamEntryExtensions::ToGroupDBEntry(const PlayFabTeamEntry& teamEntry) {
    GroupDBEntry team;
    team.id = teamEntry.ID;
    team.groupId = teamEntry.GroupId;
    team.groupName = teamEntry.GroupName;
    team.groupDescription = teamEntry.GroupDescription;
    team.logoId = teamEntry.LogoId;
    team.country = teamEntry.Country;
    team.isClosed = teamEntry.IsClosed;
    team.requiredLevel = teamEntry.RequiredLevel;
    team.memberCount = teamEntry.MembersCount;
    team.score = teamEntry.Score;
    team.membersScore = teamEntry.MembersScore;
    team.season = teamEntry.Season;
    team.error = teamEntry.Error;
    team.ExperimentStatus = teamEntry.ExperimentStatus;
    return team;
}

// The member list of `groupDBEntry` is left behind here; only the count and the scores of the
// members are kept.
PlayFabTeamEntry PlayFabTeamEntryExtensions::ToPlayFabTeamEntry(const GroupDBEntry& groupDBEntry) {
    PlayFabTeamEntry entry;
    entry.ID = groupDBEntry.id;
    entry.GroupId = groupDBEntry.groupId;
    entry.GroupName = groupDBEntry.groupName;
    entry.GroupDescription = groupDBEntry.groupDescription;
    entry.LogoId = groupDBEntry.logoId;
    entry.Country = groupDBEntry.country;
    entry.IsClosed = groupDBEntry.isClosed;
    entry.RequiredLevel = groupDBEntry.requiredLevel;
    entry.MembersCount = groupDBEntry.memberCount;
    entry.Score = groupDBEntry.score;
    entry.MembersScore = groupDBEntry.membersScore;
    entry.Season = groupDBEntry.season;
    entry.Error = groupDBEntry.error;
    entry.ExperimentStatus = groupDBEntry.ExperimentStatus;
    return entry;
}

void PlayFabTeamState::Describe(Fields& fields) {
    // The team's identity is marked as local, so a snapshot that omits local fields does not carry
    // it, while the help counters below do travel.
    fields("TeamID", TeamID, Mark::LocalOnly);
    fields("TeamName", TeamName, Mark::LocalOnly);
    fields("TeamEmblemId", TeamEmblemId, Mark::LocalOnly);
    fields("LastWeeklyScoreReinitDateTime", LastWeeklyScoreReinitDateTime);
    fields("PendingWeeklyScore", PendingWeeklyScore);
    fields("SendHelpCountTotal", SendHelpCountTotal);
    fields("SendHelpCountWeekly", SendHelpCountWeekly);
    fields("SentHelpWeeklyResetting", SentHelpWeeklyResetting);
    fields("ReceivedHelpCount", ReceivedHelpCount);
    fields("HasSeenLifeRequestAvailability", HasSeenLifeRequestAvailability);
    fields("LastHelpRequestSentTime", LastHelpRequestSentTime);
    fields("LastPendingLivesPreloadTimestamp", LastPendingLivesPreloadTimestamp);
    fields("PendingTeamHelp", PendingTeamHelp);
    // This name and the next begin in lower case, unlike their members. They are the names in the
    // save, so changing them would lose the stored values.
    fields("totalClaimedLives", TotalClaimedLives);
    fields("paidGivenLives", PaidGivenLives);
    fields("CachedTeamEntries", SavableCachedTeamEntries, Mark::LocalOnly);
}

// Listeners receive the new total, not the amount added: with 5 received, adding 3 raises the
// event with 8. The migration sets the counter directly and so raises nothing.
void PlayFabTeamState::AddReceivedHelpCount(int count) {
    ReceivedHelpCount += count;
    ReceivedHelpCountChanged.Raise(ReceivedHelpCount);
}

// `resize` drops entries from the end, which is why the oldest remain. A negative limit is raised
// to 0 before the cast, since -1 as `size_t` would be a huge size; such a limit empties the list.
void PlayFabTeamState::ClampTeamHelp(int maxPendingLives) {
    if (std::ssize(PendingTeamHelp) > maxPendingLives) PendingTeamHelp.resize(size_t(std::max(maxPendingLives, 0)));
}

// `Describe` lists only the savable map, so a change to the live cache reaches the save through
// this step.
void PlayFabTeamState::OnBeforeSerialize() {
    CollectionsHelper::SafelyMoveToCleanDestination(CachedTeamEntries, SavableCachedTeamEntries);
}

void PlayFabTeamState::OnAfterDeserialize() {
    CollectionsHelper::SafelyMove(SavableCachedTeamEntries, CachedTeamEntries);
}

} // namespace pitfold
