#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/config/RewardsForward.h"
#include "game/ui/screens/FooterLock.h"

namespace pitfold {

class Image;
class Sprite;
class TextLabel;

/// The panel that tells the player how their week on the weekly board ended, and pays what they won.
class UILastSeasonResult : public Component {
public:
    /// Sums up coins and times, and puts them last. Times stay in minutes.
    static std::vector<RewardSettings> SummarizeRewards(const std::vector<RewardSettings>& rewards);

    void Describe(Fields& fields) override;

    /// Shows itself if the week is over and the backend can be reached. `rewardIcons` has one for each bracket of
    /// ranks.
    void Refresh(const std::vector<AssetRef<Sprite>>& rewardIcons);
    void ONCLICK_CollectSesonReward();
    void ONCLICK_HideLastSeasonResult();

    /// With the name of the new week's board.
    Event<std::string> WeekRestarted;

private:
    /// Holds the footer while the panel shows on its page, as a popup does.
    void OnEnable() override;
    void OnDisable() override;
    Routine HoldFooterWhileInSight();
    bool BeginCollecting();
    Task<> GoHomeAndGiveRewards(int rank, std::vector<RewardSettings> rewards);
    void ReinitEvent();

    Ref<TextLabel> _lastSeasonRank;
    Ref<Image> _lastSeasonRewardImage;
    Ref<Node> _lastSeasonWithRewardContainer;
    Ref<Node> _lastSeasonWithoutRewardContainer;
    bool _collectingRewards = false;
    FooterLock _footerLock;
};

} // namespace pitfold
