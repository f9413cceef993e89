/*
 * Holds one offer of the chain: its rewards, its product and its place in the cycle of locked,
 * claimable and claimed. State changes asked for through TryChangeState are held to the table
 * below, while SetState goes round it. The description saves the content but writes the state for
 * reading only, so whoever loads the slots must make the current one claimable again.
 */
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"

#include "core/Log.h"
#include "game/config/ChestType.h"
#include "game/config/Rewards.h"
#include "game/meta/offers/chainoffers/ChainOffersServices.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"
#include "platform/store/IStore.h"

namespace pitfold {
namespace {

using enum ChainOfferSlotState;

// A closed ring with one way on from each state. Going from Locked straight to Claimed is refused,
// so a slot cannot be claimed before it has been made claimable, nor twice in a row without
// passing through Locked.
const StateMachine<ChainOfferSlotState>::Transitions AllowedTransitions = {
    {Locked, {Claimable}},
    {Claimable, {Claimed}},
    {Claimed, {Locked}},
};

} // namespace

ChainOfferReward::ChainOfferReward(RewardSettings reward) : Reward(std::move(reward)) {}

void ChainOfferReward::Describe(Fields& fields) {
    fields("Reward", Reward);
}

ChainOfferSlot::ChainOfferSlot() : DisplayChest(ChestType::NONE), _stateMachine(Locked, AllowedTransitions) {}

ChainOfferSlot::ChainOfferSlot(std::string slotId, ChainOfferSlotType slotType, std::string sku,
                               std::vector<ChainOfferReward> rewards, ChestType chestType,
                               ChainOfferSlotState initialState)
    : DisplayChest(chestType), _slotId(std::move(slotId)), _slotType(slotType), _sku(std::move(sku)),
      _rewards(std::move(rewards)), _stateMachine(initialState, AllowedTransitions) {}

void ChainOfferSlot::Describe(Fields& fields) {
    fields("SlotId", _slotId);
    fields("SlotType", _slotType);
    fields("Sku", _sku);
    // Saved by name, so renaming a chest type would affect slots already saved.
    fields("DisplayChest", DisplayChest, Mark::ByName);
    fields("Rewards", _rewards);
    // Written for whoever reads the file; a slot read back starts Locked, and the state makes the current one
    // Claimable again.
    ChainOfferSlotState state = CurrentState();
    fields("CurrentState", state, Mark::WriteOnly);
}

bool ChainOfferSlot::TryChangeState(ChainOfferSlotState newState) {
    if (_stateMachine.TransitionTo(newState)) return true;
    Log::Warning("[ChainOfferSlot] Invalid state transition from {} to {} for slot: {}", EnumName(CurrentState()),
                 EnumName(newState), _slotId);
    return false;
}

std::vector<RewardSettings> ChainOfferSlot::RewardSettingsList() const {
    std::vector<RewardSettings> rewards;
    for (const ChainOfferReward& reward : _rewards) rewards.push_back(reward.Reward);
    return rewards;
}

void ChainOfferSlot::TryRaisePresentedProductAnalyticsEvent() const {
    // Free, locked and claimed slots are passed over in silence, being normal cases; only a
    // product that should be on sale and cannot be found is worth the warning below.
    if (!IsClaimable() || !IsPaid() || _sku.empty()) return;
    const std::shared_ptr<IStore>& store = ChainOffersServices::Store();
    // A missing store is treated like an unknown product: nothing is reported and the same warning
    // is logged.
    const std::optional<StoreProduct> product = store ? store->GetProduct(_sku) : std::nullopt;
    if (!product) return Log::Warning("[ChainOfferSlot] Product " + _sku + " not found in store.");
    AnalyticsEvents::RaiseProductPresented(*product);
}

} // namespace pitfold
