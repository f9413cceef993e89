#include "game/meta/strikerush/StrikeRushState.h"

#include <algorithm>

#include "core/Log.h"
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

// The services refuse a longer list of the windows whose checkpoints were paid.
static_assert(PaidWindows::Kept == ValueBounds::MaxItemsOf("StrikeRush", "CheckpointsPaid"));
static_assert(PaidCheckpoints::IdsKept == ValueBounds::MaxItemsOf("StrikeRush", "Ids"));
static_assert(PaidCheckpoints::IdsKept == PaidWindows::IdsKept);

void StrikeRushCheckpointsPaid::Describe(Fields& fields) {
    fields("WindowStart", WindowStart);
    fields("Ids", Ids, Mark::Replace);
}

namespace PaidCheckpoints {

bool Has(const std::vector<StrikeRushCheckpointsPaid>& paid, DateTime windowStart, int id) {
    const auto window = std::ranges::find(paid, windowStart, &StrikeRushCheckpointsPaid::WindowStart);
    return window != paid.end() && std::ranges::find(window->Ids, id) != window->Ids.end();
}

void Add(std::vector<StrikeRushCheckpointsPaid>& paid, DateTime windowStart, int id) {
    if (Has(paid, windowStart, id)) return;
    paid.push_back({.WindowStart = windowStart, .Ids = {id}});
    Keep(paid);
}

void Keep(std::vector<StrikeRushCheckpointsPaid>& paid) {
    PaidWindows::KeepIds(paid, &StrikeRushCheckpointsPaid::WindowStart);
}

} // namespace PaidCheckpoints

void StrikeRushBackendSnapshot::Describe(Fields& fields) {
    fields("StartDate", StartDate);
    fields("EndDate", EndDate);
    fields("EnrollmentDate", EnrollmentDate);
    fields("IsEnrolled", IsEnrolled);
    fields("Points", Points);
    fields("MultiplierIndex", MultiplierIndex);
    fields("PlayerLevelWhenEnroll", PlayerLevelWhenEnroll);
    fields("CurrentDifficultyBotTier", CurrentDifficultyBotTier);
    fields("LeaderboardRewardsClaimed", LeaderboardRewardsClaimed);
    fields("SoloMilestoneStates", SoloMilestoneStates, Mark::Replace);
    fields("CurrentProgress", CurrentProgress);
    fields("HasFirstEnrolled", HasFirstEnrolled);
    fields.WithDefault("LatestMultiplierSeenOnOnboarding", LatestMultiplierSeenOnOnboarding, Json(-1));
    fields("HasSeenResetMultiplier", HasSeenResetMultiplier);
    fields("HasSeenBadgeAfterFinishedEvent", HasSeenBadgeAfterFinishedEvent);
    fields("HasSeenInfoScreenAsFtue", HasSeenInfoScreenAsFtue);
    fields("EventsPlayedCount", EventsPlayedCount);
    fields("HasSeenPopupOnboarding", HasSeenPopupOnboarding);
    fields("HasSeenOnboardingWhenCantEnroll", HasSeenOnboardingWhenCantEnroll);
    fields("HasSeenScreenAfterEventFinished", HasSeenScreenAfterEventFinished);
    fields("HasSeenScreenAfterFirstWin", HasSeenScreenAfterFirstWin);
    fields("HasSeenFirstPositionTooltip", HasSeenFirstPositionTooltip);
    fields("StartersPaid", StartersPaid);
    fields("CheckpointsPaid", CheckpointsPaid);
    fields("PlacesPaid", PlacesPaid);
    fields("HasReportedEnd", HasReportedEnd);
    fields("EndsSent", EndsSent);
    fields("EndsSentFrom", EndsSentFrom);
}

void StrikeRushBeforeJoin::Describe(Fields& fields) {
    fields("EndedAhead", EndedAhead);
    fields("RushEndedAhead", RushEndedAhead);
}

