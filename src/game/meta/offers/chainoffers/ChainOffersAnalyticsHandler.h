#pragma once

#include "core/object/Object.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"

namespace pitfold {

class ChainOfferSlot;
class ChainOffersState;
struct RewardSettings;

/// Reports the week's chain as a live event: its start, each claim, its end, and each visit of its screen with the
/// slots claimed during it. The start and the end are kept with the chain (`ChainOffersController`).
class ChainOffersAnalyticsHandler final : public Object {
public:
    static constexpr const char* EventName = "Chained Offers";
    static constexpr const char* ChainedOfferInfoKey = "chain_offer_info";
    static constexpr const char* ChainedOfferIdKey = "chained_offer_id";
    static constexpr const char* ChainedOfferLayoutKey = "chained_offer_layout";

    /// Throws `std::invalid_argument` without a state.
    explicit ChainOffersAnalyticsHandler(std::shared_ptr<ChainOffersState> state);

    void SendEventProgressAnalytics();
    /// The records of the chain's start and of its end as it stands, for the caller to keep with their marks.
    static Json EventStartRecord(const ChainOffersState& state);
    static Json EventEndRecord(const ChainOffersState& state, EventEndAnalyticsData::EndReasonType endReason);

    /// "Chained Offers_25-06-09_attempt_1" for a window that starts on 9 June 2025.
    static std::string GetEventId(const ChainOffersState& state);
    std::string GetEventId() const { return GetEventId(*_state); }
    int GetStage() const;
    static int GetEventCount() { return 1; }
    /// Above 1 once the loop has been claimed.
    static float CalculateEventProgression(const ChainOffersState& state);
    float CalculateEventProgression() const { return CalculateEventProgression(*_state); }
    /// The rewards of the slots claimed so far, each slot once.
    static std::vector<RewardSettings> GetAllClaimedRewards(const ChainOffersState& state);
    std::vector<RewardSettings> GetAllClaimedRewards() const;
    static std::string BuildProductId(const std::vector<RewardSettings>& rewards);

private:
    void OnSuccessfulSlotClaim(const std::shared_ptr<ChainOfferSlot>& slot);
    void OnChainOfferScreenOpened();
    void OnChainOfferScreenClosed();
    void SetMenuClosedAnalyticsData(float secondsOnScreen);
    void SetRewards(MenuClosedAnalyticsData& data) const;

    std::shared_ptr<ChainOffersState> _state;
    std::optional<PopupTimeTracker> _timeTracker;
    std::vector<std::shared_ptr<ChainOfferSlot>> _claimedSlots;
};

} // namespace pitfold
