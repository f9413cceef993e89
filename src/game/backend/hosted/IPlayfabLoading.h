#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// Whether the backend has delivered the player's data, for a file that only waits for it or starts it again.
/// `PlayfabLoadingModule` is the one that answers; reach it through `IPlayfabManager::Loading()`.
class IPlayfabLoading {
public:
    virtual ~IPlayfabLoading() = default;

    /// Before a hard reload: everything is to be loaded again.
    virtual void ResetLoading() = 0;
    virtual bool IsLoaded() const = 0;

    /// Runs at once if the loading is over. A callback ends with its owner.
    virtual void RegisterLoadingCallback(Owner owner, Action callback) = 0;
    virtual void UnregisterLoadingCallback(Owner owner) = 0;
};

} // namespace pitfold
