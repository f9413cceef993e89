#include "game/meta/battleroyale/BattleRoyaleState.h"

#include <algorithm>

#include "core/Log.h"
#include "core/text/Guid.h"
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold {

void BattleRoyaleState::Describe(Fields& fields) {
    fields("LastEnrollPopupOpenedTime", LastEnrollPopupOpenedTime);
    fields("LastEnrollmentTime", LastEnrollmentTime);
    fields("LastBattleRoyaleResultTime", LastBattleRoyaleResultTime);
    fields("LastClaimedRewardTime", LastClaimedRewardTime);
    fields("LastBotSystemSeed", LastBotSystemSeed);
    fields("LevelStartTime", LevelStartTime);
    fields("LastResult", LastResult);
    fields("LastConsecutiveWins", LastConsecutiveWins);
    fields("LastDisplayedResult", LastDisplayedResult);
    fields("LastDisplayedConsecutiveWins", LastDisplayedConsecutiveWins);
    fields("TotalEventsPlayed", TotalEventsPlayed);
    fields("LastBadgeProgression", LastBadgeProgression);
    fields("LastAttemptTime", LastAttemptTime);
    fields("AttemptsToday", AttemptsToday);
    fields("ShownFinishedState", ShownFinishedState);
    fields("EventEndTime", EventEndTime, Mark::LocalOnly);
    fields("EndRecordSent", EndRecordSent, Mark::LocalOnly);
    fields("EndRecordId", EndRecordId, Mark::LocalOnly);
    fields("EndRecord", EndRecord, Mark::LocalOnly);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
    fields("EndedAhead", EndedAhead, Mark::LocalOnly);
    fields("BeforeJoin", BeforeJoin, Mark::LocalOnly);
    fields("RunSetAside", RunSetAside, Mark::LocalOnly);
    fields("RunsLetGo", RunsLetGo, Mark::LocalOnly);
    fields("RunsEnded", RunsEnded);
    fields("RunsEndedFrom", RunsEndedFrom);
    fields("PotsPaid", PotsPaid);
    fields("PotsPaidHere", PotsPaidHere, Mark::LocalOnly);
    fields("LatestWindowPlayed", LatestWindowPlayed);
    fields("LatestWindowPlayedHere", LatestWindowPlayedHere, Mark::LocalOnly);
    fields("PotSettledUnpaidFor", PotSettledUnpaidFor);
}

void BattleRoyaleState::OnAfterDeserialize() {
    PaidWindows::Keep(PotsPaidHere);
    for (const DateTime windowStart : PotsPaidHere)
        PaidWindows::Add(PotsPaid, windowStart);
    PaidWindows::Keep(PotsPaid);
    LatestWindowPlayed = std::max(LatestWindowPlayed, LatestWindowPlayedHere);
    // A damaged file may hold empty entries, or more than play keeps.
    std::erase(RunsLetGo, nullptr);
    if (RunsLetGo.size() > RunsLetGoKept) RunsLetGo.erase(RunsLetGo.begin(), RunsLetGo.end() - RunsLetGoKept);
    KeepTheLatestEnds();
}

DateTime BattleRoyaleState::NotingTheEndsFrom() const {
    if (RunsEndedFrom) return *RunsEndedFrom;
    // A player who never joined has no end that went unnoted. Otherwise an earlier build may have sent ends it never
    // noted, of any run this device knows: the list covers only the runs after them, and after the clock of now.
    if (LastEnrollmentTime == DateTime() && !RunSetAside && !BeforeJoin && RunsLetGo.empty() && TotalEventsPlayed == 0)
        return DateTime::MinValue();
    const std::shared_ptr<ITime>& clock = BattleRoyaleServices::Clock();
    DateTime from = clock ? clock->UtcNow() : DateTime::MinValue();
    const auto past = [&](DateTime joined) { from = std::max(from, joined.AddTicks(1)); };
    past(LastEnrollmentTime);
    if (RunSetAside) past(RunSetAside->LastEnrollmentTime);
    if (BeforeJoin) past(BeforeJoin->LastEnrollmentTime);
    for (const auto& run : RunsLetGo)
        past(run->LastEnrollmentTime);
    for (const DateTime joined : RunsEnded)
        past(joined);
    return from;
}

void BattleRoyaleState::NoteTheEnd(DateTime joined) {
    BeginNotingTheEnds();
    if (joined == DateTime() || Ended(joined)) return;
    RunsEnded.push_back(joined);
    KeepTheLatestEnds();
}

void BattleRoyaleState::KeepTheLatestEnds() {
    std::ranges::sort(RunsEnded);
    RunsEnded.erase(std::ranges::unique(RunsEnded).begin(), RunsEnded.end());
    if (RunsEnded.size() <= RunsEndedKept) return;
    // By join, not by the order noted: a run whose end went long after it stays named as long as later runs do.
    RunsEnded.erase(RunsEnded.begin(), RunsEnded.end() - RunsEndedKept);
    if (RunsEndedFrom) RunsEndedFrom = std::max(*RunsEndedFrom, RunsEnded.front());
}

void BattleRoyaleState::TakeTheEndsNoted(const std::vector<DateTime>& endedThere, std::optional<DateTime> fromThere,
                                         DateTime fromHere) {
    RunsEnded.insert(RunsEnded.end(), endedThere.begin(), endedThere.end());
    if (fromThere) {
        RunsEndedFrom = std::max(fromHere, *fromThere);
    } else {
        const std::shared_ptr<ITime>& clock = BattleRoyaleServices::Clock();
        RunsEndedFrom = std::max({fromHere, clock ? clock->UtcNow() : DateTime::MinValue(),
                                  LastEnrollmentTime == DateTime() ? fromHere : LastEnrollmentTime.AddTicks(1)});
    }
    KeepTheLatestEnds();
}

bool BattleRoyaleState::Ended(DateTime joined) const {
    return joined != DateTime() && std::ranges::find(RunsEnded, joined) != RunsEnded.end();
}

std::optional<Json> BattleRoyaleState::CreateServerSnapshot() {
    BeginNotingTheEnds();
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

std::shared_ptr<BattleRoyaleState> BattleRoyaleState::RunInPlayToSetAside(const BattleRoyaleState& device) {
    // A run joined here that has not ended, or that owes its pot, is progress of this device's that a record of
    // another run would drop with its streak and its end. With no run set aside, and none held over its join, it is
    // set aside as it stands: it comes back once the clock comes to its window and the record's run leaves it room,
    // or, where the record's run is of its window or a later one, it goes with its one end record.
    const bool owesItsPot =
        device.LastResult == Result::Won && device.LastClaimedRewardTime < device.LastEnrollmentTime;
    if (device.LastEnrollmentTime == DateTime() || device.BeforeJoin || (device.EndRecordSent && !owesItsPot))
        return nullptr;
    auto aside = std::make_shared<BattleRoyaleState>(DeepCopy(device));
    // The records kept for the collector stay with the state that sends them, and the end kept for the run goes on
    // its way with them.
    aside->EndRecords.clear();
    aside->EndRecordId.clear();
    aside->EndRecord.clear();
    aside->EndedAhead.reset();
    // What this device keeps of other runs stays with the state.
    aside->RunSetAside = nullptr;
    aside->RunsLetGo.clear();
    return aside;
}

void BattleRoyaleState::SetAsideOrLetGo(std::shared_ptr<BattleRoyaleState> run) {
    if (!RunSetAside) {
        RunSetAside = std::move(run);
        return;
    }
    // The place is taken: dropped, the run would end nowhere, its streak and its end lost without a record.
    BattleRoyaleLogger::Log("The place for a run set aside is taken: the run in play here ends at the next set-up.");
    RunsLetGo.push_back(std::move(run));
    if (RunsLetGo.size() > RunsLetGoKept) RunsLetGo.erase(RunsLetGo.begin());
}

void BattleRoyaleState::ProcessServerSnapshot(const std::string& json) {
    BeginNotingTheEnds();
    const DateTime joinedHere = LastEnrollmentTime;
    const std::vector<DateTime> endedHere = RunsEnded;
    const DateTime fromHere = *RunsEndedFrom;
    std::shared_ptr<BattleRoyaleState> inPlayHere = RunInPlayToSetAside(*this);
    // A record of an earlier build names no runs ended: it says nothing of the runs its device held. One that does not
    // say from when its list is complete tells only of the runs it names.
    bool namesItsEnds = false;
    bool saysFromWhen = false;
    try {
        const Json record = Json::Parse(json);
        namesItsEnds = record.FindIgnoringCase("RunsEnded") != nullptr;
        const Json* from = record.FindIgnoringCase("RunsEndedFrom");
        saysFromWhen = from && !from->IsNull();
    } catch (const std::exception&) {
    }
    if (!PfdSaveGame::Overwrite(*this, json))
        throw std::runtime_error("The downloaded Battle Royale state cannot be read.");
    const std::vector<DateTime> endedThere = namesItsEnds ? RunsEnded : std::vector<DateTime>();
    const std::optional<DateTime> fromThere =
        namesItsEnds && saysFromWhen ? RunsEndedFrom : std::optional<DateTime>();
    RunsEnded = endedHere;
    TakeTheEndsNoted(endedThere, fromThere, fromHere);
    const auto endedThereToo = [&](DateTime joined) { return std::ranges::find(endedThere, joined) != endedThere.end(); };
    // A run joined before the range that the record's list covers is not known there either way, and goes as it did.
    const auto neverEndedThere = [&](DateTime joined) {
        return fromThere && joined >= *fromThere && !endedThereToo(joined);
    };
    if (LastEnrollmentTime != joinedHere) {
        TakeTheEndMarksOfAnotherRun();
        // A record of a later run than the one here is the other device's turn after that run's window: it ended
        // that run there, or never held it, and the run set aside would only end a second time.
        if (inPlayHere && inPlayHere->LastEnrollmentTime > LastEnrollmentTime) {
            BattleRoyaleLogger::Log("A downloaded record of another run takes the place of the run in play here: that "
                                    "run is set aside as it stands.");
            SetAsideOrLetGo(std::move(inPlayHere));
        } else if (inPlayHere && !inPlayHere->EndRecordSent && neverEndedThere(inPlayHere->LastEnrollmentTime)) {
            // The record says its device never ended the run here: it never held it, and the run ends here once.
            BattleRoyaleLogger::Log("A downloaded record of a later run comes from a device that never held the run "
                                    "here: that run ends here.");
            RunsLetGo.push_back(std::move(inPlayHere));
            if (RunsLetGo.size() > RunsLetGoKept) RunsLetGo.erase(RunsLetGo.begin());
        }
    }
    // The record's run that its device ended has had its one end.
    if (endedThereToo(LastEnrollmentTime)) EndRecordSent = true;
    TakeTheRunSetAsideIfItIsTheRecords();
}

void BattleRoyaleState::TakeServerSnapshotOverWhatWasSent(const std::string& json) {
    // A record that cannot be read puts the device's own state back whole, these among it.
    PotsPaidHere.clear();
    LatestWindowPlayedHere = DateTime();
    ProcessServerSnapshot(json);
}

void BattleRoyaleState::TakeServerSnapshotWhole(const std::string& json) {
    TakeServerSnapshotOverWhatWasSent(json);
    // The run set aside went with the rest of this device's progress: brought back, it would take the place of the
    // progress that the player chose.
    RunSetAside = nullptr;
}

void BattleRoyaleState::TakeTheEndMarksOfAnotherRun() {
    // The marks that stay on the device are those of the run that it held. What the collector has not confirmed of
    // that run's end goes on its way under its own id, held here or not: that run is no longer in play here.
    if (!EndRecordId.empty()) EndRecords.push_back({.Id = EndRecordId, .Record = EndRecord});
    EndRecordId.clear();
    EndRecord.clear();
    EndedAhead.reset();
    // The record's run ended where it was lost or won, and its end went from there; one still going ends here.
    EndRecordSent = LastResult == Result::Failed || LastResult == Result::Won;
    if (!BeforeJoin) return;
    const std::shared_ptr<BattleRoyaleState> before = std::exchange(BeforeJoin, nullptr);
    if (before->LastEnrollmentTime == LastEnrollmentTime && LastEnrollmentTime != DateTime()) {
        // The record's run is the one a join here held over: its end held here is its own.
        EndRecordSent = EndRecordSent || before->EndRecordSent;
        if (!EndRecordSent || !before->EndedAhead) return;
        EndedAhead = before->EndedAhead;
        EndRecordId = before->EndRecordId;
        EndRecord = before->EndRecord;
    } else if (before->EndedAhead && !before->EndRecord.empty()) {
        // The run held over the join is in play nowhere now: its held end stands, and goes.
        EndRecords.push_back(
            {.Id = before->EndRecordId.empty() ? Guid::NewGuid().ToString() : before->EndRecordId,
             .Record = before->EndRecord});
    }
}

void BattleRoyaleState::TakeTheRunSetAsideIfItIsTheRecords() {
    // A run let go here that the record holds is in play again, and ends there.
    std::erase_if(RunsLetGo, [this](const auto& run) {
        if (run->LastEnrollmentTime != LastEnrollmentTime || LastEnrollmentTime == DateTime()) return false;
        EndRecordSent = EndRecordSent || run->EndRecordSent;
        return true;
    });
    if (!RunSetAside || RunSetAside->LastEnrollmentTime != LastEnrollmentTime) return;
    // The record holds the run set aside here, as the player keeps it: it is in play again, and ends once.
    EndRecordSent = EndRecordSent || RunSetAside->EndRecordSent;
    RunSetAside = nullptr;
}

void BattleRoyaleState::MarkWindowPlayed(DateTime windowStart) {
    LatestWindowPlayed = std::max(LatestWindowPlayed, windowStart);
    LatestWindowPlayedHere = std::max(LatestWindowPlayedHere, windowStart);
}

void BattleRoyaleState::MarkPotPaid(DateTime windowStart) {
    PaidWindows::Add(PotsPaid, windowStart);
    PaidWindows::Add(PotsPaidHere, windowStart);
}

void BattleRoyaleState::SetFromBackend(const OrderedMap<std::string, std::string>& playerData) {
    const auto entry = playerData.find(USER_DATA_BATTLE_ROYALE_STATE);
    if (entry == playerData.end()) return;
    try {
        BattleRoyaleLogger::Log("Setting Battle Royale state from backend: " + entry->second);
        auto state = std::make_shared<BattleRoyaleState>();
        const Json record = Json::Parse(entry->second);
        ReadJson(record, *state);
        if (const auto device = BattleRoyaleServices::Save()->Get<BattleRoyaleState>())
            state->KeepWhatTheDeviceHolds(*device, record.FindIgnoringCase("RunsEnded") != nullptr);
        BattleRoyaleServices::Save()->Replace<BattleRoyaleState>(std::move(state));
    } catch (const std::exception& error) {
        BattleRoyaleLogger::LogError("Battle Royale state from backend could not be read", error);
    }
}

void BattleRoyaleState::KeepWhatTheDeviceHolds(const BattleRoyaleState& device, bool namesItsEnds) {
    // What ended anywhere ends nowhere again, as the record's device or this one noted it.
    const std::vector<DateTime> endedThere = namesItsEnds ? RunsEnded : std::vector<DateTime>();
    const std::optional<DateTime> fromThere = namesItsEnds ? RunsEndedFrom : std::optional<DateTime>();
    RunsEnded = device.RunsEnded;
    TakeTheEndsNoted(endedThere, fromThere, device.NotingTheEndsFrom());
    const auto endedThereToo = [&](DateTime joined) { return std::ranges::find(endedThere, joined) != endedThere.end(); };
    const auto neverEndedThere = [&](DateTime joined) {
        return fromThere && joined >= *fromThere && !endedThereToo(joined);
    };
    const auto keep = [this](const KeptEndRecord& record) {
        if (std::ranges::none_of(EndRecords, [&](const KeptEndRecord& kept) { return kept.Id == record.Id; }))
            EndRecords.push_back(record);
    };
    for (const KeptEndRecord& record : device.EndRecords)
        keep(record);
    // A pot paid is never forgotten by a download, which may come from a device or a build that knew nothing of it;
    // the record carries the other device's own marks, and this device keeps its own.
    PotsPaidHere = device.PotsPaidHere;
    for (const DateTime windowStart : device.PotsPaid)
        PaidWindows::Add(PotsPaid, windowStart);
    // The record may come from a build that knew none of them, or hold more than the services take.
    PaidWindows::Keep(PotsPaid);
    LatestWindowPlayedHere = device.LatestWindowPlayedHere;
    LatestWindowPlayed = std::max({LatestWindowPlayed, device.LatestWindowPlayed, LatestWindowPlayedHere});
    const bool sameRun = LastEnrollmentTime == device.LastEnrollmentTime;
    // The record says that the run was lost or won: that is the run's end, played inside its window, and the later
    // truth over an end that a start here found past the window on a clock that may have run ahead.
    const bool endedOtherwise = LastResult == Result::Failed || LastResult == Result::Won;
    if (sameRun && device.EndedAhead && !EndedAhead && !endedOtherwise) {
        // The run's end, held back on this device only: it may still come undone here, or go once it stands.
        EndedAhead = device.EndedAhead;
        EndRecordSent = true;
        EndRecordId = device.EndRecordId;
        EndRecord = device.EndRecord;
    } else if (sameRun && device.EndedAhead) {
        // Held, that end never went, and the run has its own.
        BattleRoyaleLogger::Log("The run's end held here gives way to the end that the downloaded record tells");
    } else if (!device.EndRecordId.empty() && device.EndRecordId != EndRecordId) {
        // An end that the collector has not confirmed goes on its way from here, under its own id.
        keep({.Id = device.EndRecordId, .Record = device.EndRecord});
    }
    if (sameRun && device.EndRecordSent && !device.EndedAhead && !EndRecordSent) {
        // The run ended here after the record was taken, and its end went: it ends no second time. Where the record
        // holds no later result, the run stands as it ended here.
        EndRecordSent = true;
        if (device.LastBattleRoyaleResultTime >= LastBattleRoyaleResultTime) {
            LastResult = device.LastResult;
            LastConsecutiveWins = device.LastConsecutiveWins;
            LastBattleRoyaleResultTime = device.LastBattleRoyaleResultTime;
            LastClaimedRewardTime = std::max(LastClaimedRewardTime, device.LastClaimedRewardTime);
        }
    }
    if (sameRun && device.BeforeJoin && !BeforeJoin) BeforeJoin = device.BeforeJoin;
    // A run set aside here is this device's alone, whatever the record holds, but where the record holds that run; so
    // is the run in play here where the record holds another.
    RunSetAside = device.RunSetAside;
    RunsLetGo = device.RunsLetGo;
    if (!sameRun && device.LastEnrollmentTime > LastEnrollmentTime) {
        if (std::shared_ptr<BattleRoyaleState> aside = RunInPlayToSetAside(device)) {
            BattleRoyaleLogger::Log("A record of another run from the older road takes the place of the run in play "
                                    "here: that run is set aside as it stands.");
            SetAsideOrLetGo(std::move(aside));
        }
    } else if (!sameRun && neverEndedThere(device.LastEnrollmentTime)) {
        // A record of a later run whose device never ended the run here never held it: that run ends here once.
        if (std::shared_ptr<BattleRoyaleState> run = RunInPlayToSetAside(device); run && !run->EndRecordSent) {
            BattleRoyaleLogger::Log("A record of a later run from the older road comes from a device that never held "
                                    "the run here: that run ends here.");
            RunsLetGo.push_back(std::move(run));
            if (RunsLetGo.size() > RunsLetGoKept) RunsLetGo.erase(RunsLetGo.begin());
        }
    }
    if (endedThereToo(LastEnrollmentTime)) EndRecordSent = true;
    TakeTheRunSetAsideIfItIsTheRecords();
    // A claim of this run settled here with nothing paid stays so: the record may have been taken before it.
    if (sameRun && device.PotSettledUnpaidFor == LastEnrollmentTime) PotSettledUnpaidFor = device.PotSettledUnpaidFor;
}

void BattleRoyaleState::SaveAndSyncWithBackend() {
    PfdSaveGame::Get<PlayerState>().AddToRecordData(GameRecordType::UpdateBattleRoyaleState,
                                                    BattleRoyaleServices::ServerTime());
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    PfdSaveGame::SetDirty<PlayerState>();
    if (IPlayfabManager* manager = BattleRoyaleServices::Backend(); manager && manager->Inventory())
        manager->Inventory()->SendCurrentInventoryChanges();
    BattleRoyaleLogger::Log("Battle Royale state saved and synced with backend.");
}

} // namespace pitfold
