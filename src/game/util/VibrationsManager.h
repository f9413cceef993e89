#pragma once

#include "core/data/Enum.h"

namespace pitfold {

enum class VibrationType { Light, Medium, Hard, ExtraHard };
ENUM_NAMES(VibrationType, Light, Medium, Hard, ExtraHard)

/// Haptic feedback, unless the player has switched it off.
namespace VibrationsManager {
/// Where the player's setting is read, given by the settings' owner. Until then, and while it is empty, vibrations
/// are allowed.
void ReadSettingFrom(std::function<bool()> isEnabled);
void VibrateHaptic(VibrationType vibrationType);
void VibrateSuccess();
void VibrateFailure();
} // namespace VibrationsManager

/// The same, whatever the player's setting.
namespace VibrationUtils {
using VibrationType = pitfold::VibrationType;

/// At most ten a second. The three below have no such limit.
void VibrateHaptic(VibrationType type);
void VibrateStrong();
void VibrateSuccess();
void VibrateFailure();
} // namespace VibrationUtils

} // namespace pitfold
