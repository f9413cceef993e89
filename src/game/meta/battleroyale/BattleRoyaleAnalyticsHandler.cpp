#include "game/meta/battleroyale/BattleRoyaleAnalyticsHandler.h"

#include "core/text/Guid.h"
#include "game/config/RewardType.h"
#include "game/meta/battleroyale/BattleRoyaleBotsSystem.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/SegmentationState.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/telemetry/liveops/KeptEndRecords.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"
#include "game/util/ITime.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

using Result = BattleRoyaleState::Result;

constexpr const char* CoinProduct = "Coin";

EventEndAnalyticsData::EndReasonType EndReason(Result result) {
    using enum EventEndAnalyticsData::EndReasonType;
    switch (result) {
    case Result::Failed: return Failed;
    case Result::Won: return Completed;
    default: return Expired;
    }
}

void ForgetKeptEndRecord(BattleRoyaleState& state) {
    state.EndRecordId.clear();
    state.EndRecord.clear();
    PfdSaveGame::SetDirty<BattleRoyaleState>();
}

/// Keeps end records with the state as it stands, and sends them once that is written.
/// Notes the end of the run joined at `joined` in the state that goes up, whichever run's record is being made.
void NoteTheEnd(DateTime joined) {
    if (const auto state = PfdSaveGame::TryGet<BattleRoyaleState>()) state->NoteTheEnd(joined);
}

void SendEndRecords(const std::vector<Json>& records) {
    if (records.empty()) return;
    if (!EndRecordsKeptIn<BattleRoyaleState>::KeepAndSend(BattleRoyaleServices::Save(), records, "Battle royale end"))
        for (const Json& record : records)
            Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), record);
}

Task<> SendTheEndRecordOnceWrittenAsync() {
    if (co_await KeptEndRecords::WriteNowAsync(BattleRoyaleServices::Save(), typeid(BattleRoyaleState),
                                               "Battle royale end"))
        BattleRoyaleAnalyticsHandler::SendKeptEndRecord();
}

} // namespace

Json BattleRoyaleEndOfLevelEvent::ToDictionary() const {
    return Json::Object({
        {"battle_royale_rank", Rank},
        {"win_streak_battle_royale", WinStreak},
        {"bots_left", BotsLeft},
        {"coins_earned", CoinsEarned},
        {"dynamic_reward_segment", DynamicRewardSegment},
        {"won_battle_royale", Status},
    });
}

BattleRoyaleAnalyticsHandler::BattleRoyaleAnalyticsHandler(const BattleRoyaleModel* model, BattleRoyaleState* state,
                                                           const BattleRoyaleBotsSystem* botsSystem)
    : _model(*model), _state(*state), _botsSystem(*botsSystem) {}

BattleRoyaleAnalyticsHandler::~BattleRoyaleAnalyticsHandler() = default;

std::string BattleRoyaleAnalyticsHandler::GetEventId() const {
    return fmt::format("{}_{}_attempt_{}", EventName, BattleRoyaleServices::Clock()->UtcNow().ToString("yy-MM-dd"),
                       _state.AttemptsToday);
}

std::string BattleRoyaleAnalyticsHandler::RunEventId() const {
    if (_state.LastEnrollmentTime == DateTime()) return GetEventId();
    return fmt::format("{}_{}_attempt_{}", EventName, _state.LastEnrollmentTime.ToString("yy-MM-dd"),
                       _state.AttemptsToday);
}

int BattleRoyaleAnalyticsHandler::StageReached() const {
    return _state.LastConsecutiveWins + (_state.LastResult == Result::Failed ? 1 : 0);
}

int BattleRoyaleAnalyticsHandler::PlayersCoins() const {
    if (_state.LastResult != Result::Won || _model.IsPotPaidAlready(_state)) return 0;
    return _model.GetCoinsPerPlayer(_botsSystem.GetParticipantsAmountAtEndOfEvent());
}

int BattleRoyaleAnalyticsHandler::DynamicRewardSegment() {
    if (!BattleRoyaleServices::Save()) {
        BattleRoyaleLogger::LogError("PfdSaveGame.Instance is null");
        return 0;
    }
    const auto segmentation = PfdSaveGame::TryGet<SegmentationState>();
    if (!segmentation) {
        BattleRoyaleLogger::LogError("SegmentationState is null");
        return 0;
    }
    return segmentation->LastBattleRoyalePlayerRevives;
}

