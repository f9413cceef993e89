#pragma once

#include <functional>

namespace pitfold {

enum class HapticPattern { Selection, LightImpact, MediumImpact, HeavyImpact, Success, Failure, Vibrate };

namespace Haptics {

/// Shakes something with a strength from 0 to 1.
using Motor = std::function<void(float strength, float seconds)>;

/// For the host, which knows whether there is a game pad, and whether it can shake (`isPresent`, which a motor that is
/// always there leaves empty). Without a motor nothing is felt.
void SetMotor(Motor motor, std::function<bool()> isPresent = {});
/// Whether anything can be felt now: a desktop without such a game pad has nothing to shake.
bool HasMotor();
void Play(HapticPattern pattern);

} // namespace Haptics
} // namespace pitfold
