#pragma once

#include <bitset>

#include "engine/scene/Component.h"
#include "game/backend/hosted/IPlayfabLoading.h"

namespace pitfold {

enum class PlayfabLoadingPhase { Login, Timers, Inventory, SendSavedRecordData };
ENUM_NAMES(PlayfabLoadingPhase, Login, Timers, Inventory, SendSavedRecordData)

/// Holds the game back until the backend has delivered the player's data or has been given up on, and then runs the
/// waiting callbacks, once for each load.
class PlayfabLoadingModule : public Component, public IPlayfabLoading {
public:
    using AsyncCallback = std::function<Task<>()>;

    /// When the game scene starts. A load that has ended stays so.
    void Show();
    void ResetLoading() override;
    bool IsLoaded() const override { return _isLoaded; }

    void SetLoadingPhaseComplete(PlayfabLoadingPhase phase);
    bool GetPhaseStatus(PlayfabLoadingPhase phase) const;
    void ResetLoadingPhaseComplete(PlayfabLoadingPhase phase);

    void RegisterLoadingCallback(Owner owner, Action callback) override;
    /// These run one after another, after the plain ones; at once if the callbacks have run since the last scene load.
    void RegisterLoadingAsyncCallback(Owner owner, AsyncCallback callback);
    void UnregisterLoadingCallback(Owner owner) override;
    void UnregisterLoadingAsyncCallback(Owner owner);

    void OnSceneLoaded();
    Task<> OnLoadingHasComplete();

private:
    static constexpr size_t PhaseCount = 4;

    template <class Callback>
    struct Registration {
        Owner owner;
        Callback callback;
    };

    Routine WatchForCompletion();
    Task<> InvokeCallbacks();

    std::bitset<PhaseCount> _progressComplete;
    std::vector<Registration<Action>> _onLoadingCallbacks;
    std::vector<Registration<AsyncCallback>> _onLoadingAsyncCallbacks;
    RoutineHandle _watcher;
    bool _isLoaded = false;
    bool _alreadyLoaded = false;
    bool _hasInvokedLoadingCallbacks = false;
};

} // namespace pitfold