int BattleRoyaleAnalyticsHandler::BotsSurvivingCurrentStage() const {
    return std::max(_botsSystem.GetParticipantsAmountAtEndOfStage(_state.LastConsecutiveWins) - 1, 0);
}

Json BattleRoyaleAnalyticsHandler::GetEndOfLevelEvent() const {
    const BattleRoyaleEndOfLevelEvent event{
        .Rank = _state.TotalEventsPlayed,
        .WinStreak = _state.LastConsecutiveWins,
        .BotsLeft = _botsSystem.GetParticipantsAmountAtEndOfStage(_state.LastConsecutiveWins) - 1,
        .CoinsEarned = PlayersCoins(),
        .DynamicRewardSegment = DynamicRewardSegment(),
        .Status = EnumName(_state.LastResult)};
    return event.ToDictionary();
}

void BattleRoyaleAnalyticsHandler::SendEventInvitationAnalytics(bool hasAccepted) const {
    EventInvitationAnalyticsData record;
    record.EventName = EventName;
    record.EventID = GetEventId();
    record.AcceptedEventParticipation = hasAccepted;
    record.Invitation = EventInvitationAnalyticsData::AnalyticsInvitationType::Home;
    record.Stage = StageReached();
    record.Track();
}

void BattleRoyaleAnalyticsHandler::SendEventStartAnalytics() const {
    EventStartAnalyticsData record;
    record.EventName = EventName;
    record.EventID = RunEventId();
    record.Difficulty = DynamicRewardSegment();
    record.EventCount = _state.TotalEventsPlayed;
    if (_state.EventEndTime)
        record.HoursGap = float((BattleRoyaleServices::Clock()->UtcNow() - *_state.EventEndTime).TotalHours());
    // The record reaches the disk with the join in one write, and only then goes: a kill before the write leaves the
    // run unjoined, and one after it leaves the record to go again under the same id.
    const Json parameters = record.Parameters();
    if (!EndRecordsKeptIn<BattleRoyaleState>::KeepStartAndSend(BattleRoyaleServices::Save(), parameters,
                                                               "Battle royale start"))
        Analytics::CustomEvent(record.AnalyticEventName(), parameters);
}

void BattleRoyaleAnalyticsHandler::SendEventProgressAnalytics(bool isWin) const {
    EventProgressAnalyticsData record;
    record.EventName = EventName;
    record.EventID = RunEventId();
    record.PointsEarned = isWin ? 1 : 0;
    record.PlayersScore = StageReached();
    record.Difficulty = DynamicRewardSegment();
    record.BotsScore = std::vector<int>{BotsSurvivingCurrentStage()};
    // While the run's start waits for a write that holds it, the progress is kept behind it and goes after it once a
    // write holds both: sent now, it would reach the collector ahead of the start.
    if (!EndRecordsKeptIn<BattleRoyaleState>::KeepBehindTheHeld(BattleRoyaleServices::Save(), record.Parameters(),
                                                               record.AnalyticEventName(), "Battle royale progress"))
        record.Track();
}

Json BattleRoyaleAnalyticsHandler::EndRecordParameters() const {
    EventEndAnalyticsData record;
    record.EventName = EventName;
    record.EventID = RunEventId();
    record.PlayersScore = StageReached();
    record.EventSoloProgression =
        _model.NumberOfStages > 0 ? float(_state.LastConsecutiveWins) / float(_model.NumberOfStages) : 0;
    record.Difficulty = DynamicRewardSegment();
    record.BotsScore = std::vector<int>{BotsSurvivingCurrentStage()};
    record.EndReason = EndReason(_state.LastResult);
    // A pot paid already, in another run of the window, is left out: this run settles it unpaid.
    const bool paysThePot = _state.LastResult == Result::Won && !_model.IsPotPaidAlready(_state);
    record.RewardsCollected = paysThePot ? 1 : 0;
    if (paysThePot) {
        auto reward = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(RewardType::Coin, PlayersCoins());
        reward->Claimed = true;
        reward->ProductID = CoinProduct;
        record.RewardsGranted.push_back(std::move(reward));
    }
    return record.Parameters();
}

void BattleRoyaleAnalyticsHandler::SendEventEndAnalytics() {
    if (_state.EndRecordSent) return;
    // The mark and the record reach the disk in one write, and only then does the record go: a kill before the write
    // leaves the run to end again at the next start, and one after it leaves the record to be sent again, under the
    // same id, so that the collector counts it once.
    _state.EndRecordSent = true;
    _state.NoteTheEnd(_state.LastEnrollmentTime);
    NoteTheEnd(_state.LastEnrollmentTime);
    _state.EndRecordId = Guid::NewGuid().ToString();
    _state.EndRecord = EndRecordParameters().Dump();
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    SendTheEndRecordOnceWrittenAsync();
}

