/*
 * Turns the chain's state into analytics records. The start and end records are only built and
 * returned, for the caller to send, while progress and screen-closed records are sent from here.
 * Claims heard from the state are gathered from one opening of the screen to the next, and closing
 * the screen reports them with the time spent. The records of one chain share an id made from its
 * start date, and stages count from one.
 */
#include "game/meta/offers/chainoffers/ChainOffersAnalyticsHandler.h"

#include "core/text/Text.h"
#include "game/config/Rewards.h"
#include "game/meta/offers/chainoffers/ChainOfferScreenEvents.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersServices.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/util/ITime.h"
#include "platform/store/IStore.h"

namespace pitfold {

ChainOffersAnalyticsHandler::ChainOffersAnalyticsHandler(std::shared_ptr<ChainOffersState> state)
    : _state(std::move(state)) {
    // Tested before the first subscription, which already reaches into the state.
    if (!_state) throw std::invalid_argument("state");
    _state->OnSuccessfulSlotClaim.Subscribe(this, &ChainOffersAnalyticsHandler::OnSuccessfulSlotClaim);
    ChainOfferScreenEvents::OnChainOfferScreenOpened.Subscribe(this,
                                                               &ChainOffersAnalyticsHandler::OnChainOfferScreenOpened);
    ChainOfferScreenEvents::OnChainOfferScreenClosed.Subscribe(this,
                                                               &ChainOffersAnalyticsHandler::OnChainOfferScreenClosed);
}

std::string ChainOffersAnalyticsHandler::GetEventId(const ChainOffersState& state) {
    // The start date alone tells chains apart, as the attempt is fixed at 1: a start on 7 March
    // gives an id ending in 03-07_attempt_1. Changing the format would split the records of a
    // chain already running.
    return fmt::format("{}_{}_attempt_{}", EventName, state.StartDate.ToString("yy-MM-dd"), 1);
}

int ChainOffersAnalyticsHandler::GetStage() const {
    // The stage is the slot being worked on, not the last one claimed: no claims give stage 1, and
    // three give stage 4.
    return _state->NumberOfSlotsClaimed + 1;
}

float ChainOffersAnalyticsHandler::CalculateEventProgression(const ChainOffersState& state) {
    // Guards the division, as a chain without slots would give no number. With 12 slots, 3 claims
    // give 0.25; the result is not capped at 1.
    if (state.Slots.empty()) return 0;
    return float(state.NumberOfSlotsClaimed) / float(state.Slots.size());
}

std::vector<RewardSettings> ChainOffersAnalyticsHandler::GetAllClaimedRewards(const ChainOffersState& state) {
    std::vector<RewardSettings> rewards;
    // Slots are taken from the front, on the rule that they are claimed in order. The count is
    // held between 0 and the number of slots, so 14 claims on 12 slots read 12 and never run past
    // the end.
    const size_t claimed = std::min(size_t(std::max(state.NumberOfSlotsClaimed, 0)), state.Slots.size());
    for (size_t i = 0; i < claimed; ++i)
        for (const ChainOfferReward& reward : state.Slots[i]->Rewards()) rewards.push_back(reward.Reward);
    return rewards;
}

std::vector<RewardSettings> ChainOffersAnalyticsHandler::GetAllClaimedRewards() const {
    return GetAllClaimedRewards(*_state);
}

std::string ChainOffersAnalyticsHandler::BuildProductId(const std::vector<RewardSettings>& rewards) {
    std::vector<std::string> names;
    for (const RewardSettings& reward : rewards) names.push_back(EnumName(reward.Type));
    // Two rewards give their two type names with a plus between them; no rewards give an empty
    // string.
    return Text::Join(" + ", names);
}

Json ChainOffersAnalyticsHandler::EventStartRecord(const ChainOffersState& state) {
    EventStartAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(state);
    data.Stage = state.NumberOfSlotsClaimed + 1;
    data.EventCount = GetEventCount();
    data.IsAutoStart = false;
    // An enrolment time below 1 means that none was recorded, and the gap is then left unset
    // rather than measured from 1970. A player enrolled 5400 seconds ago gets 1.5 hours.
    if (state.EnrollmentDate >= 1)
        data.HoursGap = float(
            (ChainOffersServices::Clock()->UtcNow() - DateTime::FromUnixSeconds(state.EnrollmentDate)).TotalHours());
    return data.Parameters();
}

void ChainOffersAnalyticsHandler::SendEventProgressAnalytics() {
    EventProgressAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId();
    data.PointsEarned = 1;
    // Score and stage both come from the saved count, so the claim must be counted before this
    // call: with three claims counted, the record carries score 3 and stage 4.
    data.PlayersScore = _state->NumberOfSlotsClaimed;
    data.Stage = GetStage();
    data.BotsScore = std::vector<int>();
    data.IsAutoStart = false;
    data.EventCount = GetEventCount();
    // While the chain's start waits for a write that holds it, the progress is kept behind it and goes after it once a
    // write holds both: sent now, it would reach the collector ahead of the start.
    if (!EndRecordsKeptIn<ChainOffersState>::KeepBehindTheHeld(ChainOffersServices::Save(), data.Parameters(),
                                                              data.AnalyticEventName(), "Chain Offers progress"))
        data.Track();
}

Json ChainOffersAnalyticsHandler::EventEndRecord(const ChainOffersState& state,
                                                 EventEndAnalyticsData::EndReasonType endReason) {
    const std::vector<RewardSettings> claimed = GetAllClaimedRewards(state);
    EventEndAnalyticsData data;
    data.EventName = EventName;
    data.EventID = GetEventId(state);
    data.PlayersScore = state.NumberOfSlotsClaimed;
    data.EventSoloProgression = CalculateEventProgression(state);
    data.Stage = state.NumberOfSlotsClaimed + 1;
    data.BotsScore = std::vector<int>();
    data.IsAutoStart = false;
    // Counts rewards, not slots: two claimed slots with three rewards each give 6, while the score
    // above says 2.
    data.RewardsCollected = int(claimed.size());
    data.EndReason = endReason;
    data.EventCount = GetEventCount();
    for (const RewardSettings& reward : claimed) {
        // Each reward gets an entry of its own here, named by its type, unlike the screen-closed
        // record, which has one entry for each slot.
        auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(std::vector{reward});
        granted->Claimed = true;
        granted->ProductID = EnumName(reward.Type);
        data.RewardsGranted.push_back(std::move(granted));
    }
    return data.Parameters();
}

void ChainOffersAnalyticsHandler::OnSuccessfulSlotClaim(const std::shared_ptr<ChainOfferSlot>& slot) {
    // The order of arrival is kept, because SetRewards numbers the steps by it.
    _claimedSlots.push_back(slot);
}

void ChainOffersAnalyticsHandler::OnChainOfferScreenOpened() {
    if (!_timeTracker) _timeTracker.emplace();
    _timeTracker->StartTracking();
    // Starts the list afresh, so the next closing reports only what was claimed since this
    // opening.
    _claimedSlots.clear();
}

void ChainOffersAnalyticsHandler::OnChainOfferScreenClosed() {
    // Stays 0 when a closing is heard without any opening before it, as no tracker exists then.
    float seconds = 0;
    if (_timeTracker) {
        _timeTracker->StopTracking();
        seconds = _timeTracker->GetElapsedSeconds();
    }
    SetMenuClosedAnalyticsData(seconds);
}

void ChainOffersAnalyticsHandler::SetMenuClosedAnalyticsData(float secondsOnScreen) {
    MenuClosedAnalyticsData data;
    data.MenuName = EventName;
    data.TimeSpent = secondsOnScreen;
    // Limited to 0 before the conversion, since a negative number would turn into a huge unsigned
    // one.
    data.MilestoneReached = unsigned(std::max(_state->NumberOfSlotsClaimed + 1, 0));
    data.ClaimedRewards = _state->NumberOfSlotsClaimed;
    SetRewards(data);
    data.CustomParameters.Set(
        ChainedOfferInfoKey,
        Json::Object({{ChainedOfferIdKey, _state->StartDate.ToString() + " / " + _state->EndDate.ToString()},
                      {ChainedOfferLayoutKey, int(_state->LayoutType)}}));
    data.Track();
}

void ChainOffersAnalyticsHandler::SetRewards(MenuClosedAnalyticsData& data) const {
    data.GrantedRewards.clear();
    // The count already includes the gathered claims, so taking them off gives the step at which
    // the screen was opened: with 5 claimed in all and 2 of them on this visit, the entries get
    // steps 3 and 4.
    int step = _state->NumberOfSlotsClaimed - int(_claimedSlots.size());
    for (const std::shared_ptr<ChainOfferSlot>& slot : _claimedSlots) {
        const std::vector<RewardSettings> rewards = slot->RewardSettingsList();
        if (rewards.empty()) continue;
        auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(rewards);
        granted->ProductID = BuildProductId(rewards);
        granted->Step = unsigned(std::max(step, 0));
        granted->Claimed = true;
        // Stays so for a free slot, and for a paid one when the store is absent or does not know
        // the product. Otherwise the store's own localised price text replaces it.
        granted->Price = "0";
        if (const std::shared_ptr<IStore>& store = ChainOffersServices::Store(); slot->IsPaid() && store)
            if (const std::optional<StoreProduct> product = store->GetProduct(slot->Sku()))
                granted->Price = product->LocalizedPriceString;
        data.GrantedRewards.push_back(std::move(granted));
        ++step;
    }
}

} // namespace pitfold