void StrikeRushState::Describe(Fields& fields) {
    fields("CurrentStrikeRush", CurrentStrikeRush);
    fields("CurrentStrikeRushViewModelSaved", CurrentStrikeRushViewModelSaved);
    fields("BadgeViewModelSavedModel", BadgeViewModelSavedModel);
    fields("StateFlags", StateFlags);
    fields("EventsPlayedCount", EventsPlayedCount);
    fields("EventEndTime", EventEndTime, Mark::LocalOnly);
    fields("EndedAhead", EndedAhead, Mark::LocalOnly);
    fields("RushEndedAhead", RushEndedAhead, Mark::LocalOnly);
    fields("BeforeJoin", BeforeJoin, Mark::LocalOnly);
    fields("RushesSetAside", RushesSetAside, Mark::LocalOnly);
    fields("RushesLetGo", RushesLetGo, Mark::LocalOnly);
    fields("JoinsLetGo", JoinsLetGo, Mark::LocalOnly);
    fields("EndsSent", EndsSent);
    fields("EndsSentFrom", EndsSentFrom);
    fields("StartersPaid", StartersPaid);
    fields("CheckpointsPaid", CheckpointsPaid);
    fields("PlacesPaid", PlacesPaid);
    fields("StarterPaidFor", StarterPaidFor, Mark::LocalOnly | Mark::ReadOnly);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
}

void StrikeRushState::OnAfterDeserialize() {
    PaidWindows::Keep(StartersPaid);
    PaidCheckpoints::Keep(CheckpointsPaid);
    PaidWindows::Keep(PlacesPaid);
    // A damaged file may hold empty entries, or more than play keeps.
    std::erase_if(RushesSetAside, [](const auto& rush) { return !rush || rush->StartDate == DateTime::MinValue(); });
    std::erase(RushesLetGo, nullptr);
    if (JoinsLetGo.size() > JoinsLetGoKept) JoinsLetGo.erase(JoinsLetGo.begin(), JoinsLetGo.end() - JoinsLetGoKept);
    KeepTheLatestEnds();
    std::ranges::sort(RushesSetAside, {}, &StrikeRushModel::StartDate);
    if (RushesSetAside.size() > RushesSetAsideKept)
        RushesSetAside.erase(RushesSetAside.begin(), RushesSetAside.end() - RushesSetAsideKept);
}

std::vector<int> StrikeRushState::BuildSoloMilestoneStates(const StrikeRushSoloMilestones& milestones) {
    std::vector<int> states;
    for (const auto& milestone : milestones)
        states.push_back(int(milestone->CurrentState));
    return states;
}

std::optional<StrikeRushBackendSnapshot> StrikeRushState::BuildBackendSnapshot() const {
    // Without a rush, as a download of none or the testers' reset leaves the state, the windows paid still go up: kept
    // on this device alone, they would be lost to a new install, and to another device that comes to those windows.
    if (!CurrentStrikeRush && StartersPaid.empty() && CheckpointsPaid.empty() && PlacesPaid.empty())
        return std::nullopt;
    const StrikeRushModel none;
    const StrikeRushModel& model = CurrentStrikeRush ? *CurrentStrikeRush : none;
    const auto current = model.GetCurrentSoloMilestone();
    return StrikeRushBackendSnapshot{
        .StartDate = model.StartDate,
        .EndDate = model.EndDate,
        .EnrollmentDate = model.EnrollmentDate,
        .IsEnrolled = model.IsEnrolled,
        .Points = model.Points,
        .MultiplierIndex = model.MultiplierIndex,
        .PlayerLevelWhenEnroll = model.PlayerLevelWhenEnroll,
        .CurrentDifficultyBotTier = model.CurrentDifficultyBotTier,
        .LeaderboardRewardsClaimed = model.LeaderboardRewardsClaimed,
        .SoloMilestoneStates = BuildSoloMilestoneStates(model.SoloMilestones),
        .CurrentProgress = current ? current->CurrentProgress : 0,
        .HasFirstEnrolled = int(StateFlags.HasFirstEnrolled),
        .LatestMultiplierSeenOnOnboarding = StateFlags.LatestMultiplierSeenOnOnboarding,
        .HasSeenResetMultiplier = int(StateFlags.HasSeenResetMultiplier),
        .HasSeenBadgeAfterFinishedEvent = int(StateFlags.HasSeenBadgeAfterFinishedEvent),
        .HasSeenInfoScreenAsFtue = int(StateFlags.HasSeenInfoScreenAsFtue),
        .EventsPlayedCount = EventsPlayedCount,
        .HasSeenPopupOnboarding = int(model.HasSeenPopupOnboarding),
        .HasSeenOnboardingWhenCantEnroll = int(model.HasSeenOnboardingWhenCantEnroll),
        .HasSeenScreenAfterEventFinished = int(model.HasSeenScreenAfterEventFinished),
        .HasSeenScreenAfterFirstWin = int(model.HasSeenScreenAfterFirstWin),
        .HasSeenFirstPositionTooltip = int(model.HasSeenFirstPositionTooltip),
        .StartersPaid = StartersPaid,
        .CheckpointsPaid = CheckpointsPaid,
        .PlacesPaid = PlacesPaid,
        .HasReportedEnd = model.HasReportedEnd,
        .EndsSent = EndsSent,
        .EndsSentFrom = EndsSentFrom,
    };
}

