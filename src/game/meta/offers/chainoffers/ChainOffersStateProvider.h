#pragma once

#include "game/meta/offers/chainoffers/ChainOffersConfig.h"

namespace pitfold {

class ChainOfferSlot;
class ChainOffersState;
struct ChainOffersBackendState;

/// Fills the saved chain from the week's configuration, and from a backend snapshot on top of that.
namespace ChainOffersStateProvider {

/// The chain of the week's layout, its dates and slots, and a fresh enrolment. The progress of the same chain is left
/// as it was; that of another is kept aside, and the week's chain takes back its own kept progress, enrolment and
/// screen seen, or else starts at its first slot. Tells whether kept progress was taken back. Throws for a layout that
/// the configuration has no chain for, or a chain without its slots or rewards.
bool HydrateStateFromConfig(ChainOffersState& state, const ChainOffersConfigObject& config);
/// The configuration's chain, then the snapshot's progress. Only the snapshot's current slot is Claimable. Claims
/// kept here beyond the snapshot's stay, but for a snapshot taken `whole`, in place of this device's progress: those
/// went with the rest of it, and are to be had again.
void HydrateStateFromBackend(ChainOffersState& state, const ChainOffersConfigObject& config,
                             const ChainOffersBackendState& backendState, bool whole = false);
/// Keeps the end record of the chain held, whose window has closed, if it has not kept one; true if it did. It goes
/// once a write holds it.
bool EndTheChainOfAClosedWindow(ChainOffersState& state);
/// A chain at its start, or where the player left it if the clock has been in its window before. Tells whether it
/// took up such a kept chain, which has started before.
bool CreateNewEventState(ChainOffersState& state, const ChainOffersConfigObject& config);
/// The slots in order, named "Slot_" and their index. The first is Claimable.
std::vector<std::shared_ptr<ChainOfferSlot>> CreateSlotsFromConfig(
    const std::optional<std::vector<ChainOfferSlotConfig>>& slotConfigs);
/// The layout number of the day of `startDate` in the weekly layout text; 0 whenever that text cannot tell.
int GetLayoutIndexFromConfig(std::string_view layoutConfig, DateTime startDate);

} // namespace ChainOffersStateProvider
} // namespace pitfold
