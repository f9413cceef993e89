#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

Ref<IPlayfabSocialEvents> SocialEvents() {
    return Require(ClassicRaceServices::Backend(), "the backend")->SocialEvents();
}

DateTime Now() {
    return ClassicRaceServices::Clock()->UtcNow();
}

DateTime StartOf(const ClassicRaceSetAside& aside) {
    return aside.Entry->Data.StartTimeUtc.Value();
}

void SortByWindow(std::vector<ClassicRaceSetAside>& aside) {
    std::ranges::stable_sort(aside, {}, StartOf);
}

/// The player's score in a competition's record: what the services handed down, or the player's own line.
int PlayerScoreIn(const SocialEventData& record) {
    int score = record.LocalPlayerScore;
    for (const auto& player : record.PlayersData)
        if (player && ClassicRaceManager::IsLocalPlayer(player->id)) score = std::max(score, player->Score);
    return score;
}

/// Whether `record` is the competition of the race kept in `aside`: the same join makes the same dates.
bool IsTheRecordOf(const SocialEventData& record, const ClassicRaceSetAside& aside) {
    return aside.Record && record.StartDate == aside.Record->StartDate && record.EndDate == aside.Record->EndDate;
}

/// Raises the player's score in the race kept to `score`, where it is lower.
void RaiseTheScore(ClassicRaceSetAside& aside, int score) {
    if (!aside.Record || PlayerScoreIn(*aside.Record) >= score) return;
    aside.Record->LocalPlayerScore = score;
    for (const auto& player : aside.Record->PlayersData)
        if (player && ClassicRaceManager::IsLocalPlayer(player->id)) player->Score = score;
    for (MetaEventParticipant& participant : aside.Entry->Participants)
        if (ClassicRaceManager::IsLocalPlayer(participant)) participant.Score = score;
}

std::vector<int> OpponentsScores(const ClassicRaceEntry& entry) {
    std::vector<int> scores;
    for (const MetaEventParticipant& participant : entry.Participants)
        if (!ClassicRaceManager::IsLocalPlayer(participant)) scores.push_back(participant.Score);
    return scores;
}

} // namespace

void ClassicRaceManager::SettleTheCopyOfARaceSetAside() {
    if (!ClassicRaceServices::Save() || !IsParticipating() || !state->CurrentEntryState) return;
    std::vector<ClassicRaceSetAside>& aside = SavedState().RacesSetAside;
    const auto own = std::ranges::find_if(
        aside, [this](const ClassicRaceSetAside& race) { return race.IsTheRace(*state->CurrentEntryState); });
    if (own == aside.end()) return;
    ClassicRaceSetAside race = *own;
    aside.erase(own);
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    // Played on elsewhere to its end, the copy is the race, and its end went from there.
    if (CurrentEntryIsFinished() || CurrentEntryIsRewardClaimed()) {
        Log::Info("{}A copy of the race set aside came down ended: it stands in its place.", LogTag);
        return;
    }
    const std::string id = state->CurrentEntryState->Data.PlayFabEventId;
    if (const std::shared_ptr<SocialEventData> record = SocialEventManager::FindEvent(id);
        record && IsTheRecordOf(*record, race))
        RaiseTheScore(race, PlayerScoreIn(*record));
    if (Now() < StartOf(race)) {
        Log::Info("{}A copy of the race set aside came down: the race stays aside as it stood here.", LogTag);
        aside.push_back(std::move(race));
        SortByWindow(aside);
        state->CurrentEntryState = std::make_shared<ClassicRaceEntry>();
        state->IsParticipatingInRace = false;
        HasOnboardingPopupBeenShown = false;
        SocialEvents()->CleanSocialEventData(id);
        SaveState();
        return;
    }
    Log::Info("{}A copy of the race set aside came down in its window: the race is back as it stood here.", LogTag);
    PutInPlay(race);
}

void ClassicRaceManager::SetAsideARaceBeforeItsWindow() {
    // One with a chest waiting stays in play until the chest is claimed: set aside, it could be let go unpaid. Only a
    // clock far before the window sets the race aside: one a little behind stays in play.
    if (!ClassicRaceServices::Save() || !IsParticipating() || CurrentEntryIsFinished() ||
        CurrentEntryIsRewardAvailable() ||
        !KeptEntry::StartsFarOn(GetNextEventStartTime(Now()), CurrentEntryStartTimeUtc()))
        return;
    Log::Info("{}The clock stands more than a month before the window of the running race: the race is set aside as "
              "it stands until the clock comes to its window, and this clock's windows have their own races.",
              LogTag);
    std::vector<ClassicRaceSetAside>& aside = SavedState().RacesSetAside;
    const std::string id = state->CurrentEntryState->Data.PlayFabEventId;
    ClassicRaceSetAside race{.Entry = state->CurrentEntryState,
                             .EnrollmentDate = state->EnrollmentDate,
                             .DebugOffsetMinutes = state->DebugOffsetMinutes,
                             .Record = KeptEntry::CopyOfRecord(id)};
    // A window has one race set aside. Another race of it, which only a copy from elsewhere can bring, ends here.
    std::optional<Json> record;
    if (std::ranges::none_of(aside, [&](const ClassicRaceSetAside& kept) { return StartOf(kept) == StartOf(race); })) {
        aside.push_back(std::move(race));
        SortByWindow(aside);
    } else {
        Log::Info("{}A race of the window is set aside already: the running one ends.", LogTag);
        record = EndData(OpponentsScores(*state->CurrentEntryState)).Parameters();
    }
    // Its join stays counted, and the last race left is still the one before it.
    state->CurrentEntryState = std::make_shared<ClassicRaceEntry>();
    state->IsParticipatingInRace = false;
    state->DebugOffsetMinutes = 0;
    HasOnboardingPopupBeenShown = false;
    SocialEvents()->CleanSocialEventData(id);
    SaveState();
    if (record) SendEndRecords({*record});
}