void BattleRoyaleAnalyticsHandler::SendKeptEndRecord() {
    const auto state = PfdSaveGame::TryGet<BattleRoyaleState>();
    if (!state) return;
    const bool endKept = !state->EndRecordId.empty() && !state->EndedAhead;
    switch (endKept ? KeptEndRecords::Send(state->EndRecordId, state->EndRecord) : KeptEndRecords::Sending::OnItsWay) {
    case KeptEndRecords::Sending::Delivered: ForgetKeptEndRecord(*state); break;
    case KeptEndRecords::Sending::Unreadable:
        BattleRoyaleLogger::Log("The end record kept for the run cannot be read, and is dropped");
        ForgetKeptEndRecord(*state);
        break;
    case KeptEndRecords::Sending::Sent:
    case KeptEndRecords::Sending::OnItsWay: break;
    }
    // The start record of the run joined after that end goes after it.
    EndRecordsKeptIn<BattleRoyaleState>::SendKept(BattleRoyaleServices::Save());
}

void BattleRoyaleAnalyticsHandler::OnRecordDelivered(const std::string& id) {
    const auto state = PfdSaveGame::TryGet<BattleRoyaleState>();
    if (state && !id.empty() && state->EndRecordId == id) ForgetKeptEndRecord(*state);
}

void BattleRoyaleAnalyticsHandler::SendEndIfRunExpired() {
    if (_state.EndRecordSent || _state.LastEnrollmentTime == DateTime() || _state.LevelStartTime) return;
    if (_state.LastResult != Result::None && _state.LastResult != Result::Progressed) return;
    const DateTime now = BattleRoyaleServices::Clock()->UtcNow();
    if (_model.IsEnrolled(_state) && _model.IsWithinTime(now)) return;
    // A clock set back before the run began shows another window than the run's, which lies ahead of it still.
    if (now < _state.LastEnrollmentTime) return;
    // A launch's clock may have run ahead of the player's; found while the game runs, the end is that of the clock it
    // has run on.
    if (!_state.SetUpSinceLoaded)
        _state.EndedAhead = KeptEntry{.FoundAt = now,
                                      .JoinedAt = _state.LastEnrollmentTime,
                                      .WindowEnd = _model.WindowEndAt(_state.LastEnrollmentTime)};
    SendEventEndAnalytics();
}

void BattleRoyaleAnalyticsHandler::TakeBackAnEndOfAClockThatRanAhead(bool launch) {
    const DateTime now = BattleRoyaleServices::Clock()->UtcNow();
    // Every level builds the scene again, and a launch again on the clock of the join (the joined run's window over
    // there or not) says nothing of the right clock: the held end stands by the rule of any kept end. A launch inside
    // the joined run's window says nothing of it either; past both windows, the clock ran on from the held run's.
    const bool joinedRuns = _model.IsEnrolled(_state) && _model.IsWithinTime(now);
    if (_state.BeforeJoin) {
        const std::optional<KeptEntry>& held = _state.BeforeJoin->EndedAhead;
        if (!held || (held->StandsAtASetUp(now, _model.NextStartAt(held->WindowEnd), launch) && launch &&
                      held->StandsForGood(now) && !joinedRuns))
            LetTheRunHeldOverAJoinStand();
    }
    if (!_state.EndedAhead) return;
    const KeptEntry& kept = *_state.EndedAhead;
    // The scene built again on the clock ahead of the launch that kept the end, or a launch there again, says nothing
    // of the right clock; an end found on the right clock stands, however the clock is set back after it. While a run
    // is held over a join made on a clock ahead, the joined run's end is that clock's too: it stands with the held
    // one's, or goes when the joined run is let go.
    const bool stands = !_state.BeforeJoin && kept.StandsAtASetUp(now, _model.NextStartAt(kept.WindowEnd), launch);
    if (_state.LastEnrollmentTime == kept.JoinedAt && !stands && kept.ComesBack(now)) {
        BattleRoyaleLogger::Log("The clock stands again inside the window of the run whose end a start past it found: "
                                "the run goes on.");
        _state.EndedAhead.reset();
        _state.EndRecordSent = false;
        std::erase(_state.RunsEnded, _state.LastEnrollmentTime);
        ForgetKeptEndRecord(_state);
    } else if (_state.LastEnrollmentTime != kept.JoinedAt || stands) {
        _state.EndedAhead.reset();
        PfdSaveGame::SetDirty<BattleRoyaleState>();
    }
}

