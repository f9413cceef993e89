/*
 * Lets tasks wait for routines, conditions and animators. The animator helpers test their `Ref`
 * again after every wait, because the animator may be destroyed meanwhile. Their conditions
 * capture by reference, which holds because parameters and locals live in the coroutine's frame
 * while it is suspended.
 */
#include "game/util/async/AsyncHelpers.h"

#include "engine/anim/Animator.h"
#include "game/util/async/UserInteractionManager.h"

namespace pitfold {

Task<> CoroutineTaskHelper::ToTask(Routine routine, Ref<Component> host) {
    // Without an active host the routine is dropped and never starts.
    if (!host || !host->IsActive()) return Task<>::Completed();
    return host->StartRoutine(std::move(routine)).Ended();
}

Task<> CoroutineTaskHelper::ToTaskWithInteractionDisabled(Routine routine, Ref<Component> host,
                                                          std::string providerKey) {
    // The lambda gives its routine away when called, so it works for one call only.
    return UserInteractionManager::ExecuteWithInteractionDisabled(
        std::move(providerKey),
        [routine = std::move(routine), host]() mutable { return ToTask(std::move(routine), host); });
}

Task<> AsyncHelpers::WaitUntilAsync(std::function<bool()> condition, int pollIntervalMilliseconds,
                                    CancellationToken token) {
    // The condition is tested before the token, so one that already holds returns normally even if
    // the token is cancelled.
    while (!condition()) {
        token.ThrowIfCancelled();
        co_await Delay(pollIntervalMilliseconds, token);
    }
}

Task<> AnimatorUtils::WaitForAnimationEnd(Ref<Animator> animator, int layerIndex) {
    if (!animator) co_return;
    // The next state is recognised by its name differing from this one.
    const std::string before = animator->CurrentState(layerIndex).Name;
    // Both waits also end on this, or a disabled animator could keep them waiting.
    const auto hasStopped = [&] { return !animator || !animator->IsActiveAndEnabled(); };
    co_await WaitUntil([&] { return hasStopped() || animator->CurrentState(layerIndex).Name != before; });
    if (hasStopped()) co_return;

    // A state that hands over as its clip ends is never seen at a normalised time of 1.
    const std::string playing = animator->CurrentState(layerIndex).Name;
    co_await WaitUntil([&] {
        if (hasStopped()) return true;
        const Animator::StateInfo state = animator->CurrentState(layerIndex);
        return state.Name != playing || state.NormalizedTime >= 1;
    });
}

Task<> AnimatorUtils::SetBoolWhenEnabled(Ref<Animator> animator, std::string boolName, bool value) {
    // A destroyed animator ends the wait as well, hence the second test before it is used.
    co_await WaitUntil([&] { return !animator || animator->IsActive(); });
    if (animator) animator->SetBool(boolName, value);
}

Task<> AnimatorUtils::UpdateWhenEnabled(Ref<Animator> animator, float deltaTime) {
    co_await WaitUntil([&] { return !animator || animator->IsActive(); });
    if (animator) animator->Advance(deltaTime);
}

} // namespace pitfold
