/*
 * Holds the pacing of the animations as an asset: fields with usable defaults, bound by name in
 * `Describe` and read through const getters.
 */
#pragma once

#include "engine/anim/Ease.h"
#include "engine/assets/Assets.h"
#include "game/config/SoundParameters.h"

namespace pitfold {

/// The timings of the main screen's and the badge's animations.
class UIStrikeRushScreenAnimationsConfigSo final : public Asset {
public:
    void Describe(Fields& fields) override;

    float DelayBeforeAnimationStarts() const { return delayBeforeAnimationStarts; }
    float PointsToRankTransitionDelaySeconds() const { return pointsToRankTransitionDelaySeconds; }
    float MultiplierMovementDuration() const { return multiplierMovementDuration; }
    float BadgeRewardToHudDuration() const { return badgeRewardToHudDuration; }
    pitfold::Ease BadgeLeaderboardRankChangeEase() const { return badgeLeaderboardRankChangeEase; }
    /// Longer the further the place moves: up to 5 places, to 10, to 20, and beyond.
    float GetBadgeRankChangeAnimationDuration(int difference) const;

    float delayBeforeAnimationStarts = 0.3f;
    float pointsToRankTransitionDelaySeconds = 0.5f;
    float multiplierMovementDuration = 0.5f;
    // By default each band adds 0.3 while the bands widen, so a long move runs faster per place: 5
    // places take 0.6, 20 take 1.2.
    float badgeRankChangeDurationLow = 0.6f;
    float badgeRankChangeDurationMid = 0.9f;
    float badgeRankChangeDurationHigh = 1.2f;
    float badgeRankChangeDurationMax = 1.5f;
    float badgeRewardToHudDuration = 1;
    pitfold::Ease badgeLeaderboardRankChangeEase = pitfold::Ease::Linear;
    // The sounds have no getters and are read straight from the fields.
    AudioData multiplierUpSound;
    AudioData multiplierResetSound;
    AudioData rewardRevealSound;
};

} // namespace pitfold
