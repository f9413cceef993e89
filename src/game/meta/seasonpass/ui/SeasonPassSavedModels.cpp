/*
 * Names the fields under which the main screen's and the badge's last shown state are stored, and
 * fits loaded values to the season now running. Relink and KeepWithin are meant for after loading,
 * before the values are shown: the view models call them in the constructors that take a saved
 * model.
 */
#include "game/meta/seasonpass/ui/SeasonPassSavedModels.h"

namespace pitfold {

void SavedMilestoneState::Describe(Fields& fields) {
    fields("State", State);
    fields("FreeState", FreeState);
    fields("PremiumState", PremiumState);
}

void SeasonPassViewModelSavedModel::Describe(Fields& fields) {
    fields("LastViewedMilestone", LastViewedMilestone, Mark::OmitNull);
    fields("LastViewIsSeasonPassCompleted", LastViewIsSeasonPassCompleted);
    fields("LastViewedPoints", LastViewedPoints);
    fields("MilestoneStates", MilestoneStates, Mark::Replace);
    fields("IsSeasonPassCompleted", IsSeasonPassCompleted);
    fields("BonusBankCurrentPoints", BonusBankCurrentPoints);
    fields("IsFirstTimeOpeningInSession", IsFirstTimeOpeningInSession);
    fields("PendingOutcomes", PendingOutcomes, Mark::Replace);
}

void SeasonPassViewModelSavedModel::Relink(const SeasonPassModel& model) {
    // A saved milestone whose number the season no longer has stays as the loaded copy.
    if (LastViewedMilestone)
        if (const auto own = model.FindMilestone(LastViewedMilestone->Number)) LastViewedMilestone = own;
    for (Outcome& outcome : PendingOutcomes) outcome.Relink(model);
    LastViewedPoints = std::clamp(LastViewedPoints, 0, model.MaxTotalPoints());
    // std::clamp is undefined when its upper bound is below the lower one, so a negative capacity
    // is raised to 0 first.
    BonusBankCurrentPoints = std::clamp(BonusBankCurrentPoints, 0, std::max(model.Bank.Capacity, 0));
}

void SeasonPassBadgeViewModelSavedModel::Describe(Fields& fields) {
    fields("LastViewPoints", LastViewPoints);
    fields("LastViewPendingRewards", LastViewPendingRewards);
    fields("LastViewMilestone", LastViewMilestone);
    fields("LastViewKeys", LastViewKeys);
}

void SeasonPassBadgeViewModelSavedModel::KeepWithin(const SeasonPassModel& model) {
    const int maxPoints = model.MaxTotalPoints();
    LastViewPoints = std::clamp(LastViewPoints, 0, maxPoints);
    LastViewKeys = std::clamp(LastViewKeys, 0, maxPoints);
    // A milestone has at most a free and a premium reward, so 30 milestones allow no more than 60
    // pending.
    LastViewPendingRewards = std::clamp(LastViewPendingRewards, 0, int(model.Milestones().size()) * 2);
}

} // namespace pitfold
