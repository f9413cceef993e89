#pragma once

#include "engine/ui/text/Strings.h"
#include "game/meta/events/soloevent/SoloEventRecords.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

class Button;
class MetaButtonAnimation;
class TextLabel;

/// The solo event's badge on the home screen: a bar over the milestones of the player's table, the time left or the
/// end, a call to claim with the rewards waiting, and a dot while the player can still join. It draws what it showed
/// last, and fills up to the live score when the home screen plays its animations.
class UISoloEventButton final : public UILegacyFeatureBadge {
public:
    enum class DisplayStates { Basic, Available, Participating, ParticipatingRewardAvailable, ParticipatingFinished };

    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void Init() override;

    static Ref<UISoloEventButton> Instance() { return _instance; }

    void SetInteractable(bool value);
    void UpdateStateAndDisplay(const SoloEventLocalState& localState);
    void UpdateStateAndDisplayWithAnimation(const SoloEventLocalState& localState, Action callback);
    void DisplayState();
    void OnButtonClick();
    DisplayStates CurrentDisplayState() const { return displayState; }

private:
    void OnCreate() override;
    void OnEnable() override;
    static ButtonParticipatingState Snapshot(const SoloEventLocalState& localState);
    void RecalculateDisplayState(const ButtonParticipatingState& snapshot);
    void Refresh(const ButtonParticipatingState& snapshot);
    void ShowTimeLeft(DateTime end, DateTime now);
    void UpdateTimerLabel(DateTime now);

    Ref<Button> button;
    Ref<Node> progressBar;
    Ref<Node> bottomLabelContainer;
    Ref<TextLabel> bottomLabel;
    Ref<Node> claimLabelContainer;
    Ref<Node> notificationIndicator;
    Ref<Node> rewardsCountIndicator;
    Ref<TextLabel> rewardsCountLabel;
    Ref<MetaButtonAnimation> animator;
    LocalizedString bottomLabelFinishedText;
    LocalizedString bottomLabelCompletedText;

    DisplayStates displayState = DisplayStates::Basic;

    static inline Ref<UISoloEventButton> _instance;
};

} // namespace pitfold
