#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/ui/controls/RecyclingList.h"
#include "game/config/RewardsForward.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class CanvasGroup;
class Image;
class ScrollView;
class Sprite;
class TextLabel;
class UILeaderboardParticipantItem;
class VisualRewardInLeaderboard;

/// The tournament on the home screen: the time left, the player's place, and whether there is something to claim.
/// Below the tournament's level it shows when it opens.
class StarTournamentHomeButton final : public UILegacyFeatureBadge {
public:
    static Ref<StarTournamentHomeButton> Instance() { return _instance; }
    /// Switched on, saved, and a window of the schedule holds this hour.
    static bool IsAvailable();

    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void Init() override;
    void ToggleAndCheckLockState(bool isEnabled);
    void UpdateRank();
    void ClickOnButton();

private:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void SetLevelUnlocked(bool isUnlocked);
    void UpdateTimerLabel();
    void ShowRank(std::string rank);

    static inline Ref<StarTournamentHomeButton> _instance;

    Ref<Node> notClaimableGo;
    Ref<Node> claimableGo;
    Ref<Node> finishedGo;
    Ref<TextLabel> timerTmp;
    Ref<TextLabel> rankTmp;
    Ref<Node> unlockedView;
    Ref<Node> lockedView;
    Ref<TextLabel> lockedLevelText;
};

/// Invites the player into a tournament that has just started.
class StarTournamentPopUp final : public UIPopup {
public:
    static Ref<StarTournamentPopUp> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    /// Ends with true once it has closed.
    Task<bool> OpenAsync();
    void Show(Action callbackOnClose);
    void ClickOnStart();
    void ClickOnClose();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnClosed() override;
    void ClosePopup() override { ClickOnClose(); }

    static inline Ref<StarTournamentPopUp> _instance;

    Ref<TextLabel> timerTmp;
    bool clickedOnStart = false;
    Action _callbackOnClose;
};

/// What a place of the board adds to the shared row: the player's own stars, a gift that shrinks down the places, and
/// the list of what the place wins, shown by a tap on the gift for a few seconds. The player's row tells the board
/// when it scrolls out of view, so that a copy of it stays pinned at that edge.
class StarTournamentPlayerRank final : public Component {
public:
    /// Coins first, then boosters, then the timed boosters, then the rest; the table's order within each.
    static std::vector<RewardSettings> DisplayOrder(std::vector<RewardSettings> rewards);
    static bool IsCurrentPlayer(const std::string& id);

    void Describe(Fields& fields) override;
    int Rank() const;
    void SetRewards(int rank);
    void OnRewardClick();
    void ShowRewards();
    void HideRewards();
    void OnBecomeVisible();
    void OnBecomeInvisible(ListSide side);

private:
    void OnCreate() override;
    void OnEnable() override;
    void LateUpdate() override;
    void ShowPlace(int place);

    Ref<UILeaderboardParticipantItem> row;
    Ref<CanvasGroup> rewardsCanvasGroup;
    std::vector<Ref<VisualRewardInLeaderboard>> visualRewards;
    Ref<Image> starsBg;
    AssetRef<Sprite> starsBgDefault;
    AssetRef<Sprite> starsBgPlayer;
    Ref<Node> rewardImage;
    /// Of the gift, for places 1, 2, 3, 4 to 10 and the rest.
    std::vector<float> rewardsScales = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f};
    std::vector<RewardSettings> rewards;
    bool changingRewardState = false;
    bool showingRewards = false;
    /// The list that the row scrolls in; none for the pinned copy.
    Ref<ScrollView> _list;
    std::optional<ListSide> _side;
};

} // namespace pitfold
