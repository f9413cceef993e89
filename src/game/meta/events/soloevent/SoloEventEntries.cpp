// One entry of the solo event, from the join to the leave: the score, the milestones it passes, the claims, and the
// end.
#include "core/time/Clock.h"
#include "game/config/ChestType.h"
#include "game/config/Rewards.h"
#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/events/soloevent/SoloEventTunables.h"
#include "game/meta/events/soloevent/UISoloEventButton.h"
#include "game/meta/events/soloevent/UISoloEventScreen.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

namespace {

DateTime Now() {
    return SoloEventServices::ServerTime();
}

std::string Quoted(std::string_view text) {
    return fmt::format(fmt::runtime(text), SoloEventManager::EVENT_ID);
}

int SessionsCount() {
    return PfdSaveGame::Get<PlayerState>().SessionsCount();
}

/// Both views of the event draw the entry again, without animation.
void RedrawViews(const SoloEventManager& manager) {
    if (const Ref<UISoloEventScreen> screen = SoloEventServices::Screen())
        screen->UpdateStateAndDisplay(*manager.State());
    if (const Ref<UISoloEventButton> button = SoloEventServices::Button())
        button->UpdateStateAndDisplay(*manager.State());
}

} // namespace

// ---- Joining --------------------------------------------------------------------------------------------------------

void SoloEventManager::Join(Action onSuccess, Action onFailure) {
    const auto refuse = [&](std::string_view message) {
        SoloEventLog::LogError(Quoted(message));
        if (onFailure) onFailure();
    };
    if (!_isInitialized) return refuse("Can not join \"{}\" because manager is not yet initialized.");
    if (!_isEventAvailable) return refuse("Can not join \"{}\" because event is not currently available.");
    if (_isJoining) return refuse("Can not join \"{}\" because manager is already joining.");

    // The clock came to the window of an entry set aside while the game ran: that entry is the window's.
    if (!IsParticipating() && BringBackAnEntrySetAside()) {
        CacheAvailability();
        if (onSuccess) onSuccess();
        return;
    }
    const DateTime now = Now();
    const int index = GetEventIndex(now);
    const DateTime start = GetEventStartTime(now, index);
    const int week = start.IsoWeek();
    const DateTime end = GetEventEndTime(now, index);
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    const bool sameWindow = IsLastEnteredWindow(week, index, start);
    if (IsParticipating()) {
        // A join starts the entry again at no score with no dish claimed: over one still running it would lose its
        // score, and over one of the same window it would pay that window's dishes a second time. Only an ended entry
        // of an earlier window gives way to the join.
        if (!CurrentIsEventFinished() || sameWindow)
            return refuse("Can not join \"{}\" because the player is already in an entry that is running or of this "
                          "window.");
        SoloEventLog::LogWarning(Quoted(
            "Attempting to join a \"{}\" while the player is already participating. This might cause problems."));
    }
    // Every dish of a window paid, by an entry of it on a clock ahead or on another device, leaves a join nothing to
    // play for.
    if (AllDishesPaidIn(start)) return refuse("Can not join \"{}\" because every dish of this window has been paid.");

    _isJoining = true;
    const int difficulty = GetNextDifficultyVariationIndex();
    SoloEventLog::Log("Join operation starting.");
    _isJoining = false;
    SoloEventLog::Log(Quoted("Joined event \"{}\" successfully. Updating data."));

    const std::optional<Json> waiting = HoldWhatAnEntryOfThisWindowReplaces(start);
    saved.LastEnteredEventIndex = index;
    saved.LastEnteredEventWeek = week;
    saved.TimeOut.reset();
    if (!sameWindow) ++saved.EventsPlayedCount;
    const int entryIndex = sameWindow ? CurrentEntryIndex() + 1 : 0;
    SetIsParticipating(true);
    SetCurrentWeekIndex(week);
    SetCurrentDifficultyIndex(difficulty);
    saved.LastEnteredEventDifficulty = difficulty;
    SetCurrentStartTimeUtc(start);
    SetCurrentEndTimeUtc(end);
    SetCurrentEntryIndex(entryIndex);
    SetCurrentJoinTimeUtc(now);
    SetCurrentJoinSessionIndex(SessionsCount());
    SetCurrentLocalPlayerScore(0);
    SetCurrentEventEndState(SoloEventEndStates::None);
    SetCurrentEndSessionIndex(-1);
    // The dishes that an earlier entry of this window paid, on a clock that ran ahead or on another device, stand
    // claimed: this entry pays only those after them.
    SetCurrentMilestoneRewardsClaimed(DishesPaidIn(start));
    SetCurrentGamesPlayedSinceRewardBecameAvailable(0);
    SetCurrentGamesPlayedSinceEventEnded(0);
    SetCurrentGamesPlayedSinceEventEndedOrRewardCollected(0);
    SetCurrentHasPlayerOpenedProgressionScreenSinceCollectingAllRewards(false);
    // The last entry's record goes with the state that has joined the next, and ahead of the new entry's start: both
    // are kept with the join and reach the disk in the same write, so that no kill leaves the join without its start.
    TrackJoined(waiting);
    RedrawViews(*this);
    if (onSuccess) onSuccess();
    saved.HasOnboardingPopupBeenShown = false;
    saved.HasProgressionScreenBeenShownSincePlayerLost = false;
    PfdSaveGame::SetDirty<SoloEventState>();
    if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::JoinedEvent);
}

