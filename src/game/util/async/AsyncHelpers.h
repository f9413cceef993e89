#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Animator;

namespace CallbackExtensions {

/// Calls `operation(arguments..., done)`, and waits until `done` has been called.
template <class Operation, class... Arguments>
Routine ToRoutine(Operation operation, Arguments... arguments) {
    const auto isDone = std::make_shared<bool>(false);
    operation(arguments..., Action([isDone] { *isDone = true; }));
    co_await WaitUntil([isDone] { return *isDone; });
}

} // namespace CallbackExtensions

namespace CoroutineTaskHelper {

/// Runs `routine` on `host`. The task completes however the routine ends, and at once if the host is not active.
Task<> ToTask(Routine routine, Ref<Component> host);
Task<> ToTaskWithInteractionDisabled(Routine routine, Ref<Component> host, std::string providerKey);

} // namespace CoroutineTaskHelper

namespace AsyncHelpers {

/// Polls in real time. It outlives its caller, so the condition must hold `Ref`s and copies, never `this`.
Task<> WaitUntilAsync(std::function<bool()> condition, int pollIntervalMilliseconds = 100,
                      CancellationToken token = {});

} // namespace AsyncHelpers

/// Each of these ends quietly if the animator is destroyed.
namespace AnimatorUtils {

/// Call it after triggering a transition: waits for the next state to begin and play once, or the animator to stop.
Task<> WaitForAnimationEnd(Ref<Animator> animator, int layerIndex = 0);
Task<> SetBoolWhenEnabled(Ref<Animator> animator, std::string boolName, bool value);
Task<> UpdateWhenEnabled(Ref<Animator> animator, float deltaTime);

} // namespace AnimatorUtils

} // namespace pitfold
