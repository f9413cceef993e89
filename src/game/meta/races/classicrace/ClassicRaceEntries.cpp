/*
 * Answers questions about one entry in the race, such as its score and place, and moves the
 * remembered state of the button and the progression screen in and out of the save. Places count
 * from 0 along SortedParticipants, while the score comes from the front of Participants, so the
 * two lists are not interchangeable. Load hands out a copy; changes to it reach the save only
 * through Save, which also marks the state dirty.
 */
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {
namespace {

/// From 0; -1 when nobody matches.
int IndexOf(const std::vector<MetaEventParticipant>& participants, const std::string& playerId) {
    const auto found = std::ranges::find(participants, playerId, &MetaEventParticipant::Id);
    return found == participants.end() ? -1 : int(found - participants.begin());
}

} // namespace

// The local player has to stand first in Participants, since nobody is looked up by id here; an
// empty list scores 0.
int ClassicRaceEntry::PlayerScore() const {
    return Participants.empty() ? 0 : Participants.front().Score;
}

// A player missing from the list counts as last: among 5 participants that is index 4. With no
// participants it is -1, which the choice of the next stage reads as no earlier race.
int ClassicRaceEntry::PlayerPosition() const {
    for (size_t index = 0; index < SortedParticipants.size(); ++index)
        if (ClassicRaceManager::IsLocalPlayer(SortedParticipants[index])) return int(index);
    return int(SortedParticipants.size()) - 1;
}

// Falls back to the last index like PlayerPosition, unlike the progression screen's own lookup,
// which answers -1.
int ClassicRaceEntry::GetPosition(const std::string& playerId) const {
    const int index = IndexOf(SortedParticipants, playerId);
    return index >= 0 ? index : int(SortedParticipants.size()) - 1;
}

// A snapshot by value, so Leave can take it before it replaces the entry.
ClassicRacePreviousEntryData ClassicRaceEntry::GetEndState() const {
    return {.WeekInYearIndex = Data.WeekInYearIndex,
            .EventInWeekIndex = Data.EventInWeekIndex,
            .StartTimeUtc = Data.StartTimeUtc,
            .EndTimeUtc = Data.EndTimeUtc,
            .DifficultyIndex = Data.DifficultyIndex,
            .StageIndex = Data.StageIndex,
            .LevelsToBeat = Data.LevelsToBeat,
            .EntryIndex = Data.EntryIndex,
            .EntryInEventIndex = Data.EntryInEventIndex,
            .JoinTimeUtc = Data.JoinTimeUtc,
            .JoinSessionIndex = Data.JoinSessionIndex,
            .JoinLevel = Data.JoinLevel,
            .EndSessionIndex = EndSessionIndex,
            .EndState = EndState,
            .PlayerScore = PlayerScore(),
            .PlayerPosition = PlayerPosition(),
            .IsRewardClaimed = IsRewardClaimed};
}

bool ClassicRaceLocalState::IsDefault() const {
    const ClassicRaceLocalState fresh;
    return !CurrentEntryState && !IsParticipatingInRace && !HasOnboardingPopupBeenShown &&
           EventsPlayedCount == fresh.EventsPlayedCount && EventEntriesCount == fresh.EventEntriesCount &&
           DebugOffsetMinutes == fresh.DebugOffsetMinutes && PreviousEntryState == fresh.PreviousEntryState &&
           CompletedAllStagesEvents.empty();
}

ClassicRaceButtonState ClassicRaceButtonState::Load() {
    ClassicRaceButtonState loaded = PfdSaveGame::Get<ClassicRaceEventState>().ButtonState;
    loaded.IsInitialized = true;
    return loaded;
}

void ClassicRaceButtonState::Save() const {
    PfdSaveGame::Get<ClassicRaceEventState>().ButtonState = *this;
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
}

ClassicRaceProgressionScreenState ClassicRaceProgressionScreenState::Load() {
    ClassicRaceProgressionScreenState loaded = PfdSaveGame::Get<ClassicRaceEventState>().ProgressionScreenState;
    loaded.IsInitialized = true;
    return loaded;
}

void ClassicRaceProgressionScreenState::Save() const {
    PfdSaveGame::Get<ClassicRaceEventState>().ProgressionScreenState = *this;
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
}

int ClassicRaceProgressionScreenState::GetPosition(const std::string& playerId) const {
    return IndexOf(SortedParticipants, playerId);
}

} // namespace pitfold