int SoloEventManager::GetNextDifficultyVariationIndex() const {
    const SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    if (saved.LastFinishedEventFinalPosition < 0) return configParameters.DifficultyVariationStart;
    const std::vector<int>& rule = configParameters.DifficultyVariationRule;
    const int64_t rank = int64_t(saved.LastFinishedEventFinalPosition) + 1;
    const int increase = rule.empty() ? 1 : rule[0];
    const int stay = rule.size() < 2 ? 2 : rule[1];
    const int step = rank <= increase ? 1 : rank <= stay ? 0 : -1;
    const int64_t sum = int64_t(saved.LastEnteredEventDifficulty) + step;
    if (sum < 0) return 0;
    return int(std::min<int64_t>(sum, int64_t(Configurations().size()) - 1));
}

// ---- Level outcomes and score ---------------------------------------------------------------------------------------

void SoloEventManager::OnLevelEnded(bool won) {
    const int items = std::exchange(ItemsCollectedDuringLevel, 0);
    const auto& tunables = SoloEventServices::Tunables();
    if (!tunables || !SoloEventTunables::Enabled(*tunables) || !IsParticipating()) return;
    if (CurrentIsRewardAvailable())
        SetCurrentGamesPlayedSinceRewardBecameAvailable(CurrentGamesPlayedSinceRewardBecameAvailable() + 1);
    if (CurrentIsEventFinished()) {
        SetCurrentGamesPlayedSinceEventEnded(CurrentGamesPlayedSinceEventEnded() + 1);
        SetCurrentGamesPlayedSinceEventEndedOrRewardCollected(CurrentGamesPlayedSinceEventEndedOrRewardCollected() + 1);
    } else if (!won) {
        OnGameLost(items);
    } else if (items > 0) {
        OnGameWon(items);
    }
}

void SoloEventManager::OnGameWon(int itemsCollectedDuringLevel) {
    IncreaseScore(
        itemsCollectedDuringLevel,
        [this, itemsCollectedDuringLevel] { TrackProgress(true, itemsCollectedDuringLevel); },
        [this] { TrackProgress(true, 0); });
}

void SoloEventManager::OnGameLost(int) {
    TrackProgress(false, 0);
}

void SoloEventManager::IncreaseScore(int amount, Action onSuccess, Action onFailure) {
    const auto refuse = [&](std::string_view message) {
        SoloEventLog::LogError(Quoted(message));
        if (onFailure) onFailure();
    };
    if (!IsParticipating())
        return refuse("Can not increase score for event \"{}\" because player is not participating.");
    if (!IsConnected()) return refuse("Can not increase score for event \"{}\" because player is not connected.");
    const bool wasFinished = CurrentIsEventFinished();
    const bool wasRewardAvailable = CurrentIsRewardAvailable();
    SetCurrentLocalPlayerScore(CurrentLocalPlayerScore() + amount);
    Analytics::ResourceFlowEvent(ResourceFlowType::Source, "CookingPartyItem", float(amount),
                                 float(CurrentLocalPlayerScore()), "CookingParty", "CookingPartyItem",
                                 ResourceFlowReason::Other);
    if (CurrentIsRewardAvailable() && !wasRewardAvailable) SetCurrentGamesPlayedSinceRewardBecameAvailable(0);
    if (onSuccess) onSuccess();
    if (!wasFinished && CurrentIsEventFinished()) OnPlayerWonInGame();
}

// ---- Claims ---------------------------------------------------------------------------------------------------------

bool SoloEventManager::ClaimRewards(int indexToClaim) {
    if (indexToClaim != CurrentMilestoneRewardsClaimed()) return false;
    const SoloEventConfiguration* table = TableAt(CurrentDifficultyIndex());
    // Only a milestone that the score has reached pays, whatever asks.
    if (!table || indexToClaim < 0 || indexToClaim >= int(table->MilestoneRewards.size()) ||
        indexToClaim >= int(table->MilestonePointsRequired.size()) ||
        CurrentLocalPlayerScore() < table->MilestonePointsRequired[size_t(indexToClaim)])
        return false;
    for (const RewardSettings& reward : table->MilestoneRewards[size_t(indexToClaim)])
        SoloEventServices::Resources()->GrantRewards(reward, RewardSource, ResourceFlowReason::Other, {}, true);
    // The dish is marked paid for its window with the grant, whichever entry comes to the window again.
    PaidWindows::Add(PfdSaveGame::Get<SoloEventState>().DishesPaid, CurrentStartTimeUtc(), indexToClaim);
    PfdSaveGame::SetDirty<SoloEventState>();
    SetCurrentGamesPlayedSinceRewardBecameAvailable(0);
    SetCurrentGamesPlayedSinceEventEndedOrRewardCollected(0);
    SetCurrentMilestoneRewardsClaimed(CurrentMilestoneRewardsClaimed() + 1);
    return true;
}

