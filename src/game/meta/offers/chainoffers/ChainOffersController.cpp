#include "game/meta/offers/chainoffers/ChainOffersController.h"

#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersAnalyticsHandler.h"
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersProxy.h"
#include "game/meta/offers/chainoffers/ChainOffersServices.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/offers/chainoffers/ChainOffersStateProvider.h"
#include "game/meta/offers/chainoffers/ChainOffersTimer.h"
#include "game/meta/offers/chainoffers/ChainOffersViewModel.h"
#include "game/meta/offers/chainoffers/UIChainOfferBadge.h"
#include "game/meta/shared/PendingRewardAnimations.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/telemetry/liveops/KeptEndRecords.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/widgets/AlertMessage.h"
#include "platform/store/IStore.h"

namespace pitfold {

ChainOffersController::ChainOffersController(Owner lifetime) {
    _running.Begin(lifetime);
    ChainOffersLogger::Log("Initializing Chain Offers Controller..");
    _config = ChainOffersProxy::GetConfigObject();
    _chainOffersTimer = std::make_shared<ChainOffersTimer>();
    _isInitialized = TryInitializeController();
}

ChainOffersController::~ChainOffersController() {
    if (_paying == this) _paying = nullptr;
}

bool ChainOffersController::TryInitializeController() {
    try {
        _state = PfdSaveGame::TryGet<ChainOffersState>();
        if (!_state) throw std::runtime_error("The chain offers state is not loaded.");
        const DateTime now = ChainOffersProxy::GetSecuredDateTime();
        // Each chain ends with its window, whether or not the game ran then, and whatever comes next: once the window
        // has closed for good, as far as the device can tell.
        _state->EndTheChainsOfClosedWindows(now);
        SendKeptRecords();
        if (!_config) {
            ChainOffersLogger::LogWarning("Chain Offers Controller not initialized: config object is null");
            return false;
        }
        if (_state->StartDate == _config->StartDate && now >= _config->StartDate) {
            ChainOffersLogger::Log("<b>Loading current Chain Offers state from saved data</b>");
        } else if (now < _config->StartDate || now > _config->EndDate) {
            ChainOffersLogger::Log("<b>Chain Offers is scheduled for the future. No state created.</b>");
            return false;
        } else if (_state->MarkTheChainsOfAClockAhead(_config->StartDate),
                   _state->IsAWindowPassedBy(_config->StartDate)) {
            // A player who never set the clock back never had this week's chain: none is offered or paid until the
            // clock is back in the week of the chain held, or later.
            ChainOffersLogger::Log("<b>The clock stands before the week of the chain held. No state created.</b>");
            return false;
        } else {
            ChainOffersStateProvider::CreateNewEventState(*_state, *_config);
            SaveState("Creating Fresh Chain Offers State");
        }
        // The chain's start is reported once: a chain taken up again where a clock that moved left it, or one that
        // the services brought, has reported it already. One that stands in for a chain whose file was lost waits
        // for the services' copy, which tells whether that chain's start went.
        if (!ChainOffersState::IsHeldForTheServicesCopy()) KeepStartRecord();

        _state->Initialize();
        _viewModel = std::make_shared<ChainOffersViewModel>(_state, _chainOffersTimer);
        if (!_analyticsHandler) _analyticsHandler = std::make_unique<ChainOffersAnalyticsHandler>(_state);
        // An offset that the developers' clock tools left in the state is told of; it moves no clock here.
        if (_state->DebugTimeOffsetSeconds != 0)
            ChainOffersLogger::Log(
                fmt::format("[Debug] Time offset restored from state: {} seconds", _state->DebugTimeOffsetSeconds));
        _chainOffersTimer->StartTimer(_state->EndDate);
        SubscribeEvents();
        _paying = this;
        return true;
    } catch (const std::exception& error) {
        ChainOffersLogger::LogWarning(fmt::format("[ChainOffersController] Initialization failed: {}", error.what()));
        return false;
    }
}

void ChainOffersController::InitializeViews(Ref<UIChainOfferBadge> badge) {
    if (!ChainOffersServices::Screens())
        return ChainOffersLogger::LogWarning("UIManager.Instance is null. Skipping badge initialization.");
    if (!badge) return ChainOffersLogger::LogWarning("UIChainOfferBadge is null. Skipping badge initialization.");
    if (!_viewModel) return ChainOffersLogger::LogWarning("ViewModel is null. Skipping badge initialization.");
    badge->Initialize(_viewModel);
}

void ChainOffersController::SubscribeEvents() {
    const Owner lifetime = _running.Current();
    _state->OnSuccessfulSlotClaim.Subscribe(lifetime, this, &ChainOffersController::OnSlotClaimed);
    UIChainOfferBadge::OnChainOffersBadgeClicked.Subscribe(lifetime, this,
                                                           &ChainOffersController::UIChainOffersBadgeOnClicked);
    _chainOffersTimer->OnTimerFinished.Subscribe(lifetime, this, &ChainOffersController::OnTimerExpired);
}

void ChainOffersController::Dispose() {
    if (_paying == this) _paying = nullptr;
    _analyticsHandler.reset();
}

void ChainOffersController::OnSlotClaimed(const std::shared_ptr<ChainOfferSlot>& slot) {
    ChainOffersLogger::Log("Controller. Slot claimed: " + slot->SlotId());
    // The chain's step goes to disk with what it pays, never after it.
    PfdSaveGame::SetDirty<ChainOffersState>();
    for (const ChainOfferReward& reward : slot->Rewards())
        GiveRewards(reward.Reward, _state->ChainOfferId);
    _analyticsHandler->SendEventProgressAnalytics();
    // The claim that takes the chain to its last slot ends it; the window's close that comes later does not again.
    const bool ended = _state->IsCompleted() && _state->KeepEndRecord();
    SaveState("Claimed Reward");
    if (ended) SendKeptRecords();
}

void ChainOffersController::KeepStartRecord() {
    if (_state->HasReportedStart()) return;
    _state->StartReported = true;
    // The record reaches the disk with its mark and the chain in one write, and only then goes: a kill before the
    // write makes the chain again at the next start, and one after it leaves the record to go again under its id.
    KeptEndRecords::Keep(_state->EndRecords, ChainOffersAnalyticsHandler::EventStartRecord(*_state),
                         KeptEndRecords::StartName());
    SendKeptRecords();
}

void ChainOffersController::SendKeptRecords() {
    EndRecordsKeptIn<ChainOffersState>::WriteAndSendKept(ChainOffersServices::Save(), "Chain Offers records");
}

void ChainOffersController::GiveRewards(const RewardSettings& reward, const std::string& eventId) {
    Require(ChainOffersServices::Resources(), "the resources manager")
        ->GrantRewards(reward, eventId, ResourceFlowReason::Other, {}, true);
    if (IPlayfabManager* manager = ChainOffersServices::Backend(); manager && manager->Inventory())
        manager->Inventory()->DebouncedSendInventoryChanges({}, true);
}

void ChainOffersController::SaveState(std::string_view reason) {
    try {
        ChainOffersState::SaveAndSyncWithBackend();
        ChainOffersLogger::Log("[ChainOffersController] SaveState requested. Reason: " + std::string(reason));
    } catch (const std::exception& error) {
        ChainOffersLogger::LogError("[ChainOffersController] Force save failed: " + std::string(error.what()));
    }
}

void ChainOffersController::OnTimerExpired() {
    if (ChainOffersStateProvider::EndTheChainOfAClosedWindow(*_state)) SendKeptRecords();
}

bool ChainOffersController::ArePurchasesAvailable() {
    const std::shared_ptr<IStore>& store = ChainOffersServices::Store();
    // A chain that waits for the services' copy of its lost file opens once the copy has come, as the sync brings it.
    return ChainOffersServices::IsOnline() && (!store || store->IsReady()) &&
           !ChainOffersState::IsHeldForTheServicesCopy();
}

bool ChainOffersController::DeliverPurchase(const std::string& productId) {
    const std::shared_ptr<ChainOffersState> state = PfdSaveGame::TryGet<ChainOffersState>();
    if (!state || productId.empty()) return false;
    const auto sells = [&](const std::shared_ptr<ChainOfferSlot>& slot) {
        return slot->IsPaid() && slot->Sku() == productId;
    };
    std::shared_ptr<ChainOfferSlot> slot = state->GetCurrentSlot();
    // While the chain waits for the services' copy, a purchase made before is paid without moving the stand-in on.
    const bool isCurrent =
        slot && sells(slot) && slot->IsClaimable() && !ChainOffersState::IsHeldForTheServicesCopy();
    if (!isCurrent) {
        const auto found = std::ranges::find_if(state->Slots, sells);
        if (found == state->Slots.end()) return false;
        slot = *found;
    }
    ChainOffersLogger::Log("Delivering the purchase of " + productId + " for " + slot->SlotId());
    if (isCurrent && _paying && _paying->_state == state) {
        // The controller pays the claim, reports it and saves it.
        state->ClaimRewardFromSlot(slot);
        return true;
    }
    // Bought before the chain was loaded, or for a slot that has gone by: paid all the same.
    PfdSaveGame::SetDirty<ChainOffersState>();
    if (isCurrent) state->ClaimRewardFromSlot(slot);
    for (const ChainOfferReward& reward : slot->Rewards())
        GiveRewards(reward.Reward, state->ChainOfferId);
    SaveState("Delivered Purchase");
    return true;
}

Task<> ChainOffersController::TryShowScreenAutomatically() {
    ChainOffersLogger::Log("[Home Animation] Chain Offers Try Show Screen Automatically");
    if (!_isInitialized) {
        ChainOffersLogger::Log("[Home Animation] Chain Offers On Boarding Screen Check Return");
        co_return;
    }
    if (!ArePurchasesAvailable()) {
        ChainOffersLogger::Log(
            "[Home Animation] Chain Offers On Boarding Screen Check Return, No Internet or Store isn't Initialized");
        co_return;
    }
    const bool seen = _state->HasSeenAutomaticScreen;
    if (seen && !ChainOffersServices::Tunables()->PopupManagerEnabled()) co_return;
    const TriggerType trigger = seen ? TriggerType::EventStart : TriggerType::Mandatory;
    co_await HomeRequests::Popup(
        {TriggerSource::ChainedOffers, trigger, [viewModel = _viewModel] { return ShowAutomatically(viewModel); }});
}

Task<bool> ChainOffersController::ShowAutomatically(std::shared_ptr<ChainOffersViewModel> viewModel) {
    if (!viewModel->State().HasSeenAutomaticScreen) {
        viewModel->State().HasSeenAutomaticScreen = true;
        SaveState("Automatic Screen Opening");
    }
    co_return co_await OpenMainScreen(viewModel);
}

Task<bool> ChainOffersController::OpenMainScreen(std::shared_ptr<ChainOffersViewModel> viewModel) {
    const Ref<UIScreenBase> screen = co_await viewModel->OpenScreen();
    co_await UIProxy::WaitForScreenToCloseAsync(screen);
    co_await OpenRewardAnimation();
    co_return true;
}

Task<> ChainOffersController::OpenRewardAnimation() {
    co_await PlayPendingRewardAnimations([](std::string_view line) { ChainOffersLogger::Log(line); });
}

Task<> ChainOffersController::UIChainOffersBadgeOnClicked() {
    if (!_isInitialized || _isOpening) co_return;
    _isOpening = true;
    try {
        if (!ArePurchasesAvailable()) {
            if (const Ref<AlertMessage> alert = ChainOffersServices::Alerts())
                alert->ShowMessage(LocalizedStringsDatabase::GenericEventErrorNoConnection.Get());
        } else {
            co_await OpenMainScreen(_viewModel);
        }
    } catch (const std::exception& error) {
        ChainOffersLogger::LogWarning(
            fmt::format("[ChainOffersController] Exception in badge click flow: {}", error.what()));
    }
    _isOpening = false;
}

void ChainOffersController::PreloadData(const OrderedMap<std::string, std::string>& playerData) {
    try {
        const auto state = PfdSaveGame::TryGet<ChainOffersState>();
        if (state && playerData.contains(USER_DATA_CHAIN_OFFERS_STATE))
            state->ProcessServerSnapshot(playerData.at(USER_DATA_CHAIN_OFFERS_STATE));
    } catch (const std::exception& error) {
        ChainOffersLogger::LogWarning("Error while preloading Chained Offers data from backend: " +
                                      std::string(error.what()));
    }
}

} // namespace pitfold