std::optional<Json> StrikeRushState::CreateServerSnapshot() {
    BeginNotingTheEnds();
    const std::optional<StrikeRushBackendSnapshot> snapshot = BuildBackendSnapshot();
    if (!snapshot) return std::nullopt;
    return ToJson(*snapshot);
}

void StrikeRushState::ApplySnapshot(const StrikeRushBackendSnapshot& snapshot, const StrikeRushConfigObject& config,
                                    bool whole) {
    // From this device's own joins, before the copy's take their place.
    BeginNotingTheEnds();
    // A launch past the window that found this device's rush over keeps its end held back, the rush kept to come back.
    // The copy that the player keeps lets that rush go, so the held marks are not that copy's to take: its rush ends
    // on its own.
    const bool endHeldHere = EndedAhead && !EndedAhead->HeldRecords.empty() && CurrentStrikeRush &&
                             EndedAhead->JoinedAt == CurrentStrikeRush->StartDate;
    const std::shared_ptr<StrikeRushModel> device =
        std::exchange(CurrentStrikeRush, StrikeRushModelProvider::CreateModelFromBackendModel(config, snapshot));
    // The copy's rush whose end went from its device was heard and counted there, and ends nowhere again.
    if (CurrentStrikeRush && CurrentStrikeRush->IsEnrolled &&
        (snapshot.HasReportedEnd || (snapshot.EndsSent && Ended(*snapshot.EndsSent, *CurrentStrikeRush)))) {
        CurrentStrikeRush->HasReportedEnd = true;
        CurrentStrikeRush->HasViewedFinishedEvent = true;
        CurrentStrikeRush->EndHeardAt = CurrentStrikeRush->EndDate;
    }
    const int countedHere = EventsPlayedCount;
    StateFlags = {.HasFirstEnrolled = snapshot.HasFirstEnrolled == 1,
                  .LatestMultiplierSeenOnOnboarding = snapshot.LatestMultiplierSeenOnOnboarding,
                  .HasSeenResetMultiplier = snapshot.HasSeenResetMultiplier == 1,
                  .HasSeenBadgeAfterFinishedEvent = snapshot.HasSeenBadgeAfterFinishedEvent == 1,
                  .HasSeenInfoScreenAsFtue = snapshot.HasSeenInfoScreenAsFtue == 1};
    // The end of a rush that a start here found over and keeps, to come back or to stand, is counted in this device's
    // figure alone until it goes up: the copy's may lack it, and taking the rush back would then count below what was
    // played, and letting its end stand count it nowhere.
    const bool keepsACountedEnd = EndedAhead || (BeforeJoin && BeforeJoin->EndedAhead);
    EventsPlayedCount = keepsACountedEnd && !whole ? std::max(snapshot.EventsPlayedCount, countedHere)
                                                   : snapshot.EventsPlayedCount;
    if (device && CurrentStrikeRush && device->StartDate == CurrentStrikeRush->StartDate && !(whole && endHeldHere)) {
        // The copy of the same rush may have gone up before this device heard its end, counted and reported it: the
        // end stays heard, counted and reported, once.
        StrikeRushModel& rush = *CurrentStrikeRush;
        if (device->HasViewedFinishedEvent && !rush.HasViewedFinishedEvent) {
            rush.HasViewedFinishedEvent = true;
            rush.EndHeardAt = device->EndHeardAt;
            EventsPlayedCount = std::max(EventsPlayedCount, countedHere);
        }
        rush.HasReportedEnd = rush.HasReportedEnd || device->HasReportedEnd;
        rush.StarterPaidInAnotherRush = rush.StarterPaidInAnotherRush || device->StarterPaidInAnotherRush;
        rush.CheckpointsPaidInAnotherRush = device->CheckpointsPaidInAnotherRush;
        rush.PlacePaidInAnotherRush = rush.PlacePaidInAnotherRush || device->PlacePaidInAnotherRush;
    }
    // A starter paid is never forgotten by a download: neither this device's, which an older build's upload may have
    // left out, nor another device's.
    for (const DateTime windowStart : snapshot.StartersPaid)
        PaidWindows::Add(StartersPaid, windowStart);
    for (const DateTime windowStart : snapshot.PlacesPaid)
        PaidWindows::Add(PlacesPaid, windowStart);
    CheckpointsPaid.insert(CheckpointsPaid.end(), snapshot.CheckpointsPaid.begin(), snapshot.CheckpointsPaid.end());
    PaidCheckpoints::Keep(CheckpointsPaid);
    const StrikeRushEndsThere endsThere{.Joins = snapshot.EndsSent, .From = snapshot.EndsSentFrom};
    if (!whole) {
        KeepTheRushPlayedHere(device, endsThere);
        TakeUpARushSetAsideOfTheSameWindow();
        DropWhatEndedThere(endsThere);
    }
    TakeTheEndsNoted(snapshot);
    // What the screens and the badge showed last, with the changes they have still to play, is of the rush played
    // here: over another rush they would show its multiplier, place and checkpoints.
    const auto sameJoin = [](const StrikeRushModel& one, const StrikeRushModel& other) {
        return one.StartDate == other.StartDate && one.IsEnrolled == other.IsEnrolled &&
               one.EnrollmentDate == other.EnrollmentDate;
    };
    if (!device || !CurrentStrikeRush || !sameJoin(*device, *CurrentStrikeRush)) {
        CurrentStrikeRushViewModelSaved = nullptr;
        BadgeViewModelSavedModel = nullptr;
    }
}