int SoloEventManager::DishesPaidIn(DateTime windowStart) const {
    return PaidWindows::PaidFromTheFirst(PfdSaveGame::Get<SoloEventState>().DishesPaid, windowStart);
}

// ---- The end of an entry --------------------------------------------------------------------------------------------

bool SoloEventManager::EndEntry(SoloEventEndStates endState, EventEndAnalyticsData::EndReasonType reason) {
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    const bool timedOut = endState == SoloEventEndStates::TimedOut;
    if (timedOut)
        saved.TimeOut = SoloEventTimeOut{.FinalPositionBefore = saved.LastFinishedEventFinalPosition,
                                         .EndedTimeBefore = saved.LastEventEndedTime,
                                         .EndRecordWaits = true,
                                         .FoundAt = Now()};
    SetCurrentEventEndState(endState);
    SetCurrentEndSessionIndex(SessionsCount());
    SetCurrentGamesPlayedSinceEventEnded(0);
    SetCurrentGamesPlayedSinceEventEndedOrRewardCollected(0);
    saved.LastFinishedEventFinalPosition = CurrentLocalPlayerPosition();
    saved.HasProgressionScreenBeenShownSincePlayerLost = false;
    saved.LastEventEndedTime = Clock::UtcNow();
    PfdSaveGame::SetDirty<SoloEventState>();
    // A win is final; a time-out is reported once the entry is left or another joined.
    if (!timedOut) TrackEnded(reason);
    return true;
}

std::optional<Json> SoloEventManager::TakeTheWaitingEndRecord() {
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    if (!saved.TimeOut) return std::nullopt;
    if (saved.TimeOut->LeftEntry) {
        PfdSaveGame::SetDirty<SoloEventState>();
        return std::exchange(saved.TimeOut->LeftEntryEndRecord, std::nullopt);
    }
    if (!saved.TimeOut->EndRecordWaits) return std::nullopt;
    saved.TimeOut->EndRecordWaits = false;
    PfdSaveGame::SetDirty<SoloEventState>();
    if (IsParticipating() && CurrentEventEndState() == SoloEventEndStates::TimedOut)
        return EndRecord(EventEndAnalyticsData::EndReasonType::Expired);
    return std::nullopt;
}

namespace {

/// `text` holds the event's id, then the ordinal of the final rank.
std::string Finished(std::string_view text, int position) {
    return fmt::format(fmt::runtime(text), SoloEventManager::EVENT_ID,
                       MetaEventUtils::GetOrdinal(std::max(position, 0) + 1));
}

} // namespace

void SoloEventManager::OnPlayerWonInGame() {
    SoloEventLog::Log(
        Finished("Player won event \"{}\". Player finished in {} position.", CurrentLocalPlayerPosition()));
    EndEntry(SoloEventEndStates::Won, EventEndAnalyticsData::EndReasonType::Completed);
}

void SoloEventManager::OnEventTimedOutInGame() {
    SoloEventLog::Log(
        Finished("Event \"{}\" timed out. Player finished in {} position.", CurrentLocalPlayerPosition()));
    const auto& save = SoloEventServices::Save();
    if (!SoloEventServices::Game() || !save || !save->HasSave<PlayerState>()) return;
    EndEntry(SoloEventEndStates::TimedOut, EventEndAnalyticsData::EndReasonType::Expired);
    if (const Ref<UISoloEventButton> button = SoloEventServices::Button(); button && button->IsActive())
        button->UpdateStateAndDisplayWithAnimation(*State(), {});
    if (const Ref<UISoloEventScreen> screen = SoloEventServices::Screen(); screen && screen->IsActive())
        screen->UpdateStateAndDisplayWithAnimation(*State(), {});
}

bool SoloEventManager::TheTimeOutWasTheRightClocks(const SoloEventTimeOut& timeOut) const {
    // One kept by an older version tells nothing of its clock, and is taken back as it was then.
    if (timeOut.FoundAt == DateTime()) return false;
    const DateTime end =
        timeOut.LeftEntry ? timeOut.LeftEntry->_endTimeUtc.Value() : stateContainer->_endTimeUtc.Value();
    return !KeptEntry::FoundOnAClockAhead(timeOut.FoundAt, end, GetNextEventStartTime(end));
}

