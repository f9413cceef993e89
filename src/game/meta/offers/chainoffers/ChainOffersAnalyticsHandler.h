#pragma once

#include "core/object/Object.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"

namespace pitfold {

class ChainOfferSlot;
class ChainOffersState;
struct RewardSettings;

/// Reports the week's chain as a live event: its start, each claim, its end, and each visit of its screen with the
/// slots claimed during it.
class ChainOffersAnalyticsHandler final : public Object {
public:
    static constexpr const char* EventName = "Chained Offers";
    static constexpr const char* ChainedOfferInfoKey = "chain_offer_info";
    static constexpr const char* ChainedOfferIdKey = "chained_offer_id";
    static constexpr const char* ChainedOfferLayoutKey = "chained_offer_layout";

    /// Throws `std::invalid_argument` without a state.
    explicit ChainOffersAnalyticsHandler(std::shared_ptr<ChainOffersState> state);

    void SendEventStartAnalytics();
    void SendEventProgressAnalytics();
    void SendEventEndAnalytics(EventEndAnalyticsData::EndReasonType endReason);

    /// "Chained Offers_25-06-09_attempt_1" for a window that starts on 9 June 2025.
    std::string GetEventId() const;
    int GetStage() const;
    static int GetEventCount() { return 1; }
    /// Above 1 once the loop has been claimed.
    float CalculateEventProgression() const;
    /// The rewards of the slots claimed so far, each slot once.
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
