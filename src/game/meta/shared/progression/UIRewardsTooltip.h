#pragma once

#include "engine/scene/Component.h"
#include "game/meta/shared/progression/IProgressionBarMilestone.h"

namespace pitfold {

class RecyclingList;
class RewardIconView;
class RewardsListViewBase;
class TextLabel;

/// One milestone in a rewards tooltip: its number, its rewards, and whether it is done, next or still locked.
class UIRewardsTooltipItem : public Component {
public:
    void Describe(Fields& fields) override;

    /// Hides all three looks.
    void Initialize(int index, const std::vector<RewardSettings>& rewards);
    void SetAsCompleted();
    void SetAsNextReward();
    void SetAsLocked();
    /// The top row has no line above it.
    void SetTopItem(bool isLastItem);

private:
    static void SetShown(const std::vector<Ref<Node>>& nodes, bool shown);

    Ref<TextLabel> _progressionText;
    Ref<TextLabel> _progressionTextCompleted;
    Ref<Node> _topConnector;
    Ref<RewardsListViewBase> _rewardIcons;
    std::vector<Ref<Node>> _completedObjects;
    std::vector<Ref<Node>> _nextRewardObjects;
    std::vector<Ref<Node>> _lockedObjects;
};

/// Every milestone of a ladder with its rewards, the last at the top, scrolled so that the current one is centred.
/// Its rows are the scroll list's, made as they come into view and always filled from the view model of now.
class UIRewardsTooltip : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<IProgressionBarViewModel> viewModel, int currentMilestoneIndex,
                    std::vector<ProgressionBarMilestone> milestones, bool shouldReset);
    /// The screens call it each time the tooltip opens; before `Initialize` it does nothing.
    void CenterOnMilestone();
    void CenterOnIndex(int index);

    const std::shared_ptr<IProgressionBarViewModel>& ViewModel() const { return _viewModel; }
    int InvertedRankIndex() const { return _invertedRankIndex; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void SetMilestoneItems(std::vector<ProgressionBarMilestone> milestones, bool shouldReset);

    Ref<RecyclingList> _scrollList;
    std::vector<Ref<Node>> _closeObjects;

    std::shared_ptr<IProgressionBarViewModel> _viewModel;
    int _invertedRankIndex = -1;
};

namespace UIRewardsExtensions {

/// Fills a fixed row of icons, in order; a chest at the front shows what it holds instead. Spare icons stay cleared.
void SetupFloatingRewardIcons(const std::vector<RewardSettings>& rewards, const std::vector<Ref<RewardIconView>>& icons);

} // namespace UIRewardsExtensions
} // namespace pitfold
