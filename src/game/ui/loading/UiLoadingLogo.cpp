/*
 * Starts the listed animations together as the component is created, skipping empty entries, and
 * completes AnimationFinished once the last of them has ended.
 */
#include "game/ui/loading/UiLoadingLogo.h"

#include "engine/anim/Timeline.h"

namespace pitfold {

REGISTER_TYPE(UiLoadingLogo);

void UiLoadingLogo::Describe(Fields& fields) {
    fields("_animations", _animations);
}

Task<> UiLoadingLogo::PlayAll() {
    std::vector<Task<>> playing;
    for (Ref<Timeline> animation : _animations) {
        if (!animation) continue;
        animation->Play();
        playing.push_back(animation->Ended());
    }
    co_await WhenAll(playing);
    AnimationFinished.SetResult();
}

} // namespace pitfold
