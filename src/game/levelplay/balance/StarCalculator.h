#pragma once

#include <span>
#include <string_view>

namespace pitfold {

/// Stars from the seconds left (`duration`) out of all the seconds that the level gave.
namespace StarCalculator {

bool ShouldAlwaysGetThreeStars(std::string_view levelType);
/// The thresholds are percentages.
int CalculateStarsBasedOnTime(float duration, float completeLevelDuration, float twoStarThreshold,
                              float threeStarThreshold);
/// The thresholds are ratios; the answer is the index of the first that was missed.
int CalculateStarsBasedOnTimeLegacy(float duration, float completeLevelDuration,
                                    std::span<const float> legacyThresholds);

} // namespace StarCalculator

} // namespace pitfold
