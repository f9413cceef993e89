/*
 * Spins two disks steadily and breaks in with a scratching act. Perform loops while the component
 * is enabled: it waits, clears _disksSpin, lowers the handle, runs Scratch on one disk for the
 * dwell, raises the handle and sets the flag again. Update reads that flag, so the steady spin and
 * the scratching do not turn a disk at once.
 */
#include "game/mechanics/decor/AutoRotate.h"

#include "core/math/Random.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {

REGISTER_TYPE(AutoRotate);

void AutoRotate::Describe(Fields& fields) {
    fields("disk1", disk1, Mark::Optional);
    fields("disk2", disk2, Mark::Optional);
    fields("handle", handle, Mark::Optional);
    fields("rotationSpeed", rotationSpeed);
    fields("rotationAxis", rotationAxis);
    fields("handleTravel", handleTravel);
    fields("handleMoveDuration", handleMoveDuration);
    fields("handleEasing", handleEasing);
    fields("handleLocalAxis", handleLocalAxis);
    fields("waitBetweenActions", waitBetweenActions);
    fields("dwellAtBottom", dwellAtBottom);
    fields("scratchSpeedRange", scratchSpeedRange);
    fields("scratchBurstDuration", scratchBurstDuration);
    fields("scratchInterBurstPause", scratchInterBurstPause);
    fields("isActive", isActive);
}

void AutoRotate::OnCreate() {
    // An axis of almost no length has no direction to normalize. The limit is on the squared
    // length, so it catches lengths under 0.001.
    if (Math::SquaredLength(handleLocalAxis) < 1e-6f) handleLocalAxis = Math::Up;
    if (!handle) return;
    handleRestPos = handle->LocalPosition();
    // The sign of the travel is ignored: 0.06 and -0.06 both move the handle 0.06 against its
    // axis.
    handleDownPos = handleRestPos - Math::Normalized(handleLocalAxis) * std::abs(handleTravel);
}

void AutoRotate::OnEnable() {
    if (isActive) StartRoutine(Perform());
}

void AutoRotate::Update() {
    if (!isActive || !_disksSpin) return;
    for (const Ref<Node>& disk : {disk1, disk2})
        Decor::Spin(disk, rotationAxis, rotationSpeed);
}

Routine AutoRotate::Perform() {
    while (true) {
        co_await WaitSeconds(Decor::RandomIn(waitBetweenActions));
        const Ref<Node> scratchingDisk = Random::Value() < 0.5f ? disk1 : disk2;
        _disksSpin = false;
        co_await MoveHandle(handleRestPos, handleDownPos);
        // Scratch runs for as long as its disk exists, so it is started alongside and stopped by
        // its handle rather than awaited.
        RoutineHandle scratching = StartRoutine(Scratch(scratchingDisk));
        co_await WaitSeconds(dwellAtBottom);
        scratching.Stop();
        co_await MoveHandle(handleDownPos, handleRestPos);
        _disksSpin = true;
    }
}

Routine AutoRotate::MoveHandle(Vec3 from, Vec3 to) {
    if (!handle) co_return;
    // A duration of 0 skips the loop, and with it the division; the last line then puts the handle
    // at its end point.
    for (float elapsed = Time::Delta(); elapsed < handleMoveDuration; elapsed += Time::Delta()) {
        const float t = elapsed / handleMoveDuration;
        handle->SetLocalPosition(Math::LerpUnclamped(from, to, handleEasing.IsEmpty() ? t : handleEasing.Evaluate(t)));
        co_await NextFrame();
    }
    handle->SetLocalPosition(to);
}

Routine AutoRotate::Scratch(Ref<Node> disk) {
    while (disk) {
        const float direction = Random::Value() < 0.5f ? -1 : 1;
        const float speed = direction * Decor::RandomIn(scratchSpeedRange);
        float left = Decor::RandomIn(scratchBurstDuration);
        // Turns and yields at least once even for a burst of length 0, so the outer loop cannot
        // run on within one frame when the pause is 0 as well.
        do {
            Decor::Spin(disk, rotationAxis, speed);
            left -= Time::Delta();
            co_await NextFrame();
        } while (left > 0);
        if (const float pause = Decor::RandomIn(scratchInterBurstPause); pause > 0) co_await WaitSeconds(pause);
    }
}

} // namespace pitfold
