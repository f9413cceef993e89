#include "game/meta/strikerush/StrikeRushController.h"

#include "engine/scene/Template.h"
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/bots/BotProgressionEngine.h"
#include "game/config/GameSettings.h"
#include "game/config/IGameManager.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/meta/strikerush/StrikeRushAnalytics.h"
#include "game/meta/strikerush/StrikeRushBadgeViewModel.h"
#include "game/meta/strikerush/StrikeRushBotService.h"
#include "game/meta/strikerush/StrikeRushCommandManager.h"
#include "game/meta/strikerush/StrikeRushEndOfLevel.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushLogicService.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushServices.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/meta/strikerush/StrikeRushViewModel.h"
#include "game/meta/strikerush/UIStrikeRushBadge.h"
#include "game/meta/strikerush/UIStrikeRushScreen.h"
#include "game/progression/RewardUtils.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/AccountState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/schedule/EventStartDateAndDuration.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

const Prefab<UIStrikeRushBadge> BadgeTemplate(std::string("screens/strikerush/badge"));
const Prefab<UIStrikeRushLossWarningPopup> LossWarningTemplate(std::string("screens/strikerush/loss_warning"));

std::string PlayerId() {
    return StrikeRushServices::Identity() ? StrikeRushServices::Identity()->GetPlayerId() : std::string();
}

/// The start of the first window after `time`; the empty date without a schedule.
DateTime NextWindowStart(DateTime time) {
    try {
        return MetaEventUtils::GetNextEventStartTime(
            time, EventStartDateAndDurationHelper::GetStartDatesAndDurations(StrikeRushProxy::DateAndDuration()));
    } catch (const std::invalid_argument&) {
        return {};
    }
}

} // namespace

StrikeRushController::StrikeRushController() = default;

StrikeRushController::~StrikeRushController() {
    if (_badge) _badge->GetNode()->Destroy();
}

int StrikeRushController::FeatureGroupId() const {
    const auto& tunables = StrikeRushServices::Tunables();
    return tunables ? tunables->FeatureGroupId(LegacyFeatureId::StrikeRush) : 0;
}

DateTime StrikeRushController::StartDate() const {
    return _model ? _model->StartDate : DateTime::MinValue();
}

bool StrikeRushController::HasPendingRewards() const {
    return _model &&
           (_model->HasUnclaimedSoloMilestonesRewards() || (_model->IsFinished() && HasUnclaimedLeaderboardRewards()));
}

bool StrikeRushController::ShouldBeInitialized() const {
    return StrikeRushProxy::IsFeatureEnabled() && _model;
}

bool StrikeRushController::IsEnrolled() const {
    return _model && _model->IsEnrolled;
}

bool StrikeRushController::IsActive() const {
    return _isInitialized && StrikeRushProxy::IsAvailable() && IsEnrolled();
}

bool StrikeRushController::IsFinished() const {
    return _model && _model->IsFinished();
}

StrikeRushStateFlags& StrikeRushController::Flags() {
    return _state->StateFlags;
}

bool StrikeRushController::IsEventCurrentlyActive() {
    try {
        const EventSchedule windows =
            EventStartDateAndDurationHelper::GetStartDatesAndDurations(StrikeRushProxy::DateAndDuration());
        const DateTime now = StrikeRushProxy::GetSecuredDateTime();
        return std::ranges::any_of(windows, [&](const auto& window) { return window.IsWithin(now); });
    } catch (const std::invalid_argument&) {
        return false;
    }
}

int StrikeRushController::GetNewDifficultyTier(int currentTier, int finalRank, int difficultyLevelsCount,
                                               const StrikeRushLeaderboardTiersConfig& tierConfig) {
    int tier = currentTier;
    if (finalRank <= tierConfig.RankToTiersUp)
        ++tier;
    else if (finalRank >= tierConfig.RankToTiersDown)
        --tier;
    return std::clamp(tier, 0, std::max(difficultyLevelsCount - 1, 0));
}

// ---- Setting up -----------------------------------------------------------------------------------------------------

Task<> StrikeRushController::PreInitializeAsync() {
    if (!StrikeRushProxy::IsFeatureEnabled()) co_return;
    if (!StrikeRushProxy::IsAvailable()) {
        if (IsEventCurrentlyActive()) {
            const Ref<UIManager> screens = StrikeRushServices::Screens();
            if (screens && screens->Home && screens->Home->BadgeManager()) {
                _badge = BadgeTemplate.Instantiate();
                _badge->GetNode()->SetName("StrikeRushButton");
                screens->Home->BadgeManager()->RegisterBadge(_badge, true);
                _badge->InitializeAsDisabled(StrikeRushProxy::FeatureMinLevel());
            }
        }
        co_return;
    }
    // A rush that stands in for one lost from its file knows nothing of the window's starter, checkpoints and places
    // paid: the rush waits, as when it is not offered, until the services' copy comes with them.
    if (StrikeRushServices::AwaitsTheServicesCopy(StrikeRushState().ServerStateKey())) {
        StrikeRushLogger::Log("The strike rush waits for the services' copy of its state.");
        co_return;
    }
    StrikeRushLogger::Log("Initializing Strike Rush Controller..");
    _isInitialized = false;
    _config = StrikeRushConfigProvider::GetConfigObject();
    if (!_config) {
        StrikeRushLogger::Log("Returning because config object is null");
        co_return;
    }
    _profileService = BotProfileProxy::Service;
    _archetypeRepo = BotsSystemProxy::ArchetypeRepository ? BotsSystemProxy::ArchetypeRepository
                                                          : LoadCentralArchetypes("StrikeRush");
    _strikeRushTimer = std::make_shared<StrikeRushTimer>();
    StrikeRushLogger::Log(*_config);
    InitializeModel();
}

void StrikeRushController::InitializeModel() {
    _state = PfdSaveGame::TryGet<StrikeRushState>();
    if (!_state) throw std::runtime_error("The strike rush state is not loaded.");
    // The ends that this build notes are told from its first set-up on, before any join here.
    if (!_state->EndsSentFrom) {
        _state->BeginNotingTheEnds();
        PfdSaveGame::SetDirty<StrikeRushState>();
    }
    // An end that stands on the disk with its record not yet confirmed was cut short: its record goes again.
    EndRecordsKeptIn<StrikeRushState>::SendKept(StrikeRushServices::Save());
    _model = nullptr;
    _viewModel = nullptr;
    _badgeViewModel = nullptr;
    _endOfLevelScreenViewModel = nullptr;
    _logicService = nullptr;
    _botService = nullptr;
    const DateTime now = StrikeRushProxy::GetSecuredDateTime();
    // The joined rushes that a download took the place of end here, once.
    if (!_state->RushesLetGo.empty()) {
        std::vector<Json> records;
        for (const std::shared_ptr<StrikeRushModel>& rush : std::exchange(_state->RushesLetGo, {}))
            if (!std::exchange(rush->HasReportedEnd, true)) {
                _state->NoteTheEnd(*rush);
                records.push_back(
                    std::make_shared<StrikeRushAnalyticsHandler>(rush, CreateBotService(rush, true))->EndRecord());
            }
        PfdSaveGame::SetDirty<StrikeRushState>();
        SendEndRecords(records);
    }
    if (_state->StarterPaidFor) {
        PaidWindows::Add(_state->StartersPaid, *std::exchange(_state->StarterPaidFor, std::nullopt));
        PfdSaveGame::SetDirty<StrikeRushState>();
    }
    // The scene is built again after every level: only the first set-up since the state was loaded is a launch.
    const bool launch = !std::exchange(_state->SetUpSinceLoaded, true);
    LetGoARushJoinedOnAClockAhead(now, launch);
    TakeBackARushEndedAhead(now, launch);
    LetGoARushJoinedAheadWithNothingHeld(now);
    SetUpTheRushInTheState(now, launch);
}

