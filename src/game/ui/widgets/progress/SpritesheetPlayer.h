#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Sprite;

/// The frames of an animation: all sprites whose keys start with `atlas`, in the order of their names.
class SpritesheetAnimationModel {
public:
    explicit SpritesheetAnimationModel(std::string_view atlas);
    void Dispose() { Frames.clear(); }

    std::vector<AssetRef<Sprite>> Frames;
};

/// Shows an animation's frames on an image, in game time.
class SpritesheetPlayer final : public Component {
public:
    void Describe(Fields& fields) override;

    void Play();
    void Stop();
    bool IsPlaying() const { return _playRoutine.IsRunning(); }

    std::shared_ptr<SpritesheetAnimationModel> Animation;
    /// At the natural end of a play that does not loop.
    Event<> Completed;

private:
    Routine PlayRoutine();
    size_t FrameCount() const { return Animation ? Animation->Frames.size() : 0; }

    Ref<Image> _image;
    float _fps = 30;
    bool _loop = false;
    RoutineHandle _playRoutine;
};

} // namespace pitfold
