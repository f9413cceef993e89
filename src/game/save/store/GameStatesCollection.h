#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

class ISaveMonitor;

/// The store's record of one state.
struct GameStateProperties {
    std::shared_ptr<IGameState> State;
    /// Changed since it was last handed to a write.
    bool IsDirty = false;
    /// The store's number of the latest change to it, and of the latest change that a successful write held.
    std::uint64_t Change = 0;
    std::uint64_t WrittenChange = 0;
};
using GameStateRecords = std::vector<std::shared_ptr<GameStateProperties>>;

/// At most one state of each class, in the order in which they came.
class GameStatesCollection {
public:
    const GameStateRecords& States() const { return _states; }

    void Add(std::shared_ptr<IGameState> state, ISaveMonitor* saveMonitor);
    /// Null when there is no state of that class.
    std::shared_ptr<GameStateProperties> TryGet(const std::type_info& type) const;
    void Delete(const std::type_info& type);
    void Clear() { _states.clear(); }

    bool IsDirty(const std::type_info& type) const;
    void SetDirtyAllStates();
    int GetDirtyStatesCount() const;

private:
    GameStateRecords _states;
};

} // namespace pitfold