void BattleRoyaleAnalyticsHandler::LetAHeldEndStand() {
    const auto state = PfdSaveGame::TryGet<BattleRoyaleState>();
    if (!state || !state->EndedAhead) return;
    state->EndedAhead.reset();
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    SendKeptEndRecord();
}

void BattleRoyaleAnalyticsHandler::KeepWhatAJoinReplaces(DateTime windowStart) {
    // What an earlier join held ran its course on the clock of this one.
    LetTheRunHeldOverAJoinStand();
    if (!_state.EndedAhead) return;
    const DateTime next = _model.NextStartAt(_state.EndedAhead->WindowEnd);
    if (next == DateTime() || windowStart <= next + KeptEntry::JoinedAheadSlack()) return LetAHeldEndStand();
    BattleRoyaleLogger::Log("A run well past the next window is joined: the run whose end a start past its window "
                            "found is kept over the join.");
    auto before = std::make_shared<BattleRoyaleState>(DeepCopy(_state));
    // The records kept for the collector stay with the state that sends them.
    before->EndRecords.clear();
    _state.BeforeJoin = std::move(before);
    // Its held record goes with it: the run joined now has a record of its own to keep.
    _state.EndedAhead.reset();
    ForgetKeptEndRecord(_state);
}

void BattleRoyaleAnalyticsHandler::SetAsideARunWellAheadOfAJoin(DateTime windowStart) {
    if (_state.LastEnrollmentTime == DateTime() || _state.RunSetAside) return;
    const DateTime joined = _model.WindowStartAt(_state.LastEnrollmentTime);
    if (joined == DateTime() || windowStart == DateTime() || joined <= windowStart + KeptEntry::JoinedAheadSlack())
        return;
    BattleRoyaleLogger::Log("A run more than a month before the run in play is joined: that run is set aside as it "
                            "stands until the clock comes to its window.");
    auto aside = std::make_shared<BattleRoyaleState>(DeepCopy(_state));
    // The records kept for the collector stay with the state that sends them.
    aside->EndRecords.clear();
    aside->BeforeJoin = nullptr;
    _state.RunSetAside = std::move(aside);
    _state.EndedAhead.reset();
    // What the collector has not confirmed of the run set aside goes on its way from here, under its own id.
    if (!_state.EndRecordId.empty())
        _state.EndRecords.push_back({.Id = _state.EndRecordId, .Record = _state.EndRecord});
    _state.RunSetAside->EndRecordId.clear();
    _state.RunSetAside->EndRecord.clear();
    ForgetKeptEndRecord(_state);
}

bool BattleRoyaleAnalyticsHandler::MayBringBackTheRunSetAside() const {
    if (!_state.RunSetAside || _state.LevelStartTime) return false;
    const DateTime now = BattleRoyaleServices::Clock()->UtcNow();
    const DateTime window = _model.WindowStartAt(_state.RunSetAside->LastEnrollmentTime);
    // Until the clock comes to that window, however early in it the run was joined, and while the run in the state
    // still plays or owes its pot. A run of that window or a later one in the state leaves it no place
    // (`RunSetAsideHasNoPlace`).
    if (window == DateTime() || now < window || RunSetAsideHasNoPlace()) return false;
    if (_model.IsEnrolled(_state) && _model.IsWithinTime(now)) return false;
    return !(_state.LastResult == Result::Won && _state.LastClaimedRewardTime < _state.LastEnrollmentTime);
}

bool BattleRoyaleAnalyticsHandler::RunSetAsideHasNoPlace() const {
    if (!_state.RunSetAside || _state.LastEnrollmentTime == DateTime()) return false;
    const DateTime window = _model.WindowStartAt(_state.RunSetAside->LastEnrollmentTime);
    const DateTime joined = _model.WindowStartAt(_state.LastEnrollmentTime);
    return window != DateTime() && joined != DateTime() && joined >= window;
}