void StrikeRushController::SetUpTheRushInTheState(DateTime now, bool launch) {
    const std::shared_ptr<StrikeRushModel> stored = _state->CurrentStrikeRush;
    if (stored && SettleAPlacePaidBefore(*stored)) PfdSaveGame::SetDirty<StrikeRushState>();
    int rank = -1;

    // A clock set back before the held rush began shows no rush, as it would before any other's window: the held one
    // is kept for the clock's return, where an earlier window's rush in its place would have lost it.
    if (stored && stored->StartDate != DateTime::MinValue() && now < stored->StartDate) {
        StrikeRushLogger::Log("<b>The clock stands before the held Strike Rush began. No model created.</b>");
        return;
    }
    if (stored && stored->StartDate == _config->StartDate) {
        TakeBackAnEndHeardAhead(*stored, now);
        StrikeRushLogger::Log("<b>Loading Current Strike Rush Model from State</b>");
        return SetupModelAndView(StrikeRushModelProvider::CreateModelFromState(*stored));
    }
    if (stored && stored->StartDate != DateTime::MinValue()) {
        // Only a player who joined has a place on the board; one who never did wins nothing there.
        const std::shared_ptr<StrikeRushBotService> ranking =
            stored->IsEnrolled ? CreateBotService(stored, true) : nullptr;
        StrikeRushLogger::Log(
            fmt::format("[TempBotService] Created for Rank Check | Model StartDate: {}", stored->StartDate.ToString()));
        rank = ranking ? ranking->GetPlayerRank(stored->Points) : -1;
        if (stored->EndDate <= now && stored->HasUnclaimedRewards(rank)) {
            StrikeRushLogger::Log("<b>Loading Finished Strike Rush with Pending Rewards</b>");
            SetupModelAndView(StrikeRushModelProvider::CreateModelFromState(*stored));
            return OnEventFinished();
        }
        StrikeRushLogger::Log(
            "<b>Finished Strike Rush with no pending rewards detected. Checking if a new event should be created.</b>");
        if (stored->EndDate <= now) PayAStarterLeftUnpaid(*stored);
        // Found over with nothing left to claim, the rush ends here as its timer would have ended it in a running
        // game: it is counted, and it has one end record. A launch's clock may have run ahead of the player's, so
        // the rush is kept as it stood and the record held back, until a later launch past its window, or a rush
        // joined, lets the end stand. Found while the game runs, on the clock it has run on, the end stands at once.
        if (stored->EndDate <= now && stored->IsEnrolled && !stored->HasReportedEnd) {
            LetTheRushEndedAheadStand();
            if (launch) {
                _state->RushEndedAhead = std::make_shared<StrikeRushModel>(DeepCopy(*stored));
                _state->EndedAhead =
                    KeptEntry{.FoundAt = now, .JoinedAt = stored->StartDate, .WindowEnd = stored->EndDate};
            }
            if (!std::exchange(stored->HasViewedFinishedEvent, true)) ++_state->EventsPlayedCount;
            stored->HasReportedEnd = true;
            _state->NoteTheEnd(*stored);
            // Written even where no rush of this clock takes its place and saves.
            PfdSaveGame::SetDirty<StrikeRushState>();
            const auto analytics = std::make_shared<StrikeRushAnalyticsHandler>(stored, ranking);
            if (launch)
                analytics->OnTimeOut(&*_state->EndedAhead);
            else
                SendEndRecords({analytics->EndRecord()});
        } else if (stored->EndDate <= now && stored->IsEnrolled && _state->BeforeJoin && !_state->EndedAhead &&
                   now >= _config->StartDate && now <= _config->EndDate) {
            // The rush joined over a held one, its end reported on the clock of that join, gives its place to a later
            // window's rush of that clock. It is kept as one found over there, so that the right clock can still let
            // it go and bring the held rush back; its record has gone, and it never comes back itself.
            _state->RushEndedAhead = std::make_shared<StrikeRushModel>(DeepCopy(*stored));
            _state->EndedAhead = KeptEntry{.FoundAt = now, .JoinedAt = stored->StartDate, .WindowEnd = stored->EndDate};
            PfdSaveGame::SetDirty<StrikeRushState>();
        }
    }
    // The rush in the state is done with: a rush set aside whose window this clock has reached takes its place, rather
    // than a new rush of that window.
    if (BringBackARushSetAside(now)) return SetUpTheRushInTheState(now, launch);
    if (now < _config->StartDate || now > _config->EndDate) {
        StrikeRushLogger::Log("<b>Strike Rush is scheduled for the future. No model created.</b>");
        return;
    }
    CreateNewStrikeRush(stored ? stored->CurrentDifficultyBotTier : -1, rank);
}

void StrikeRushController::TakeBackARushEndedAhead(DateTime now, bool launch) {
    if (!_state->EndedAhead) return;
    const KeptEntry& kept = *_state->EndedAhead;
    const std::shared_ptr<StrikeRushModel> current = _state->CurrentStrikeRush;
    // The scene built again on the clock ahead of the launch that kept the rush, or a launch there again, says nothing
    // of the right clock: a level played there without a join leaves the rush kept.
    // While a rush is held over a join made on a clock ahead, the joined rush's end is that clock's too: it stands
    // with the held one's, or goes when the joined rush is let go.
    const bool stands = !_state->BeforeJoin && kept.StandsAtASetUp(now, NextWindowStart(kept.WindowEnd), launch);
    // Where no window has begun since on the clock ahead, the rush in the state is the kept one itself, ended there:
    // only another window's rush joined is a join since.
    const bool joinedSince = current && current->IsEnrolled && current->StartDate != kept.JoinedAt;
    if (stands || !_state->RushEndedAhead || joinedSince) return LetTheRushEndedAheadStand();
    // A rush whose end was reported before it was kept sent its one record: it is kept only to be let go.
    if (!kept.ComesBack(now) || _state->RushEndedAhead->HasReportedEnd) return;
    StrikeRushLogger::Log("<b>The clock stands again inside the window of the rush that a start past it replaced: "
                          "the rush is back as it was.</b>");
    // A download since may have brought a count that never had it.
    if (!_state->RushEndedAhead->HasViewedFinishedEvent)
        _state->EventsPlayedCount = std::max(_state->EventsPlayedCount - 1, 0);
    _state->CurrentStrikeRush = std::exchange(_state->RushEndedAhead, nullptr);
    _state->EndedAhead.reset();
    _state->ForgetTheEnd(*_state->CurrentStrikeRush);
    _state->CurrentStrikeRushViewModelSaved = nullptr;
    _state->BadgeViewModelSavedModel = nullptr;
    PfdSaveGame::SetDirty<StrikeRushState>();
}

