/*
 * Plays the show timeline, then the idle one through a routine that waits for the show's end, and
 * the hide timeline on request. At most one such wait is pending, since Show, Hide and StopAll
 * each stop it before they touch a timeline.
 */
#include "game/ui/widgets/effects/GameVFX_PlayableDirector.h"

#include "engine/anim/Timeline.h"

namespace pitfold {

REGISTER_TYPE(GameVFX_PlayableDirector);

namespace {

void StopIfPlaying(const Ref<Timeline>& timeline) {
    if (timeline && timeline->IsPlaying()) timeline->Stop();
}

} // namespace

void GameVFX_PlayableDirector::Describe(Fields& fields) {
    fields("_showPlayable", _showPlayable, Mark::Optional);
    fields("_idlePlayable", _idlePlayable, Mark::Optional);
    fields("_hidePlayable", _hidePlayable, Mark::Optional);
}

void GameVFX_PlayableDirector::Show(bool restart) {
    // Returns before anything is stopped, so what runs goes on.
    if (!_showPlayable) return Log::Info("Show {} - Animation not found.", NodeName());
    StopAllRoutines();
    if (restart) StopIfPlaying(_showPlayable);
    _showPlayable->Play();
    if (_idlePlayable) StartRoutine(IdleAfterShow());
}

void GameVFX_PlayableDirector::Hide(bool restart) {
    if (!_hidePlayable) return Log::Info("Hide {} - Animation not found.", NodeName());
    // Or an effect that is hidden while it still appears would start its loop afterwards.
    StopAllRoutines();
    if (restart) StopIfPlaying(_hidePlayable);
    // Stopped even without restart, since the loop would not end by itself.
    StopIfPlaying(_idlePlayable);
    _hidePlayable->Play();
}

void GameVFX_PlayableDirector::StopAll() {
    StopAllRoutines();
    for (const Ref<Timeline>& timeline : {_showPlayable, _idlePlayable, _hidePlayable})
        StopIfPlaying(timeline);
}

Routine GameVFX_PlayableDirector::IdleAfterShow() {
    co_await _showPlayable->Ended();
    // Not checked for null: Show starts this routine only when there is an idle timeline.
    _idlePlayable->Play();
}

} // namespace pitfold
