#pragma once

#include "game/meta/shared/GiftSpritesContainer.h"
#include "game/meta/shared/progression/UIProgressionBarAnimationsConfigSo.h"

namespace pitfold {

/// How a leaderboard list moves: the rows' entrance and the player's climb.
class UILeaderboardAnimationsConfigSo final : public UIProgressionBarAnimationsConfigSo {
public:
    void Describe(Fields& fields) override;

    /// The travel time for a climb over `diff` rows: the longer the climb, the slower each row.
    float GetPlayerRankChangeMoveDuration(int diff) const;

    Ease LeaderboardEntranceEase = Ease::OutBack;
    /// How far right of its place, in pixels, a row starts its entrance.
    float LeaderboardEntranceOffscreenOffset = 1000;
    float LeaderboardEntranceOvershoot = 0.7f;
    /// Added for each earlier row that enters.
    float LeaderboardEntranceDelayBetween = 0.1f;
    float LeaderboardEntranceAnimationDuration = 0.7f;
    /// The player's row while it travels.
    float PlayerRankChangeInitialScaleUp = 1.12f;
    /// The two landing steps, before the row settles at 1.
    float PlayerRankChangeDestinationScaleUp = 1.25f;
    float PlayerRankChangeScaleUpDuration = 0.3f;
    Ease PlayerRankChangeScaleUpEase = Ease::OutBack;
    float PlayerRankChangeBounceUndershoot = 0.95f;
    float PlayerRankChangeBounceStepDuration = 0.1f;
    Ease PlayerRankChangeBounceEase = Ease::InOutSine;
    /// Also the ease of the overtaken rows' slides and of the scroll.
    Ease PlayerRankChangeMoveEase = Ease::Linear;

private:
    /// Seconds per row, for climbs of up to 5, 10, 20 rows and beyond.
    float _playerRankChangeMoveDurationLow = 0.6f;
    float _playerRankChangeMoveDurationMid = 0.9f;
    float _playerRankChangeMoveDurationHigh = 1.2f;
    float _playerRankChangeMoveDurationMax = 1.5f;
};

/// The chests that a leaderboard's rows show, by the kind of chest each position wins.
class UILeaderboardChestSpritesConfigSo : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The chest of the position's kind; without one, the icon of the first reward; nothing without rewards.
    AssetRef<Sprite> GetRewardForIndex(int rankIndex, const std::vector<RewardSettings>& rewards) const;
    /// By default position i takes entry i of `RankChestTypes`, and `NONE` beyond it.
    virtual ChestType GetChestType(int rankIndex) const;

    std::vector<SerializableChestTypeSpriteTuple> ChestSprites;
    std::vector<ChestType> RankChestTypes;
};

} // namespace pitfold
