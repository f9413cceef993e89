#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

class Image;
class Sprite;
class TextLabel;
class UIAvatar;
class UIPlayerName;

/// One row of a leaderboard: a player's, or a team's.
class UILeaderboardSlot : public Component {
public:
    struct Row {
        std::string Rank;
        std::string Name;
        int Score = 0;
        bool IsMe = false;
        bool HasSeasonPass = false;
        AssetRef<Sprite> Medal;
        AssetRef<Sprite> RewardImage;
        std::string TeamName;
        AssetRef<Sprite> TeamLogo;
        /// Set for a team's row.
        std::optional<int> TeamMemberCount;
    };

    void Describe(Fields& fields) override;

    void Populate(const Row& row);
    /// Shows nothing at all.
    void SetNoData();
    Ref<UIAvatar> Avatar() const { return _avatar; }
    void ON_REWARD_CLICK();

private:
    Ref<Image> _card;
    AssetRef<Sprite> _myCard;
    AssetRef<Sprite> _otherCard;
    Ref<TextLabel> _rank;
    Ref<Image> _medal;
    Ref<UIAvatar> _avatar;
    Ref<Image> _teamEmblem;
    Ref<UIPlayerName> _nickname;
    /// The line under the name: a player's team, or a team's size.
    Ref<Node> _details;
    Ref<Image> _teamLogo;
    Ref<TextLabel> _detailsText;
    Ref<Image> _rewardImage;
    Ref<TextLabel> _score;
};

/// A reward's icon and its bare quantity.
class UILeaderboardRewardSlot : public Component {
public:
    void Describe(Fields& fields) override;
    void Populate(const RewardSettings& reward);

private:
    Ref<Image> _icon;
    Ref<TextLabel> _quantity;
};

} // namespace pitfold
