/*
 * Keeps the records of a solo race climb and does the arithmetic on them. An entry takes its data
 * at joining, converts the configured checkpoints into a ladder of grantable rewards, and grows a
 * list of scores as level results pass through AddScoreEvent. The last checkpoint reached is
 * cached beside that list and moves with it. When a climb is over, GetEndState flattens the entry
 * into the smaller record kept as the last one. Button and screen states are loaded as copies from
 * RaceSoloEventState and reach the save again only through their Save methods.
 */
#include "game/meta/races/solorace/RaceSoloRecords.h"

#include <fmt/format.h>

#include "core/Log.h"
#include "game/config/Rewards.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {
namespace {

// Ends in a line break, so the ContentsToString methods can join their fields with plain + and
// still get one field per line.
std::string Line(std::string_view prefix, std::string_view name, const auto& value) {
    return fmt::format("{}{}: {}\n", prefix, name, value);
}

// Prints the stored form of the date as it stands, without going through Value().
std::string DateLine(std::string_view prefix, std::string_view name, const SerializableDateTime& value) {
    return Line(prefix, name, value.SerializedValue);
}

} // namespace

void RaceSoloEntryData::Describe(Fields& fields) {
    fields("WeekInYearIndex", WeekInYearIndex);
    fields("EventInWeekIndex", EventInWeekIndex);
    fields("StartTimeUtc", StartTimeUtc);
    fields("EndTimeUtc", EndTimeUtc);
    fields("LevelBracketIndex", LevelBracketIndex);
    fields("ConfigurationIndex", ConfigurationIndex);
    fields("Configuration", Configuration);
    fields("EntryIndex", EntryIndex);
    fields("JoinTimeUtc", JoinTimeUtc);
    fields("JoinSessionIndex", JoinSessionIndex);
    fields("JoinLevel", JoinLevel);
}

// The configuration is a nested structure, so it is printed as JSON, while the other fields are
// printed as plain values or stored dates.
std::string RaceSoloEntryData::ContentsToString(std::string_view prefix) const {
    return Line(prefix, "WeekInYearIndex", WeekInYearIndex) + Line(prefix, "EventInWeekIndex", EventInWeekIndex) +
           DateLine(prefix, "StartTimeUtc", StartTimeUtc) + DateLine(prefix, "EndTimeUtc", EndTimeUtc) +
           Line(prefix, "LevelBracketIndex", LevelBracketIndex) +
           Line(prefix, "ConfigurationIndex", ConfigurationIndex) +
           Line(prefix, "Configuration", ToJson(Configuration).Dump()) + Line(prefix, "EntryIndex", EntryIndex) +
           DateLine(prefix, "JoinTimeUtc", JoinTimeUtc) + Line(prefix, "JoinSessionIndex", JoinSessionIndex) +
           Line(prefix, "JoinLevel", JoinLevel);
}

// Carries CheckpointsCount where the running entry has the whole Configuration: the ladder of a
// past climb cannot be rebuilt from this record.
void LastRaceSoloEntry::Describe(Fields& fields) {
    fields("WeekInYearIndex", WeekInYearIndex);
    fields("EventInWeekIndex", EventInWeekIndex);
    fields("StartTimeUtc", StartTimeUtc);
    fields("EndTimeUtc", EndTimeUtc);
    fields("LevelBracketIndex", LevelBracketIndex);
    fields("ConfigurationIndex", ConfigurationIndex);
    fields("CheckpointsCount", CheckpointsCount);
    fields("EntryIndex", EntryIndex);
    fields("JoinTimeUtc", JoinTimeUtc);
    fields("JoinSessionIndex", JoinSessionIndex);
    fields("JoinLevel", JoinLevel);
    fields("Score", Score);
    fields("CheckpointRewardsClaimedCount", CheckpointRewardsClaimedCount);
    fields("EndState", EndState);
    fields("EndSessionIndex", EndSessionIndex);
    fields("LastCheckpointReachedIndex", LastCheckpointReachedIndex);
}

