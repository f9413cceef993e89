/*
 * Turns each haptic pattern into one call of the motor that the host has set, with a fixed
 * strength and length.
 */
#include "platform/device/Haptics.h"

namespace pitfold::Haptics {
namespace {

Motor currentMotor;
std::function<bool()> motorIsPresent;

} // namespace

void SetMotor(Motor motor, std::function<bool()> isPresent) {
    currentMotor = std::move(motor);
    motorIsPresent = std::move(isPresent);
}

bool HasMotor() {
    // A motor set without a presence check counts as present.
    return currentMotor && (!motorIsPresent || motorIsPresent());
}

void Play(HapticPattern pattern) {
    // Asks only whether a motor is set, not motorIsPresent, so the motor can be called while
    // HasMotor is false.
    if (!currentMotor) return;
    switch (pattern) {
    // Strength first, then seconds: a selection is a faint tick of 0.02 seconds.
    case HapticPattern::Selection: return currentMotor(0.15f, 0.02f);
    case HapticPattern::LightImpact: return currentMotor(0.3f, 0.03f);
    case HapticPattern::MediumImpact: return currentMotor(0.55f, 0.05f);
    case HapticPattern::HeavyImpact: return currentMotor(0.9f, 0.08f);
    case HapticPattern::Success: return currentMotor(0.5f, 0.15f);
    case HapticPattern::Failure: return currentMotor(0.8f, 0.3f);
    case HapticPattern::Vibrate: return currentMotor(1.0f, 0.4f);
    }
}

} // namespace pitfold::Haptics
