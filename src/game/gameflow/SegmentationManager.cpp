/*
 * Counts play time once a second, listens for pauses and purchases, and waits for the backend
 * before it follows no-ads and gameplay-state changes. Loading, a purchase and those two changes
 * lead to SendAfterDelay, which after a second has SendAttributes read the saved states afresh and
 * push one set of attributes to Nimbra. The no-ads flag is cached here, so OnLoaded reads it
 * before sending. The save can be closed at times, so the timed code and the pause handler use
 * TryGet and do nothing on null.
 */
#include "game/gameflow/SegmentationManager.h"

#include "core/async/Wait.h"
#include "engine/scene/FrameLoop.h"
#include "game/ads/NoAdsService.h"
#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/IApp.h"
#include "game/framework/PremiumPass.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/util/ITime.h"
#include "platform/store/StoreEvents.h"
#include "sdk/Nimbra.h"
#include "sdk/privacy/Identifiers.h"

namespace pitfold {

void SegmentationManager::Initialize() {
    // A second pass would start another CountPlayTime loop, and every second would count twice.
    if (std::exchange(_isSetUp, true)) return;
    IApp::ApplicationPause.Subscribe(Forever, OnApplicationPause);
    StoreEvents::PurchaseSucceeded.Subscribe(Forever, OnPurchaseSuccessForProduct);
    CountPlayTime();
    WaitForBackend();
}

// Never ends, and fetches the state anew each second rather than holding it across the wait. The
// counts change without a dirty mark here; OnApplicationPause sets one.
Task<> SegmentationManager::CountPlayTime() {
    while (true) {
        co_await WaitSeconds(1);
        // The save is closed for a moment when the account changes.
        const std::shared_ptr<SegmentationState> state = PfdSaveGame::TryGet<SegmentationState>();
        if (!state) continue;
        // A copy from the services may hold any number; a count at the end of its type stays there.
        for (int* seconds : {&state->TotalTimePlayedInSeconds, &state->CurrentSessionPlayTimeInSeconds})
            if (*seconds < std::numeric_limits<int>::max()) ++*seconds;
    }
}

Task<> SegmentationManager::WaitForBackend() {
    co_await WaitUntil(IPlayfabManager::HasInstance);
    Require(IPlayfabManager::Instance()->Loading(), "the backend's loading")
        ->RegisterLoadingCallback(Forever, OnLoaded);
    Log::Info("GAID: {}, ASID: {}", Identifiers::Gaid(), Identifiers::Asid());
}

void SegmentationManager::OnLoaded() {
    // Should loading finish again, the subscriptions stay single while the flag and the attributes
    // are still refreshed.
    if (!std::exchange(_isLoaded, true)) {
        NoAdsService::NoAdsChanged.Subscribe(Forever, OnNoAdsChanged);
        GameplayProxy::StateChanged.Subscribe(Forever, SendAfterDelay);
    }
    _hasNoAds = NoAdsService::HasNoAds();
    SendAfterDelay();
}

// Acts on going into the pause, not on coming back. The session count restarts at zero here, while
// the total runs on.
void SegmentationManager::OnApplicationPause(bool isPaused) {
    const std::shared_ptr<SegmentationState> state = PfdSaveGame::TryGet<SegmentationState>();
    const std::shared_ptr<PlayerState> player = PfdSaveGame::TryGet<PlayerState>();
    if (!isPaused || !state || !player) return;
    state->CurrentSessionPlayTimeInSeconds = 0;
    player->AddToRecordData(GameRecordType::UpdateSegmentationState, ITime::Default->UtcNow());
    PfdSaveGame::SetDirty<PlayerState>();
    PfdSaveGame::SetDirty<SegmentationState>();
}

void SegmentationManager::OnNoAdsChanged(bool hasNoAds) {
    _hasNoAds = hasNoAds;
    if (_isLoaded) SendAfterDelay();
}

void SegmentationManager::OnPurchaseSuccessForProduct(const StoreProduct& product) {
    AddPurchaseToHistory(product);
    SendAfterDelay();
}

void SegmentationManager::AddPurchaseToHistory(const StoreProduct& product) {
    StoreState& store = PfdSaveGame::Get<StoreState>();
    const DateTime now = ITime::Default->UtcNow();
    store.IapHistory.Purchases.push_back({product.Id, product.Price, now.ToBinary()});
    // The latest date only moves forward: with 10:00 stored, a purchase at 09:00 leaves 10:00, and
    // with nothing stored the present time is taken.
    if (ITime::Default->IsTheBackendsTime() && !ITime::Default->HasTheDevicesClockMoved())
        store.LatestPurchaseOnServicesClock = std::max(store.LatestPurchaseOnServicesClock.value_or(now), now);
    PfdSaveGame::SetDirty<StoreState>();
}

Task<> SegmentationManager::SendAfterDelay() {
    co_await WaitRealSeconds(1);
    // Checked after the wait, because the game may have begun to quit or the save may have closed
    // in that second. Each call waits for itself, so two triggers close together send twice.
    if (!FrameLoop::IsQuitting() && PfdSaveGame::TryGet<PlayerState>()) Log::Guarded(SendAttributes);
}

void SegmentationManager::SendAttributes() {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    const SegmentationState& state = PfdSaveGame::Get<SegmentationState>();
    const PackBasedProgressionData& pack = *Require(player.CurrentPackProgression(), "the player's pack");
    // Compares one above Level(): with a pack level of 10, the flag turns true at Level() 9. An
    // unset function gives false.
    const bool noAdsUnlocked = NoAdsPackLevel && player.Level() + 1 >= NoAdsPackLevel();
    Nimbra::Analytics().SetUserAttributes(Json::Object({
        {"player_level", player.Level()},
        {"lives", player.Lives()},
        {"coins", player.Coins()},
        {"no_ads", _hasNoAds},
        {"session_count", player.SessionsCount()},
        {"battle_pass", PremiumPass::IsHeld()},
        {"fails_current_level", state.FailsCurrentLevel},
        {"noads_pack_unlocked", noAdsUnlocked},
        {"last_battle_royale_revive_count", state.LastBattleRoyalePlayerRevives},
        {"progression_pack_id", pack.PackId},
        {"progression_level_id", pack.CurrentLevel},
    }));
}

} // namespace pitfold
