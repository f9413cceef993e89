#include "game/meta/events/flashevent/FlashEventState.h"

#include <algorithm>
#include <stdexcept>

#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"

namespace pitfold {

void FlashEventEntryEndedAhead::Describe(Fields& fields) {
    fields("Kept", Kept);
    fields("LocalState", LocalState);
    fields("LatestDuelState", LatestDuelState);
    fields("LatestDuelEndTime", LatestDuelEndTime);
    fields("StageEndedTracked", StageEndedTracked);
}

void FlashEventBeforeJoin::Describe(Fields& fields) {
    fields("LocalState", LocalState);
    fields("StageEndedTracked", StageEndedTracked);
    fields("EntryEndedAhead", EntryEndedAhead);
}

DateTime FlashEventEntrySetAside::WindowStart() const {
    return Entry && Entry->Data ? Entry->Data->StartTimeUtc.Value() : DateTime();
}

void FlashEventEntrySetAside::Describe(Fields& fields) {
    fields("Entry", Entry);
    fields("BotSystemSeed", BotSystemSeed);
    fields("Record", Record);
    fields("LatestSelectedBotArchetypes", LatestSelectedBotArchetypes);
    fields("LatestDuelState", LatestDuelState);
    fields("LatestDuelEndTime", LatestDuelEndTime);
    fields("StageEndedTracked", StageEndedTracked);
    fields("LetGo", LetGo);
}

void FlashEventState::Describe(Fields& fields) {
    fields("LocalState", LocalState);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ScreenState", ScreenState, Mark::LocalOnly);
    fields("LatestSelectedBotArchetypes", LatestSelectedBotArchetypes);
    fields("LatestDuelState", LatestDuelState);
    fields("LatestDuelEndTime", LatestDuelEndTime);
    fields("LastEventEndedTime", LastEventEndedTime);
    fields("StageEndedTracked", StageEndedTracked);
    fields("EntryEndedAhead", EntryEndedAhead);
    fields("BeforeJoin", BeforeJoin);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
    fields("EntriesSetAside", EntriesSetAside, Mark::LocalOnly);
}

void FlashEventState::OnAfterDeserialize() {
    // A damaged file may hold empty entries, or more than play keeps.
    std::erase_if(EntriesSetAside, [](const FlashEventEntrySetAside& aside) {
        return aside.WindowStart() == DateTime();
    });
    std::ranges::stable_sort(EntriesSetAside, {}, &FlashEventEntrySetAside::WindowStart);
    if (EntriesSetAside.size() > EntriesSetAsideKept)
        EntriesSetAside.erase(EntriesSetAside.begin(), EntriesSetAside.end() - ptrdiff_t(EntriesSetAsideKept));
}

std::optional<Json> FlashEventState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void FlashEventState::ProcessServerSnapshot(const std::string& json) {
    if (!PfdSaveGame::Overwrite(*this, json)) throw std::runtime_error("The downloaded flash event state cannot be read.");
}

void FlashEventState::TakeServerSnapshotWhole(const std::string& json) {
    ProcessServerSnapshot(json);
    // The copy's entry of the same join is that entry as the player keeps it, and ends there.
    std::erase_if(EntriesSetAside,
                  [this](const FlashEventEntrySetAside& aside) { return aside.Entry && HoldsTheEntry(*aside.Entry); });
    for (FlashEventEntrySetAside& aside : EntriesSetAside)
        aside.LetGo = true;
}

bool FlashEventState::HoldsTheEntry(const FlashEventEntry& entry) const {
    if (!LocalState || !entry.Data) return false;
    const auto same = [&](DateTime start, DateTime joined) {
        return start == entry.Data->StartTimeUtc.Value() && joined == entry.Data->JoinTimeUtc.Value();
    };
    const FlashEventEntry* running = LocalState->CurrentEntryState.get();
    if (LocalState->IsParticipating && running && running->Data &&
        same(running->Data->StartTimeUtc.Value(), running->Data->JoinTimeUtc.Value()))
        return true;
    const FlashEventPreviousEntryData& left = LocalState->PreviousEntryState;
    return LocalState->EventEntriesCount > 0 && same(left.StartTimeUtc.Value(), left.JoinTimeUtc.Value());
}

} // namespace pitfold