bool SoloEventManager::TakeBackATimeOutOfAClockThatRanAhead() {
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    const DateTime now = Now();
    if (saved.TimeOut && TheTimeOutWasTheRightClocks(*saved.TimeOut)) return false;
    if (saved.TimeOut && saved.TimeOut->LeftEntry && !IsParticipating()) {
        const SoloEventLocalState& left = *saved.TimeOut->LeftEntry;
        if (now < left._startTimeUtc.Value() || now >= left._endTimeUtc.Value()) return false;
        // Left on a clock past the window, the entry comes back as it was then, with what it paid there; the record
        // made as it was left is dropped, since its real end will send its own.
        SoloEventLog::Log(
            Quoted("The clock stands inside the window of event \"{}\" again: the entry left past it is back."));
        stateContainer = std::make_shared<SoloEventLocalState>(left);
        saved.TimeOut->LeftEntry = nullptr;
        saved.TimeOut->LeftEntryEndRecord.reset();
        stateContainer->Save();
    }
    if (!saved.TimeOut || !IsParticipating() || CurrentEventEndState() != SoloEventEndStates::TimedOut ||
        now < CurrentStartTimeUtc() || now >= CurrentEndTimeUtc())
        return false;
    // The time-out paid nothing: the milestones claimed since stay claimed, and the levels played since it count on.
    // Its end record had not gone: the entry's real end sends the one record.
    const SoloEventTimeOut kept = *std::exchange(saved.TimeOut, std::nullopt);
    SoloEventLog::Log(Quoted("The clock stands inside the window of event \"{}\" again: its time-out is taken back."));
    saved.LastFinishedEventFinalPosition = kept.FinalPositionBefore;
    saved.LastEventEndedTime = kept.EndedTimeBefore;
    PfdSaveGame::SetDirty<SoloEventState>();
    SetCurrentEventEndState(SoloEventEndStates::None);
    SetCurrentEndSessionIndex(-1);
    SetCurrentGamesPlayedSinceEventEnded(0);
    SetCurrentGamesPlayedSinceEventEndedOrRewardCollected(0);
    return true;
}

std::optional<SoloEventTimeOut> SoloEventManager::HoldTheTimeOutOverAJoin(DateTime start) {
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    // The one held over an earlier join stands now: that entry ran its course on the clock of this join.
    if (saved.BeforeJoin && saved.BeforeJoin->TimeOut) {
        std::optional<Json> record = std::exchange(saved.BeforeJoin->TimeOut->LeftEntryEndRecord, std::nullopt);
        saved.BeforeJoin->TimeOut.reset();
        PfdSaveGame::SetDirty<SoloEventState>();
        if (record) SendEndRecord(*record);
    }
    if (!saved.TimeOut) return std::nullopt;
    SoloEventTimeOut held = *saved.TimeOut;
    if (!held.LeftEntry) {
        if (!held.FoundByALaunch || !IsParticipating() || CurrentEventEndState() != SoloEventEndStates::TimedOut)
            return std::nullopt;
        held.LeftEntry = std::make_shared<SoloEventLocalState>(*stateContainer);
        if (held.EndRecordWaits) held.LeftEntryEndRecord = EndRecord(EventEndAnalyticsData::EndReasonType::Expired);
    }
    // The window that follows the entry's, or one soon after, is joined on a clock that ran on from it.
    const DateTime next = GetNextEventStartTime(held.LeftEntry->_endTimeUtc.Value());
    if (next == DateTime() || start <= next + KeptEntry::JoinedAheadSlack()) return std::nullopt;
    return held;
}

std::optional<Json> SoloEventManager::HoldWhatAnEntryOfThisWindowReplaces(DateTime start) {
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    // A time-out that a launch found, on a clock that may have run ahead, is held with its entry over an entry of a
    // window well past the next one after it; any other end stands, and its record goes with the new entry.
    std::optional<SoloEventTimeOut> held = HoldTheTimeOutOverAJoin(start);
    const std::optional<Json> waiting = held ? std::nullopt : TakeTheWaitingEndRecord();
    // Only an entry held so can bring what it replaced back.
    if (held)
        saved.BeforeJoin = SoloEventBeforeJoin{.EventsPlayedCount = saved.EventsPlayedCount,
                                               .LastEnteredEventIndex = saved.LastEnteredEventIndex,
                                               .LastEnteredEventWeek = saved.LastEnteredEventWeek,
                                               .LastEnteredEventDifficulty = saved.LastEnteredEventDifficulty,
                                               .TimeOut = std::move(held)};
    else
        saved.BeforeJoin.reset();
    PfdSaveGame::SetDirty<SoloEventState>();
    return waiting;
}