void StrikeRushState::NoteTheJoinLetGo(const StrikeRushModel& rush) {
    NoteTheEnd(rush);
    if (!rush.IsEnrolled || std::ranges::find(JoinsLetGo, rush.EnrollmentDate) != JoinsLetGo.end()) return;
    JoinsLetGo.push_back(rush.EnrollmentDate);
    if (JoinsLetGo.size() > JoinsLetGoKept) JoinsLetGo.erase(JoinsLetGo.begin());
}

void StrikeRushState::BeginNotingTheEnds() {
    if (EndsSentFrom) return;
    // A player who never joined has no end that went unnoted. Otherwise an earlier build may have sent ends it never
    // noted, of any join this device knows: the list covers only the joins after them, and after the clock of now.
    const bool joinedHere = CurrentStrikeRush && CurrentStrikeRush->IsEnrolled;
    if (!joinedHere && !StateFlags.HasFirstEnrolled && JoinsLetGo.empty() && RushesSetAside.empty() &&
        RushesLetGo.empty() && EventsPlayedCount == 0) {
        EndsSentFrom = 0;
        return;
    }
    // A clock set back says nothing of when those ends went: the list begins no earlier than the window of any rush
    // this device holds, joined or not, nor than any join it knows.
    int64_t from = StrikeRushProxy::GetSecuredDateTime().ToUnixSeconds();
    const auto past = [&](const std::shared_ptr<StrikeRushModel>& rush) {
        if (!rush) return;
        if (rush->StartDate != DateTime::MinValue()) from = std::max(from, rush->StartDate.ToUnixSeconds());
        if (rush->IsEnrolled) from = std::max(from, rush->EnrollmentDate + 1);
    };
    past(CurrentStrikeRush);
    past(RushEndedAhead);
    if (BeforeJoin) past(BeforeJoin->RushEndedAhead);
    for (const auto& rush : RushesSetAside)
        past(rush);
    for (const auto& rush : RushesLetGo)
        past(rush);
    for (const int64_t join : JoinsLetGo)
        from = std::max(from, join + 1);
    for (const int64_t join : EndsSent)
        from = std::max(from, join + 1);
    EndsSentFrom = from;
}

