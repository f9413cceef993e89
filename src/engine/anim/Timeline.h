#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class AnimationClip;
class ClipPlayer;

/// Plays one clip on its node and the nodes below. In content: `"Timeline": {"clip": ..., "playOnEnable": true}`.
class Timeline : public Component {
public:
    Timeline();
    ~Timeline() override;
    void Describe(Fields& fields) override;

    /// Starts, showing the first pose at once, or resumes; one that is playing goes on. It also runs on an inactive
    /// node, so that nobody waits for ever.
    void Play();
    void Play(AssetRef<AnimationClip> clip);
    void Pause();
    /// Leaves the pose as it is, and rewinds.
    void Stop();
    /// Shows the pose at that time, skipping the events on the way.
    void Seek(float seconds);

    bool IsPlaying() const { return _playing; }
    float Position() const;
    float Length() const;
    /// Ends when the timeline is next stopped, or at once if it is not playing.
    Task<> Ended();

    /// By reaching the end, by `Stop`, or by being disabled.
    Event<Ref<Timeline>> Stopped;
    AssetRef<AnimationClip> Clip;
    bool PlayOnEnable = false;
    bool UnscaledTime = false;
    float Speed = 1;

private:
    void OnEnable() override;
    void OnDisable() override;
    ClipPlayer* Player();
    Routine Run();

    std::shared_ptr<ClipPlayer> _player;
    RoutineHandle _run;
    bool _playing = false;
    bool _paused = false;
};

} // namespace pitfold