bool SoloEventManager::LetGoAnEntryJoinedOnAClockAhead() {
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    const DateTime now = Now();
    // Only while the entry held over the join would come back: the clock stands inside its window, so the one that
    // joined had run ahead. A clock merely set back proves nothing of the sort, and the entry of the right clock
    // must not be lost to it.
    const SoloEventTimeOut* kept =
        saved.BeforeJoin && saved.BeforeJoin->TimeOut ? &*saved.BeforeJoin->TimeOut : nullptr;
    // With nothing held over the join, an entry whose window lies far from this clock's may as well be the right
    // clock's, seen on a clock set back: it stays, and runs until its window ends.
    if (!kept || !kept->LeftEntry || now < kept->LeftEntry->_startTimeUtc.Value() ||
        now >= kept->LeftEntry->_endTimeUtc.Value())
        return false;
    const DateTime next = GetNextEventStartTime(now);
    // Only an entry that has not begun on this clock, nor on the next window's day, that has paid nothing and not
    // ended: one with a dish paid stays, since the real clock will come to it, and one that ended has been seen
    // through and has sent its record.
    if (!IsParticipating() || next == DateTime() || CurrentStartTimeUtc() <= next + KeptEntry::JoinedAheadSlack() ||
        CurrentMilestoneRewardsClaimed() > 0 || CurrentEventEndState() != SoloEventEndStates::None)
        return false;
    SoloEventLog::Log(Quoted("The entry of event \"{}\" was joined on a clock that had run ahead, and its window has "
                             "not begun on this one: it is let go."));
    // Its start went: its end goes, once, with the state that has let it go.
    const Json record = EndRecord(EventEndAnalyticsData::EndReasonType::Expired);
    std::optional<SoloEventTimeOut> held;
    if (saved.BeforeJoin) {
        saved.EventsPlayedCount = saved.BeforeJoin->EventsPlayedCount;
        saved.LastEnteredEventIndex = saved.BeforeJoin->LastEnteredEventIndex;
        saved.LastEnteredEventWeek = saved.BeforeJoin->LastEnteredEventWeek;
        saved.LastEnteredEventDifficulty = saved.BeforeJoin->LastEnteredEventDifficulty;
        held = std::move(saved.BeforeJoin->TimeOut);
        saved.BeforeJoin.reset();
    }
    saved.TimeOut = std::move(held);
    stateContainer = SoloEventLocalState::GetDefault();
    stateContainer->Save();
    saved.HasOnboardingPopupBeenShown = false;
    saved.HasProgressionScreenBeenShownSincePlayerLost = false;
    PfdSaveGame::SetDirty<SoloEventState>();
    SendEndRecord(record);
    return true;
}

void SoloEventManager::SetAsideAnEntryBeforeItsWindow() {
    // One won there with nothing left to claim would otherwise stand over every window until its own ends. Only a
    // clock far before the window sets the entry aside: one a little behind stays in play.
    if (!IsParticipating() || CurrentIsRewardAvailable() ||
        !KeptEntry::StartsFarOn(GetNextEventStartTime(Now()), CurrentStartTimeUtc()))
        return;
    SoloEventLog::Log(Quoted("The clock stands more than a month before the window of the running entry of event "
                             "\"{}\": the entry is set aside as it stands until the clock comes to its window, and "
                             "this clock's windows have their own entries."));
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    // A window has one entry set aside. Another entry of it, which only a copy from elsewhere can bring, ends here.
    const auto ofTheWindow = std::ranges::find_if(saved.EntriesSetAside, [&](const SoloEventEntrySetAside& aside) {
        return aside.Entry->_startTimeUtc.Value() == CurrentStartTimeUtc();
    });
    std::optional<Json> record;
    if (ofTheWindow == saved.EntriesSetAside.end()) {
        saved.EntriesSetAside.push_back({.Entry = std::make_shared<SoloEventLocalState>(*stateContainer),
                                         .LastEnteredEventWeek = saved.LastEnteredEventWeek,
                                         .LastEnteredEventIndex = saved.LastEnteredEventIndex});
    } else if (ofTheWindow->Entry->_joinTimeUtc.Value() != stateContainer->_joinTimeUtc.Value()) {
        SoloEventLog::Log(Quoted("An entry of event \"{}\" of the window is set aside already: the running one ends."));
        if (stateContainer->_endState == SoloEventEndStates::None)
            record = EndRecord(EventEndAnalyticsData::EndReasonType::Expired);
    }
    std::ranges::stable_sort(saved.EntriesSetAside, {},
                             [](const SoloEventEntrySetAside& aside) { return aside.Entry->_startTimeUtc.Value(); });
    // Its join stays counted. The window it entered is kept with it, and what the join replaced is the last entered
    // again: the entry held over the join, timed out on this clock, comes back should the clock stand in its window.
    if (saved.BeforeJoin) {
        saved.LastEnteredEventIndex = saved.BeforeJoin->LastEnteredEventIndex;
        saved.LastEnteredEventWeek = saved.BeforeJoin->LastEnteredEventWeek;
        saved.LastEnteredEventDifficulty = saved.BeforeJoin->LastEnteredEventDifficulty;
        saved.TimeOut = std::move(saved.BeforeJoin->TimeOut);
        saved.BeforeJoin.reset();
    } else {
        saved.LastEnteredEventIndex = -1;
        saved.LastEnteredEventWeek = -1;
    }
    stateContainer = SoloEventLocalState::GetDefault();
    stateContainer->Save();
    saved.HasOnboardingPopupBeenShown = false;
    saved.HasProgressionScreenBeenShownSincePlayerLost = false;
    PfdSaveGame::SetDirty<SoloEventState>();
    if (SoloEventServices::HasScreens()) RedrawViews(*this);
    if (record) SendEndRecord(*record);
    LetGoTheEntriesSetAsideThatGo();
}

