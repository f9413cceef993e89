#include "game/save/PlacedState.h"

namespace pitfold {
namespace {

/// Made on first use, since the states are placed from other files' start-up.
std::vector<const PlacedState*>& Placed() {
    static std::vector<const PlacedState*> placed;
    return placed;
}

} // namespace

PlacedState::PlacedState(const char* slot, StateType type, void (*copyPreferences)())
    : Slot(slot), Type(type), CopyPreferences(copyPreferences) {
    if (In(slot)) throw std::logic_error(fmt::format("Two states are placed in the slot {}.", slot));
    Placed().push_back(this);
}

const PlacedState* PlacedState::In(std::string_view slot) {
    const auto found = std::ranges::find(Placed(), slot, &PlacedState::Slot);
    return found != Placed().end() ? *found : nullptr;
}

} // namespace pitfold