void StrikeRushState::NoteTheEnd(const StrikeRushModel& rush) {
    BeginNotingTheEnds();
    if (!rush.IsEnrolled || Ended(EndsSent, rush)) return;
    EndsSent.push_back(rush.EnrollmentDate);
    KeepTheLatestEnds();
}

void StrikeRushState::KeepTheLatestEnds() {
    std::ranges::sort(EndsSent);
    EndsSent.erase(std::ranges::unique(EndsSent).begin(), EndsSent.end());
    if (EndsSent.size() <= EndsSentKept) return;
    // By join, not by the order noted: a join whose end went long after it stays named as long as later joins do.
    EndsSent.erase(EndsSent.begin(), EndsSent.end() - EndsSentKept);
    if (EndsSentFrom) EndsSentFrom = std::max(*EndsSentFrom, EndsSent.front());
}

void StrikeRushState::TakeTheEndsNoted(const StrikeRushBackendSnapshot& snapshot) {
    BeginNotingTheEnds();
    // An end that went anywhere is never sent again, whichever progress the player keeps.
    if (snapshot.EndsSent) EndsSent.insert(EndsSent.end(), snapshot.EndsSent->begin(), snapshot.EndsSent->end());
    if (snapshot.EndsSent && snapshot.EndsSentFrom) {
        EndsSentFrom = std::max(*EndsSentFrom, *snapshot.EndsSentFrom);
    } else {
        // A copy that does not say from when its list is complete may hold rushes whose end went there unnoted.
        int64_t from = std::max(*EndsSentFrom, StrikeRushProxy::GetSecuredDateTime().ToUnixSeconds());
        if (snapshot.IsEnrolled) from = std::max(from, snapshot.EnrollmentDate + 1);
        EndsSentFrom = from;
    }
    KeepTheLatestEnds();
}

void StrikeRushState::ForgetTheEnd(const StrikeRushModel& rush) {
    if (rush.IsEnrolled) std::erase(EndsSent, rush.EnrollmentDate);
}

bool StrikeRushState::Ended(const std::vector<int64_t>& ends, const StrikeRushModel& rush) {
    return rush.IsEnrolled && std::ranges::find(ends, rush.EnrollmentDate) != ends.end();
}

bool StrikeRushEndsThere::Ended(const StrikeRushModel& rush) const {
    return Joins && StrikeRushState::Ended(*Joins, rush);
}

bool StrikeRushEndsThere::NeverEnded(const StrikeRushModel& rush) const {
    return Joins && From && rush.IsEnrolled && rush.EnrollmentDate >= *From && !StrikeRushState::Ended(*Joins, rush);
}

void StrikeRushState::DropWhatEndedThere(const StrikeRushEndsThere& endsThere) {
    const auto endedThere = [&](const std::shared_ptr<StrikeRushModel>& rush) {
        if (!endsThere.Ended(*rush) || rush->HasReportedEnd) return false;
        StrikeRushLogger::Log("[StrikeRush]: A rush kept here was ended on the device of the download, and goes.");
        MarkWhatItPaid(*rush);
        return true;
    };
    std::erase_if(RushesSetAside, endedThere);
    std::erase_if(RushesLetGo, endedThere);
}

bool StrikeRushState::OverBeforeTheCopysWindow(const StrikeRushModel& rush) const {
    return CurrentStrikeRush && CurrentStrikeRush->StartDate > rush.StartDate &&
           StrikeRushProxy::GetSecuredDateTime() >= rush.EndDate;
}

