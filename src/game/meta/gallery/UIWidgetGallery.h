#pragma once

#include "game/meta/shared/progression/UIMilestoneBar.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class MetaButtonAnimation;
class UILeaderboard;
class UIProgressionBar;
class UIRewardsTooltip;

/// For developers: the widgets that event screens share, on made-up events, each time it opens.
class UIWidgetGallery final : public UIScreenBase {
public:
    static constexpr const char* ScreenId = "Widget Gallery";

    void Describe(Fields& fields) override;

private:
    Task<> ActionBeforeOpen() override;
    Task<> ActionAfterOpen() override;

    Ref<UILeaderboard> _leaderboard;
    Ref<UIProgressionBar> _progressionBar;
    Ref<UIMilestoneBar> _milestoneBar;
    Ref<UIRewardsTooltip> _rewardsTooltip;
    Ref<MetaButtonAnimation> _buttonAnimation;
};

/// A milestone bar whose claims are kept by its made-up event.
class UIGalleryMilestoneBar final : public UIMilestoneBar {
private:
    void OnMilestoneClaimClicked(ProgressionBarMilestone milestone) override;
};

/// The button that opens the gallery. It is there in development builds only.
class UIWidgetGalleryLink final : public Component {
public:
    void OpenWidgetGallery();

private:
    void OnEnable() override;
};

} // namespace pitfold
