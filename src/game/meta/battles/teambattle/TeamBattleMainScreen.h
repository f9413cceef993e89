#pragma once

#include "game/meta/battles/teambattle/TeamBattleLeaderboards.h"
#include "game/meta/shared/progression/IProgressionBarMilestone.h"
#include "engine/ui/text/Strings.h"
#include "game/meta/template/ui/UIMetaFeatureScreens.h"

namespace pitfold {

class Button;
class Image;
class TextLabel;
class UIProgressionBar;
class UIRewardsTooltip;

/// The main screen's data: the player's ladder of items, and the two boards built from the last fetched battle.
class TeamBattleMainScreenViewModel final : public MetaFeatureMainScreenViewModel, public IProgressionBarViewModel {
public:
    explicit TeamBattleMainScreenViewModel(std::shared_ptr<TeamBattleModel> model);

    std::string ViewModelId() const override { return "TeamBattleMainScreenViewModel"; }
    void OnPlayerLeftTeam() override;

    int LastViewedProgress() const override;
    int CurrentProgress() const override;
    ProgressionBarMilestone LastViewedMilestone() const override;
    bool HasCompletedAndViewedAllMilestones() const override { return _model->HasCompletedAndViewedAllMilestones(); }
    int CurrentMilestoneIndex() const override;
    bool IsActive(const IProgressionBarMilestone& milestone) const override;
    bool IsInactive(const IProgressionBarMilestone& milestone) const override;
    bool IsClaimed(const IProgressionBarMilestone& milestone) const override;
    bool IsCompleted(const IProgressionBarMilestone& milestone) const override;

    ProgressionBarMilestone CurrentMilestone() const;
    std::vector<ProgressionBarMilestone> AllMilestones() const { return _milestones; }
    bool CanPlayerContribute() const { return _model->BattleState().CanMyPlayerContribute; }
    /// The fetched battle has ended: the screen shows its result.
    bool DisplayFinalScreen() const;
    /// Rebuilds the boards unless they are those of the battle that was fetched last; says whether it did.
    bool RefreshDataBeforeOpen();
    /// Remembers what this screen has shown.
    void CacheLastSeen();

    std::shared_ptr<TeamBattlePlayerLeaderboardViewModel> PlayerLeaderboardViewModel;
    std::shared_ptr<TeamBattleTeamLeaderboardViewModel> TeamLeaderboardViewModel;
    bool IsPlayerLeaderboardInitialized = false;
    bool IsTeamLeaderboardInitialized = false;

private:
    ProgressionBarMilestone Wrap(const MetaFeatureMilestone* milestone) const;
    const MetaFeatureMilestone& Unwrap(const IProgressionBarMilestone& milestone) const;

    std::shared_ptr<TeamBattleModel> _model;
    /// The ladder as the bar and the tooltip read it, one entry for each step.
    std::vector<ProgressionBarMilestone> _milestones;
    std::optional<DateTime> _lastFetchTime;
};

/// The team battle: the player's ladder, the boards of the team's players and of the teams, and once it is over
/// the team's place and the claim.
class TeamBattleMainScreenView final : public UIMetaFeatureMainScreen {
public:
    void Describe(Fields& fields) override;

protected:
    Task<> ActionBeforeOpen() override;
    Task<> ActionAfterOpen() override;
    Task<> ActionAfterClose() override;
    void OnCloseButtonClicked() override;
    void SubscribeToButtonEvents() override;
    void UnsubscribeToButtonEvents() override;
    void OnInfoButtonClicked() override;

private:
    TeamBattleMainScreenViewModel& Battle() const;
    void ShowTab(bool playerLeaderboard);
    void OnClickSoloProgressionBar();
    void OnClickRewardsTooltipClose();

    Ref<UIProgressionBar> _progressionBar;
    Ref<UIRewardsTooltip> _rewardsTooltip;
    Ref<Button> _progressionBarButton, _rewardsTooltipCloseButton;
    Ref<UITeamBattlePlayerLeaderboard> _playerLeaderboard;
    Ref<UILeaderboard> _teamLeaderboard;
    Ref<Node> _playerLeaderboardEnabledButtonSet, _teamLeaderboardEnabledButtonSet;
    Ref<Button> _playerLeaderboardButton, _teamLeaderboardButton, _claimRewardsButton;
    Ref<Node> _rewardBackground, _rewardsText, _noRewardsText, _claimRewardsPanel, _notContributingPlayerText;
    /// The team's place, in the words of `_teamEndPositionLocale`.
    LocalizedString _teamEndPositionLocale;
    std::vector<Ref<TextLabel>> _teamEndPositionTexts;
    Ref<Image> _teamEndPositionChest;
    bool _canInteract = false;
    bool _playerLeaderboardEnabled = false;
};

} // namespace pitfold
