/*
 * Fills the tooltip that lists a ladder's milestones from the last down to the first, and scrolls
 * it to the current one. Initialize hands the scroll list a row count and a binding function; the
 * list calls that function with a node and a row, and the row's item takes its number, rewards and
 * look from the milestone. Centring is a separate step that relies on the row index stored by
 * Initialize.
 */
#include "game/meta/shared/progression/UIRewardsTooltip.h"

#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/Rewards.h"
#include "game/meta/shared/RewardIconView.h"
#include "game/ui/widgets/rewards/RewardsListViewBase.h"

namespace pitfold {

REGISTER_TYPE(UIRewardsTooltipItem);
REGISTER_TYPE(UIRewardsTooltip);

void UIRewardsTooltipItem::Describe(Fields& fields) {
    fields("progressionText", _progressionText);
    fields("progressionTextCompleted", _progressionTextCompleted);
    fields("topConnector", _topConnector);
    fields("rewardIcons", _rewardIcons);
    fields("completedObjects", _completedObjects);
    fields("nextRewardObjects", _nextRewardObjects);
    fields("lockedObjects", _lockedObjects);
}

void UIRewardsTooltipItem::SetShown(const std::vector<Ref<Node>>& nodes, bool shown) {
    for (const Ref<Node>& node : nodes)
        if (node) node->SetActive(shown);
}

// The list reuses row nodes, so the three looks are cleared here before one of the SetAs methods
// turns its own on. Those methods hide nothing themselves, and without this call first a reused
// row could show two looks at once.
void UIRewardsTooltipItem::Initialize(int index, const std::vector<RewardSettings>& rewards) {
    _progressionText->SetText(fmt::to_string(index));
    _progressionTextCompleted->SetText(fmt::to_string(index));
    _rewardIcons->SetRewards(rewards);
    SetShown(_completedObjects, false);
    SetShown(_nextRewardObjects, false);
    SetShown(_lockedObjects, false);
}

void UIRewardsTooltipItem::SetAsCompleted() {
    SetShown(_completedObjects, true);
}

void UIRewardsTooltipItem::SetAsNextReward() {
    SetShown(_nextRewardObjects, true);
}

void UIRewardsTooltipItem::SetAsLocked() {
    SetShown(_lockedObjects, true);
}

void UIRewardsTooltipItem::SetTopItem(bool isLastItem) {
    _topConnector->SetActive(!isLastItem);
}

void UIRewardsTooltip::Describe(Fields& fields) {
    fields("scrollList", _scrollList);
    fields("closeObjects", _closeObjects);
}

void UIRewardsTooltip::OnEnable() {
    for (const Ref<Node>& node : _closeObjects)
        if (node) node->SetActive(true);
}

void UIRewardsTooltip::OnDisable() {
    for (const Ref<Node>& node : _closeObjects)
        if (node) node->SetActive(false);
}

void UIRewardsTooltip::Initialize(std::shared_ptr<IProgressionBarViewModel> viewModel, int currentMilestoneIndex,
                                  std::vector<ProgressionBarMilestone> milestones, bool shouldReset) {
    // Stored before the list gets its source, because the row binding reads this member.
    _viewModel = std::move(viewModel);
    // Counted before the move below, which leaves the vector without its milestones.
    const int count = int(milestones.size());
    SetMilestoneItems(std::move(milestones), shouldReset);
    // Rows run opposite to milestones. With 5 milestones and the current one at index 1, the row
    // is 5 - 1 - 1 = 3.
    _invertedRankIndex = count - 1 - currentMilestoneIndex;
}

void UIRewardsTooltip::CenterOnMilestone() {
    // The index is -1 before Initialize, and also when the current index equals the number of
    // milestones; the list then stays where it is.
    if (_invertedRankIndex >= 0) CenterOnIndex(_invertedRankIndex);
}

void UIRewardsTooltip::CenterOnIndex(int index) {
    constexpr float Centred = 0.5f;
    _scrollList->JumpTo(index, Centred);
    Layout::RebuildNow();
}

void UIRewardsTooltip::SetMilestoneItems(std::vector<ProgressionBarMilestone> milestones, bool shouldReset) {
    // An empty source first makes the list drop what it had, instead of going straight from the
    // old rows to the new.
    if (shouldReset) _scrollList->SetSource({});
    const int count = int(milestones.size());
    // The function owns the milestones, since the list calls it long after this method has
    // returned. It reads the view model through the component, so a rebound row shows the state of
    // that moment.
    _scrollList->SetSource({.Count = count, .Bind = [this, milestones = std::move(milestones)](Ref<Node> node, int row) {
        const Ref<UIRewardsTooltipItem> item = node->Get<UIRewardsTooltipItem>();
        // Row 0 of 5 is number 5 and row 3 is number 2, which sits at index 1 of the milestones.
        const int number = int(milestones.size()) - row;
        const IProgressionBarMilestone& milestone = *milestones[size_t(number - 1)];
        item->Initialize(number, milestone.Rewards());
        if (_viewModel->IsActive(milestone))
            item->SetAsNextReward();
        else if (_viewModel->IsInactive(milestone))
            item->SetAsLocked();
        else if (_viewModel->IsCompleted(milestone) || _viewModel->IsClaimed(milestone))
            item->SetAsCompleted();
        item->SetTopItem(row == 0);
    }});
}

namespace UIRewardsExtensions {

void SetupFloatingRewardIcons(const std::vector<RewardSettings>& rewards, const std::vector<Ref<RewardIconView>>& icons) {
    // With no rewards the icons keep what they showed; they are cleared only when there is
    // something to put in.
    if (rewards.empty()) return;
    for (const Ref<RewardIconView>& icon : icons)
        if (icon) icon->Clear();
    // Only the first reward is checked for being a container; if it is one, the rewards after it
    // are not shown.
    const std::vector<RewardSettings>& shown =
        rewards.front().Type == RewardType::RewardContainer ? rewards.front().ContainedRewards : rewards;
    for (size_t i = 0; i < shown.size() && i < icons.size(); ++i)
        if (icons[i]) icons[i]->SetReward(shown[i]);
}

} // namespace UIRewardsExtensions
} // namespace pitfold