std::string LastRaceSoloEntry::ContentsToString(std::string_view prefix) const {
    return Line(prefix, "WeekInYearIndex", WeekInYearIndex) + Line(prefix, "EventInWeekIndex", EventInWeekIndex) +
           DateLine(prefix, "StartTimeUtc", StartTimeUtc) + DateLine(prefix, "EndTimeUtc", EndTimeUtc) +
           Line(prefix, "LevelBracketIndex", LevelBracketIndex) +
           Line(prefix, "ConfigurationIndex", ConfigurationIndex) + Line(prefix, "CheckpointsCount", CheckpointsCount) +
           Line(prefix, "EntryIndex", EntryIndex) + DateLine(prefix, "JoinTimeUtc", JoinTimeUtc) +
           Line(prefix, "JoinSessionIndex", JoinSessionIndex) + Line(prefix, "JoinLevel", JoinLevel) +
           Line(prefix, "Score", Score) + Line(prefix, "CheckpointRewardsClaimedCount", CheckpointRewardsClaimedCount) +
           Line(prefix, "EndState", EnumName(EndState)) + Line(prefix, "EndSessionIndex", EndSessionIndex) +
           Line(prefix, "LastCheckpointReachedIndex", LastCheckpointReachedIndex);
}

namespace RaceSoloUtils {

// The last element is the current score; a climb with no scored level yet has an empty progression
// and stands at 0.
int GetScore(const std::vector<int>& scoreProgression) {
    return scoreProgression.empty() ? 0 : scoreProgression.back();
}

int GetScore(const std::vector<int>& scoreProgression, int& index) {
    // Only the upper end is clamped here. With scores {1, 2, 1}, an index of 5 becomes 2 and reads
    // 1; an empty progression gives -1, which the next test turns into a score of 0.
    index = std::min(index, int(scoreProgression.size()) - 1);
    if (index < 0) {
        // Any negative index is brought to -1, so callers have a single value to test for "no
        // position".
        index = -1;
        return 0;
    }
    return scoreProgression[size_t(index)];
}

// Takes the index by value, so the clamping done by GetScore stays hidden from the caller.
int GetScoreAt(const std::vector<int>& scoreProgression, int index) {
    return GetScore(scoreProgression, index);
}

// Searches from the top down, so the first match is the highest checkpoint reached. This relies on
// a ladder sorted by rising PointsRequired. With checkpoints at 3, 7 and 12 points, a score of 8
// gives index 1 and a score of 2 gives -1.
int GetLastCheckpointReachedIndex(int score, const std::vector<RaceSoloCheckpointData>& checkpoints) {
    for (int i = int(checkpoints.size()) - 1; i >= 0; --i)
        if (score >= checkpoints[size_t(i)].PointsRequired) return i;
    return -1;
}

// True where a lost level would cost nothing: at 0 points or exactly on a checkpoint. With
// checkpoints at 3, 7 and 12, scores 0 and 7 pass and 8 does not.
bool IsAtCheckpointOrFloor(int score, const std::vector<RaceSoloCheckpointData>& checkpoints) {
    return score < 1 || std::ranges::any_of(checkpoints, [&](const auto& c) { return c.PointsRequired == score; });
}

// Works for any score, so it can also answer for an earlier position in the progression. With
// checkpoints at 3, 7 and 12 that all carry rewards, a score of 8 and claimed indices {0}, it
// looks at checkpoints 0 and 1 and returns 1.
int CalculateAvailableRewardsAtScore(int score, const std::vector<RaceSoloCheckpointData>& checkpoints,
                                     const std::vector<int>& claimedRewardsIndices) {
    int available = 0;
    const int last = GetLastCheckpointReachedIndex(score, checkpoints);
    // When no checkpoint is reached, last is -1 and the loop does not run. Checkpoints without
    // rewards are passed over, as there is nothing to claim at them.
    for (int i = 0; i <= last; ++i)
        if (!checkpoints[size_t(i)].Rewards.empty() && std::ranges::find(claimedRewardsIndices, i) == claimedRewardsIndices.end())
            ++available;
    return available;
}

void AddScoreEvent(RaceSoloScoreEvent scoreEvent, std::vector<int>& scoreProgression,
                   const std::vector<RaceSoloCheckpointData>& checkpoints, int& lastCheckpointReachedIndex) {
    const int score = GetScore(scoreProgression);
    // Worked out afresh from the score instead of trusting the value passed in, so the caller's
    // index is right even when the function returns without adding a score.
    lastCheckpointReachedIndex = GetLastCheckpointReachedIndex(score, checkpoints);
    const int lastIndex = int(checkpoints.size()) - 1;
    // Once the top is reached the climb is frozen: later wins add nothing and later losses take
    // nothing away. A ladder without checkpoints leaves the progression alone too.
    if (checkpoints.empty() || lastCheckpointReachedIndex == lastIndex) return;
    switch (scoreEvent) {
    case RaceSoloScoreEvent::LevelWon: {
        const int top = checkpoints.back().PointsRequired;
        // With checkpoints at 3, 7 and 12, a win at 6 appends 7 and moves the index from 0 to 1. A
        // win at 11 fails this test, since 12 is not below 12, and takes the branch that appends
        // the top and sets the last index directly.
        if (score + 1 < top) {
            scoreProgression.push_back(score + 1);
            lastCheckpointReachedIndex = GetLastCheckpointReachedIndex(score + 1, checkpoints);
        } else if (score != top) {
            scoreProgression.push_back(top);
            lastCheckpointReachedIndex = lastIndex;
        }
        return;
    }
    case RaceSoloScoreEvent::LevelLost:
    case RaceSoloScoreEvent::LevelQuit: {
        // The floor is the points of the last checkpoint reached, or 0 before the first. With
        // checkpoints at 3, 7 and 12, a loss at 9 falls to 7 and a loss at 2 falls to 0. The index
        // needs no update, because the floor still belongs to the same checkpoint.
        const int floor =
            lastCheckpointReachedIndex < 0 ? 0 : checkpoints[size_t(lastCheckpointReachedIndex)].PointsRequired;
        // A player already on the floor gets no new element, so the progression never repeats a
        // score because of a loss.
        if (score != floor) scoreProgression.push_back(floor);
        return;
    }
    }
    // Each named event returns from its case, so only a value outside the enumeration gets this
    // far; the progression is then left unchanged.
    Log::Error("[Race Solo] Not implemented {}", EnumName(scoreEvent));
}

} // namespace RaceSoloUtils

