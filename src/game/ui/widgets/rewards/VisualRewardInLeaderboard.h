#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class Sprite;
class TextLabel;
struct RewardSettings;

/// One reward: an icon and an amount.
class VisualRewardInLeaderboard : public Component {
public:
    void Describe(Fields& fields) override;
    void SetReward(AssetRef<Sprite> sprite, const std::string& amountText);
    /// Shows the first of them, if there is one.
    void AnimateAndSetNextRewards(const std::vector<RewardSettings>& nextRewards);

    /// The plus sign before it, if it has one.
    Ref<Node> plusObject;

private:
    Ref<Image> _rewardImage;
    Ref<TextLabel> _rewardText;
};

} // namespace pitfold
