/*
 * Plays haptic patterns on two levels: `VibrationsManager` asks the player's setting and passes
 * the call on to `VibrationUtils`, which plays it. The setting is a callback that is asked again
 * on each call, so a change counts from the next vibration on.
 */
#include "game/util/VibrationsManager.h"

#include "core/time/Time.h"
#include "platform/device/Haptics.h"

namespace pitfold {
namespace {

constexpr double HapticCooldownSeconds = 0.1;
double lastVibrationHaptic = 0;

HapticPattern PatternOf(VibrationType type) {
    switch (type) {
    case VibrationType::Light: return HapticPattern::Selection;
    case VibrationType::Medium: return HapticPattern::LightImpact;
    case VibrationType::Hard: return HapticPattern::MediumImpact;
    default: return HapticPattern::HeavyImpact;
    }
}

// A static inside a function is built on first use, so the setting can be given even while other
// globals are still being initialised.
std::function<bool()>& Setting() {
    static std::function<bool()> isEnabled;
    return isEnabled;
}

bool IsAllowed() {
    return !Setting() || Setting()();
}

} // namespace

void VibrationUtils::VibrateHaptic(VibrationType type) {
    const double now = Time::Real();
    // All types share this one cooldown, and a call that comes too early is dropped, not delayed.
    // It does not renew the cooldown either: of calls at 1.00, 1.06 and 1.12 seconds, the first
    // and third play.
    if (now - lastVibrationHaptic < HapticCooldownSeconds) return;
    lastVibrationHaptic = now;
    Haptics::Play(PatternOf(type));
}

void VibrationUtils::VibrateStrong() {
    Haptics::Play(HapticPattern::Vibrate);
}

void VibrationUtils::VibrateSuccess() {
    Haptics::Play(HapticPattern::Success);
}

void VibrationUtils::VibrateFailure() {
    Haptics::Play(HapticPattern::Failure);
}

void VibrationsManager::ReadSettingFrom(std::function<bool()> isEnabled) {
    Setting() = std::move(isEnabled);
}

void VibrationsManager::VibrateHaptic(VibrationType vibrationType) {
    if (IsAllowed()) VibrationUtils::VibrateHaptic(vibrationType);
}

void VibrationsManager::VibrateSuccess() {
    if (IsAllowed()) VibrationUtils::VibrateSuccess();
}

void VibrationsManager::VibrateFailure() {
    if (IsAllowed()) VibrationUtils::VibrateFailure();
}

} // namespace pitfold