RaceSoloEntry::RaceSoloEntry() = default;

RaceSoloEntry::~RaceSoloEntry() = default;

// Builds the ladder at once from the moved-in data, whereas a default entry waits for the first
// call of Checkpoints().
RaceSoloEntry::RaceSoloEntry(RaceSoloEntryData data) : _data(std::move(data)) {
    BuildCheckpoints();
}

// Leaves out the converted ladder, which can be derived again from _data. Despite its name,
// _cachedScoreProgression has to be listed: it is the only record of the scores, and Score() reads
// it.
void RaceSoloEntry::Describe(Fields& fields) {
    fields("_data", _data);
    fields("_cachedScoreProgression", _cachedScoreProgression);
    fields("_cachedLastCheckpointReachedIndex", _cachedLastCheckpointReachedIndex);
    fields("CheckpointRewardsClaimedIndices", CheckpointRewardsClaimedIndices);
    fields("EndState", EndState);
    fields("EndSessionIndex", EndSessionIndex);
    fields("HasRewardEverBeenAvailable", HasRewardEverBeenAvailable);
    fields("LevelsPlayedSinceLastTimeRewardBecameAvailableCount", LevelsPlayedSinceLastTimeRewardBecameAvailableCount);
    fields("LevelsPlayedSinceEventEndedCount", LevelsPlayedSinceEventEndedCount);
    fields("LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount",
           LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount);
    fields("LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount",
           LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount);
    fields("HasProgressionScreenBeenShownSinceReachingFirstCheckpoint",
           HasProgressionScreenBeenShownSinceReachingFirstCheckpoint);
    fields("HasProgressionScreenBeenShownSinceEventEnded", HasProgressionScreenBeenShownSinceEventEnded);
    fields("HasProgressionScreenBeenShownSincePlayerLost", HasProgressionScreenBeenShownSincePlayerLost);
    fields("JoinedAfterItsEnd", JoinedAfterItsEnd);
    fields("CheckpointsPaidBeforeIndices", CheckpointsPaidBeforeIndices);
    // A read may replace the join data, and with it the ladder.
    _checkpointsBuilt = false;
}

