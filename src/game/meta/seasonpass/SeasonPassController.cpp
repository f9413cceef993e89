#include "game/meta/seasonpass/SeasonPassController.h"

#include "core/async/Wait.h"
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/RewardType.h"
#include "game/framework/IPopupManager.h"
#include "game/framework/OwnerSpan.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/seasonpass/LogicService.h"
#include "game/meta/seasonpass/SeasonPassAnalyticsHandler.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/commands/SeasonPassCommandManager.h"
#include "game/meta/seasonpass/model/ModelProvider.h"
#include "game/meta/seasonpass/ui/SeasonPassBadgeViewModel.h"
#include "game/meta/seasonpass/ui/SeasonPassViewModel.h"
#include "game/meta/seasonpass/ui/UISeasonPassBadge.h"
#include "game/meta/seasonpass/ui/UISeasonPassPopups.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreen.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreenWidgets.h"
#include "game/progression/LevelCompletedData.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomePending.h"
#include "game/ui/home/profile/AvatarFramesCollection.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/screens/IUIService.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/team/UITeamChat.h"
#include "game/util/async/Timer.h"

namespace pitfold {
namespace {

constexpr const char* PurchaseLivesSource = "season_pass_purchase";

/// The trigger that tells the season pass about a premium pass from the backend, once the meta layer is up.
struct BackendPremiumTrigger final : Object {
    void Fire() {
        armed.End();
        SeasonPassEvents::FirePremiumPassActivatedFromBackend();
    }
    /// From being registered until it fires; registering again arms it once.
    OwnerSpan armed;
};

BackendPremiumTrigger& Trigger() {
    static BackendPremiumTrigger trigger;
    return trigger;
}

void RecordForUpload() {
    if (const auto player = PfdSaveGame::TryGet<PlayerState>()) {
        player->AddToRecordData(GameRecordType::UpdateSeasonPassState, SeasonPassServices::ServerTime());
        PfdSaveGame::SetDirty<PlayerState>();
    }
}

void SetPremiumStatus(bool premium) {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    const auto account = PfdSaveGame::TryGet<AccountState>();
    if (!player || !account) return;
    account->HasSeasonPass = premium;
    const Ref<StateSyncService> sync = SeasonPassServices::Sync();
    if (!sync || !sync->IsNewStateSyncEnabled()) {
        player->AddToRecordData(GameRecordType::UpdateCustomData, SeasonPassServices::ServerTime());
        PfdSaveGame::SetDirty<PlayerState>();
    }
}

/// Pays what a season joined on a clock ahead holds, as the last season's popups pay it: its rewards reached and not
/// claimed, and its vault. Such a season is never offered as the last one, so this is its only payment. Nothing is
/// paid while claims are held; true when something was.
bool PayWhatASeasonAheadHolds(SeasonPassModel& ahead) {
    if (ahead.ClaimsHeld() || !SeasonPassServices::Resources()) return false;
    const std::vector<RewardSettings> rewards = ahead.TakeAllUnclaimedRewards();
    for (const RewardSettings& reward : rewards)
        SeasonPassProxy::GiveRewards(reward, SeasonPassController::EventId);
    const bool vault = ahead.HoldsAVaultToPay();
    if (vault) {
        ahead.Bank.IsClaimed = true;
        SeasonPassProxy::GiveRewards(RewardType::Coin, ahead.Bank.Value, SeasonPassController::EventId);
    }
    return vault || !rewards.empty();
}

} // namespace

SeasonPassController::SeasonPassController(Ref<IUIService> uiService, Owner lifetime)
    : _uiService(uiService), _lifetime(lifetime) {
    _config = ConfigProvider::GetConfigObject();
    SeasonPassTooltipStyles::RegisterStyles();
    _passTimer = std::make_shared<Timer>();
    InitializeState();
    if (!_model) return;
    _analyticsHandler = std::make_shared<SeasonPassAnalyticsHandler>(_model, _viewModel);
    _commandManager = std::make_shared<SeasonPassCommandManager>(this, _model, _viewModel, _state);
    SeasonPassProxy::InitializeViews(_badgeViewModel);
    // Heard before the timer starts, so that a season already over says so at once.
    Subscribe();
    // A season whose end stood is over whatever its dates say.
    _passTimer->StartTimer(_model->EndStands() ? SeasonPassProxy::GetSecuredDateTime() : _model->EndDate);
    _isInitialized = true;
    SeasonPassEvents::FireSeasonPassInitialized();
}

SeasonPassController::~SeasonPassController() = default;

void SeasonPassController::InitializeState() {
    _state = Require(PfdSaveGame::TryGet<SeasonPassState>(), "the season pass state");
    _viewState = Require(PfdSaveGame::TryGet<SeasonPassLocalViewState>(), "the season pass view state");
    const DateTime now = SeasonPassProxy::GetSecuredDateTime();
    // The season of the clock's month, whether it runs or its end stood.
    const auto ofThisMonth = [now](const std::shared_ptr<SeasonPassModel>& pass) {
        return pass && pass->StartDate <= now && now <= pass->EndDate && pass->IsEnrollmentDateForThisPass() &&
               !pass->IsPastItsEnd();
    };
    const auto holdsNow = [&](const std::shared_ptr<SeasonPassModel>& pass) {
        return ofThisMonth(pass) && !pass->EndStands();
    };
    std::shared_ptr<SeasonPassModel> saved = _state->CurrentSeasonPass;
    if (!holdsNow(saved) && ofThisMonth(_state->PreviousSeasonPass)) {
        std::shared_ptr<SeasonPassModel> previous = _state->PreviousSeasonPass;
        if (previous->EndStands()) {
            // Its end was found on the right clock, and a clock set back into its month takes nothing back: the season
            // shows as ended, with its claims, earns nothing more, and no fresh one of that month is offered.
            SeasonPassLogger::Log("<b>The clock is back in the previous season, whose end stood: showing it ended</b>");
        } else {
            // The clock is back in the season kept as the previous one, as a clock that ran ahead and is put right
            // is: that season goes on where it was, with nothing claimed in it paid again.
            SeasonPassLogger::Log("<b>The clock is back in the previous season: taking it up again</b>");
            previous->EndFoundAt.reset();
        }
        // The one begun meanwhile, if joined, waits in its place.
        _state->PreviousSeasonPass = saved && saved->IsEnrolled() ? saved : nullptr;
        _state->CurrentSeasonPass = previous;
        saved = std::move(previous);
        PfdSaveGame::SetDirty<SeasonPassState>();
    }
    const bool valid = ofThisMonth(saved);
    if (!valid && _config) {
        SeasonPassLogger::Log("<b>Season Pass state invalid or finished, created New Model for Current</b>");
        // Only a season that the player joined is kept; the rest starts afresh. Its end is the first start's that
        // found it: one shown ended since keeps that moment.
        const bool endFoundNow = saved && saved->IsEnrolled() && !saved->EndFoundAt && now > saved->EndDate;
        bool paidOut = false;
        if (saved && saved->IsEnrolled()) {
            if (endFoundNow) saved->EndFoundAt = now;
            // The season it puts out of the previous place may be one joined on a clock ahead, which waited there for
            // the clock to come to it: it goes now, so what it holds is paid once, here.
            const std::shared_ptr<SeasonPassModel> putOut = _state->PreviousSeasonPass;
            if (putOut && putOut != saved && putOut->StartDate > saved->StartDate) {
                SeasonPassLogger::Log("<b>A season joined on a clock ahead makes way: paying what it holds</b>");
                paidOut = PayWhatASeasonAheadHolds(*putOut);
            }
            _state->PreviousSeasonPass = saved;
        }
        CreateNewSeason();
        // The end goes to the disk at once, with the season made in its place: a start killed before its next save
        // would lose it, and a clock set back into the month would then take the season up again and let it earn on.
        // So does a payment of a season put out, in the same write as the season that put it out.
        if ((endFoundNow || paidOut) && PfdSaveGame::Instance)
            (void)PfdSaveGame::Instance->SaveDirtyStatesNowAsync("season pass end found");
        return;
    }
    SeasonPassLogger::Log("<b>Loading Current Season Model from State</b>");
    if (_config && saved) {
        _model = ModelProvider::CreateModelFromState(
            _config, *saved, SeasonPassStateExtensions::IsInPurchasedPasses(&_state->PurchasedSeasonPasses, _config));
    } else {
        _model = saved;
    }
    if (!_model) return;
    _model->Initialize();
    _logicService = std::make_unique<LogicService>(_model);
    _logicService->Progress(0, false);
    _state->CurrentSeasonPass = _model;
    BuildViewModels(false);
}

void SeasonPassController::CreateNewSeason() {
    if (!_config) throw std::invalid_argument("SeasonPassConfigObject cannot be null");
    if (!_state) throw std::invalid_argument("SeasonPassState cannot be null");
    if (!_passTimer) throw std::invalid_argument("Timer cannot be null");
    _model = ModelProvider::CreateModel(_config);
    if (!_model) throw std::logic_error("Failed to create SeasonPassModel");
    _model->Initialize();
    _logicService = std::make_unique<LogicService>(_model);
    _logicService->Progress(0, false);
    SeasonPassLogger::LogModel(*_model);
    BuildViewModels(true);
    _state->CurrentSeasonPass = _model;
    _viewState->ViewModelSavedModel = _viewModel->SavedModel();
    _viewState->BadgeViewModelSavedModel = _badgeViewModel->SavedModel();
    SaveAndMirror();
}

void SeasonPassController::BuildViewModels(bool fresh) {
    if (!fresh && _viewState->ViewModelSavedModel)
        _viewModel = std::make_shared<SeasonPassViewModel>(_model, *_viewState->ViewModelSavedModel, _passTimer);
    else
        _viewModel = std::make_shared<SeasonPassViewModel>(_model, _passTimer);
    if (!fresh && _viewState->BadgeViewModelSavedModel)
        _badgeViewModel =
            std::make_shared<SeasonPassBadgeViewModel>(_model, *_viewState->BadgeViewModelSavedModel, _passTimer);
    else
        _badgeViewModel = std::make_shared<SeasonPassBadgeViewModel>(_model, _passTimer);
}

void SeasonPassController::SaveAndMirror() {
    // A copy that came down while the game ran may have made the season shown here the previous one: it is not put
    // in the current place as well, where it would stand twice and put out the season that the copy brought.
    if (_state->PreviousSeasonPass != _model) _state->CurrentSeasonPass = _model;
    PfdSaveGame::SetDirty<SeasonPassState>();
    PfdSaveGame::SetDirty<SeasonPassLocalViewState>();
    RecordForUpload();
}

void SeasonPassController::Subscribe() {
    const Owner lifetime = _lifetime;
    SeasonPassEvents::Register(&_seasonPassListener, lifetime);
    SeasonPassEvents::Register(_analyticsHandler.get(), lifetime);
    SeasonPassEvents::Register(_badgeViewModel.get(), lifetime);
    GameEventsProxy::OnLevelCompleted.Subscribe(lifetime, this, &SeasonPassController::OnLevelCompleted);
    _passTimer->OnTimerFinished.Subscribe(lifetime, [] { SeasonPassEvents::FirePassTimeOut(); });
    // The view models may outlive the controller on a screen that is still closing.
    _viewModel->OnSaveLastState =
        Guard(lifetime, [this](const SeasonPassViewModelSavedModel& saved) { SaveViewModelState(saved); });
    _viewModel->OnFirstLockedPremiumRewardClick = Guard(lifetime, [this] { OnActivatePremiumRequested(); });
    _badgeViewModel->OnSaveLastState.Subscribe(lifetime, this, &SeasonPassController::SaveBadgeState);
    UISeasonPassBadge::OnSeasonPassBadgeClicked.Subscribe(lifetime,
                                                          [this] { (void)_commandManager->OnBadgeClicked(); });
    UISeasonPassScreen::OnSeasonPassInfoClicked.Subscribe(
        lifetime, [this] { (void)_commandManager->OnOpenSeasonPassInfoScreen(); });
    UISeasonPassScreen::OnSeasonPassProgressBarClicked.Subscribe(
        lifetime, [this] { (void)_commandManager->OnOpenSeasonPassInfoScreen(); });
    UISeasonPassScreen::OnSeasonPassActivatePremiumClicked.Subscribe(lifetime, this,
                                                                     &SeasonPassController::OnActivatePremiumRequested);
    UISeasonPassScreen::OnSeasonPassScreenOpened.Subscribe(lifetime, _analyticsHandler.get(),
                                                           &SeasonPassAnalyticsHandler::OnSeasonPassScreenOpened);
    UISeasonPassScreen::OnSeasonPassScreenClosed.Subscribe(lifetime, _analyticsHandler.get(),
                                                           &SeasonPassAnalyticsHandler::OnSeasonPassScreenClosed);
    UISeasonPassPurchasePremiumScreen::OnSeasonPassActivatePremiumClicked.Subscribe(
        lifetime, this, &SeasonPassController::OnSeasonPassActivatePremiumClicked);
    UISeasonPassUnclaimedRewardsScreen::OnClaimScreenCloses.Subscribe(lifetime,
                                                                      [this] { _model->ClaimAllUnclaimedRewards(); });
    UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Subscribe(lifetime, this,
                                                                   &SeasonPassController::ClaimBonusVault);
    UITeamChatSeasonPassGift::Clicked.Subscribe(lifetime,
                                                [this] { (void)_commandManager->OnTeamChatSeasonPassGiftClicked(); });
}

void SeasonPassController::Dispose() {
    if (_commandManager) _commandManager->Detach();
    if (_logicService) _logicService->Dispose();
    if (_analyticsHandler) _analyticsHandler->Dispose();
    if (_passTimer) _passTimer->StopTimer();
    _isInitialized = false;
}

bool SeasonPassController::IsPremiumActive() const {
    return _model && _model->IsPremiumActive();
}

void SeasonPassController::Progress(int amount) {
    if (_logicService) _logicService->Progress(amount, true);
}

void SeasonPassController::ClaimAllUnclaimedRewards() {
    if (const auto previous = _state ? _state->LastSeasonOver() : nullptr) previous->ClaimAllUnclaimedRewards();
}

Json SeasonPassController::GetAnalytics() const {
    if (!_isInitialized || !_analyticsHandler) return nullptr;
    return _analyticsHandler->GetAnalytics();
}

Task<> SeasonPassController::OnHomeAnimationCheck() {
    if (!_isInitialized) co_return;
    co_await _commandManager->OnHomeAnimationCheckFlow();
}

Task<> SeasonPassController::CheckScreensToOpen() {
    if (!_isInitialized) co_return;
    co_await _commandManager->CheckScreensToOpen();
}

Task<> SeasonPassController::OpenSeasonPassUnClaimedRewardsPopUp() {
    if (!_isInitialized) co_return;
    co_await _commandManager->OnOpenSeasonPassUnclaimedRewardsPopUp();
}

Task<> SeasonPassController::OpenSeasonPassBonusBankPopUp() {
    if (!_isInitialized) co_return;
    co_await _commandManager->OnOpenSeasonPassBonusBankPopup();
}

Task<> SeasonPassController::OnIapShopActivateClick() {
    if (!_isInitialized) co_return;
    if (_model->IsExpired()) {
        SeasonPassLogger::LogWarning("Season Pass is expired, cannot activate premium.");
        co_return;
    }
    (void)co_await _commandManager->OnOpenSeasonPassActivatePremiumScreen(SeasonPassAnalyticsHandler::EntryPointShop);
}

Task<PlacementBannerActivateClickResult> SeasonPassController::OnPlacementBannerActivateClick() {
    if (!_isInitialized) co_return PlacementBannerActivateClickResult::Error("Failed to open season pass screen");
    const Ref<UIScreenBase> screen = co_await _commandManager->OnOpenSeasonPassActivatePremiumScreen(
        SeasonPassAnalyticsHandler::EntryPointEndOfLevel);
    if (!screen) co_return PlacementBannerActivateClickResult::Error("Failed to open season pass screen");
    co_await UIProxy::WaitForScreenToCloseAsync(screen);
    co_return IsPremiumActive() ? PlacementBannerActivateClickResult::Purchased()
                                : PlacementBannerActivateClickResult::ClosedWithoutPurchase();
}

void SeasonPassController::LogModel() const {
    if (_model) SeasonPassLogger::LogModel(*_model);
}

void SeasonPassController::SaveViewModelState(const SeasonPassViewModelSavedModel& savedModel) {
    SeasonPassLogger::Log("Save View Model State");
    SeasonPassLogger::LogSavedModel(savedModel);
    _viewState->ViewModelSavedModel = savedModel;
    PfdSaveGame::SetDirty<SeasonPassState>();
    PfdSaveGame::SetDirty<SeasonPassLocalViewState>();
    SeasonPassLogger::Log("[SaveViewModelStateAsync] Save completed successfully.");
}

void SeasonPassController::SaveBadgeState(const SeasonPassBadgeViewModelSavedModel& savedModel) {
    _viewState->BadgeViewModelSavedModel = savedModel;
    PfdSaveGame::SetDirty<SeasonPassState>();
    PfdSaveGame::SetDirty<SeasonPassLocalViewState>();
    SeasonPassLogger::LogBadgeSavedModel(savedModel);
}

void SeasonPassController::OnLevelCompleted(const LevelCompletedData& data) {
    if (data.IsBreakTime || !_logicService) return;
    SeasonPassLogger::Log("OnLevelCompleted");
    _logicService->Progress(1, true);
    SaveAndMirror();
}

void SeasonPassController::OnActivatePremiumRequested() {
    if (!_isInitialized) return;
    if (_model->IsExpired()) return SeasonPassLogger::LogWarning("Season Pass is expired, cannot activate premium.");
    (void)_commandManager->OnOpenSeasonPassActivatePremiumScreen(SeasonPassAnalyticsHandler::EntryPointHome);
}

Task<> SeasonPassController::OnSeasonPassActivatePremiumClicked(std::string entryPoint) {
    if (!_isInitialized) co_return;
    if (_model->IsExpired()) {
        SeasonPassLogger::LogWarning("Season Pass is expired, cannot purchase.");
        co_return;
    }
    SeasonPassLogger::Log("Purchase season pass clicked");
    // The delivery of the product activates the pass, whichever screen sold it.
    if (co_await SeasonPassProxy::PerformPurchase())
        SeasonPassAnalyticsHandler::SetPremiumPassPurchaseEntryPoint(entryPoint);
}

bool SeasonPassController::DeliverPremiumPurchase() {
    const auto state = PfdSaveGame::TryGet<SeasonPassState>();
    const auto controller = std::dynamic_pointer_cast<SeasonPassController>(SeasonPassProxy::Controller());
    if (controller && controller->IsInitialized() && controller->_state == state) {
        const std::shared_ptr<SeasonPassModel>& model = controller->_model;
        if (model->IsPremiumActive()) return true;
        controller->EnrollIfNeeded();
        state->PurchasedSeasonPasses.push_back(model->EnrollmentDate);
        controller->ActivatePremiumPass(false);
        return true;
    }
    // Bought before the season was loaded: the date goes on the list, and the next load opens the premium path.
    if (!state || !state->CurrentSeasonPass) return false;
    const std::shared_ptr<SeasonPassModel>& current = state->CurrentSeasonPass;
    if (!current->IsEnrolled() || current->EnrollmentDate == 0) {
        current->EnrollmentDate = SeasonPassProxy::GetSecuredDateTime().ToUnixSeconds();
        current->SetIsEnrolled(true);
    }
    // A pass that the progress holds already, as one bought here and kept over another device's progress, is held once.
    if (std::ranges::count(state->PurchasedSeasonPasses, current->EnrollmentDate) == 0)
        state->PurchasedSeasonPasses.push_back(current->EnrollmentDate);
    PfdSaveGame::SetDirty<SeasonPassState>();
    RecordForUpload();
    return true;
}

void SeasonPassController::EnrollIfNeeded() {
    // A pass bought before joining, from the shop or the loss banner, joins the season first: an unjoined pass is
    // replaced at the next start, and the purchase would go with it.
    if (_model->IsEnrolled() && _model->IsEnrollmentDateForThisPass()) return;
    _model->EnrollmentDate = SeasonPassProxy::GetSecuredDateTime().ToUnixSeconds();
    _model->SetIsEnrolled(true);
    SaveAndMirror();
    SeasonPassUtils::SyncWithBackend();
    if (PfdSaveGame::Checkpoints) (void)PfdSaveGame::Checkpoints->TriggerAsync(GameFlowCheckpointKind::JoinedEvent);
}

void SeasonPassController::ActivatePremiumPass(bool isFromBackend) {
    if (!_isInitialized) return;
    EnrollIfNeeded();
    _logicService->OnPremiumPassPurchased();
    SeasonPassLogger::LogModel(*_model);
    _viewModel->SynchronizeStateWithModel();
    _viewModel->SaveViewModelState(true);
    _viewModel->OnPremiumPassPurchased();
    PfdSaveGame::SetDirty<SeasonPassState>();
    PfdSaveGame::SetDirty<SeasonPassLocalViewState>();
    GrantLivesBonus();
    RecordForUpload();
    if (isFromBackend) {
        if (const auto& popups = SeasonPassServices::Popups())
            (void)popups->RegisterRequest(
                {TriggerSource::SeasonPass, TriggerType::Mandatory,
                 [commands = _commandManager] { return ShowPurchaseConfirmation(commands); }});
    } else {
        (void)ShowPurchaseConfirmation(_commandManager);
    }
    SeasonPassEvents::FirePremiumPassPurchased();
}

Task<> SeasonPassController::GrantLivesBonus() {
    // The lives are granted once the backend's inventory can record them; a game without a backend grants them now.
    for (IPlayfabManager* backend = SeasonPassServices::Backend(); backend && !backend->Inventory();
         backend = SeasonPassServices::Backend())
        co_await NextFrame();
    if (SeasonPassServices::Backend()) co_await NextFrame();
    if (const auto player = PfdSaveGame::TryGet<PlayerState>()) {
        const int missing = IApp::Settings().MaxLives() - player->Lives();
        if (missing > 0) {
            Require(SeasonPassServices::Resources(), "the game resources")
                ->GrantRewards(RewardType::Life, missing, PurchaseLivesSource, ResourceFlowReason::InAppPurchase, {},
                               true);
            HomePending::PendingLives = 0;
        }
    }
    SetPremiumStatus(SeasonPassProxy::HasSeasonPass());
}

Task<bool> SeasonPassController::ShowPurchaseConfirmation(std::shared_ptr<SeasonPassCommandManager> commands) {
    try {
        co_await commands->OnOpenSeasonPassPurchaseConfirmationScreen();
        co_return true;
    } catch (const std::exception& error) {
        SeasonPassLogger::LogException(error);
        co_return false;
    }
}

void SeasonPassController::UpdatePremiumPassStatus() const {
    SetPremiumStatus(IsPremiumActive());
}

void SeasonPassController::ClaimBonusVault() {
    const auto previous = _state ? _state->LastSeasonOver() : nullptr;
    // A second tap while the screen closes must not pay again. Nor does a vault held by a pass that stands in for a lost
    // file: the services' copy may hold it paid already, and it is offered again once the copy has come.
    if (!previous || previous->Bank.IsClaimed || SeasonPassServices::AwaitsTheServicesCopy(_state->ServerStateKey()))
        return;
    previous->Bank.IsClaimed = true;
    SeasonPassProxy::GiveRewards(RewardType::Coin, previous->Bank.Value, EventId);
    SaveAndMirror();
}

void SeasonPassController::PreloadData(const OrderedMap<std::string, std::string>& playerData) {
    const auto state = PfdSaveGame::TryGet<SeasonPassState>();
    if (state && playerData.contains(USER_DATA_SEASON_PASS_STATE))
        state->ProcessServerSnapshot(playerData.at(USER_DATA_SEASON_PASS_STATE));
}

void SeasonPassController::ResetSavedViewModel() {
    const auto viewState = PfdSaveGame::TryGet<SeasonPassLocalViewState>();
    if (!viewState) return;
    viewState->ViewModelSavedModel.reset();
    viewState->BadgeViewModelSavedModel.reset();
    PfdSaveGame::SetDirty<SeasonPassLocalViewState>();
}

void SeasonPassController::RegisterEventTrigger() {
    BackendPremiumTrigger& trigger = Trigger();
    GameEventsProxy::OnMetaInitialized.Subscribe(trigger.armed.Begin(), &trigger, &BackendPremiumTrigger::Fire);
}

void SeasonPassController::HandleGoldenFrameRemoval() {
    if (!SeasonPassServices::Identity() || !SeasonPassServices::Identity()->HasIdentity()) return;
    Log::Info("Check season pass frame removal");
    const auto account = PfdSaveGame::TryGet<AccountState>();
    if (!account || account->HasSeasonPass || account->AvatarFrameId() != ProfileArt::AvatarFrames().goldenFrameId)
        return;
    account->SetAvatarFrameID(DataAvatarFrameId);
    PfdSaveGame::SetDirty<AccountState>();
    if (const auto player = PfdSaveGame::TryGet<PlayerState>()) {
        player->AddToRecordData(GameRecordType::UpdateCustomData, SeasonPassServices::ServerTime());
        PfdSaveGame::SetDirty<PlayerState>();
    }
}

void SeasonPassController::SeasonPassControllerListener::OnRewardClaimed(const RewardSettings& reward) {
    SeasonPassProxy::GiveRewards(reward, EventId);
    _controller->SaveAndMirror();
}

void SeasonPassController::SeasonPassControllerListener::OnRewardClaimed(
    const std::shared_ptr<SeasonPassMilestone>& milestone, SeasonPassPathType pathType) {
    const auto reward = milestone ? milestone->GetRewardForPath(pathType) : nullptr;
    if (!reward) {
        SeasonPassLogger::LogError(fmt::format("No reward found for milestone {}, path {}",
                                               milestone ? milestone->Number : 0, EnumName(pathType)));
        return;
    }
    if (reward->Reward) SeasonPassProxy::GiveRewards(*reward->Reward, EventId);
    _controller->SaveAndMirror();
}

void SeasonPassController::SeasonPassControllerListener::OnProgressAdded(const std::vector<Outcome>& outcomes) {
    _controller->_viewModel->AddOutcomes(outcomes);
    _controller->SaveAndMirror();
    _controller->LogModel();
    _controller->SaveViewModelState(_controller->_viewModel->SavedModel());
}

void SeasonPassController::SeasonPassControllerListener::SeasonPassInitialized() {
    if (const auto& resources = SeasonPassServices::Resources()) resources->ClampMaxLives();
    _controller->UpdatePremiumPassStatus();
    HandleGoldenFrameRemoval();
}

void SeasonPassController::SeasonPassControllerListener::OnPremiumPassActivatedFromBackend() {
    SeasonPassAnalyticsHandler::SetPremiumPassPurchaseEntryPoint(SeasonPassAnalyticsHandler::EntryPointAdminPanel);
    _controller->ActivatePremiumPass(true);
    SeasonPassLogger::Log("Triggered OnPremiumPassActivatedFromBackend");
}

} // namespace pitfold
