/*
 * Ties the timings, the ease and the sounds to their field names, and picks the badge's rank
 * change duration by how far the place moves.
 */
#include "game/meta/strikerush/UIStrikeRushScreenAnimationsConfigSo.h"

namespace pitfold {

REGISTER_TYPE(UIStrikeRushScreenAnimationsConfigSo);

void UIStrikeRushScreenAnimationsConfigSo::Describe(Fields& fields) {
    fields("delayBeforeAnimationStarts", delayBeforeAnimationStarts);
    fields("pointsToRankTransitionDelaySeconds", pointsToRankTransitionDelaySeconds);
    fields("multiplierMovementDuration", multiplierMovementDuration);
    fields("badgeRankChangeDurationLow", badgeRankChangeDurationLow);
    fields("badgeRankChangeDurationMid", badgeRankChangeDurationMid);
    fields("badgeRankChangeDurationHigh", badgeRankChangeDurationHigh);
    fields("badgeRankChangeDurationMax", badgeRankChangeDurationMax);
    fields("badgeRewardToHudDuration", badgeRewardToHudDuration);
    fields("badgeLeaderboardRankChangeEase", badgeLeaderboardRankChangeEase);
    fields("multiplierUpSound", multiplierUpSound);
    fields("multiplierResetSound", multiplierResetSound);
    fields("rewardRevealSound", rewardRevealSound);
}

// The limits are inclusive and tested in rising order, so the first match wins: 5 gives the low
// duration, 6 the mid, 20 the high and 21 the max. Zero and negative differences fall in the low
// band too, so the size of the move is expected: 12 gives the high duration, -12 the low.
float UIStrikeRushScreenAnimationsConfigSo::GetBadgeRankChangeAnimationDuration(int difference) const {
    constexpr int Low = 5, Mid = 10, High = 20;
    if (difference <= Low) return badgeRankChangeDurationLow;
    if (difference <= Mid) return badgeRankChangeDurationMid;
    if (difference <= High) return badgeRankChangeDurationHigh;
    return badgeRankChangeDurationMax;
}

} // namespace pitfold
