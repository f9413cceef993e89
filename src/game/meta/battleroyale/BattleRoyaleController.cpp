#include "game/meta/battleroyale/BattleRoyaleController.h"

#include <utility>

#include "core/Log.h"
#include "game/backend/hosted/social/bots/BotProfileService.h"
#include "game/config/IGameManager.h"
#include "game/framework/IPopupManager.h"
#include "game/gameflow/Bootstrapper.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/battleroyale/BattleRoyaleAnalyticsHandler.h"
#include "game/meta/battleroyale/BattleRoyaleBotsBehaviour.h"
#include "game/meta/battleroyale/BattleRoyaleBotsSystem.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/meta/battleroyale/BattleRoyaleNotificationsHandler.h"
#include "game/meta/battleroyale/BattleRoyaleScreenCommands.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/meta/battleroyale/BattleRoyaleStateCommands.h"
#include "game/meta/battleroyale/ui/BattleRoyaleBadgeViewModel.h"
#include "game/meta/battleroyale/ui/BattleRoyaleEndOfLevel.h"
#include "game/meta/battleroyale/ui/BattleRoyaleMainScreenViewModel.h"
#include "game/meta/battleroyale/ui/UIBattleRoyaleBadge.h"
#include "game/progression/LevelCompletedData.h"
#include "game/progression/LevelData.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/util/ITime.h"
#include "sdk/analytics/AnalyticsEventTracker.h"