Json SoloEventManager::EndRecordOfAnEntrySetAside(const std::shared_ptr<SoloEventLocalState>& entry) {
    // The record reads the event's entry: the one set aside takes its place for the time of it.
    std::shared_ptr<SoloEventLocalState> running = std::exchange(stateContainer, entry);
    const Json record = EndRecord(EventEndAnalyticsData::EndReasonType::Expired);
    stateContainer = std::move(running);
    return record;
}

void SoloEventManager::LetGoTheEntriesSetAsideThatGo() {
    std::vector<SoloEventEntrySetAside>& aside = PfdSaveGame::Get<SoloEventState>().EntriesSetAside;
    std::vector<std::shared_ptr<SoloEventLocalState>> going;
    for (auto entry = aside.begin(); entry != aside.end();)
        if (entry->LetGo) {
            going.push_back(entry->Entry);
            entry = aside.erase(entry);
        } else {
            ++entry;
        }
    while (aside.size() > SoloEventState::EntriesSetAsideKept) {
        going.push_back(aside.front().Entry);
        aside.erase(aside.begin());
    }
    if (going.empty()) return;
    SoloEventLog::Log(Quoted("Entries of event \"{}\" set aside are let go with their end."));
    std::vector<Json> records;
    // One won before it was set aside has sent its end.
    for (const std::shared_ptr<SoloEventLocalState>& entry : going)
        if (entry->_endState == SoloEventEndStates::None) records.push_back(EndRecordOfAnEntrySetAside(entry));
    PfdSaveGame::SetDirty<SoloEventState>();
    for (const Json& record : records)
        SendEndRecord(record);
}

bool SoloEventManager::BringBackAnEntrySetAside() {
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    std::vector<SoloEventEntrySetAside>& aside = saved.EntriesSetAside;
    const DateTime now = Now();
    while (!aside.empty() && aside.front().Entry->_startTimeUtc.Value() <= now) {
        const SoloEventEntrySetAside entry = aside.front();
        const DateTime start = entry.Entry->_startTimeUtc.Value();
        // A download may have brought this entry itself.
        if (saved.HoldsTheEntry(*entry.Entry)) {
            aside.erase(aside.begin());
            PfdSaveGame::SetDirty<SoloEventState>();
            continue;
        }
        const bool sameWindow = IsParticipating() && CurrentStartTimeUtc() == start;
        // Another entry of its window, from another device, was played through.
        if (!sameWindow && saved.LastEventEndedTime &&
            IsLastEnteredWindow(entry.LastEnteredEventWeek, entry.LastEnteredEventIndex, start)) {
            SoloEventLog::Log(Quoted("Another entry of event \"{}\" of the window of an entry set aside was played "
                                     "through: the entry set aside goes with its end."));
            std::optional<Json> record;
            if (entry.Entry->_endState == SoloEventEndStates::None) record = EndRecordOfAnEntrySetAside(entry.Entry);
            aside.erase(aside.begin());
            PfdSaveGame::SetDirty<SoloEventState>();
            if (record) SendEndRecord(*record);
            continue;
        }
        // An entry in play, or one whose end is still to be seen or claimed, keeps its place.
        if (IsParticipating()) {
            if (sameWindow || !CurrentIsEventFinished() || CurrentIsRewardAvailable() || now < CurrentEndTimeUtc())
                return false;
        }
        SoloEventLog::Log(Quoted("The clock has come to the window of an entry of event \"{}\" set aside: the entry "
                                 "is back as it stood."));
        aside.erase(aside.begin());
        // It takes the event's place as a join does.
        const std::optional<Json> waiting = HoldWhatAnEntryOfThisWindowReplaces(start);
        saved.TimeOut.reset();
        if (waiting) SendEndRecord(*waiting);
        saved.LastEnteredEventWeek = entry.LastEnteredEventWeek;
        saved.LastEnteredEventIndex = entry.LastEnteredEventIndex;
        stateContainer = std::make_shared<SoloEventLocalState>(*entry.Entry);
        // Dishes of its window paid meanwhile, on another device, stand claimed.
        if (DishesPaidIn(start) > CurrentMilestoneRewardsClaimed())
            SetCurrentMilestoneRewardsClaimed(DishesPaidIn(start));
        stateContainer->Save();
        PfdSaveGame::SetDirty<SoloEventState>();
        if (SoloEventServices::HasScreens()) RedrawViews(*this);
        return true;
    }
    return false;
}

void SoloEventManager::OnEventTimedOutOffline() {
    SoloEventLog::Log(
        Finished("Event \"{}\" timed out while the Player was not in-game. Player finished in {} position.",
                 CurrentLocalPlayerPosition()));
    EndEntry(SoloEventEndStates::TimedOut, EventEndAnalyticsData::EndReasonType::Expired);
}

