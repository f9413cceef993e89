#pragma once

#include <stdexcept>
#include <string>

#include "game/meta/shared/PaidWindows.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold::PaidWindows {

/// Takes a downloaded copy of `state` in place of it. In an ordinary exchange (`keepHere`), the marks of what was paid
/// (`marks`) that this device holds stay beside those the copy brings, so that a reward paid here and not yet sent is
/// not paid again by a later entry of its window; the copy that the player chose over this device's progress comes
/// down as it stands. Throws for a copy that cannot be read, leaving the state as it was.
template <class State>
void TakeDownload(State& state, const std::string& json, std::vector<PaidInWindow> State::*marks, bool keepHere) {
    const std::vector<PaidInWindow> paidHere = state.*marks;
    if (!PfdSaveGame::Overwrite(state, json))
        throw std::runtime_error("The downloaded state " + std::string(state.ServerStateKey()) + " cannot be read.");
    if (keepHere) Add(state.*marks, paidHere);
}

} // namespace pitfold::PaidWindows
