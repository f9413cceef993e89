#pragma once

#include "game/backend/hosted/social/SocialEventData.h"
#include "game/ui/home/profile/UIAvatar.h"

namespace pitfold {

class Animator;
class BattleRoyaleStageView;
class CanvasGroup;
class JumpTween;
class RectTransform;

/// One participant standing on the main screen's platforms. While its constraint holds, it keeps to the place on its
/// platform; released, it is free to jump or fall.
class BattleRoyaleAvatarView final : public UIAvatar {
public:
    static constexpr const char* FallTrigger = "Fall";

    void Describe(Fields& fields) override;

    void Show();
    void Hide();
    void PlayFall();
    void PlayHideAnimation(float hideDuration);
    /// Places it on `place`, and keeps it there until released.
    void AttachTo(Ref<RectTransform> place);
    void DisableParentConstraint() { _constraintTarget = nullptr; }
    Ref<JumpTween> JumpTween() const { return _jumpTween; }
    Ref<CanvasGroup> Group() const { return _canvasGroup; }

private:
    void LateUpdate() override;

    Ref<Animator> _animator;
    Ref<CanvasGroup> _canvasGroup;
    Ref<pitfold::JumpTween> _jumpTween;
    Ref<RectTransform> _constraintTarget;
};

/// Stands the participants on a platform: the player on its own spot, as many bots as the platform and the avatars
/// allow, and the rest out of sight.
class BattleRoyaleAvatarPositioner {
public:
    /// Throws `std::invalid_argument` naming what is missing.
    BattleRoyaleAvatarPositioner(const std::vector<Ref<BattleRoyaleStageView>>* stageViews,
                                 const std::vector<Ref<BattleRoyaleAvatarView>>* botAvatars,
                                 Ref<BattleRoyaleAvatarView> playerAvatar);

    void PositionAvatarsOnStage(int stageIndex, int participantsAmount);
    void HideAllAvatars();
    void DisableAvatarConstraints();

private:
    const std::vector<Ref<BattleRoyaleStageView>>& _stageViews;
    const std::vector<Ref<BattleRoyaleAvatarView>>& _botAvatars;
    Ref<BattleRoyaleAvatarView> _playerAvatar;
};

} // namespace pitfold