void StrikeRushController::TakeBackAnEndHeardAhead(StrikeRushModel& rush, DateTime now) {
    // The testers' tools end a rush on a clock of their own, which this one does not show.
    if (!rush.HasViewedFinishedEvent || now >= rush.EndDate || rush.DebugTimeOffsetSeconds != 0) return;
    // An end heard within a month of the next window's start is taken for the right clock's, which a clock set back
    // after it does not undo; only one heard further on, as a clock that had run ahead hears it, is taken back. A rush
    // that an earlier build ended has no such moment, and is taken back as before.
    if (rush.EndHeardAt != DateTime() &&
        !KeptEntry::FoundOnAClockAhead(rush.EndHeardAt, rush.EndDate, NextWindowStart(rush.EndDate)))
        return;
    StrikeRushLogger::Log("<b>The clock stands again inside the window of the rush whose end a start past it heard: "
                          "the rush goes on.</b>");
    rush.HasViewedFinishedEvent = false;
    rush.EndHeardAt = DateTime();
    _state->EventsPlayedCount = std::max(_state->EventsPlayedCount - 1, 0);
    // The saved screens hold the end that they showed.
    _state->CurrentStrikeRushViewModelSaved = nullptr;
    _state->BadgeViewModelSavedModel = nullptr;
    PfdSaveGame::SetDirty<StrikeRushState>();
}

void StrikeRushController::LetTheRushEndedAheadStand() {
    if (!_state->EndedAhead) return;
    std::optional<KeptEntry> kept = std::exchange(_state->EndedAhead, std::nullopt);
    _state->RushEndedAhead = nullptr;
    PfdSaveGame::SetDirty<StrikeRushState>();
    // The held record goes with the state that lets the end stand, as one reported at once does.
    SendEndRecords(kept->TakeHeldRecords());
}

void StrikeRushController::KeepWhatAJoinReplaces(DateTime windowStart) {
    // What an earlier join held ran its course on the clock of this one.
    LetTheRushHeldOverAJoinStand();
    if (!_state->EndedAhead) return;
    const DateTime next = NextWindowStart(_state->EndedAhead->WindowEnd);
    if (!_state->RushEndedAhead || next == DateTime() || windowStart <= next + KeptEntry::JoinedAheadSlack())
        return LetTheRushEndedAheadStand();
    StrikeRushLogger::Log("<b>A rush well past the next window is joined: the rush that a start past its window "
                          "replaced is held over the join.</b>");
    _state->BeforeJoin = StrikeRushBeforeJoin{.EndedAhead = std::exchange(_state->EndedAhead, std::nullopt),
                                              .RushEndedAhead = std::exchange(_state->RushEndedAhead, nullptr)};
    PfdSaveGame::SetDirty<StrikeRushState>();
}

void StrikeRushController::LetTheRushHeldOverAJoinStand() {
    if (!_state->BeforeJoin) return;
    std::optional<StrikeRushBeforeJoin> before = std::exchange(_state->BeforeJoin, std::nullopt);
    PfdSaveGame::SetDirty<StrikeRushState>();
    if (before->EndedAhead) SendEndRecords(before->EndedAhead->TakeHeldRecords());
}

void StrikeRushController::LetGoARushJoinedOnAClockAhead(DateTime now, bool launch) {
    if (!_state->BeforeJoin) return;
    const StrikeRushBeforeJoin& before = *_state->BeforeJoin;
    if (!before.EndedAhead || !before.RushEndedAhead) return LetTheRushHeldOverAJoinStand();
    const std::shared_ptr<StrikeRushModel> joined = RushJoinedAhead(now);
    const KeptEntry& kept = *before.EndedAhead;
    if (kept.StandsForGood(now)) {
        // Every level builds the scene again, and a launch again on the clock of the join (the joined rush's window
        // over there or not) says nothing of the right clock: the held end stands by the rule of any kept end.
        if (!launch || !kept.StandsAtASetUp(now, NextWindowStart(kept.WindowEnd), launch)) return;
        // Put right past the held rush's window, the clock shows the rush joined ahead as not begun: it goes, and the
        // held rush ends as its window ended.
        if (joined) return LetGoARushJoinedAheadPastTheHeldOne(joined);
        // A launch inside the joined rush's window says nothing of the held one; past both windows, the clock ran on
        // from the held rush's.
        const std::shared_ptr<StrikeRushModel>& current = _state->CurrentStrikeRush;
        if (current && current->IsEnrolled && now >= current->StartDate && now < current->EndDate) return;
        return LetTheRushHeldOverAJoinStand();
    }
    // Only while the held rush would come back: a clock merely set back proves nothing of a clock ahead, and the
    // rush joined on the right clock must not be lost to it.
    if (!kept.ComesBack(now) || !joined) return;
    StrikeRushLogger::Log("<b>The rush was joined on a clock that had run ahead, and its window has not begun on this "
                          "one: it is let go, and the rush held over the join is back.</b>");
    const std::vector<Json> records = LetGoTheRushJoinedAhead(joined);
    std::optional<StrikeRushBeforeJoin> held = std::exchange(_state->BeforeJoin, std::nullopt);
    _state->EndedAhead = std::move(held->EndedAhead);
    _state->RushEndedAhead = std::move(held->RushEndedAhead);
    _state->CurrentStrikeRush = std::make_shared<StrikeRushModel>();
    PfdSaveGame::SetDirty<StrikeRushState>();
    SendEndRecords(records);
}

void StrikeRushController::LetGoARushJoinedAheadWithNothingHeld(DateTime now) {
    const std::shared_ptr<StrikeRushModel> stored = _state->CurrentStrikeRush;
    if (_state->BeforeJoin || !stored || stored->StartDate == DateTime::MinValue() || now >= stored->StartDate) return;
    // A rush far past the next window of this clock, with no rush held over it, would keep every real window's rush
    // back until the clock came to it: a month past the next window is a clock that ran ahead, as for any entry.
    const DateTime next = NextWindowStart(now);
    if (next == DateTime() || stored->StartDate <= next + KeptEntry::JoinedAheadSlack()) return;
    std::vector<Json> records;
    if (stored->IsEnrolled) {
        StrikeRushLogger::Log(
            "<b>The clock stands more than a month before the joined rush's window, with no rush held "
            "over it: the rush is set aside as it stands until the clock comes to its window, and "
            "this clock's windows have their own rushes.</b>");
        records = SetAside(stored);
    }
    _state->CurrentStrikeRush = std::make_shared<StrikeRushModel>();
    _state->CurrentStrikeRushViewModelSaved = nullptr;
    _state->BadgeViewModelSavedModel = nullptr;
    PfdSaveGame::SetDirty<StrikeRushState>();
    SendEndRecords(records);
}

std::vector<Json> StrikeRushController::SetAside(const std::shared_ptr<StrikeRushModel>& joined) {
    std::vector<std::shared_ptr<StrikeRushModel>>& aside = _state->RushesSetAside;
    // A window has one rush: a second one of it is never made while one is set aside.
    if (std::ranges::none_of(aside, [&](const auto& rush) { return rush->StartDate == joined->StartDate; }))
        aside.push_back(joined);
    std::ranges::sort(aside, {}, &StrikeRushModel::StartDate);
    std::vector<Json> records;
    while (aside.size() > StrikeRushState::RushesSetAsideKept) {
        const std::shared_ptr<StrikeRushModel> earliest = aside.front();
        aside.erase(aside.begin());
        std::ranges::move(LetGoTheRushJoinedAhead(earliest), std::back_inserter(records));
    }
    _state->CurrentStrikeRushViewModelSaved = nullptr;
    _state->BadgeViewModelSavedModel = nullptr;
    PfdSaveGame::SetDirty<StrikeRushState>();
    return records;
}

