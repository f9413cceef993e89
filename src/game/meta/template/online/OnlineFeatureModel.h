#pragma once

#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/online/OnlineFeatureConfig.h"
#include "game/meta/template/online/OnlineFeatureState.h"

namespace pitfold {

/// The status rules of a feature whose events come from the backend: on top of the template's, they ask whether the
/// event has been fetched, whether the player's team may take part and whether the joined event has ended.
class OnlineFeatureModel : public MetaFeatureModel {
public:
    OnlineFeatureModel(std::shared_ptr<OnlineFeatureConfig> config, std::shared_ptr<OnlineFeatureState> state);

    OnlineFeatureConfig& OnlineConfig() const { return static_cast<OnlineFeatureConfig&>(*Config); }
    OnlineFeatureState& OnlineState() const { return static_cast<OnlineFeatureState&>(*State); }

    /// The joined event has been fetched and is over.
    bool IsOnlineEventFinished() const;
    bool IsInEligibleTeam() const;
    /// The member count that eligibility reads is the one last fetched, and a team that has grown since would be
    /// turned away: while the player's team looks too small, asks for its record again. Ends at once otherwise.
    Task<> RefreshTeamSizeAsync() const;

    MetaFeatureStatus GetCurrentFeatureStatus(std::string& reason) const override;
    using MetaFeatureModel::GetCurrentFeatureStatus;
    bool ShouldShowFinishedScreen() const override;
    bool ShouldShowRewardScreen() const override { return false; }
    bool ShouldAutoClaimRewards() const override { return false; }
    bool CanCompleteEndFlow() const override { return !OnlineState().CurrentEventId.empty(); }
    /// Not while the state waits for the services' copy of its lost file (`IsHeldForTheServicesCopy`).
    bool CanOnboard() const override;
    /// Whether the state was lost from its file and waits for the services' copy: the state that stands in knows
    /// nothing of the event joined and its steps paid, and a join there would pay them again from nothing.
    bool IsHeldForTheServicesCopy() const;
    bool IsOnboarded() const override;

protected:
    void RefreshTimerLogic() override;
    void OnResetState(bool fullReset) override;
};

} // namespace pitfold
