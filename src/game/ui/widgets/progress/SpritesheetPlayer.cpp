/*
 * Plays a list of sprites on an image through a routine that picks the frame by the time elapsed.
 */
#include "game/ui/widgets/progress/SpritesheetPlayer.h"

#include "engine/ui/Image.h"

namespace pitfold {

REGISTER_TYPE(SpritesheetPlayer);

SpritesheetAnimationModel::SpritesheetAnimationModel(std::string_view atlas) {
    for (std::string& key : Assets::KeysUnder(atlas))
        Frames.emplace_back(std::move(key));
}

void SpritesheetPlayer::Describe(Fields& fields) {
    fields("_image", _image);
    fields("_fps", _fps);
    fields("_loop", _loop);
}

void SpritesheetPlayer::Play() {
    Stop();
    _playRoutine = StartRoutine(PlayRoutine());
}

void SpritesheetPlayer::Stop() {
    _playRoutine.Stop();
}

Routine SpritesheetPlayer::PlayRoutine() {
    const double start = Time::Now();
    while (FrameCount() > 0) {
        // At 30 frames a second, 0.25 seconds gives frame 7. A slow game skips pictures instead of
        // lengthening the animation.
        const auto frame = size_t(std::max(Math::FloorToInt((Time::Now() - start) * _fps), 0));
        if (frame >= FrameCount() && !_loop) break;
        _image->SetSprite(Animation->Frames[frame % FrameCount()]);
        co_await NextFrame();
    }
    // Emptied before the event, so that a handler that calls `Play` keeps its new handle.
    _playRoutine = {};
    if (!_loop) Completed.Raise();
}

} // namespace pitfold
