#pragma once

#include "engine/anim/AnimatedProperty.h"

namespace pitfold {

/// One clip on one node: where it has got to, and what its tracks are tied to. A track or an event that names nothing
/// is logged and skipped. Hold it in a `shared_ptr` while calling it, since an event may replace it.
class ClipPlayer {
public:
    ClipPlayer(Ref<Node> root, std::shared_ptr<const AnimationClip> clip);

    /// Shows the pose at `time`. Events at that very time are still to come.
    void Seek(float time);
    /// As `Seek(0)`, but leaves the pose alone.
    void Rewind();
    /// Shows the new pose, then calls the events on the way, in order.
    void Advance(float seconds);

    const std::shared_ptr<const AnimationClip>& Clip() const { return _clip; }
    /// Since the start; it goes on past the end.
    double Elapsed() const { return _elapsed; }
    float Position() const;
    /// Whether it has played to the end at least once.
    bool HasReachedEnd() const { return _advanced && _elapsed >= _clip->Length; }
    bool Loops() const { return _clip->Loop && _clip->Length > 0; }

private:
    void MoveTo(float time);
    void ShowPose();
    void CallEventsUpTo(float position);

    Ref<Node> _root;
    std::shared_ptr<const AnimationClip> _clip;
    std::vector<AnimatedProperty> _properties;
    double _elapsed = 0;
    size_t _nextEvent = 0;
    /// Tells a loop over events that one of them has moved the player.
    uint32_t _moves = 0;
    bool _advanced = false;
};

} // namespace pitfold
