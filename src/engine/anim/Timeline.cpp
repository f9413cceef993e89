/*
 * Plays a clip through a `ClipPlayer` that a routine advances once a frame. The player is made
 * when first needed and kept while the clip stays the same, so a pause keeps its position.
 * Stopping goes through pausing, which leaves `_paused` set if there was anything to stop, and
 * only then is `Stopped` raised.
 */
#include "engine/anim/Timeline.h"

#include "engine/anim/ClipPlayer.h"

namespace pitfold {

REGISTER_TYPE(Timeline);

Timeline::Timeline() = default;
Timeline::~Timeline() = default;

void Timeline::Describe(Fields& fields) {
    fields("clip", Clip);
    fields("playOnEnable", PlayOnEnable);
    fields("unscaledTime", UnscaledTime);
    fields("speed", Speed);
}

void Timeline::OnEnable() {
    if (PlayOnEnable) Play();
}

void Timeline::OnDisable() {
    Stop();
}

ClipPlayer* Timeline::Player() {
    std::shared_ptr<const AnimationClip> clip = Clip.Shared();
    // Without a clip it still plays, for one frame, so that `Stopped` is raised.
    if (!clip) clip = std::make_shared<AnimationClip>();
    if (!_player || _player->Clip() != clip) _player = std::make_shared<ClipPlayer>(GetNode(), std::move(clip));
    return _player.get();
}

void Timeline::Play() {
    if (_playing) return;
    _playing = true;
    _paused = false;
    Seek(Player()->Position());
    // `_playing` is looked at again in case showing the pose led to a stop.
    if (_playing && !_run) _run = Run().Start();
}

void Timeline::Play(AssetRef<AnimationClip> clip) {
    if (clip != Clip) Stop();
    Clip = std::move(clip);
    Play();
}

Routine Timeline::Run() {
    while (true) {
        co_await NextFrame();
        // The copy keeps the player alive while it advances, even if something it sets off
        // replaces `_player`.
        std::shared_ptr<ClipPlayer> player = _player;
        player->Advance((UnscaledTime ? Time::UnscaledDelta() : Time::Delta()) * Speed);
        if (_playing && player->HasReachedEnd() && !player->Clip()->Loop) Stop();
    }
}

void Timeline::Pause() {
    if (!std::exchange(_playing, false)) return;
    _paused = true;
    // The routine gets here itself when the clip ends, so the handle is emptied before it is
    // stopped.
    std::exchange(_run, {}).Stop();
}

void Timeline::Stop() {
    Pause();
    if (_player) _player->Rewind();
    // Clearing the flag first means that a listener which calls `Stop` again does not raise the
    // event twice.
    if (std::exchange(_paused, false)) Stopped.Raise(this);
}

void Timeline::Seek(float seconds) {
    Player();
    std::shared_ptr(_player)->Seek(seconds);
}

float Timeline::Position() const {
    return _player ? _player->Position() : 0;
}
float Timeline::Length() const {
    return Clip.Get() ? Clip->Length : 0;
}

Task<> Timeline::Ended() {
    // Without this, waiting on a timeline that is already stopped would last until some later play
    // ended.
    if (!_playing && !_paused) co_return;
    CompletionSource<> stopped;
    SubscriptionId subscription = Stopped.Subscribe(this, [stopped] { stopped.SetResult(); });
    co_await stopped.GetTask();
    Stopped.Unsubscribe(subscription);
}

} // namespace pitfold
