#include "game/meta/races/classicrace/ClassicRaceEventState.h"

#include "core/data/CountLimits.h"

namespace pitfold {

void ClassicRaceEventState::Describe(Fields& fields) {
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ProgressionScreenState", ProgressionScreenState, Mark::LocalOnly);
    fields("HasJoinReminderBeenScheduled", HasJoinReminderBeenScheduled);
    fields("HasClaimReminderBeenScheduled", HasClaimReminderBeenScheduled);
    fields("LastAttemptTime", LastAttemptTime);
}

// The race steps its stage, its difficulty and its counts of levels on by one: from a damaged or tampered copy, any of
// them could run past the end of its type.
void ClassicRaceEventState::OnAfterDeserialize() {
    _readOutOfBounds = false;
    if (!State) return;
    std::vector<int*> counts = {&State->EventsPlayedCount, &State->EventEntriesCount};
    if (ClassicRaceEntry* entry = State->CurrentEntryState.get()) {
        ClassicRaceEntryData& data = entry->Data;
        for (int* count :
             {&data.WeekInYearIndex, &data.EventInWeekIndex, &data.DifficultyIndex, &data.StageIndex,
              &data.LevelsToBeat, &data.EntryIndex, &data.EntryInEventIndex, &data.JoinSessionIndex, &data.JoinLevel,
              &entry->EndSessionIndex, &entry->LevelsPlayedSinceLastTimeRewardBecameAvailableCount,
              &entry->LevelsPlayedSinceEventEndedCount,
              &entry->LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount,
              &entry->LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount})
            counts.push_back(count);
    }
    for (int* count : counts) {
        _readOutOfBounds |= *count < 0 || *count > CountLimits::MaxCount;
        *count = std::clamp(*count, 0, CountLimits::MaxCount);
    }
}

} // namespace pitfold