void BattleRoyaleAnalyticsHandler::LetGoTheRunSetAside() {
    if (!RunSetAsideHasNoPlace()) return;
    BattleRoyaleLogger::Log("A run of the window of the run set aside, or of a later one, is in the state: the run set "
                            "aside goes, with its end.");
    const std::shared_ptr<BattleRoyaleState> aside = std::exchange(_state.RunSetAside, nullptr);
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    if (aside->LastEnrollmentTime == _state.LastEnrollmentTime) {
        // The same run: it is in play here, and ends once.
        _state.EndRecordSent = _state.EndRecordSent || aside->EndRecordSent;
        return;
    }
    if (!aside->EndRecordSent) {
        _state.NoteTheEnd(aside->LastEnrollmentTime);
        SendEndRecords({BattleRoyaleAnalyticsHandler(&_model, aside.get(), &_botsSystem).EndRecordParameters()});
    }
}

void BattleRoyaleAnalyticsHandler::EndTheRunLetGo() const {
    if (_state.EndRecordSent || _state.LastEnrollmentTime == DateTime()) return;
    NoteTheEnd(_state.LastEnrollmentTime);
    SendEndRecords({EndRecordParameters()});
}

void BattleRoyaleAnalyticsHandler::BringBackTheRunSetAside() {
    BattleRoyaleLogger::Log("The clock has come to the window of the run that a join on a clock set back set aside: "
                            "the run is back as it stood.");
    LetTheRunHeldOverAJoinStand();
    std::vector<Json> records;
    if (_state.LastEnrollmentTime != DateTime() && !_state.EndRecordSent) {
        records.push_back(EndRecordParameters());
        _state.NoteTheEnd(_state.LastEnrollmentTime);
    } else if (!_state.EndRecordId.empty()) {
        _state.EndRecords.push_back({.Id = _state.EndRecordId, .Record = _state.EndRecord});
    }
    const std::shared_ptr<BattleRoyaleState> aside = std::exchange(_state.RunSetAside, nullptr);
    aside->RunsEnded = _state.RunsEnded;
    aside->RunsEndedFrom = _state.RunsEndedFrom;
    aside->RunsLetGo = std::move(_state.RunsLetGo);
    aside->EndRecords = std::move(_state.EndRecords);
    aside->EventEndTime = _state.EventEndTime;
    aside->PotsPaid = std::move(_state.PotsPaid);
    aside->PotsPaidHere = std::move(_state.PotsPaidHere);
    aside->LatestWindowPlayed = std::max(aside->LatestWindowPlayed, _state.LatestWindowPlayed);
    aside->LatestWindowPlayedHere = std::max(aside->LatestWindowPlayedHere, _state.LatestWindowPlayedHere);
    aside->TotalEventsPlayed = std::max(aside->TotalEventsPlayed, _state.TotalEventsPlayed);
    aside->SetUpSinceLoaded = _state.SetUpSinceLoaded;
    _state = *aside;
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    SendEndRecords(records);
}

void BattleRoyaleAnalyticsHandler::LetTheRunHeldOverAJoinStand() {
    if (!_state.BeforeJoin) return;
    const std::shared_ptr<BattleRoyaleState> before = std::exchange(_state.BeforeJoin, nullptr);
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    if (!before->EndedAhead || before->EndRecord.empty()) return;
    try {
        // Held, it never went: it goes now under an id of its own, kept until the collector has it.
        EndRecordsKeptIn<BattleRoyaleState>::KeepAndSend(BattleRoyaleServices::Save(), {Json::Parse(before->EndRecord)},
                                                         "Battle royale end");
    } catch (const std::exception& error) {
        BattleRoyaleLogger::LogError("The end record held for the run kept over a join cannot be read", error);
    }
}

bool BattleRoyaleAnalyticsHandler::HoldsARunJoinedOnAClockAhead(bool launch) const {
    if (!_state.BeforeJoin || !_state.BeforeJoin->EndedAhead) return false;
    const KeptEntry& kept = *_state.BeforeJoin->EndedAhead;
    const DateTime now = BattleRoyaleServices::Clock()->UtcNow();
    // Only while the kept run would come back, or at a launch past its window, where it ends as its window ended: a
    // clock merely set back proves nothing of a clock ahead, and the run joined on the right clock must not be lost to
    // it.
    if (_state.BeforeJoin->LastEnrollmentTime != kept.JoinedAt) return false;
    if (!kept.ComesBack(now) && !(launch && kept.StandsForGood(now))) return false;
    const DateTime next = _model.NextStartAt(now);
    // The run joined over it, lost there, was cleared at the end of its cooldown: nothing is in play that the kept run
    // could take the place of. The clear stands at its moment, on the clock it was made on.
    if (RunJoinedOverItWasCleared())
        return next != DateTime() && _state.LastBattleRoyaleResultTime > next + KeptEntry::JoinedAheadSlack();
    const DateTime joined = _model.WindowStartAt(_state.LastEnrollmentTime);
    // A run won or lost there goes too: its end went at the win or the loss, and its pot, if claimed, is marked paid
    // for its window.
    const bool ended = _state.LastResult == Result::Won || _state.LastResult == Result::Failed;
    return next != DateTime() && joined != DateTime() && joined > next + KeptEntry::JoinedAheadSlack() &&
           (!_state.EndRecordSent || JoinedRunsEndIsHeld() || ended);
}