bool StrikeRushController::BringBackARushSetAside(DateTime now) {
    std::vector<std::shared_ptr<StrikeRushModel>>& aside = _state->RushesSetAside;
    if (aside.empty() || aside.front()->StartDate > now) return false;
    const std::shared_ptr<StrikeRushModel>& current = _state->CurrentStrikeRush;
    // A rush in play, or one whose end this state has yet to settle, keeps its place.
    if (current && current->StartDate != DateTime::MinValue() && current->IsEnrolled &&
        (now < current->EndDate || !current->HasReportedEnd))
        return false;
    StrikeRushLogger::Log("<b>The clock has come to the window of a rush that a clock set back set aside: the rush is "
                          "back as it stood.</b>");
    _state->CurrentStrikeRush = aside.front();
    aside.erase(aside.begin());
    _state->CurrentStrikeRushViewModelSaved = nullptr;
    _state->BadgeViewModelSavedModel = nullptr;
    PfdSaveGame::SetDirty<StrikeRushState>();
    return true;
}

void StrikeRushController::LetGoARushJoinedAheadPastTheHeldOne(const std::shared_ptr<StrikeRushModel>& joined) {
    StrikeRushLogger::Log("<b>The rush was joined on a clock that had run ahead, and its window has not begun on this "
                          "one, which stands past the window of the rush held over the join: the rush joined is let "
                          "go, and the held rush's end stands.</b>");
    std::vector<Json> records = LetGoTheRushJoinedAhead(joined);
    std::optional<StrikeRushBeforeJoin> held = std::exchange(_state->BeforeJoin, std::nullopt);
    // The held rush was counted and its end found by the start that kept it; it stands again as that start left it,
    // for the next rush to follow, and its held record goes.
    std::shared_ptr<StrikeRushModel> ended = std::move(held->RushEndedAhead);
    ended->HasViewedFinishedEvent = true;
    ended->HasReportedEnd = true;
    _state->CurrentStrikeRush = std::move(ended);
    std::ranges::move(held->EndedAhead->TakeHeldRecords(), std::back_inserter(records));
    PfdSaveGame::SetDirty<StrikeRushState>();
    SendEndRecords(records);
}

bool StrikeRushController::WasJoinedAhead(const std::shared_ptr<StrikeRushModel>& joined, DateTime now) {
    const DateTime next = NextWindowStart(now);
    // Its window lies further on than a month past the next one of this clock, so whatever of its end this state holds
    // (heard there with rewards still to claim, or reported, its place paid there too) is the clock ahead's too.
    return joined && joined->IsEnrolled && next != DateTime() &&
           joined->StartDate > next + KeptEntry::JoinedAheadSlack();
}

std::shared_ptr<StrikeRushModel> StrikeRushController::RushJoinedAhead(DateTime now) const {
    const std::shared_ptr<StrikeRushModel>& current = _state->CurrentStrikeRush;
    // Found over on the clock of its join with nothing to claim, it is kept with its end held, as it stood before that
    // end; the rush in the state is then the same one ended, which goes with it.
    const std::shared_ptr<StrikeRushModel>& kept = _state->RushEndedAhead;
    const bool keptJoined = _state->EndedAhead && kept && kept->StartDate == _state->EndedAhead->JoinedAt;
    if (keptJoined && current && current->StartDate == kept->StartDate)
        return WasJoinedAhead(kept, now) ? kept : nullptr;
    if (WasJoinedAhead(current, now)) return current;
    if (keptJoined && WasJoinedAhead(kept, now)) return kept;
    return nullptr;
}

std::vector<Json> StrikeRushController::LetGoTheRushJoinedAhead(const std::shared_ptr<StrikeRushModel>& joined) {
    // Its start went, so its end goes too, once: the one held with it where its end was found, or one made now.
    _state->NoteTheJoinLetGo(*joined);
    std::vector<Json> records;
    if (joined == _state->RushEndedAhead) {
        records = _state->EndedAhead->TakeHeldRecords();
        // That end counted it, or one heard before it did; let go, it counts no more than one let go before its end.
        _state->EventsPlayedCount = std::max(_state->EventsPlayedCount - 1, 0);
        _state->EndedAhead.reset();
        _state->RushEndedAhead = nullptr;
    } else {
        // An end heard there counted it; one reported there, at the last claim of what it owed, sent its record.
        if (joined->HasViewedFinishedEvent) _state->EventsPlayedCount = std::max(_state->EventsPlayedCount - 1, 0);
        if (!joined->HasReportedEnd)
            records.push_back(
                std::make_shared<StrikeRushAnalyticsHandler>(joined, CreateBotService(joined, true))->EndRecord());
    }
    // Its starter was paid for that window: joined there again, the rush does not pay it twice. A starter paid now
    // is marked as it pays; this keeps the mark of one paid before that, and of the checkpoints and place.
    _state->MarkWhatItPaid(*joined);
    _state->CurrentStrikeRushViewModelSaved = nullptr;
    _state->BadgeViewModelSavedModel = nullptr;
    return records;
}

void StrikeRushController::SendEndRecords(const std::vector<Json>& records) {
    if (!EndRecordsKeptIn<StrikeRushState>::KeepAndSend(StrikeRushServices::Save(), records, "Strike rush end"))
        for (const Json& record : records)
            Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), record);
}

void StrikeRushController::CreateNewStrikeRush(int previousTier, int previousRank) {
    if (!_config) throw std::invalid_argument("StrikeRushConfigObject cannot be null");
    if (!_state) throw std::invalid_argument("StrikeRushState cannot be null");
    if (!_strikeRushTimer) throw std::invalid_argument("Timer cannot be null");
    std::shared_ptr<StrikeRushModel> model = StrikeRushModelProvider::CreateModel(*_config);
    if (!model) throw std::logic_error("Failed to create StrikeRushModel");
    // The screens' memories belong to the event that ended.
    _state->CurrentStrikeRushViewModelSaved = nullptr;
    _state->BadgeViewModelSavedModel = nullptr;
    SetupModelAndView(model);

    const DifficultyConfig* band =
        _model->LeaderboardTiersConfig.GetDifficultyConfigForLevel(StrikeRushProxy::PlayerLevelNumber());
    if (previousTier >= 0 && previousRank >= 0 && band)
        _model->CurrentDifficultyBotTier = GetNewDifficultyTier(
            previousTier, previousRank, int(band->DifficultyTiers.size()), _model->LeaderboardTiersConfig);
    SaveStrikeRush();
}

