#pragma once

#include "engine/anim/Ease.h"
#include "engine/assets/Assets.h"

namespace pitfold {

/// Keyframes on named properties, for an `Animator` or a `Timeline` (docs/animation.md).
///
///     { "tracks": { "star.scale": [[0, 0], [0.3, 1, "OutBack"]], "glow.Image.color.a": [[0, 1], [0.5, 0]] },
///       "events": [[0.5, "AnimationCompleted"]] }
class AnimationClip final : public Asset {
public:
    struct Keyframe {
        float Time = 0;
        Json Value;
        /// How the value comes from the key before.
        Ease Arrival = Ease::Linear;
    };
    /// Calls a handler: "Method" from the animated node upwards, or "node.Method".
    struct Cue {
        float Time = 0;
        std::string Handler;
    };

    void Describe(Fields& fields) override;
    void OnAfterRead() override;

    /// Up to the last key or event, unless the file says more.
    float Length = 0;
    bool Loop = false;
    OrderedMap<std::string, std::vector<Keyframe>> Tracks;
    std::vector<Cue> Events;
};
PITFOLD_DECLARE_VALUE(AnimationClip::Keyframe);
PITFOLD_DECLARE_VALUE(AnimationClip::Cue);

} // namespace pitfold
