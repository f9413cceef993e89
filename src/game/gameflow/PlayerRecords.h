#pragma once

#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

/// Short forms for the bookkeeping that fills this folder.
namespace pitfold::PlayerRecords {

inline PlayerState& Player() {
    return PfdSaveGame::Get<PlayerState>();
}

/// Notes a change for the backend, and marks the player dirty.
inline void Record(GameRecordType change) {
    Player().AddToRecordData(change, ITime::Default->UtcNow());
    PfdSaveGame::SetDirty<PlayerState>();
}

/// The state, marked dirty because the caller is about to change it.
template <class State>
State& Edit() {
    PfdSaveGame::SetDirty<State>();
    return PfdSaveGame::Get<State>();
}

} // namespace pitfold::PlayerRecords