void StrikeRushController::SetupModelAndView(std::shared_ptr<StrikeRushModel> model) {
    _model = std::move(model);
    _logicService = std::make_unique<StrikeRushLogicService>(_model);
    StrikeRushLogger::Log(*_model);
    const std::string playerId = PlayerId();

    std::shared_ptr<StrikeRushViewModelSavedModel> screenSaved;
    std::shared_ptr<StrikeRushBadgeViewModelSavedModel> badgeSaved;
    SocialEventPlayers participants;
    int currentRank = -1;
    if (_model->IsEnrolled) {
        if (_botService) _botService->StopRankTimer();
        _botService = CreateBotService(_model, false);
        currentRank = _botService ? _botService->GetPlayerRank(_model->Points) : -1;
        screenSaved = _state->CurrentStrikeRushViewModelSaved;
        if (!screenSaved) {
            screenSaved = std::make_shared<StrikeRushViewModelSavedModel>(*_model);
            screenSaved->LastKnownLeaderboardPlayerRank = currentRank;
            screenSaved->LastViewedMultiplier = _model->MultiplierIndex;
            const auto current = _model->GetCurrentSoloMilestone();
            screenSaved->LastViewedSoloProgressionPoints = current ? current->GetCurrentPointsProgress() : 0;
            screenSaved->LastViewedEventFinished = _model->IsFinished();
            if (current) screenSaved->SetLastViewedMilestone(current);
        }
        if (_botService)
            if (auto board = _botService->GetLeaderboardAtCurrentMinute(_model->Points))
                participants = std::move(*board);
        badgeSaved = _state->BadgeViewModelSavedModel;
        if (!badgeSaved) {
            badgeSaved = std::make_shared<StrikeRushBadgeViewModelSavedModel>();
            badgeSaved->LastViewedRank = currentRank;
            badgeSaved->LastViewedMultiplier = _model->MultiplierIndex;
            badgeSaved->LastViewedUnclaimedRewardsCount = int(_model->GetUnclaimedSoloMilestonesRewards().size());
        }
        // Saved outcomes hold copies of the checkpoints; the replays must see the event's own.
        RelinkMilestones(screenSaved->PendingOutcomes, *_model);
        RelinkMilestones(badgeSaved->PendingOutcomes, *_model);
    } else {
        screenSaved = std::make_shared<StrikeRushViewModelSavedModel>(*_model);
        screenSaved->LastKnownLeaderboardPlayerRank = -1;
        badgeSaved = std::make_shared<StrikeRushBadgeViewModelSavedModel>();
        badgeSaved->LastViewedRank = -1;
    }
    _viewModel =
        std::make_shared<StrikeRushViewModel>(_model, _strikeRushTimer, screenSaved, std::move(participants),
                                              currentRank, playerId, !_state->StateFlags.HasSeenInfoScreenAsFtue);
    _badgeViewModel = std::make_shared<StrikeRushBadgeViewModel>(_model, _state, badgeSaved, _strikeRushTimer);
    _endOfLevelScreenViewModel = std::make_shared<StrikeRushEndOfLevelScreenViewModel>(_model);
}

Task<> StrikeRushController::InitializeAsync() {
    SetupController();
    InitializeViews();
    StrikeRushLogger::Log("StrikeRushController: initialized successfully");
    co_return;
}

void StrikeRushController::SetupController() {
    _badgeViewModel->OnSaveLastState.Subscribe(Lifetime(), this, &StrikeRushController::SaveBadgeViewModelState);
    _analyticsHandler = std::make_shared<StrikeRushAnalyticsHandler>(_model, _botService);
    _commandManager = std::make_shared<StrikeRushCommandManager>(shared_from_this(), _model, _viewModel, _state);
    _strikeRushTimer->StartTimer(_model->EndDate);
    SubscribeEvents();
    _isInitialized = true;
}

void StrikeRushController::InitializeViews() {
    if (!_badgeViewModel || !_endOfLevelScreenViewModel) return;
    const Ref<UIManager> screens = StrikeRushServices::Screens();
    if (!screens) return;
    if (!_badge && screens->Home && screens->Home->BadgeManager()) {
        _badge = BadgeTemplate.Instantiate();
        _badge->GetNode()->SetName("StrikeRushButton");
        screens->Home->BadgeManager()->RegisterBadge(_badge, false);
    }
    if (_badge) {
        _badge->Initialize(_badgeViewModel, StrikeRushProxy::IsSpecialItemX2BonusActive());
        if (screens->Home && screens->Home->BadgeManager()) screens->Home->BadgeManager()->RefreshLayout();
    }
    if (screens->EndOfLevel) {
        if (!screens->EndOfLevel->GetScreen<UIStrikeRushLossWarningPopup>())
            screens->EndOfLevel->RegisterScreen(LossWarningTemplate.Instantiate());
        screens->EndOfLevel->InitializeView<UIStrikeRushLossWarningPopup>(_endOfLevelScreenViewModel);
        screens->EndOfLevel->InitializeLoseWarningInfoItem<UIStrikeRushLossWarningInfoItem>(_endOfLevelScreenViewModel);
    }
    if (screens->GameQuitConfirm)
        screens->GameQuitConfirm->InitializeLossInfoItem<UIStrikeRushLossWarningInfoItem>(_endOfLevelScreenViewModel);
}

void StrikeRushController::SubscribeEvents() {
    // Subscribing again, as a reinitialisation does, keeps the one subscription that each already has.
    const Owner lifetime = Lifetime();
    GameEventsProxy::OnLevelCompleted.Subscribe(lifetime, this, &StrikeRushController::OnLevelCompleted);
    IGameManager::OnGameLost.Subscribe(lifetime, this, &StrikeRushController::OnLevelFailed);
    GameEventsProxy::OnLevelQuit.Subscribe(lifetime, this, &StrikeRushController::OnLevelQuit);
    _strikeRushTimer->OnTimerFinished.Subscribe(lifetime, this, &StrikeRushController::OnTimerFinished);
    _viewModel->OnSaveLastState.Subscribe(lifetime, this, &StrikeRushController::SaveViewModelState);
    UIStrikeRushBadge::OnStrikeRushBadgeClicked.Subscribe(lifetime, this,
                                                          &StrikeRushController::UIStrikeRushBadgeOnClicked);
    UIStrikeRushBadge::OnAnimateRewardFinished.Subscribe(lifetime, this,
                                                         &StrikeRushController::UIStrikeRushBadgeAnimateRewardFinished);
    UIStrikeRushScreen::OnStrikeRushInfoClicked.Subscribe(lifetime, this,
                                                          &StrikeRushController::UIStrikeRushOnInfoClicked);
    UIStrikeRushScreen::OnStrikeSeeFirstPositionTooltip.Subscribe(
        lifetime, this, &StrikeRushController::UIStrikeRushScreenOnOnStrikeSeeFirstPositionTooltip);
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        account->DisplayNameChanged.Subscribe(lifetime, this, &StrikeRushController::PlayerInfoChange);
        account->AvatarFrameIdChanged.Subscribe(lifetime, this, &StrikeRushController::PlayerInfoChange);
        account->AvatarPictureIdChanged.Subscribe(lifetime, this, &StrikeRushController::PlayerInfoChange);
    }
}

void StrikeRushController::ReinitializeIfNeeded() {
    StrikeRushLogger::Log("<b>Reinitializing Strike Rush after rewards claimed</b>");
    SetupController();
    InitializeViews();
}

void StrikeRushController::Dispose() {
    if (_logicService) _logicService->Dispose();
    if (_botService) _botService->StopRankTimer();
    _analyticsHandler = nullptr;
    _commandManager = nullptr;
    if (_strikeRushTimer) _strikeRushTimer->StopTimer();
    if (_badge) _badge->GetNode()->Destroy();
    _badge = nullptr;
    _isInitialized = false;
}

// ---- Level results --------------------------------------------------------------------------------------------------

