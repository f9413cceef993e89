#pragma once

#include <map>

#include "game/meta/seasonpass/model/Outcome.h"

namespace pitfold {

/// How the main screen shows a milestone: Locked is the one being worked toward, Upcoming the ones after it.
enum class UIMilestoneState { Locked = 0, Upcoming = 1, Unlocked = 2 };
ENUM_NAMES(UIMilestoneState, Locked, Upcoming, Unlocked)

/// A milestone as the main screen last showed it, with its two rewards.
struct SavedMilestoneState {
    void Describe(Fields& fields);
    bool operator==(const SavedMilestoneState&) const = default;

    UIMilestoneState State = UIMilestoneState::Upcoming;
    RewardState FreeState = RewardState::Default;
    RewardState PremiumState = RewardState::Default;
};

/// What the main screen showed last, and the progress that it has still to play.
struct SeasonPassViewModelSavedModel {
    void Describe(Fields& fields);
    /// Saved milestones are copies; the model's own objects of the same numbers take their places. Saved numbers are
    /// brought within what the season can hold.
    void Relink(const SeasonPassModel& model);

    std::shared_ptr<SeasonPassMilestone> LastViewedMilestone;
    bool LastViewIsSeasonPassCompleted = false;
    int LastViewedPoints = 0;
    std::map<int, SavedMilestoneState> MilestoneStates;
    bool IsSeasonPassCompleted = false;
    int BonusBankCurrentPoints = 0;
    bool IsFirstTimeOpeningInSession = true;
    std::vector<Outcome> PendingOutcomes;
};

/// What the home badge showed last.
struct SeasonPassBadgeViewModelSavedModel {
    void Describe(Fields& fields);
    /// The badge counts from the saved numbers to the season's own, a step at a time: a damaged file must not be able
    /// to ask for more steps than the season has points.
    void KeepWithin(const SeasonPassModel& model);

    int LastViewPoints = 0;
    int LastViewPendingRewards = 0;
    uint32_t LastViewMilestone = 0;
    int LastViewKeys = 0;
};

} // namespace pitfold