void StrikeRushState::KeepTheRushPlayedHere(const std::shared_ptr<StrikeRushModel>& device,
                                            const StrikeRushEndsThere& endsThere) {
    const std::shared_ptr<StrikeRushModel> copy = CurrentStrikeRush;
    // A join let go here has had its end: another device's copy of it would play it and end it again.
    if (copy && copy->IsEnrolled && std::ranges::find(JoinsLetGo, copy->EnrollmentDate) != JoinsLetGo.end()) {
        StrikeRushLogger::Log("[StrikeRush]: The download's rush is a join let go here, and does not come back.");
        MarkWhatItPaid(*copy);
        CurrentStrikeRush = device ? device : std::make_shared<StrikeRushModel>();
        return;
    }
    // Only a rush joined here whose end has not gone: one whose end went has had its one record.
    if (!device || !device->IsEnrolled || device->StartDate == DateTime::MinValue() || device->HasReportedEnd) return;
    const auto letGo = [this](const std::shared_ptr<StrikeRushModel>& rush) {
        MarkWhatItPaid(*rush);
        NoteTheJoinLetGo(*rush);
        if (rush->IsEnrolled && !rush->HasReportedEnd) RushesLetGo.push_back(rush);
    };
    if (copy && copy->StartDate == device->StartDate) {
        // A window has one rush. The one played here stays over the download's where that was never joined, or where
        // it is the same join further on, which an older upload would take back; another join is the window's rush
        // now, and the one played here ends, once, what it paid marked for the window.
        const bool sameJoin = copy->IsEnrolled && copy->EnrollmentDate == device->EnrollmentDate;
        if (!copy->IsEnrolled || (sameJoin && device->Points > copy->Points)) {
            StrikeRushLogger::Log("[StrikeRush]: The rush played here is further on than the download's of its "
                                  "window, and stays.");
            // Ended there from an older upload of it, it has had its one end, and is counted in the copy's figure.
            if (sameJoin && copy->HasReportedEnd) {
                device->HasReportedEnd = true;
                device->HasViewedFinishedEvent = true;
                device->EndHeardAt = copy->EndHeardAt;
            }
            CurrentStrikeRush = device;
        } else if (!sameJoin) {
            letGo(device);
        }
        return;
    }
    // A copy of a later window, with the clock past the end of the rush played here, is the other device's turn after
    // that rush was over: it found the rush over and sent its end, or never held it. Set aside here, the rush would
    // come back over the copy's and end a second time; it goes, what it paid marked for its window.
    // A copy that names the joins its device ended tells whether it held this one: one it never held ends here, once,
    // and is counted, as its end is heard now. A copy of an earlier build says nothing, and the rush goes as it did.
    // A join before the range that the list covers is not known there either way, and goes as it did.
    const bool endedThere = endsThere.Ended(*device);
    if (OverBeforeTheCopysWindow(*device) && endsThere.NeverEnded(*device)) {
        StrikeRushLogger::Log("[StrikeRush]: A download of a later window comes after the rush played here was over, "
                              "which its device never held: the rush ends here once.");
        if (!std::exchange(device->HasViewedFinishedEvent, true)) ++EventsPlayedCount;
        return letGo(device);
    }
    if (OverBeforeTheCopysWindow(*device) || endedThere) {
        StrikeRushLogger::Log("[StrikeRush]: A download of a later window comes after the rush played here was over, "
                              "which does not come back.");
        MarkWhatItPaid(*device);
        NoteTheJoinLetGo(*device);
        return;
    }
    // A rush of another window takes the state: the one played here is not lost with its points and its end. Joined
    // over a kept rush, on a clock that had run ahead, it would be let go on the right clock, and is let go now;
    // otherwise it is set aside, to come back when the clock comes to its window and the state is free, or to end
    // there once.
    CurrentStrikeRushViewModelSaved = nullptr;
    BadgeViewModelSavedModel = nullptr;
    if (BeforeJoin || std::ranges::find(RushesSetAside, device->StartDate, &StrikeRushModel::StartDate) !=
                          RushesSetAside.end())
        return letGo(device);
    StrikeRushLogger::Log("[StrikeRush]: A download of another window takes the place of the rush played here, which "
                          "is set aside as it stands.");
    RushesSetAside.push_back(device);
    std::ranges::sort(RushesSetAside, {}, &StrikeRushModel::StartDate);
    while (RushesSetAside.size() > RushesSetAsideKept) {
        letGo(RushesSetAside.front());
        RushesSetAside.erase(RushesSetAside.begin());
    }
}