void StrikeRushController::OnLevelCompleted(const LevelCompletedData& data) {
    if (data.IsBreakTime) return;
    StrikeRushLogger::Log("OnLevelCompleted");
    if (!Progress(1, true) && _model)
        StrikeRushAnalyticsHandler::SendEventProgress(
            StrikeRushAnalyticsHandler::EventProgressRecord(*_model, _botService.get()));
}

void StrikeRushController::OnLevelFailed() {
    StrikeRushLogger::Log("OnLevelFailed");
    Progress(0);
}

void StrikeRushController::OnLevelQuit() {
    StrikeRushLogger::Log("OnLevelQuit");
    Progress(0);
}

bool StrikeRushController::Progress(int amount, bool reported) {
    if (!_model || !_logicService) return false;
    if (!_model->IsEnrolled && (amount == 0 || !_model->CanEnroll())) return false;
    if (_model->IsFinished()) return false;
    const int level = StrikeRushProxy::PlayerLevelNumber();
    bool enrolledNow = false;
    if (!_model->IsEnrolled) {
        _model->Enroll(level);
        OnPlayerEnrolled();
        enrolledNow = true;
    }
    OnProgressAdded(_logicService->Progress(amount, level));
    if (!_state->StateFlags.HasFirstEnrolled) _state->StateFlags.HasFirstEnrolled = true;
    SaveStrikeRush();
    Json progress = reported ? StrikeRushAnalyticsHandler::EventProgressRecord(*_model, _botService.get()) : Json();
    if (enrolledNow)
        KeepTheStartRecord(std::move(progress));
    else
        StrikeRushAnalyticsHandler::SendEventProgress(progress);
    if (enrolledNow && PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::JoinedEvent);
    return true;
}

void StrikeRushController::KeepTheStartRecord(Json progress) {
    // The start record reaches the disk with the enrolment in one write, and only then goes: a kill before the write
    // enrols the player again at the next win, and one after it leaves the record to go again under the same id. The
    // level's progress record follows it; with the write failed, the start waits for a later write that holds it, and
    // that level's progress is kept behind it.
    const Json record = StrikeRushAnalyticsHandler::EventStartRecord(*_model, *_state);
    const auto thenProgress = [progress = std::move(progress)](bool) {
        StrikeRushAnalyticsHandler::SendEventProgress(progress);
    };
    if (!EndRecordsKeptIn<StrikeRushState>::KeepStartAndSend(StrikeRushServices::Save(), record, "Strike rush start",
                                                             thenProgress)) {
        Analytics::CustomEvent(EventStartAnalyticsData().AnalyticEventName(), record);
        thenProgress(true);
    }
}

void StrikeRushController::OnPlayerEnrolled() {
    StrikeRushLogger::Log("[StrikeRushController] Player enrolled - initializing bot service.");
    // Joining a rush makes the end of one that an earlier start replaced stand, unless the join was made on a clock
    // that had run ahead.
    KeepWhatAJoinReplaces(_model->StartDate);
    if (_botService) _botService->StopRankTimer();
    _botService = CreateBotService(_model, false);
    UpdateLeaderboardInViewModel();
    if (_badgeViewModel) _badgeViewModel->OnEnrollmentCompleted();
}

void StrikeRushController::OnProgressAdded(StrikeRushOutcomeList outcomes) {
    // A starter or a checkpoint that another rush of the window paid is settled before the badge sees it, so none
    // flies in nor waits to be claimed.
    const bool starterSettled = SettleAStarterPaidBefore();
    const bool placeSettled = _model && SettleAPlacePaidBefore(*_model);
    if (SettleCheckpointsPaidBefore() || starterSettled || placeSettled) SaveStrikeRush();
    // Without opponents there is no rank to check, but the screens still show the points.
    if (_botService)
        if (std::optional<StrikeRushOutcomes> rank = _botService->CheckPlayerRank(_model->Points)) {
            _model->LastLeaderboardRank = rank->LeaderboardRank;
            outcomes.push_back(std::move(*rank));
        }
    if (_viewModel) _viewModel->AddOutcomes(outcomes);
    if (_badgeViewModel) _badgeViewModel->AddOutcomes(outcomes);
    StrikeRushLogger::Log(outcomes);
    StrikeRushLogger::Log(*_model);
}

void StrikeRushController::OnLeaderboardRankChanged(const StrikeRushOutcomes& outcome) {
    if (!_viewModel || !_model) return;
    StrikeRushLogger::Log(
        fmt::format("OnLeaderboardRankChanged new {} old : {}", outcome.LeaderboardRank, _model->LastLeaderboardRank));
    if (outcome.OutcomeType == StrikeRushOutcomeType::LeaderboardRankChanged)
        _model->LastLeaderboardRank = outcome.LeaderboardRank;
    _viewModel->AddOutcomes({outcome});
    if (_badgeViewModel) _badgeViewModel->AddOutcomes({outcome});
}

void StrikeRushController::OnTimerFinished() {
    if (_badgeViewModel) _badgeViewModel->OnTimeOut();
    OnEventFinished();
}

void StrikeRushController::OnEventFinished() {
    StrikeRushLogger::Log("<b>Event Finished Outcome</b>");
    // An event's end is heard again at each start that finds it over with rewards to claim, and at the claim that
    // sets the rush up again; it is counted the first time, whichever road that was. It is reported then too when it
    // owes nothing, and otherwise once the last of what it owes is claimed, so that the report says what was paid.
    if (!_model->HasViewedFinishedEvent) {
        ++_state->EventsPlayedCount;
        _model->HasViewedFinishedEvent = true;
        _model->EndHeardAt = StrikeRushProxy::GetSecuredDateTime();
        if (!OwesRewardsAtItsEnd()) ReportEnd();
    }
    _model->HasViewedFinishedEvent = true;
    const StrikeRushOutcomeList finished{{.OutcomeType = StrikeRushOutcomeType::EventFinished}};
    if (_viewModel) _viewModel->AddOutcomes(finished);
    if (_badgeViewModel) _badgeViewModel->AddOutcomes(finished);
    SaveStrikeRush();
}

// ---- Opponents ------------------------------------------------------------------------------------------------------

std::shared_ptr<SocialEventPlayersData> StrikeRushController::GetPlayerForBotsService() const {
    auto player = std::make_shared<SocialEventPlayersData>();
    player->id = PlayerId();
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        player->Nickname = account->DisplayName();
        player->AvatarPicture = account->AvatarPictureId();
        player->AvatarFrame = account->AvatarFrameId();
    }
    player->Score = _model ? _model->Points : 0;
    player->HasSeasonPass = SeasonPassProxy::HasSeasonPass();
    player->SetIsLocalPlayer(true);
    player->SetCanParticipate(true);
    return player;
}

std::shared_ptr<StrikeRushBotService> StrikeRushController::CreateBotService(std::shared_ptr<StrikeRushModel> model,
                                                                             bool temporary) {
    if (!_archetypeRepo || !_profileService) {
        StrikeRushLogger::LogWarning("The bot system is not ready: the board has no opponents.");
        return nullptr;
    }
    std::function<void(const StrikeRushOutcomes&)> onRankChanged;
    if (!temporary)
        onRankChanged =
            Guard(Lifetime(), [this](const StrikeRushOutcomes& outcome) { OnLeaderboardRankChanged(outcome); });
    auto player = GetPlayerForBotsService();
    player->Score = model->Points;
    return std::make_shared<StrikeRushBotService>(std::move(model), std::move(player), _profileService, _archetypeRepo,
                                                  std::move(onRankChanged));
}

