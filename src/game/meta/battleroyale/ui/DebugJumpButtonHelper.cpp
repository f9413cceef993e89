/*
 * Aims the listed avatars at the listed places and then starts the director, in development
 * builds.
 */
#include "game/meta/battleroyale/ui/DebugJumpButtonHelper.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameConstants.h"
#include "game/meta/battleroyale/ui/BattleRoyaleAvatars.h"
#include "game/ui/widgets/props/JumpTween.h"

namespace pitfold {

REGISTER_TYPE(DebugJumpButtonHelper);
REGISTER_HANDLER(DebugJumpButtonHelper, Play);

void DebugJumpButtonHelper::Describe(Fields& fields) {
    fields("_director", _director);
    fields("_timelineAsset", _timelineAsset);
    fields("_avatars", _avatars);
    fields("_targets", _targets);
}

void DebugJumpButtonHelper::OnCreate() {
    GetNode()->SetActive(GameConstants::IsDevelopmentBuild());
}

void DebugJumpButtonHelper::Play() {
    for (size_t i = 0; i < _avatars.size(); ++i) {
        const Ref<BattleRoyaleAvatarView>& avatar = _avatars[i];
        // An avatar without a jump tween is passed over and keeps its constraint.
        if (!avatar || !avatar->JumpTween()) continue;
        const Ref<JumpTween> jump = avatar->JumpTween();
        // Held on its platform, an avatar would not leave it.
        avatar->DisableParentConstraint();
        jump->Kill();
        // Avatars and targets pair up by index. With 5 avatars and 3 targets, the last two get a
        // null target.
        jump->Target = i < _targets.size() ? _targets[i] : Ref<RectTransform>();
    }
    if (!_director) return;
    // Without a clip of its own, the helper plays whatever the director already holds.
    if (_timelineAsset)
        _director->Play(_timelineAsset);
    else
        _director->Play();
}

} // namespace pitfold
