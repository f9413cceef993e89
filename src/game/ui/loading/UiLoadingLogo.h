#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Timeline;

/// Plays the boot logo's animations, and tells when they are over.
class UiLoadingLogo final : public Component {
public:
    void Describe(Fields& fields) override;

    CompletionSource<> AnimationFinished;

private:
    void OnCreate() override { PlayAll(); }
    Task<> PlayAll();

    std::vector<Ref<Timeline>> _animations;
};

} // namespace pitfold
