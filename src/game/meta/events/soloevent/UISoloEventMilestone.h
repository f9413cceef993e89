#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/text/Strings.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

class Animator;
class Image;
class RectTransform;
class RewardsListView;
class TextLabel;

/// The bubble over a milestone: its rewards, and how many points are still missing.
class UISoloEventMilestoneRewardsView final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetRewards(int pointsRequired, const std::vector<RewardSettings>& rewards);
    void Show(float seconds);
    void Hide();
    /// Leans the bubble away from the nearer end of the bar, `place` being the marker's share of it.
    void Lean(float place);

private:
    Ref<RewardsListView> bubble;
    Ref<RectTransform> tail;
    Ref<TextLabel> descriptionLabel;
    LocalizedString descriptionTextLocalizeString;
    LocalizedString rewardAvailableTextLocalizeString;
};

/// A milestone's marker on the event's bar: one of three icons, a tick once claimed, a glow while it can be claimed.
class UISoloEventMilestone final : public Component {
public:
    enum class States { NotReached, Reached, Collected };

    void Describe(Fields& fields) override;

    int Index() const { return _index; }
    void SetIndex(int value);
    int MilestonesCount() const { return _milestonesCount; }
    void SetMilestonesCount(int value);
    States State() const { return _state; }
    void SetState(States value);
    void SetRewards(int pointsRequired, const std::vector<RewardSettings>& rewards);
    void DisplayRewards();
    void HideRewards();

    /// Its bubble opened.
    Event<> DisplayingRewards;

private:
    void Redraw();

    Ref<Image> separator;
    std::vector<Ref<Node>> icons;
    Ref<Node> checkmark;
    Ref<Node> canBeCollectedIndicator;
    Ref<UISoloEventMilestoneRewardsView> rewardsDisplay;
    /// "Closed" until the dish is ready, "Opening" while it waits to be claimed, "Opened" once it is.
    Ref<Animator> animator;
    Color notReachedColor;
    Color reachedColor;

    int _index = 0;
    int _milestonesCount = 3;
    States _state = States::NotReached;
};

} // namespace pitfold
