#pragma once

#include <string>
#include <vector>

#include "core/object/Event.h"

namespace pitfold {

enum class GameRecordType;

/// What the game asks of the backend's inventory uploads without holding the component. `PlayfabInventoryModule` is
/// the one that answers; reach it through `IPlayfabManager::Inventory()`.
class IPlayfabInventory {
public:
    using Callback = std::function<void(bool success)>;

    virtual ~IPlayfabInventory() = default;

    /// Unless `instant`, the upload waits until the minimum interval since the last one is over.
    virtual void SendCurrentInventoryChanges(Callback onFinished = {}, bool instant = false) = 0;
    /// The same, with an answer only while `owner` lives.
    virtual void SendCurrentInventoryChanges(Owner owner, Callback onFinished, bool instant = false) = 0;
    /// Exactly these kinds, even over newer data on the backend.
    virtual void SendCustomInventoryChanges(Callback onFinished, std::vector<GameRecordType> records) = 0;
    /// Replaces the request before it, whose callback is then never called.
    virtual void DebouncedSendInventoryChanges(Callback onFinished = {}, bool instant = false) = 0;
    virtual void RefillLives(Action onSuccess, const std::string& source) = 0;
};

} // namespace pitfold