void SoloEventManager::LetTheEndOfAnEntryLeftPastItsWindowStand() {
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    if (saved.BeforeJoin && saved.BeforeJoin->TimeOut && saved.BeforeJoin->TimeOut->LeftEntry &&
        Now() >= saved.BeforeJoin->TimeOut->LeftEntry->_endTimeUtc.Value()) {
        SoloEventLog::Log(Quoted("The clock of this launch stands past the window of event \"{}\" again: the end of "
                                 "the entry held over a join stands."));
        const std::optional<Json> record = std::exchange(saved.BeforeJoin->TimeOut->LeftEntryEndRecord, std::nullopt);
        saved.BeforeJoin->TimeOut.reset();
        PfdSaveGame::SetDirty<SoloEventState>();
        if (record) SendEndRecord(*record);
    }
    if (!saved.TimeOut || !saved.TimeOut->LeftEntry || Now() < saved.TimeOut->LeftEntry->_endTimeUtc.Value()) return;
    SoloEventLog::Log(Quoted("The clock of this launch stands past the window of event \"{}\" again: the end of "
                             "the entry left there stands."));
    const std::optional<Json> record = TakeTheWaitingEndRecord();
    saved.TimeOut.reset();
    PfdSaveGame::SetDirty<SoloEventState>();
    if (record) SendEndRecord(*record);
}

void SoloEventManager::Leave() {
    LeaveTheEntry(false);
}

void SoloEventManager::LeaveKeepingATimeOut() {
    const SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    LeaveTheEntry(saved.TimeOut && saved.TimeOut->FoundByALaunch && IsParticipating() &&
                  CurrentEventEndState() == SoloEventEndStates::TimedOut);
}

void SoloEventManager::LeaveTheEntry(bool keepTheTimeOut) {
    const std::optional<Json> waiting = TakeTheWaitingEndRecord();
    // A level played on a clock that ran ahead leaves the entry there; the right clock may still bring it back, and
    // until its end stands the record made now waits with it.
    if (keepTheTimeOut) {
        SoloEventTimeOut& timeOut = *PfdSaveGame::Get<SoloEventState>().TimeOut;
        timeOut.LeftEntryEndRecord = waiting;
        timeOut.LeftEntry = std::make_shared<SoloEventLocalState>(*stateContainer);
    }
    const DateTime end = CurrentEndTimeUtc();
    stateContainer = SoloEventLocalState::GetDefault();
    stateContainer->_disabledUntilUtc.SetValue(end);
    stateContainer->Save();
    if (SoloEventServices::HasScreens()) RedrawViews(*this);
    SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    saved.HasOnboardingPopupBeenShown = false;
    saved.HasProgressionScreenBeenShownSincePlayerLost = false;
    if (!keepTheTimeOut) saved.TimeOut.reset();
    PfdSaveGame::SetDirty<SoloEventState>();
    // The record goes with the state that has left the entry, so that a start after a kill either leaves it again
    // or sends the record kept.
    if (waiting && !keepTheTimeOut) SendEndRecord(*waiting);
    CacheAvailability();
}

// ---- Milestones -----------------------------------------------------------------------------------------------------

const SoloEventConfiguration* SoloEventManager::TableAt(int configurationIndex) const {
    const auto& tables = Configurations();
    return configurationIndex >= 0 && configurationIndex < int(tables.size()) ? &tables[size_t(configurationIndex)]
                                                                              : nullptr;
}

int SoloEventManager::GetMilestonesCount(int configurationIndex) const {
    const SoloEventConfiguration* table = TableAt(configurationIndex);
    return table ? int(table->MilestonePointsRequired.size()) : 0;
}

int SoloEventManager::GetLastMilestoneReachedIndex(int configurationIndex, int score) const {
    const SoloEventConfiguration* table = TableAt(configurationIndex);
    if (!table) return -1;
    const std::vector<int>& points = table->MilestonePointsRequired;
    for (int i = int(points.size()) - 1; i >= 0; --i)
        if (score >= points[size_t(i)]) return i;
    return -1;
}

std::pair<int, int> SoloEventManager::GetMinMaxPointsForMilestone(int configurationIndex, int milestoneIndex) const {
    const int count = GetMilestonesCount(configurationIndex);
    if (configurationIndex < 0 || milestoneIndex < 0 || count == 0 || milestoneIndex > count) return {-1, -1};
    const std::vector<int>& points = TableAt(configurationIndex)->MilestonePointsRequired;
    const int k = milestoneIndex == count ? milestoneIndex - 1 : milestoneIndex;
    return {k == 0 ? 0 : points[size_t(k - 1)], points[size_t(k)]};
}

int SoloEventManager::CurrentMaxScore() const {
    const SoloEventConfiguration* table = TableAt(CurrentDifficultyIndex());
    return table && !table->MilestonePointsRequired.empty() ? table->MilestonePointsRequired.back() : 0;
}

