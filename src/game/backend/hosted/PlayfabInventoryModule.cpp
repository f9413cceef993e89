/*
 * Gathers requests to save and uploads the changed kinds of player data. A request passes the
 * login check and queues its callback, then either starts an upload at once or sets a dirty flag,
 * which Update turns into an upload when the sync interval has passed. An upload first asks for
 * the server's state version, and the answer decides between sending the kinds and giving way to
 * the server. These paths meet in InvokeCallbacks, which answers the whole queue at once.
 */
#include "game/backend/hosted/PlayfabInventoryModule.h"

#include "game/backend/RunningGame.h"
#include "game/backend/hosted/InventoryTunables.h"
#include "game/backend/hosted/PlayerDataRecords.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/RewardType.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

REGISTER_TYPE(PlayfabInventoryModule);

void PlayfabInventoryModule::SendCurrentInventoryChanges(Callback onFinished, bool instant) {
    SendCurrentInventoryChanges(Forever, std::move(onFinished), instant);
}

void PlayfabInventoryModule::SendCurrentInventoryChanges(Owner owner, Callback onFinished, bool instant) {
    if (!AcceptRequest(owner, std::move(onFinished))) return;
    // An instant request clears the flag too, as its upload takes in what a waiting one would have
    // sent.
    _isInventoryDirty = !instant;
    if (instant) TryRecordInventoryChanges(false, std::nullopt);
}

// Named kinds go up forced: the version check cannot turn them away, and the recorded changes are
// left for a later ordinary upload.
void PlayfabInventoryModule::SendCustomInventoryChanges(Callback onFinished, std::vector<GameRecordType> records) {
    if (!AcceptRequest(Forever, std::move(onFinished))) return;
    _isInventoryDirty = false;
    TryRecordInventoryChanges(true, std::move(records));
}

// Each call restarts the wait of 2000 ms: calls at 0 and 1500 ms lead to one request at about 3500
// ms.
void PlayfabInventoryModule::DebouncedSendInventoryChanges(Callback onFinished, bool instant) {
    _debounce.Stop();
    _debounce = StartRoutine(SendAfterDebounce(std::move(onFinished), instant));
}

void PlayfabInventoryModule::PreloadData(const PlayerDataMap& playerData) {
    PlayerDataRecords::RestoreInventory(playerData);
}

void PlayfabInventoryModule::Reset() {
    _lastInventorySendTimestamp = std::numeric_limits<float>::lowest();
}

// onSuccess runs as soon as the change is queued, without waiting for the upload.
void PlayfabInventoryModule::RefillLives(Action onSuccess, const std::string& source) {
    IGameResourcesManager& resources = *Require(IGameResourcesManager::Instance, "the resources manager");
    resources.ConsumeGameResource(RewardType::Coin, ABTestManager::Instance->RefillLivesPrice(), source);
    resources.GrantRewards(RewardType::Life, IApp::Settings().MaxLives(), source);
    SendCurrentInventoryChanges();
    if (onSuccess) onSuccess();
}

void PlayfabInventoryModule::Update() {
    if (!_isInventoryDirty) return;
    const int interval =
        InventoryTunables::MinPlayfabInventorySyncInterval(*Require(ABTestManager::Instance, "the tunables"));
    // Measured from the last send: with an interval of 30 and a send at 100, the flag waits until
    // the time is past 130.
    if (Time::Real() <= double(_lastInventorySendTimestamp) + interval) return;
    // Lowered before the attempt, so that a request made from a callback can raise it again and is
    // not lost.
    _isInventoryDirty = false;
    TryRecordInventoryChanges(false, std::nullopt);
}

Routine PlayfabInventoryModule::SendAfterDebounce(Callback onFinished, bool instant) {
    co_await Delay(InventoryDebounceDelayMs);
    SendCurrentInventoryChanges(std::move(onFinished), instant);
}

bool PlayfabInventoryModule::AcceptRequest(Owner owner, Callback onFinished) {
    const bool loggedIn = PlayfabManager::IsLoggedInPlayfab();
    if (onFinished && loggedIn)
        _onLoadingCallbacks.emplace_back(owner, std::move(onFinished));
    else if (onFinished)
        onFinished(false);
    return loggedIn;
}

void PlayfabInventoryModule::TryRecordInventoryChanges(bool forced,
                                                       std::optional<std::vector<GameRecordType>> records) {
    if (PlayerDataRecords::IsReplacedByStateSync() ||
        (!records && !PfdSaveGame::Get<PlayerState>().RecordData.HasData()))
        return InvokeCallbacks(true);
    PlayfabManager::Instance()->GetServerStateVersion(
        this, [this, forced, records](int version) { OnServerStateVersion(version, forced, records); },
        [this] { InvokeCallbacks(false); });
}

void PlayfabInventoryModule::OnServerStateVersion(int version, bool forced,
                                                  const std::optional<std::vector<GameRecordType>>& records) {
    Log::Info("Player server state version  received - {}", version);
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // A higher version on the server means that the save here is behind: with 4 here and 5 there
    // nothing is sent, and the game reloads if it had finished loading. With 5 and 5 the kinds go
    // up.
    if (!forced && player.StateVersion < version) {
        const bool wasLoaded = PlayfabManager::Instance()->LoadingModule->IsLoaded();
        InvokeCallbacks(true);
        if (wasLoaded) RunningGame::HardReload();
        return;
    }

    // Emptied before sending, so that a call that fails at once can record its kind again.
    const std::vector<GameRecordType> kinds = records.value_or(player.RecordData.Records);
    if (!records) player.ResetRecordData();
    Log::Guarded([&] { PlayerDataRecords::Send(kinds); });
    _lastInventorySendTimestamp = float(Time::Real());
    InvokeCallbacks(true);
}

void PlayfabInventoryModule::InvokeCallbacks(bool result) {
    // The queue is emptied first, so that a callback that makes a new request adds to a fresh
    // list, not to the one being walked.
    for (const auto& [owner, callback] : std::exchange(_onLoadingCallbacks, {})) {
        if (!owner.IsAlive()) continue;
        Log::Info("Invoking callback PlayfabInventoryModule : OnInventorySendFinished");
        Log::Guarded([&] { callback(result); });
    }
    if (!PlayerDataRecords::IsReplacedByStateSync()) StateSyncService::Instance->OnSyncUploadFinished.Raise();
}

} // namespace pitfold
