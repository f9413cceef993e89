/*
 * Keeps the records in a plain list and finds one by walking it and comparing the state's runtime
 * class, which `Add` checks first so that a class cannot come in twice.
 */
#include "game/save/store/GameStatesCollection.h"

#include "game/save/monitoring/ISaveMonitor.h"
#include "game/save/monitoring/SaveError.h"

namespace pitfold {

void GameStatesCollection::Add(std::shared_ptr<IGameState> state, ISaveMonitor* saveMonitor) {
    if (!state) return;
    // Taken before the move below, which leaves `state` null.
    const std::type_info& type = TypeOf(*state);
    if (TryGet(type))
        return SaveSystemLogger::LogWarning("Game State of type " + TypeName(type) +
                                            " already present inside the collection.");
    _states.push_back(std::make_shared<GameStateProperties>(std::move(state)));
    if (saveMonitor) saveMonitor->LinkPropertiesToState(type, _states.back());
}

std::shared_ptr<GameStateProperties> GameStatesCollection::TryGet(const std::type_info& type) const {
    for (const auto& record : _states)
        if (TypeOf(*record->State) == type) return record;
    return nullptr;
}

void GameStatesCollection::Delete(const std::type_info& type) {
    // For a class that is not here `TryGet` gives null, which matches no record, so nothing is
    // erased.
    std::erase(_states, TryGet(type));
}

bool GameStatesCollection::IsDirty(const std::type_info& type) const {
    const auto record = TryGet(type);
    return record && record->IsDirty;
}

// Leaves the `Change` numbers alone: the states are to be written again, not changed.
void GameStatesCollection::SetDirtyAllStates() {
    for (const auto& record : _states)
        record->IsDirty = true;
}

int GameStatesCollection::GetDirtyStatesCount() const {
    return int(std::ranges::count(_states, true, &GameStateProperties::IsDirty));
}

} // namespace pitfold
