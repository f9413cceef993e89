#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class AnimationClip;
class BattleRoyaleAvatarView;
class RectTransform;
class Timeline;

/// For developers, on a button of the main screen that development builds alone show: sends the listed avatars on
/// their jumps to the listed places and plays a platform's timeline, to try a jump without winning a level.
class DebugJumpButtonHelper final : public Component {
public:
    void Describe(Fields& fields) override;
    void Play();

private:
    void OnCreate() override;

    Ref<Timeline> _director;
    AssetRef<AnimationClip> _timelineAsset;
    std::vector<Ref<BattleRoyaleAvatarView>> _avatars;
    std::vector<Ref<RectTransform>> _targets;
};

} // namespace pitfold