// Const because it fills only the mutable ladder, which follows wholly from _data. Starting from
// an empty list lets it run again after a read without doubling the checkpoints.
void RaceSoloEntry::BuildCheckpoints() const {
    _checkpoints.clear();
    for (const Checkpoint& checkpoint : _data.Configuration.Checkpoints) {
        RaceSoloCheckpointData converted{checkpoint.PointsRequired, {}};
        for (const ServerRewardSettings& serverReward : checkpoint.Rewards) {
            RewardSettings reward;
            // A reward that cannot be converted is logged and dropped, but its checkpoint stays.
            // The indices therefore still match the configuration, which the claimed lists depend
            // on. A checkpoint that loses all its rewards this way counts as having none to claim.
            if (IPlayfabConfigs::TryConvert(serverReward, reward))
                converted.Rewards.push_back(reward);
            else
                Log::Error("[Race Solo] Unidentified reward of type \"{}\".", serverReward.Type);
        }
        _checkpoints.push_back(std::move(converted));
    }
    _checkpointsBuilt = true;
}

// Every use of the ladder goes through here, so that it is built on demand. The returned reference
// sees its contents replaced if the entry is read again and the ladder rebuilt.
const std::vector<RaceSoloCheckpointData>& RaceSoloEntry::Checkpoints() const {
    if (!_checkpointsBuilt) BuildCheckpoints();
    return _checkpoints;
}

// Takes the last checkpoint as the highest, in line with the rising order that the score functions
// expect.
int RaceSoloEntry::MaxScore() const {
    return Checkpoints().empty() ? 0 : Checkpoints().back().PointsRequired;
}

int RaceSoloEntry::AvailableRewardsCount() const {
    int available = 0;
    const auto& checkpoints = Checkpoints();
    // Goes by the cached index instead of the score. The second bound matters when that index lies
    // beyond the ladder: a cached 4 with three checkpoints stops after index 2.
    for (int i = 0; i <= _cachedLastCheckpointReachedIndex && i < int(checkpoints.size()); ++i)
        if (!checkpoints[size_t(i)].Rewards.empty() &&
            std::ranges::find(CheckpointRewardsClaimedIndices, i) == CheckpointRewardsClaimedIndices.end())
            ++available;
    return available;
}

// Passes the progression and the cached index by reference, so both are updated in one step and
// stay in agreement. Adding to the progression elsewhere would leave the index behind.
void RaceSoloEntry::AddScoreEvent(RaceSoloScoreEvent scoreEvent) {
    RaceSoloUtils::AddScoreEvent(scoreEvent, _cachedScoreProgression, Checkpoints(), _cachedLastCheckpointReachedIndex);
}

// With checkpoints at 3, 7 and 12, index 0 gives (0, 3) and index 1 gives (3, 7). A negative index
// is answered with (-1, -1) as well.
std::pair<int, int> RaceSoloEntry::GetMinMaxPointsForCheckpoint(int checkpointIndex) const {
    const auto& checkpoints = Checkpoints();
    if (checkpointIndex < 0 || checkpointIndex >= int(checkpoints.size())) return {-1, -1};
    const int low = checkpointIndex == 0 ? 0 : checkpoints[size_t(checkpointIndex - 1)].PointsRequired;
    return {low, checkpoints[size_t(checkpointIndex)].PointsRequired};
}

