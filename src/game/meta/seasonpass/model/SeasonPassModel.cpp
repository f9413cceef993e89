/*
 * Keeps one season's progress and answers questions about it: how far the player is, whether the
 * season is over, whether premium can be bought. After a read, the current milestone is tied back
 * to the list, so that activating or completing it changes the same object the list holds. Time
 * comes from the proxy's clock, store and catalogue from the services, and enrolment and claims
 * are announced as events.
 */
#include "game/meta/seasonpass/model/SeasonPassModel.h"

#include "core/data/CountLimits.h"
#include "game/meta/seasonpass/SeasonPassServices.h"

#include "game/config/Rewards.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/StoreProducts.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/shared/KeptEntry.h"
#include "platform/store/IStore.h"

namespace pitfold {

std::vector<RewardSettings> SeasonPassMilestone::GetRewardsForPath(SeasonPassPathType pathType) const {
    std::vector<RewardSettings> rewards;
    // A reward object can exist without settings; it then yields an empty list, like a missing
    // reward.
    if (const auto reward = GetRewardForPath(pathType); reward && reward->Reward) rewards.push_back(*reward->Reward);
    return rewards;
}

void BonusBank::Describe(Fields& fields) {
    fields("Capacity", Capacity);
    fields("PointsRequiredForFill", PointsRequiredForFill);
    fields("RewardPerFill", RewardPerFill);
    fields("Value", Value);
    fields("IsClaimed", IsClaimed);
}

void SeasonPassModel::Describe(Fields& fields) {
    fields("IsPassComplete", IsPassComplete);
    fields("EnrollmentDate", EnrollmentDate);
    fields("IsEnrolled", _isEnrolled);
    fields("StartDate", StartDate);
    fields("EndDate", EndDate);
    fields("SkinId", SkinId);
    fields("Points", _points);
    fields("Paths", _paths, Mark::Replace);
    fields("Milestones", _milestones, Mark::Replace);
    fields("BonusBank", Bank);
    fields("CurrentMilestone", _currentMilestone, Mark::OmitNull);
    fields("EndFoundAt", EndFoundAt, Mark::OmitNull);
}

void SeasonPassModel::OnAfterRead() {
    // Must come before the lookup below, since FindMilestone dereferences each entry.
    std::erase(_milestones, nullptr);
    std::erase_if(_paths, [](const auto& entry) { return !entry.second; });
    // If no milestone has the saved number, the current milestone becomes null.
    if (_currentMilestone) _currentMilestone = FindMilestone(_currentMilestone->Number);
}

void SeasonPassModel::SetIsEnrolled(bool value) {
    // Set before the event fires, so a listener that reads the model sees the new value.
    _isEnrolled = value;
    SeasonPassEvents::FireEnrollmentCompleted(value);
}

int SeasonPassModel::MaxTotalPoints() const {
    // Summed in 64 bits and capped at the end, so a long ladder cannot overflow the int. Negative
    // requirements count as zero: 100, -5 and 200 give 300.
    int64_t total = 0;
    for (const auto& milestone : _milestones)
        total += std::max(milestone->PointsRequired, 0);
    return int(std::min<int64_t>(total, CountLimits::MaxCount));
}

// The points held count only toward the active milestone, so finished ones add their full
// requirement. With 100 and 150 completed and 40 points on the active one, the total is 290. Once
// all are completed, leftover points are not added.
int SeasonPassModel::TotalPoints() const {
    int total = 0;
    for (const auto& milestone : _milestones) {
        if (milestone->IsCompleted()) {
            total += milestone->PointsRequired;
        } else if (milestone->IsActive()) {
            total += _points;
        } else {
            break;
        }
    }
    return total;
}

bool SeasonPassModel::IsPremiumActive() const {
    // A path map without a premium entry, or with a null one, reads as not active.
    const auto premium = _paths.find(SeasonPassPathType::Premium);
    return premium != _paths.end() && premium->second && premium->second->IsActive;
}

bool SeasonPassModel::IsExpired() const {
    return EndStands() || IsPastItsEnd();
}

bool SeasonPassModel::IsPastItsEnd() const {
    // The time of day is dropped before comparing. With an EndDate of 30 June 00:00, 18:00 that
    // day is not past the end, but 1 July 00:00 is.
    return SeasonPassProxy::GetSecuredDateTime().Date() > EndDate;
}

bool SeasonPassModel::EndStands() const {
    // The next season begins as this one ends. A moment before the end is a clock set back before the season, which
    // found no end.
    return EndFoundAt && *EndFoundAt > EndDate && !KeptEntry::FoundOnAClockAhead(*EndFoundAt, EndDate, EndDate);
}

bool SeasonPassModel::IsEnrollmentDateForThisPass() const {
    // Both bounds are included. An EnrollmentDate of 0, meaning not enrolled, fails for any season
    // starting after 1970.
    return StartDate.ToUnixSeconds() <= EnrollmentDate && EnrollmentDate <= EndDate.ToUnixSeconds();
}

void SeasonPassModel::Initialize() {
    if (_isInitialized) return;
    // A complete pass has no stage left to activate, but is still marked initialized. The mark is
    // not saved, so a model read again goes through this once more.
    if (!IsPassComplete) ActivateMilestone(_currentMilestone);
    _isInitialized = true;
}

bool SeasonPassModel::CanPurchasePremiumPass() const {
    const std::string id = StoreProducts::Id(SeasonPassProxy::PremiumProductSuffix);
    const std::shared_ptr<IIAPCatalogService>& catalogue = SeasonPassServices::Catalogue();
    const std::shared_ptr<IStore>& store = SeasonPassServices::Store();
    // Store and catalogue may each be null and are tested before use. Both must know the product:
    // one sold by the store but absent from the catalogue cannot be bought.
    return store && store->IsAvailable(id) && store->GetProduct(id) && catalogue && catalogue->HasBundleId(id);
}

std::shared_ptr<SeasonPassMilestone> SeasonPassModel::FindMilestone(uint32_t number) const {
    // Returns the list's own shared object, not a copy, and the first one if numbers repeat.
    const auto found = std::ranges::find(_milestones, number, [](const auto& milestone) { return milestone->Number; });
    return found == _milestones.end() ? nullptr : *found;
}

bool SeasonPassModel::AreClaimsHeld() const {
    // The temporary state serves only to give its key; nothing in this season affects the answer.
    return SeasonPassServices::AwaitsTheServicesCopy(SeasonPassState().ServerStateKey());
}

void SeasonPassModel::OnSuccessfulRewardClaim(const RewardSettings& reward) {
    SeasonPassEvents::FireRewardClaimed(reward);
}

void SeasonPassModel::OnSuccessfulRewardClaim(const std::shared_ptr<SeasonPassMilestone>& milestone,
                                              SeasonPassPathType pathType) {
    SeasonPassEvents::FireRewardClaimed(milestone, pathType);
}

} // namespace pitfold
