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
    if (LastViewedMilestone)
        if (const auto own = model.FindMilestone(LastViewedMilestone->Number)) LastViewedMilestone = own;
    for (Outcome& outcome : PendingOutcomes) outcome.Relink(model);
}

void SeasonPassBadgeViewModelSavedModel::Describe(Fields& fields) {
    fields("LastViewPoints", LastViewPoints);
    fields("LastViewPendingRewards", LastViewPendingRewards);
    fields("LastViewMilestone", LastViewMilestone);
    fields("LastViewKeys", LastViewKeys);
}

} // namespace pitfold