bool SoloEventManager::CurrentDidLocalPlayerWin() const {
    return IsParticipating() && GetMilestonesCount(CurrentDifficultyIndex()) > 0 &&
           CurrentLocalPlayerScore() >= CurrentMaxScore();
}

bool SoloEventManager::CurrentIsRewardAvailable() const {
    const int reached = GetLastMilestoneReachedIndex(CurrentDifficultyIndex(), CurrentLocalPlayerScore());
    return IsParticipating() && reached >= 0 && reached >= CurrentMilestoneRewardsClaimed();
}

bool SoloEventManager::CurrentAreAllRewardsClaimed() const {
    const int count = GetMilestonesCount(CurrentDifficultyIndex());
    return IsParticipating() && (count == 0 || CurrentMilestoneRewardsClaimed() >= count);
}

bool SoloEventManager::CurrentIsLastMilestoneReachedOrAreAllRewardsClaimed() const {
    return CurrentAreAllRewardsClaimed() ||
           (GetMilestonesCount(CurrentDifficultyIndex()) > 0 && CurrentLocalPlayerScore() >= CurrentMaxScore());
}

bool SoloEventManager::CurrentIsEventFinished() const {
    // An entry whose table is gone has no milestones: only its window can end it.
    return IsParticipating() && (CurrentEventEndState() != SoloEventEndStates::None ||
                                 (GetMilestonesCount(CurrentDifficultyIndex()) > 0 &&
                                  CurrentIsLastMilestoneReachedOrAreAllRewardsClaimed()));
}

int SoloEventManager::CurrentLocalPlayerPosition() const {
    const int count = GetMilestonesCount(CurrentDifficultyIndex());
    if (count == 0) return -1;
    return count - 1 - GetLastMilestoneReachedIndex(CurrentDifficultyIndex(), CurrentLocalPlayerScore());
}

ChestType SoloEventManager::GetChestType(int rewardIndex, int rewardCount) {
    switch (rewardCount - 1 - rewardIndex) {
    case 0: return ChestType::SOLO_EVENT_TIER_3;
    case 1: return ChestType::SOLO_EVENT_TIER_2;
    case 2: return ChestType::SOLO_EVENT_TIER_1;
    default: return ChestType::NONE;
    }
}

SoloEventMilestoneRewards::SoloEventMilestoneRewards() = default;
SoloEventMilestoneRewards::SoloEventMilestoneRewards(int milestoneIndex, ChestType chest,
                                                     std::vector<RewardSettings> rewards)
    : MilestoneIndex(milestoneIndex), Chest(chest), Rewards(std::move(rewards)) {}
SoloEventMilestoneRewards::SoloEventMilestoneRewards(const SoloEventMilestoneRewards& other) = default;
SoloEventMilestoneRewards::SoloEventMilestoneRewards(SoloEventMilestoneRewards&& other) noexcept = default;
SoloEventMilestoneRewards& SoloEventMilestoneRewards::operator=(const SoloEventMilestoneRewards& other) = default;
SoloEventMilestoneRewards& SoloEventMilestoneRewards::operator=(SoloEventMilestoneRewards&& other) noexcept = default;
SoloEventMilestoneRewards::~SoloEventMilestoneRewards() = default;

namespace {

/// The milestones from `first` on, while below `last` and reached by the score.
std::vector<SoloEventMilestoneRewards> RewardsBetween(const SoloEventManager& manager, int first, int last) {
    std::vector<SoloEventMilestoneRewards> list;
    const SoloEventConfiguration* table = manager.TableAt(manager.CurrentDifficultyIndex());
    if (!table) return list;
    const int count = int(table->MilestoneRewards.size());
    const int score = manager.CurrentLocalPlayerScore();
    last = std::min({last, count, int(table->MilestonePointsRequired.size())});
    for (int i = std::max(first, 0); i < last && score >= table->MilestonePointsRequired[size_t(i)]; ++i)
        list.emplace_back(i, SoloEventManager::GetChestType(i, count), table->MilestoneRewards[size_t(i)]);
    return list;
}

} // namespace

std::vector<SoloEventMilestoneRewards> SoloEventManager::GetGrantedRewards() const {
    std::vector<SoloEventMilestoneRewards> granted = RewardsBetween(*this, 0, INT_MAX);
    for (SoloEventMilestoneRewards& milestone : granted)
        milestone.Claimed.assign(milestone.Rewards.size(), milestone.MilestoneIndex < CurrentMilestoneRewardsClaimed());
    return granted;
}

std::vector<SoloEventMilestoneRewards> SoloEventManager::GetClaimedRewards() const {
    return RewardsBetween(*this, 0, CurrentMilestoneRewardsClaimed());
}

std::vector<SoloEventMilestoneRewards> SoloEventManager::GetAllPendingClaimableRewards() const {
    return RewardsBetween(*this, CurrentMilestoneRewardsClaimed(), INT_MAX);
}

} // namespace pitfold
