#pragma once

#include "game/config/HeldReward.h"
#include "game/meta/offers/chainoffers/ChainOffersConfig.h"
#include "game/util/StateMachine.h"

namespace pitfold {

enum class ChainOfferSlotState { Locked = 0, Claimable = 1, Claimed = 2 };
ENUM_NAMES(ChainOfferSlotState, Locked, Claimable, Claimed)

struct ChainOfferReward {
    ChainOfferReward() = default;
    explicit ChainOfferReward(RewardSettings reward);
    void Describe(Fields& fields);

    HeldReward Reward;
};

/// One offer of the chain. Only the current slot is Claimable; a claim moves it to Claimed and at once back to
/// Locked, so the chain can come round to it again. Slots are shared and found by identity.
class ChainOfferSlot {
public:
    /// What a slot read back from a save starts as: Locked, whatever was written.
    ChainOfferSlot();
    ChainOfferSlot(std::string slotId, ChainOfferSlotType slotType, std::string sku,
                   std::vector<ChainOfferReward> rewards, ChestType chestType,
                   ChainOfferSlotState initialState = ChainOfferSlotState::Locked);
    ChainOfferSlot(const ChainOfferSlot&) = delete;
    void Describe(Fields& fields);

    const std::string& SlotId() const { return _slotId; }
    ChainOfferSlotType SlotType() const { return _slotType; }
    const std::string& Sku() const { return _sku; }
    const std::vector<ChainOfferReward>& Rewards() const { return _rewards; }
    ChestType DisplayChest;

    ChainOfferSlotState CurrentState() const { return _stateMachine.CurrentState(); }
    /// Only Locked to Claimable, Claimable to Claimed and Claimed to Locked; a refusal is logged.
    bool TryChangeState(ChainOfferSlotState newState);
    /// Whatever the table says.
    void SetState(ChainOfferSlotState newState) { _stateMachine.SetState(newState); }
    bool IsClaimable() const { return CurrentState() == ChainOfferSlotState::Claimable; }
    bool IsPaid() const { return _slotType != ChainOfferSlotType::Free; }
    std::vector<RewardSettings> RewardSettingsList() const;
    /// A claimable paid slot tells the reports that its product was shown.
    void TryRaisePresentedProductAnalyticsEvent() const;

private:
    std::string _slotId;
    ChainOfferSlotType _slotType = ChainOfferSlotType::Free;
    std::string _sku;
    std::vector<ChainOfferReward> _rewards;
    StateMachine<ChainOfferSlotState> _stateMachine;
};

} // namespace pitfold
