/*
 * Lists the stored settings of two leaderboard assets and works out what the list asks of them:
 * how long a climb takes, and which picture stands for a position's reward. The picture is found
 * in steps, from position to kind of chest to sprite, with the first reward's icon as the
 * fallback.
 */
#include "game/meta/shared/leaderboard/UILeaderboardAnimationsConfigSo.h"

#include "game/config/ChestType.h"
#include "game/config/GameSettings.h"
#include "game/config/HeldReward.h"
#include "game/config/IApp.h"

namespace pitfold {

REGISTER_TYPE(UILeaderboardAnimationsConfigSo);
REGISTER_TYPE(UILeaderboardChestSpritesConfigSo);

// The strings are separate from the member names: the private durations, for instance, are listed
// without their leading underscore.
void UILeaderboardAnimationsConfigSo::Describe(Fields& fields) {
    UIProgressionBarAnimationsConfigSo::Describe(fields);
    fields("leaderboardEntranceEase", LeaderboardEntranceEase, Mark::ByName);
    fields("leaderboardEntranceOffscreenOffset", LeaderboardEntranceOffscreenOffset);
    fields("leaderboardEntranceOvershoot", LeaderboardEntranceOvershoot);
    fields("leaderboardEntranceDelayBetween", LeaderboardEntranceDelayBetween);
    fields("leaderboardEntranceAnimationDuration", LeaderboardEntranceAnimationDuration);
    fields("playerRankChangeInitialScaleUp", PlayerRankChangeInitialScaleUp);
    fields("playerRankChangeDestinationScaleUp", PlayerRankChangeDestinationScaleUp);
    fields("playerRankChangeScaleUpDuration", PlayerRankChangeScaleUpDuration);
    fields("playerRankChangeScaleUpEase", PlayerRankChangeScaleUpEase, Mark::ByName);
    fields("playerRankChangeBounceUndershoot", PlayerRankChangeBounceUndershoot);
    fields("playerRankChangeBounceStepDuration", PlayerRankChangeBounceStepDuration);
    fields("playerRankChangeBounceEase", PlayerRankChangeBounceEase, Mark::ByName);
    fields("playerRankChangeMoveDurationLow", _playerRankChangeMoveDurationLow);
    fields("playerRankChangeMoveDurationMid", _playerRankChangeMoveDurationMid);
    fields("playerRankChangeMoveDurationHigh", _playerRankChangeMoveDurationHigh);
    fields("playerRankChangeMoveDurationMax", _playerRankChangeMoveDurationMax);
    fields("playerRankChangeMoveEase", PlayerRankChangeMoveEase, Mark::ByName);
}

// The whole climb takes the rate of its band, so the time jumps at each limit: by default 5 rows
// take 3 s and 6 rows take 5.4 s. A `diff` of 0 gives 0, and a negative one would give a negative
// time, so callers pass a distance.
float UILeaderboardAnimationsConfigSo::GetPlayerRankChangeMoveDuration(int diff) const {
    const float perRow = diff <= 5    ? _playerRankChangeMoveDurationLow
                         : diff <= 10 ? _playerRankChangeMoveDurationMid
                         : diff <= 20 ? _playerRankChangeMoveDurationHigh
                                      : _playerRankChangeMoveDurationMax;
    return perRow * float(diff);
}

void UILeaderboardChestSpritesConfigSo::Describe(Fields& fields) {
    fields("ChestSprites", ChestSprites);
    fields("RankChestTypes", RankChestTypes, Mark::ByName);
}

ChestType UILeaderboardChestSpritesConfigSo::GetChestType(int rankIndex) const {
    return rankIndex >= 0 && rankIndex < int(RankChestTypes.size()) ? RankChestTypes[size_t(rankIndex)]
                                                                    : ChestType::NONE;
}

AssetRef<Sprite>
UILeaderboardChestSpritesConfigSo::GetRewardForIndex(int rankIndex, const std::vector<RewardSettings>& rewards) const {
    // Asked through the virtual method, so a subclass that maps positions differently changes the
    // picture too.
    const ChestType kind = GetChestType(rankIndex);
    // The first entry of a kind wins. `NONE` is looked up like the rest, so an entry for it would
    // serve the positions past the end of `RankChestTypes`.
    for (const SerializableChestTypeSpriteTuple& entry : ChestSprites)
        if (entry.ChestType == kind) return entry.Sprite;
    // Guards `front()`, which must not be called on an empty vector.
    if (rewards.empty()) return nullptr;
    return IApp::Settings().GetRewardSprite(RewardTypeOf(rewards.front()));
}

} // namespace pitfold