// Takes EndState and EndSessionIndex as they are at the moment of the call, so both must be set
// before it. Of the claimed checkpoints only the number is kept, not which ones they were.
LastRaceSoloEntry RaceSoloEntry::GetEndState() const {
    return {
        .WeekInYearIndex = _data.WeekInYearIndex,
        .EventInWeekIndex = _data.EventInWeekIndex,
        .StartTimeUtc = SerializableDateTime(StartTimeUtc()),
        .EndTimeUtc = SerializableDateTime(EndTimeUtc()),
        .LevelBracketIndex = _data.LevelBracketIndex,
        .ConfigurationIndex = _data.ConfigurationIndex,
        .CheckpointsCount = CheckpointsCount(),
        .EntryIndex = _data.EntryIndex,
        .JoinTimeUtc = SerializableDateTime(JoinTimeUtc()),
        .JoinSessionIndex = _data.JoinSessionIndex,
        .JoinLevel = _data.JoinLevel,
        .Score = Score(),
        .CheckpointRewardsClaimedCount = int(CheckpointRewardsClaimedIndices.size()),
        .EndState = EndState,
        .EndSessionIndex = EndSessionIndex,
        .LastCheckpointReachedIndex = _cachedLastCheckpointReachedIndex,
    };
}

// The join data is indented by four more spaces than the entry's own fields.
std::string RaceSoloEntry::ContentsToString(std::string_view prefix) const {
    const std::string nested = std::string(prefix) + "    ";
    return fmt::format("{}_data:\n", prefix) + _data.ContentsToString(nested) +
           Line(prefix, "ScoreProgression", fmt::format("[{}]", fmt::join(_cachedScoreProgression, ", "))) +
           Line(prefix, "Score", Score()) + Line(prefix, "MaxScore", MaxScore()) +
           Line(prefix, "LastCheckpointReachedIndex", _cachedLastCheckpointReachedIndex) +
           Line(prefix, "CheckpointRewardsClaimedIndices",
                fmt::format("[{}]", fmt::join(CheckpointRewardsClaimedIndices, ", "))) +
           Line(prefix, "AvailableRewardsCount", AvailableRewardsCount()) +
           Line(prefix, "EndState", EnumName(EndState)) + Line(prefix, "EndSessionIndex", EndSessionIndex) +
           Line(prefix, "HasRewardEverBeenAvailable", HasRewardEverBeenAvailable) +
           Line(prefix, "LevelsPlayedSinceEventEndedCount", LevelsPlayedSinceEventEndedCount);
}

RaceSoloLocalState::RaceSoloLocalState(bool isParticipating, std::shared_ptr<RaceSoloEntry> currentEntryState,
                                       LastRaceSoloEntry lastEntryState, bool hasOnboardingPopupBeenShown,
                                       bool hasFirstTimeProgressionAnimationBeenShown, int eventsPlayedCount,
                                       int eventEntriesCount)
    : IsParticipating(isParticipating), CurrentEntryState(std::move(currentEntryState)),
      LastEntryState(std::move(lastEntryState)), HasOnboardingPopupBeenShown(hasOnboardingPopupBeenShown),
      HasFirstTimeProgressionAnimationBeenShown(hasFirstTimeProgressionAnimationBeenShown),
      EventsPlayedCount(eventsPlayedCount), EventEntriesCount(eventEntriesCount) {
    // A null entry is replaced by a blank one, so a state built here can be used without testing
    // the pointer.
    if (!CurrentEntryState) CurrentEntryState = std::make_shared<RaceSoloEntry>();
}

void RaceSoloLocalState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("CurrentEntryState", CurrentEntryState);
    fields("LastEntryState", LastEntryState);
    fields("HasOnboardingPopupBeenShown", HasOnboardingPopupBeenShown);
    fields("HasFirstTimeProgressionAnimationBeenShown", HasFirstTimeProgressionAnimationBeenShown);
    fields("EventsPlayedCount", EventsPlayedCount);
    fields("EventEntriesCount", EventEntriesCount);
}

