/*
 * Places the avatars of the player and the bots on a stage and keeps them there. The positioner
 * finds the stage view, attaches as many avatars as there are participants and places, and hides
 * the surplus bots. Each attached avatar then copies the position of its place in LateUpdate,
 * which lets it follow a moving stage without becoming its child. Showing and hiding change only
 * the opacity, so a hidden avatar keeps its target.
 */
#include "game/meta/battleroyale/ui/BattleRoyaleAvatars.h"

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/ui/BattleRoyaleStageView.h"
#include "game/ui/widgets/props/JumpTween.h"

namespace pitfold {

REGISTER_TYPE(BattleRoyaleAvatarView);

void BattleRoyaleAvatarView::Describe(Fields& fields) {
    UIAvatar::Describe(fields);
    // May be left out, in which case PlayFall does nothing.
    fields("animator", _animator, Mark::Optional);
    fields("canvasGroup", _canvasGroup);
    fields("jumpTween", _jumpTween);
}

void BattleRoyaleAvatarView::Show() {
    if (_canvasGroup) _canvasGroup->Alpha = 1;
}

void BattleRoyaleAvatarView::Hide() {
    if (_canvasGroup) _canvasGroup->Alpha = 0;
}

void BattleRoyaleAvatarView::PlayFall() {
    if (_animator) _animator->SetTrigger(FallTrigger);
}

// Fades from the present opacity and leaves the node active. The tween is not kept, so the caller
// gets no handle to wait on or stop.
void BattleRoyaleAvatarView::PlayHideAnimation(float hideDuration) {
    if (_canvasGroup) UiTween::Fade(_canvasGroup, 0, hideDuration);
}

// Moves the avatar at once instead of waiting for the next LateUpdate. A null place ends the
// following and leaves the avatar where it stands.
void BattleRoyaleAvatarView::AttachTo(Ref<RectTransform> place) {
    _constraintTarget = place;
    if (place) GetNode()->SetPosition(place->GetNode()->Position());
}

void BattleRoyaleAvatarView::LateUpdate() {
    // Only the position is copied, so the avatar keeps its own rotation and scale.
    if (_constraintTarget) GetNode()->SetPosition(_constraintTarget->GetNode()->Position());
}

BattleRoyaleAvatarPositioner::BattleRoyaleAvatarPositioner(const std::vector<Ref<BattleRoyaleStageView>>* stageViews,
                                                           const std::vector<Ref<BattleRoyaleAvatarView>>* botAvatars,
                                                           Ref<BattleRoyaleAvatarView> playerAvatar)
    : _stageViews(*(stageViews ? stageViews : throw std::invalid_argument("stageViews"))),
      _botAvatars(*(botAvatars ? botAvatars : throw std::invalid_argument("botAvatars"))),
      _playerAvatar(playerAvatar ? playerAvatar : throw std::invalid_argument("playerAvatar")) {}

void BattleRoyaleAvatarPositioner::PositionAvatarsOnStage(int stageIndex, int participantsAmount) {
    // Stages are matched by their own index and not by their place in the list, and null entries
    // are passed over. If none matches, the avatars stay as they were.
    const auto found = std::ranges::find_if(_stageViews, [stageIndex](const Ref<BattleRoyaleStageView>& stage) {
        return stage && stage->StageIndex() == stageIndex;
    });
    if (found == _stageViews.end())
        return BattleRoyaleLogger::LogError(fmt::format("Could not find stage with index {}", stageIndex));
    const Ref<BattleRoyaleStageView> stage = *found;
    BattleRoyaleLogger::Log(
        fmt::format("Positioning avatars on stage {} with {} participants", stageIndex, participantsAmount));

    // A fault with the player's avatar or place is only logged, and the bots are still positioned.
    if (!_playerAvatar) {
        BattleRoyaleLogger::LogError("Player avatar is null");
    } else if (!stage->PlayerPosRect()) {
        BattleRoyaleLogger::LogError(fmt::format("Player position is null on stage {}", stageIndex));
    } else if (!RectTransform::Of(_playerAvatar->GetNode())) {
        BattleRoyaleLogger::LogError("Player avatar has no RectTransform");
    } else {
        _playerAvatar->AttachTo(stage->PlayerPosRect());
        _playerAvatar->Show();
        BattleRoyaleLogger::Log(fmt::format("Positioned player avatar at stage {}", stageIndex));
    }

    if (_botAvatars.empty()) return BattleRoyaleLogger::LogError("No bot avatars available");
    const int avatars = int(_botAvatars.size());
    // The participants include the player, hence the minus one, and zero participants still give
    // zero bots. With 10 participants, 12 avatars and 8 places, 9 bots are wanted, 8 are shown and
    // 4 hidden.
    const int shown =
        std::min(std::max(0, participantsAmount - 1), std::min(avatars, stage->GetAvailableBotPositionsCount()));
    BattleRoyaleLogger::Log(fmt::format("Positioning {} bots out of {} available on stage {} (participants: {})",
                                        shown, avatars, stageIndex, participantsAmount));
    for (int i = 0; i < avatars; ++i) {
        const Ref<BattleRoyaleAvatarView> avatar = _botAvatars[size_t(i)];
        // A missing avatar leaves its place empty, because the later ones keep their own index.
        if (!avatar) continue;
        if (i < shown) {
            avatar->AttachTo(stage->GetBotRect(i));
            avatar->Show();
        } else {
            // Needed when the field shrinks, as these bots may still be visible from an earlier
            // stage.
            avatar->Hide();
        }
    }
    BattleRoyaleLogger::Log(
        fmt::format("Positioned {} bots at stage {}, hidden {} bots", shown, stageIndex, avatars - shown));
}

void BattleRoyaleAvatarPositioner::HideAllAvatars() {
    if (_playerAvatar) _playerAvatar->Hide();
    for (const auto& avatar : _botAvatars)
        if (avatar) avatar->Hide();
    BattleRoyaleLogger::Log("All avatars hidden");
}

// Goes through the hidden bots too, since hiding does not detach them from their places.
void BattleRoyaleAvatarPositioner::DisableAvatarConstraints() {
    if (_playerAvatar) _playerAvatar->DisableParentConstraint();
    for (const auto& avatar : _botAvatars)
        if (avatar) avatar->DisableParentConstraint();
}

} // namespace pitfold