void StrikeRushState::TakeUpARushSetAsideOfTheSameWindow() {
    if (!CurrentStrikeRush || CurrentStrikeRush->StartDate == DateTime::MinValue()) return;
    const auto found = std::ranges::find(RushesSetAside, CurrentStrikeRush->StartDate, &StrikeRushModel::StartDate);
    if (found == RushesSetAside.end()) return;
    // A window has one rush: the one set aside would otherwise come back once the copy's had ended, and end again.
    const std::shared_ptr<StrikeRushModel> aside = *found;
    RushesSetAside.erase(found);
    const StrikeRushModel& copy = *CurrentStrikeRush;
    const bool sameJoin = copy.IsEnrolled && copy.EnrollmentDate == aside->EnrollmentDate;
    if (!copy.IsEnrolled || (sameJoin && aside->Points > copy.Points)) {
        StrikeRushLogger::Log("[StrikeRush]: The rush set aside here is further on than the download's of its window, "
                              "and takes its place.");
        if (sameJoin && copy.HasReportedEnd) {
            aside->HasReportedEnd = true;
            aside->HasViewedFinishedEvent = true;
            aside->EndHeardAt = copy.EndHeardAt;
        }
        CurrentStrikeRush = aside;
        CurrentStrikeRushViewModelSaved = nullptr;
        BadgeViewModelSavedModel = nullptr;
        return;
    }
    // What it paid stays in this wallet: the download's rush of the window pays none of it again.
    MarkWhatItPaid(*aside);
    if (sameJoin) return;
    NoteTheJoinLetGo(*aside);
    if (aside->IsEnrolled && !aside->HasReportedEnd) RushesLetGo.push_back(aside);
}

void StrikeRushState::MarkWhatItPaid(const StrikeRushModel& rush) {
    for (const auto& milestone : rush.SoloMilestones) {
        if (!milestone->IsClaimed()) continue;
        if (milestone->Id == 0)
            PaidWindows::Add(StartersPaid, rush.StartDate);
        else if (std::ranges::find(rush.CheckpointsPaidInAnotherRush, milestone->Id) ==
                 rush.CheckpointsPaidInAnotherRush.end())
            PaidCheckpoints::Add(CheckpointsPaid, rush.StartDate, milestone->Id);
    }
    if (rush.LeaderboardRewardsClaimed) PaidWindows::Add(PlacesPaid, rush.StartDate);
}

void StrikeRushState::ProcessServerSnapshot(const std::string& json) { TakeServerSnapshot(json, false, false); }

void StrikeRushState::TakeServerSnapshotWhole(const std::string& json) { TakeServerSnapshot(json, true, true); }

void StrikeRushState::TakeServerSnapshotOverWhatWasSent(const std::string& json) {
    TakeServerSnapshot(json, false, true);
}

