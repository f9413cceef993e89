/*
 * Keeps animated props from moving in unison, either by starting a state at a random point or by a
 * routine that picks an index, fires a trigger and waits out the current state's length.
 */
#include "game/mechanics/decor/AnimationStarters.h"

#include "core/math/Random.h"
#include "engine/anim/Animator.h"

namespace pitfold {

REGISTER_TYPE(Rnd_Animation);

void Rnd_Animation::Describe(Fields& fields) {
    fields("titleAnim", titleAnim);
}

void Rnd_Animation::Start() {
    if (const Ref<Animator> anim = Get<Animator>()) anim->Play(titleAnim, 0, Random::Value());
}

REGISTER_TYPE(RandomAnim);

void RandomAnim::Describe(Fields& fields) {
    fields("animator", animator, Mark::Optional);
    fields("maxRandomValue", maxRandomValue);
    fields("indexParameter", indexParameter);
    fields("triggerParameter", triggerParameter);
}

Routine RandomAnim::Play() {
    constexpr float ShortestWait = 0.1f;
    if (!animator) animator = Get<Animator>();
    if (!animator) Log::Error("No Animator assigned to {}", NodeName());
    while (animator) {
        animator->SetInteger(indexParameter, Random::Range(0, maxRandomValue));
        animator->SetTrigger(triggerParameter);
        const float length = animator->CurrentState().Length;
        // A state of no length would make the wait 0, so the loop falls back to a short pause
        // instead of triggering without a break.
        co_await WaitSeconds(length > 0 ? length : ShortestWait);
    }
}

} // namespace pitfold
