/*
 * Turns the share of time left into stars, by percentages or by a list of ratios; a level without
 * a positive duration gives one star, which also avoids dividing by zero.
 */
#include "game/levelplay/balance/StarCalculator.h"

namespace pitfold {
namespace {

constexpr int MaxStars = 3;

} // namespace

bool StarCalculator::ShouldAlwaysGetThreeStars(std::string_view levelType) {
    return levelType == "breaktime";
}

int StarCalculator::CalculateStarsBasedOnTime(float duration, float completeLevelDuration, float twoStarThreshold,
                                              float threeStarThreshold) {
    if (completeLevelDuration <= 0) return 1;
    const float percent = duration / completeLevelDuration * 100;
    // The higher threshold must be tested first. With 30 of 120 seconds left, that is 25 percent,
    // and thresholds of 20 and 50 give two stars.
    if (percent >= threeStarThreshold) return MaxStars;
    return percent >= twoStarThreshold ? 2 : 1;
}

int StarCalculator::CalculateStarsBasedOnTimeLegacy(float duration, float completeLevelDuration,
                                                    std::span<const float> legacyThresholds) {
    if (completeLevelDuration <= 0) return 1;
    const float ratio = duration / completeLevelDuration;
    // Needs ascending thresholds. With 0, 0.2 and 0.5, a ratio of 0.3 first misses the one at
    // index 2 and gives two stars; missing none gives three, as does an empty list.
    const auto missed = std::ranges::find_if(legacyThresholds, [ratio](float threshold) { return threshold > ratio; });
    return missed == legacyThresholds.end() ? MaxStars : int(missed - legacyThresholds.begin());
}

} // namespace pitfold