Json ClassicRaceManager::EndRecordOfARaceSetAside(const ClassicRaceSetAside& aside) {
    // The record reads the running race: the one set aside takes its place for the time of it.
    std::shared_ptr<ClassicRaceEntry> running = std::exchange(state->CurrentEntryState, aside.Entry);
    const bool participating = std::exchange(state->IsParticipatingInRace, true);
    const Json record = EndData(OpponentsScores(*aside.Entry)).Parameters();
    state->CurrentEntryState = std::move(running);
    state->IsParticipatingInRace = participating;
    return record;
}

void ClassicRaceManager::LetGoTheRacesSetAsideThatGo() {
    if (!ClassicRaceServices::Save()) return;
    std::vector<ClassicRaceSetAside>& aside = SavedState().RacesSetAside;
    std::vector<ClassicRaceSetAside> going;
    for (auto race = aside.begin(); race != aside.end();)
        if (race->LetGo) {
            going.push_back(std::move(*race));
            race = aside.erase(race);
        } else {
            ++race;
        }
    while (aside.size() > ClassicRaceEventState::RacesSetAsideKept) {
        going.push_back(std::move(aside.front()));
        aside.erase(aside.begin());
    }
    if (going.empty()) return;
    Log::Info("{}{} race(s) set aside are let go with their end.", LogTag, going.size());
    std::vector<Json> records;
    for (const ClassicRaceSetAside& race : going)
        records.push_back(EndRecordOfARaceSetAside(race));
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    SendEndRecords(records);
}

bool ClassicRaceManager::BringBackARaceSetAside(bool atAJoin) {
    if (!ClassicRaceServices::Save()) return false;
    ClassicRaceEventState& saved = SavedState();
    std::vector<ClassicRaceSetAside>& aside = saved.RacesSetAside;
    const DateTime now = Now();
    while (!aside.empty() && StartOf(aside.front()) <= now) {
        if (atAJoin && now >= aside.front().Entry->Data.EndTimeUtc.Value()) return false;
        const ClassicRaceSetAside race = aside.front();
        const DateTime start = StartOf(race);
        // A download brought this race, played through elsewhere and left there with its end.
        if (saved.HoldsTheRace(race)) {
            aside.erase(aside.begin());
            PfdSaveGame::SetDirty<ClassicRaceEventState>();
            continue;
        }
        const bool sameWindow = IsParticipating() && CurrentEntryStartTimeUtc() == start;
        // A later race of its window, from another device, was played through.
        const ClassicRacePreviousEntryData& last = PreviousEntry();
        const bool windowSeenThrough = EventEntriesCount() > 0 && last.StartTimeUtc.Value() == start &&
                                       last.JoinTimeUtc.Value() > race.Entry->Data.JoinTimeUtc.Value();
        if (windowSeenThrough && !sameWindow) {
            Log::Info("{}Another race of the window of a race set aside was played through: the race set aside goes "
                      "with its end.",
                      LogTag);
            const Json record = EndRecordOfARaceSetAside(race);
            aside.erase(aside.begin());
            PfdSaveGame::SetDirty<ClassicRaceEventState>();
            SendEndRecords({record});
            continue;
        }
        // A race in play, or one whose end is still to be seen or claimed, keeps its place.
        if (IsParticipating()) {
            if (sameWindow || !CurrentEntryIsFinished() || CurrentEntryIsRewardAvailable() ||
                now < CurrentEntryEndTimeUtc())
                return false;
            Leave();
        }
        Log::Info("{}The clock has come to the window of a race set aside: the race is back as it stood.", LogTag);
        aside.erase(aside.begin());
        PutInPlay(race);
        return true;
    }
    return false;
}

void ClassicRaceManager::PutInPlay(const ClassicRaceSetAside& aside) {
    state->CurrentEntryState = aside.Entry;
    state->IsParticipatingInRace = true;
    state->EnrollmentDate = aside.EnrollmentDate;
    state->DebugOffsetMinutes = aside.DebugOffsetMinutes;
    HasOnboardingPopupBeenShown = false;
    if (aside.Record) {
        // The race's own competition, under the key that the race goes by, in place of whatever stands there.
        const std::string id = aside.Record->Id.empty() ? aside.Entry->Data.PlayFabEventId : aside.Record->Id;
        PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData[id] =
            std::make_shared<SocialEventData>(DeepCopy(*aside.Record));
        PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
    }
    SaveState();
}

void ClassicRaceManager::TakeUpTheRaceBroughtBack(bool offline) {
    if (!IsParticipating()) return;
    const std::shared_ptr<SocialEventData> data = SocialEvents()->GetSocialEventData(CurrentEntryPlayFabEventId());
    if (data && !data->PlayersData.empty()) {
        InitializeBots(state->EnrollmentDate, *data);
        UpdateParticipantsLists(GetPlayerAndBotsWithCurrentScores(data->PlayersData));
    }
    _lastSyncTime = Now();
    CheckIfPlayerWonOrLost(offline);
    if (!CurrentEntryIsFinished() && ClassicRaceServices::ServerTime() >= CurrentEntryEndTimeUtc())
        offline ? OnEventTimedOutOffline() : OnEventTimedOutInGame();
    SaveState();
}

} // namespace pitfold
