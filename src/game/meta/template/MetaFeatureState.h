#pragma once

#include "game/config/RewardsForward.h"
#include "game/config/tunables/FeatureId.h"
#include "game/meta/template/MetaFeatureResult.h"
#include "game/save/IGameState.h"

namespace pitfold {

/// What a feature keeps of the player's part in it, in a file of its own. Every writer marks it dirty and then calls
/// `TrySave`, which tells the backend road and the badge; the store writes the file at its next checkpoint.
class MetaFeatureState : public IGameState {
public:
    MetaFeatureState();
    ~MetaFeatureState() override;

    void SetAsDirty();
    /// Records and announces a change, but only one that `SetAsDirty` marked.
    void TrySave();

    /// The main screen has been opened since `endDate`.
    bool EndWindowShownOnce(DateTime endDate) const;
    bool IsFirstOnboardEver() const { return TotalEventsPlayed == 1; }
    /// Count and empty `PendingRewards` without the reward record.
    int PendingRewardCount() const;
    void ClearPendingRewards();

    void Describe(Fields& fields) override;

    /// At the end of every `TrySave` that did something.
    Event<> OnStateSave;
    /// Copied from the configuration when the model is built.
    pitfold::FeatureId FeatureId = pitfold::FeatureId::TeamGardening;
    /// Cycles joined; only a hard reset brings it back to 0.
    int TotalEventsPlayed = 0;
    /// When the onboarding screen was last opened in this cycle.
    MetaFeatureTimestamp OnboardingPopupTimestamp;
    /// Kept across cycles.
    MetaFeatureTimestamp MainScreenTimestamp;
    /// The empty date while the player has not joined this cycle.
    DateTime LastOnboardingTime;
    /// Of the level that counts for the feature, while it is being played.
    std::optional<DateTime> LevelStartTime;
    DateTime LastClaimedRewardTime;
    /// Earned and not yet claimed, in the order they were earned.
    std::vector<RewardSettings> PendingRewards;
    std::optional<MetaFeatureResult> LastResult;
    bool ShownFinishedBadge = false;
    bool PostFinishProgressionStepDone = false;
    std::optional<DateTime> LastEventEndedTime;

    // These last only as long as the process.
    bool HomeScreenEnteredThisSession = false;
    bool IsOnboarding = false;
    std::optional<DateTime> LastAttemptTime;
};

} // namespace pitfold