void StrikeRushController::UpdateLeaderboardInViewModel() {
    if (!_viewModel || !_model) return;
    const int rank = _botService ? _botService->GetPlayerRank(_model->Points) : -1;
    SocialEventPlayers participants;
    if (_botService)
        if (auto board = _botService->GetLeaderboardAtCurrentMinute(_model->Points)) participants = std::move(*board);
    EnsurePlayerSeasonPassStatus(participants);
    _viewModel->UpdateLeaderboard(std::move(participants), rank);
}

void StrikeRushController::EnsurePlayerSeasonPassStatus(const SocialEventPlayers& participants) const {
    // A pass bought since the board was made shows at once.
    const std::string id = PlayerId();
    for (const auto& participant : participants)
        if (participant->id == id) participant->HasSeasonPass = SeasonPassProxy::HasSeasonPass();
}

void StrikeRushController::PlayerInfoChange() {
    if (_botService) _botService->UpdatePlayerData(GetPlayerForBotsService());
}

// ---- Rewards --------------------------------------------------------------------------------------------------------

bool StrikeRushController::HasUnclaimedLeaderboardRewards() const {
    if (!_model || !_botService) return false;
    return _model->HasUnclaimedLeaderboardRewards(_botService->GetPlayerRank(_model->Points));
}

HeldRewardList StrikeRushController::GetUnclaimedLeaderboardRewards() const {
    if (!_model || !_botService) return {};
    return _model->GetUnclaimedLeaderboardRewards(_botService->GetPlayerRank(_model->Points));
}

bool StrikeRushController::HasUnclaimedSoloMilestonesRewards() const {
    return _model && _model->HasUnclaimedSoloMilestonesRewards();
}

HeldRewardList StrikeRushController::GetUnclaimedSoloMilestonesRewards() const {
    return _model ? _model->GetUnclaimedSoloMilestonesRewards() : std::vector<RewardSettings>{};
}

bool StrikeRushController::OwesRewardsAtItsEnd() const {
    return _model && _model->IsFinished() && _model->HasViewedFinishedEvent &&
           (HasUnclaimedSoloMilestonesRewards() || HasUnclaimedLeaderboardRewards());
}

void StrikeRushController::ReportEnd() {
    // A rush that the player never entered had no start for them, and ends with no record either.
    if (!_model->IsEnrolled || std::exchange(_model->HasReportedEnd, true)) return;
    _state->NoteTheEnd(*_model);
    // The record lists what the rush paid: a starter whose flight has not landed by now is paid, or settled, first.
    PayAStarterLeftUnpaid(*_model);
    // A start that finds the event over has set nothing up yet, so the report is made from the model at hand. It
    // reaches the disk with the mark in one write, and only then goes: a kill before the write reports the end
    // again at the next start, and one after it leaves the record to go again under the same id, which the
    // collector counts once.
    const Json record = std::make_shared<StrikeRushAnalyticsHandler>(_model, _botService)->EndRecord();
    SaveStrikeRush();
    SendEndRecords({record});
}

void StrikeRushController::ClaimAllUnclaimedSoloMilestonesRewards() {
    if (!_model) return;
    const bool owed = OwesRewardsAtItsEnd();
    SettleAStarterPaidBefore();
    SettleCheckpointsPaidBefore();
    std::vector<RewardSettings> rewards = _model->GetUnclaimedSoloMilestonesRewards();
    // Each window is marked with what it pays, in the same save as the claim.
    for (const auto& milestone : _model->SoloMilestones)
        if (milestone->Id != 0 && milestone->IsCompleted())
            PaidCheckpoints::Add(_state->CheckpointsPaid, _model->StartDate, milestone->Id);
    // The starter checkpoint pays when its flight lands; if that never came, it pays with the others.
    bool starter = false;
    for (const auto& milestone : _model->SoloMilestones)
        if (milestone->Id == 0 && milestone->IsCompleted()) {
            rewards.insert(rewards.end(), milestone->Rewards().begin(), milestone->Rewards().end());
            starter = true;
        }
    if (starter) PaidWindows::Add(_state->StartersPaid, _model->StartDate);
    ClaimRewardsAndSave(rewards, [model = _model] { model->ClaimAllUnclaimedSoloMilestonesRewards(); });
    if (owed && !OwesRewardsAtItsEnd()) ReportEnd();
}

void StrikeRushController::ClaimUnclaimedLeaderboardRewards() {
    if (!_model || !_botService) return;
    const int rank = _botService->GetPlayerRank(_model->Points);
    if (!_model->HasUnclaimedLeaderboardRewards(rank)) return;
    const bool owed = OwesRewardsAtItsEnd();
    // The window is marked with what it pays, in the same save as the claim; one paid before pays nothing.
    const bool paidBefore = SettleAPlacePaidBefore(*_model);
    PaidWindows::Add(_state->PlacesPaid, _model->StartDate);
    ClaimRewardsAndSave(paidBefore ? std::vector<RewardSettings>() : _model->GetUnclaimedLeaderboardRewards(rank),
                        [model = _model] { model->ClaimUnclaimedLeaderboardRewards(); });
    if (owed && !OwesRewardsAtItsEnd()) ReportEnd();
    if (_model->IsFinished() && !_model->HasUnclaimedRewards(rank)) ReinitializeIfNeeded();
}

void StrikeRushController::ClaimRewardsAndSave(const std::vector<RewardSettings>& rewards,
                                               const std::function<void()>& claimStep) {
    GetRewards(rewards);
    claimStep();
    StrikeRushLogger::Log(*_model);
    StrikeRushLogger::Log("Notify Rewards");
    if (_badgeViewModel) _badgeViewModel->NotifyRewardsCollected();
    SaveStrikeRush();
}

void StrikeRushController::GetRewards(const std::vector<RewardSettings>& rewards) {
    for (const RewardSettings& reward : RewardUtils::CombineRewards(GameSettings::UnpackRewards(rewards)))
        GrantRewards(reward, EventId);
}

void StrikeRushController::GrantRewards(const RewardSettings& reward, const std::string& eventId) {
    Require(StrikeRushServices::Resources(), "the resources manager")
        ->GrantRewards(reward, eventId, ResourceFlowReason::Other, {}, true);
    if (IPlayfabManager* manager = StrikeRushServices::Backend(); manager && manager->Inventory())
        manager->Inventory()->DebouncedSendInventoryChanges({}, true);
}

bool StrikeRushController::SettleAStarterPaidBefore() {
    if (!_model || !PaidWindows::Has(_state->StartersPaid, _model->StartDate)) return false;
    const auto starter = std::ranges::find(_model->SoloMilestones, 0, &StrikeRushSoloMilestone::Id);
    if (starter == _model->SoloMilestones.end() || !(*starter)->IsCompleted()) return false;
    StrikeRushLogger::Log("The starter of this window was paid in another rush of it: it is settled unpaid.");
    (*starter)->ChangeState(StrikeRushSoloMilestoneState::Claimed);
    _model->StarterPaidInAnotherRush = true;
    return true;
}

