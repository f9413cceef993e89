#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

enum class GameRecordType;

/// The older way of saving to the backend: changed kinds of data go up as player-data keys. While state sync is on,
/// which is the default, every request succeeds at once and nothing is sent.
class PlayfabInventoryModule : public Component {
public:
    using Callback = std::function<void(bool success)>;

    static constexpr int InventoryDebounceDelayMs = 2000;

    /// Unless `instant`, the upload waits until the minimum interval since the last one is over.
    void SendCurrentInventoryChanges(Callback onFinished = {}, bool instant = false);
    /// The same, with an answer only while `owner` lives.
    void SendCurrentInventoryChanges(Owner owner, Callback onFinished, bool instant = false);
    /// Exactly these kinds, even over newer data on the backend.
    void SendCustomInventoryChanges(Callback onFinished, std::vector<GameRecordType> records);
    /// Replaces the request before it, whose callback is then never called.
    void DebouncedSendInventoryChanges(Callback onFinished = {}, bool instant = false);

    void PreloadData(const OrderedMap<std::string, std::string>& playerData);
    /// Lets the next upload go without waiting for the interval.
    void Reset();
    void RefillLives(Action onSuccess, const std::string& source);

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
