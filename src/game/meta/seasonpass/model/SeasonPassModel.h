#pragma once

#include "core/time/DateTime.h"
#include "game/config/HeldReward.h"
#include "game/meta/seasonpass/model/BasePassModel.h"

namespace pitfold {

class SeasonPassPath : public BasePassPath<SeasonPassPathType> {
public:
    using BasePassPath::BasePassPath;
};

class SeasonPassMilestone : public BasePassMilestone<SeasonPassPathType> {
public:
    using BasePassMilestone::BasePassMilestone;

    /// The one reward of that path, or none when the milestone holds no reward there.
    std::vector<RewardSettings> GetRewardsForPath(SeasonPassPathType pathType) const;
};

/// What the season pays after its last milestone: coins banked per fill, up to a capacity.
class BonusBank {
public:
    void Describe(Fields& fields);
    bool IsFull() const { return Value >= Capacity; }

    int Capacity = 0;
    int PointsRequiredForFill = 0;
    HeldReward RewardPerFill;
    int Value = 0;
    bool IsClaimed = false;
};

/// One season: its dates, the Free and Premium paths, the numbered milestones, the bonus bank, the player's enrolment
/// and points. The same object is shared by the saved state, the controller, the view models and the outcomes.
class SeasonPassModel final : public BasePassModel<SeasonPassPath, SeasonPassPathType, SeasonPassMilestone> {
public:
    void Describe(Fields& fields) override;
    /// The saved current milestone is a copy; the model's own one with its number takes its place.
    void OnAfterRead() override;

    int Points() const override { return _points; }
    void SetPoints(int points) override { _points = points; }
    PathMap& Paths() override { return _paths; }
    const PathMap& Paths() const override { return _paths; }
    MilestoneList& Milestones() override { return _milestones; }
    const MilestoneList& Milestones() const override { return _milestones; }
    std::shared_ptr<SeasonPassMilestone> CurrentMilestone() const override { return _currentMilestone; }
    void SetCurrentMilestone(std::shared_ptr<SeasonPassMilestone> milestone) override {
        _currentMilestone = std::move(milestone);
    }

    bool IsEnrolled() const { return _isEnrolled; }
    /// Tells the season pass's listeners every time, also when the value does not change.
    void SetIsEnrolled(bool value);

    /// The requirements of the completed milestones up to the first inactive one, and the points toward the active one.
    int TotalPoints() const;
    /// What `TotalPoints` comes to once every milestone is complete: no saved view of the season can hold more.
    int MaxTotalPoints() const;
    bool IsPremiumActive() const;
    /// From the day after the end date, on the game's clock, or once an end found on the right clock stands.
    bool IsExpired() const;
    /// The day after the end date has come on the game's clock.
    bool IsPastItsEnd() const;
    /// A start found the season over on a clock that was not far ahead: the season ended then for good, and a clock set
    /// back into its month shows it ended, with what it had.
    bool EndStands() const;
    bool IsEnrollmentDateForThisPass() const;
    /// Activates the current milestone, once per object.
    void Initialize();
    /// The store sells the premium pass now.
    bool CanPurchasePremiumPass() const;
    /// The milestone of that number, or null.
    std::shared_ptr<SeasonPassMilestone> FindMilestone(uint32_t number) const;
    /// The vault is full of coins for the player once a premium season is complete, until they are paid.
    bool HoldsAVaultToPay() const { return IsPassComplete && IsPremiumActive() && Bank.Value >= 1 && !Bank.IsClaimed; }

    /// Unix seconds; 0 while not enrolled.
    int64_t EnrollmentDate = 0;
    DateTime StartDate;
    DateTime EndDate;
    std::string SkinId;
    BonusBank Bank;
    /// When a start found the season over and set it aside; none while it runs, and for a season saved before this was
    /// kept, which is taken up again like one found over on a clock ahead.
    std::optional<DateTime> EndFoundAt;

    /// Whether the pass's rewards may not be claimed for now, whatever their states say (see `AreClaimsHeld`).
    bool ClaimsHeld() const { return AreClaimsHeld(); }

protected:
    /// While the season pass's state waits for the services' copy of its lost file: the seasons that stand in know
    /// nothing of the stages claimed, and what was paid before the loss would be paid again. Their progress is kept
    /// and folded into the copy, whose stages are claimed once it has come.
    bool AreClaimsHeld() const override;
    void OnSuccessfulRewardClaim(const RewardSettings& reward) override;
    void OnSuccessfulRewardClaim(const std::shared_ptr<SeasonPassMilestone>& milestone,
                                 SeasonPassPathType pathType) override;

private:
    bool _isEnrolled = false;
    int _points = 0;
    PathMap _paths;
    MilestoneList _milestones;
    std::shared_ptr<SeasonPassMilestone> _currentMilestone;
    bool _isInitialized = false;
};

} // namespace pitfold