bool BattleRoyaleAnalyticsHandler::RunJoinedOverItWasCleared() const {
    return _state.BeforeJoin && _state.LastEnrollmentTime == DateTime() && _state.LastResult == Result::None;
}

bool BattleRoyaleAnalyticsHandler::JoinedRunsEndIsHeld() const {
    return _state.EndRecordSent && _state.EndedAhead && _state.EndedAhead->JoinedAt == _state.LastEnrollmentTime &&
           !_state.EndRecord.empty();
}

void BattleRoyaleAnalyticsHandler::LetGoARunJoinedOnAClockAhead(bool launch) {
    if (!HoldsARunJoinedOnAClockAhead(launch)) return;
    BattleRoyaleLogger::Log("The run was joined on a clock that had run ahead, and its window has not begun on this "
                            "one: it is let go, and the run kept over the join is back.");
    // Its start went, so its end goes too, once, kept with the state that lets it go: the one held where its end was
    // found on that clock, or one made now; a won run's went at the win, and what the collector has not confirmed of
    // it goes on its way under its own id.
    std::vector<Json> records;
    if (JoinedRunsEndIsHeld()) {
        try {
            records.push_back(Json::Parse(_state.EndRecord));
        } catch (const std::exception& error) {
            BattleRoyaleLogger::LogError("The end record held for the run joined ahead cannot be read", error);
            records.push_back(EndRecordParameters());
        }
    } else if (!_state.EndRecordSent && !RunJoinedOverItWasCleared()) {
        records.push_back(EndRecordParameters());
        _state.NoteTheEnd(_state.LastEnrollmentTime);
    } else if (!_state.EndRecordId.empty()) {
        _state.EndRecords.push_back({.Id = _state.EndRecordId, .Record = _state.EndRecord});
    }
    // A pot claimed there is marked for its window, as the claim marks it: the run of that window won again pays none.
    if (_state.LastResult == Result::Won && _state.LastClaimedRewardTime >= _state.LastEnrollmentTime)
        _state.MarkPotPaid(_model.WindowStartAt(_state.LastEnrollmentTime));
    const std::shared_ptr<BattleRoyaleState> before = std::exchange(_state.BeforeJoin, nullptr);
    before->EndRecords = std::move(_state.EndRecords);
    before->RunsEnded = _state.RunsEnded;
    before->RunsEndedFrom = _state.RunsEndedFrom;
    before->RunsLetGo = std::move(_state.RunsLetGo);
    before->EventEndTime = _state.EventEndTime;
    before->PotsPaid = std::move(_state.PotsPaid);
    before->PotsPaidHere = std::move(_state.PotsPaidHere);
    _state = *before;
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    SendEndRecords(records);
}

void BattleRoyaleAnalyticsHandler::OnMainScreenOpened() {
    if (!_screenTime) _screenTime = std::make_unique<PopupTimeTracker>();
    _screenTime->StartTracking();
}

void BattleRoyaleAnalyticsHandler::OnMainScreenClosed() {
    float seconds = 0;
    if (_screenTime) {
        _screenTime->StopTracking();
        seconds = _screenTime->GetElapsedSeconds();
    }
    MenuClosedAnalyticsData record;
    record.MenuName = EventName;
    record.TimeSpent = seconds;
    record.MilestoneReached = unsigned(std::max(StageReached(), 0));
    if (const int coins = PlayersCoins(); coins > 0) {
        auto reward = std::make_shared<MenuClosedAnalyticsGrantedReward>();
        reward->Claimed = true;
        reward->Step = record.MilestoneReached;
        reward->ProductID = CoinProduct;
        record.GrantedRewards.push_back(std::move(reward));
        record.ClaimedRewards = coins;
    }
    record.Track();
}

void BattleRoyaleAnalyticsHandler::Dispose() {
    _screenTime.reset();
}

} // namespace pitfold