bool StrikeRushController::SettleCheckpointsPaidBefore() {
    if (!_model) return false;
    bool settled = false;
    for (const auto& milestone : _model->SoloMilestones) {
        if (milestone->Id == 0 || !milestone->IsCompleted() ||
            !PaidCheckpoints::Has(_state->CheckpointsPaid, _model->StartDate, milestone->Id))
            continue;
        StrikeRushLogger::Log(fmt::format(
            "Checkpoint {} of this window was paid in another rush of it: it is settled unpaid.", milestone->Id));
        milestone->ChangeState(StrikeRushSoloMilestoneState::Claimed);
        _model->CheckpointsPaidInAnotherRush.push_back(milestone->Id);
        settled = true;
    }
    return settled;
}

bool StrikeRushController::SettleAPlacePaidBefore(StrikeRushModel& rush) {
    if (rush.LeaderboardRewardsClaimed || !PaidWindows::Has(_state->PlacesPaid, rush.StartDate)) return false;
    StrikeRushLogger::Log("The place of this window was paid in another rush of it: it is settled unpaid.");
    rush.LeaderboardRewardsClaimed = true;
    rush.PlacePaidInAnotherRush = true;
    return true;
}

void StrikeRushController::PayAStarterLeftUnpaid(StrikeRushModel& rush) {
    const auto starter = std::ranges::find(rush.SoloMilestones, 0, &StrikeRushSoloMilestone::Id);
    if (starter == rush.SoloMilestones.end() || !(*starter)->IsCompleted()) return;
    if (PaidWindows::Has(_state->StartersPaid, rush.StartDate)) {
        StrikeRushLogger::Log("The starter of this window was paid in another rush of it: it is settled unpaid.");
        rush.StarterPaidInAnotherRush = true;
    } else {
        StrikeRushLogger::Log("The rush ended with its starter unpaid: it is paid now.");
        GetRewards((*starter)->Rewards());
        PaidWindows::Add(_state->StartersPaid, rush.StartDate);
    }
    (*starter)->SetState(StrikeRushSoloMilestoneState::Claimed);
    // Queued for the services with the goods, as a starter that flies in is.
    StrikeRushState::SaveAndSyncWithBackend();
}

void StrikeRushController::UIStrikeRushBadgeAnimateRewardFinished(const RewardSettings& reward) {
    GrantStarterReward(reward);
}

void StrikeRushController::GrantStarterReward(const RewardSettings& reward) {
    // Paid once: the checkpoint is marked and saved with the grant, so neither a second flight nor claiming all pays
    // it again.
    if (!_model || _model->SoloMilestones.empty()) return;
    const auto starter = std::ranges::find(_model->SoloMilestones, 0, &StrikeRushSoloMilestone::Id);
    if (starter == _model->SoloMilestones.end() || !(*starter)->IsCompleted()) return;
    // The window is marked with the grant, in the same save as the claim.
    if (!SettleAStarterPaidBefore()) {
        GrantRewards(reward, EventId);
        PaidWindows::Add(_state->StartersPaid, _model->StartDate);
        (*starter)->ChangeState(StrikeRushSoloMilestoneState::Claimed);
    }
    SaveStrikeRush();
}

// ---- Screens' requests ----------------------------------------------------------------------------------------------

void StrikeRushController::SetOnboardingEnrollState(bool hasFirstEnrolled) {
    if (_state->StateFlags.HasFirstEnrolled != hasFirstEnrolled) _state->StateFlags.HasFirstEnrolled = hasFirstEnrolled;
}

void StrikeRushController::SetSeenScreenFinishedEventState() {
    if (_model) _model->HasSeenScreenAfterEventFinished = _model->IsFinished();
}

void StrikeRushController::HideBadge() {
    if (_badgeViewModel) _badgeViewModel->Hide();
}

void StrikeRushController::UIStrikeRushBadgeOnClicked() {
    if (!_isInitialized || !_commandManager) return;
    // Not awaited: a dropped task runs on, and its failure is logged.
    (void)_commandManager->OnBadgeClicked();
}

void StrikeRushController::UIStrikeRushOnInfoClicked() {
    if (!_isInitialized || !_commandManager) return;
    (void)_commandManager->OnInfoClicked();
}

void StrikeRushController::UIStrikeRushScreenOnOnStrikeSeeFirstPositionTooltip() {
    if (_model) _model->HasSeenFirstPositionTooltip = true;
}

Task<> StrikeRushController::CheckScreensToOpen() {
    StrikeRushLogger::Log("[Home Animation] Striker Rush On Boarding Screen Check");
    if (!_isInitialized || !_commandManager) {
        StrikeRushLogger::Log("[Home Animation] Striker Rush On Boarding Screen Check Return");
        co_return;
    }
    co_await _commandManager->CheckScreensToOpen();
}

Task<> StrikeRushController::OnHomeAnimationCheck() {
    if (!_isInitialized || !_commandManager) co_return;
    co_await _commandManager->OnHomeAnimationCheckFlow();
}

// ---- Saving ---------------------------------------------------------------------------------------------------------

void StrikeRushController::SaveStrikeRush() {
    StrikeRushLogger::Log("SaveStrikeRush");
    _state->CurrentStrikeRush = _model;
    if (_viewModel) _state->CurrentStrikeRushViewModelSaved = _viewModel->SavedModel();
    if (_badgeViewModel) _state->BadgeViewModelSavedModel = _badgeViewModel->SavedModelPointer();
    StrikeRushState::SaveAndSyncWithBackend();
}

void StrikeRushController::SaveViewModelState() {
    StrikeRushLogger::Log("Save View Model State");
    if (_viewModel) StrikeRushLogger::Log(*_viewModel->SavedModel());
    SaveStrikeRush();
}

void StrikeRushController::SaveBadgeViewModelState(std::shared_ptr<StrikeRushBadgeViewModelSavedModel> savedModel) {
    if (_badgeViewModel) _badgeViewModel->SetSavedViewModel(savedModel);
    StrikeRushLogger::Log("[SaveBadgeViewModelState] Save completed successfully.");
    if (savedModel) StrikeRushLogger::Log(*savedModel);
    SaveStrikeRush();
}

Json StrikeRushController::GetAnalytics() const {
    if (!_isInitialized || !_model || !_model->IsEnrolled) return Json();
    try {
        return StrikeRushAnalyticsHandler::LevelEndBlock(*_model, _botService.get(),
                                                         _viewModel ? _viewModel->GetAlreadyClaimedRewards() : 0);
    } catch (const std::exception& error) {
        StrikeRushLogger::LogWarning(fmt::format("The level-end block could not be built: {}", error.what()));
        return Json();
    }
}

void StrikeRushController::PreloadData(const OrderedMap<std::string, std::string>& playerData) {
    try {
        const auto state = PfdSaveGame::TryGet<StrikeRushState>();
        if (!state || !playerData.contains(USER_DATA_STRIKE_RUSH_STATE)) return;
        StrikeRushLogger::Log("Preload Data from server");
        const auto snapshot =
            FromJson<StrikeRushBackendSnapshot>(Json::Parse(playerData.at(USER_DATA_STRIKE_RUSH_STATE)));
        const std::optional<StrikeRushConfigObject> config = StrikeRushConfigProvider::GetConfigObject();
        if (!config) throw std::runtime_error("There is no strike rush configuration.");
        state->ApplySnapshot(snapshot, *config);
        PfdSaveGame::SetDirty<StrikeRushState>();
    } catch (const std::exception& error) {
        Log::Exception(error, "StrikeRushController.PreloadData");
    }
}

} // namespace pitfold