namespace pitfold {
namespace {

using Result = BattleRoyaleState::Result;

const Prefab<UIBattleRoyaleBadge> BadgeTemplate(std::string("screens/battleroyale/badge"));

bool IsRunGoingOrJustEnded(BattleRoyaleBadgeState state) {
    return state == BattleRoyaleBadgeState::BattleRoyaleOngoing ||
           state == BattleRoyaleBadgeState::BattleRoyaleOngoingExpired;
}

} // namespace

std::shared_ptr<BattleRoyaleController> BattleRoyaleController::Current() {
    const Ref<Bootstrapper> bootstrapper = BattleRoyaleServices::Boot();
    auto controller = bootstrapper ? bootstrapper->Feature<BattleRoyaleController>() : nullptr;
    return controller && controller->IsInitialized() ? controller : nullptr;
}

BattleRoyaleController::BattleRoyaleController() {
    _model = BattleRoyaleModel::CreateFromConfig();
    _state = BattleRoyaleServices::Save()->Get<BattleRoyaleState>();
    // The scene is built again after every level: only the first controller since the state was loaded is a launch.
    const bool launch = !_state->SetUpSinceLoaded;

    _botsSystem = std::make_unique<BattleRoyaleBotsSystem>(
        std::make_shared<BattleRoyaleBotsBehaviour>(_model->BotsConfig, _model->NumberOfStages),
        std::make_shared<DefaultBotProfileService>(), _model.get());
    // The ends that this build notes are told from its first set-up on, before any join here.
    if (!_state->RunsEndedFrom) {
        _state->BeginNotingTheEnds();
        PfdSaveGame::SetDirty<BattleRoyaleState>();
    }
    // Runs that a download took the place of, with nothing else to end them, end here once, each with its own field,
    // before any run kept here takes the state.
    if (!_state->RunsLetGo.empty()) {
        for (const std::shared_ptr<BattleRoyaleState>& run : std::exchange(_state->RunsLetGo, {})) {
            _botsSystem->Initialize(_model->BotsConfig.BotsCount, run->LastBotSystemSeed);
            BattleRoyaleAnalyticsHandler(_model.get(), run.get(), _botsSystem.get()).EndTheRunLetGo();
        }
        PfdSaveGame::SetDirty<BattleRoyaleState>();
    }
    // A run joined on a clock that had run ahead goes before anything is set up for it, with its own field for its
    // record, and the run that its join replaced is back.
    if (BattleRoyaleAnalyticsHandler(_model.get(), _state.get(), _botsSystem.get())
            .HoldsARunJoinedOnAClockAhead(launch)) {
        _botsSystem->Initialize(_model->BotsConfig.BotsCount, _state->LastBotSystemSeed);
        BattleRoyaleAnalyticsHandler(_model.get(), _state.get(), _botsSystem.get())
            .LetGoARunJoinedOnAClockAhead(launch);
    }
    // So does one that a clock set back made way for, once the clock has come to its window: the run in its place
    // ends first, with its own field.
    if (BattleRoyaleAnalyticsHandler(_model.get(), _state.get(), _botsSystem.get()).MayBringBackTheRunSetAside()) {
        _botsSystem->Initialize(_model->BotsConfig.BotsCount, _state->LastBotSystemSeed);
        BattleRoyaleAnalyticsHandler(_model.get(), _state.get(), _botsSystem.get()).BringBackTheRunSetAside();
    } else if (BattleRoyaleAnalyticsHandler(_model.get(), _state.get(), _botsSystem.get()).RunSetAsideHasNoPlace()) {
        // One that can never come back goes with its own end, and its own field for it.
        _botsSystem->Initialize(_model->BotsConfig.BotsCount, _state->RunSetAside->LastBotSystemSeed);
        BattleRoyaleAnalyticsHandler(_model.get(), _state.get(), _botsSystem.get()).LetGoTheRunSetAside();
    }
    if (_model->IsEnrolled(*_state) || _state->LastResult == Result::Won)
        _botsSystem->Initialize(_model->BotsConfig.BotsCount, _state->LastBotSystemSeed);

    _analyticsHandler = std::make_unique<BattleRoyaleAnalyticsHandler>(_model.get(), _state.get(), _botsSystem.get());
    // An end held back comes undone now if the clock is back inside the run's window, or stands, before the badge and
    // the screens read whether the run is still in play.
    _analyticsHandler->TakeBackAnEndOfAClockThatRanAhead(launch);
    _notificationsHandler = std::make_unique<BattleRoyaleNotificationsHandler>(_model.get(), _state.get());

    _mainScreenViewModel =
        std::make_shared<BattleRoyaleMainScreenViewModel>(_model.get(), _state.get(), _botsSystem.get());
    _badgeViewModel = std::make_shared<BattleRoyaleBadgeViewModel>(_model.get(), _mainScreenViewModel, _state.get(),
                                                                   _botsSystem.get(), _analyticsHandler.get(), EventId,
                                                                   BattleRoyaleServices::Popups(), Lifetime());
    const Ref<BattleRoyaleController> self(this);
    _endOfLevelScreenViewModel =
        std::make_shared<BattleRoyaleEndOfLevelScreenViewModel>(_model.get(), _state.get(), [self]() -> Task<> {
            return self ? self->OpenMainScreenAndWaitForClose() : Task<>();
        });

    const auto mainScreenCommand = [&](BattleRoyaleScreenSource source) {
        BattleRoyaleAnalyticsHandler* analytics = _analyticsHandler.get();
        return std::make_shared<BattleRoyaleOpenMainScreenCommand>(
            _model.get(), _mainScreenViewModel, [analytics] { analytics->OnMainScreenOpened(); },
            [analytics] { analytics->OnMainScreenClosed(); }, source);
    };
    _levelCompletedMainScreenCommand = mainScreenCommand(BattleRoyaleScreenSource::LevelCompleted);
    _levelQuitMainScreenCommand = mainScreenCommand(BattleRoyaleScreenSource::LevelQuit);
    _levelFailedMainScreenCommand = mainScreenCommand(BattleRoyaleScreenSource::LevelFailed);

    _resetSegmentationCommand = std::make_unique<BattleRoyaleResetSegmentationCommand>(_model.get(), _state.get());
    _levelFailStageCommand = std::make_unique<BattleRoyaleFailStageCommand>(_model.get(), _state.get());
    _updateReviveCountCommand = std::make_unique<BattleRoyaleUpdateReviveCountCommand>(_model.get(), _state.get());
    BattleRoyaleState* state = _state.get();
    _completeStageCommand = std::make_unique<BattleRoyaleCompleteStageCommand>(
        _model.get(), state, [state] { return state->LevelStartTime; },
        [] { return BattleRoyaleServices::ServerTime(); });

    BindViews();
    _resetSegmentationCommand->Execute();

    GameEventsProxy::OnLevelStarted.Subscribe(Lifetime(), this, &BattleRoyaleController::OnLevelStarted);
    GameEventsProxy::OnLevelCompleted.Subscribe(Lifetime(), this, &BattleRoyaleController::OnLevelCompleted);
    GameEventsProxy::OnPlayerRevived.Subscribe(Lifetime(), this, &BattleRoyaleController::OnPlayerRevived);
    IGameManager::OnGameLost.Subscribe(Lifetime(), this, &BattleRoyaleController::OnLevelFailed);
    AnalyticsEventTracker::EventDelivered.Subscribe(
        Lifetime(), [](const ::pitfold::EventId& id) { BattleRoyaleAnalyticsHandler::OnRecordDelivered(id); });
    _isInitialized = true;
    if (IsActive()) BindEndOfLevelViews();

    // An end that stands on the disk with its record not yet confirmed was cut short: its record goes again, unless it
    // is held back still.
    BattleRoyaleAnalyticsHandler::SendKeptEndRecord();
    // A level still marked as started was left by a crash or a kill: it counts as lost, and its loss is recorded as a
    // lost level's end would have recorded it. No level is in play while the controller is made, so the mark goes in
    // any case: one that the run can no longer count, as a level that its window closed on, would otherwise keep the
    // run from its expired end record for good.
    if (_state->LevelStartTime) {
        OnLevelFailed();
        if (std::exchange(_levelChangedRun, false) && !_state->EndRecordSent && _state->LastResult == Result::Failed) {
            _analyticsHandler->SendEventProgressAnalytics(false);
            _analyticsHandler->SendEventEndAnalytics();
        }
        ClearLevelStart();
    }
    // A run whose window closed while the player was away, or at home, ends here if nothing else ended it.
    _analyticsHandler->SendEndIfRunExpired();
    _state->SetUpSinceLoaded = true;
}

BattleRoyaleController::~BattleRoyaleController() = default;

void BattleRoyaleController::BindViews() {
    const Ref<UIManager> screens = BattleRoyaleServices::Screens();
    if (!screens) return;
    // Below the event's level the badge would only stay hidden; the scene is built again after every level.
    if (screens->Home && screens->Home->BadgeManager() && _model->IsLevelReached()) {
        _badge = BadgeTemplate.Instantiate();
        _badge->GetNode()->SetName("BattleRoyaleBadge");
        _badge->Initialize(_badgeViewModel);
        screens->Home->BadgeManager()->RegisterBadge(_badge, true);
    }
}

void BattleRoyaleController::BindEndOfLevelViews() {
    // Binding makes the loss rows of every feature, which otherwise wait until a level is lost: a player who is
    // not in a run does not pay for them.
    if (std::exchange(_endOfLevelViewsBound, true)) return;
    const Ref<UIManager> screens = BattleRoyaleServices::Screens();
    if (!screens) return;
    if (screens->EndOfLevel) {
        screens->EndOfLevel->InitializeView<UIBattleRoyaleLossWarningPopup>(_endOfLevelScreenViewModel);
        screens->EndOfLevel->InitializeLoseWarningInfoItem<UIBattleRoyaleLossWarningInfoItem>(
            _endOfLevelScreenViewModel);
    }
    if (screens->GameQuitConfirm)
        screens->GameQuitConfirm->InitializeLossInfoItem<UIBattleRoyaleLossWarningInfoItem>(_endOfLevelScreenViewModel);
}

bool BattleRoyaleController::IsActive() const {
    return _isInitialized && _model && _model->IsAvailable() && _model->IsEnrolled(*_state);
}

bool BattleRoyaleController::IsEnrolled() const {
    return _model && _model->IsEnrolled(*_state);
}

bool BattleRoyaleController::ShouldSkipCurrentLevel() const {
    return !IsActive() || _isBreaktimeLevel || !IsRunGoingOrJustEnded(_badgeViewModel->CachedBadgeState);
}

void BattleRoyaleController::OnLevelStarted(bool) {
    IProgressionService* const progression = BattleRoyaleServices::Progression();
    const auto level = progression ? progression->GetActiveLevelData() : nullptr;
    _isBreaktimeLevel = level && level->Type == LevelDifficultyType::Breaktime;
    _levelChangedRun = false;
    if (ShouldSkipCurrentLevel()) return;
    BindEndOfLevelViews();
    const DateTime start = BattleRoyaleServices::Clock()->UtcNow();
    _state->LastAttemptTime = start;
    _state->LevelStartTime = start;
    PfdSaveGame::SetDirty<BattleRoyaleState>();
    BattleRoyaleLogger::LogLevelEvent("Level Started", start, _model->IsWithinTime(start));
    BattleRoyaleLogger::LogTimeWindowInfo(_model->StartDate, _model->EndDate, start);
}

void BattleRoyaleController::ClearLevelStart() {
    if (!_state->LevelStartTime) return;
    _state->LevelStartTime.reset();
    PfdSaveGame::SetDirty<BattleRoyaleState>();
}

void BattleRoyaleController::OnLevelCompleted(const LevelCompletedData& data) {
    if (data.IsBreakTime || ShouldSkipCurrentLevel()) return;
    _levelChangedRun = _completeStageCommand->Execute();
    ClearLevelStart();
}

void BattleRoyaleController::OnLevelFailed() {
    if (ShouldSkipCurrentLevel()) return;
    _levelChangedRun = _levelFailStageCommand->Execute();
    ClearLevelStart();
}

void BattleRoyaleController::OnPlayerRevived() {
    _updateReviveCountCommand->Execute();
}

Task<> BattleRoyaleController::HandleLevelCompletionAsync() {
    if (ShouldSkipCurrentLevel()) co_return;
    if (!IsRunInPlay(_badgeViewModel->GetCurrentBadgeState())) co_return;
    co_await OpenMainScreenAndWaitForCloseAsync(_levelCompletedMainScreenCommand);
    if (_state->LastResult == Result::Won)
        co_await UIProxy::WaitForScreenToCloseByIdAsync(BattleRoyaleScreenIds::Reward);
}

Task<> BattleRoyaleController::HandleLevelQuitAsync() {
    if (ShouldSkipCurrentLevel()) co_return;
    if (!IsRunInPlay(_badgeViewModel->GetCurrentBadgeState())) co_return;
    _levelChangedRun = _levelFailStageCommand->Execute();
    ClearLevelStart();
    co_await OpenMainScreenAndWaitForCloseAsync(_levelQuitMainScreenCommand);
}

bool BattleRoyaleController::ShouldExecuteGameOverSequence() const {
    return !_isBreaktimeLevel && _model->ShouldExecuteGameOverSequence(*_state, _badgeViewModel->CachedBadgeState);
}

Task<> BattleRoyaleController::OpenMainScreenAndWaitForClose() {
    if (!_isInitialized || !ShouldExecuteGameOverSequence()) return Task<>();
    return OpenMainScreenAndWaitForCloseAsync(_levelFailedMainScreenCommand);
}

Task<>
BattleRoyaleController::OpenMainScreenAndWaitForCloseAsync(std::shared_ptr<BattleRoyaleOpenMainScreenCommand> command) {
    if (!_isInitialized) co_return;
    co_await CommandExtensions::ExecuteWithInteractionDisabled(std::move(command), EventId);
    co_await UIProxy::WaitForScreenToCloseByIdAsync(BattleRoyaleScreenIds::Main);
}

Json BattleRoyaleController::GetEndOfLevelEvent() {
    if (!_isInitialized || _isBreaktimeLevel ||
        !_model->ShouldSendEndOfLevelAnalytics(*_state, _badgeViewModel->CachedBadgeState))
        return nullptr;
    // The run's records tell what this level did to it. A level played after the run has ended (won and not yet
    // seen at home, or with the pot unclaimed) still finds the last result in the state, and must not tell it again.
    // Nor does a level played after the run's end record went.
    const bool changedRun = std::exchange(_levelChangedRun, false) && !_state->EndRecordSent;
    switch (changedRun ? _state->LastResult : Result::None) {
    case Result::Failed:
        _analyticsHandler->SendEventProgressAnalytics(false);
        _analyticsHandler->SendEventEndAnalytics();
        break;
    case Result::Progressed: _analyticsHandler->SendEventProgressAnalytics(true); break;
    case Result::Won:
        _analyticsHandler->SendEventProgressAnalytics(true);
        _analyticsHandler->SendEventEndAnalytics();
        break;
    case Result::None: break;
    }
    return _analyticsHandler->GetEndOfLevelEvent();
}

std::vector<Notification> BattleRoyaleController::ScheduleNotifications(DateTime nowUtc) {
    if (!_isInitialized) return {};
    return _notificationsHandler->ScheduleNotifications(nowUtc, IsEnrolled());
}

void BattleRoyaleController::Dispose() {
    if (_analyticsHandler) _analyticsHandler->Dispose();
    if (_badgeViewModel) _badgeViewModel->Dispose();
    if (_badge) _badge->GetNode()->Destroy();
}

} // namespace pitfold