bool RaceSoloLocalState::operator==(const RaceSoloLocalState& other) const {
    return IsParticipating == other.IsParticipating && CurrentEntryState == other.CurrentEntryState &&
           LastEntryState == other.LastEntryState && HasOnboardingPopupBeenShown == other.HasOnboardingPopupBeenShown &&
           HasFirstTimeProgressionAnimationBeenShown == other.HasFirstTimeProgressionAnimationBeenShown &&
           EventsPlayedCount == other.EventsPlayedCount && EventEntriesCount == other.EventEntriesCount;
}

// Call it on the new state, with the one it replaces as the argument. A flag set in either ends up
// set; entries and counts are not carried over.
void RaceSoloLocalState::KeepWhatWasSeen(const RaceSoloLocalState& before) {
    HasOnboardingPopupBeenShown = HasOnboardingPopupBeenShown || before.HasOnboardingPopupBeenShown;
    HasFirstTimeProgressionAnimationBeenShown =
        HasFirstTimeProgressionAnimationBeenShown || before.HasFirstTimeProgressionAnimationBeenShown;
}

std::string RaceSoloLocalState::ContentsToString(std::string_view prefix) const {
    const std::string nested = std::string(prefix) + "    ";
    return Line(prefix, "IsParticipating", IsParticipating) + fmt::format("{}CurrentEntryState:\n", prefix) +
           (CurrentEntryState ? CurrentEntryState->ContentsToString(nested) : nested + "null\n") +
           fmt::format("{}LastEntryState:\n", prefix) + LastEntryState.ContentsToString(nested) +
           Line(prefix, "HasOnboardingPopupBeenShown", HasOnboardingPopupBeenShown) +
           Line(prefix, "HasFirstTimeProgressionAnimationBeenShown", HasFirstTimeProgressionAnimationBeenShown) +
           Line(prefix, "EventsPlayedCount", EventsPlayedCount) + Line(prefix, "EventEntriesCount", EventEntriesCount);
}

void RaceSoloButtonState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("_endTimeUtc", _endTimeUtc);
    fields("Score", Score);
    fields("AvailableRewardsCount", AvailableRewardsCount);
    fields("EndState", EndState);
}

// Returns a copy: changes to it stay local until Save is called.
RaceSoloButtonState RaceSoloButtonState::Load() {
    RaceSoloButtonState state = PfdSaveGame::Get<RaceSoloEventState>().ButtonState;
    state.IsInitialized = true;
    return state;
}

// Replaces the stored value as a whole, then marks the event state dirty, since the assignment by
// itself tells the save nothing.
void RaceSoloButtonState::Save() const {
    PfdSaveGame::Get<RaceSoloEventState>().ButtonState = *this;
    PfdSaveGame::SetDirty<RaceSoloEventState>();
}

void RaceSoloScreenState::Describe(Fields& fields) {
    fields("_endTimeUtc", _endTimeUtc);
    fields("ScoreProgressionCount", ScoreProgressionCount);
    fields("BestScoreIndex", BestScoreIndex);
}

RaceSoloScreenState RaceSoloScreenState::Load() {
    RaceSoloScreenState state = PfdSaveGame::Get<RaceSoloEventState>().ScreenState;
    state.IsInitialized = true;
    return state;
}

void RaceSoloScreenState::Save(const RaceSoloScreenState& state) {
    PfdSaveGame::Get<RaceSoloEventState>().ScreenState = state;
    PfdSaveGame::SetDirty<RaceSoloEventState>();
}

// Puts a default value in place of the old one; Exists treats exactly that value as absent.
void RaceSoloScreenState::Delete() {
    Log::Info("[Race Solo] Deleting RaceSoloScreenState.");
    PfdSaveGame::Get<RaceSoloEventState>().ScreenState = {};
    PfdSaveGame::SetDirty<RaceSoloEventState>();
}

// An event state that was never stored and one holding a default screen state both count as "no
// screen state".
bool RaceSoloScreenState::Exists() {
    const auto state = PfdSaveGame::TryGet<RaceSoloEventState>();
    return state && !(state->ScreenState == RaceSoloScreenState{});
}

} // namespace pitfold