void StrikeRushState::TakeServerSnapshot(const std::string& json, bool whole, bool copysMarks) {
    try {
        StrikeRushLogger::Log("[StrikeRush]: Processing server snapshot");
        const Json document = Json::Parse(json);
        const auto snapshot = FromJson<StrikeRushBackendSnapshot>(document);
        const std::optional<StrikeRushConfigObject> config = StrikeRushConfigProvider::GetConfigObject();
        if (!config) throw std::runtime_error("There is no strike rush configuration.");
        const std::shared_ptr<StrikeRushModel> device = CurrentStrikeRush;
        ApplySnapshot(snapshot, *config, whole);
        if (copysMarks) {
            // Not joined with this device's windows, where the snapshot has a list of them; nor with the one window
            // that an earlier build kept here, which the next set-up would add to them.
            if (document.FindIgnoringCase("StartersPaid")) {
                PaidWindows::Keep(StartersPaid = snapshot.StartersPaid);
                StarterPaidFor.reset();
            }
            if (document.FindIgnoringCase("CheckpointsPaid"))
                PaidCheckpoints::Keep(CheckpointsPaid = snapshot.CheckpointsPaid);
            if (document.FindIgnoringCase("PlacesPaid")) PaidWindows::Keep(PlacesPaid = snapshot.PlacesPaid);
        }
        if (whole) LetGoTheRushesKeptHere(device, {.Joins = snapshot.EndsSent, .From = snapshot.EndsSentFrom});
        PfdSaveGame::SetDirty<StrikeRushState>();
    } catch (const std::exception& error) {
        Log::Exception(error, "StrikeRushState.ProcessServerSnapshot");
    }
}

void StrikeRushState::LetGoTheRushesKeptHere(const std::shared_ptr<StrikeRushModel>& device,
                                             const StrikeRushEndsThere& endsThere) {
    // The copy's rush of the same join is that rush as the player keeps it, and ends on its own: the end found here
    // goes with the rest. Of another, the end stands: without the rush kept, the next set-up sends its held records.
    const auto sameJoin = [this](const StrikeRushModel& kept) {
        return CurrentStrikeRush && CurrentStrikeRush->StartDate == kept.StartDate &&
               CurrentStrikeRush->EnrollmentDate == kept.EnrollmentDate;
    };
    // A rush joined here, whose start went, and that the copy does not hold, ends nowhere else: the next set-up sends
    // its end. What it paid went with this device's wallet, so its window is not marked.
    const auto letGo = [&](const std::shared_ptr<StrikeRushModel>& rush) {
        if (!rush || !rush->IsEnrolled || rush->HasReportedEnd || sameJoin(*rush)) return;
        // One that the copy's device ended has had its end there.
        if (endsThere.Ended(*rush)) return;
        NoteTheJoinLetGo(*rush);
        RushesLetGo.push_back(rush);
    };
    for (const std::shared_ptr<StrikeRushModel>& aside : std::exchange(RushesSetAside, {}))
        letGo(aside);
    // The rush in play here, whose start went, ends here too unless the copy holds its join: joined over a kept one on
    // a clock that had run ahead, it would have been let go with its end on the right clock, and one joined a year
    // ahead that no set-up has set aside yet would otherwise never end.
    // One that was over before the copy's window is the other device's to have ended, as under the exchange, where the
    // copy does not say that its device never held it.
    if (device && !OverBeforeTheCopysWindow(*device)) {
        letGo(device);
    } else if (device && device->IsEnrolled && !device->HasReportedEnd && endsThere.NeverEnded(*device)) {
        // Over before the copy's window, and never held by the copy's device: it ends here once, and is counted, as
        // its end is heard now.
        if (!std::exchange(device->HasViewedFinishedEvent, true)) ++EventsPlayedCount;
        letGo(device);
    }
    if (RushEndedAhead && sameJoin(*RushEndedAhead)) EndedAhead.reset();
    RushEndedAhead = nullptr;
    if (BeforeJoin && BeforeJoin->RushEndedAhead && sameJoin(*BeforeJoin->RushEndedAhead))
        BeforeJoin->EndedAhead.reset();
    if (BeforeJoin) BeforeJoin->RushEndedAhead = nullptr;
}

void StrikeRushState::SaveAndSyncWithBackend() {
    PfdSaveGame::Get<PlayerState>().AddToRecordData(GameRecordType::UpdateStrikeRushState,
                                                    StrikeRushServices::ServerTime());
    PfdSaveGame::SetDirty<StrikeRushState>();
    PfdSaveGame::SetDirty<PlayerState>();
    if (IPlayfabManager* manager = StrikeRushServices::Backend(); manager && manager->Inventory())
        manager->Inventory()->SendCurrentInventoryChanges();
    StrikeRushLogger::Log("Strike Rush state saved and synced with backend.");
}

} // namespace pitfold
