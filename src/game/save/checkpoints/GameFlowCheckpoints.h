#pragma once

#include "core/async/Cancellation.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/store/ISaveNotifier.h"

namespace pitfold {

/// Turns the moments of the game into save requests, and adds its own while the player idles on the home screen.
class GameFlowCheckpoints : public Service, public IGameFlowCheckpoints, public ISaveNotifier {
public:
    void Trigger(GameFlowCheckpointKind checkpointKind) override { TriggerAsync(checkpointKind); }
    Task<> TriggerAsync(GameFlowCheckpointKind checkpointKind) override;
    void Subscribe(Listener listener) override { _asyncTriggerCallbacks.push_back(std::move(listener)); }

    Task<> StartAutoSaveHeartbeat();
    /// Whether the player looks at a screen or a popup, which the heartbeat waits out. The screens fill it; until they
    /// have, none is.
    static inline bool (*ScreenIsOpen)() = [] { return false; };
    /// Ends the heartbeat. Later checkpoints save nothing.
    void Dispose();

private:
    CancellationSource _resetTokenSource;
    /// The kinds whose first checkpoint of a burst is waiting; the rest of the burst is dropped.
    std::set<GameFlowCheckpointKind> _runningDebounces;
    std::vector<Listener> _asyncTriggerCallbacks;
};

} // namespace pitfold
