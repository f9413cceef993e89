#pragma once

#include "engine/scene/Component.h"
#include "game/backend/hosted/IPlayfabInventory.h"

namespace pitfold {

/// The older way of saving to the backend: changed kinds of data go up as player-data keys. While state sync is on,
/// which is the default, every request succeeds at once and nothing is sent.
class PlayfabInventoryModule : public Component, public IPlayfabInventory {
public:
    static constexpr int InventoryDebounceDelayMs = 2000;

    void SendCurrentInventoryChanges(Callback onFinished = {}, bool instant = false) override;
    void SendCurrentInventoryChanges(Owner owner, Callback onFinished, bool instant = false) override;
    void SendCustomInventoryChanges(Callback onFinished, std::vector<GameRecordType> records) override;
    void DebouncedSendInventoryChanges(Callback onFinished = {}, bool instant = false) override;

    void PreloadData(const OrderedMap<std::string, std::string>& playerData);
    /// Lets the next upload go without waiting for the interval.
    void Reset();
    void RefillLives(Action onSuccess, const std::string& source) override;

private:
    void Update() override;
    Routine SendAfterDebounce(Callback onFinished, bool instant);
    /// Without a login, answers the caller and gives false.
    bool AcceptRequest(Owner owner, Callback onFinished);
    void TryRecordInventoryChanges(bool forced, std::optional<std::vector<GameRecordType>> records);
    void OnServerStateVersion(int version, bool forced, const std::optional<std::vector<GameRecordType>>& records);
    void InvokeCallbacks(bool result);

    std::vector<std::pair<Owner, Callback>> _onLoadingCallbacks;
    RoutineHandle _debounce;
    float _lastInventorySendTimestamp = std::numeric_limits<float>::lowest();
    bool _isInventoryDirty = false;
};

} // namespace pitfold
